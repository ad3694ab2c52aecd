-- step tdNone/tdRecreateTable

REM Generate "zelvo_6d2514216dfc_42" to Recreate T_COMP
CREATE TABLE "HR"."zelvo_6d2514216dfc_42" (
   "ID" NUMBER(10, 0) NOT NULL
) COMPRESS NOLOGGING
  TABLESPACE USERS;

INSERT INTO "HR"."zelvo_6d2514216dfc_42"
   ("ID")
   SELECT "ID"
   FROM "HR"."T_COMP";

DECLARE
   OldRows NUMBER;
   NewRows NUMBER;
BEGIN
   SELECT COUNT(*) INTO OldRows FROM "HR"."T_COMP";
   SELECT COUNT(*) INTO NewRows FROM "HR"."zelvo_6d2514216dfc_42";
   IF OldRows <> NewRows THEN
      RAISE_APPLICATION_ERROR(-20001, 'Rows of "HR"."T_COMP" were not all copied into "HR"."zelvo_6d2514216dfc_42": the table is kept');
   END IF;
   EXECUTE IMMEDIATE 'ALTER TABLE "HR"."T_COMP" RENAME TO "zelvo_old_6d2514216dfc"';
   EXECUTE IMMEDIATE 'ALTER TABLE "HR"."zelvo_6d2514216dfc_42" RENAME TO "T_COMP"';
   EXECUTE IMMEDIATE 'DROP TABLE "HR"."zelvo_old_6d2514216dfc"';
END;
/

-- alert 3||The Target Table HR.T_COMP will be recreated and any data is copied to the new table
