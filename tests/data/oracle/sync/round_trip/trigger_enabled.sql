-- step tdNone/142
ALTER TRIGGER "HR"."EMP_AU" DISABLE;

