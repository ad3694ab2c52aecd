-- step tdNone/tdCreateColumn
-- step tdNone/tdUpdateTableCreates

REM Altering Table HR.EMP
ALTER TABLE "HR"."EMP"
   ADD (
      BONUS NUMBER NULL
   );

