-- step tdNone/tdAlterDefObject

REM Creating "HR"."STAFF" Synonym
CREATE OR REPLACE SYNONYM "HR"."STAFF" FOR "HR"."DEPT";

