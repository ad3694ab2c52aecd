-- step tdDropConstraint/tdCreateTableItem

REM Dropping Primary Key EMP_PK from "HR"."EMP"
ALTER TABLE "HR"."EMP" DROP PRIMARY KEY DROP INDEX;

REM Creating Constraint EMP_PK on HR.EMP
ALTER TABLE "HR"."EMP" ADD CONSTRAINT "EMP_PK" PRIMARY KEY ("ID", ENAME) USING INDEX NOLOGGING;

