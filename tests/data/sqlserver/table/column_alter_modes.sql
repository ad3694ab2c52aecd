==== 2000 mode 0 -> 1
IF EXISTS ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.T') )
ALTER TABLE [dbo].[T]
    ALTER COLUMN [Code] [varchar] (10) NULL
GO
==== 2000 mode 1 -> 1
IF EXISTS ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.T') )
ALTER TABLE [dbo].[T]
    ALTER COLUMN [Code] ADD ROWGUIDCOL
GO
==== 2000 mode 2 -> 1
IF EXISTS ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.T') )
ALTER TABLE [dbo].[T]
    ALTER COLUMN [Code] DROP ROWGUIDCOL
GO
==== 2000 mode 10 -> 1
IF EXISTS ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.T') )
ALTER TABLE [dbo].[T]
    ALTER COLUMN [Code] ADD NOT FOR REPLICATION
GO
==== 2000 mode 20 -> 1
IF EXISTS ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.T') )
ALTER TABLE [dbo].[T]
    ALTER COLUMN [Code] DROP NOT FOR REPLICATION
GO
==== 2000 mode 100 -> 1
IF EXISTS ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.T') )
ALTER TABLE [dbo].[T]
    ALTER COLUMN [Code] ADD SPARSE
GO
==== 2000 mode 200 -> 1
IF EXISTS ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.T') )
ALTER TABLE [dbo].[T]
    ALTER COLUMN [Code] DROP SPARSE
GO
==== 2000 mode 300 -> 1
exec sp_rename N'[dbo].[T].[O''Col]', N'New''Name', N'COLUMN'
GO
==== 2000 mode 400 -> 1
IF EXISTS ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.T') )
ALTER TABLE [dbo].[T]
    ALTER COLUMN [Code] DROP MASKED
GO
==== 2000 mode 500 -> 1
IF EXISTS ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.T') )
ALTER TABLE [dbo].[T]
    ALTER COLUMN [Code] ADD MASKED
GO
==== 2000 2005 writer mode 500 -> 0

==== 2006 mode 0 -> 1
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.T') )
ALTER TABLE [dbo].[T]
    ALTER COLUMN [Code] [varchar] (10) NULL
GO
==== 2006 mode 1 -> 0

==== 2006 mode 2 -> 0

==== 2006 mode 10 -> 0

==== 2006 mode 20 -> 0

==== 2006 mode 100 -> 0

==== 2006 mode 200 -> 0

==== 2006 mode 300 -> 1
exec sp_rename N'[dbo].[T].[O''Col]', N'New''Name', N'COLUMN'
GO
==== 2006 mode 400 -> 1
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.T') )
ALTER TABLE [dbo].[T]
    ALTER COLUMN [Code] DROP MASKED
GO
==== 2006 mode 500 -> 1
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.T') )
ALTER TABLE [dbo].[T]
    ALTER COLUMN [Code] ADD MASKED
GO
==== 2006 2005 writer mode 500 -> 0

==== 2016 mode 500 with a function -> 1
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.T') )
ALTER TABLE [dbo].[T]
    ALTER COLUMN [Pin] ADD MASKED WITH (FUNCTION='partial(0,"X''X",0)')
GO
