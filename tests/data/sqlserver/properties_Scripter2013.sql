-- ==== column property (true)
PRINT N'Creating Extended Property for Id'
GO
IF NOT EXISTS (SELECT 1 FROM fn_listextendedproperty(N'MS_Description','Schema',N'dbo','TABLE',N'Orders','COLUMN',N'Id'))
exec sp_addextendedproperty N'MS_Description', N'Order key', N'Schema', N'dbo', 'TABLE', N'Orders', 'COLUMN', N'Id'
GO
-- ==== table properties without the foreign key's (true)
PRINT N'Creating Extended Property for Id'
GO
IF NOT EXISTS (SELECT 1 FROM fn_listextendedproperty(N'MS_Description','Schema',N'dbo','TABLE',N'Orders','COLUMN',N'Id'))
exec sp_addextendedproperty N'MS_Description', N'Order key', N'Schema', N'dbo', 'TABLE', N'Orders', 'COLUMN', N'Id'
GO
PRINT N'Creating Extended Property for Orders'
GO
IF NOT EXISTS (SELECT 1 FROM fn_listextendedproperty(N'MS_Description','Schema',N'dbo','TABLE',N'Orders',NULL,NULL))
exec sp_addextendedproperty N'MS_Description', N'Bob''s orders', N'Schema', N'dbo', 'TABLE', N'Orders'
GO
PRINT N'Creating Extended Property for Orders'
GO
IF NOT EXISTS (SELECT 1 FROM fn_listextendedproperty(N'Version','Schema',N'dbo','TABLE',N'Orders',NULL,NULL))
exec sp_addextendedproperty N'Version', 3, N'Schema', N'dbo', 'TABLE', N'Orders'
GO
-- ==== update (true)
PRINT N'Altering Extended Property for Orders'
GO
IF EXISTS (SELECT 1 FROM fn_listextendedproperty(N'MS_Description','Schema',N'dbo','TABLE',N'Orders',NULL,NULL))
exec sp_updateextendedproperty N'MS_Description', N'Bob''s orders', N'Schema', N'dbo', 'TABLE', N'Orders'
GO
-- ==== column then table drop (true)
PRINT N'Dropping Extended Property for Id'
GO
IF EXISTS (SELECT 1 FROM fn_listextendedproperty(N'MS_Description','Schema',N'dbo','TABLE',N'Orders','COLUMN',N'Id'))
exec sp_dropextendedproperty N'MS_Description', 'Schema', N'dbo', 'TABLE', N'Orders', 'COLUMN', N'Id'
GO
PRINT N'Dropping Extended Property for Orders'
GO
IF EXISTS (SELECT 1 FROM fn_listextendedproperty(N'MS_Description','Schema',N'dbo','TABLE',N'Orders',NULL,NULL))
exec sp_dropextendedproperty N'MS_Description', 'Schema', N'dbo', 'TABLE', N'Orders'
GO
-- ==== drop of two (true)
-- Extended Properties
PRINT N'Dropping Extended Property'
GO
IF EXISTS (SELECT 1 FROM fn_listextendedproperty(N'MS_Description','Schema',N'dbo','TABLE',N'Orders','COLUMN',N'Id'))
exec sp_dropextendedproperty N'MS_Description', 'Schema', N'dbo', 'TABLE', N'Orders', 'COLUMN', N'Id'
GO
IF EXISTS (SELECT 1 FROM fn_listextendedproperty(N'MS_Description','Schema',N'dbo','TABLE',N'Orders',NULL,NULL))
exec sp_dropextendedproperty N'MS_Description', 'Schema', N'dbo', 'TABLE', N'Orders'
GO
-- ==== add of two (true)
-- Extended Properties
PRINT N'Creating Extended Property'
GO
IF NOT EXISTS (SELECT 1 FROM fn_listextendedproperty(N'MS_Description','Schema',N'dbo','TABLE',N'Orders','COLUMN',N'Id'))
exec sp_addextendedproperty N'MS_Description', N'Order key', N'Schema', N'dbo', 'TABLE', N'Orders', 'COLUMN', N'Id'
GO
IF NOT EXISTS (SELECT 1 FROM fn_listextendedproperty(N'MS_Description','Schema',N'dbo','TABLE',N'Orders',NULL,NULL))
exec sp_addextendedproperty N'MS_Description', N'Bob''s orders', N'Schema', N'dbo', 'TABLE', N'Orders'
GO
