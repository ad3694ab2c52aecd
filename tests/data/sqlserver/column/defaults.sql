==== level 2008
-- [main]
ALTER TABLE [dbo].[T] ADD DEFAULT ((0)) FOR [Qty]
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'DF_T_Price' )
ALTER TABLE [dbo].[T] ADD CONSTRAINT [DF_T_Price] DEFAULT ((1)) FOR [Price]
GO
-- Legacy Rules
exec sp_bindrule N'[dbo].[R_Positive]', N'[dbo].[T].[Price]'
GO
==== level 2013
-- [main]
ALTER TABLE [dbo].[T] ADD DEFAULT ((0)) FOR [Qty]
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'DF_T_Price' )
ALTER TABLE [dbo].[T] ADD CONSTRAINT [DF_T_Price] DEFAULT ((1)) FOR [Price]
GO
