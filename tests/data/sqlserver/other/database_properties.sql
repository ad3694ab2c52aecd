==== create
-- Database Properties
PRINT N'Creating Sales Database Properties'
GO
IF NOT EXISTS (SELECT 1 FROM fn_listextendedproperty(N'Owner''s note',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_addextendedproperty N'Owner''s note', N'Kept by finance'
GO
==== drop
-- Database Properties
PRINT N'Dropping Database Properties'
GO
PRINT N'Dropping Extended Property'
GO
IF EXISTS (SELECT 1 FROM fn_listextendedproperty(N'Owner''s note',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_dropextendedproperty N'Owner''s note'
GO
