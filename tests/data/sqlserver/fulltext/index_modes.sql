==== display
-- [tran post]
-- Full Text Indexes
PRINT N'Creating dbo.T Full Text Index'
GO
CREATE FULLTEXT INDEX ON [dbo].[T] (
   [Doc] TYPE COLUMN [Ext] LANGUAGE 1033, 
   [Title] LANGUAGE 1033 STATISTICAL_SEMANTICS
)
KEY INDEX [PK_T]
       ON ([Cat], FILEGROUP [FTG])
WITH CHANGE_TRACKING AUTO, STOPLIST = [SL] 
GO
ALTER FULLTEXT INDEX ON [dbo].[T] ENABLE
GO
==== scripter
-- [tran post]
-- Full Text Indexes
PRINT N'Creating dbo.T Full Text Index'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('dbo.T') )
exec sp_executesql N'CREATE FULLTEXT INDEX ON [dbo].[T] (
   [Doc] TYPE COLUMN [Ext] LANGUAGE 1033, 
   [Title] LANGUAGE 1033 STATISTICAL_SEMANTICS
)
KEY INDEX [PK_T]
       ON ([Cat], FILEGROUP [FTG])
WITH (CHANGE_TRACKING AUTO, STOPLIST = [SL], SEARCH PROPERTY LIST = [SPL]) '
GO
ALTER FULLTEXT INDEX ON [dbo].[T] ENABLE
GO
