-- step tdNone/tdAlterDefObject

REM Creating "HR"."EMP_PKG" Package Body
CREATE OR REPLACE PACKAGE BODY HR.emp_pkg AS
  PROCEDURE hire IS
  BEGIN
    INSERT INTO emp (id) VALUES (1);
  END;
END emp_pkg;
/


