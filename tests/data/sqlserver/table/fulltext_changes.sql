==== 2000 add column
-- [main]
PRINT N'Creating FullText Index Column Doc'
GO
exec sp_fulltext_column N'[dbo].[T]',N'Doc', 'ADD'
GO
==== 2000 drop column in the section given
-- [tran pre]
PRINT N'Dropping FullText Index Column Doc'
GO
exec sp_fulltext_column N'[dbo].[T]',N'Doc', 'DROP'
GO
==== 2000 drop index
-- [tran pre]
PRINT N'Dropping FullText Index [dbo].[T]'
GO
exec sp_fulltext_column N'[dbo].[T]', N'Doc', 'DROP'
GO
exec sp_fulltext_table N'[dbo].[T]', 'DROP'
GO
==== 2012 add and drop column
-- [tran pre]
PRINT N'Dropping FullText Index Column Doc'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('dbo.T') )
ALTER FULLTEXT INDEX ON [dbo].[T] DROP ([Doc])
GO
-- [tran post]
PRINT N'Creating FullText Index Column Doc'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('dbo.T') )
ALTER FULLTEXT INDEX ON [dbo].[T]
   ADD ([Doc] LANGUAGE 1033)
GO
==== 2012 change
-- [tran post]
PRINT N'Changing FullText Index on dbo.T'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('dbo.T') )
ALTER FULLTEXT INDEX ON [dbo].[T] ENABLE
GO
==== 2012 search list off
-- [tran pre]
PRINT N'Stopping FullText Index dbo.T Search List'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('dbo.T') )
ALTER FULLTEXT INDEX ON [dbo].[T] SET SEARCH PROPERTY LIST OFF
GO
==== 2012 drop index
-- [tran pre]
PRINT N'Dropping FullText Index dbo.T'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('dbo.T') )
DROP FULLTEXT INDEX ON [dbo].[T]
GO
