PRINT N'Alter sales Schema Authorization'
GO
ALTER AUTHORIZATION ON SCHEMA::[sales] TO [auditor]
GO
PRINT N'Creating dbo.GetOrders Refresh Module'
GO
exec sp_refreshsqlmodule '[dbo].[GetOrders]'
GO
CREATE SCHEMA [crm]
AUTHORIZATION [crm]
GO
