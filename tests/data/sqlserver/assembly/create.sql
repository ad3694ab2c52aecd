==== one file external
-- Assembly
-- lib, version=1.0.0.0
PRINT N'Creating Lib Assembly'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.assemblies WHERE name = N'Lib' )
CREATE ASSEMBLY [Lib]
AUTHORIZATION [dbo]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
==== three files invisible
-- Assembly
-- 
PRINT N'Creating Lib Assembly'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.assemblies WHERE name = N'Lib' )
CREATE ASSEMBLY [Lib]
FROM 0x4D5A90
WITH PERMISSION_SET = UNSAFE
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'Lib' )
ALTER ASSEMBLY [Lib]
ADD FILE FROM 0xABCD0
AS 'lib.pdb'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'Lib' )
ALTER ASSEMBLY [Lib]
ADD FILE FROM 0xABCD1
AS 'it''s.xml'
GO
ALTER ASSEMBLY [Lib] WITH VISIBILITY = OFF
GO
==== authorization
PRINT N'Alter Lib Assembly Authorization'
GO
ALTER AUTHORIZATION ON ASSEMBLY::[Lib] TO [dbo]
GO
