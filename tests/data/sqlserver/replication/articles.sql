==== drop articles
-- *** WARNING ******************************************************************************
--     This script will remove the replication functionality from your database.
--     Replication may be a critical process and removal may affect other systems and users.
--     Make backups and ensure you understand the outcomes before proceeding.
-- ******************************************************************************************

-- [main]
EXEC sp_dropsubscription @publication = N'Pub''A', @article = N'all', @subscriber=N'all';
GO

EXEC sp_droparticle @publication = N'Pub''A',
                    @article = N'Orders', 
                    @force_invalidate_snapshot=1;
GO

EXEC sp_droparticle @publication = N'Pub''A',
                    @article = N'Lines', 
                    @force_invalidate_snapshot=1;
GO

-- [post]
==== create articles
-- *** EXPERIMENTAL ***
-- This script will add the published article(s) and subscription(s) back to your database
-- In some cases login information, specifically a password must be added to this script
-- Passwords are sent to SQL Server unencrypted. In this case we recommend using an encrypted connection

-- Run the drop script in the query tab to the left of this tab. Then perform your schema compare and sync
-- When finished run this script.

-- [main]
EXEC sp_addarticle @publication = N'Pub''A',
                   @article = N'Orders',
                   @source_owner = N'dbo',
                   @source_object = N'Orders',
                   @destination_table = N'Orders',
                   @destination_owner = N'dbo',
                   @type = N'logbased',
                   @pre_creation_cmd = N'',
                   @schema_option = 0x,
                   @force_invalidate_snapshot = 1,
                   @vertical_partition = N'false',
                   @identityrangemanagementoption = N'auto',
                   @pub_identity_range = 10000,
                   @identity_range = 1000,
                   @threshold = 80;

EXEC sp_addarticle @publication = N'Pub''A',
                   @article = N'Lines',
                   @source_owner = N'dbo',
                   @source_object = N'Lines',
                   @destination_table = N'Lines',
                   @destination_owner = N'dbo',
                   @type = N'logbased',
                   @pre_creation_cmd = N'',
                   @schema_option = 0x,
                   @ins_cmd = N'CALL sp_ins_Lines',
                   @force_invalidate_snapshot = 1,
                   @vertical_partition = N'false',
                   @identityrangemanagementoption = N'manual';

GO

-- [post]
