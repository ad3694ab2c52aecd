-- step tdNone/tdAlterColumn
-- step tdNone/tdUpdateTableCreates
-- step tdNone/tdAlterColumn
-- step tdNone/tdUpdateTableCreates

REM Altering Table HR.T_LONG
ALTER TABLE "HR"."T_LONG"
   MODIFY (DOC CLOB);
BEGIN
   FOR Ix IN (SELECT owner, index_name FROM all_indexes
      WHERE table_owner = 'HR' AND table_name = 'T_LONG' AND status = 'UNUSABLE') LOOP
      EXECUTE IMMEDIATE 'ALTER INDEX "' || Ix.owner || '"."' || Ix.index_name || '" REBUILD';
   END LOOP;
END;
/



REM Altering Table HR.T_LRAW
ALTER TABLE "HR"."T_LRAW"
   MODIFY (DOC BLOB);
BEGIN
   FOR Ix IN (SELECT owner, index_name FROM all_indexes
      WHERE table_owner = 'HR' AND table_name = 'T_LRAW' AND status = 'UNUSABLE') LOOP
      EXECUTE IMMEDIATE 'ALTER INDEX "' || Ix.owner || '"."' || Ix.index_name || '" REBUILD';
   END LOOP;
END;
/
ALTER TABLE "HR"."T_LRAW"
   MODIFY (DOC NOT NULL);

-- alert 2|Not Null|Column DOC in HR.T_LRAW is now Not Null. Any NULL values in the target make the change fail; no row is lost.
