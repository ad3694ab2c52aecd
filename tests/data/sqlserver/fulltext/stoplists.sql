==== create
-- [tran post]
-- Full Text StopList
PRINT N'Creating SL Stoplist'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.fulltext_stoplists WHERE name = N'SL' )
CREATE FULLTEXT STOPLIST [SL]
FROM SYSTEM STOPLIST;
GO
-- Full Text StopWords
PRINT N'Creating SL StopWords'
GO
ALTER FULLTEXT STOPLIST [SL] ADD N'o''clock' LANGUAGE 1033;
GO
ALTER FULLTEXT STOPLIST [SL] DROP N'the' LANGUAGE 1031;
GO
==== one stopword
-- [main]
ALTER FULLTEXT STOPLIST [SL] DROP N'the' LANGUAGE 1031;
GO
==== drop
-- [tran pre]
PRINT N'Dropping FullText Stoplist [SL]'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_stoplists WHERE name = N'SL' )
DROP FULLTEXT STOPLIST [SL];
GO
