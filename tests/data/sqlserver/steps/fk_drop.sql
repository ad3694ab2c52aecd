PRINT N'Dropping Foreign Key FK_Orders_Customers'
GO
ALTER TABLE [dbo].[Orders] DROP CONSTRAINT [FK_Orders_Customers]
GO
