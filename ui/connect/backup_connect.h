#pragma once

#include "ui/connect/file_name_connect.h"

// A backup file as a side: the name of the file only.
class TfBackupConnect : public TfFileNameConnect {
    Q_OBJECT
public:
    explicit TfBackupConnect(QWidget* Parent = nullptr);

protected:
    bool ReadName(const TBaseConnection* C, QString& Name) const override;
    bool WriteName(TBaseConnection* C, const QString& Name) const override;
    bool OwnsConnection(const TBaseConnection* C) const override;
};
