-- step tdNone/tdCreateTableItem

REM Creating Constraint EMP_NAME_UK on HR.EMP
ALTER TABLE "HR"."EMP" ADD CONSTRAINT "EMP_NAME_UK" UNIQUE (ENAME, HIRED) USING INDEX;

