-- ==== procedure (true)
-- Procedure
PRINT N'Creating dbo.P1 procedure'
GO
IF NOT EXISTS  ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.P1') )
exec sp_executesql N'CREATE PROCEDURE dbo.P1 AS SELECT ''it''''s'''
GO
-- ==== numbered procedure (true)
-- Procedure
PRINT N'Creating dbo.N1 procedure'
GO
CREATE PROCEDURE dbo.N1 AS SELECT 1
GO
CREATE PROCEDURE dbo.N1;2 AS SELECT 2
GO
-- ==== CLR procedure without EXECUTE AS (true)
-- CLR Procedure
PRINT N'Creating dbo.C1 CLR Procedure'
GO
IF NOT EXISTS  ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.C1') )
exec sp_executesql N'CREATE PROCEDURE [dbo].[C1] 
   @a [int],
   @b [nvarchar] (max) OUTPUT,
   @t [TList]
AS
EXTERNAL NAME [Asm].[Cls].[Run]'
GO
-- ==== procedure drop (true)
PRINT N'Dropping Procedure dbo.P1'
GO
IF EXISTS ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.P1') )
DROP PROCEDURE [dbo].[P1]
GO
-- ==== CLR scalar function with two arguments (true)
-- User Defined CLR Scalar Type
PRINT N'Creating dbo.F1 CLR Scalar Type'
GO
IF NOT EXISTS  ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.F1') )
exec sp_executesql N'CREATE FUNCTION [dbo].[F1] (
   @x [int],
   @y [int])
   RETURNS [int]
WITH EXECUTE AS N''''
AS
EXTERNAL NAME [Asm].[Cls].[Add]'
GO
-- ==== CLR function whose only parameter is its return value (true)
-- User Defined CLR Scalar Type
PRINT N'Creating dbo.F2 CLR Scalar Type'
GO
IF NOT EXISTS  ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.F2') )
exec sp_executesql N'CREATE FUNCTION [dbo].[F2] ()
   RETURNS [datetime]
WITH EXECUTE AS CALLER, RETURNS NULL ON NULL INPUT
AS
EXTERNAL NAME [Asm].[Now]'
GO
-- ==== CLR table function (true)
-- User Defined Function
PRINT N'Creating dbo.F4 function'
GO
IF NOT EXISTS  ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.F4') )
exec sp_executesql N'CREATE FUNCTION [dbo].[F4] (
   @n [int])
RETURNS TABLE (
   [Id] [int] NOT NULL,
   [Name] [nvarchar] (50) NULL
)
WITH EXECUTE AS N''''
AS
EXTERNAL NAME [Asm].[Cls].[Rows]'
GO
-- ==== aggregate (true)
-- User Defined Aggregate
PRINT N'Creating dbo.A1 Aggregate'
GO
IF NOT EXISTS  ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.A1') )
exec sp_executesql N'CREATE AGGREGATE [dbo].[A1] (
   @v [nvarchar] (2000))
   RETURNS [nvarchar] (max)
EXTERNAL NAME [Asm].[Concat]'
GO
-- ==== aggregate drop (true)
PRINT N'Drop Aggregate dbo.A1'
GO
IF EXISTS ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.A1') )
DROP AGGREGATE [dbo].[A1]
GO
-- ==== inline function with ANSI_NULLS off (true)
-- Function
PRINT N'Creating dbo.F3 Function'
GO
SET ANSI_NULLS OFF
GO
IF NOT EXISTS  ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('dbo.F3') )
exec sp_executesql N'CREATE FUNCTION dbo.F3() RETURNS TABLE AS RETURN SELECT 1 AS a'
GO
SET ANSI_NULLS ON
GO
