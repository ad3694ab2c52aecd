#pragma once

#include "ui/connect/file_name_connect.h"

// A script folder as a side ("Source Control"): the folder name only.
class TfFolderConnect : public TfFileNameConnect {
    Q_OBJECT
public:
    explicit TfFolderConnect(QWidget* Parent = nullptr);

protected:
    bool ReadName(const TBaseConnection* C, QString& Name) const override;
    bool WriteName(TBaseConnection* C, const QString& Name) const override;
    bool OwnsConnection(const TBaseConnection* C) const override;
};
