==== style 0 guarded
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.T') )
CREATE TABLE [dbo].[T] (
==== style 0
CREATE TABLE [dbo].[T] (
==== style 1 guarded
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.T') )
ALTER TABLE [dbo].[T]
==== style 1
ALTER TABLE [dbo].[T]
==== style 2 guarded
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.T') )
DROP TABLE [dbo].[T]
==== style 2
DROP TABLE [dbo].[T]
==== style 3 guarded
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.T') )
==== style 3

==== style 4 guarded
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.T') )
CREATE TABLE [dbo].[T]
==== style 4
CREATE TABLE [dbo].[T]
==== style 5 guarded
CREATE TABLE [dbo].[T] (
==== style 5
CREATE TABLE [dbo].[T] (
