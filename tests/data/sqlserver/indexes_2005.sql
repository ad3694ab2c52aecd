-- separate statements
-- Primary Key and Indexes
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('dbo.Orders') AND name = N'PK_Orders' )
ALTER TABLE [dbo].[Orders] ADD CONSTRAINT [PK_Orders] PRIMARY KEY CLUSTERED ([OrderID]) WITH (FILLFACTOR = 90)
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('dbo.Orders') AND name = N'IX_Orders_Date' )
CREATE NONCLUSTERED INDEX [IX_Orders_Date] ON [dbo].[Orders] ([OrderDate] DESC, [CustomerID]) INCLUDE ([Total]) WITH (PAD_INDEX, FILLFACTOR = 90, ALLOW_PAGE_LOCKS = OFF) ON [INDEXES]
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.stats WHERE object_id = OBJECT_ID('dbo.Orders') AND name = N'ST_Orders' )
CREATE STATISTICS [ST_Orders] ON [dbo].[Orders] ([Total]) WITH NORECOMPUTE
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('dbo.Orders') AND name = N'IX_Orders_Off' )
CREATE NONCLUSTERED INDEX [IX_Orders_Off] ON [dbo].[Orders] ([Total]) 
GO
IF (@@ERROR <> 0) SET NOEXEC ON
GO

ALTER INDEX [IX_Orders_Off] ON [dbo].[Orders] DISABLE
GO
-- inline
CREATE TABLE [dbo].[Orders] (
   [OrderID] int NOT NULL,
   CONSTRAINT [PK_Orders] PRIMARY KEY CLUSTERED ([OrderID]) WITH (FILLFACTOR = 90)
-- drops
PRINT N'Dropping Constraint PK_Orders from dbo.Orders'
GO
IF EXISTS ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('dbo.Orders') AND name = N'PK_Orders' )
ALTER TABLE [dbo].[Orders] DROP CONSTRAINT [PK_Orders]
GO
PRINT N'Dropping Index IX_Orders_Date from dbo.Orders'
GO
IF EXISTS ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('dbo.Orders') AND name = N'IX_Orders_Date' )
DROP INDEX [IX_Orders_Date] ON [dbo].[Orders]
GO
PRINT N'Dropping Statistic ST_Orders from dbo.Orders'
GO
IF EXISTS ( SELECT 1 FROM sys.stats WHERE object_id = OBJECT_ID('dbo.Orders') AND name = N'ST_Orders' )
DROP STATISTICS [dbo].[Orders].[ST_Orders]
GO
