-- step tdNone/tdAlterColumn
-- step tdNone/tdUpdateTableCreates

REM Altering Table HR.EMP
ALTER TABLE "HR"."EMP" MODIFY (GRADE DEFAULT 'A');

