PRINT N'Dropping User Defined Type dbo.OrderLines'
GO
IF TYPE_ID(N'dbo.OrderLines') IS NOT NULL
DROP TYPE [dbo].[OrderLines]
GO
