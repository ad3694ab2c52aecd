/*
 * Gives the server loaders their common base: the virtual open and load steps here do no server
 * work, while the helpers for alerts, defaults, progress and name mapping are complete. Alerts
 * collect in one list that lives as long as the loader. A map list has to be set through
 * WriteMapList before MapDef, since that call builds the name pairs the parser uses. The schema
 * stays with the loader until it is taken or released.
 */
#include "connect/base_load.h"

#include "core/base/errors.h"
#include "core/model/alert_list.h"
#include "core/model/base_table.h"
#include "core/model/schema.h"
#include "core/settings/map_list.h"
#include "platform/dac/db_error.h"
#include "platform/dac/db_query.h"
#include "schema/mapper/data_map_list.h"

namespace {

bool IsNullValue(const QVariant& Value) {
    return !Value.isValid() || Value.isNull();
}

bool IsAlerted(TErrorState State) {
    return State == esFatal || State == esBad || State == esWarning;
}

} // namespace

TLoad::TLoad(TBasePhysicalConnect* APhysicalConnect)
    : PhysicalConnect(APhysicalConnect), FMapParser(std::make_unique<TMapParser>()),
      FSchemaAlerts(std::make_unique<TAlertList>()) {
    Trace(1803);
}

TLoad::~TLoad() {
    Trace(1804);
    FSchemaAlerts->Clear();
}

void TLoad::WriteOpenConnection_Results(const QString& Value) {
    Trace(1811);
    FOpenConnection_Results = Value;
}

bool TLoad::OpenConnection(TBaseConnection* Connect) {
    Trace(1814);
    return Connect != nullptr;
}

bool TLoad::LoadSchema() {
    Trace(1807);
    return false;
}

bool TLoad::LoadDataSchema() {
    Trace(1806);
    return false;
}

// Answers true although nothing is filled, unlike the two load steps above, so a loader with no
// definitions to add need not override it.
bool TLoad::FillSchemaDefs(TSchema*, TOptions*, TMapList*) {
    return true;
}

// The tick difference is unsigned, so it survives a wrap: last event at 4294967290 and now 10
// gives 16, still under 20. With the last event 250 ms ago, a Total of 10 stays silent while a
// Total of 1 sends.
bool TLoad::CancelProcess(const QString& Msg, int Count, int Total) {
    if (StopLoad.load()) return true;
    const auto Now = quint32(Clock());
    if (!OnProcess) return false;
    const quint32 Since = Now - FEventMsgTime;
    if (FEventSent && Total > 1 && Since < 300) return false;
    if (FEventSent && Since < 20) return false;
    FEventMsgTime = Now;
    FEventSent = true;
    OnProcess(Msg, Count, Total, rsProgress);
    // Read again because the handler may have asked for the stop during the event.
    return StopLoad.load();
}

QVariant TLoad::NullCheck(const QVariant& Value, const QVariant& Default, TErrorState AErrorState,
                          const QString& AErrorMsg) {
    if (!IsNullValue(Value)) return Value;
    if (IsAlerted(AErrorState)) AddAlert(AErrorMsg, AErrorState, QStringLiteral("Value Assign"));
    return Default;
}

QVariant TLoad::NullCheck(const TDbField& Value, const QVariant& Default, TErrorState, const QString&) {
    try {
        if (!Value.IsNull()) return Value.AsVariant();
    } catch (const EDbError& E) {
        // A value the driver cannot read counts as missing: the default stands.
        LogSkipped("reading a value", E);
    }
    return Default;
}

// Goes through text, so " 42 " gives 42, while "12.5" gives the default without an alert.
qint64 TLoad::NullCheck64(const QVariant& Value, qint64 Default, TErrorState AErrorState, const QString& AErrorMsg) {
    if (IsNullValue(Value)) {
        if (IsAlerted(AErrorState)) AddAlert(AErrorMsg, AErrorState, QString());
        return Default;
    }
    bool Ok = false;
    const qint64 Result = Value.toString().trimmed().toLongLong(&Ok);
    return Ok ? Result : Default;
}

void TLoad::AlertInterruptedRebuild(const TBaseTable& Leftover, const QString& Name) {
    if (!Leftover.InterruptedRebuild()) return;
    AddAlert(Leftover.RebuildLeftoverNote(Name), esFatal, Name);
    // The last item is the one AddAlert has just filed, so nothing may be added between the two
    // steps.
    if (FSchemaAlerts && FSchemaAlerts->Count() > 0)
        FSchemaAlerts->AlertItem(FSchemaAlerts->Count() - 1)->Header = TBaseTable::RebuildLeftoverHeader();
}

void TLoad::MeasureRebuildLeftover(TBaseTable& Leftover, const TBaseTable* Own,
                                   const std::function<qint64(const QString&)>& Number, const QString& CountSql,
                                   const QString& AnySql, const QString& LackingSql) {
    TBaseTable& L = Leftover;
    L.FRebuildLeftover = true;
    L.FRebuildOfThere = Own != nullptr;
    L.FRowCount = Number(CountSql);
    // whether the table has a row needs one of them, not a count of all
    const qint64 Filled = Own ? Number(AnySql) : 0;
    // A failed query gives -1, which does not count as empty; a missing Own gives 0, which does.
    L.FRebuildOfEmpty = Filled == 0;
    // With 5 leftover rows and an empty Own all 5 are lacking, with no third query. An unknown
    // count of -1 is passed on as -1. If only the AnySql query failed, FRowsLacking keeps the
    // value it had.
    if (L.FRowCount == 0)
        L.FRowsLacking = 0;
    else if (Filled == 0 || L.FRowCount < 0)
        L.FRowsLacking = L.FRowCount;
    else if (Filled > 0)
        L.FRowsLacking = Number(LackingSql);
    // Tests against 0 rather than above it, so an unknown count of -1 also keeps the rows where
    // they are.
    if (Own && L.FRebuildOfEmpty && L.FRowsLacking != 0 && Own->Triggers() && Own->Triggers()->Count() > 0)
        L.FRowsStay = QStringLiteral("%1 has triggers, which rows put back would fire").arg(Own->ReadName());
}

void TLoad::AddAlert(const QString& Msg, TErrorState AErrorState, const QString& ObjectName) {
    Trace(1801);
    if (!FSchemaAlerts) return;
    TAlertListItem* Item = FSchemaAlerts->Add();
    Item->Msg = QStringLiteral("Within:%1 - %2").arg(ObjectName, Msg);
    Item->AlertType = AErrorState;
    Item->ObjectName = ObjectName;
}

// IgnoreOwner lets a definition through without an active map. The MySQL branch uses only Def, the
// name pairs and the schema list; the other arguments count for the other kinds alone.
QString TLoad::MapDef(const QString& Def, TCvtType DefType, bool UseQuoteDelims, bool IgnoreOwner, bool IgnoreAll,
                      const QString& ExpectedOwner, const QString& ExpectedName) {
    Trace(1808);
    if ((!MapActive() && !IgnoreOwner) || !FMapParser) return QString();
    if (DefType == ctMySQL) {
        FMapParser->ConvertForMap(Def, ctMySQL, false, FMapNames.get(), &FSchemaList);
    } else {
        bool HasCreate = false;
        FMapParser->ProcessObject(DefType, UseQuoteDelims, Def, FMapNames.get(), IgnoreOwner, IgnoreAll, ExpectedOwner,
                                  DefType == ctSqlSvr ? QString() : ExpectedName, &FSchemaList, 0, HasCreate, QString(),
                                  false);
    }
    return FMapParser->ProcessedScript;
}

QString TLoad::FixDefName(const QString& Def, const QString& OrgOwner, const QString& NewName) {
    return FMapParser->DefinitionNameFixUp(Def, NewName, OrgOwner);
}

// The pairs are copies of the names, so a later change to the map list shows only after another
// WriteMapList.
std::unique_ptr<TMapName> TLoad::CreateMapNames(const TMapList* Value) {
    auto Names = std::make_unique<TMapName>();
    if (!Value) return Names;
    for (int I = 0; I < Value->Count(); ++I) {
        const TMapItem* Item = Value->GetItem(I);
        TMapNameItem* Pair = Names->Add();
        Pair->SrcName = Item->ReadSourceName();
        Pair->TgtName = Item->ReadTargetName();
    }
    return Names;
}

void TLoad::WriteSchema(std::unique_ptr<TSchema> Value) {
    Trace(1812);
    FSchema = std::move(Value);
}

// Taken and FSchema hold the same pointer until the next call releases it, so nothing that can
// throw or return may come between. A second call gives null.
std::unique_ptr<TSchema> TLoad::TakeSchema() {
    std::unique_ptr<TSchema> Taken(FSchema.get());
    WriteSchemaReleased(true);
    return Taken;
}

void TLoad::WriteSchemaReleased(bool Value) {
    Trace(1813);
    FSchemaReleased = Value;
    // Releasing without freeing is what prevents a double delete; false changes the flag alone.
    if (Value) (void)FSchema.release();
}

// Text and flag move together here, and an empty text clears the error; WriteHasError changes the
// flag and leaves the text.
void TLoad::WriteErrorMsg(const QString& Value) {
    Trace(1808);
    FErrorMsg = Value;
    FHasError = !Value.isEmpty();
}

void TLoad::WriteHasError(bool Value) {
    Trace(1809);
    FHasError = Value;
}

void TLoad::WriteMapList(TMapList* Value) {
    Trace(1810);
    FMapList = Value;
    if (FMapList && FMapList->ReadActive()) FMapNames = CreateMapNames(FMapList);
}

bool TLoad::MapActive() const {
    Trace(1805);
    return FMapList && FMapList->ReadActive();
}
