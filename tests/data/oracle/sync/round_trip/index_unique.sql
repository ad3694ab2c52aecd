-- step tdDropIndex/tdNone
-- step tdNone/tdCreateTableItem

REM Dropping Index EMP_NAME_IX from "HR"."EMP"
DROP INDEX "HR"."EMP_NAME_IX";

REM Creating Index EMP_NAME_IX on HR.EMP
CREATE UNIQUE INDEX "HR"."EMP_NAME_IX" ON "HR"."EMP" (ENAME)
   COMPUTE STATISTICS NOCOMPRESS NOLOGGING;

