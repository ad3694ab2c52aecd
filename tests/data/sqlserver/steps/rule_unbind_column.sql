PRINT N'Dropping Rule binding from positive'
GO
exec sp_unbindrule N'[dbo].[Orders].[customer_id]'
GO
