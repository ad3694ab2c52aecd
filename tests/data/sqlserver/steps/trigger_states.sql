PRINT N'Disable Trigger dbo.trOrders'
GO
DISABLE TRIGGER [dbo].[trOrders] ON [dbo].[Orders]
GO
PRINT N'Enable Trigger dbo.trAudit'
GO
ENABLE TRIGGER [dbo].[trAudit] ON [dbo].[Orders]
GO
