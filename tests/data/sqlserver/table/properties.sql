==== tracking twice, escalation 1 unforced
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.T') )
ALTER TABLE [dbo].[T] ENABLE CHANGE_TRACKING  WITH (TRACK_COLUMNS_UPDATED = OFF)
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.T') )
ALTER TABLE [dbo].[T] ENABLE CHANGE_TRACKING  WITH (TRACK_COLUMNS_UPDATED = OFF)
GO
==== escalation 1 forced
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.T') )
ALTER TABLE [dbo].[T] SET (LOCK_ESCALATION = TABLE)
GO
