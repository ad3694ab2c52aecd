==== add list
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.T') )
ALTER TABLE [dbo].[T] ADD
       [Qty] [int] NOT NULL,
       [Ver] [TIMESTAMP] NOT NULL,
       [Calc] AS ([Qty]*(2)),
       [ID] [int] IDENTITY (1, 1) NOT NULL
GO
==== add one
IF NOT EXISTS  ( SELECT 1 FROM sys.objects obj
                 INNER JOIN sys.columns col on obj.object_id = col.object_id
                 WHERE obj.object_id = OBJECT_ID('dbo.T') and col.name = 'Qty' )
ALTER TABLE [dbo].[T] ADD
       [Qty] [int] NOT NULL
GO
