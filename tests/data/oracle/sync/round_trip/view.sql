-- step tdNone/118

REM Altering "HR"."EMP_V" View
CREATE OR REPLACE FORCE VIEW "HR"."EMP_V" 
AS
select id, ename, sal from emp;

