==== queue 2005
-- Queue
PRINT N'Creating sales.OrderQueue Queue'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'OrderQueue' AND schema_id = SCHEMA_ID(N'sales') )
CREATE QUEUE [sales].[OrderQueue]
WITH
   STATUS = ON,
   RETENTION = OFF,
   ACTIVATION (
      STATUS = ON,
      PROCEDURE_NAME = [sales].[Process'Orders],
      MAX_QUEUE_READERS = 4,
      EXECUTE AS 'O''Brien')
ON [QueueGroup]
GO
==== queue 2008
-- Queue
PRINT N'Creating sales.OrderQueue Queue'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'OrderQueue' AND schema_id = SCHEMA_ID(N'sales') )
CREATE QUEUE [sales].[OrderQueue]
WITH
   STATUS = ON,
   RETENTION = OFF,
   ACTIVATION (
      STATUS = ON,
      PROCEDURE_NAME = [sales].[Process'Orders],
      MAX_QUEUE_READERS = 4,
      EXECUTE AS 'O''Brien'),
   POISON_MESSAGE_HANDLING (STATUS = OFF)
GO
==== queue 2006
-- Queue
PRINT N'Creating sales.OrderQueue Queue'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'OrderQueue' AND schema_id = SCHEMA_ID(N'sales') )
CREATE QUEUE [sales].[OrderQueue]
WITH
   STATUS = ON,
   RETENTION = OFF,
   ACTIVATION (
      STATUS = ON,
      PROCEDURE_NAME = [sales].[Process'Orders],
      MAX_QUEUE_READERS = 4,
      EXECUTE AS 'O''Brien')
GO
