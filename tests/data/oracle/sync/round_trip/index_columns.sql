-- step tdDropIndex/tdNone
-- step tdNone/tdCreateTableItem

REM Dropping Index EMP_HIRED_IX from "HR"."EMP"
DROP INDEX "HR"."EMP_HIRED_IX";

REM Creating Index EMP_HIRED_IX on HR.EMP
CREATE INDEX "HR"."EMP_HIRED_IX" ON "HR"."EMP" (HIRED, "ID")
   COMPUTE STATISTICS NOCOMPRESS NOLOGGING;

