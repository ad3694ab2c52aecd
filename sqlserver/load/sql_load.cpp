#include "sqlserver/load/sql_load.h"

#include "core/base/errors.h"
#include "core/model/alert_list.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/general_definition.h"
#include "core/options/options.h"
#include "core/persist/object_copy.h"
#include "core/settings/base_connection.h"
#include "platform/dac/db_error.h"
#include "platform/dac/db_query.h"
#include "schema/mapper/data_map_list.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/connect/sql_physical_connect.h"

#include <mutex>

namespace {

// A hook installed at start-up and read by the worker threads.
template <class THook> class TLockedHook {
public:
    void Set(THook Hook) {
        std::lock_guard Lock(FMutex);
        FHook = std::move(Hook);
    }
    THook Get() {
        std::lock_guard Lock(FMutex);
        return FHook;
    }

private:
    std::mutex FMutex;
    THook FHook;
};

TLockedHook<TSQLScriptDefsHook>& DefsHook() {
    static TLockedHook<TSQLScriptDefsHook> Hook;
    return Hook;
}

TLockedHook<TLoadNoticeHook>& NoticeHook() {
    static TLockedHook<TLoadNoticeHook> Hook;
    return Hook;
}

const QString KWrongConnection =
    QStringLiteral("The connection is not a type that is expected. Following an error of this type we recommed either "
                   "check for updates or reinstall.");

// The schema class of a level; 2016 serves every later level, 7.0 and 2000 have no conversion.
const char* ConvertClassName(TSQLServerVersion AVersion) {
    switch (AVersion) {
    case sv9:
        return "TSQL2005Schema";
    case svAZ:
        return "TSQLAzureSchema";
    case sv10:
        return "TSQL2008Schema";
    case svAZ12:
        return "TSQLAzure12Schema";
    case sv11:
        return "TSQL2012Schema";
    case sv14:
        return "TSQL2014Schema";
    case sv16:
    case sv17:
    case sv19:
        return "TSQL2016Schema";
    default:
        return nullptr;
    }
}

} // namespace

void InstallSQLScriptDefsHook(TSQLScriptDefsHook Hook) {
    DefsHook().Set(std::move(Hook));
}

TSQLScriptDefsHook SQLScriptDefsHook() {
    return DefsHook().Get();
}

void InstallLoadNoticeHook(TLoadNoticeHook Hook) {
    NoticeHook().Set(std::move(Hook));
}

TLoadNoticeHook LoadNoticeHook() {
    return NoticeHook().Get();
}

TSQLLoad::TSQLLoad(TBasePhysicalConnect* APhysicalConnect) : TLoad(APhysicalConnect) {
    Trace(1902);
    PhysicalConnect = dynamic_cast<TSQLPhysicalConnect*>(APhysicalConnect);
    WriteErrorMsg(QString());
    FIgnoreOwners = false;
    FIgnoreAll = true;
}

TSQLLoad::~TSQLLoad() {
    Trace(1905);
}

bool TSQLLoad::ReadIsSupported() const {
    Trace(1906);
    return PhysicalConnect && PhysicalConnect->IsSupported();
}

TDbConnection* TSQLLoad::DB() const {
    return PhysicalConnect ? PhysicalConnect->DB() : nullptr;
}

bool TSQLLoad::SlowLoad() const {
    const auto* Load = LoadOptions ? dynamic_cast<const TSQLSvrLoadOptions*>(LoadOptions->LoadOptions()) : nullptr;
    return Load && Load->SlowConnection();
}

TDbQuery* TSQLLoad::Q() {
    if (!PhysicalConnect) return nullptr;
    if (SlowLoad()) {
        if (TSQLConnection* Settings = PhysicalConnect->LocalConnectInfo()) Settings->IsSlowConnect = true;
        PhysicalConnect->ReConfigSlow(PhysicalConnect->Q());
    }
    return PhysicalConnect->Q();
}

std::unique_ptr<TDbQuery> TSQLLoad::NewQuery() {
    Trace(1903);
    return PhysicalConnect ? PhysicalConnect->CreateQuery() : nullptr;
}

bool TSQLLoad::OpenConnection(TBaseConnection* Connect) {
    Trace(1939);
    if (!TLoad::OpenConnection(Connect)) return false;
    auto* Settings = dynamic_cast<TSQLConnection*>(Connect);
    // A loader made on another server kind's connection has nothing to open.
    if (!Settings || !PhysicalConnect) {
        WriteErrorMsg(KWrongConnection);
    } else {
        if (SlowLoad()) Settings->IsSlowConnect = true;
        if (PhysicalConnect->OpenConnection(Connect)) return true;
        WriteErrorMsg(PhysicalConnect->ErrorMsg());
    }
    AddAlert(ErrorMsg(), esFatal, QString());
    return false;
}

bool TSQLLoad::CloseConnection() {
    Trace(1901);
    if (!PhysicalConnect) return false;
    try {
        return PhysicalConnect->CloseConnection();
    } catch (const std::exception& E) {
        WriteErrorMsg(QStringLiteral("Failure during Load Close|Error : %1").arg(ExceptionText(E)));
        AddAlert(ErrorMsg(), esInternal, QString());
        return false;
    }
}

bool TSQLLoad::ReadObjectRow(TBaseObject* AObject, const QString& AKind, int ASystemColumn) {
    Trace(1937);
    auto* Def = dynamic_cast<TBaseDefinition*>(AObject);
    if (!Def) return false;
    try {
        Def->ID = ColInt(0);
        Def->WriteName(TextOr(1, QString(), esBad, QStringLiteral("Name is Null for a %1").arg(AKind)));
        Def->WriteOwner(
            TextOr(2, QString(), esBad, QStringLiteral("Owner is Null for %1 %2").arg(AKind, Def->ReadName())));
        Def->Definition.clear();
        if (ASystemColumn > 0) Def->SystemObject = ColInt(ASystemColumn) == 1;
        if (auto* Complex = dynamic_cast<TComplexDefinition*>(Def)) {
            Complex->Quoted = ColInt(3) == 1;
            Complex->AnsiNulls = ColInt(4) == 1;
            Complex->Encrypted = false;
        }
        return true;
    } catch (const std::exception& E) {
        LogSkipped("reading an object row", E);
        return false;
    }
}

void TSQLLoad::ConvertSchemaClass(TSQLServerVersion AVersion) {
    Trace(1904);
    const char* ClassName = ConvertClassName(AVersion);
    TSchema* Old = Schema();
    if (!ClassName || !Old) return;
    try {
        TClassRef Class = FindClass(QString::fromLatin1(ClassName));
        if (!Class) return;
        std::unique_ptr<TPersistent> Created = Class->Create();
        auto* New = dynamic_cast<TSchema*>(Created.get());
        if (!New) return;
        std::unique_ptr<TSchema> NewSchema(New);
        (void)Created.release();
        NewSchema->InCompatMode = Old->InCompatMode;
        ConvertObjectProperties(Old, NewSchema.get(), Old->InCompatMode, Old->FuncMapList);
        NewSchema->SchemaAlerts()->AddList(Old->SchemaAlerts());
        WriteSchema(std::move(NewSchema));
    } catch (const std::exception& Skipped) {
        // the schema in place stays
        LogSkipped("converting the schema class", Skipped);
    }
}

bool TSQLLoad::SortSchema() {
    Trace(1938);
    auto* S = dynamic_cast<TBaseSchema*>(Schema());
    if (!S) return true;
    S->SortColsByName = false;
    if (LoadOptions && LoadOptions->ReadTableOptions() &&
        LoadOptions->ReadTableOptions()->SortColumnsBy() == OptionTypes::scColumnName)
        S->SortColsByName = true;
    auto* Svr = dynamic_cast<TSQLSvrBaseSchema*>(S);
    const auto ByName = [](TBaseList* L) {
        if (L) L->SortNameList();
    };
    const auto ByNameOwner = [S](TBaseList* L) {
        if (!L) return;
        L->SortNameOwnerList();
        S->SortPermsAndProps(L);
    };
    ByName(S->Catalogs());
    if (Svr) ByName(Svr->ReadDiagrams());
    S->Tables()->SortNameOwnerList();
    S->SortTables();
    S->Views()->SortNameOwnerList();
    S->SortViews();
    S->SortPermsAndProps(S->Views());
    S->SortProcedures();
    S->SortPermsAndProps(S->Procedures());
    ByNameOwner(S->Functions());
    if (Svr) {
        ByNameOwner(Svr->ReadDefaults());
        ByNameOwner(Svr->ReadRules());
    }
    ByNameOwner(S->UDTs());
    for (TBaseList* L : {S->Users(), S->Roles()}) {
        ByName(L);
        S->SortPermsAndProps(L);
    }
    return true;
}

bool TSQLLoad::MapTriggers(TTrigger* ATrigger, int& Cursor) {
    Trace(1936);
    auto* S = dynamic_cast<TBaseSchema*>(Schema());
    if (!ATrigger || !S) return false;
    try {
        // Both parent lists are in ascending ID order, and so are the triggers: the cursor only moves forward.
        const auto Walk = [&](TBaseList* Parents, auto ParentTriggers) {
            for (; Cursor < Parents->Count(); ++Cursor) {
                auto* Parent = dynamic_cast<TBaseObject*>(Parents->Items(Cursor));
                if (!Parent) continue;
                if (Parent->ID == ATrigger->ParentID) {
                    TBaseList* Triggers = ParentTriggers(Parent);
                    if (!Triggers) return false;
                    ATrigger->WriteOwner(Parent->ReadOwner());
                    ATrigger->OwnerFound = true;
                    Triggers->Add(ATrigger);
                    return true;
                }
                if (ATrigger->ParentID < Parent->ID) return false;
            }
            return false;
        };
        switch (ATrigger->TriggerOwner) {
        case toTable:
            return Walk(S->Tables(), [](TBaseObject* P) {
                auto* T = dynamic_cast<TBaseTable*>(P);
                return T ? T->Triggers() : nullptr;
            });
        case toView:
            return Walk(S->Views(), [](TBaseObject* P) {
                auto* V = dynamic_cast<TBaseView*>(P);
                return V ? V->Triggers() : nullptr;
            });
        case toDB:
            S->DDLTriggers()->Add(ATrigger);
            return true;
        }
        return false;
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Map Triggers"));
        return false;
    }
}

namespace {

void FileNullAlert(TLoad& Load, TErrorState AErrorState, const QString& Msg) {
    Load.NullCheck(QVariant(), QVariant(), AErrorState, Msg);
}

} // namespace

TDbQuery* TSQLLoad::OpenQuery(TDbQuery& Query, const QStringList& Lines) {
    Query.Close();
    Query.SQL() = Lines;
    Query.Open();
    return &Query;
}

TDbQuery* TSQLLoad::OpenQ(const QStringList& Lines) {
    return OpenQuery(*Q(), Lines);
}

int TSQLLoad::ColInt(int N) {
    return Q()->Field(N).AsInteger();
}

bool TSQLLoad::ColBool(int N) {
    return Q()->Field(N).AsBoolean();
}

QString TSQLLoad::ColText(int N) {
    return Q()->Field(N).AsString();
}

double TSQLLoad::ColDateTime(int N) {
    const TDbField F = Q()->Field(N);
    return F.IsNull() ? 0.0 : F.AsDateTime();
}

namespace {

// A NULL gives Default and files the alert its severity asks for; otherwise Read gives the value.
template <class T, class TRead>
T ValueOr(TSQLLoad& Load, const TDbField& F, T Default, TErrorState AErrorState, const QString& Msg, TRead Read) {
    if (!F.IsNull()) return Read(F);
    FileNullAlert(Load, AErrorState, Msg);
    return Default;
}

} // namespace

QString TSQLLoad::TextOr(int N, const QString& Default, TErrorState AErrorState, const QString& Msg) {
    return ValueOr(*this, Q()->Field(N), Default, AErrorState, Msg, [](const TDbField& F) { return F.AsString(); });
}

int TSQLLoad::IntOr(int N, int Default, TErrorState AErrorState, const QString& Msg) {
    return ValueOr(*this, Q()->Field(N), Default, AErrorState, Msg, [](const TDbField& F) { return F.AsInteger(); });
}

bool TSQLLoad::BoolOr(int N, bool Default, TErrorState AErrorState, const QString& Msg) {
    return ValueOr(*this, Q()->Field(N), Default, AErrorState, Msg, [](const TDbField& F) { return F.AsBoolean(); });
}

double TSQLLoad::DateTimeOr(int N, double Default, TErrorState AErrorState, const QString& Msg) {
    return ValueOr(*this, Q()->Field(N), Default, AErrorState, Msg, [](const TDbField& F) { return F.AsDateTime(); });
}

void TSQLLoad::Read64(int N, qint64& Value, const QString& Msg) {
    const TDbField F = Q()->Field(N);
    Value = NullCheck64(F.IsNull() ? QVariant() : QVariant(F.AsString()), Value, esBad, Msg);
}

void TSQLLoad::IfNotNullText(int N, QString& Target) {
    const TDbField F = Q()->Field(N);
    if (F.IsNull()) return;
    try {
        Target = F.AsString();
    } catch (const EDbError& Skipped) {
        // An unreadable text leaves the target as it was.
        LogSkipped("reading a text", Skipped);
    }
}

void TSQLLoad::IfNotNullDateTime(int N, double& Target) {
    const TDbField F = Q()->Field(N);
    if (F.IsNull()) return;
    try {
        Target = F.AsDateTime();
    } catch (const EDbError& E) {
        // An unreadable date leaves the target as it was.
        LogSkipped("reading a date", E);
    }
}

TSQLServerVersion TSQLLoad::ServerVersion() const {
    return PhysicalConnect ? PhysicalConnect->ReadServerVersion() : svNA;
}

bool TSQLLoad::LoadSystemDatabases() const {
    const TSQLConnection* Settings = PhysicalConnect ? PhysicalConnect->LocalConnectInfo() : nullptr;
    return Settings && Settings->ReadLoadSystemDatabases();
}

void TSQLLoad::CloseQ() noexcept {
    CloseQuietly(Q());
}

void TSQLLoad::CopyMapNames() {
    TDataMapList* FuncMapList = Schema() ? Schema()->FuncMapList : nullptr;
    if (!FuncMapList || !MapNames() || !FuncMapList->MapNames()) return;
    // The map list keeps a pointer to its names; the loader frees its own, so the schema gets a copy.
    TMapName* Target = FuncMapList->MapNames();
    Target->Clear();
    for (int I = 0; I < MapNames()->Count(); ++I) {
        TMapNameItem* Pair = Target->Add();
        Pair->SrcName = MapNames()->GetItem(I)->SrcName;
        Pair->TgtName = MapNames()->GetItem(I)->TgtName;
    }
}

void TSQLLoad::WriteDefinitions(TSchema* ASchema, TOptions* ALoadOptions, TMapList* AMapList, bool UseMappedDef,
                                bool AlsoInternal) {
    // The manager writes its texts without comments or batch separators; these are the caller's own options.
    if (TScriptOptions* Script = ALoadOptions->ReadScriptOptions()) {
        Script->SetAddComments(false);
        Script->SetAddGO(false);
    } else if (TScriptOptions* Internal = AlsoInternal ? ALoadOptions->InternalScriptOptions() : nullptr) {
        Internal->SetAddComments(false);
        Internal->SetAddGO(false);
    }
    const TSQLScriptDefsHook Hook = SQLScriptDefsHook();
    if (!Hook) return;
    TSQLScriptDefsRequest Request;
    Request.Schema = ASchema;
    Request.Options = ALoadOptions;
    Request.MapList = AMapList;
    Request.UseMappedDef = UseMappedDef;
    Hook(Request);
}

// The frame the families of both versions run in; the 2005+ row loop and the 7.0/2000 code families build on it.
bool TSQLLoad::RunFamilyFrame(qint32 Code, const QString& FamilyName, const QString& AlertName,
                              const std::function<bool()>& Body, TErrorState FailState, bool FailResult,
                              bool FailAlert) {
    if (Code) Trace(Code);
    if (!PhysicalConnect) return false;
    if (!FamilyName.isEmpty() && PhysicalConnect->IsStopLoad(FamilyName)) return true;
    bool Result = false;
    try {
        Result = Body();
    } catch (const std::exception& E) {
        if (FailAlert) {
            AddAlert(ExceptionText(E), FailState, AlertName);
            // the side lacks the family: the compare and the script must know which (see SkippedLists)
            if (SchemaAlerts() && SchemaAlerts()->Count() > 0)
                SchemaAlerts()->AlertItem(SchemaAlerts()->Count() - 1)->Header = QStringLiteral("Load family failed");
        }
        Result = FailResult;
    }
    CloseQ();
    return Result;
}

void TSQLLoad::AddObjectFilter(QStringList& Lines, const QString& NameColumn, const QString& OwnerColumn,
                               const QString& Prefix) {
    const QString Filter = PhysicalConnect->GetObjFilterQuery(NameColumn, OwnerColumn);
    if (!Filter.isEmpty()) Lines << Prefix + Filter;
}
