==== function right
-- Partition Function
PRINT N'Creating pf''Range Partition Function'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.partition_functions WHERE name = N'pf''Range' )
CREATE PARTITION FUNCTION [pf'Range] ([int], [varchar] (10) COLLATE Latin1_General_CI_AS)
AS RANGE RIGHT
FOR VALUES (1, 100)
GO
==== function left
-- Partition Function
PRINT N'Creating pf''Range Partition Function'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.partition_functions WHERE name = N'pf''Range' )
CREATE PARTITION FUNCTION [pf'Range] ([int], [varchar] (10) COLLATE Latin1_General_CI_AS)
AS RANGE LEFT
FOR VALUES (1, 100)
GO
==== scheme with groups
-- Partition Scheme
PRINT N'Creating ps Partition Scheme'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.partition_schemes WHERE name = N'ps' )
CREATE PARTITION SCHEME [ps]
AS PARTITION [pf'Range]
TO ([FG1], [FG2])
GO
==== scheme without groups
-- Partition Scheme
PRINT N'Creating ps Partition Scheme'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.partition_schemes WHERE name = N'ps' )
CREATE PARTITION SCHEME [ps]
AS PARTITION [pf'Range]
TO (PRIMARY)
GO
