IF EXISTS ( SELECT TOP 1 1 FROM [sys].[tables]
            WHERE [name] = N'Orders' AND SCHEMA_NAME(schema_id) = N'dbo' AND
                 temporal_type = 2 )
   ALTER TABLE [dbo].[Orders] SET (SYSTEM_VERSIONING = OFF)
GO
