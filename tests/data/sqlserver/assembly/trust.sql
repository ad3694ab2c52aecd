==== 2017 missing
-- Assembly
-- 
PRINT N'Creating Lib Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A90;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'Lib, version=0.0.0.0, culture=neutral, publickeytoken=null, processorarchitecture=msil';
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.assemblies WHERE name = N'Lib' )
CREATE ASSEMBLY [Lib]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
