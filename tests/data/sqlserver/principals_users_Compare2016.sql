-- ==== user after its login (true)
-- Login
PRINT N'Creating bob Login'
GO
if not exists (select * from sys.server_principals where name = N'bob')
/* The Login is created with a temporary password - please change. */
   CREATE LOGIN [bob] WITH PASSWORD = 'Tmp''Pw1', CHECK_EXPIRATION = OFF, CHECK_POLICY = OFF
GO
-- User
PRINT N'Creating bob User'
GO
CREATE USER [bob] FOR LOGIN [bob] WITH DEFAULT_SCHEMA = [Sales]
GO
-- ==== user gaining a login is re-created (true)
-- Login
PRINT N'Creating bob Login'
GO
if not exists (select * from sys.server_principals where name = N'bob')
/* The Login is created with a temporary password - please change. */
   CREATE LOGIN [bob] WITH PASSWORD = 'Tmp''Pw1', CHECK_EXPIRATION = OFF, CHECK_POLICY = OFF
GO
PRINT N'Dropping User bob'
GO
DROP USER [bob]
GO
-- User
PRINT N'Creating bob User'
GO
CREATE USER [bob] FOR LOGIN [bob] WITH DEFAULT_SCHEMA = [Sales]
GO
-- ==== user changing its login is altered (true)
-- Login
PRINT N'Creating bob Login'
GO
if not exists (select * from sys.server_principals where name = N'bob')
/* The Login is created with a temporary password - please change. */
   CREATE LOGIN [bob] WITH PASSWORD = 'Tmp''Pw1', CHECK_EXPIRATION = OFF, CHECK_POLICY = OFF
GO
ALTER USER [bob] WITH LOGIN = [bob], DEFAULT_SCHEMA = [Sales]
GO
-- ==== role with members (true)
-- Role
PRINT N'Creating Readers Role'
GO
CREATE ROLE [Readers]
AUTHORIZATION [dbo]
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
CREATE APPLICATION ROLE [Billing]
WITH PASSWORD = N'Pa''ss'
, DEFAULT_SCHEMA = [Sales]
GO
-- ==== role drop (true)
PRINT N'Creating Readers Role Members'
GO
exec sp_droprolemember N'Readers', N'ann';
GO
exec sp_droprolemember N'Readers', N'O''Hara';
GO
PRINT N'Dropping Readers Role'
GO
DROP ROLE [Readers]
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
