==== add typed column
-- [main]
PRINT N'Creating FullText Index Column Doc'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('dbo.T') )
ALTER FULLTEXT INDEX ON [dbo].[T]
   ADD ([Doc] TYPE COLUMN [Ext] LANGUAGE 1033)
GO
==== add semantic column
-- [main]
PRINT N'Creating FullText Index Column Title'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('dbo.T') )
ALTER FULLTEXT INDEX ON [dbo].[T]
   ADD ([Title] LANGUAGE 1033 STATISTICAL_SEMANTICS)
GO
==== drop column
-- [main]
PRINT N'Dropping FullText Index Column Doc'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('dbo.T') )
ALTER FULLTEXT INDEX ON [dbo].[T] DROP ([Doc])
GO
==== alter mode 1
-- [tran post]
PRINT N'Changing FullText Index on dbo.T'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('dbo.T') )
ALTER FULLTEXT INDEX ON [dbo].[T] DISABLE
GO
==== alter mode 0

==== drop index
-- [main]
PRINT N'Dropping FullText Index dbo.T'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('dbo.T') )
DROP FULLTEXT INDEX ON [dbo].[T]
GO
==== stop search list
-- [main]
PRINT N'Stopping FullText Index dbo.T Search List'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('dbo.T') )
ALTER FULLTEXT INDEX ON [dbo].[T] SET SEARCH PROPERTY LIST OFF
GO
