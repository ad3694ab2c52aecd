==== level 2000
exec sp_unbindefault N'[Ord''ers].[It]]em]'
GO
exec sp_unbindrule N'[Ord''ers].[It]]em]'
GO
==== level 2008
exec sp_unbindefault N'[dbo].[Ord''ers].[It]]em]'
GO
exec sp_unbindrule N'[dbo].[Ord''ers].[It]]em]'
GO
==== level 2013

