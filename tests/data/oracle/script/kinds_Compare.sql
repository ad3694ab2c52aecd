-- ==== procedure (true)
PROCEDURE HR.raise_sal (p_id IN NUMBER) IS
BEGIN
  UPDATE emp SET sal = sal * 1.1 WHERE id = p_id;
END;
-- mapped: PROCEDURE HR.raise_sal (p_id IN NUMBER) IS
BEGIN
  UPDATE emp SET sal = sal * 1.1 WHERE id = p_id;
END;
-- ==== function (true)
FUNCTION HR.net_pay RETURN NUMBER IS
BEGIN
  RETURN 1;
END;
-- mapped: FUNCTION HR.net_pay RETURN NUMBER IS
BEGIN
  RETURN 1;
END;
-- ==== view (true)
select id, name from emp
-- mapped: select id, name from emp
-- ==== trigger (true)
TRIGGER HR.emp_trg BEFORE INSERT ON HR.emp FOR EACH ROW
BEGIN
  :new.id := 1;
END;
-- mapped: TRIGGER HR.emp_trg BEFORE INSERT ON HR.emp FOR EACH ROW
BEGIN
  :new.id := 1;
END;
-- ==== package (true)
PACKAGE HR.emp_pkg AS
  PROCEDURE hire;
END emp_pkg;
-- mapped: PACKAGE HR.emp_pkg AS
  PROCEDURE hire;
END emp_pkg;
-- ==== package body (true)
PACKAGE BODY HR.emp_pkg AS
  PROCEDURE hire IS BEGIN NULL; END;
END emp_pkg;
-- mapped: PACKAGE BODY HR.emp_pkg AS
  PROCEDURE hire IS BEGIN NULL; END;
END emp_pkg;
-- ==== type (true)
TYPE HR.addr_t AS OBJECT (street VARCHAR2(40), MEMBER FUNCTION show RETURN VARCHAR2);
-- mapped: TYPE HR.addr_t AS OBJECT (street VARCHAR2(40), MEMBER FUNCTION show RETURN VARCHAR2);
-- mapped body: HR.addr_t AS
  MEMBER FUNCTION show RETURN VARCHAR2 IS BEGIN RETURN street; END;
END;
-- ==== materialized view (true)
select id from emp
-- mapped: VIEW select id from emp
-- ==== materialized view alter (false)
ALTER MATERIALIZED VIEW "HR"."EMP_MV"
REFRESH FORCE ON COMMIT
DISABLE QUERY REWRITE;
-- mapped: VIEW select id from emp
-- ==== sequence (true)
CREATE SEQUENCE "HR"."EMP_SEQ" 
INCREMENT BY 1 START WITH 100
NOCACHE NOCYCLE NOORDER
-- ==== bounded sequence (true)
CREATE SEQUENCE "HR"."ORDER_SEQ" 
INCREMENT BY 5 START WITH 1
MINVALUE 1 MAXVALUE 999999
CACHE 20 CYCLE ORDER
-- ==== synonym (true)
CREATE OR REPLACE SYNONYM "HR"."STAFF" FOR "HR"."EMP";
-- ==== synonym without reference (true)
SYNONYM "HR"."GONE" does not have a reference object
The script is not valid
-- ==== user APP_EXT (true)
CREATE USER "APP_EXT" 
IDENTIFIED EXTERNALLY
DEFAULT TABLESPACE USERS
TEMPORARY TABLESPACE TEMP;
-- ==== user APP_GLOBAL (true)
CREATE USER "APP_GLOBAL" 
IDENTIFIED GLOBALLY AS 'CN=app, O=Jack''s'
DEFAULT TABLESPACE USERS
TEMPORARY TABLESPACE TEMP;
-- ==== user APP_NEW (true)
CREATE USER "APP_NEW" 
IDENTIFIED BY "Change_Me_1"
DEFAULT TABLESPACE USERS
TEMPORARY TABLESPACE TEMP;
-- ==== user APP_HASH (true)
CREATE USER "APP_HASH" 
IDENTIFIED BY VALUES '4F2A9C01B7E3D588'
DEFAULT TABLESPACE USERS
TEMPORARY TABLESPACE TEMP;
-- ==== link (true)
CREATE DATABASE LINK "REMOTE" 
USING '(DESCRIPTION=(ADDRESS=(HOST=db''1)))';
-- ==== link without host (true)
CREATE DATABASE LINK "LOCAL_LINK" 
;
-- ==== schema (true)
CREATE SCHEMA "APP"
-- ==== xml schema collection (true)
CREATE XML SCHEMA COLLECTION "HR"."ORDERS_XSD" AS
N'<schema a=''1''/>';
-- ==== catalog (true)
