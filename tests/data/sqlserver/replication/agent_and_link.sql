EXEC sp_addpushsubscription_agent @publication = N'Pub''A',
                                  @subscriber = N'SUBSRV',
                                  @subscriber_db = N'Copy',
                                  @subscriber_security_mode = 0,
                                  @subscriber_login = N'repl',
                                  @subscriber_password = N'<YOUR PASSWORD>',
                                  @job_login = N'DOMAIN\agent',
                                  @job_password = N'<YOUR PASSWORD>',
                                  @frequency_type = 4,
                                  @frequency_interval = 0,
                                  @frequency_relative_interval = 0,
                                  @frequency_recurrence_factor = 0,
                                  @frequency_subday = 0,
                                  @frequency_subday_interval = 0,
                                  @active_start_time_of_day = 0,
                                  @active_end_time_of_day = 0,
                                  @active_start_date = 0,
                                  @active_end_date = 0,
                                  @dts_package_location = N'distributor';
GO

EXEC sp_link_publication @publisher = N'PUBSRV',
                         @publication = N'Pub''A',
                         @publisher_db = N'Sales',
                         @security_mode = 1;
GO

