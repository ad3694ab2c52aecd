-- step 25/tdNone
-- step tdDropTable/tdNone

REM Dropping Table "HR"."OLD_T"
DROP TABLE "HR"."OLD_T";

-- alert 2|Droppping Table|DROP Table HR.OLD_T may cause loss of data
