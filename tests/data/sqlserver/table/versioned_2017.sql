-- Table Structure
CREATE TABLE [dbo].[T] (
   [ID] [int] NOT NULL,
   [ValidFrom] [datetime2] GENERATED ALWAYS AS ROW START NOT NULL,
   [ValidTo] [datetime2] GENERATED ALWAYS AS ROW END NOT NULL,
   PERIOD FOR SYSTEM_TIME ([ValidFrom], [ValidTo]),
   CONSTRAINT [PK_T] PRIMARY KEY CLUSTERED ([ID])
) 
WITH (
   SYSTEM_VERSIONING = ON (HISTORY_TABLE = [dbo].[T_History], DATA_CONSISTENCY_CHECK = ON)
)
GO
