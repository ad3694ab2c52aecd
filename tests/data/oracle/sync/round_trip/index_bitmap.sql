-- step tdDropIndex/tdNone
-- step tdNone/tdCreateTableItem

REM Dropping Index EMP_STATUS_IX from "HR"."EMP"
DROP INDEX "HR"."EMP_STATUS_IX";

REM Creating Index EMP_STATUS_IX on HR.EMP
CREATE BITMAP INDEX "HR"."EMP_STATUS_IX" ON "HR"."EMP" (STATUS)
   COMPUTE STATISTICS NOCOMPRESS NOLOGGING;

