-- ==== T create (true)
-- User Defined Type
PRINT N'Creating dbo.T User Defined Type'
GO
IF TYPE_ID(N'dbo.T') IS NULL
CREATE TYPE [dbo].[T] FROM [varchar](20) NOT NULL
GO
-- ==== Note create (true)
-- User Defined Type
PRINT N'Creating dbo.Note User Defined Type'
GO
IF TYPE_ID(N'dbo.Note') IS NULL
CREATE TYPE [dbo].[Note] FROM [nvarchar](max) NULL
GO
-- Alter Authorization
PRINT N'Alter dbo.Note Type Authorization'
GO
IF TYPE_ID(N'dbo.Note') IS NOT NULL
ALTER AUTHORIZATION ON type::[dbo].[Note] TO [Sales]
GO
-- Legacy Defaults and Rules
exec sp_bindefault N'[dbo].[DF_Note]', N'dbo.Note', futureonly
GO
exec sp_bindrule N'[dbo].[R_Note]', N'dbo.Note', futureonly
GO
-- ==== Point create (true)
-- User Defined CLR Type
PRINT N'Creating dbo.Point CLR Type'
GO
IF TYPE_ID(N'dbo.Point') IS NULL
CREATE TYPE [dbo].[Point]
EXTERNAL NAME [Geo].[Geo.Point]
GO
-- ==== Note drop (true)
PRINT N'Dropping User Defined Type dbo.Note'
GO
IF TYPE_ID(N'dbo.Note') IS NOT NULL
DROP TYPE [dbo].[Note]
GO
-- ==== Note unbinding (true)
PRINT N'Unbinding Default for dboNote'
GO
exec sp_unbindefault N'dbo.Note', futureonly
GO
PRINT N'Unbinding Rule for dboNote'
GO
exec sp_unbindrule N'dbo.Note', futureonly
GO
