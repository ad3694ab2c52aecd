==== 2000 display: the system procedures after the table
-- [main]
-- Table Structure
PRINT N'Creating dbo.T table'
GO
CREATE TABLE [dbo].[T] (
   [ID] [int] NOT NULL,
   [Doc] [nvarchar] (200) NULL
)
GO
-- Full Text Indexes
PRINT N'Creating Full Text Index dbo.T'
GO
exec sp_fulltext_table N'[dbo].[T]', 'CREATE', N'Cat', N'PK_T'
GO
exec sp_fulltext_column N'[dbo].[T]', N'Doc', 'ADD', 1033
GO
==== 2008 display: the index after the transaction
-- [main]
-- Table Structure
PRINT N'Creating dbo.T table'
GO
CREATE TABLE [dbo].[T] (
   [ID] [int] NOT NULL,
   [Doc] [nvarchar] (200) NULL
) 
GO
-- [tran post]
-- Full Text Indexes
PRINT N'Creating dbo.T Full Text Index'
GO
CREATE FULLTEXT INDEX ON [dbo].[T] (
   [Doc] LANGUAGE 1033
)
KEY INDEX [PK_T]
       ON [Cat]
WITH CHANGE_TRACKING MANUAL 
GO
ALTER FULLTEXT INDEX ON [dbo].[T] ENABLE
GO
