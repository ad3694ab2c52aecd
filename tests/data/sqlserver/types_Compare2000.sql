-- ==== T create (true)
-- User Defined Type
exec sp_addtype N'T', 'varchar(20)', 'NOT NULL', N'dbo'
GO
-- ==== Note create (true)
-- User Defined Type
exec sp_addtype N'Note', 'nvarchar(-1)', 'NULL', N'dbo'
GO
-- Legacy Defaults and Rules
PRINT N'Creating Legacy default binding dbo.DF_Note'
GO
exec sp_bindefault N'[dbo].[DF_Note]', N'Note', futureonly
GO
PRINT N'Creating Legacy rule binding dbo.R_Note'
GO
exec sp_bindrule N'[dbo].[R_Note]', N'Note', futureonly
GO
-- ==== Point create (true)
-- User Defined Type
exec sp_addtype N'Point', '', 'NULL', N'dbo'
GO
-- ==== Note drop (true)
PRINT N'Dropping User Defined Type Note'
GO
exec sp_droptype N'Note'
GO
-- ==== Note unbinding (true)
exec sp_unbindefault N'Note'
GO
PRINT N'Unbinding Rule for dboNote'
GO
exec sp_unbindrule N'Note'
GO
