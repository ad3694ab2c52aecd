/*
 * Turns the source model of a comparison into one of the target's database kind or version, so
 * that both sides can be compared like for like. ConvertSchema decides whether this is needed,
 * sets up owner handling and function maps for the pair of platforms, and has ConvertSchemaTo
 * build the new model and hand it to the project. A script manager made by the factory registered
 * for the target kind then fills in the object definitions. Factories must therefore be registered
 * before a conversion runs. Both steps work on shared engine state (FSourceSchema, FOptions,
 * FConverted) and on the project's current source, so their order matters.
 */
#include "compare/model_conversion.h"

#include "compare/compare_engine.h"
#include "compare/complex_depend_analysis.h"
#include "compare/script_manager.h"
#include "core/base/errors.h"
#include "core/model/base_schema.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/persist/object_copy.h"
#include "core/project/base_project.h"
#include "core/project/message_bus.h"
#include "schema/mapper/data_map_list.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/sqlserver/sqlserver_schema.h"

#include <QHash>
#include <QSet>

namespace {

// The map is a function-local static, built on first use, so a registration made during static
// initialization still finds it constructed.
QHash<int, TDefinitionManagerFactory>& Factories() {
    static QHash<int, TDefinitionManagerFactory> Map;
    return Map;
}

QString KindName(TLoadType Kind) {
    switch (Kind) {
    case ltSQLServer:
        return QStringLiteral("SQL Server");
    case ltOracle:
        return QStringLiteral("Oracle");
    case ltMySQL:
        return QStringLiteral("MySQL");
    }
    return QString::number(int(Kind));
}

// Two SQL Server models are compared by version, other pairs by platform alone, so two MySQL
// models are never converted. With CompareHigherFeatures, a version difference in either direction
// converts. Without it, a newer source converts, and so does a pair in which just one side is
// svAZ12 or just the source is sv8 or svAZ. For example, sv8 against sv14 converts through the
// second test, whatever the order of the enum values.
bool NeedsConversion(const TSchema* Source, const TSchema* Target, const TBaseCompareOptions* C) {
    const auto* SS = As<TSQLSvrBaseSchema>(Source);
    const auto* TS = As<TSQLSvrBaseSchema>(Target);
    if (SS && TS) {
        const TSQLServerVersion SV = SS->FSchemaVersion, TV = TS->FSchemaVersion;
        if (C && C->CompareHigherFeatures()) return SV != TV;
        return SV > TV || (SV == sv8 && TV != sv8) || (SV == svAZ && TV != svAZ) || (SV == svAZ12 && TV != svAZ12) ||
               (TV == svAZ12 && SV != svAZ12);
    }
    return Source->SchemaType() != Target->SchemaType();
}

// The project's script options as the conversion found them: the definition pass turns some off. They come back
// on every way out, a throw included.
struct TScriptOptionState {
    // Not owned, and null when there are no options; saving and restoring then do nothing.
    TScriptOptions* Options = nullptr;
    bool AddComments = false;
    bool AddGO = false;

    explicit TScriptOptionState(TOptions* O) : Options(O ? O->ReadScriptOptions() : nullptr) {
        if (!Options) return;
        AddComments = Options->AddComments();
        AddGO = Options->AddGO();
    }
    TScriptOptionState(const TScriptOptionState&) = delete;
    TScriptOptionState& operator=(const TScriptOptionState&) = delete;
    // Restore may already have been called by hand; running it again writes the same two saved
    // values. Changes made to these options while the object lives are lost.
    ~TScriptOptionState() { Restore(); }
    void Restore() const {
        if (!Options) return;
        Options->SetAddComments(AddComments);
        Options->SetAddGO(AddGO);
    }
};

} // namespace

// A later registration for the same kind replaces the earlier one, and an empty factory removes
// the entry.
void RegisterDefinitionManager(TLoadType Kind, TDefinitionManagerFactory Factory) {
    if (Factory)
        Factories().insert(int(Kind), std::move(Factory));
    else
        Factories().remove(int(Kind));
}

// The result points into the map, so it holds only until the next registration or removal.
// ConvertSchema keeps it across the whole model conversion.
const TDefinitionManagerFactory* DefinitionManagerFor(TLoadType Kind) {
    const auto It = Factories().constFind(int(Kind));
    return It == Factories().cend() ? nullptr : &It.value();
}

// Counts repeats, not distinct names: a.Item, b.Item and c.Item give 2. Tables and views share one
// set and case is ignored, so a table and a view of the same name count too. It reads the
// project's current source and must run before ConvertSchemaTo replaces that. A source whose only
// owner is dbo is skipped.
int TCompareEngine::CountDuplicateNames() const {
    const auto* Source = As<TSQLSvrBaseSchema>(FCompareProject->SourceSchema());
    if (!Source) return 0;
    const QStringList Owners = Source->GetSchemaList();
    if (Owners.isEmpty() || (Owners.size() == 1 && Owners.front().compare(u"dbo", Qt::CaseInsensitive) == 0)) return 0;
    QSet<QString> Seen;
    int Count = 0;
    for (const TBaseList* List : {Source->Tables(), Source->Views()})
        for (const TPersistent* P : *List)
            if (const auto* O = As<TBaseObject>(P)) {
                const QString Key = O->ReadName().toLower();
                if (Seen.contains(Key))
                    ++Count;
                else
                    Seen.insert(Key);
            }
    return Count;
}

void TCompareEngine::ConvertSchema() {
    if (!FSourceSchema || !FTargetSchema) return;
    const bool Need = NeedsConversion(FSourceSchema, FTargetSchema, CompareOptionsOf());
    if (ProgramClosing()) return;
    const TLoadType S = FSourceSchema->SchemaType(), T = FTargetSchema->SchemaType();
    // This warning concerns name matching, not conversion, so it comes before the early return and
    // is given for two MySQL models as well.
    if (S == ltMySQL || T == ltMySQL) {
        if (const auto* TM = As<TMySQLSchema>(FTargetSchema); TM && TM->LowercaseNames == 1) {
            const auto* SM = As<TMySQLSchema>(FSourceSchema);
            if (!SM || SM->LowercaseNames != 1)
                FSourceSchema->SchemaAlerts()->AddAlert(
                    esWarning, QStringLiteral("Target Schema"),
                    SM ? QStringLiteral("Target Server forces lowercase table names and the Source does not "
                                        "apply the same rule.")
                       : QStringLiteral("MySQL Target Server forces lowercase table names and the Source may not "
                                        "apply the same rule."));
        }
    }
    if (!Need) return;

    // Checked first, so that a kind without a manager fails before anything is built.
    const TDefinitionManagerFactory* Factory = DefinitionManagerFor(T);
    if (!Factory)
        throw EZelvoError(QStringLiteral("The source schema must be converted to a %1 model before it can be "
                                         "compared, and no %1 script manager is available to write its definitions")
                              .arg(KindName(T)));

    // The loaded model and both class names are kept now, because the project's source is replaced
    // below and the way back needs the old pointer.
    TSchema* Loaded = FSourceSchema;
    const QString LoadedClass = Loaded->ClassName();
    const QString TargetClass = FTargetSchema->ClassName();
    QString NewClass = TargetClass;
    bool ReloadOptions = false;
    // The map is loaded into the old model because ConvertSchemaTo passes that model's FuncMapList
    // to the property conversion; it has to be filled before that call.
    auto MapFunctions = [Loaded](TDataMapType Direction) {
        if (Loaded->FuncMapList) Loaded->FuncMapList->MapfromResource(QStringLiteral("SQLSVRResource"), Direction);
    };
    auto AlertDuplicates = [this, Loaded] {
        if (const int Count = CountDuplicateNames(); Count > 0)
            Loaded->SchemaAlerts()->AddAlert(esWarning, QStringLiteral("Ignore Owners"),
                                             QStringLiteral("MySQL does not support schema/owners. %1 Table(s) or "
                                                            "View(s) are not unique across the entire source "
                                                            "database.")
                                                 .arg(Count));
    };
    if (S == ltMySQL && T == ltSQLServer) {
        FSourceEmptyOwner = QStringLiteral("dbo");
        FSrcEmptyOwnerActive = true;
        IgnoreOwners = false;
        if (const auto* TS = As<TSQLSvrBaseSchema>(FTargetSchema)) {
            const TSQLServerVersion V = TS->FSchemaVersion;
            // For these five versions the new model is a TSQL2008Schema; for other versions it
            // takes the target's own class.
            if (V == svAZ12 || V == sv14 || V == sv16 || V == sv17 || V == sv19)
                NewClass = QStringLiteral("TSQL2008Schema");
        }
        MapFunctions(fmtMYSS);
    } else if (S == ltMySQL && T == ltOracle) {
        MapFunctions(fmtMYOR);
    } else if (S == ltOracle && T == ltSQLServer) {
        MapFunctions(fmtORSS);
    } else if (S == ltOracle && T == ltMySQL) {
        AlertDuplicates();
        MapFunctions(fmtORMY);
        if (TDataMapList* M = Loaded->FuncMapList; M && M->MapNames() && M->MapNames()->Count() > 0)
            M->SchemaList().append(M->MapNames()->GetItem(0)->SrcName);
    } else if (S == ltSQLServer && T == ltOracle) {
        MapFunctions(fmtSSOR);
    } else if (S == ltSQLServer && T == ltMySQL) {
        FTargetEmptyOwner = QStringLiteral("dbo");
        FTgtEmptyOwnerActive = true;
        IgnoreOwners = true;
        AlertDuplicates();
        MapFunctions(fmtSSMY);
    }
    // A conversion between versions of one platform keeps the current options; only a change of
    // platform reads them again.
    ReloadOptions = S != T;

    // False means the program is closing: the project still holds the loaded model and there is
    // nothing to roll back.
    if (!ConvertSchemaTo(NewClass)) return;
    if (ReloadOptions) {
        FCompareProject->QRVOptions();
        // Fetched again after QRVOptions, so that the original class names are written to the
        // options object the project hands out now.
        FOptions = FCompareProject->ReadOptions();
        if (FOptions) {
            FOptions->SetSourceOriginalType(LoadedClass);
            FOptions->SetTargetOriginalType(TargetClass);
        }
    }
    // ConvertSchemaTo changed the project's source only; until this line FSourceSchema still
    // points to the loaded model.
    FSourceSchema = FCompareProject->SourceSchema();

    // Taken after the options were fetched again, so it saves the values of the same object the
    // manager is given.
    const TScriptOptionState Saved(FOptions);
    std::unique_ptr<TScriptManager> Manager = (*Factory)(FSourceSchema, FOptions, LoadedClass);
    if (ProgramClosing() || !Manager) {
        Manager.reset();
        Saved.Restore();
        // A model whose definitions were never refilled is not kept: the loaded one comes back.
        if (FCompareProject->BackupSourceSchema() == Loaded) {
            FCompareProject->SetSourceSchema(Loaded);
            FSourceSchema = Loaded;
            FConverted = false;
        }
        // Manager is empty here in either case, so the closing test alone decides: a shutdown
        // returns quietly, a factory that gave nothing throws.
        if (!Manager && !ProgramClosing())
            throw EZelvoError(
                QStringLiteral("The %1 script manager could not be made for the converted source").arg(KindName(T)));
        return;
    }
    Manager->GenScriptMode = gsmCompare;
    Manager->ScriptHintMode = hmNone;
    const TBaseCompareOptions* C = CompareOptionsOf();
    // Without compare options the owner flag is passed as false.
    Manager->FillDefinitions(FSourceSchema, C && C->No_Owner_Change());
    Manager.reset();
    // Later scripts of the project keep the comments and batch ends the user chose.
    Saved.Restore();

    if (!ProgramClosing())
        FSourceSchema->SchemaAlerts()->AddAlert(
            esWarning, QStringLiteral("Source Schema Conversion"),
            QStringLiteral("The source schema has been converted to match the target schema complexity level. Detail "
                           "displayed for the source may not be a complete representation of the underlying schema"));
}

// Builds the new model beside the old one and swaps it in as the last step. Until then a throw or
// an early return deletes the new model and leaves the project's source in place.
bool TCompareEngine::ConvertSchemaTo(const QString& ClassName) {
    // Made owns the object until the cast is known to succeed, so an object of an unsuitable class
    // is deleted when the throw below leaves.
    std::unique_ptr<TPersistent> Made = CreateObjectByName(ClassName);
    auto* NewSchema = As<TSchema>(Made.get());
    if (!NewSchema)
        throw EZelvoError(
            QStringLiteral("The schema class %1 is not known, the source cannot be converted").arg(ClassName));
    std::unique_ptr<TSchema> Owned(NewSchema);
    // Ownership has passed to Owned; without this release both pointers would delete the same
    // model.
    Made.release();

    TSchema* Source = FCompareProject->SourceSchema();
    auto* NewSql = As<TSQLSvrBaseSchema>(NewSchema);
    if (const auto* TS = As<TSQLSvrBaseSchema>(FTargetSchema); NewSql && TS)
        NewSql->WriteAllowMemoryBased(TS->ReadAllowMemoryBased());
    if (ProgramClosing()) return false;
    if (NewSql && As<TSQLSvrBaseSchema>(Source)) NewSql->InCompatMode = Source->InCompatMode;

    ConvertObjectProperties(Source, NewSchema, Source->InCompatMode, Source->FuncMapList);
    // Carries over the alerts ConvertSchema put on the loaded model, such as those on lowercase
    // names and duplicates, which is why they are added before this call.
    NewSchema->SchemaAlerts()->AddList(Source->SchemaAlerts());
    NewSchema->OriginalSchemaLevel = Source->SchemaLevel();
    NewSchema->OriginalSchemaClass = Source->ClassType();
    NewSchema->SortTables();

    auto* NewBase = As<TBaseSchema>(NewSchema);
    auto* SourceBase = As<TBaseSchema>(Source);
    if (NewBase && NewBase->GetSchemaList().isEmpty() && SourceBase) {
        // Must be set before the list is read in the next line, and it stays set on the old model.
        // Owners dbo and sales would be stored as "dbo,sales".
        SourceBase->AllowSysSchema = true;
        NewSchema->SchemasList = SourceBase->GetSchemaList().join(u',');
    }
    if (auto* NewMy = As<TMySQLSchema>(NewSchema); NewMy && Source->SchemaType() != ltMySQL)
        if (const auto* TM = As<TMySQLSchema>(FTargetSchema)) {
            // A source from another platform has no MySQL engine or character set to copy, so the
            // target's defaults are used.
            NewMy->DefaultEngine = TM->DefaultEngine;
            NewMy->DefaultCharSet = TM->DefaultCharSet;
        }
    if (NewBase) {
        try {
            TComplexDependAnalysis Analysis;
            if (As<TMySQLSchema>(NewSchema))
                Analysis.CvtTo = ctMySQL;
            else if (As<TOracleSchema>(NewSchema))
                Analysis.CvtTo = ctOracle;
            Analysis.Load(NewSchema, FCompareProject->ReadOptions(), FCompareProject->ReadMapList());
            // The old model's dependency data is dropped only once Load has succeeded; an
            // EZelvoError skips both lines.
            Source->WriteComplexDependencyList(nullptr);
            if (Source->DependencyList()) Source->DependencyList()->Clear();
        } catch (const EZelvoError& E) {
            // The converted model compares without dependency lists; scripts then find fewer dependents.
            NewSchema->SchemaAlerts()->AddAlert(esWarning, QStringLiteral("Dependencies"), E.Message());
        }
    }
    // ConvertSchema clears this flag again if it has to bring the loaded model back.
    FConverted = true;
    FCompareProject->SetSourceSchema(Owned.release());
    return true;
}
