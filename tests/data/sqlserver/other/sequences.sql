==== decimal
-- Sequence
PRINT N'Creating dbo.Seq Sequence'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.Seq') )
CREATE SEQUENCE [dbo].[Seq]
AS decimal(18)
START WITH 1
INCREMENT BY 1
MINVALUE 1
MAXVALUE 9223372036854775807
NO CYCLE
CACHE
GO
==== bigint
-- Sequence
PRINT N'Creating dbo.Seq Sequence'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.Seq') )
CREATE SEQUENCE [dbo].[Seq]
AS bigint
START WITH 1
INCREMENT BY 1
MINVALUE 1
MAXVALUE 9223372036854775807
CYCLE
CACHE 50
GO
==== Counter
-- Sequence
PRINT N'Creating dbo.Seq Sequence'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.Seq') )
CREATE SEQUENCE [dbo].[Seq]
AS [app].[Counter]
START WITH 1
INCREMENT BY 1
MINVALUE 1
MAXVALUE 9223372036854775807
NO CYCLE
NO CACHE
GO
==== alter unchanged
-- Sequence
PRINT N'Creating dbo.Seq Sequence'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.Seq') )
ALTER SEQUENCE [dbo].[Seq]
GO
==== alter changed
-- Sequence
PRINT N'Creating dbo.Seq Sequence'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.Seq') )
ALTER SEQUENCE [dbo].[Seq]
RESTART WITH 1
INCREMENT BY 1
MAXVALUE 9223372036854775807
CYCLE
CACHE 50
GO
