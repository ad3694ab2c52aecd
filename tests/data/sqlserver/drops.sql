PRINT N'Dropping Table dbo.Orders'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.Orders') )
DROP TABLE [dbo].[Orders]
GO
PRINT N'Dropping FullText Stoplist Words'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('Words') )
DROP FULLTEXT STOPLIST [Words];
GO
