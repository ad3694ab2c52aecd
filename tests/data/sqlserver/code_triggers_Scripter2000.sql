-- ==== disabled trigger first for INSERT (true)
-- Trigger
PRINT N'Creating Trigger for dbo.T1'
GO
IF NOT EXISTS  ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.T1') )
exec sp_executesql N'CREATE TRIGGER dbo.T1 ON dbo.T AFTER INSERT AS SELECT 1'
GO
PRINT N'Disable Trigger dbo.T1'
GO
DISABLE TRIGGER [dbo].[T1] ON [dbo].[T]
GO
PRINT N'Set Trigger Order to dbo.T1 for first'
GO
sp_settriggerorder @triggername = '[dbo].[T1]', @order = 'first', @stmttype = 'INSERT'  
GO
-- step 135 dbo.T1
-- step 136 dbo.T1
-- ==== trigger drop (true)
PRINT N'Drop Trigger dbo.T1'
GO
IF EXISTS ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.T1') )
DROP TRIGGER [dbo].[T1]
GO
-- ==== trigger enable (true)
PRINT N'Enable Trigger dbo.T1'
GO
IF EXISTS ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.T1') )
ENABLE TRIGGER [dbo].[T1] ON [dbo].[T]
GO
-- ==== INSTEAD OF trigger has no order (true)
-- Trigger
PRINT N'Creating Trigger for dbo.T2'
GO
IF NOT EXISTS  ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.T2') )
exec sp_executesql N'CREATE TRIGGER dbo.T2 ON dbo.T INSTEAD OF UPDATE AS SELECT 1'
GO
-- step 135 dbo.T2
-- step 136 dbo.T2
-- ==== disabled database trigger (true)
-- Trigger
PRINT N'Creating Trigger for D1'
GO
IF NOT EXISTS  ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('D1') )
exec sp_executesql N'CREATE TRIGGER D1 ON DATABASE FOR CREATE_TABLE AS SELECT 1'
GO
PRINT N'Disable Trigger D1'
GO
DISABLE TRIGGER [D1] ON DATABASE
GO
-- step 135 D1
-- step 136 D1
-- ==== database trigger drop (true)
PRINT N'Drop Trigger D1'
GO
DROP TRIGGER [D1] ON DATABASE
GO
-- ==== CLR trigger (true)
-- Trigger
PRINT N'Creating Trigger for dbo.T3'
GO
IF NOT EXISTS  ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.T3') )
exec sp_executesql N'CREATE TRIGGER [T3] 
ON [dbo].[T]
WITH EXECUTE AS N''O''''Neil''
AFTER INSERT, UPDATE
AS
EXTERNAL NAME [Asm].[Trg].[Fire]'
GO
-- step 135 dbo.T3
-- step 136 dbo.T3
-- ==== rule, not trimmed (true)
-- Rule
IF NOT EXISTS  ( SELECT 1 FROM sysobjects WHERE name = N'R1' AND uid = USER_ID(N'dbo') )
exec sp_executesql N'
CREATE RULE dbo.R1 AS @v > 0'
GO
-- ==== default, trimmed (true)
-- Default
PRINT N'Creating dbo.DF1 Default'
GO
IF NOT EXISTS  ( SELECT 1 FROM sysobjects WHERE name = N'DF1' AND uid = USER_ID(N'dbo') )
exec sp_executesql N'CREATE DEFAULT dbo.DF1 AS ''x'''
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON [dbo].[DF1] TO [Sales]
GO
