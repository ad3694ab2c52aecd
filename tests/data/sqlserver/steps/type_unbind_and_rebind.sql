PRINT N'Unbinding Default for dboMoney'
GO
exec sp_unbindefault N'dbo.Money', futureonly
GO
PRINT N'Unbinding Rule for dboMoney'
GO
exec sp_unbindrule N'dbo.Money', futureonly
GO
exec sp_bindefault N'[dbo].[Zero]', N'dbo.Money', futureonly
GO
exec sp_bindrule N'[dbo].[positive]', N'dbo.Money', futureonly
GO
