IF (@@ERROR = 0)
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.T') )
DROP TABLE [dbo].[T]
GO
