-- ==== view (true)
-- View
PRINT N'Creating dbo.V1 View'
GO
CREATE VIEW dbo.V1 AS SELECT 'a' AS x FROM dbo.T
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'About V1', N'Schema', N'dbo', 'VIEW', N'V1'
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON [dbo].[V1] TO [Sales]
GO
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
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'About V1', N'Schema', N'dbo', 'VIEW', N'V1'
GO
-- Permissions
PRINT N'Altering Permissions'
GO
GRANT SELECT ON [dbo].[V1] TO [Sales]
GO
-- ==== refresh (true)
-- Refresh View
PRINT N'Creating dbo.O''V Refresh View'
GO
exec sp_refreshview '[dbo].[O''V]'
GO
