#pragma once

class TSchema;

// An Oracle target schema: SCOTT.EMP with the key FK_EMP_DEPT (c1) to SCOTT.DEPT, the enabled trigger EMP_BIU and
// the indexes IX_EMP_C0 (c0) and IX_EMP_C1 (c1).
// Kept apart from the project headers, whose names clash with the Oracle model's.
TSchema* NewOracleTargetWithKeyAndTrigger();

// HR.ORDERS for the mapper: ID NUMBER (the primary key constraint ORDERS_PK), NOTE VARCHAR2(20), PIC BLOB, AT
// TIMESTAMP (with time zone), SYS_NC00005$ hidden by the catalog and SYS_NC00006$ hidden as an object; every column
// without a base type, as the loader leaves them.
TSchema* NewOracleOrdersForMapping();
