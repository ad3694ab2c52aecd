==== master key
-- Column Master Key
PRINT N'Creating CMK Column Master Key'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.column_master_keys WHERE name = N'CMK' )
CREATE COLUMN MASTER KEY [CMK] WITH (
   KEY_STORE_PROVIDER_NAME = N'MSSQL_CERTIFICATE_STORE',
   KEY_PATH = N'CurrentUser/My/AB12'
)
GO
==== master key drop
PRINT N'Drop Column Master Key CMK'
GO
IF EXISTS ( SELECT 1 FROM sys.column_master_keys WHERE name = N'CMK' )
DROP COLUMN MASTER KEY [CMK]
GO
==== encryption key from a value
-- Column Encryption Key
PRINT N'Creating CEK Column Encryption Key'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.column_encryption_keys WHERE name = N'CEK' )
CREATE COLUMN ENCRYPTION KEY [CEK]
WITH VALUES
(
   COLUMN_MASTER_KEY = [CMK],
   ALGORITHM         = N'RSA_OAEP',
   ENCRYPTED_VALUE   = 0x0170AA
),
(
   COLUMN_MASTER_KEY = [CMK],
   ALGORITHM         = N'RSA_OAEP',
   ENCRYPTED_VALUE   = 0x0170BB
)
GO
==== encryption key drop by a value
PRINT N'Dropping Column Encryption Key [cek]'
GO
IF EXISTS ( SELECT 1 FROM sys.column_encryption_keys WHERE name = N'CEK' )
DROP COLUMN ENCRYPTION KEY [CEK]
GO
==== policy enabled
-- Security Policy
PRINT N'Creating sec.Pol Security Policy'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.security_policies WHERE name = N'Pol' AND schema_id = SCHEMA_ID(N'sec') )
CREATE SECURITY POLICY [sec].[Pol]
    ADD FILTER PREDICATE [sec].[fn_rows]([TenantID]) ON [dbo].[Orders],
    ADD BLOCK PREDICATE [sec].[fn_rows]([TenantID]) ON [dbo].[Orders] AFTER INSERT
WITH (STATE = ON)
GO
==== policy disabled
-- Security Policy
PRINT N'Creating sec.Pol Security Policy'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.security_policies WHERE name = N'Pol' AND schema_id = SCHEMA_ID(N'sec') )
CREATE SECURITY POLICY [sec].[Pol]
    ADD FILTER PREDICATE [sec].[fn_rows]([TenantID]) ON [dbo].[Orders],
    ADD BLOCK PREDICATE [sec].[fn_rows]([TenantID]) ON [dbo].[Orders] AFTER INSERT
WITH (STATE = OFF)
GO
==== policy drop
PRINT N'Dropping Security Policy sec.Pol'
GO
IF EXISTS ( SELECT 1 FROM sys.security_policies WHERE name = N'Pol' AND schema_id = SCHEMA_ID(N'sec') )
DROP SECURITY POLICY [sec].[Pol]
GO
