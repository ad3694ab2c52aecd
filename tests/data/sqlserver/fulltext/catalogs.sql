==== 2005 create
-- Full-Text Catalog
PRINT N'Creating Cat Full-Text Catalog'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.fulltext_catalogs WHERE name = N'Cat' )
CREATE FULLTEXT CATALOG [Cat]
ON FILEGROUP [FTG]
--  IN PATH N'C:\O''Brien'
WITH ACCENT_SENSITIVITY = ON
AS DEFAULT
AUTHORIZATION [dbo]
GO
==== 2005 rebuild
-- Full-Text Catalog
PRINT N'Altering Cat Full-Text Catalog'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_catalogs WHERE name = N'Cat' )
ALTER FULLTEXT CATALOG [Cat]
REBUILD
WITH ACCENT_SENSITIVITY = ON
GO
==== 2005 drop
PRINT N'Dropping Catalog [Cat]'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_catalogs WHERE name = N'Cat' )
DROP FULLTEXT CATALOG [Cat]
GO
==== 2000 create
-- Full-Text Catalog
PRINT N'Creating Old''Cat Full-Text Catalog'
GO
IF (SELECT DATABASEPROPERTY(DB_NAME(), 'IsFullTextEnabled')) <> 1
   exec sp_fulltext_database 'enable'
GO
exec sp_fulltext_catalog N'Old''Cat', 'create'
GO
==== 2000 rebuild
exec sp_fulltext_catalog N'Old''Cat', 'rebuild'
GO
==== 2000 alter
-- Full-Text Catalog
PRINT N'Altering Old''Cat Full-Text Catalog'
GO
exec sp_fulltext_catalog N'Old''Cat', 'rebuild'
GO
==== 2000 drop
PRINT N'Dropping Catalog [Old''Cat]'
GO
exec sp_fulltext_catalog N'Old''Cat', 'drop'
GO
