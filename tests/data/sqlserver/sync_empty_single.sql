PRINT 'Script deployment completed'
GO

