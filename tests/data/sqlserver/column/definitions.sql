==== Notes 2000 class
   [Notes] [varchar] (8000) NULL
==== Notes 2005 class
   [Notes] [varchar] (max) NULL
==== Memo 2000 class
   [Memo] [nvarchar] (4000) NULL
==== Memo 2005 class
   [Memo] [nvarchar] (max) NULL
==== Stamp7 2000 class
   [Stamp7] [datetime2] NULL
==== Stamp7 2005 class
   [Stamp7] [datetime2] NULL
==== Stamp3 2000 class
   [Stamp3] [datetime2] NULL
==== Stamp3 2005 class
   [Stamp3] [datetime2] (3) NULL
==== Props 2000 class
   [Props] [xml] NULL
==== Props 2005 class
   [Props] [xml] COLUMN_SET FOR ALL_SPARSE_COLUMNS
==== Total 2000 class
   [Total] AS ([Qty]*[Price])
==== Total 2005 class
   [Total] AS ([Qty]*[Price]) PERSISTED NOT NULL
==== Qty 2000 class
   [Qty] [int] NOT NULL DEFAULT ((0))
==== Qty 2005 class
   [Qty] [int] NOT NULL DEFAULT ((0))
==== Price 2000 class
   [Price] [money] NOT NULL CONSTRAINT [DF_T_Price] DEFAULT ((1))
==== Price 2005 class
   [Price] [money] NOT NULL CONSTRAINT [DF_T_Price] DEFAULT ((1))
==== Code 2000 class
   [Code] [varchar] (10) COLLATE Latin1_General_CI_AS NULL
==== Code 2005 class
   [Code] [varchar] (10) COLLATE Latin1_General_CI_AS SPARSE MASKED WITH (FUNCTION='default()') NULL
==== ValidFrom 2000 class
   [ValidFrom] [datetime2] NOT NULL
==== ValidFrom 2005 class
   [ValidFrom] [datetime2] GENERATED ALWAYS AS ROW START HIDDEN NOT NULL
==== Ssn 2000 class
   [Ssn] [char] (11) NULL
==== Ssn 2005 class
   [Ssn] [char] (11) ENCRYPTED WITH (COLUMN_ENCRYPTION_KEY=[CEK1],ENCRYPTION_TYPE=DETERMINISTIC,ALGORITHM='AEAD_AES_256_CBC_HMAC_SHA_256') NULL
==== RowId 2000 class
   [RowId] [uniqueidentifier] NOT FOR REPLICATION ROWGUIDCOL NOT NULL
==== RowId 2005 class
   [RowId] [uniqueidentifier] NOT FOR REPLICATION NOT NULL ROWGUIDCOL
==== Blob 2000 class
   [Blob] [varbinary] (8000) NULL
==== Blob 2005 class
   [Blob] [varbinary] (max) FILESTREAM NULL
==== Seq 2000 class
   [Seq] [int] IDENTITY (1, 1) NOT FOR REPLICATION NOT NULL
==== Seq 2005 class
   [Seq] [int] IDENTITY (1, 1) NOT FOR REPLICATION NOT NULL
==== Pin 2000 class
   [Pin] [varchar] (4) NULL
==== Pin 2005 class
   [Pin] [varchar] (4) MASKED WITH (FUNCTION='partial(0,"X''X",0)') NULL
