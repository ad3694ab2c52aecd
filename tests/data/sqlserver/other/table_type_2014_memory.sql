-- User Defined Type
PRINT N'Creating dbo.OrderLines Table Type'
GO
IF TYPE_ID(N'dbo.OrderLines') IS NULL
CREATE TYPE [dbo].[OrderLines] AS TABLE (
   [LineID] [int] NOT NULL,
   [Qty] [int] NULL,
   PRIMARY KEY NONCLUSTERED HASH ([LineID]) WITH (BUCKET_COUNT = 128)
) WITH (MEMORY_OPTIMIZED = ON)
GO
