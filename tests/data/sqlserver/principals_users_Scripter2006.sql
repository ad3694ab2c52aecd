-- ==== user after its login (true)
-- Login
PRINT N'Creating bob Login'
GO
/* The Login is created with a temporary password - please change. */
   CREATE LOGIN [bob] WITH PASSWORD = 'Tmp''Pw1'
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
/* The Login is created with a temporary password - please change. */
   CREATE LOGIN [bob] WITH PASSWORD = 'Tmp''Pw1'
GO
PRINT N'Dropping User bob'
GO
IF DATABASE_PRINCIPAL_ID(N'bob') IS NOT NULL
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
/* The Login is created with a temporary password - please change. */
   CREATE LOGIN [bob] WITH PASSWORD = 'Tmp''Pw1'
GO
ALTER USER [bob] WITH LOGIN = [bob], DEFAULT_SCHEMA = [Sales]
GO
-- ==== role with members (true)
-- Role
PRINT N'Creating Readers Role'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.database_principals WHERE name = N'Readers' )
CREATE ROLE [Readers]
AUTHORIZATION [dbo]
GO
-- ==== application role (true)
-- Role
PRINT N'Creating Billing Role'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.database_principals WHERE name = N'Billing' )
CREATE ROLE [Billing]
GO
-- ==== role drop (true)
PRINT N'Dropping Readers Role'
GO
IF EXISTS ( SELECT 1 FROM sys.database_principals WHERE name = N'Readers' )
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
