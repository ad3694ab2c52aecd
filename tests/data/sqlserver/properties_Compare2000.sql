-- ==== column property (true)
PRINT N'Creating Extended Property for Id'
GO
exec sp_addextendedproperty N'MS_Description', N'Order key', N'Schema', N'dbo', 'TABLE', N'Orders', 'COLUMN', N'Id'
GO
-- ==== table properties without the foreign key's (true)
PRINT N'Creating Extended Property for Id'
GO
exec sp_addextendedproperty N'MS_Description', N'Order key', N'Schema', N'dbo', 'TABLE', N'Orders', 'COLUMN', N'Id'
GO
PRINT N'Creating Extended Property for Orders'
GO
exec sp_addextendedproperty N'MS_Description', N'Bob''s orders', N'Schema', N'dbo', 'TABLE', N'Orders'
GO
PRINT N'Creating Extended Property for Orders'
GO
exec sp_addextendedproperty N'Version', 3, N'Schema', N'dbo', 'TABLE', N'Orders'
GO
-- ==== update (true)
PRINT N'Altering Extended Property for Orders'
GO
exec sp_updateextendedproperty N'MS_Description', N'Bob''s orders', N'Schema', N'dbo', 'TABLE', N'Orders'
GO
-- ==== column then table drop (true)
PRINT N'Dropping Extended Property for Id'
GO
exec sp_dropextendedproperty N'MS_Description', 'Schema', N'dbo', 'TABLE', N'Orders', 'COLUMN', N'Id'
GO
PRINT N'Dropping Extended Property for Orders'
GO
exec sp_dropextendedproperty N'MS_Description', 'Schema', N'dbo', 'TABLE', N'Orders'
GO
-- ==== drop of two (true)
-- Extended Properties
PRINT N'Dropping Extended Property'
GO
exec sp_dropextendedproperty N'MS_Description', 'Schema', N'dbo', 'TABLE', N'Orders', 'COLUMN', N'Id'
GO
exec sp_dropextendedproperty N'MS_Description', 'Schema', N'dbo', 'TABLE', N'Orders'
GO
-- ==== add of two (true)
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'Order key', N'Schema', N'dbo', 'TABLE', N'Orders', 'COLUMN', N'Id'
GO
exec sp_addextendedproperty N'MS_Description', N'Bob''s orders', N'Schema', N'dbo', 'TABLE', N'Orders'
GO
