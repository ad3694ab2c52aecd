==== level 2000
-- [main]
IF OBJECT_ID(N'[dbo].[_zelvo_xxx_T]', N'U') IS NOT NULL
   EXEC(N'IF NOT EXISTS (SELECT 1 FROM [dbo].[_zelvo_xxx_T]) DROP TABLE [dbo].[_zelvo_xxx_T]')
GO
CREATE TABLE [dbo].[_zelvo_xxx_T] (
   [ID] [int] IDENTITY (1, 1) NOT NULL,
   [Added] [int] NULL
)
GO
SET IDENTITY_INSERT [dbo].[_zelvo_xxx_T] ON
GO
IF (@@TRANCOUNT > 0) AND (@@ERROR = 0)
INSERT INTO [dbo].[_zelvo_xxx_T] 
      ([ID], [Added])
SELECT [ID], NULL
   FROM [dbo].[T]
ELSE SET NOEXEC ON
IF (@@ERROR <> 0) SET NOEXEC ON
GO
SET IDENTITY_INSERT [dbo].[_zelvo_xxx_T] OFF
GO
DECLARE @SeedVal bigint
SELECT @SeedVal = IDENT_CURRENT(N'[dbo].[T]')
IF @SeedVal IS NOT NULL
   DBCC CHECKIDENT(N'[dbo].[_zelvo_xxx_T]', RESEED, @SeedVal)
GO
IF (SELECT COUNT_BIG(*) FROM [dbo].[T]) <> (SELECT COUNT_BIG(*) FROM [dbo].[_zelvo_xxx_T]) SET NOEXEC ON
GO
IF (@@TRANCOUNT > 0) AND (@@ERROR = 0)
  DROP TABLE [dbo].[T]
GO
exec sp_rename N'[dbo].[_zelvo_xxx_T]', N'T'
GO
==== level 2008
-- [main]
-- Table Structure
IF OBJECT_ID(N'[dbo].[_zelvo_xxx_T]', N'U') IS NOT NULL
   EXEC(N'IF NOT EXISTS (SELECT 1 FROM [dbo].[_zelvo_xxx_T]) DROP TABLE [dbo].[_zelvo_xxx_T]')
GO
CREATE TABLE [dbo].[_zelvo_xxx_T] (
   [ID] [int] IDENTITY (1, 1) NOT NULL,
   [Added] [int] NULL
) 
GO
SET IDENTITY_INSERT [dbo].[_zelvo_xxx_T] ON
GO
IF (@@TRANCOUNT > 0) AND (@@ERROR = 0)
INSERT INTO [dbo].[_zelvo_xxx_T] 
      ([ID], [Added])
SELECT [ID], NULL
   FROM [dbo].[T]
ELSE SET NOEXEC ON
IF (@@ERROR <> 0) SET NOEXEC ON
GO
SET IDENTITY_INSERT [dbo].[_zelvo_xxx_T] OFF
GO
DECLARE @SeedVal bigint
SELECT @SeedVal = IDENT_CURRENT(N'[dbo].[T]')
IF @SeedVal IS NOT NULL
   DBCC CHECKIDENT(N'[dbo].[_zelvo_xxx_T]', RESEED, @SeedVal)
GO
IF (SELECT COUNT_BIG(*) FROM [dbo].[T]) <> (SELECT COUNT_BIG(*) FROM [dbo].[_zelvo_xxx_T]) SET NOEXEC ON
GO
IF (@@TRANCOUNT > 0) AND (@@ERROR = 0)
  DROP TABLE [dbo].[T]
GO
exec sp_rename N'[dbo].[_zelvo_xxx_T]', N'T'
GO
==== level 2013
-- [main]
-- Table Structure
IF OBJECT_ID(N'[dbo].[_zelvo_xxx_T]', N'U') IS NOT NULL
   EXEC(N'IF NOT EXISTS (SELECT 1 FROM [dbo].[_zelvo_xxx_T]) DROP TABLE [dbo].[_zelvo_xxx_T]')
GO
CREATE TABLE [dbo].[_zelvo_xxx_T] (
   [ID] [int] IDENTITY (1, 1) NOT NULL,
   [Added] [int] NULL
) 
GO
SET IDENTITY_INSERT [dbo].[_zelvo_xxx_T] ON
GO
IF (@@TRANCOUNT > 0) AND (@@ERROR = 0)
INSERT INTO [dbo].[_zelvo_xxx_T] 
      ([ID], [Added])
SELECT [ID], NULL
   FROM [dbo].[T]
ELSE SET NOEXEC ON
IF (@@ERROR <> 0) SET NOEXEC ON
GO
SET IDENTITY_INSERT [dbo].[_zelvo_xxx_T] OFF
GO
IF (SELECT COUNT_BIG(*) FROM [dbo].[T]) <> (SELECT COUNT_BIG(*) FROM [dbo].[_zelvo_xxx_T]) SET NOEXEC ON
GO
IF (@@TRANCOUNT > 0) AND (@@ERROR = 0)
  DROP TABLE [dbo].[T]
GO
exec sp_rename N'[dbo].[_zelvo_xxx_T]', N'T'
GO
