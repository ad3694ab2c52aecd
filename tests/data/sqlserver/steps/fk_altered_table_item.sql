PRINT N'Dropping Foreign Key FK_Orders_Customers'
GO
ALTER TABLE [dbo].[Orders] DROP CONSTRAINT [FK_Orders_Customers]
GO
PRINT N'Creating FK_Orders_Customers Foreign Key'
GO
ALTER TABLE [dbo].[Orders] ADD CONSTRAINT [FK_Orders_Customers] FOREIGN KEY ([customer_id]) REFERENCES [dbo].[Customers] ([id])
GO
