-- ==== dbo ignored (true)
-- ==== dbo not ignored (true)
-- Schema
PRINT N'Creating dbo Schema'
GO
IF SCHEMA_ID(N'dbo') IS NULL
exec sp_executesql N'CREATE SCHEMA [dbo]'
GO
-- ==== schema with its owner (true)
-- Schema
PRINT N'Creating Sales Schema'
GO
IF SCHEMA_ID(N'Sales') IS NULL
exec sp_executesql N'CREATE SCHEMA [Sales]
  AUTHORIZATION [Boss]'
GO
-- ==== schema drop (true)
PRINT N'Dropping Schema Sales'
GO
IF SCHEMA_ID(N'Sales') IS NOT NULL
DROP SCHEMA [Sales]
GO
-- ==== schema authorization (true)
PRINT N'Alter Sales Schema Authorization'
GO
ALTER AUTHORIZATION ON SCHEMA::[Sales] TO [Boss]
GO
-- ==== system schema drop (true)
PRINT N'Dropping Schema sys'
GO
PRINT N'Dropping System Schema is not recommended and is unlikely to work. The code has been commented out and is shown for your reference'
-- DROP SCHEMA sys
-- GO
-- ==== SQL login with a credential (true)
-- Login
PRINT N'Creating app Login'
GO
if not exists(select * from sys.credentials where name = N'Cred''1')
   CREATE CREDENTIAL [Cred'1] WITH IDENTITY = N'svc''acct'
GO
if not exists (select * from sys.server_principals where name = N'app')
/* The Login is created with a temporary password - please change. */
   CREATE LOGIN [app] WITH PASSWORD = 'Tmp''Pw1', DEFAULT_LANGUAGE = [us_english], CHECK_EXPIRATION = OFF, CHECK_POLICY = ON, CREDENTIAL = [Cred'1]
GO
-- ==== Windows login (true)
-- Login
PRINT N'Creating CORP\bob Login'
GO
if not exists (select * from sys.server_principals where name = N'CORP\bob')
   CREATE LOGIN [CORP\bob] FROM WINDOWS
GO
-- ==== certificate login (true)
-- Login
PRINT N'Creating signer Login'
GO
if not exists (select * from sys.server_principals where name = N'signer')
   CREATE LOGIN [signer] FROM CERTIFICATE [SignCert]
GO
