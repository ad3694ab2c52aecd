-- Sales,NONE,NONE,NONE
CREATE DATABASE [Sales]
GO

-- Sales,D:\Data,E:\Logs\,Latin1_General_CI_AS
CREATE DATABASE [Sales]
   ON PRIMARY ( NAME = N'Sales_dat', FILENAME = N'D:\Data\salesdat.mdf' )
   LOG ON ( NAME = N'Sales_log', FILENAME = N'E:\Logs\saleslog.ldf' )
   COLLATE Latin1_General_CI_AS
GO

-- O'Neil,D:\O'Data,NONE,NONE
CREATE DATABASE [O'Neil]
   ON PRIMARY ( NAME = N'O''Neil_dat', FILENAME = N'D:\O''Data\o''neildat.mdf' )
GO

-- Sales,NONE,NONE
-- Failed: The Scripter could not find the Database Name
