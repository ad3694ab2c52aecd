-- [main]
-- Table Structure
IF OBJECT_ID(N'[dbo].[_zelvo_xxx_T]', N'U') IS NOT NULL
   EXEC(N'IF NOT EXISTS (SELECT 1 FROM [dbo].[_zelvo_xxx_T]) DROP TABLE [dbo].[_zelvo_xxx_T]')
GO
CREATE TABLE [dbo].[_zelvo_xxx_T] (
   [ID] [int] NOT NULL,
   CONSTRAINT [_zelvo_xxx_PK_T] PRIMARY KEY CLUSTERED ([ID])
) 
GO
IF (@@ERROR = 0)
INSERT INTO [dbo].[_zelvo_xxx_T] 
      ([ID])
SELECT [ID]
   FROM [dbo].[T]
ELSE SET NOEXEC ON
IF (@@ERROR <> 0) SET NOEXEC ON
GO
IF (SELECT COUNT_BIG(*) FROM [dbo].[T]) <> (SELECT COUNT_BIG(*) FROM [dbo].[_zelvo_xxx_T]) SET NOEXEC ON
GO
BEGIN TRANSACTION
GO
IF (@@ERROR = 0) 
  DROP TABLE [dbo].[T]
GO
exec sp_rename N'[dbo].[_zelvo_xxx_T]', N'T'
GO
exec sp_rename N'[dbo].[T].[_zelvo_xxx_PK_T]', N'PK_T', N'INDEX'
GO
IF @@TRANCOUNT > 0
   IF OBJECT_ID(N'[dbo].[T]', N'U') IS NULL ROLLBACK TRANSACTION ELSE COMMIT TRANSACTION
GO
