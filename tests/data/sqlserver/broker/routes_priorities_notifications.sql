==== route
-- Route
PRINT N'Creating Route''1 Route'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.routes WHERE name = N'Route''1' )
CREATE ROUTE [Route'1]
WITH ADDRESS = N'TCP://host:4022',
SERVICE_NAME = N'O''Service',
BROKER_INSTANCE = N'A1B2'
GO
==== route with lifetime
-- Route
PRINT N'Creating Route''1 Route'
GO
declare @Lifetime varchar(12)
Set @Lifetime = Case When DATEDIFF(s, getutcdate(), CAST('2023-03-15 12:00:00.000' AS DATETIME)) < 0 Then 1 Else DATEDIFF(s, getutcdate(), CAST('2023-03-15 12:00:00.000' AS DATETIME)) End
IF NOT EXISTS  ( SELECT 1 FROM sys.routes WHERE name = N'Route''1' )
exec('CREATE ROUTE [Route''1]
WITH ADDRESS = N''TCP://host:4022'',
SERVICE_NAME = N''O''''Service'',
BROKER_INSTANCE = N''A1B2'',
LIFETIME = ' + @Lifetime)
GO
==== remote service binding
-- Remote Service Binding
PRINT N'Creating Binding Remote Service Binding'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.remote_service_bindings WHERE name = N'Binding' )
CREATE REMOTE SERVICE BINDING [Binding]
TO SERVICE '//Remote/Svc'
WITH USER = [RemoteUser],
ANONYMOUS = OFF
GO
==== broker priority default
-- Broker Priority
PRINT N'Creating Prio Broker Priority'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.conversation_priorities WHERE name = N'Prio' )
CREATE BROKER PRIORITY [Prio]
FOR CONVERSATION
SET (CONTRACT_NAME = ANY,
   LOCAL_SERVICE_NAME = [OrderService],
   REMOTE_SERVICE_NAME = N'//Remote/O''Svc',
   PRIORITY_LEVEL = DEFAULT)
GO
==== broker priority 8
-- Broker Priority
PRINT N'Creating Prio Broker Priority'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.conversation_priorities WHERE name = N'Prio' )
CREATE BROKER PRIORITY [Prio]
FOR CONVERSATION
SET (CONTRACT_NAME = [OrderContract],
   LOCAL_SERVICE_NAME = [OrderService],
   REMOTE_SERVICE_NAME = N'//Remote/O''Svc',
   PRIORITY_LEVEL = 8)
GO
==== event notification on queue
-- Event Notification
PRINT N'Creating Notify Event Notification'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.event_notifications WHERE name = N'Notify' )
CREATE EVENT NOTIFICATION [Notify]
ON QUEUE [sales].[OrderQueue]
FOR QUEUE_ACTIVATION
TO SERVICE N'OrderService', 'current database'
GO
==== event notification drop
-- Event Notification
PRINT N'Dropping Notify Event Notification'
GO
IF EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'Notify' )
DROP EVENT NOTIFICATION [Notify]
ON QUEUE [sales].[OrderQueue]
GO
