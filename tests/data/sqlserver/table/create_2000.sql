CREATE TABLE [dbo].[T] (
   [ID] [int] IDENTITY (1, 1) NOT NULL,
   [Name] [varchar] (50) NULL
)
GO
