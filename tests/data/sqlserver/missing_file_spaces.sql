ALTER DATABASE [Sales] 
   ADD FILEGROUP [Archive]
GO
ALTER DATABASE [Sales] 
   ADD FILE (NAME = [Archive_dl_42], FILENAME = N'D:\Data\Archive_dl_42.mdf') TO FILEGROUP [Archive] 
GO
ALTER DATABASE [Sales] 
   ADD FILEGROUP [Docs] CONTAINS FILESTREAM
GO
ALTER DATABASE [Sales] 
   ADD FILE (NAME = [Docs_dl_42], FILENAME = N'D:\Data\Docs_dl_42.mdf') TO FILEGROUP [Docs] 
GO
