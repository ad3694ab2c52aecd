#pragma once

class TSchema;

// An Oracle target schema: SCOTT.EMP with the key FK_EMP_DEPT (c1) to SCOTT.DEPT and the enabled trigger EMP_BIU.
// Kept apart from the project headers, whose names clash with the Oracle model's.
TSchema* NewOracleTargetWithKeyAndTrigger();
