-- step tdDropObject/tdNone
-- step tdNone/tdCreateUDTObject

REM Dropping Type (User Defined) "HR"."ADDR_T"
DROP TYPE "HR"."ADDR_T";

REM Creating "HR"."ADDR_T" Type(User Defined)
CREATE OR REPLACE TYPE HR.addr_t AS OBJECT (street VARCHAR2(80), MEMBER FUNCTION label RETURN VARCHAR2);
/

CREATE OR REPLACE TYPE BODY HR.addr_t AS
  MEMBER FUNCTION label RETURN VARCHAR2 IS
  BEGIN
    RETURN street;
  END;
END;
/


