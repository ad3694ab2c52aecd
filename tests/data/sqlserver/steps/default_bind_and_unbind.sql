PRINT N'Creating Default DF_Orders_customer'
GO
ALTER TABLE [dbo].[Orders] ADD CONSTRAINT [DF_Orders_customer] DEFAULT ((0)) FOR [customer_id]
GO
-- then the unbind
PRINT N'Dropping Default binding from Zero'
GO
exec sp_unbindefault N'[dbo].[Orders].[customer_id]'
GO
