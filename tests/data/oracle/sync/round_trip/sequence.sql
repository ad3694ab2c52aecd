-- step 29/tdNone
-- step tdNone/84

REM Dropping Sequence "HR"."EMP_SEQ"
DROP SEQUENCE "HR"."EMP_SEQ";

REM Creating "HR"."EMP_SEQ" Sequence
CREATE SEQUENCE "HR"."EMP_SEQ" 
INCREMENT BY 10 START WITH 100
NOCACHE NOCYCLE NOORDER;


