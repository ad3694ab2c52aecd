-- step tdNone/tdCreatePerm
GRANT UPDATE ON "HR"."EMP" TO "REPORTING";

