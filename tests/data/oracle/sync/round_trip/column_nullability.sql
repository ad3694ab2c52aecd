-- step tdNone/tdAlterColumn
-- step tdNone/tdUpdateTableCreates

REM Altering Table HR.EMP
ALTER TABLE "HR"."EMP"
   MODIFY (SAL NOT NULL);

-- alert 2|Not Null|Column SAL in HR.EMP is now Not Null. Any NULL values in the target make the change fail; no row is lost.
