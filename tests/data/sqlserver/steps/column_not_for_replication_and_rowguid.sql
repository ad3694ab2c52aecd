ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [id] DROP NOT FOR REPLICATION
GO
-- then
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [customer_id] [uniqueidentifier] NULL
GO
-- alerts
The target column dbo.Orders.customer_id data type change to uniqueidentifier may cause loss of data in your table
