ALTER TABLE [dbo].[Orders] DISABLE CHANGE_TRACKING 
GO
-- Alter Database to Support Change Tracking
ALTER DATABASE [Sales] 
  SET CHANGE_TRACKING = ON
GO
-- queued
create:tdAlterDBChangeTrack dbo.Orders
-- alerts
Ensure Change Tracking is enabled on the target database before deploying.
