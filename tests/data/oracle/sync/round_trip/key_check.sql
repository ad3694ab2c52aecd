-- step tdDropConstraint/tdCreateTableItem

REM Dropping Constraint EMP_SAL_CK from "HR"."EMP"
ALTER TABLE "HR"."EMP" DROP CONSTRAINT "EMP_SAL_CK";

REM Creating Constraint EMP_SAL_CK on HR.EMP
ALTER TABLE "HR"."EMP" ADD CONSTRAINT "EMP_SAL_CK" CHECK (SAL >= 0);

