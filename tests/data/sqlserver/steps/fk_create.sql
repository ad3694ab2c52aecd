PRINT N'Creating FK_Orders_Customers Foreign Key'
GO
ALTER TABLE [dbo].[Orders] ADD CONSTRAINT [FK_Orders_Customers] FOREIGN KEY ([customer_id]) REFERENCES [dbo].[Customers] ([id])
GO
-- queued
create:tdCreateExtProp MS_Description
