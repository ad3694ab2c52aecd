PRINT N'Altering auditors Role Members'
GO
exec sp_droprolemember N'auditors', N'carl';
GO
PRINT N'Altering auditors Role Members'
GO
exec sp_addrolemember N'auditors', N'ann';
GO
exec sp_addrolemember N'auditors', N'bob';
GO
