==== message type with collection
-- Message Type
PRINT N'Creating //Order/Submit Message Type'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.service_message_types WHERE name = N'//Order/Submit' )
CREATE MESSAGE TYPE [//Order/Submit]
AUTHORIZATION [dbo]
VALIDATION = VALID_XML
WITH SCHEMA COLLECTION [dbo].[OrderSchema]
GO
==== message type well formed
-- Message Type
PRINT N'Creating //Order/Submit Message Type'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.service_message_types WHERE name = N'//Order/Submit' )
CREATE MESSAGE TYPE [//Order/Submit]
VALIDATION = WELL_FORMED_XML
GO
==== contract sent by any
-- Contract
PRINT N'Creating OrderContract Contract'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.service_contracts WHERE name = N'OrderContract' )
CREATE CONTRACT [OrderContract]
(
   [//Order/Submit] SENT BY ANY
)
GO
==== service
-- Service
PRINT N'Creating OrderService Service'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.services WHERE name = N'OrderService' )
CREATE SERVICE [OrderService]
AUTHORIZATION [dbo]
ON QUEUE [sales].[OrderQueue]
(
   [OrderContract],
   [DEFAULT]
)
GO
==== service authorization
PRINT N'Alter OrderService Service Authorization'
GO
ALTER AUTHORIZATION ON Service::[OrderService] TO [dbo]
GO
