CREATE TABLE [dbo].[T] (
   [ID] [int] NOT NULL,
   CONSTRAINT [_zelvo_xxx_PK_T] PRIMARY KEY CLUSTERED ([ID])
