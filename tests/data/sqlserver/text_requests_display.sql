-- ==== view
-- View
CREATE VIEW dbo.V1 AS SELECT 1 AS a
GO
-- Extended Properties
exec sp_addextendedproperty N'MS_Description', N'A view', N'Schema', N'dbo', 'VIEW', N'V1'
GO
-- Permissions
GRANT SELECT ON [V1] TO [Sales]
GO
-- ==== view text
-- View
CREATE VIEW dbo.V1 AS SELECT 1 AS a
GO
-- Extended Properties
exec sp_addextendedproperty N'MS_Description', N'A view', N'Schema', N'dbo', 'VIEW', N'V1'
GO
-- Permissions
GRANT SELECT ON [V1] TO [Sales]
GO
-- ==== type
-- User Defined Type
CREATE TYPE [dbo].[Code] FROM [varchar](20) NOT NULL
GO
