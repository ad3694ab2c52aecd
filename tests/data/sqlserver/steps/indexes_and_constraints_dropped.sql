PRINT N'Dropping Index IX_Orders_customer from dbo.Orders'
GO
DROP INDEX [IX_Orders_customer] ON [dbo].[Orders]
GO
PRINT N'Dropping Index IX_Orders_both from dbo.Orders'
GO
DROP INDEX [IX_Orders_both] ON [dbo].[Orders]
GO
PRINT N'Dropping Constraint CK_Orders_id'
GO
ALTER TABLE [dbo].[Orders] DROP CONSTRAINT [CK_Orders_id]
GO
