-- step tdNone/tdAlterDefObject

REM Altering "HR"."RAISE_SAL" Procedure
CREATE OR REPLACE PROCEDURE HR.raise_sal (p_id IN NUMBER) IS
BEGIN
  UPDATE emp SET sal = sal * 1.1 WHERE id = p_id;
END;
/


