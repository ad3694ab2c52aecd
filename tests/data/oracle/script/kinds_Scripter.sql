-- ==== procedure (true)
-- Procedure

REM Creating "HR"."RAISE_SAL" Procedure
CREATE OR REPLACE PROCEDURE raise_sal (p_id IN NUMBER) IS
BEGIN
  UPDATE emp SET sal = sal * 1.1 WHERE id = p_id;
END;
/

-- ==== function (true)
-- Function

REM Creating "HR"."NET_PAY" Function
CREATE OR REPLACE FUNCTION net_pay RETURN NUMBER IS
BEGIN
  RETURN 2;
END;
/

-- ==== view (true)
-- View

REM Creating "HR"."EMP_V" View
CREATE OR REPLACE FORCE VIEW "HR"."EMP_V" ("ID", "NAME")
AS
select id, name from emp;
-- ==== trigger (true)
-- Trigger

REM Creating "HR"."EMP_TRG" Trigger
CREATE OR REPLACE TRIGGER emp_trg BEFORE INSERT ON emp FOR EACH ROW
BEGIN
  :new.id := 1;
END;
/

ALTER TRIGGER "HR"."EMP_TRG" DISABLE;
-- ==== package (true)
-- Package

REM Creating "HR"."EMP_PKG" Package
CREATE OR REPLACE PACKAGE emp_pkg AS
  PROCEDURE hire;
END emp_pkg;
/

-- ==== package body (true)
-- Package Body

REM Creating "HR"."EMP_PKG" Package Body
CREATE OR REPLACE PACKAGE BODY emp_pkg AS
  PROCEDURE hire IS BEGIN NULL; END;
END emp_pkg;
/

-- ==== type (true)
-- Type (User Defined)

REM Creating "HR"."ADDR_T" Type(User Defined)
CREATE OR REPLACE TYPE addr_t AS OBJECT (street VARCHAR2(40), MEMBER FUNCTION show RETURN VARCHAR2);
/

CREATE OR REPLACE TYPE BODY addr_t AS
  MEMBER FUNCTION show RETURN VARCHAR2 IS BEGIN RETURN street; END;
END;
/

-- ==== materialized view (true)
-- Materialized View

REM Creating "HR"."EMP_MV" Materialized View
CREATE MATERIALIZED VIEW "HR"."EMP_MV"
ON PREBUILT TABLE
REFRESH ON COMMIT
FOR UPDATE
AS select id from emp;
-- ==== materialized view alter (false)
-- Materialized View

REM Creating "HR"."EMP_MV" Materialized View
ALTER MATERIALIZED VIEW "HR"."EMP_MV"
REFRESH FORCE ON COMMIT
DISABLE QUERY REWRITE;
-- ==== sequence (true)
-- Sequence

REM Creating "HR"."EMP_SEQ" Sequence
CREATE SEQUENCE "HR"."EMP_SEQ" 
INCREMENT BY 1 START WITH 100
NOCACHE NOCYCLE NOORDER;

-- ==== bounded sequence (true)
-- Sequence

REM Creating "HR"."ORDER_SEQ" Sequence
CREATE SEQUENCE "HR"."ORDER_SEQ" 
INCREMENT BY 5 START WITH 1
MINVALUE 1 MAXVALUE 999999
CACHE 20 CYCLE ORDER;

-- ==== synonym (true)
-- Synonym

REM Creating "HR"."STAFF" Synonym
CREATE OR REPLACE SYNONYM "HR"."STAFF" FOR "HR"."EMP";
-- ==== synonym without reference (true)
-- Synonym

REM Creating "HR"."GONE" Synonym
SYNONYM "HR"."GONE" does not have a reference object
The script is not valid
-- ==== user APP_EXT (true)
-- User

REM Creating "APP_EXT" User
CREATE USER "APP_EXT" 
IDENTIFIED EXTERNALLY
DEFAULT TABLESPACE USERS
TEMPORARY TABLESPACE TEMP;
-- ==== user APP_GLOBAL (true)
-- User

REM Creating "APP_GLOBAL" User
CREATE USER "APP_GLOBAL" 
IDENTIFIED GLOBALLY AS 'CN=app, O=Jack''s'
DEFAULT TABLESPACE USERS
TEMPORARY TABLESPACE TEMP;
-- ==== user APP_NEW (true)
-- User

REM Creating "APP_NEW" User
CREATE USER "APP_NEW" 
IDENTIFIED BY "Change_Me_1"
DEFAULT TABLESPACE USERS
TEMPORARY TABLESPACE TEMP;
-- ==== user APP_HASH (true)
-- User

REM Creating "APP_HASH" User
CREATE USER "APP_HASH" 
IDENTIFIED BY VALUES '4F2A9C01B7E3D588'
DEFAULT TABLESPACE USERS
TEMPORARY TABLESPACE TEMP;
-- ==== link (true)
-- Database Link

REM Creating "HR"."REMOTE" DB Link
CREATE DATABASE LINK "REMOTE" 
USING '(DESCRIPTION=(ADDRESS=(HOST=db''1)))';
-- ==== link without host (true)
-- Database Link

REM Creating "HR"."LOCAL_LINK" DB Link
CREATE DATABASE LINK "LOCAL_LINK" 
;
-- ==== schema (true)
-- Schema

REM Creating APP Schema
CREATE SCHEMA "APP"
-- ==== xml schema collection (true)
-- XML Schema Collection

REM Creating "HR"."ORDERS_XSD" XML Schema Collection
CREATE XML SCHEMA COLLECTION "HR"."ORDERS_XSD" AS
N'<schema a=''1''/>';
-- ==== catalog (true)
-- step create view index: EMP_V_IX
