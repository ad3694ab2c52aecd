==== 2008 scripter
-- Synonym
PRINT N'Creating dbo.Syn Synonym'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.Syn') )
CREATE SYNONYM [dbo].[Syn] FOR
[SRV].[DB].[dbo].[Orders]
GO
==== 2008 display
-- Synonym
PRINT N'Creating dbo.Syn Synonym'
GO
CREATE SYNONYM [dbo].[Syn] FOR
[SRV].[DB].[dbo].[Orders]
GO
==== 2006 scripter
-- Synonym
PRINT N'Creating dbo.Syn Synonym'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.Syn') )
CREATE SYNONYM [dbo].[Syn] FOR
[dbo].[Orders]
GO
==== 2006 display
-- Synonym
PRINT N'Creating dbo.Syn Synonym'
GO
CREATE SYNONYM [dbo].[Syn] FOR
[dbo].[Orders] -- Modified from [SRV].[DB].[dbo].[Orders]
GO
==== without reference
SYNONYM [dbo].[Syn] does not have a reference object
The script is not valid
