-- ==== view (true)
-- View
PRINT N'Creating dbo.V1 View'
GO
CREATE VIEW dbo.V1 AS SELECT 'a' AS x FROM dbo.T
-- ==== quoted identifier off, top brackets stripped (true)
-- View
PRINT N'Creating dbo.V2 View'
GO
CREATE VIEW dbo.V2 AS SELECT TOP 5 y FROM dbo.T
-- ==== alter removing schema binding without a true alter (true)
PRINT N'Dropping View dbo.V1'
GO
DROP VIEW [dbo].[V1]
GO
-- ==== refresh (true)
-- Refresh View
PRINT N'Creating dbo.O''V Refresh View'
GO
exec sp_refreshview '[dbo].[O''V]'
GO
