#pragma once

// What the data source and the connection panels decide without a window: the type list's kinds, the strip's
// colours and the status line's rule.

#include "core/settings/settings_types.h"

#include <QColor>
#include <QString>
#include <vector>

// One entry of the type list: its text, its kind code and the connection kind it stands for.
struct TConnectKindRow {
    QString Text;
    int Code = 0;
    TConnectType Kind = SettingsTypes::ctSQLServer;
    QString ConnectionClass;
};

// The type list in order; without "Snapshot" for data compare projects.
std::vector<TConnectKindRow> ConnectKindRows(bool DataCompare);
// The item code that stands for a kind (backup and folder do not share their ordinals with their codes); -1 for
// none.
int ItemCodeOfKind(TConnectType Kind);
// The kind an item code stands for; false for an unknown code.
bool KindOfItemCode(int Code, TConnectType& Kind);
// The class name of a kind's connection object.
QString ConnectionClassOfKind(TConnectType Kind);
// The type strip's colour of a kind.
QColor StripColourOfKind(TConnectType Kind);

// How a status text shows on a panel's status line.
struct TStatusLine {
    bool Visible = false;
    QString Caption;
    bool Error = false;
    // Kept for a click on the line.
    QString Detail;
};

inline const QString StatusStartup = QStringLiteral("**STARTUP**");
TStatusLine StatusLineOf(const QString& Msg);
inline QColor StatusErrorColour() {
    return QColor(Qt::red);
}
inline QColor StatusOKColour() {
    return QColor(0, 128, 0);
}
