PRINT N'Dropping View dbo.vTotals'
GO
DROP VIEW [dbo].[vTotals]
GO
PRINT N'Altering dbo.vTotals View'
GO
CREATE VIEW dbo.vTotals WITH SCHEMABINDING AS SELECT id FROM dbo.Orders
GO
-- queued
drop:tdDropProperty MS_Description
create:tdCreateExtProp MS_Description
