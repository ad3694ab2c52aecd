==== 2000 force 0
IF NOT EXISTS  ( SELECT 1 FROM sysobjects WHERE name = N'UQ_T_Code' AND uid = USER_ID(N'dbo') )
ALTER TABLE [dbo].[T] ADD CONSTRAINT [UQ_T_Code] UNIQUE NONCLUSTERED ([Code]) WITH FILLFACTOR = 90 ON [DATA] 
GO
IF EXISTS ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.T') )
ALTER TABLE [dbo].[T] WITH NOCHECK ADD CONSTRAINT [CK_T_Qty] CHECK ([Qty]>(0))
GO
IF EXISTS ( SELECT 1 FROM sys.check_constraints WHERE name = N'CK_T_Qty' AND schema_id = SCHEMA_ID(N'dbo') )
ALTER TABLE [dbo].[T] NOCHECK CONSTRAINT [CK_T_Qty]
GO
==== 2000 force -1
IF NOT EXISTS  ( SELECT 1 FROM sysobjects WHERE name = N'UQ_T_Code' AND uid = USER_ID(N'dbo') )
ALTER TABLE [dbo].[T] ADD CONSTRAINT [UQ_T_Code] UNIQUE NONCLUSTERED ([Code]) WITH FILLFACTOR = 90 ON [DATA] 
GO
IF EXISTS ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.T') )
ALTER TABLE [dbo].[T] WITH NOCHECK ADD CONSTRAINT [CK_T_Qty] CHECK ([Qty]>(0))
GO
==== 2000 force -2
IF EXISTS ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.T') )
ALTER TABLE [dbo].[T] WITH NOCHECK ADD CONSTRAINT [CK_T_Qty] CHECK ([Qty]>(0))
GO
==== 2000 foreign key
-- Foreign Keys
ALTER TABLE [dbo].[T] ADD CONSTRAINT [FK_T_Parent] FOREIGN KEY ([ParentID]) REFERENCES [dbo].[Parent] ([ID]) ON DELETE CASCADE
GO
==== 2000 disabled key and drop
IF NOT EXISTS  ( SELECT 1 FROM sysobjects WHERE name = N'FK_T_Parent' AND uid = USER_ID(N'dbo') )
ALTER TABLE [dbo].[T] ADD CONSTRAINT [FK_T_Parent] FOREIGN KEY ([ParentID]) REFERENCES [dbo].[Parent] ([ID]) ON DELETE CASCADE
GO
IF EXISTS ( SELECT 1 FROM sysobjects WHERE name = N'FK_T_Parent' AND uid = USER_ID(N'dbo') )
ALTER TABLE [dbo].[T] NOCHECK CONSTRAINT [FK_T_Parent]
GO
IF EXISTS ( SELECT 1 FROM sysobjects WHERE name = N'FK_T_Parent' )
ALTER TABLE [dbo].[T] DROP CONSTRAINT [FK_T_Parent]
GO
==== 2008 force 0
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'UQ_T_Code' AND schema_id = SCHEMA_ID(N'dbo') )
ALTER TABLE [dbo].[T] ADD CONSTRAINT [UQ_T_Code] UNIQUE NONCLUSTERED ([Code]) WITH (FILLFACTOR = 90) ON [DATA] 
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.check_constraints WHERE name = N'CK_T_Qty' AND schema_id = SCHEMA_ID(N'dbo') )
ALTER TABLE [dbo].[T] WITH NOCHECK ADD CONSTRAINT [CK_T_Qty] CHECK ([Qty]>(0))
GO
IF EXISTS ( SELECT 1 FROM sys.check_constraints WHERE name = N'CK_T_Qty' AND schema_id = SCHEMA_ID(N'dbo') )
ALTER TABLE [dbo].[T] NOCHECK CONSTRAINT [CK_T_Qty]
GO
==== 2008 force -1
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'UQ_T_Code' AND schema_id = SCHEMA_ID(N'dbo') )
ALTER TABLE [dbo].[T] ADD CONSTRAINT [UQ_T_Code] UNIQUE NONCLUSTERED ([Code]) WITH (FILLFACTOR = 90) ON [DATA] 
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.check_constraints WHERE name = N'CK_T_Qty' AND schema_id = SCHEMA_ID(N'dbo') )
ALTER TABLE [dbo].[T] WITH NOCHECK ADD CONSTRAINT [CK_T_Qty] CHECK ([Qty]>(0))
GO
==== 2008 force -2
IF NOT EXISTS  ( SELECT 1 FROM sys.check_constraints WHERE name = N'CK_T_Qty' AND schema_id = SCHEMA_ID(N'dbo') )
ALTER TABLE [dbo].[T] WITH NOCHECK ADD CONSTRAINT [CK_T_Qty] CHECK ([Qty]>(0))
GO
==== 2008 foreign key
-- Foreign Keys
ALTER TABLE [dbo].[T] ADD CONSTRAINT [FK_T_Parent] FOREIGN KEY ([ParentID]) REFERENCES [dbo].[Parent] ([ID]) ON DELETE CASCADE
GO
==== 2008 disabled key and drop
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'FK_T_Parent' AND schema_id = SCHEMA_ID(N'dbo') )
ALTER TABLE [dbo].[T] ADD CONSTRAINT [FK_T_Parent] FOREIGN KEY ([ParentID]) REFERENCES [dbo].[Parent] ([ID]) ON DELETE CASCADE
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE name = N'FK_T_Parent' AND schema_id = SCHEMA_ID(N'dbo') )
ALTER TABLE [dbo].[T] NOCHECK CONSTRAINT [FK_T_Parent]
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE name = N'FK_T_Parent' )
ALTER TABLE [dbo].[T] DROP CONSTRAINT [FK_T_Parent]
GO
