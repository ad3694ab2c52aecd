==== indexes
-- Indexes
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('dbo.T') AND name = N'IX_Code' )
CREATE UNIQUE NONCLUSTERED INDEX [IX_Code] ON [dbo].[T] ([Code])
GO
==== constraints
PRINT N'Creating Constraints for dbo.T'
GO
-- Constraints
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'UQ_T_Name' AND schema_id = SCHEMA_ID(N'dbo') )
ALTER TABLE [dbo].[T] ADD CONSTRAINT [UQ_T_Name] UNIQUE NONCLUSTERED ([Name]) 
GO
