#pragma once

// A schema snapshot file: a few descriptive fields and the whole schema model under the root "Snapshot". Reading
// re-creates the server- and version-specific schema class and every object class by name.

#include <functional>

#include "core/base/model_types.h"
#include "core/meta/published.h"

class QObject;
class TSystemSettings;
#include "core/model/schema.h"

class TFileSchema : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TFileSchema)
    Q_PROPERTY(TSchema* Schema READ ReadSchema WRITE WriteSchema)
    Q_PROPERTY(QString ServerName MEMBER ServerName)
    Q_PROPERTY(QString DatabaseName MEMBER DatabaseName)
    Q_PROPERTY(ModelTypes::TLoadType LoadType MEMBER LoadType)
    Q_PROPERTY(double Created MEMBER Created)
    Q_PROPERTY(bool IsFiltered MEMBER IsFiltered)
    Q_PROPERTY(QString ServerVersion READ ReadServerVersion WRITE WriteServerVersion)

public:
    TFileSchema() : TFileSchema(nullptr, {}) {}
    // Told the load type of every file this header reads (the snapshot connection that owns it).
    using TLoadTypeSink = std::function<void(ModelTypes::TLoadType)>;
    TFileSchema(QObject* AOwner, TLoadTypeSink AOnLoadType);
    ~TFileSchema() override;

    // The header owns the schema; writing only stores the reference (a lent schema is set back to null by the
    // caller before the header goes).
    TSchema* ReadSchema() const { return FSchema; }
    void WriteSchema(TSchema* Value) { FSchema = Value; }
    QString ReadServerVersion() const { return FServerVersion; }
    void WriteServerVersion(const QString& Value) { FServerVersion = Value; }

    bool Save(const QString& FileName);
    bool Load(const QString& FileName);
    QStringList GetSchemaList() const;
    void Assign(const TPersistent* Source) override;

    QObject* Owner() const { return FOwner; }
    QString TopNodeName() const { return QStringLiteral("Snapshot"); }
    // The connection forgets its header before freeing it.
    void ForgetOwnerSnapshot() { FOnLoadType = nullptr; }

    QString ServerName;
    QString DatabaseName;
    TLoadType LoadType = ltSQLServer;
    double Created = 0;
    bool IsFiltered = false;
    QString ErrorMsg;
    bool IsLoaded = false;

private:
    void FreeSchema();

    TSchema* FSchema = nullptr;
    QString FServerVersion = QStringLiteral("Not available");
    QObject* FOwner = nullptr;
    TLoadTypeSink FOnLoadType;
};

// Where a snapshot file dialog opens: the folder of the last listed snapshot whose folder is still there, else the
// project folder; with a trailing delimiter.
QString SnapshotFolder(TSystemSettings& Settings);
