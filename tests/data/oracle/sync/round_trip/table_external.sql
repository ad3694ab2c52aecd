-- step tdNone/tdRecreateTable

REM Generate "zelvo_40fbda4630e9_42" to Recreate T_EXT
CREATE TABLE "HR"."zelvo_40fbda4630e9_42" (
   "ID" NUMBER(10, 0)
)
ORGANIZATION EXTERNAL
(TYPE ORACLE_LOADER
 DEFAULT DIRECTORY EXT_DIR
 ACCESS PARAMETERS (
RECORDS DELIMITED BY NEWLINE FIELDS TERMINATED BY ',')
 LOCATION ('t_ext.csv'));

DROP TABLE "HR"."T_EXT";
ALTER TABLE "HR"."zelvo_40fbda4630e9_42" RENAME TO "T_EXT";

-- alert 3||The Target Table HR.T_EXT will be recreated and any data is copied to the new table
-- alert 1|Possible loss of data|Changing to External Table HR.T_EXT, any target table HR.T_EXT data will be lost.
