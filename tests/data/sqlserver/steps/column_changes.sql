PRINT N'Altering Table dbo.Orders'
GO
PRINT N'Dropping Column c3'
GO
ALTER TABLE [dbo].[Orders] DROP COLUMN [c3]
GO
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [c1] [varchar] (50) NOT NULL
GO
ALTER TABLE [dbo].[Orders] ADD
       [c2] [int] NULL
GO
