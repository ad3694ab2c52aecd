-- ==== view (true)
-- View
PRINT N'Creating dbo.V1 View'
GO
IF NOT EXISTS  ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.V1') )
exec sp_executesql N'CREATE VIEW dbo.V1 AS SELECT ''a'' AS x FROM dbo.T'
GO
-- step 123 dbo.TR_V1
-- ==== quoted identifier off, top brackets stripped (true)
-- View
PRINT N'Creating dbo.V2 View'
GO
SET QUOTED_IDENTIFIER OFF
GO
IF NOT EXISTS  ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.V2') )
exec sp_executesql N'CREATE VIEW dbo.V2 AS SELECT TOP (5) y FROM dbo.T'
GO
SET QUOTED_IDENTIFIER ON
GO
-- ==== alter removing schema binding without a true alter (true)
PRINT N'Dropping View dbo.V1'
GO
IF EXISTS ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.V1') )
DROP VIEW [dbo].[V1]
GO
-- step 123 dbo.TR_V1
-- ==== refresh (true)
-- Refresh View
PRINT N'Creating dbo.O''V Refresh View'
GO
exec sp_refreshview '[dbo].[O''V]'
GO
