-- step tdNone/tdCreateObject

REM Creating "HR"."NEW_T" table
CREATE TABLE "HR"."NEW_T" (
   "ID" NUMBER(10, 0) NOT NULL
) NOCOMPRESS NOLOGGING
  TABLESPACE USERS;

