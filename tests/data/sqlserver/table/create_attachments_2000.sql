-- [main]
-- Table Structure
PRINT N'Creating dbo.T table'
GO
CREATE TABLE [dbo].[T] (
   [ID] [int] NOT NULL,
   [Name] [varchar] (50) NULL
)
GO
-- Triggers
PRINT N'Creating Trigger for dbo.TR_T'
GO
CREATE TRIGGER dbo.TR_T ON dbo.T AFTER INSERT AS SELECT 1
GO
-- Extended Properties
PRINT N'Creating Extended Property for T'
GO
exec sp_addextendedproperty N'MS_Description', N'Orders of O''Brien', N'User', N'dbo', 'TABLE', N'T'
GO
PRINT N'Creating Extended Property for FK_T_Parent'
GO
exec sp_addextendedproperty N'Origin', N'parent key', N'User', N'dbo', 'TABLE', N'T', 'CONSTRAINT', N'FK_T_Parent'
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ([ID], [Name]) ON [dbo].[T] TO [Sales]
GO
