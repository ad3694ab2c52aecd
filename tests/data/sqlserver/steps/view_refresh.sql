PRINT N'Creating dbo.vOrders Refresh View'
GO
exec sp_refreshview '[dbo].[vOrders]'
GO
