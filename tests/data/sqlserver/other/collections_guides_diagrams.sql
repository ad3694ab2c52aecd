==== xml schema collection
-- XML Schema Collection
PRINT N'Creating dbo.Orders XML Schema Collection'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.xml_schema_collections WHERE name = N'Orders' AND schema_id = SCHEMA_ID(N'dbo') )
CREATE XML SCHEMA COLLECTION [dbo].[Orders] AS
N'<xsd:schema xmlns:xsd="http://www.w3.org/2001/XMLSchema"><!-- it''s --></xsd:schema>'
GO
ALTER AUTHORIZATION ON XML Schema Collection::[Orders] To [app]
GO
==== plan guide
-- Plan Guide
PRINT N'Creating Guide Plan Guide'
GO
exec sp_create_plan_guide @name = N'Guide', @stmt = N'SELECT 1', @type = N'SQL'
GO
==== Main
PRINT N'Creating System Diagram Table to support Main'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.sysdiagrams') )
CREATE TABLE [dbo].[sysdiagrams] (
  [name] [sysname] NOT NULL,
  [principal_id] [int] NOT NULL,
  [diagram_id] [int] IDENTITY (1, 1) NOT NULL,
  [version] [int] NULL,
  [definition] [varbinary] (max) NULL,
  PRIMARY KEY CLUSTERED ([diagram_id])  WITH (IGNORE_DUP_KEY = OFF)
)
GO
ALTER TABLE [dbo].[sysdiagrams] ADD CONSTRAINT [UK_principal_name] UNIQUE NONCLUSTERED ([principal_id], [name]) WITH (IGNORE_DUP_KEY = OFF)
GO
exec sys.sp_addextendedproperty @name=N'microsoft_database_tools_support', @value=1, @level0type=N'SCHEMA', @level0name=N'dbo', @level1type=N'TABLE', @level1name=N'sysdiagrams'
GO
exec sp_MS_marksystemobject N'dbo.sysdiagrams'
GO
PRINT N'Creating Main Diagram'
GO
IF EXISTS (SELECT name FROM sysobjects WHERE name = N'sysdiagrams')
INSERT INTO
 dbo.sysdiagrams (name, principal_id, version, definition)
 VALUES (N'Main',1,1,0xD0CF11E0)
==== diagram drop
PRINT N'Dropping Diagram [Main]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.sysdiagrams') )
DELETE FROM dbo.sysdiagrams WHERE diagram_id = 3
GO
==== O'Brien
PRINT N'Creating O''Brien Diagram'
GO
IF EXISTS (SELECT name FROM sysobjects WHERE name = N'sysdiagrams')
INSERT INTO
 dbo.sysdiagrams (name, principal_id, version, definition)
 VALUES (N'O''Brien',1,1,0xD0CF11E0)
==== database properties
-- Database Properties
PRINT N'Creating Sales Database Properties'
GO
