==== create
-- Full Text Indexes
PRINT N'Creating Full Text Index dbo.T'
GO
exec sp_fulltext_table N'[dbo].[T]', 'CREATE', N'Cat', N'PK_T'
GO
exec sp_fulltext_column N'[dbo].[T]', N'Doc', 'ADD', 1033, N'Ext'
GO
exec sp_fulltext_column N'[dbo].[T]', N'Title', 'ADD', 1033
GO
==== drop
PRINT N'Dropping FullText Index [dbo].[T]'
GO
exec sp_fulltext_column N'[dbo].[T]', N'Doc', 'DROP'
GO
exec sp_fulltext_column N'[dbo].[T]', N'Title', 'DROP'
GO
exec sp_fulltext_table N'[dbo].[T]', 'DROP'
GO
==== add column
PRINT N'Creating FullText Index Column Doc'
GO
exec sp_fulltext_column N'[dbo].[T]',N'Doc', 'ADD'
GO
==== drop column
PRINT N'Dropping FullText Index Column Doc'
GO
exec sp_fulltext_column N'[dbo].[T]',N'Doc', 'DROP'
GO
