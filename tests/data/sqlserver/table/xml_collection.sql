==== level 2000 -> 0 0

==== level 2008 -> 1 1
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.T') )
ALTER TABLE [dbo].[T] ALTER COLUMN [Doc] [xml] NULL
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.T') )
ALTER TABLE [dbo].[T] ALTER COLUMN [Doc] [xml] (DOCUMENT [dbo].[OrderSchema]) NULL 
GO
