PRINT N'Dropping Constraint CK_Orders_id'
GO
ALTER TABLE [dbo].[Orders] DROP CONSTRAINT [CK_Orders_id]
GO
PRINT N'Creating Constraint CK_Orders_id on dbo.Orders'
GO
ALTER TABLE [dbo].[Orders] ADD CONSTRAINT [CK_Orders_id] CHECK ([id]>(0))
GO
