==== two partitions, all-int columns
) ON [DATA] 
WITH (
   DATA_COMPRESSION = PAGE ON PARTITIONS (1), DATA_COMPRESSION = ROW ON PARTITIONS (2)
)
GO
==== 2006 close
) 
GO
==== large values and a stream
) ON [DATA] TEXTIMAGE_ON [BLOBS] FILESTREAM_ON [FS] 
GO
==== file groups ignored
) 
GO
3|File Groups Hidden|File Groups have been ignored and dbo.T uses a FileGroup
2|File Stream Hidden|File Groups and Streams have been ignored and dbo.T uses a File Stream

