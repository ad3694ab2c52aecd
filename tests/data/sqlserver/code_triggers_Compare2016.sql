-- ==== disabled trigger first for INSERT (true)
-- Trigger
PRINT N'Creating Trigger for dbo.T1'
GO
CREATE TRIGGER dbo.T1 ON dbo.T AFTER INSERT AS SELECT 1
GO
-- ==== trigger drop (true)
PRINT N'Drop Trigger dbo.T1'
GO
DROP TRIGGER [dbo].[T1]
GO
-- ==== trigger enable (true)
PRINT N'Enable Trigger dbo.T1'
GO
ENABLE TRIGGER [dbo].[T1] ON [dbo].[T]
GO
-- ==== INSTEAD OF trigger has no order (true)
-- Trigger
PRINT N'Creating Trigger for dbo.T2'
GO
CREATE TRIGGER dbo.T2 ON dbo.T INSTEAD OF UPDATE AS SELECT 1
GO
-- ==== disabled database trigger (true)
-- Trigger
PRINT N'Creating Trigger for D1'
GO
CREATE TRIGGER D1 ON DATABASE FOR CREATE_TABLE AS SELECT 1
GO
-- ==== database trigger drop (true)
PRINT N'Drop Trigger D1'
GO
DROP TRIGGER [D1] ON DATABASE
GO
-- ==== CLR trigger (true)
-- Trigger
PRINT N'Creating Trigger for dbo.T3'
GO
CREATE TRIGGER [T3] 
ON [dbo].[T]
WITH EXECUTE AS N'O''Neil'
AFTER INSERT, UPDATE
AS
EXTERNAL NAME [Asm].[Trg].[Fire]
-- ==== rule, not trimmed (true)
-- Rule

CREATE RULE dbo.R1 AS @v > 0
GO
-- ==== default, trimmed (true)
-- Default
PRINT N'Creating dbo.DF1 Default'
GO
CREATE DEFAULT dbo.DF1 AS 'x'
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON [dbo].[DF1] TO [Sales]
GO
