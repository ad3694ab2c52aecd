PRINT N'Drop Trigger dbo.trOrdersIns'
GO
DROP TRIGGER [dbo].[trOrdersIns]
GO
PRINT N'Drop Trigger dbo.trOrdersUpd'
GO
DROP TRIGGER [dbo].[trOrdersUpd]
GO
