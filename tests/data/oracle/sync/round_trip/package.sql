-- step tdNone/tdAlterDefObject

REM Creating "HR"."EMP_PKG" Package
CREATE OR REPLACE PACKAGE HR.emp_pkg AS
  PROCEDURE hire;
  PROCEDURE fire;
END emp_pkg;
/


