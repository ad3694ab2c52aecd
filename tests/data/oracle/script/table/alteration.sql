-- ==== two added columns (true)
ALTER TABLE "HR"."EMP"
   ADD (
      BONUS NUMBER DEFAULT 0 NULL,
      CODE VARCHAR2(5) NOT NULL
   );
-- alert 3 [Not Null Col] CODE: Without a default the addition of CODE into "HR"."EMP" may fail
-- ==== dropped column (true)
ALTER TABLE "HR"."EMP" DROP COLUMN "MGR_ID";
-- alert 2 [Drop Column] : The Column MGR_ID on Table "HR"."EMP" will be dropped and data loss may occur
-- ==== default set (true)

REM Altering Default HIRED
ALTER TABLE "HR"."EMP" MODIFY (HIRED DEFAULT SYSDATE);
-- ==== default removed (true)
ALTER TABLE "HR"."EMP" MODIFY (HIRED DEFAULT NULL);
-- ==== user type column converted (true)

REM Convert UDT Data Type "HR"."T_ADDR"
ALTER TABLE "HR"."EMP" MODIFY (HOME "HR"."T_ADDR");
-- ==== foreign key dropped (true)

REM Dropping Foreign Key EMP_DEPT_FK
ALTER TABLE "HR"."EMP" DROP CONSTRAINT "EMP_DEPT_FK";
-- ==== foreign key disabled (true)

REM Disable Foreign Key EMP_DEPT_FK
ALTER TABLE "HR"."EMP" DISABLE CONSTRAINT "EMP_DEPT_FK";
-- ==== primary key enabled (true)
ALTER TABLE "HR"."EMP" MODIFY CONSTRAINT EMP_PK ENABLE;
-- ==== primary key disabled (true)
ALTER TABLE "HR"."EMP" MODIFY CONSTRAINT EMP_PK DISABLE;
-- ==== same physical properties (true)
-- ==== tablespace alone (true)

REM Altering "HR"."EMP" attributes
ALTER TABLE "HR"."EMP" MOVE
 TABLESPACE USERS;
ALTER INDEX "HR"."EMP_PK" REBUILD;
ALTER INDEX "HR"."EMP_DEPT_IX" REBUILD;
-- ==== initrans alone (true)

REM Altering "HR"."EMP" attributes
ALTER TABLE "HR"."EMP"
 INITRANS 1;
-- ==== pctfree alone (true)

REM Altering "HR"."EMP" attributes
ALTER TABLE "HR"."EMP"
 PCTFREE 0;
-- ==== index organised: logging and compression only (true)

REM Altering "HR"."EMP" attributes
ALTER TABLE "HR"."EMP"
 LOGGING COMPRESS FOR BASIC;
