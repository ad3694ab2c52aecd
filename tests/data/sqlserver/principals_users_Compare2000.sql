-- ==== user of a Windows login (true)
-- User
PRINT N'Creating bob User'
GO
if not exists (select * from master.dbo.syslogins where loginname = N'CORP\bob')
exec sp_grantlogin N'CORP\bob'
GO
exec sp_grantdbaccess N'CORP\bob', N'bob'
GO
-- ==== user without a login (true)
-- User
PRINT N'Creating O''Hara User'
GO
if not exists (select * from master.dbo.syslogins where loginname = N'O''Hara')
exec sp_addlogin N'O''Hara'
GO
exec sp_grantdbaccess N'O''Hara'
GO
-- ==== user drop (true)
-- User
PRINT N'Drop O''Hara User'
GO
exec sp_revokedbaccess N'O''Hara'
GO
-- ==== role with members (true)
-- Role
PRINT N'Creating Readers Role'
GO
exec sp_addrole N'Readers'
GO
-- Role Members
PRINT N'Creating Readers Role Members'
GO
exec sp_addrolemember N'Readers', N'ann';
GO
exec sp_addrolemember N'Readers', N'O''Hara';
GO
-- ==== application role (true)
-- Role
PRINT N'Creating Billing Role'
GO
exec sp_addapprole N'Billing', 'Pa''ss'
GO
-- ==== role drop (false)
PRINT N'Dropping Readers Role'
GO
exec sp_droprole N'Readers'
GO
-- ==== members replaced as a whole (true)
-- Role Members
PRINT N'Creating Readers Role Members'
GO
exec sp_droprolemember N'Readers', N'carl';
GO
-- Role Members
PRINT N'Creating Readers Role Members'
GO
exec sp_addrolemember N'Readers', N'ann';
GO
exec sp_addrolemember N'Readers', N'O''Hara';
GO
