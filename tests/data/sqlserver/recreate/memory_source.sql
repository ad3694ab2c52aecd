==== existing memory-optimised: 0
-- [main]
-- Table Structure
IF OBJECT_ID(N'[dbo].[_zelvo_xxx_T]', N'U') IS NOT NULL
   EXEC(N'IF NOT EXISTS (SELECT 1 FROM [dbo].[_zelvo_xxx_T]) DROP TABLE [dbo].[_zelvo_xxx_T]')
GO
CREATE TABLE [dbo].[_zelvo_xxx_T] (
   [ID] [int] NOT NULL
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
IF (@@ERROR = 0)
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.T') )
DROP TABLE [dbo].[T]
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.T') )
CREATE TABLE [dbo].[T] (
   [ID] [int] NOT NULL
) 
WITH (
   MEMORY_OPTIMIZED = ON, DURABILITY = SCHEMA_ONLY
)
GO
IF (@@ERROR = 0)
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
==== existing memory-optimised: 1
-- [main]
-- Table Structure
IF OBJECT_ID(N'[dbo].[_zelvo_xxx_T]', N'U') IS NOT NULL
   EXEC(N'IF NOT EXISTS (SELECT 1 FROM [dbo].[_zelvo_xxx_T]) DROP TABLE [dbo].[_zelvo_xxx_T]')
GO
CREATE TABLE [dbo].[_zelvo_xxx_T] (
   [ID] [int] NOT NULL
)
GO
IF (@@ERROR = 0)
INSERT INTO [dbo].[_zelvo_xxx_T] 
      ([ID])
SELECT [ID]
   FROM [dbo].[T] WITH (SNAPSHOT)
ELSE SET NOEXEC ON
IF (@@ERROR <> 0) SET NOEXEC ON
GO
IF (SELECT COUNT_BIG(*) FROM [dbo].[T] WITH (SNAPSHOT)) <> (SELECT COUNT_BIG(*) FROM [dbo].[_zelvo_xxx_T]) SET NOEXEC ON
GO
IF (@@ERROR = 0)
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.T') )
DROP TABLE [dbo].[T]
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.T') )
CREATE TABLE [dbo].[T] (
   [ID] [int] NOT NULL
) 
WITH (
   MEMORY_OPTIMIZED = ON, DURABILITY = SCHEMA_ONLY
)
GO
IF (@@ERROR = 0)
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
