PRINT N'Altering Table dbo.Orders'
GO
ALTER TABLE [dbo].[Orders] ADD
       [note] [varchar] (40) NULL,
       [total] AS ([id]*(2))
GO
