PRINT N'Unbinding Default for dboMoney'
GO
exec sp_unbindefault N'dbo.Money', futureonly
GO
PRINT N'Dropping Default dbo.Zero'
GO
DROP DEFAULT [dbo].[Zero]
GO
-- queued
create:tdReBind dbo.Money
