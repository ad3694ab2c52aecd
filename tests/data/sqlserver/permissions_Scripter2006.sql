-- ==== table, columns merged (true)
-- ==== table, columns apart (true)
-- ==== database permission after the object ones (true)
-- ==== revoke with grant option (true)
REVOKE GRANT OPTION FOR SELECT ON [dbo].[Orders] TO [Audit] CASCADE 
GO
REVOKE SELECT ON [dbo].[Orders] TO [Audit]
GO
-- ==== revoke on the schema (true)
REVOKE EXECUTE ON SCHEMA::[Orders] TO [Sales]
GO
