==== single file
PRINT N'Creating Lib Assembly'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'Lib' )
ALTER ASSEMBLY [Lib]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
==== one of several
PRINT N'Drop and Recreate Lib Assembly files'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'Lib' )
ALTER ASSEMBLY [Lib]
  DROP FILE ALL
GO
-- 
PRINT N'Rebuild Lib Assembly'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'Lib' )
ALTER ASSEMBLY [Lib]
FROM 0x4D5A90
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'Lib' )
ALTER ASSEMBLY [Lib]
ADD FILE FROM 0xABCD0
AS 'lib.pdb'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'Lib' )
ALTER ASSEMBLY [Lib] WITH VISIBILITY = OFF
GO
==== drop file
PRINT N'Drop Assembly file from Lib'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'Lib' )
ALTER ASSEMBLY [Lib]
  DROP FILE 'old''s.pdb'
GO
==== assembly not found
-- ** Internal failure to locate Assembly details **  This may occur when using an old snapshot. Assembly lost.dll. Alter not scripted.
