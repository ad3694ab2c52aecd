-- step tdNone/95

REM Altering "HR"."T_SPACE" attributes
ALTER TABLE "HR"."T_SPACE" MOVE
 TABLESPACE DATA;

