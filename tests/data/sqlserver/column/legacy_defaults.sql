==== level 2008
-- [main]
-- Table Structure
CREATE TABLE [dbo].[T] (
   [A] [int] NULL,
   [B] [int] NULL
) 
GO
-- [post]
-- Legacy Defaults
exec sp_bindefault N'[dbo].[Zero]', N'[dbo].[T].[A]'
GO
exec sp_bindefault N'[dbo].[Zero]', N'[dbo].[T].[B]'
GO
==== alerts 2008

==== level 2013
-- [main]
-- Table Structure
CREATE TABLE [dbo].[T] (
   [A] [int] NULL,
   [B] [int] NULL
) 
GO
==== alerts 2013
3|Default Binding Skipped|Azure SQL Database cannot bind the default [dbo].[Zero] to A; the binding is left out
3|Default Binding Skipped|Azure SQL Database cannot bind the default [dbo].[Zero] to B; the binding is left out

