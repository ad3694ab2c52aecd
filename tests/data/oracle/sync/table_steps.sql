-- ==== create

REM Creating "HR"."T" table
CREATE TABLE "HR"."T" (
   "ID" NUMBER(10, 0) NOT NULL,
   "NAME" VARCHAR2(80) NULL
) NOCOMPRESS NOLOGGING;

REM Creating T_PK Primary Key
ALTER TABLE "HR"."T" ADD CONSTRAINT "T_PK" PRIMARY KEY ("ID") USING INDEX NOLOGGING;
-- ==== re-create

REM Generate "zelvo_c2c53d669482_42" to Recreate T
CREATE TABLE "HR"."zelvo_c2c53d669482_42" (
   "ID" NUMBER(10, 0) NOT NULL,
   "NAME" VARCHAR2(80) NULL
) NOCOMPRESS NOLOGGING;

INSERT INTO "HR"."zelvo_c2c53d669482_42"
   ("ID", "NAME")
   SELECT "ID", "NAME"
   FROM "HR"."T";

DECLARE
   OldRows NUMBER;
   NewRows NUMBER;
BEGIN
   SELECT COUNT(*) INTO OldRows FROM "HR"."T";
   SELECT COUNT(*) INTO NewRows FROM "HR"."zelvo_c2c53d669482_42";
   IF OldRows <> NewRows THEN
      RAISE_APPLICATION_ERROR(-20001, 'Rows of "HR"."T" were not all copied into "HR"."zelvo_c2c53d669482_42": the table is kept');
   END IF;
   EXECUTE IMMEDIATE 'ALTER TABLE "HR"."T" RENAME TO "zelvo_old_c2c53d669482"';
   EXECUTE IMMEDIATE 'ALTER TABLE "HR"."zelvo_c2c53d669482_42" RENAME TO "T"';
   EXECUTE IMMEDIATE 'DROP TABLE "HR"."zelvo_old_c2c53d669482"';
END;
/

REM Creating T_PK Primary Key
ALTER TABLE "HR"."T" ADD CONSTRAINT "T_PK" PRIMARY KEY ("ID") USING INDEX NOLOGGING;
-- ==== drop

REM Dropping Table "HR"."T"
DROP TABLE "HR"."T";
