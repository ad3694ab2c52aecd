-- [main]
-- Table Structure
IF OBJECT_ID(N'[dbo].[_zelvo_xxx_T]', N'U') IS NOT NULL
   EXEC(N'IF NOT EXISTS (SELECT 1 FROM [dbo].[_zelvo_xxx_T]) DROP TABLE [dbo].[_zelvo_xxx_T]')
GO
CREATE TABLE [dbo].[_zelvo_xxx_T] (
   [ID] [int] NOT NULL,
   [ValidFrom] [datetime2] NOT NULL,
   [ValidTo] [datetime2] NOT NULL
)
GO
IF (@@TRANCOUNT > 0) AND (@@ERROR = 0)
INSERT INTO [dbo].[_zelvo_xxx_T] 
      ([ID], [ValidFrom], [ValidTo])
SELECT [ID], [ValidFrom], [ValidTo]
   FROM [dbo].[T]
ELSE SET NOEXEC ON
IF (@@ERROR <> 0) SET NOEXEC ON
GO
IF (SELECT COUNT_BIG(*) FROM [dbo].[T]) <> (SELECT COUNT_BIG(*) FROM [dbo].[_zelvo_xxx_T]) SET NOEXEC ON
GO
IF EXISTS ( SELECT TOP 1 1 FROM [sys].[tables]
            WHERE [name] = N'T' AND SCHEMA_NAME(schema_id) = N'dbo' AND
                 temporal_type = 2 )
   ALTER TABLE [dbo].[T] SET (SYSTEM_VERSIONING = OFF)
GO
IF (@@ERROR = 0)
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.T') )
DROP TABLE [dbo].[T]
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.T') )
CREATE TABLE [dbo].[T] (
   [ID] [int] NOT NULL,
   [ValidFrom] [datetime2] GENERATED ALWAYS AS ROW START NOT NULL,
   [ValidTo] [datetime2] GENERATED ALWAYS AS ROW END NOT NULL,
   PERIOD FOR SYSTEM_TIME ([ValidFrom], [ValidTo])
) 
WITH (
   SYSTEM_VERSIONING = ON (HISTORY_TABLE = [dbo].[T_History], DATA_CONSISTENCY_CHECK = ON)
)
GO
IF (@@TRANCOUNT > 0) AND (@@ERROR = 0)
INSERT INTO [dbo].[T] 
      ([ID])
SELECT [ID]
   FROM [dbo].[_zelvo_xxx_T]
ELSE SET NOEXEC ON
IF (@@ERROR <> 0) SET NOEXEC ON
GO
IF (SELECT COUNT_BIG(*) FROM [dbo].[_zelvo_xxx_T]) <> (SELECT COUNT_BIG(*) FROM [dbo].[T]) SET NOEXEC ON
GO
IF (@@ERROR = 0)
   DROP TABLE [dbo].[_zelvo_xxx_T]
GO
