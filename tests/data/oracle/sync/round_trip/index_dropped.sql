-- step tdDropIndex/tdNone

REM Dropping Index EMP_OLD_IX from "HR"."EMP"
DROP INDEX "HR"."EMP_OLD_IX";

