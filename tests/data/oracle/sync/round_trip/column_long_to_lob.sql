-- step tdNone/tdAlterColumn
-- step tdNone/tdUpdateTableCreates
-- step tdNone/tdAlterColumn
-- step tdNone/tdUpdateTableCreates

REM Altering Table HR.T_LONG
ALTER TABLE "HR"."T_LONG"
   MODIFY (DOC CLOB);



REM Altering Table HR.T_LRAW
ALTER TABLE "HR"."T_LRAW"
   MODIFY (DOC BLOB);
ALTER TABLE "HR"."T_LRAW"
   MODIFY (DOC NOT NULL);

-- alert 2|Not Null|Column DOC in HR.T_LRAW is now Not Null. Any NULL values in the target make the change fail; no row is lost.
