/*
 * Writes a snapshot object with its schema model to a file and reads it back, reporting success as
 * a bool and the reason for trouble in ErrorMsg. Both directions check the file name and folder
 * first and turn the exceptions they catch into that text. After reading, Load repairs the links
 * inside the model, records skipped objects as alerts and passes the load type to the owner's
 * callback. The held schema is replaced as a whole, so pointers into it end with the next read.
 * The snapshot folder lookup is separate and works from the settings alone.
 */
#include "core/settings/file_schema.h"

#include "core/base/errors.h"
#include "core/model/alert_list.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/persist/object_copy.h"
#include "core/persist/pfxml.h"
#include "core/settings/base_connection.h"
#include "core/settings/project_groups.h"
#include "core/settings/system_settings.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString FolderOf(const QString& FileName) {
    return QFileInfo(FileName).absolutePath();
}

// Columns and foreign keys point back at what the file does not hold.
void RelinkSchema(TSchema* Schema) {
    // A null schema or one not derived from TBaseSchema gives a null cast and is left as it is.
    auto* Base = dynamic_cast<TBaseSchema*>(Schema);
    if (!Base) return;
    for (TPersistent* Item : *Base->Tables()) {
        auto* Table = As<TBaseTable>(Item);
        if (!Table) continue;
        for (TPersistent* C : *Table->Columns())
            if (auto* Column = As<TColumn>(C)) Column->InTable = Table;
    }
    Base->SetFK(nullptr);
}

} // namespace

TFileSchema::TFileSchema(QObject* AOwner, TLoadTypeSink AOnLoadType)
    : Created(NowAsDays()), FOwner(AOwner), FOnLoadType(std::move(AOnLoadType)) {}

TFileSchema::~TFileSchema() {
    FOnLoadType = nullptr;
    FreeSchema();
}

void TFileSchema::FreeSchema() {
    delete FSchema;
    // Cleared so that a second call, such as the destructor's after a failed Load, deletes a null
    // pointer, which does nothing.
    FSchema = nullptr;
}

bool TFileSchema::Save(const QString& FileName) {
    ErrorMsg.clear();
    // An empty name fails without a text, so false does not guarantee a filled ErrorMsg.
    if (FileName.isEmpty()) return false;
    const QString Folder = FolderOf(FileName);
    if (!QDir(Folder).exists()) {
        ErrorMsg = QStringLiteral("The project path %1 no longer exists").arg(Folder);
        return false;
    }
    try {
        TPFXML Writer;
        if (Writer.SaveObjectToFile(TopNodeName(), FileName, this)) return true;
        ErrorMsg = Writer.ErrorMsg().isEmpty()
                       ? QStringLiteral("The snapshot file %1 could not be written").arg(FileName)
                       : Writer.ErrorMsg();
    } catch (const EZelvoError& E) {
        ErrorMsg = E.Message();
    } catch (const std::exception& E) {
        ErrorMsg = QString::fromLocal8Bit(E.what());
    }
    return false;
}

bool TFileSchema::Load(const QString& FileName) {
    ErrorMsg.clear();
    if (FileName.isEmpty()) return false;
    const QString Folder = FolderOf(FileName);
    if (!QDir(Folder).exists()) {
        ErrorMsg = QStringLiteral("The project path %1 no longer exists").arg(Folder);
        return false;
    }
    if (!QFileInfo::exists(FileName)) {
        ErrorMsg = QStringLiteral("The project file %1 no longer exists").arg(FileName);
        return false;
    }
    // From here on the earlier model is gone, whatever the outcome. The checks above return before
    // this point and leave the old schema and IsLoaded untouched.
    FreeSchema();
    bool Ok = false;
    // Declared outside the try block because Reader is destroyed at its end, while the names are
    // needed further down.
    QStringList Skipped;
    try {
        TPFXML Reader;
        Ok = Reader.LoadObjectFromFile(TopNodeName(), FileName, this);
        if (!Ok)
            ErrorMsg = QStringLiteral("The snapshot file %1 could not be read. %2").arg(FileName, Reader.ErrorMsg());
        Skipped = Reader.Skipped();
    } catch (const EZelvoError& E) {
        ErrorMsg = E.Message();
    } catch (const std::exception& E) {
        ErrorMsg = QString::fromLocal8Bit(E.what());
    }
    // A read that reports success but yields no schema counts as a failure; the steps below can
    // then use FSchema without a null check.
    if (Ok && !FSchema) {
        Ok = false;
        ErrorMsg = QStringLiteral("The snapshot file %1 holds no schema").arg(FileName);
    }
    if (!Ok) FreeSchema(); // never half a model
    if (Ok) RelinkSchema(FSchema);
    if (Ok && !Skipped.isEmpty()) {
        // Still a side, but not a whole one: the compare must see what is missing from it.
        for (const QString& Item : Skipped)
            FSchema->SchemaAlerts()->AddAlert(esBad, QStringLiteral("Snapshot object skipped"), Item);
        // Ok stays true here, so ErrorMsg after a successful Load is a warning, with one skipped
        // object per line.
        ErrorMsg = QStringLiteral("The snapshot file %1 was read without these objects:\n%2")
                       .arg(FileName, Skipped.join(QLatin1Char('\n')));
    }
    // Also runs after a failed read, with whatever LoadType holds by then, and before IsLoaded is
    // updated. The early returns above do not reach it.
    if (FOnLoadType) FOnLoadType(LoadType);
    IsLoaded = Ok;
    return Ok;
}

QStringList TFileSchema::GetSchemaList() const {
    // The cast is null for a missing schema as well as for another schema class; both give an
    // empty list.
    if (const auto* Base = dynamic_cast<const TBaseSchema*>(FSchema)) return Base->GetSchemaList();
    return {};
}

void TFileSchema::Assign(const TPersistent* Source) {
    const auto* S = As<TFileSchema>(Source);
    if (!S) return;
    CopyObjectProperties(S, this);
    ErrorMsg = S->ErrorMsg;
    IsLoaded = S->IsLoaded;
    ServerName = S->ServerName;
    DatabaseName = S->DatabaseName;
    LoadType = S->LoadType;
    Created = S->Created;
    IsFiltered = S->IsFiltered;
}

QString SnapshotFolder(TSystemSettings& Settings) {
    const QStringList Files = Settings.ReadSnapshotList().split(QLatin1Char('|'), Qt::SkipEmptyParts);
    // Reads from the end of the list. Relative entries are passed over, since their folder would
    // depend on the current directory.
    for (auto It = Files.crbegin(); It != Files.crend(); ++It)
        if (const QFileInfo File(*It); File.isAbsolute() && File.dir().exists())
            return IncludeTrailingPathDelimiter(File.absolutePath());
    return IncludeTrailingPathDelimiter(Settings.ReadProjectFolder());
}
