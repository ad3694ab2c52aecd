CREATE TABLE [dbo].[T] (
   [ID] [int] IDENTITY (1, 1) NOT NULL,
   [Name] [varchar] (50) COLLATE Latin1_General_CI_AS NULL
) 
GO
