-- Full Text Indexes
PRINT N'Creating dbo.Orders Full Text Index'
GO
CREATE FULLTEXT INDEX ON [dbo].[Orders] (
   [note] LANGUAGE 1033
)
KEY INDEX [PK_Orders]
       ON [ftSales]
WITH (CHANGE_TRACKING MANUAL) 
GO
ALTER FULLTEXT INDEX ON [dbo].[Orders] ENABLE
GO
