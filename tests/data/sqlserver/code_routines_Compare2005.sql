-- ==== procedure (true)
-- Procedure
PRINT N'Creating dbo.P1 procedure'
GO
CREATE PROCEDURE dbo.P1 AS SELECT 'it''s'
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON [dbo].[P1] TO [Sales]
GO
-- ==== numbered procedure (true)
-- Procedure
PRINT N'Creating dbo.N1 procedure'
GO
CREATE PROCEDURE dbo.N1 AS SELECT 1
-- ==== CLR procedure without EXECUTE AS (true)
-- CLR Procedure
PRINT N'Creating dbo.C1 CLR Procedure'
GO
CREATE PROCEDURE [dbo].[C1] 
   @a [int],
   @b [nvarchar] (max) OUTPUT,
   @t [TList]
AS
EXTERNAL NAME [Asm].[Cls].[Run]
-- ==== procedure drop (true)
PRINT N'Dropping Procedure dbo.P1'
GO
DROP PROCEDURE [dbo].[P1]
GO
-- ==== CLR scalar function with two arguments (true)
-- User Defined CLR Scalar Type
PRINT N'Creating dbo.F1 CLR Scalar Type'
GO
CREATE FUNCTION [dbo].[F1] (
   @x [int],
   @y [int])
   RETURNS [int]
WITH EXECUTE AS N''
AS
EXTERNAL NAME [Asm].[Cls].[Add]
-- ==== CLR function whose only parameter is its return value (true)
-- User Defined CLR Scalar Type
PRINT N'Creating dbo.F2 CLR Scalar Type'
GO
CREATE FUNCTION [dbo].[F2] ()
   RETURNS [datetime]
WITH EXECUTE AS CALLER, RETURNS NULL ON NULL INPUT
AS
EXTERNAL NAME [Asm].[Now]
-- ==== CLR table function (true)
-- User Defined Function
PRINT N'Creating dbo.F4 function'
GO
CREATE FUNCTION [dbo].[F4] (
   @n [int])
RETURNS TABLE (
   [Id] [int] NOT NULL,
   [Name] [nvarchar] (50) NULL
)
WITH EXECUTE AS N''
AS
EXTERNAL NAME [Asm].[Cls].[Rows]
-- ==== aggregate (true)
-- User Defined Aggregate
PRINT N'Creating dbo.A1 Aggregate'
GO
CREATE AGGREGATE [dbo].[A1] (
   @v [nvarchar] (2000))
   RETURNS [nvarchar] (max)
EXTERNAL NAME [Asm].[Concat]
-- ==== aggregate drop (true)
PRINT N'Drop Aggregate dbo.A1'
GO
DROP AGGREGATE [dbo].[A1]
GO
-- ==== inline function with ANSI_NULLS off (true)
-- Function
PRINT N'Creating dbo.F3 Function'
GO
CREATE FUNCTION dbo.F3() RETURNS TABLE AS RETURN SELECT 1 AS a
GO
