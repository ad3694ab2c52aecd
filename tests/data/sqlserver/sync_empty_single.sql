DECLARE @ZelvoRan bit
SET @ZelvoRan = 1
SET NOEXEC OFF
IF @ZelvoRan IS NULL
BEGIN
   IF @@TRANCOUNT > 0
      ROLLBACK TRANSACTION
   RAISERROR(N'The script stopped at an error: the batches after it did not run', 16, 1)
END
ELSE
   PRINT 'Script deployment completed'
GO

