-- step tdNone/tdAlterTableItem
COMMENT ON TABLE "HR"."EMP" IS 'Staff, one row a person';

