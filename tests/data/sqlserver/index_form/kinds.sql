==== primary key, mode 2

==== primary key, mode 4
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('dbo.T') AND name = N'PK_T' )
ALTER TABLE [dbo].[T] ADD CONSTRAINT [PK_T] PRIMARY KEY CLUSTERED ([ID]) WITH (FILLFACTOR = 90) 
==== filtered, inline generation

==== filtered, mode 3
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('dbo.T') AND name = N'IX_Open' )
CREATE NONCLUSTERED INDEX [IX_Open] ON [dbo].[T] ([Status], [Due] DESC) INCLUDE ([Total]) WHERE ([Status]=(1)) 
==== hash at 2014
   INDEX [IX_Hash] NONCLUSTERED HASH ([Code]) WITH (BUCKET_COUNT = 2048)
==== hash at 2012
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('dbo.T') AND name = N'IX_Hash' )
CREATE NONCLUSTERED INDEX [IX_Hash] ON [dbo].[T] ([Code]) 
==== geometry box
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('dbo.T') AND name = N'SX_Shape' )
CREATE SPATIAL INDEX [SX_Shape] ON [dbo].[T] ([Shape])
USING GEOMETRY_GRID WITH (BOUNDING_BOX = (xmin=0,ymin=0,xmax=100.50,ymax=100)) 
==== geometry grid
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('dbo.T') AND name = N'SX_Shape' )
CREATE SPATIAL INDEX [SX_Shape] ON [dbo].[T] ([Shape])
USING GEOMETRY_GRID WITH (BOUNDING_BOX = (xmin=0,ymin=0,xmax=100.50,ymax=100),GRIDS = (LEVEL_1=LOW), CELLS_PER_OBJECT = 16) 
==== selective xml
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('dbo.T') AND name = N'SXI_Doc' )
CREATE SELECTIVE XML INDEX [SXI_Doc] ON [dbo].[T] ([Doc]) 
WITH XMLNAMESPACES ('http://example.com/o''rder'  AS o)
FOR ( pTotal = '/o:order/total' AS SQL decimal(18,2) SINGLETON,
      pNode = '/o:order/item' AS XQUERY 'node()'
    )
==== columnstore at 2008
-- ColumnStore is not supported on target platform and cannot be deployed to target
1|Not Supported|ColumnStore Index CS_T is not supported on target platform

==== memory table index
   INDEX [IX_Mem] NONCLUSTERED ([Code]) 
==== disabled index
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('dbo.T') AND name = N'IX_Off' )
CREATE NONCLUSTERED INDEX [IX_Off] ON [dbo].[T] ([Code]) 
GO
IF (@@ERROR <> 0) SET NOEXEC ON
GO

ALTER INDEX [IX_Off] ON [dbo].[T] DISABLE 
