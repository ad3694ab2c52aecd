PRINT N'Enable Trigger audit'
GO
ENABLE TRIGGER [audit] ON DATABASE
GO
