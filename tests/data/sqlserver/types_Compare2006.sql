-- ==== T create (true)
-- User Defined Type
PRINT N'Creating dbo.T User Defined Type'
GO
CREATE TYPE [dbo].[T] FROM [varchar](20) NOT NULL
GO
-- ==== Note create (true)
-- User Defined Type
PRINT N'Creating dbo.Note User Defined Type'
GO
CREATE TYPE [dbo].[Note] FROM [nvarchar](max) NULL
GO
-- Alter Authorization
PRINT N'Alter dbo.Note Type Authorization'
GO
ALTER AUTHORIZATION ON type::[dbo].[Note] TO [Sales]
GO
-- ==== Point create (true)
-- User Defined CLR Type
PRINT N'Creating dbo.Point CLR Type'
GO
CREATE TYPE [dbo].[Point]
EXTERNAL NAME [Geo].[Geo.Point]
GO
-- ==== Note drop (true)
PRINT N'Dropping User Defined Type dbo.Note'
GO
DROP TYPE [dbo].[Note]
GO
-- ==== Note unbinding (true)
