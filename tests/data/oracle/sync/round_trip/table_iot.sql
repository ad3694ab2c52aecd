-- step tdDropConstraint/tdNone
-- step tdNone/tdRecreateTable

REM Dropping Primary Key T_IOT_PK from "HR"."T_IOT"
ALTER TABLE "HR"."T_IOT" DROP PRIMARY KEY DROP INDEX;

REM Generate "zelvo_acd9b3802c67_42" to Recreate T_IOT
CREATE TABLE "HR"."zelvo_acd9b3802c67_42" (
   "ID" NUMBER(10, 0) NOT NULL,
 CONSTRAINT "T_IOT_PK" PRIMARY KEY ("ID")
) ORGANIZATION INDEX NOLOGGING NOCOMPRESS;

INSERT INTO "HR"."zelvo_acd9b3802c67_42"
   ("ID")
   SELECT "ID"
   FROM "HR"."T_IOT";

DECLARE
   OldRows NUMBER;
   NewRows NUMBER;
BEGIN
   SELECT COUNT(*) INTO OldRows FROM "HR"."T_IOT";
   SELECT COUNT(*) INTO NewRows FROM "HR"."zelvo_acd9b3802c67_42";
   IF OldRows <> NewRows THEN
      RAISE_APPLICATION_ERROR(-20001, 'Rows of "HR"."T_IOT" were not all copied into "HR"."zelvo_acd9b3802c67_42": the table is kept');
   END IF;
   EXECUTE IMMEDIATE 'ALTER TABLE "HR"."T_IOT" RENAME TO "zelvo_old_acd9b3802c67"';
   EXECUTE IMMEDIATE 'ALTER TABLE "HR"."zelvo_acd9b3802c67_42" RENAME TO "T_IOT"';
   EXECUTE IMMEDIATE 'DROP TABLE "HR"."zelvo_old_acd9b3802c67"';
END;
/

-- alert 3||The Target Table HR.T_IOT will be recreated and any data is copied to the new table
