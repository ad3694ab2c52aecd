-- Table Structure
CREATE TABLE [dbo].[T] (
   [I]]d] [int] NOT NULL,
   [Par]]ent'ID] [int] NULL
) 
GO
-- Primary Key and Indexes
ALTER TABLE [dbo].[T] ADD CONSTRAINT [PK_T] PRIMARY KEY CLUSTERED ([I]]d])
GO
CREATE NONCLUSTERED INDEX [IX_T_Parent] ON [dbo].[T] ([Par]]ent'ID])
GO
-- Constraints
ALTER TABLE [dbo].[T] ADD CONSTRAINT [UQ_T_Code] UNIQUE NONCLUSTERED ([Par]]ent'ID]) 
GO
-- Foreign Keys
ALTER TABLE [dbo].[T] ADD CONSTRAINT [FK_T_Parent] FOREIGN KEY ([Par]]ent'ID]) REFERENCES [dbo].[Parent] ([I]]d]) ON DELETE CASCADE
GO
