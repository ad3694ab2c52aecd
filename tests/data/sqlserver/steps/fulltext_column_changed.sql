PRINT N'Dropping FullText Index Column note'
GO
ALTER FULLTEXT INDEX ON [dbo].[Orders] DROP ([note])
GO
PRINT N'Creating FullText Index Column note'
GO
ALTER FULLTEXT INDEX ON [dbo].[Orders]
   ADD ([note] LANGUAGE 1033)
GO
