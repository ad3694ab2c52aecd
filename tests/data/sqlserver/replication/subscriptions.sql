==== create subscriptions
-- [main]
EXEC sp_addsubscription @publication = N'Pub''A',
                        @subscriber=N'SUBSRV',
                        @destination_db = N'Copy',
                        @subscription_type = N'Push',
                        @sync_type = N'automatic',
                        @article = N'all',
                        @update_mode = N'read only';

GO

EXEC sp_addsubscription @publication = N'PubB',
                        @subscriber=N'SUBSRV',
                        @destination_db = N'Copy',
                        @subscription_type = N'Push',
                        @sync_type = N'automatic',
                        @article = N'all',
                        @update_mode = N'read only';

GO

-- [post]
EXEC sp_reinitsubscription @publication = N'Pub''A', @subscriber=N'all', @invalidate_snapshot=1;
GO

EXEC sp_startpublication_snapshot @publication = N'Pub''A';
GO

EXEC sp_reinitsubscription @publication = N'PubB', @subscriber=N'all', @invalidate_snapshot=1;
GO

EXEC sp_startpublication_snapshot @publication = N'PubB';
GO

==== drop subscriptions
-- *** WARNING ******************************************************************************
--     This script will remove the replication functionality from your database.
--     Replication may be a critical process and removal may affect other systems and users.
--     Make backups and ensure you understand the outcomes before proceeding.
-- ******************************************************************************************

-- [main]
EXEC sp_dropsubscription @publication = N'Pub''A', @article = N'all', @subscriber=N'all';
EXEC sp_dropsubscription @publication = N'PubB', @article = N'all', @subscriber=N'all';
GO

-- [post]
