PRINT N'Rebuilding [dbo].[Orders] using Temp Table _zelvo_xxx_Orders'
GO
IF OBJECT_ID(N'[dbo].[_zelvo_xxx_Orders]', N'U') IS NOT NULL
   EXEC(N'IF NOT EXISTS (SELECT 1 FROM [dbo].[_zelvo_xxx_Orders]) DROP TABLE [dbo].[_zelvo_xxx_Orders]')
GO
CREATE TABLE [dbo].[_zelvo_xxx_Orders] (
   [id] [int] NOT NULL,
   [customer_id] [int] NULL,
   [gone] [int] NULL
) 
GO
IF (@@TRANCOUNT > 0) AND (@@ERROR = 0)
INSERT INTO [dbo].[_zelvo_xxx_Orders] 
      ([id], [customer_id])
SELECT [id], [customer_id]
   FROM [dbo].[Orders]
ELSE SET NOEXEC ON
IF (@@ERROR <> 0) SET NOEXEC ON
GO
IF (SELECT COUNT_BIG(*) FROM [dbo].[Orders]) <> (SELECT COUNT_BIG(*) FROM [dbo].[_zelvo_xxx_Orders]) SET NOEXEC ON
GO
IF (@@TRANCOUNT > 0) AND (@@ERROR = 0)
  DROP TABLE [dbo].[Orders]
GO
exec sp_rename N'[dbo].[_zelvo_xxx_Orders]', N'Orders'
GO
-- queued
create:tdCreateRefFK FK_Orders_Customers
create:tdCreateTriggers dbo.Orders
create:tdCreateExtProps dbo.Orders
create:tdCreatePerms dbo.Orders
