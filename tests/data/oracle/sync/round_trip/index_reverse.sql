-- step tdDropIndex/tdNone
-- step tdNone/tdCreateTableItem

REM Dropping Index EMP_CODE_IX from "HR"."EMP"
DROP INDEX "HR"."EMP_CODE_IX";

REM Creating Index EMP_CODE_IX on HR.EMP
CREATE INDEX "HR"."EMP_CODE_IX" ON "HR"."EMP" (CODE)
   REVERSE COMPUTE STATISTICS NOCOMPRESS NOLOGGING;

