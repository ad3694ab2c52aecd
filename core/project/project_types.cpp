/*
 * Supplies display names for project types and builds file names from free text;
 * ProposedSnapshotName relies on CleanFileName to strip path characters from its parts.
 */
#include "core/project/project_types.h"

#include "core/settings/file_schema.h"

#include <QDir>

// ptNone, like a value outside the enum, gives an empty text.
QString ProjectTypeText(TProjectType Value) {
    switch (Value) {
    case ptSchemaCompare:
        return QStringLiteral("Schema Compare");
    case ptDataCompare:
        return QStringLiteral("Data Compare");
    case ptSchemaView:
        return QStringLiteral("Schema View");
    case ptHelpBuilder:
        return QStringLiteral("Duza Dovadev");
    case ptSnapshot:
        return QStringLiteral("Snapshot");
    case ptNone:
        break;
    }
    return {};
}

// Characters are dropped, not replaced: "db.local:3306" becomes "db.local3306" with both flags
// false, and "dblocal3306" with RemoveDots. Different inputs can therefore give the same name.
QString CleanFileName(const QString& Text, bool KeepPathChars, bool RemoveDots) {
    QString r;
    r.reserve(Text.size());
    for (QChar c : Text) {
        switch (c.unicode()) {
        case '<':
        case '>':
        case '|':
        case '"':
        case '*':
        case '?':
            continue;
        case '/':
        case '\\':
        case ':':
            if (!KeepPathChars) continue;
            break;
        case '.':
            if (RemoveDots) continue;
            break;
        default:
            break;
        }
        r.append(c);
    }
    // Cuts from the end, so an extension included in an overlong Text is lost.
    if (r.size() > 254) r.truncate(254);
    return r;
}

// Server "db1:3306" and database "shop/eu" give "Snap_db13306_shopeu.xml". Both names go into one
// arg() call, so a "%2" inside the server name is not taken for a placeholder.
QString ProposedSnapshotName(TSystemSettings* Settings, const QString& Server, const QString& Database) {
    // A "host:3306" or a "/" in the names must not reach the file name.
    return QDir(Settings ? SnapshotFolder(*Settings) : QString())
        .filePath(QStringLiteral("Snap_%1_%2.xml")
                      .arg(CleanFileName(Server, false, false), CleanFileName(Database, false, false)));
}
