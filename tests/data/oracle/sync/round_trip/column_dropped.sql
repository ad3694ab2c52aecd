-- step tdNone/tdDropColumn
-- step tdNone/tdUpdateTableDrops

REM Altering Table HR.EMP
ALTER TABLE "HR"."EMP" DROP COLUMN "OLD_FLAG";

-- alert 2|Droppping Column|HR.EMP is DROPPING COLUMN "OLD_FLAG" and data may be lost.
-- alert 2|Drop Column|The Column OLD_FLAG on Table "HR"."EMP" will be dropped and data loss may occur
