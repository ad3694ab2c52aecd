-- form 0 create
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.Orders') )
-- form 0 drop
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.Orders') )
-- form 1 create
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('dbo.Orders') AND name = N'IX_Orders' )
-- form 1 drop
IF EXISTS ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('dbo.Orders') AND name = N'IX_Orders' )
-- form 2 create
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'dbo.Orders' AND schema_id = SCHEMA_ID(N'IX_Orders') )
-- form 2 drop
IF EXISTS ( SELECT 1 FROM sys.objects WHERE name = N'dbo.Orders' AND schema_id = SCHEMA_ID(N'IX_Orders') )
-- form 3 create
IF NOT EXISTS  ( SELECT 1 FROM sys.fulltext_catalogs WHERE name = N'dbo.Orders' )
-- form 3 drop
IF EXISTS ( SELECT 1 FROM sys.fulltext_catalogs WHERE name = N'dbo.Orders' )
-- form 4 create
IF TYPE_ID(N'dbo.Orders') IS NULL
-- form 4 drop
IF TYPE_ID(N'dbo.Orders') IS NOT NULL
-- form 5 create
IF NOT EXISTS  ( SELECT 1 FROM sys.xml_schema_collections WHERE name = N'dbo.Orders' AND schema_id = SCHEMA_ID(N'IX_Orders') )
-- form 5 drop
IF EXISTS ( SELECT 1 FROM sys.xml_schema_collections WHERE name = N'dbo.Orders' AND schema_id = SCHEMA_ID(N'IX_Orders') )
-- form 6 create
IF NOT EXISTS  ( SELECT 1 FROM sys.assemblies WHERE name = N'dbo.Orders' )
-- form 6 drop
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'dbo.Orders' )
-- form 7 create
IF NOT EXISTS  ( SELECT 1 FROM sys.registered_search_property_lists WHERE name = N'dbo.Orders' )
-- form 7 drop
IF EXISTS ( SELECT 1 FROM sys.registered_search_property_lists WHERE name = N'dbo.Orders' )
-- form 8 create
IF SCHEMA_ID(N'dbo.Orders') IS NULL
-- form 8 drop
IF SCHEMA_ID(N'dbo.Orders') IS NOT NULL
-- form 9 create
IF NOT EXISTS  ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('dbo.Orders') )
-- form 9 drop
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('dbo.Orders') )
-- form 10 create
IF NOT EXISTS  ( SELECT 1 FROM sys.fulltext_stoplists WHERE name = N'dbo.Orders' )
-- form 10 drop
IF EXISTS ( SELECT 1 FROM sys.fulltext_stoplists WHERE name = N'dbo.Orders' )
-- form 11 create
IF DATABASE_PRINCIPAL_ID(N'dbo.Orders') IS NULL
-- form 11 drop
IF DATABASE_PRINCIPAL_ID(N'dbo.Orders') IS NOT NULL
-- form 12 create
IF NOT EXISTS  ( SELECT 1 FROM sys.remote_service_bindings WHERE name = N'dbo.Orders' )
-- form 12 drop
IF EXISTS ( SELECT 1 FROM sys.remote_service_bindings WHERE name = N'dbo.Orders' )
-- form 13 create
IF NOT EXISTS  ( SELECT 1 FROM sys.partition_schemes WHERE name = N'dbo.Orders' )
-- form 13 drop
IF EXISTS ( SELECT 1 FROM sys.partition_schemes WHERE name = N'dbo.Orders' )
-- form 14 create
IF NOT EXISTS  ( SELECT 1 FROM sys.partition_functions WHERE name = N'dbo.Orders' )
-- form 14 drop
IF EXISTS ( SELECT 1 FROM sys.partition_functions WHERE name = N'dbo.Orders' )
-- form 15 create
IF NOT EXISTS  ( SELECT 1 FROM sys.routes WHERE name = N'dbo.Orders' )
-- form 15 drop
IF EXISTS ( SELECT 1 FROM sys.routes WHERE name = N'dbo.Orders' )
-- form 16 create
IF NOT EXISTS  ( SELECT 1 FROM sys.objects obj
                 INNER JOIN sys.columns col on obj.object_id = col.object_id
                 WHERE obj.object_id = OBJECT_ID('dbo.Orders') and col.name = 'IX_Orders' )
-- form 16 drop
IF EXISTS ( SELECT 1 FROM sys.objects obj
            INNER JOIN sys.columns col on obj.object_id = col.object_id
            WHERE obj.object_id = OBJECT_ID('dbo.Orders') and col.name = 'IX_Orders' )
-- form 17 create
IF NOT EXISTS  ( SELECT 1 FROM sys.service_message_types WHERE name = N'dbo.Orders' )
-- form 17 drop
IF EXISTS ( SELECT 1 FROM sys.service_message_types WHERE name = N'dbo.Orders' )
-- form 18 create
IF NOT EXISTS  ( SELECT 1 FROM sys.database_principals WHERE name = N'dbo.Orders' )
-- form 18 drop
IF EXISTS ( SELECT 1 FROM sys.database_principals WHERE name = N'dbo.Orders' )
-- form 19 create
IF NOT EXISTS  ( SELECT 1 FROM sys.column_master_keys WHERE name = N'dbo.Orders' )
-- form 19 drop
IF EXISTS ( SELECT 1 FROM sys.column_master_keys WHERE name = N'dbo.Orders' )
-- form 20 create
IF NOT EXISTS  ( SELECT 1 FROM sys.column_encryption_keys WHERE name = N'dbo.Orders' )
-- form 20 drop
IF EXISTS ( SELECT 1 FROM sys.column_encryption_keys WHERE name = N'dbo.Orders' )
-- form 21 create
IF NOT EXISTS  ( SELECT 1 FROM sys.security_policies WHERE name = N'dbo.Orders' AND schema_id = SCHEMA_ID(N'IX_Orders') )
-- form 21 drop
IF EXISTS ( SELECT 1 FROM sys.security_policies WHERE name = N'dbo.Orders' AND schema_id = SCHEMA_ID(N'IX_Orders') )
-- form 22 create
IF NOT EXISTS  ( SELECT 1 FROM sys.check_constraints WHERE name = N'dbo.Orders' AND schema_id = SCHEMA_ID(N'IX_Orders') )
-- form 22 drop
IF EXISTS ( SELECT 1 FROM sys.check_constraints WHERE name = N'dbo.Orders' AND schema_id = SCHEMA_ID(N'IX_Orders') )
-- form 23 create
IF NOT EXISTS  ( SELECT 1 FROM sys.stats WHERE object_id = OBJECT_ID('dbo.Orders') AND name = N'IX_Orders' )
-- form 23 drop
IF EXISTS ( SELECT 1 FROM sys.stats WHERE object_id = OBJECT_ID('dbo.Orders') AND name = N'IX_Orders' )
-- form 24 create
IF NOT EXISTS  ( SELECT 1 FROM sys.column_encryption_keys WHERE name = N'dbo.Orders')
-- form 24 drop
IF EXISTS ( SELECT 1 FROM sys.column_encryption_keys WHERE name = N'dbo.Orders')
-- form 25 create
IF NOT EXISTS  ( SELECT 1 FROM sys.services WHERE name = N'dbo.Orders' )
-- form 25 drop
IF EXISTS ( SELECT 1 FROM sys.services WHERE name = N'dbo.Orders' )
-- form 26 create
IF NOT EXISTS  ( SELECT 1 FROM sys.service_contracts WHERE name = N'dbo.Orders' )
-- form 26 drop
IF EXISTS ( SELECT 1 FROM sys.service_contracts WHERE name = N'dbo.Orders' )
-- form 27 create

-- form 27 drop

-- quote in a plain name
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.O''Brien') )
-- form 16, one column
IF EXISTS ( SELECT 1 FROM sys.objects obj
            INNER JOIN sys.columns col on obj.object_id = col.object_id
            WHERE obj.object_id = OBJECT_ID('dbo.Orders') and col.name = 'Total' )
-- form 16, a list
IF NOT EXISTS  ( SELECT top 1 1 FROM sys.objects obj
                 INNER JOIN sys.columns col on obj.object_id = col.object_id
                 WHERE obj.object_id = OBJECT_ID('dbo.Orders') and col.name IN ('Total', 'Tax') )
-- a dot inside a name keeps its brackets
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Order.Lines]') )
-- a closing bracket inside a name
IF EXISTS ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[a]]b]') AND name = N'IX_a]b' )
-- a catalog name of brackets
IF EXISTS ( SELECT 1 FROM sys.fulltext_catalogs WHERE name = N'Cat]1' )
