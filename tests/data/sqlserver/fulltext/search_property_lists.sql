==== create 2012
-- Search Property List
PRINT N'Creating dbo.SPL Search Property List'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.registered_search_property_lists WHERE name = N'SPL' )
CREATE SEARCH PROPERTY LIST [SPL];
GO
-- Search Property List Item
PRINT N'Creating dbo.SPL Search Property List Item'
GO
IF EXISTS ( SELECT 1 FROM sys.registered_search_property_lists WHERE name = N'SPL' )
ALTER SEARCH PROPERTY LIST [SPL]
ADD 'Title'
WITH  (
      PROPERTY_SET_GUID = 'F29F85E0-4FF9-1068-AB91-08002B27B3D9',
      PROPERTY_INT_ID = 2
      );
GO
-- Search Property List Item
PRINT N'Creating dbo.SPL Search Property List Item'
GO
IF EXISTS ( SELECT 1 FROM sys.registered_search_property_lists WHERE name = N'SPL' )
ALTER SEARCH PROPERTY LIST [SPL]
ADD 'Author''s'
WITH  (
      PROPERTY_SET_GUID = 'F29F85E0-4FF9-1068-AB91-08002B27B3D9',
      PROPERTY_INT_ID = 4,
      PROPERTY_DESCRIPTION = N'Who wrote it, ''quoted'''
      );
GO
==== create 2008
-- Search Property List
PRINT N'Creating dbo.SPL Search Property List'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.registered_search_property_lists WHERE name = N'SPL' )
CREATE SEARCH PROPERTY LIST [SPL];
GO
==== drop
-- [tran pre]
PRINT N'Dropping Search Property List dbo.SPL'
GO
IF EXISTS ( SELECT 1 FROM sys.registered_search_property_lists WHERE name = N'SPL' )
DROP SEARCH PROPERTY LIST [SPL];
GO
