-- ==== table, columns merged (true)
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ([Id], [Total], [Tax]) ON [dbo].[Orders] TO [Sales]
DENY UPDATE ([Price]) ON [dbo].[Orders] TO [Sales]
GRANT SELECT ON [dbo].[Orders] TO [Audit] WITH GRANT OPTION
GRANT EXECUTE ON SCHEMA::[Orders] TO [Sales]
GO
-- ==== table, columns apart (true)
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ([Id]) ON [dbo].[Orders] TO [Sales]
GRANT SELECT ([Total]) ON [dbo].[Orders] TO [Sales]
GRANT SELECT ([Tax]) ON [dbo].[Orders] TO [Sales]
DENY UPDATE ([Price]) ON [dbo].[Orders] TO [Sales]
GRANT SELECT ON [dbo].[Orders] TO [Audit] WITH GRANT OPTION
GRANT EXECUTE ON SCHEMA::[Orders] TO [Sales]
GO
-- ==== database permission after the object ones (true)
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT VIEW DEFINITION ON ROLE::[Sales] TO [Audit]
GO
GRANT CREATE TABLE TO [Sales]
GO
-- ==== revoke with grant option (true)
REVOKE GRANT OPTION FOR SELECT ON [dbo].[Orders] TO [Audit] CASCADE 
GO
REVOKE SELECT ON [dbo].[Orders] TO [Audit]
GO
-- ==== revoke on the schema (true)
REVOKE EXECUTE ON SCHEMA::[Orders] TO [Sales]
GO
