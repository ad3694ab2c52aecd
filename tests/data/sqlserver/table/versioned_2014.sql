-- Table Structure
CREATE TABLE [dbo].[T] (
   [ID] [int] NOT NULL,
   [ValidFrom] [datetime2] GENERATED ALWAYS AS ROW START NOT NULL,
   [ValidTo] [datetime2] GENERATED ALWAYS AS ROW END NOT NULL,
   CONSTRAINT [PK_T] PRIMARY KEY CLUSTERED ([ID])
) 
GO
