ALTER TABLE [dbo].[Orders] DISABLE CHANGE_TRACKING 
GO
-- queued
create:tdAlterDBChangeTrack dbo.Orders
-- alerts
Ensure Change Tracking is enabled on the target database before deploying.
