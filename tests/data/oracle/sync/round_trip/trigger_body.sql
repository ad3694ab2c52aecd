-- step tdDropTrigger/tdNone
-- step tdNone/tdCreateTrigger

REM Drop Trigger "HR"."EMP_BI"
DROP TRIGGER "HR"."EMP_BI";

REM Creating "HR"."EMP_BI" Trigger
CREATE OR REPLACE TRIGGER HR.emp_bi BEFORE INSERT ON emp FOR EACH ROW
BEGIN
  :new.hired := SYSDATE;
END;
/


