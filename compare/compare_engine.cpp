/*
 * Runs one compare of two loaded schemas and files the outcome in the project's results. The
 * constructor borrows the project's options, connections and schemas and sets up a definition
 * converter per side. CompareSchemas then takes the options, converts the source if needed,
 * settles levels, maps and leftover tables, and walks the published lists of both schema classes
 * in step. A pair of lists goes through matching and CompareObjects into a result group; a list
 * with no counterpart becomes a not-supported group. A false return travels up through the walk,
 * stops the run and empties the results.
 */
#include "compare/compare_engine.h"

#include "compare/sync_engine_base.h"
#include "core/base/errors.h"
#include "core/base/prefetch.h"
#include "core/base/shared_routines.h"
#include "core/model/alert_list.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/options/options.h"
#include "core/project/base_project.h"
#include "core/project/message_bus.h"
#include "core/settings/base_connection.h"
#include "core/settings/map_list.h"
#include "core/sql/def_convert.h"
#include "schema/mapper/map_parser.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/sqlserver/sqlserver_schema.h"

namespace {

// The walk passes over these lists even when both schemas have them. The names are property names,
// compared with case.
bool IsSchemaInternalList(const QString& Name) {
    return Name == u"DependencyList" || Name == u"ComplexDependencyList" || Name == u"SchemaDependList";
}

// The level a model was loaded at: a model that was never converted carries no original level of its own.
int OriginalLevel(const TSchema* Schema) {
    // Zero counts as a recorded level; a negative value falls back to the current one. With -1
    // recorded and a current level of 2008 the answer is 2008.
    return Schema->OriginalSchemaLevel >= 0 ? Schema->OriginalSchemaLevel : Schema->SchemaLevel();
}

} // namespace

TCompareEngine::TCompareEngine(TSchemaCompareProject* Project) {
    if (!Project) throw EZelvoError(QStringLiteral("Unexpected compare failure, the project is not defined"));
    FCompareProject = Project;
    FOptions = Project->ReadOptions();
    FSourceCon = Project->ReadSourceConnection();
    FTargetCon = Project->ReadTargetConnection();
    FSourceSchema = Project->SourceSchema();
    FTargetSchema = Project->TargetSchema();
    const TMapList* ProjectMap = Project->ReadMapList();
    // Mapping counts as active only with a map list that is switched on and has at least one item.
    // The copy below is taken even when mapping is inactive, so FMapList is never null after
    // construction.
    FMappingActive = ProjectMap && ProjectMap->ReadActive() && ProjectMap->Count() > 0;
    FMapList = std::make_unique<TMapList>();
    if (ProjectMap) FMapList->Assign(ProjectMap);
    StripMapQuotes = false;

    // A side without a connection is treated as SQL Server. One Oracle side is enough to set
    // StripMapQuotes, which then holds for the whole engine, so the flag must be reset before this
    // runs.
    auto ComparerFor = [this](const TBaseConnection* Con) {
        const TLoadType Kind = Con ? Con->LoadType() : ltSQLServer;
        if (Kind == ltOracle) StripMapQuotes = true;
        return CreateDefConvert(Kind);
    };
    FSrcDefConvert = ComparerFor(FSourceCon);
    FTgtDefConvert = ComparerFor(FTargetCon);
    FMapParser = std::make_unique<TMapParser>();
    FStopConvert = false;

    // Without compare options both converters keep their own defaults. Otherwise the two get
    // identical settings, and Lang follows the class of the options rather than the connection of
    // the side, so both texts are read by the same rules.
    if (TBaseCompareOptions* C = CompareOptionsOf()) {
        for (TDefConvert* D : {FSrcDefConvert.get(), FTgtDefConvert.get()}) {
            D->IgnoreCase = C->IgnoreScriptCase();
            D->IgnoreComments = C->IgnoreComments();
            D->IgnoreCRLF = C->IgnoreCRLF();
            D->IgnoreTabs = C->IgnoreTabs();
            D->IgnoreWhiteSpace = C->IgnoreSpaces();
            D->HasOwnerMapping = FMappingActive;
            D->StrictDefinitionCompare = C->StrictDefinitionCompare();
            if (As<TSQLSvrCompareOptions>(C) || As<TOraCompareOptions>(C)) {
                D->IgnoreSetStatements = C->IgnoreSET_Statements();
                D->IgnoreWITH = C->IgnoreWithElement();
                D->IgnoreWITHOrder = C->IgnoreWithElementOrder();
            }
            if (As<TSQLSvrCompareOptions>(C)) {
                D->IgnoreSquareBrackets = C->IgnoreSquareBrackets();
                D->Lang = TDefConvert::LangSQLServer;
            } else if (const auto* Ora = As<TOraCompareOptions>(C)) {
                D->IgnoreDoubleQuotes = Ora->IgnoreDoubleQuotes();
                D->Lang = TDefConvert::LangOracle;
            } else {
                D->Lang = TDefConvert::LangMySQL;
            }
        }
    }
    // The project owns the new, empty results and drops its hold on the former ones. The engine
    // keeps no pointer of its own and asks the project each time, so a replacement is seen at
    // once.
    Project->SetCompareResults(std::make_unique<TCompareResults>());
}

TCompareEngine::~TCompareEngine() = default;

TCompareResults* TCompareEngine::CompareResults() const {
    return FCompareProject->CompareResults();
}

TBaseCompareOptions* TCompareEngine::CompareOptionsOf() const {
    return FOptions ? FOptions->ReadCompareOptions() : nullptr;
}

TBaseTableOptions* TCompareEngine::TableOptionsOf() const {
    return FOptions ? FOptions->ReadTableOptions() : nullptr;
}

bool TCompareEngine::LogResults() const {
    const TBaseCompareOptions* C = CompareOptionsOf();
    return C && C->LogResults();
}

bool TCompareEngine::ObjectNameCase() const {
    const TBaseCompareOptions* C = CompareOptionsOf();
    return C && C->IgnoreObjectNameCase();
}

void TCompareEngine::AddSourceAlert(const QString& Text) {
    if (FSourceSchema) FSourceSchema->SchemaAlerts()->AddAlert(esWarning, QString(), Text);
}

// False also when the project has no results at all, not only when ClearList reports it.
bool TCompareEngine::ClearResults() {
    TCompareResults* R = CompareResults();
    return R && R->ClearList();
}

void TCompareEngine::CancelCompare() {
    ClearResults();
}

// FPlanHits holds raw pointers to plans inside FPlans, so the two must be cleared together: a slot
// left filled would point at a destroyed plan. The plans and FRefTableFlags are dropped because
// they belong to one run's options and schemas.
void TCompareEngine::TakeCompareOptions() {
    FConverted = false;
    FPlanHits.fill(TPlanHit{});
    FPlans.clear();
    FRefTableFlags.reset();
    if (const TBaseCompareOptions* C = CompareOptionsOf()) {
        IgnoreValueCase = C->IgnoreScriptCase();
        IgnoreSpaces = C->IgnoreSpaces();
        IgnoreNameCase = C->IgnoreObjectNameCase();
        IgnoreTabs = C->IgnoreTabs();
        IgnoreCRLF = C->IgnoreCRLF();
        // Starts equal to IgnoreNameCase but is a separate flag: CompareSchemas turns this one on
        // for a MySQL target without touching the other.
        IgnoreMatchName = C->IgnoreObjectNameCase();
        const auto* Ora = As<TOraCompareOptions>(C);
        // One flag serves both dialects' quoting: under Oracle options it carries the double-quote
        // setting, otherwise the square-bracket one.
        IgnoreSqBracket = Ora ? Ora->IgnoreDoubleQuotes() : C->IgnoreSquareBrackets();
        IgnoreOwners = C->IgnoreOwners();
    }
    DataTypeChangeWarns = 0;
    DefaultChangeWarns = 0;
    HasFixedName = 0;
}

// The loader cannot tell a leftover of a table the target lacks from a table of the user's: it is one only when the
// source's table of that name could have made it. A leftover whose name has only its table's hash is matched only
// where no other table of either side has that hash; else it is kept, and said, and nothing is done with it.
void TCompareEngine::ConfirmRebuildLeftovers() {
    auto* Tgt = As<TBaseSchema>(FTargetSchema);
    auto* Src = As<TBaseSchema>(FSourceSchema);
    if (!Tgt || !Src) return;
    // A table is taken for a leftover by either mark: a digest, or a hash other than zero. Such
    // tables must not count as owners of a hash, or a leftover could be matched to another
    // leftover.
    const auto IsLeftover = [](const TBaseTable* T) { return !T->FRebuildDigest.isEmpty() || T->FRebuildNameHash; };
    for (TPersistent* Item : *Tgt->Tables()) {
        auto* L = As<TBaseTable>(Item);
        if (!L || !L->FRebuildLeftover) continue;
        if (L->FRebuildNameHash) {
            // Collects the distinct names that share the hash. Source tables count under any
            // owner, target tables only under the leftover's own. A table present on both sides
            // counts once: Orders in source and target gives one name and a match, while Orders
            // and Items with the same hash give two and no match.
            QStringList Names;
            for (const TBaseSchema* Side : {Src, Tgt})
                for (TPersistent* P : *Side->Tables())
                    if (auto* T = As<TBaseTable>(P);
                        T && !IsLeftover(T) && !Names.contains(T->ReadName()) &&
                        (Side == Src || T->ReadOwner() == L->ReadOwner()) &&
                        TBaseTable::RebuildNameHashOf(T->ReadName()) == L->FRebuildNameHash)
                        Names += T->ReadName();
            // A single candidate is still refused when a table was already recorded as there and
            // its name is another one. The text put in FRowsStay also keeps the search below from
            // running, so the leftover mark survives and no table is guessed.
            if (Names.size() != 1 || (L->FRebuildOfThere && Names.first() != L->FRebuildOf)) {
                L->FRebuildOf.clear();
                L->FRowsLacking = L->FRowCount;
                L->FRowsStay =
                    Names.isEmpty()
                        ? QStringLiteral("its table cannot be told from its name")
                        : QStringLiteral("its table cannot be told for certain: %1 share the hash in its name")
                              .arg(Names.join(QStringLiteral(", ")));
            } else {
                L->FRebuildOf = Names.first();
            }
        }
        // Reached with a table still to be found in the source. A digest is compared as a prefix
        // of the full name digest; without one the name itself decides, ignoring case. The loop
        // does not stop at a hit, so the last match stands.
        if (!L->FRebuildOfThere && L->FRowsStay.isEmpty()) {
            const TBaseTable* Of = nullptr;
            for (TPersistent* S : *Src->Tables())
                if (auto* T = As<TBaseTable>(S);
                    T && (L->FRebuildDigest.isEmpty() ? T->ReadName().compare(L->FRebuildOf, Qt::CaseInsensitive) == 0
                                                      : NameDigest(T->ReadName()).startsWith(L->FRebuildDigest)))
                    Of = T;
            // A matching name is not enough: the leftover must also hold the columns of that
            // source table. Failing either test, it loses its mark and is compared like an
            // ordinary table.
            if (!Of || !L->HoldsColumnsOf(*Of)) {
                // the user's own table, as any other only in the target
                L->FRebuildLeftover = false;
                continue;
            }
            // Takes the source's spelling, which may differ in case from the name recorded before,
            // or was known only by its digest.
            L->FRebuildOf = Of->ReadName();
        }
        if (L->InterruptedRebuild() && (!L->FRebuildOfThere || L->FRebuildNameHash))
            FTargetSchema->SchemaAlerts()->AddAlert(
                esFatal, TBaseTable::RebuildLeftoverHeader(),
                QStringLiteral("Within:%1 - %2").arg(L->ReadName(), L->RebuildLeftoverNote(L->ReadName())), -1,
                L->ReadName());
    }
}

void TCompareEngine::AlertIgnoredCategories() {
    const TBaseTableOptions* T = TableOptionsOf();
    if (!T) return;
    if (T->IgnoreIndexAndConstraintNames()) {
        AddSourceAlert(QStringLiteral("Ignoring Index and Constraint Names, any associated Extended Properties may "
                                      "not script correctly"));
        // This alert stands in for the list below: with names ignored, the categories get no
        // alerts of their own even if their options are set.
        return;
    }
    const std::pair<bool, const char*> Words[] = {
        {T->IgnoreDefaults(), "Defaults"},
        {T->IgnoreAllIndexesAndConstraints(), "All Index and Constraints"},
        {T->IgnoreIndexesAndConstraints(), "Index and Constraints"},
        {T->IgnoreCheckConstraints(), "Check Constraints"},
        {T->IgnoreForeignKeys(), "Foreign Keys"},
        {T->IgnoreBindings(), "Bindings"},
    };
    for (const auto& [Set, Word] : Words)
        if (Set) AddSourceAlert(QStringLiteral("Ignoring %1 ").arg(QLatin1StringView(Word)));
}

bool TCompareEngine::CompareSchemas() {
    TakeCompareOptions();
    // With neither schema there is nothing to report, so this ends without an error message. One
    // missing schema instead reaches the throw below, which the catch turns into ErrorMsg.
    if (!FSourceSchema && !FTargetSchema) {
        ClearResults();
        return false;
    }
    bool Result = false;
    try {
        if (!FStopConvert) ConvertSchema();
        if (!FSourceSchema || !FTargetSchema)
            throw EZelvoError(QStringLiteral("Unexpected compare failure, a schema is missing"));
        if (FOptions) {
            FOptions->WriteSourceOriginalLevel(OriginalLevel(FSourceSchema));
            FOptions->WriteTargetOriginalLevel(OriginalLevel(FTargetSchema));
        }
        // The list object survives from an earlier run on the same engine; its lines must not show
        // up in this one.
        if (FLogFile) FLogFile->clear();
        // Read after ConvertSchema, so these are the levels the models have now. The original
        // level stays that of the loaded model: a source loaded at 2000 and converted to 2008 has
        // 2008 here and 2000 in FSrcOriginalLevel.
        FSrcLevel = FSourceSchema->SchemaLevel();
        FTgtLevel = FTargetSchema->SchemaLevel();
        FSrcOriginalLevel = OriginalLevel(FSourceSchema);
        FSrcOwnerList = FSourceSchema->OwnerNameList();
        FTgtOwnerList = FTargetSchema->OwnerNameList();
        FSrcFileGroupList = FSourceSchema->FileGroupName();
        FTgtFileGroupList = FTargetSchema->FileGroupName();
        // For a MySQL target names are matched without case whatever the option says. This must
        // follow TakeCompareOptions, which would overwrite it.
        if (FTargetSchema->SchemaType() == ltMySQL) IgnoreMatchName = true;
        ValidateMapList();
        AlertIgnoredCategories();
        // Done before the walk, so that the leftover marks are settled by the time the tables are
        // matched and compared.
        ConfirmRebuildLeftovers();
        // An incomplete side does not stop the compare. The fatal alert goes to the schema that
        // lacks the lists, since the results alone cannot tell an unread object from an absent
        // one.
        for (TSchema* Side : {FSourceSchema, FTargetSchema})
            if (const QStringList Lists = SkippedLists(Side); !Lists.isEmpty())
                Side->SchemaAlerts()->AddAlert(
                    esFatal, QStringLiteral("Side incomplete"),
                    (Side == FSourceSchema
                         ? QStringLiteral("The source was read without some of its objects (%1): they show as missing, "
                                          "and a script drops no target object of their kind.")
                         : QStringLiteral("The target was read without some of its objects (%1): they show as "
                                          "missing, and a script would create them again."))
                        .arg(Lists.join(QStringLiteral(", "))));
        if (auto* Ora = As<TOracleSchema>(FTargetSchema))
            if (const TScriptOptions* SO = FOptions ? FOptions->ReadScriptOptions() : nullptr)
                Ora->MapPerms = SO->AllowAutoMap();
        // A snapshot, so it is taken after the flags and levels above are final; a change made to
        // them during the walk would go unnoticed.
        FRun = RunFactsNow();
        Result = WalkSchemaLists();
        if (Result && LogResults() && FLogFile && CompareResults())
            CompareResults()->LogFile = std::make_unique<QStringList>(*FLogFile);
    } catch (const std::exception&) {
        Result = Failed(std::current_exception());
    }
    // Runs after a caught error too. Facts left standing would be used by a later CompareObjects
    // call made outside a run.
    FRun.reset();
    // Groups are filed while they are being filled, so a stopped or failed run leaves partial ones
    // behind; they are discarded here.
    if (!Result) CancelCompare();
    return Result;
}

// Pairs the two classes' published properties by position, not by name, so the order in which the
// schema classes publish their lists matters. With 12 source and 10 target properties, indexes 0
// to 9 are paired and 10 and 11 are handled as source-only.
bool TCompareEngine::WalkSchemaLists() {
    TBaseList* Groups = CompareResults()->ResultGroups();
    const std::vector<TPropInfo>& PS = FSourceSchema->ClassType()->Props();
    const std::vector<TPropInfo>& PT = FTargetSchema->ClassType()->Props();
    // True means carry on, which covers properties that are no objects, are excluded by the
    // options or hold no list. Only a false from AddNotSupportedGroup would end the walk.
    auto OneSided = [this](const TPropInfo& P, TSchema* Schema, bool FromSource) {
        if (P.Kind() != TPropKind::Object || (FOptions && !FOptions->AllowCompare(P.Name(), P.Name(), QString())))
            return true;
        auto* List = As<TBaseList>(P.GetObject(Schema));
        return !List || AddNotSupportedGroup(List, FromSource);
    };
    const size_t Both = std::min(PS.size(), PT.size());
    for (size_t I = 0; I < std::max(PS.size(), PT.size()); ++I) {
        if (ProgramClosing()) return false;
        const TPropInfo* S = I < PS.size() ? &PS[I] : nullptr;
        const TPropInfo* T = I < PT.size() ? &PT[I] : nullptr;
        if (I >= Both) {
            if (S && S->Stored() && !OneSided(*S, FSourceSchema, true)) return false;
            if (T && T->Stored() && !OneSided(*T, FTargetSchema, false)) return false;
            continue;
        }
        if (S->Stored() && T->Stored()) {
            if (S->Kind() != TPropKind::Object) continue;
            auto* SL = As<TBaseList>(S->GetObject(FSourceSchema));
            auto* TL = As<TBaseList>(T->GetObject(FTargetSchema));
            // Diagrams of a SQL Server source from before 2005 are not compared with those of a
            // target above 2000. A 2000 source against a 2008 target files the source's diagrams
            // as not supported and leaves the target's out.
            if (FSrcOriginalLevel < 2005 && OriginalLevel(FTargetSchema) > 2000 &&
                FSourceSchema->SchemaType() == ltSQLServer && SL && TL && SL->ListName == u"Diagrams") {
                if (!AddNotSupportedGroup(SL, true)) return false;
                continue;
            }
            // Two lists at the same position are compared only if they also carry the same list
            // name; otherwise the position is passed over. Without options no list is excluded.
            if (SL && TL && SL->ListName == TL->ListName && !IsSchemaInternalList(S->Name()) &&
                (!FOptions || FOptions->AllowCompare(S->Name(), T->Name(), SL->ListName)))
                if (!CompareObjectList(SL, TL, Groups)) return false;
        } else if (S->Stored()) {
            if (!OneSided(*S, FSourceSchema, true)) return false;
        } else if (T->Stored()) {
            if (!OneSided(*T, FTargetSchema, false)) return false;
        }
    }
    return true;
}

bool TCompareEngine::AddNotSupportedGroup(TBaseList* List, bool FromSource) {
    auto* Group = new TCompareResultGroup;
    Group->ObjectType = List->ListName;
    Group->NotSupportedGroup = true;
    CompareResults()->ResultGroups()->Add(Group);
    Group->Results()->Reserve(List->Count());
    for (TPersistent* Item : *List) {
        auto* Obj = As<TBasicObject>(Item);
        if (!Obj) continue;
        auto R = std::make_unique<TCompareResult>();
        (FromSource ? R->Source : R->Target) = Obj;
        if (!CompareObjects(R.get(), List->ListName)) break;
        Group->Results()->Add(R.release());
    }
    return true;
}

bool TCompareEngine::CompareObjectList(TBaseList* SourceList, TBaseList* TargetList, TBaseList* Groups) {
    if (!SourceList || !TargetList) {
        if (!SourceList && !TargetList)
            AddSourceAlert(QStringLiteral("An object category failed to load source and target"));
        else if (!SourceList)
            AddSourceAlert(QStringLiteral("Unexpected empty Source object list ") + TargetList->ListName);
        else
            AddSourceAlert(QStringLiteral("Unexpected empty Target object list ") + SourceList->ListName);
        return false;
    }
    auto* Group = new TCompareResultGroup;
    Group->ObjectType = SourceList->ListName;
    Groups->Add(Group);

    // With one side empty there is nothing to match, so the other side's objects are filed
    // directly. No source objects and five in the target give five results with Target set and
    // Source null.
    if (SourceList->Count() == 0 || TargetList->Count() == 0) {
        Group->Modified = true;
        const bool FromSource = SourceList->Count() > 0;
        Group->Results()->Reserve(FromSource ? SourceList->Count() : TargetList->Count());
        for (TPersistent* Item : FromSource ? *SourceList : *TargetList) {
            auto* Obj = As<TBasicObject>(Item);
            if (!Obj) continue;
            auto R = std::make_unique<TCompareResult>();
            (FromSource ? R->Source : R->Target) = Obj;
            if (!CompareObjects(R.get(), SourceList->ListName)) return false;
            Group->Results()->Add(R.release());
        }
        return true;
    }
    // Looks at the first items only, which exist because empty lists were handled above. Lists of
    // other kinds of object keep their empty group, and the walk goes on.
    if (!As<TBaseObject>(SourceList->Items(0)) || !As<TBaseObject>(TargetList->Items(0))) return true;

    TOrderList Pairs;
    if (SourceList->ListName == u"Schemas")
        MatchSchemas(SourceList, TargetList, Pairs);
    else if (!MatchObjects(SourceList, TargetList, Pairs))
        return false;

    const bool Log = LogResults();
    Group->Results()->Reserve(int(Pairs.size()));
    for (const TOrderItem& Pair : Pairs) {
        // The next pair is on its way from memory while this one is compared: an object and what the read made
        // right after it.
        if (&Pair != &Pairs.back()) {
            // The pairs lie next to each other in a vector, so the address after this one is the
            // next pair; the test above keeps it from running past the last.
            PrefetchSpan((&Pair + 1)->Source, kModelObjectSpan);
            PrefetchSpan((&Pair + 1)->Target, kModelObjectSpan);
        }
        auto R = std::make_unique<TCompareResult>();
        R->Source = Pair.Source;
        R->Target = Pair.Target;
        // On a stop the unfinished result is freed by its unique_ptr; results added earlier stay
        // in the group until CompareSchemas clears them.
        if (!CompareObjects(R.get(), SourceList->ListName)) return false;
        // Logs at most one pair per group, since Group->Modified is updated further down and shuts
        // this off. For pair A and B in Tables the line reads "from Source Tables from Target
        // Tables Src Item: A Tgt Item: B", before SaveLogData adds its ending.
        if (!Group->Modified && Log && R->Status == osModified) {
            QString Line;
            if (R->Source) Line += QStringLiteral("from Source ") + SourceList->ListName + u' ';
            if (R->Target) {
                QString Piece = QStringLiteral(" from Target ") + TargetList->ListName + u' ';
                while (Piece.startsWith(u' '))
                    Piece.remove(0, 1);
                Line += Piece;
            }
            if (R->Source) Line += QStringLiteral("Src Item: ") + R->Source->DisplayName();
            if (R->Target) Line += QStringLiteral(" Tgt Item: ") + R->Target->DisplayName();
            SaveLogData(nullptr, nullptr, Line, QString(), QString());
        }
        // A mere difference in column order leaves the group unmarked, though the result itself
        // keeps that status. Once set, the mark is not taken back by later equal pairs.
        Group->Modified = Group->Modified || (R->Status != osSame && R->Status != osColOrderDiffers);
        Group->Results()->Add(R.release());
    }
    return true;
}

// Rethrowing is how the stored exception gets its type back. EZelvoError is tried first so that
// its own message is used; other standard exceptions give what(), read as UTF-8. Returning false
// lets a catch block return the call directly.
bool TCompareEngine::Failed(std::exception_ptr E) {
    try {
        std::rethrow_exception(E);
    } catch (const EZelvoError& X) {
        FErrorMsg = X.Message();
    } catch (const std::exception& X) {
        FErrorMsg = QString::fromUtf8(X.what());
    }
    return false;
}

void TCompareEngine::SaveLogData(const TPropInfo* PropInfoS, const TPropInfo* PropInfoT, const QString& ListName,
                                 const QString& Src, const QString& Tgt) {
    // Builds up one line: list Tables, property Owner on both sides and values dbo and sales end
    // in "{dbo - sales}" after the names. Passing the texts to a single arg() call keeps a "%1"
    // inside a value from being taken as a place marker.
    QString Text = ListName + u':';
    if (PropInfoS) Text = QStringLiteral("%1 Src:%2 ").arg(Text, PropInfoS->Name());
    if (PropInfoT) Text = QStringLiteral("%1 Tgt:%2").arg(Text, PropInfoT->Name());
    // Values are cut to their first 20 characters, so two long texts that differ later look equal
    // in the log.
    Text = QStringLiteral("%1 {%2 - %3}").arg(Text, Src.left(20), Tgt.left(20));
    // Created with the first line, so LogFile() stays null as long as nothing has been logged.
    if (!FLogFile) FLogFile = std::make_unique<QStringList>();
    FLogFile->append(Text);
}
