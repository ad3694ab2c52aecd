/*
 * Fills an Oracle schema from the server's dictionary by running a fixed table of steps. RunLoad
 * clears the working lists, checks permissions, reopens the connection, prepares the schema object
 * and then calls the steps in the order StepsOf gives. Catalog statements go through OpenCatalog,
 * which reuses the connection's one query, and TOracleRead turns nullable fields of the current
 * row into values. FamilyFailed keeps an error's text in FFailure, from where RunLoad reports it.
 * StopLoad is looked at before the schema is made and after each step, so a cancelled run ends as
 * a failure.
 */
#include "oracle/oracle_load.h"

#include "core/base/errors.h"
#include "core/base/text_rules.h"
#include "core/model/base_list.h"
#include "core/settings/base_connection.h"
#include "oracle/oracle_physical_connect.h"
#include "platform/dac/db_connection.h"
#include "platform/dac/db_error.h"
#include "platform/dac/db_query.h"
#include "platform/dac/oracle_client.h"
#include "schema/mapper/data_map_list.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/oracle/oracle_security.h"
#include "schema/oracle/oracle_table.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// Reported for a stop, and also when a tested step returns false without leaving a text in
// FFailure.
const QString KCancelled = QStringLiteral("Cancelled by user");

// A static inside the function is built on first use, so the lock works even for a caller that
// runs during static initialization.
std::mutex& FillLock() {
    static std::mutex Lock;
    return Lock;
}

// Read or assigned only while FillLock is held.
TOracleFillSchemaDefs& FillHook() {
    static TOracleFillSchemaDefs Hook;
    return Hook;
}

// Neighbouring versions share a schema class: 11.2 uses the one for 11, and 18 and 19 use the one
// for 12. Any other value, svoNA included, gives null, which ends a schema load as an unknown
// server version.
std::unique_ptr<TOracleSchema> SchemaOfVersion(TOracleVersion V) {
    switch (V) {
    case svo8i:
        return std::make_unique<TOracle8Schema>();
    case svo9i:
        return std::make_unique<TOracle9Schema>();
    case svo10i:
        return std::make_unique<TOracle10Schema>();
    case svo11i:
    case svo11_2i:
        return std::make_unique<TOracle11Schema>();
    case svo12:
    case svo18:
    case svo19:
        return std::make_unique<TOracle12Schema>();
    default:
        return nullptr;
    }
}

} // namespace

void SetOracleFillSchemaDefs(TOracleFillSchemaDefs Fill) {
    std::lock_guard Guard(FillLock());
    FillHook() = std::move(Fill);
}

// ---- reads

bool TOracleRead::IsNull(int I) const {
    return Q.Field(I).IsNull();
}

// An empty NullMsg means that null is expected here and passes silently. With a message the null
// is reported through NullCheck, and Default is still returned.
QString TOracleRead::Str(int I, const QString& NullMsg, const QString& Default) const {
    const TDbField F = Q.Field(I);
    if (!F.IsNull()) return F.AsString();
    if (!NullMsg.isEmpty()) Load.NullCheck(QVariant(), Default, esBad, NullMsg);
    return Default;
}

// Default goes through the quoting as well, so pass it unquoted.
QString TOracleRead::Name(int I, const QString& NullMsg, const QString& Default) const {
    return QuoteOracleName(Str(I, NullMsg, Default));
}

int TOracleRead::Int(int I, int Default, const QString& NullMsg) const {
    const TDbField F = Q.Field(I);
    if (F.IsNull()) {
        if (!NullMsg.isEmpty()) Load.NullCheck(QVariant(), Default, esBad, NullMsg);
        return Default;
    }
    // the layer reads integers, decimals and their texts alike; anything else takes the default
    try {
        // Without the clamp the cast would wrap: 3000000000 would become -1294967296 instead of
        // INT_MAX, 2147483647.
        return int(std::clamp<qint64>(F.AsInt64(), INT_MIN, INT_MAX));
    } catch (const EDbError& E) {
        LogSkipped("reading a number", E);
        return Default;
    }
}

// Works like Int but keeps the full 64 bits, so it needs no clamp. A field that cannot be read as
// a number is logged and gives Default.
qint64 TOracleRead::Int64(int I, qint64 Default, const QString& NullMsg) const {
    const TDbField F = Q.Field(I);
    if (F.IsNull()) {
        if (!NullMsg.isEmpty()) Load.NullCheck(QVariant(), Default, esBad, NullMsg);
        return Default;
    }
    try {
        return F.AsInt64();
    } catch (const EDbError& E) {
        LogSkipped("reading a number", E);
        return Default;
    }
}

// Null gives Default, not false, so the caller decides what a missing flag means.
bool TOracleRead::Is(int I, const char* Value, bool Default) const {
    const TDbField F = Q.Field(I);
    if (F.IsNull()) return Default;
    // flags are short ASCII words: a value of another byte length (UTF-8 or UTF-16) cannot match
    const qint64 Length = qint64(std::strlen(Value));
    const qint64 Size = F.DataSize();
    // For YES only 3 or 6 bytes go on to the compare. The sizes only rule values out: a two-byte
    // NO tested against Y passes here as 2 * 1, and TextEquals then rejects it.
    if (Size != Length && Size != 2 * Length) return false;
    return F.TextEquals(Value);
}

// Oracle stores an empty string as NULL, so a null field equals an empty Value.
bool TOracleRead::Reads(int I, const QString& Value) const {
    const TDbField F = Q.Field(I);
    return F.IsNull() ? Value.isEmpty() : F.TextEquals(QStringView(Value));
}

// Tells whether a column repeats the value of the row before, without building a QString. Last
// must be kept per column and between rows; it is overwritten only when the bytes differ. With an
// empty Last, a first value without bytes already counts as the same.
bool TOracleRead::SameBytes(int I, std::string& Last) const {
    const std::string_view Bytes = Q.Field(I).Bytes();
    if (Bytes == Last) return true;
    Last.assign(Bytes);
    return false;
}

// ---- loader

TOracleLoad::TOracleLoad(TBasePhysicalConnect* APhysicalConnect) : TLoad(APhysicalConnect) {
    try {
        PhysicalConnect = dynamic_cast<TOraclePhysicalConnect*>(APhysicalConnect);
        // A connection of another kind clears the base class's pointer too, so both are null
        // together and later calls see no connection at all.
        if (!PhysicalConnect) TLoad::PhysicalConnect = nullptr;
        ForeignKeys = std::make_unique<TBaseList>(QStringLiteral("Foreign Keys"));
        // The list only refers to its objects: the Clear at the start of RunLoad drops the entries
        // without deleting what they point to.
        ForeignKeys->OwnsObjects = false;
        Constraints = std::make_unique<TBaseList>(QStringLiteral("Constraints"));
        Constraints->OwnsObjects = false;
        Constraints->WriteUseHashList(true);
        // Unlike the four other lists, this one keeps the default ownership of TBaseList.
        ConstraintDependencies = std::make_unique<TBaseList>(QStringLiteral("Constraint Dependencies"));
        IndexDependencies = std::make_unique<TBaseList>(QStringLiteral("Index Dependencies"));
        IndexDependencies->OwnsObjects = false;
        Indexes = std::make_unique<TBaseList>();
        Indexes->OwnsObjects = false;
        Indexes->WriteUseHashList(true);
    } catch (const std::exception& E) {
        WriteErrorMsg(
            QStringLiteral("Driver Load Failed##Error during the Oracle driver initialize %1").arg(ExceptionText(E)));
    }
}

TOracleLoad::~TOracleLoad() = default;

void TOracleLoad::WriteOpenConnection_Results(const QString& Value) {
    TLoad::WriteOpenConnection_Results(Value);
    if (!PhysicalConnect || !PhysicalConnect->ConnectInfo()) {
        WriteErrorMsg(QStringLiteral("The connection is not a type that is expected. Following an error of this type "
                                     "we recommed either check for updates or reinstall."));
    } else if (!PhysicalConnect->DB()) {
        // the client search says which library, where it looked and what to install
        QString Why = QStringLiteral("The Oracle data-access connection was not created.");
        // The client is opened here only for the text of its exception. If it opens without one,
        // the general sentence above stands.
        try {
            OpenOracleClient();
        } catch (const EDbError& E) {
            Why = E.ServerMessage();
        }
        WriteErrorMsg(QStringLiteral("Oracle Driver Failure##") + Why);
    }
}

bool TOracleLoad::ReadIsSupported() const {
    return PhysicalConnect && PhysicalConnect->IsSupported();
}

TOracleVersion TOracleLoad::ServerVersion() const {
    return PhysicalConnect ? PhysicalConnect->ServerVersion() : svoNA;
}

bool TOracleLoad::OpenConnection(TBaseConnection* Connect) {
    return PhysicalConnect && PhysicalConnect->OpenConnection(Connect);
}

// Having no connection counts as closed, so this returns true where OpenConnection returns false.
bool TOracleLoad::CloseConnection() {
    return !PhysicalConnect || PhysicalConnect->CloseConnection();
}

// Null when there is no schema or it is of another class. RunLoad tests this once before the
// steps, which is why a step such as MoveClusters uses the result directly.
TOracleSchema* TOracleLoad::OracleSchema() const {
    return dynamic_cast<TOracleSchema*>(Schema());
}

void TOracleLoad::WriteSchemaFilter(const QString& Value) {
    // one literal: an apostrophe, then anything but a lone apostrophe, then an apostrophe
    static const QRegularExpression KLiterals(QStringLiteral("^\\s*'(?:[^']|'')*'\\s*(?:,\\s*'(?:[^']|'')*'\\s*)*$"));
    // A value that is already a list of literals, such as 'HR','SCOTT', is kept as it is; anything
    // else, such as HR,SCOTT or an empty text, goes through OracleQuotedList first.
    FSchemaFilter = KLiterals.match(Value).hasMatch() ? Value : OracleQuotedList(Value);
    static const QRegularExpression KItem(QStringLiteral("'((?:[^']|'')*)'"));
    // The set holds the bare names for lookups, while FSchemaFilter holds the SQL text. Doubled
    // apostrophes are undone, so 'A''B' is stored as A'B.
    FSchemaFilterItems.clear();
    for (const QRegularExpressionMatch& M : KItem.globalMatch(FSchemaFilter))
        FSchemaFilterItems.insert(M.captured(1).replace(QLatin1String("''"), QLatin1String("'")));
}

// The compatible parameter can be set lower than the server's own version, so it is asked for
// separately. The server version remains the answer when the row is absent, its text is not
// recognised or the read fails; without a service name the result is svoNA.
TOracleVersion TOracleLoad::DBCompatLevel() {
    const TOracleConnection* Info = PhysicalConnect ? PhysicalConnect->LocalConnectInfo() : nullptr;
    if (!Info || Info->ReadServiceName().isEmpty()) return svoNA;
    TOracleVersion Result = PhysicalConnect->ServerVersion();
    try {
        TDbQuery& Q = OpenCatalog({QStringLiteral("Select value From sys.V$PARAMETER Where name = 'compatible'")});
        if (!Q.Eof()) {
            const TOracleVersion Compat = OracleVersionOfText(Q.Field(0).AsString());
            if (Compat != svoNA) Result = Compat;
        }
        Q.Close();
    } catch (const std::exception& Skipped) {
        // the server version stands
        LogSkipped("reading the compatibility level", Skipped);
    }
    return Result;
}

const std::vector<TOracleLoadStep>& TOracleLoad::Steps() {
    using L = TOracleLoad;
    // The two numbers are a step's places in the two kinds of load, and 0 leaves it out of that
    // one: users runs 18th in one and 17th in the other. The last flag says whether a false result
    // ends the load. Order matters: clusters stay in the table list while columns load and are
    // moved out afterwards, and the list is sorted both before and after that.
    static const std::vector<TOracleLoadStep> KSteps = {
        {"tablespaces", 1, 1, &L::LoadTablespaces, true},
        {"queues", 2, 2, &L::LoadQueues, true},
        {"tables", 3, 3, &L::LoadTables, true},
        {"clusters", 4, 4, &L::LoadClusters, true},
        {"sort tables", 5, 5, &L::SortTableList, true},
        {"columns", 6, 6, &L::LoadColumns, true},
        {"move clusters", 7, 7, &L::MoveClusters, true},
        {"sort tables again", 8, 8, &L::SortTableList, true},
        {"views", 9, 9, &L::LoadViews, true},
        {"view columns", 10, 10, &L::LoadViewColumns, true},
        {"constraints", 11, 11, &L::LoadConstraints, true},
        {"indexes", 12, 12, &L::LoadIndexes, true},
        {"foreign keys", 13, 13, &L::LoadForeignKeys, true},
        {"user-defined types", 14, 14, &L::LoadUDTs, true},
        {"procedures", 15, 15, &L::LoadProcedures, true},
        {"triggers", 16, 16, &L::LoadTriggers, true},
        // leftovers are told by their table's keys and triggers
        {"rebuild leftovers", 17, 0, &L::ReadRebuildLeftovers, false},
        {"users", 18, 17, &L::LoadUsers, true},
        {"schema list", 19, 18, &L::LoadSchemaList, false},
        {"roles", 20, 19, &L::LoadRoles, true},
        {"synonyms", 21, 20, &L::LoadSynonyms, true},
        {"sequences", 22, 21, &L::LoadSequences, true},
        {"permissions", 23, 22, &L::LoadPermissions, true},
        {"materialized views", 24, 0, &L::LoadMaterializedViews, true},
        {"materialized view logs", 25, 0, &L::LoadMaterializedViewLogs, true},
        {"database links", 26, 0, &L::LoadDBLinks, true},
        {"partitions", 27, 23, &L::LoadPartitions, true},
        {"log groups", 28, 0, &L::LoadLogGroups, true},
        {"index types", 29, 24, &L::LoadIndexTypes, true},
        {"transformations", 30, 0, &L::LoadTransformations, true},
        {"queues again", 31, 25, &L::LoadQueues, true},
        {"operators", 32, 26, &L::LoadOperators, true},
        {"object definitions", 33, 27, &L::LoadObjectDefinitions, true},
        {"dependencies", 34, 28, &L::LoadDependencies, false},
    };
    return KSteps;
}

// The pointers stay valid because Steps returns a static table. A new step needs a position for
// each kind of load it belongs to; steps with equal positions keep their table order.
std::vector<const TOracleLoadStep*> TOracleLoad::StepsOf(bool ForData) {
    std::vector<const TOracleLoadStep*> Result;
    for (const TOracleLoadStep& S : Steps())
        if ((ForData ? S.DataPos : S.SchemaPos) > 0) Result.push_back(&S);
    std::stable_sort(Result.begin(), Result.end(), [ForData](const TOracleLoadStep* A, const TOracleLoadStep* B) {
        return ForData ? A->DataPos < B->DataPos : A->SchemaPos < B->SchemaPos;
    });
    return Result;
}

// Returns false so that a caller can record the message and leave in one statement.
bool TOracleLoad::Failed(const QString& Message) {
    WriteErrorMsg(Message);
    return false;
}

bool TOracleLoad::PrepareSchema(bool ForData) {
    // A schema that is already set is filled as it stands, whatever its class; RunLoad checks the
    // class afterwards.
    if (Schema()) return true;
    // A data load takes the plain TOracleSchema, so only a schema load can fail on an unknown
    // version.
    std::unique_ptr<TOracleSchema> S =
        ForData ? std::make_unique<TOracleSchema>() : SchemaOfVersion(PhysicalConnect->ServerVersion());
    if (!S) return false;
    if (const TOracleConnection* Info = PhysicalConnect->LocalConnectInfo()) {
        S->ServerName = Info->ReadServerName();
        S->DatabaseName = Info->ReadServiceName();
    }
    // The names are set before this because S is empty once it has been moved.
    WriteSchema(std::move(S));
    return true;
}

bool TOracleLoad::LoadSchema() {
    return RunLoad(false);
}

bool TOracleLoad::LoadDataSchema() {
    return RunLoad(true);
}

bool TOracleLoad::RunLoad(bool ForData) {
    FFailure.clear();
    FOverflowSeen = false;
    // Entries left from an earlier run would otherwise mix with the objects of this one.
    for (TBaseList* L :
         {ForeignKeys.get(), Constraints.get(), ConstraintDependencies.get(), IndexDependencies.get(), Indexes.get()})
        L->Clear();
    ForeignKeyConstraints.clear();
    ConstraintIndexes.clear();
    if (!PhysicalConnect) return Failed(QStringLiteral("Internal Error - Database connection not created"));
    if (!PhysicalConnect->CheckUserPermissions()) {
        AddAlert(QStringLiteral("Not Enough Permissions"), esBad, QString());
        return Failed(QStringLiteral("Not Enough Permissions"));
    }
    if (!PhysicalConnect->ReOpen()) {
        const QString Msg = QStringLiteral("Unable to re-open server connection after checking permissions");
        AddAlert(Msg, esBad, QStringLiteral("schema list"));
        return Failed(Msg);
    }
    // a stop or an unknown level leaves nothing that could pass for a loaded schema
    if (StopLoad.load()) return Failed(KCancelled);
    if (!PrepareSchema(ForData)) return Failed(QStringLiteral("Unknown database server version"));
    TOracleSchema* S = OracleSchema();
    if (!S) return Failed(QStringLiteral("The schema to fill is not an Oracle schema"));
    const TOraclePhysicalConnect& P = *PhysicalConnect;
    S->SelectAnyTable = P.SelectAnyTable;
    S->SelectAnyDictionary = P.SelectAnyDictionary;
    S->CreateAnyTrigger = P.CreateAnyTrigger;
    S->ExecuteAnyProcedure = P.ExecuteAnyProcedure;
    S->ExecuteAnyType = P.ExecuteAnyType;
    S->SelectAnySequence = P.SelectAnySequence;
    S->DBARole = P.DBARole;
    S->SelectCatalogRole = P.SelectCatalogRole;
    S->ServerVersion = PhysicalConnect->ServerVerAsTxt(PhysicalConnect->ServerVersion());
    // Must come before the steps, so that they find the filter of this run; without connection
    // info it is built from an empty text.
    WriteSchemaFilter(P.ConnectInfo() ? P.ConnectInfo()->SchemaToInclude() : QString());
    if (StopLoad.load()) return Failed(KCancelled);
    for (const TOracleLoadStep* Step : StepsOf(ForData)) {
        if (!Step->Run) continue;
        const bool Ok = (this->*Step->Run)();
        // Tested before the result, so that a step cut short by a stop is reported as cancelled
        // and not as an error.
        if (StopLoad.load()) return Failed(KCancelled);
        // A step whose result is not tested, such as the schema list or the dependencies, may fail
        // and the load goes on. A false result with an empty FFailure is taken as a cancel.
        if (!Ok && Step->ResultTested) return Failed(FFailure.isEmpty() ? KCancelled : FFailure);
    }
    // Sorting waits until the last step has run, and the fill hook comes after it, so the hook
    // receives the sorted schema.
    SortSchema();
    if (S->FuncMapList && MapNames()) S->FuncMapList->SetMapNames(MapNames());
    FillSchemaDefs(S, LoadOptions, MapList());
    return true;
}

bool TOracleLoad::FillSchemaDefs(TSchema* ASchema, TOptions* ALoadOptions, TMapList* AMapList) {
    TOracleFillSchemaDefs Fill;
    {
        std::lock_guard Guard(FillLock());
        // The hook is copied under the lock and called outside it. A long fill then does not block
        // SetOracleFillSchemaDefs, and a hook that calls that function does not deadlock on the
        // non-recursive mutex.
        Fill = FillHook();
    }
    if (Fill) Fill(ASchema, ALoadOptions, AMapList);
    return true;
}

namespace {

// The dictionary hands most lists over in order already; a check is one pass, the sort many compares more. The
// check makes each item's key once, where the list's compare would make both keys of every pair.
void SortNameOwner(TBaseList* List) {
    QString Last;
    bool HasLast = false;
    for (int I = 0; I < List->Count(); ++I) {
        const auto* O = dynamic_cast<const TBaseObject*>(List->Items(I));
        if (!O) {
            // An item that is not a TBaseObject has no key, so the items on either side of it are
            // not compared with each other.
            HasLast = false;
            continue;
        }
        // The name comes first and the owner decides between equal names: EMP HR stands before EMP
        // SCOTT.
        QString Key = O->SortName() + u' ' + O->SortOWner();
        // The first descending pair hands the whole list to the full sort. Equal keys count as in
        // order.
        if (HasLast && LocaleCompareText(Last, Key) > 0) {
            List->SortNameOwnerList();
            return;
        }
        Last = std::move(Key);
        HasLast = true;
    }
}

} // namespace

bool TOracleLoad::SortSchema() {
    TOracleSchema* S = OracleSchema();
    if (!S) return true;
    SortNameOwner(S->Tables());
    S->SortTables();
    for (TBaseList* List : {S->Views(), S->Procedures(), S->Functions()}) {
        SortNameOwner(List);
        S->SortPermsAndProps(List);
    }
    // Users and roles have no owner in Oracle, so the name alone orders them.
    for (TBaseList* List : {S->Users(), S->Roles()}) {
        List->SortNameList();
        S->SortPermsAndProps(List);
    }
    return true;
}

bool TOracleLoad::SortTableList() {
    if (TOracleSchema* S = OracleSchema()) SortNameOwner(S->Tables());
    return true;
}

bool TOracleLoad::MoveClusters() {
    TOracleSchema* S = OracleSchema();
    TBaseList* Tables = S->Tables();
    // Runs from the end because a removal shifts only the items after it: taking out item 5 leaves
    // 0 to 4 in place for the rest of the loop.
    for (int I = Tables->Count() - 1; I >= 0; --I) {
        auto* Cluster = dynamic_cast<TOracleCluster*>(Tables->Items(I));
        if (!Cluster) continue;
        // out of the list and its name index, without freeing it
        const bool Owns = Tables->OwnsObjects;
        // Ownership is switched off only around the removal, so the cluster survives it while the
        // remaining tables keep their owner afterwards.
        Tables->OwnsObjects = false;
        Tables->RemoveByDict(Cluster->DisplayName(), false);
        Tables->OwnsObjects = Owns;
        // Covers a cluster that is still in the list after the removal by name; otherwise it would
        // stand in both lists.
        if (Tables->IndexOf(Cluster) >= 0) Tables->Extract(Cluster);
        S->Clusters()->AddDict(Cluster->DisplayName(), Cluster);
    }
    return true;
}

// Always returns true: a failure is logged, and the schema keeps the names read so far.
bool TOracleLoad::LoadSchemaList() {
    TOracleSchema* S = OracleSchema();
    try {
        S->SchemasList = PhysicalConnect->GetSchemaList();
        for (const QString& Name : S->SchemasList.split(u',', Qt::SkipEmptyParts)) {
            auto* Item = new TOraDBSchema;
            Item->WriteName(Name);
            Item->SchemaName = Name;
            S->Schemas()->Add(Item);
        }
    } catch (const std::exception& E) {
        // the schema names only help the filter pages
        LogSkipped("listing the schemas", E);
    }
    return true;
}

// There is one query for all catalog reads, so opening a statement ends the previous result.
// Finish with the rows, or copy what is needed from them, before calling this again. Bindings of
// the earlier statement are cleared.
TDbQuery& TOracleLoad::OpenCatalog(const QStringList& Lines) {
    TDbQuery& Q = *PhysicalConnect->Q();
    Q.Close();
    Q.SQL() = Lines;
    Q.Params().clear();
    Q.Open();
    return Q;
}

// Lead appears only together with a clause: with " AND " and a clause C the result is " AND C",
// and without a clause it is empty, so the statement stays valid either way.
QString TOracleLoad::ObjFilter(const QString& NameCol, const QString& OwnerCol, const QString& Lead) const {
    const QString Clause = PhysicalConnect->GetObjFilterQuery(NameCol, OwnerCol);
    return Clause.isEmpty() ? QString() : Lead + Clause;
}

// The text brings its own WHERE, so it fits only behind a statement that has none yet.
QString TOracleLoad::ColFilter(const QString& NameCol, const QString& OwnerCol) const {
    const QString Clause = PhysicalConnect->GetColFilterQuery(NameCol, OwnerCol);
    return Clause.isEmpty() ? QString() : QStringLiteral(" WHERE ") + Clause;
}

// True means that the caller should stop reading. CancelProcess is asked only on every tenth row,
// to keep the cost per row low.
bool TOracleLoad::RowProgress(const QString& Msg, int Row, int& Total, bool Grows) {
    if (Row % 10 != 0) return false;
    // For lists of unknown length the total is kept above the row: with Total at 1000, row 1000
    // raises it to 2000 and row 2500 to 3000. Total belongs to the caller and keeps the new value.
    while (Grows && Row >= Total)
        Total += 1000;
    return CancelProcess(Msg, Row, Total);
}

// Meant for the catch block of a step: the text goes to FFailure for RunLoad, and the returned
// false can be passed straight on. The shared query is closed because the exception may have left
// it open in the middle of a result.
bool TOracleLoad::FamilyFailed(const std::exception& E, const QString& Context) {
    FFailure = ExceptionText(E);
    CloseQuietly(PhysicalConnect->Q());
    AddAlert(FFailure, esBad, Context);
    return false;
}

void TOracleLoad::AddProperty(TBaseList* Properties, const QString& Parent, const QString& Owner, const QString& Type,
                              const QString& OwnerType, const QString& OwnerName, const QString& Comment) {
    // Once this returns, the new object can be reached only through Properties.
    auto* P = new TOracleExtendedProperty;
    P->Parent = Parent;
    P->ParentOwner = Owner;
    P->ParentType = Type;
    P->OwnerType = OwnerType;
    P->OwnerName = OwnerName;
    P->TypeDesc = OwnerType;
    P->PropValue = Comment;
    Properties->Add(P);
}
