/*
 * Works out which objects of a loaded schema depend on which others and hands the schema two lists
 * of TDependency entries, one general and one for owning schemas. Load drives the run in a fixed
 * order: it fills sorted look-up lists from names to objects, sends definition texts and scripts
 * made up for tables through an extractor, sorts the names that come back, and resolves them
 * against the look-up lists. Links known from the objects themselves, such as foreign keys, column
 * types and roles, are then added, and duplicates are dropped before the hand-over. CvtTo decides
 * throughout how names are spelled, how IDs are formed and which extractor runs. A step that fails
 * leaves its label in FErrMsg, and the run either goes on with gaps or stops without writing the
 * lists.
 */
#include "compare/complex_depend_analysis.h"

#include "compare/keyword_depend_extract.h"
#include "compare/ora_depend_extract.h"
#include "compare/token_depend_extract.h"
#include "core/base/errors.h"
#include "core/base/text_rules.h"
#include "core/model/alert_list.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/definition.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"
#include "core/options/load_options.h"
#include "core/options/options.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"

#include <QHash>
#include <QMetaProperty>

#include <algorithm>
#include <climits>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace {

// Upper bound of THLog: once 500 codes are held, Trace drops the oldest before it appends, so a
// long run keeps its latest codes.
constexpr int kTraceKeep = 500;

// A step that failed: its label is the whole message.
struct EStepFailed {
    // The struct does not derive from std::exception, so it passes through the std::exception
    // handlers on its way up and is caught by its own type in Load. When the label is empty, the
    // step that catches it uses its own label.
    QString Label;
};

// Looks the property up by name at run time, so a caller can ask for one that just some classes
// declare. A class without it gives an empty string, which the callers treat as nothing to add.
QString PropText(const TPersistent* Obj, const char* Name) {
    const QMetaObject* meta = Obj->metaObject();
    const int index = meta->indexOfProperty(Name);
    return index < 0 ? QString() : meta->property(index).readOnGadget(Obj).toString();
}

// A null list counts as empty and items that are not a TBaseObject are passed over. There is no
// early exit: a callback that has to stop keeps its own flag and returns at once for the remaining
// items.
template <class Fn> void ForEach(const TBaseList* List, Fn fn) {
    if (!List) return;
    for (TPersistent* item : *List)
        if (auto* obj = dynamic_cast<TBaseObject*>(item)) fn(obj);
}

// A schema qualified name for the Oracle look-up: every part upper-cased and in double quotes.
QString OracleSearchForm(const QString& Name, const QString& Owner) {
    // A name that already holds a quote is taken as finished: it is neither upper-cased nor given
    // the owner.
    if (Name.contains(u'"')) return Name;
    QStringList parts = Name.split(u'.');
    for (QString& p : parts)
        p = u'"' + UpperCase(p) + u'"';
    // The owner is put in front of one-part names only: emp with owner scott gives "SCOTT"."EMP",
    // while hr.emp gives "HR"."EMP" whatever the owner is.
    if (parts.size() == 1 && !Owner.isEmpty()) parts.prepend(u'"' + UpperCase(Owner) + u'"');
    return parts.join(u'.');
}

// Empties List without freeing its items and hands them over in their order.
std::vector<TPersistent*> TakeAll(TBaseList& List) {
    std::vector<TPersistent*> items(List.begin(), List.end());
    // Ownership is switched off around Clear because the vector still points to the items, and
    // restored afterwards so that items added back are owned as before. From here on the caller
    // has to add each item to a list or delete it.
    const bool owned = List.OwnsObjects;
    List.OwnsObjects = false;
    List.Clear();
    List.OwnsObjects = owned;
    return items;
}

// By referencing ID, then referenced ID (the order of SortDependencyIDList), keeping the order of equal entries:
// the keys are read once per entry, not once per comparison.
void SortByIDs(TBaseList& List) {
    struct TKeyed {
        qint64 Key;
        TPersistent* Item;
    };
    std::vector<TKeyed> keyed;
    keyed.reserve(size_t(List.Count()));
    for (TPersistent* p : TakeAll(List)) {
        const auto* d = dynamic_cast<const TDependency*>(p);
        // The referencing ID fills the upper 32 bits; the referenced ID is shifted by INT_MIN to
        // lie between 0 and 2^32-1. The pair 5 and -3 gives (5 << 32) + 2147483645. Without the
        // shift a negative referenced ID, as RoleSchemaDeps stores, would borrow from the upper
        // half and sort under referencing ID 4. Items that are not a TDependency get key 0.
        const qint64 key = d ? (qint64(d->ReferencingID) << 32) + (qint64(d->ReferencedID) - qint64(INT_MIN)) : 0;
        keyed.push_back({key, p});
    }
    // Stability matters to RemoveDuplicates, which keeps the first of several equal pairs and with
    // it that entry's DependType.
    std::stable_sort(keyed.begin(), keyed.end(), [](const TKeyed& a, const TKeyed& b) { return a.Key < b.Key; });
    for (const TKeyed& k : keyed)
        List.Add(k.Item);
}

} // namespace

// ---- look-up list ----

void TComplexDependAnalysis::TLookupList::Add(const QString& Name, TBaseObject* Obj) {
    FItems.push_back({Name.toCaseFolded(), Obj});
    // The new entry sits at the end, so the order no longer holds; until Sort runs again, Find
    // scans the list instead of using a binary search.
    FSorted = false;
}

// Entries with equal keys stay in the order they were added, so a table loaded before a view of
// the same name is the one Find returns.
void TComplexDependAnalysis::TLookupList::Sort() {
    std::stable_sort(FItems.begin(), FItems.end(), [](const TEntry& a, const TEntry& b) { return a.Key < b.Key; });
    FSorted = true;
}

void TComplexDependAnalysis::TLookupList::Clear() {
    FItems.clear();
    FSorted = false;
}

// Ignores case, since keys and search name are folded alike. Both the scan and the binary search
// return the earliest added of several equal entries, or null when the name is missing.
TBaseObject* TComplexDependAnalysis::TLookupList::Find(const QString& Name) const {
    const QString key = Name.toCaseFolded();
    if (!FSorted) {
        for (const TEntry& e : FItems)
            if (e.Key == key) return e.Obj;
        return nullptr;
    }
    auto it = std::lower_bound(FItems.begin(), FItems.end(), key,
                               [](const TEntry& e, const QString& k) { return e.Key < k; });
    return it != FItems.end() && it->Key == key ? it->Obj : nullptr;
}

// ---- the analysis ----

TComplexDependAnalysis::TComplexDependAnalysis() {
    Trace(6501);
}

TComplexDependAnalysis::~TComplexDependAnalysis() = default;

void TComplexDependAnalysis::Trace(qint32 Code) {
    if (THLog.size() >= kTraceKeep) THLog.removeFirst();
    THLog.append(Code);
}

void TComplexDependAnalysis::Fail(const QString& Label) {
    FErrMsg = Label;
}

// The spelling used as a look-up key. EntryRefName gives the spelling stored in a dependency,
// which on Oracle keeps the case of the quoted name instead of upper-casing it.
QString TComplexDependAnalysis::EntryName(const TBaseObject* Obj) const {
    return CvtTo == ctOracle ? UpperCase(Obj->OraQuotedName()) : Obj->DisplayName();
}

QString TComplexDependAnalysis::EntryRefName(const TBaseObject* Obj) const {
    return CvtTo == ctOracle ? Obj->OraQuotedName() : Obj->DisplayName();
}

// Gives an Oracle target without an ID the number that an object of that name would hash to; an ID
// other than 0, or one for another database type, is returned unchanged.
int TComplexDependAnalysis::ResolveID(int ID, const QString& Name) const {
    if (CvtTo != ctOracle || ID != 0) return ID;
    // The loaders' own ID hash, so hashed IDs meet the loaded ones.
    TBaseObject probe;
    probe.UseOraName = true;
    const QString upper = UpperCase(Name);
    // Finds the end of a quoted owner. For "HR"."EMP" the match is at 3, so the owner is the two
    // characters from 1, HR, and the name is the rest from 5 with its quotes removed, EMP.
    const qsizetype dot = upper.indexOf(QStringLiteral("\"."));
    if (upper.startsWith(u'"') && dot > 0) {
        probe.WriteOwner(upper.mid(1, dot - 1));
        probe.WriteName(upper.mid(dot + 2).remove(u'"'));
    } else {
        // Without a quoted owner in front, the whole text counts as the name and the probe gets no
        // owner.
        probe.WriteName(QString(upper).remove(u'"'));
    }
    return probe.OraID();
}

// The counterpart of ResolveID for an object at hand: an Oracle object whose ID is 0 is identified
// by its name hash, so both ends of a dependency are numbered by the same scheme.
int TComplexDependAnalysis::ObjectID(const TBaseObject* Obj) const {
    return CvtTo == ctOracle && Obj->ID == 0 ? Obj->OraID() : Obj->ID;
}

// Builds a new extractor per call, because AddExtractorResults credits all the names an extractor
// holds to one object. Oracle comes first and ignores the load options; elsewhere the legacy
// option picks TDependencyExtract, and missing options lead to TDependencyExtract2.
std::unique_ptr<TBaseDependencyExtract> TComplexDependAnalysis::GenerateDA() const {
    if (CvtTo == ctOracle) return std::make_unique<TOraDependencyExtract>(CvtTo);
    const TBaseLoadOptions* load = FLoadOptions ? FLoadOptions->LoadOptions() : nullptr;
    if (load && load->LegacyDependManager()) return std::make_unique<TDependencyExtract>(CvtTo);
    return std::make_unique<TDependencyExtract2>(CvtTo);
}

// Adds to what List already holds, so several kinds of object can share one list. Load passes Sort
// as true with the last of a group, which saves sorting after each part.
void TComplexDependAnalysis::LoadIntoList(TLookupList& List, const TBaseList* Objects, bool Sort) {
    Trace(6503);
    try {
        ForEach(Objects, [&](TBaseObject* o) { List.Add(EntryName(o), o); });
        // Runs even when Objects is null, so a group whose last list is missing still ends up
        // sorted.
        if (Sort) List.Sort();
    } catch (const std::exception&) {
        throw EStepFailed{QStringLiteral("CA Load Into SL:")};
    }
}

// Links objects to the schema that owns them, in SchemaDList and not in DependList. FSchemaList
// has to be filled first; while it is empty there is nothing to do.
void TComplexDependAnalysis::SchemaDeps(const TBaseList* Objects) {
    Trace(6504);
    if (FSchemaList.Count() == 0) return;
    try {
        ForEach(Objects, [&](TBaseObject* o) {
            // The Oracle keys in FSchemaList are built from quoted names, so the bare owner needs
            // quotes to match. Case is no concern, since Find folds it.
            const QString owner = CvtTo == ctOracle ? u'"' + o->ReadOwner() + u'"' : o->ReadOwner();
            if (TBaseObject* schema = FSchemaList.Find(owner)) SaveDep(o, schema, dtSchema, SchemaDList.get());
        });
    } catch (const std::exception&) {
        throw EStepFailed{QStringLiteral("CA Save Dep 1:")};
    }
}

void TComplexDependAnalysis::SaveDep(TBaseObject* A, TBaseObject* B, TDepType Type, TBaseList* Into) {
    Trace(6505);
    // On SQL Server a pair is dropped if either ID is -1 or both are equal, so a procedure that
    // calls itself gets no entry. Other database types record the pair.
    if (CvtTo == ctSqlSvr && (A->ID == -1 || B->ID == -1 || A->ID == B->ID)) return;
    // The list takes over the entry at the end of the method; until then the unique_ptr frees it
    // if reading a name or an ID throws.
    auto dep = std::make_unique<TDependency>();
    dep->ReferencingID = ObjectID(A);
    dep->ReferencingName = EntryRefName(A);
    dep->ReferencedID = ObjectID(B);
    dep->ReferencedName = EntryRefName(B);
    dep->DependType = Type;
    (Into ? Into : DependList.get())->Add(dep.release());
}

// For targets known by ID and name without a look-up, such as a column's default or a foreign
// key's table. BName is stored as given, and on Oracle an ID of 0 is replaced by the hash of that
// name.
void TComplexDependAnalysis::SaveDep(TBaseObject* A, int BID, const QString& BName, TDepType Type) {
    Trace(6506);
    if (CvtTo == ctSqlSvr && (A->ID == -1 || BID == -1 || A->ID == BID)) return;
    auto dep = std::make_unique<TDependency>();
    dep->ReferencingID = ObjectID(A);
    dep->ReferencingName = EntryRefName(A);
    dep->ReferencedID = ResolveID(BID, BName);
    dep->ReferencedName = BName;
    dep->DependType = Type;
    DependList->Add(dep.release());
}

bool TComplexDependAnalysis::ProcessDefinitions(const TBaseList* Objects) {
    Trace(6507);
    try {
        // Cleared by the first object that fails; the callback then skips the rest, and Load gives
        // up the run.
        bool ok = true;
        ForEach(Objects, [&](TBaseObject* o) {
            if (!ok) return;
            std::unique_ptr<TBaseDependencyExtract> e = GenerateDA();
            if (auto* def = dynamic_cast<TBaseDefinition*>(o)) e->ProcessObject(true, def->FilledDefinition());
            ok = AddExtractorResults(o, *e);
        });
        return ok;
    } catch (const std::exception&) {
        Fail(QStringLiteral("CA Process Schema List:"));
        return false;
    }
}

// Turns the extractor's tables, functions and data types into entries of the three name lists,
// with Obj as the object that uses them. The names stay unresolved here, because the look-up is
// cheaper once all of them are gathered and sorted.
bool TComplexDependAnalysis::AddExtractorResults(TBaseObject* Obj, const TBaseDependencyExtract& E) {
    Trace(6508);
    try {
        const auto append = [&](TNameList& into, const TStringList& names) {
            try {
                for (const QString& n : names.Lines()) {
                    QString name = n;
                    if (CvtTo == ctOracle) {
                        name = UpperCase(name);
                    } else if (CvtTo == ctMySQL) {
                        // Keeps the part after the last dot, without backticks: `shop`.`orders`
                        // becomes orders. With no dot lastIndexOf gives -1, so mid starts at 0 and
                        // the whole name stays.
                        name = name.mid(name.lastIndexOf(u'.') + 1).remove(u'`');
                    }
                    // The third field, Key, stays empty until SortNameLists fills it with the
                    // folded name.
                    into.push_back({name, Obj, QString()});
                }
            } catch (const std::exception&) {
                // Names copied before the failure stay in the list and the other lists are still
                // filled. The method goes on to return true, so the message is the one sign that
                // names are missing.
                Fail(QStringLiteral("CA Load into DL:"));
            }
        };
        append(FTableDependencies, E.FTables);
        append(FFunctionDependencies, E.FFunctions);
        append(FDataDependencies, E.FDataTypes);
        return true;
    } catch (const std::exception&) {
        Fail(QStringLiteral("CA Add Dep Results:"));
        return false;
    }
}

// A table has no definition text to parse, so its references are gathered into a made-up script
// and read by the same extractor as the definitions. A group FG1, a default of (getdate()) and an
// indexed column shown as Total give "From [FG1], getdate()", a GO line and "Select , Total".
bool TComplexDependAnalysis::ProcessTables(const TBaseList* Tables) {
    Trace(6509);
    try {
        auto* schema = dynamic_cast<TBaseSchema*>(FSchema);
        std::unique_ptr<std::unordered_map<int, TBaseObject*>> byID;
        bool ok = true;
        ForEach(Tables, [&](TBaseObject* o) {
            if (!ok) return;
            auto* table = dynamic_cast<TBaseTable*>(o);
            if (!table) return;
            QStringList from;
            QString select;
            if (auto* t = As<TSQLTable>(table)) {
                if (t->FullTextIndexes())
                    for (TPersistent* p : *t->FullTextIndexes())
                        if (auto* fti = dynamic_cast<TFullTextIndex*>(p))
                            from += QStringLiteral("[%1]").arg(fti->Catalog);
            }
            if (auto* t = As<TSQL2005Table>(table)) {
                const auto addGroup = [&](const QString& group) {
                    // The primary group is left out in any case of letters. Other groups are
                    // written as bracketed names in the From part, where one that matches a
                    // partition scheme in FTableList can resolve to it.
                    if (!group.isEmpty() && group.toLower() != u"primary") from += QStringLiteral("[%1]").arg(group);
                };
                addGroup(t->GetFileGroup());
                if (t->Indexes())
                    for (TPersistent* p : *t->Indexes()) {
                        auto* index = dynamic_cast<TConstraintObject*>(p);
                        if (!index) continue;
                        if (index->Columns())
                            for (TPersistent* c : *index->Columns())
                                if (auto* col = dynamic_cast<TBaseColumn*>(c))
                                    select += QStringLiteral(", ") + col->DisplayName();
                        // An index can be placed in a different group from its table, so its own
                        // group is added too. The property is read by name, and an index class
                        // without it adds nothing.
                        addGroup(PropText(index, "FileGroup"));
                    }
            }
            if (auto* t = As<TSQL2008Table>(table);
                t && t->FHistoryTable_ID != 0 && (As<TSQL2016Table>(table) || As<TSQLAzure12Table>(table))) {
                if (!byID) {
                    // Built on the first temporal table: history tables are found by ID without a scan each.
                    byID = std::make_unique<std::unordered_map<int, TBaseObject*>>();
                    // Covers all tables of the schema and not just those passed in; when an ID
                    // occurs twice the first table keeps it.
                    ForEach(schema ? schema->Tables() : nullptr, [&](TBaseObject* h) { byID->emplace(h->ID, h); });
                }
                if (auto it = byID->find(t->FHistoryTable_ID); it != byID->end() && it->second != t)
                    from += it->second->DisplayName();
            }
            if (table->Columns())
                for (TPersistent* p : *table->Columns()) {
                    auto* col = dynamic_cast<TColumn*>(p);
                    if (!col) continue;
                    QString def = col->DefaultValue.trimmed();
                    // Takes off one outer pair of brackets, so (getdate()) becomes getdate() and
                    // ((0)) becomes (0).
                    if (def.startsWith(u'(') && def.endsWith(u')')) def = def.mid(1, def.size() - 2);
                    if (!def.isEmpty()) from += def;
                    if (col->Computed) select += u',' + col->ComputedValue;
                    if (As<TSQL2005Table>(table) && As<TSQL2005Column>(col)) {
                        // A non-empty collection name marks a column bound to an XML schema
                        // collection. It goes in as [owner].[name], since FTableList holds those
                        // collections by display name.
                        const QString name = PropText(col, "CollectionName");
                        if (!name.isEmpty())
                            from += QStringLiteral("[%1].[%2]").arg(PropText(col, "CollectionOwner"), name);
                    }
                }
            // Tables that gathered nothing skip the extractor; their triggers are still handled
            // below.
            if (!from.isEmpty() || !select.isEmpty()) {
                QString script;
                if (!from.isEmpty())
                    script = QStringLiteral("From ") + from.join(QStringLiteral(", ")) + QStringLiteral("\r\nGO\r\n");
                if (!select.isEmpty()) script += QStringLiteral("Select ") + select;
                std::unique_ptr<TBaseDependencyExtract> e = GenerateDA();
                e->ProcessObject(true, script);
                ok = AddExtractorResults(table, *e);
            }
            if (table->Triggers())
                for (TPersistent* p : *table->Triggers()) {
                    auto* trigger = dynamic_cast<TBaseDefinition*>(p);
                    // A trigger gets its own extractor and is entered as the user of the names it
                    // mentions, so they are not credited to the table.
                    if (!trigger || !ok) continue;
                    std::unique_ptr<TBaseDependencyExtract> e = GenerateDA();
                    e->ProcessObject(true, trigger->FilledDefinition());
                    ok = AddExtractorResults(trigger, *e);
                }
        });
        return ok;
    } catch (const std::exception&) {
        Fail(QStringLiteral("CA Process Table List:"));
        return false;
    }
}

// Expects Names in the order SortNameLists leaves, with equal names next to each other: the last
// successful look-up is remembered and used again for the entries that follow. Unsorted input
// would give the same targets but repeat the searches.
void TComplexDependAnalysis::ResolveNames(TNameList& Names, const TLookupList& Lookup, const TBaseList* UDTs,
                                          bool OracleForm) {
    // The types by display name and by plain name, for names no table or view answers.
    TLookupList byDisplay, byName;
    ForEach(UDTs, [&](TBaseObject* u) {
        byDisplay.Add(u->DisplayName(), u);
        byName.Add(u->ReadName(), u);
    });
    byDisplay.Sort();
    byName.Sort();
    const bool oracle = OracleForm && CvtTo == ctOracle;
    QString lastForm;
    TBaseObject* lastFound = nullptr;
    TBaseObject* lastRef = nullptr;
    // Tells whether two neighbouring entries come from the same object, which then needs no second
    // link to the same target. Oracle objects are compared by quoted name, because their ID may be
    // 0.
    const auto sameObject = [&](const TBaseObject* a, const TBaseObject* b) {
        if (!a || !b) return false;
        return CvtTo == ctOracle ? a->OraQuotedName() == b->OraQuotedName() : a->ID == b->ID;
    };
    for (const TNameRef& ref : Names) {
        if (!ref.Obj) continue;
        // On Oracle the owner is part of the remembered form: EMP used from HR and EMP used from
        // SALES can mean different tables, so the result of one must not serve the other.
        const QString form =
            oracle ? u'"' + ref.Obj->ReadOwner() + QStringLiteral("\".\"") + ref.Name + u'"' : ref.Name;
        if (lastFound && form == lastForm) {
            if (!sameObject(ref.Obj, lastRef)) SaveDep(ref.Obj, lastFound, dtStd);
            lastRef = ref.Obj;
            continue;
        }
        QString search = oracle ? OracleSearchForm(ref.Name, ref.Obj->ReadOwner()) : ref.Name;
        TBaseObject* found = Lookup.Find(search);
        // On SQL Server a name without a schema is tried as it stands and then under dbo, so
        // Orders also finds dbo.Orders.
        if (!found && !ref.Name.contains(u'.') && CvtTo == ctSqlSvr)
            found = Lookup.Find(QStringLiteral("dbo.") + ref.Name);
        // Types are the last resort and are searched only if the caller passed them: a dotted name
        // by display name, a plain one by the bare type name.
        if (!found && UDTs) found = ref.Name.contains(u'.') ? byDisplay.Find(ref.Name) : byName.Find(ref.Name);
        // An unresolved name is dropped without a message. It is not remembered either, so its
        // next occurrence is searched again.
        if (!found) continue;
        SaveDep(ref.Obj, found, dtStd);
        lastForm = form;
        lastFound = found;
        lastRef = ref.Obj;
    }
}

// Works in two ways. With Objects it links just those objects by names they carry and ignores
// Names, Tables and UDTs; without it, it resolves Names first and then adds the links held by the
// tables and types.
bool TComplexDependAnalysis::ProcessDependencies(TNameList* Names, const TLookupList& Lookup, const TBaseList* Tables,
                                                 const TBaseList* UDTs, const TBaseList* Objects) {
    Trace(6510);
    try {
        // This branch leaves FSortPending alone. In Load the flag is still set from the earlier
        // name runs, so the entries added here fall under the same delayed sort.
        if (Objects) {
            ForEach(Objects, [&](TBaseObject* o) {
                const auto link = [&](const QString& name, TDepType type) {
                    if (name.isEmpty()) return;
                    if (TBaseObject* found = Lookup.Find(name)) SaveDep(o, found, type);
                };
                if (auto* seq = As<TSequence>(o)) {
                    // A type owned by sys is built in and has no object to link to. Any other is
                    // looked up as owner.type, for instance sales.OrderNo.
                    if (!SameText(seq->UserType, u"sys"))
                        link(QStringLiteral("%1.%2").arg(seq->UserType, seq->SysType), dtUDT);
                } else if (auto* ps = As<TPartitionScheme>(o)) {
                    link(ps->FunctionName, dtStd);
                } else if (As<TOraclePackage>(o) || As<TOraclePackageBody>(o) || As<TOracleMaterializedView>(o)) {
                    // In Load this runs for package bodies with the list that holds the packages,
                    // so a body is linked to the package of the same name.
                    link(UpperCase(o->OraQuotedName()), dtStd);
                } else if (auto* role = As<TRole>(o)) {
                    // Load passes the schemas as the look-up here, so the default schema gives a
                    // link, and a user gives one where a schema bears the same name.
                    link(role->DefaultSchema, dtStd);
                    for (const QString& user : role->Users())
                        link(user, dtStd);
                }
            });
            return true;
        }
        if (Names) ResolveNames(*Names, Lookup, UDTs, true);
        if (Tables || UDTs) {
            ForEach(Tables, [&](TBaseObject* o) {
                auto* table = dynamic_cast<TBaseTable*>(o);
                if (!table) return;
                if (table->Columns())
                    for (TPersistent* p : *table->Columns()) {
                        auto* col = dynamic_cast<TColumn*>(p);
                        if (!col) continue;
                        // The column already points to its type, so no name has to be searched.
                        // The same goes for the default, rule and foreign key links below, which
                        // carry their target's ID.
                        if (col->UDT) SaveDep(table, col->UDT->ID, col->UDT->DisplayName(), dtUDT);
                        if (col->DefaultID > 0 && !col->ReadDefaultName().isEmpty())
                            SaveDep(table, col->DefaultID, col->ReadDefaultOwner() + u'.' + col->ReadDefaultName(),
                                    dtDefault);
                        if (col->RuleID > 0) SaveDep(table, col->RuleID, col->RuleOwner + u'.' + col->RuleName, dtRule);
                    }
                if (table->ForeignKeys())
                    for (TPersistent* p : *table->ForeignKeys())
                        if (auto* fk = dynamic_cast<TForeignKey*>(p); fk && fk->RefTable)
                            SaveDep(table, fk->RefTable->ID, fk->RefTable->DisplayName(), dtFK);
                // The trigger is the dependent side: the entry runs from the trigger to its table.
                if (table->Triggers())
                    for (TPersistent* p : *table->Triggers())
                        if (auto* trigger = dynamic_cast<TBaseObject*>(p)) SaveDep(trigger, table, dtTrigger);
            });
            // Defaults and rules bound to a type are followed only when the source is SQL Server;
            // those bound to columns above are not limited this way.
            if (CvtFrom == ctSqlSvr)
                ForEach(UDTs, [&](TBaseObject* o) {
                    auto* udt = dynamic_cast<TUDT*>(o);
                    if (!udt) return;
                    if (udt->DefaultID > 0)
                        SaveDep(udt, udt->DefaultID, udt->ReadDefaultOwner() + u'.' + udt->ReadDefaultName(),
                                dtDefault);
                    if (udt->RuleID > 0) SaveDep(udt, udt->RuleID, udt->RuleOwner + u'.' + udt->RuleName, dtRule);
                });
        }
        // Sorting is put off because several calls in a row add entries; SortPending does it once,
        // when the order is first needed.
        FSortPending = true;
        return true;
    } catch (const std::exception&) {
        Fail(QStringLiteral("CA ProcessDependencies:"));
        return false;
    }
}

// Searches the names as they stand, without the quoted Oracle form and without falling back to
// types. Load does not test the result, so a failure shows through FErrMsg alone.
bool TComplexDependAnalysis::ProcessTriggerDependencies(TNameList* Names, const TLookupList& Lookup) {
    Trace(6511);
    try {
        ResolveNames(*Names, Lookup, nullptr, false);
        FSortPending = true;
        return true;
    } catch (const std::exception&) {
        Fail(QStringLiteral("CA ProcessDependencies:"));
        return false;
    }
}

// Has to run before code that relies on the order of DependList, and before entries are appended
// that should stay behind the sorted part. With the flag clear it does nothing, so calling it
// again costs nothing.
void TComplexDependAnalysis::SortPending() {
    if (!FSortPending) return;
    FSortPending = false;
    SortByIDs(*DependList);
}

// Adds an entry from a role to each schema whose principal it is. Schemas with no principal or
// with dbo are passed over, as are principals that match no role.
void TComplexDependAnalysis::RoleSchemaDeps(const TBaseList* DBSchemas, const TBaseList* Roles) {
    Trace(6512);
    // Sorts what is there first, so the role entries stay together at the end: no later sort in
    // the run moves them.
    SortPending();
    TLookupList roles;
    ForEach(Roles, [&](TBaseObject* r) { roles.Add(r->DisplayName(), r); });
    roles.Sort();
    ForEach(DBSchemas, [&](TBaseObject* s) {
        if (s->Principal.isEmpty() || s->Principal.toLower() == u"dbo") return;
        TBaseObject* role = roles.Find(s->Principal);
        // The look-up ignores case; the principal must name the role exactly.
        if (!role || role->DisplayName() != s->Principal) return;
        auto dep = std::make_unique<TDependency>();
        dep->ReferencingID = role->ID;
        dep->ReferencingName = role->DisplayName();
        // The schema's ID is stored negated, so schema 7 appears as -7; whoever reads these
        // entries has to expect a negative ID.
        dep->ReferencedID = -s->ID;
        dep->ReferencedName = s->DisplayName();
        dep->DependType = dtRole;
        DependList->Add(dep.release());
    });
}

void TComplexDependAnalysis::SortNameLists() {
    Trace(6513);
    // The order of a stable sort by the folded name: equal names gathered in the order met, then only the distinct
    // names sorted, so the cost grows with the names found and not with their comparisons.
    const auto sort = [](TNameList& list) {
        QHash<QString, int> groupOf;
        std::vector<QString> keys;
        // Each group is a chain of indexes: head holds its first entry, next leads from one entry
        // to the following one, and -1 ends it. If b, a, b come in, group 0 has head 0, next[0] =
        // 2 and tail 2, group 1 has head and tail 1, and the result is a, b, b.
        std::vector<qsizetype> head, tail, next(list.size(), -1);
        QString folded;
        for (size_t i = 0; i < list.size(); ++i) {
            DependText::FoldName(folded, list[i].Name);
            const auto it = groupOf.constFind(folded);
            if (it == groupOf.cend()) {
                // Built from the characters so that the key has its own buffer; folded is filled
                // again for the next name.
                keys.emplace_back(folded.constData(), folded.size());
                groupOf.insert(keys.back(), int(keys.size() - 1));
                head.push_back(qsizetype(i));
                tail.push_back(qsizetype(i));
            } else {
                const size_t g = size_t(*it);
                // The same name met again shares the first one's text: one copy each, compared by address.
                if (const QString& first = list[size_t(head[g])].Name; first == list[i].Name) list[i].Name = first;
                next[size_t(tail[g])] = qsizetype(i);
                tail[g] = qsizetype(i);
            }
        }
        std::vector<int> order(keys.size());
        std::iota(order.begin(), order.end(), 0);
        // The keys are distinct, so no ties can arise and a plain sort is enough; the order within
        // a group comes from its chain.
        std::sort(order.begin(), order.end(), [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
        TNameList sorted;
        sorted.reserve(list.size());
        for (int g : order)
            for (qsizetype i = head[size_t(g)]; i >= 0; i = next[size_t(i)]) {
                // Moving is sound because each index belongs to exactly one chain and is therefore
                // visited once. The chains hold indexes and not names, so emptied entries do not
                // disturb the walk.
                sorted.push_back(std::move(list[size_t(i)]));
                sorted.back().Key = keys[size_t(g)];
            }
        list = std::move(sorted);
    };
    sort(FTableDependencies);
    sort(FFunctionDependencies);
    sort(FDataDependencies);
    sort(FTriggerDependencies);
}

// Compares an entry with the last one kept and with no other, so equal pairs are found only where
// they are neighbours; hence the sort first.
void TComplexDependAnalysis::RemoveDuplicates() {
    Trace(6514);
    SortPending();
    int lastRefing = -1, lastRefed = -1;
    QString lastRefingName, lastRefedName;
    // One pass that rebuilds the list: deleting in place would move the tail once per duplicate.
    for (TPersistent* p : TakeAll(*DependList)) {
        auto* d = dynamic_cast<TDependency*>(p);
        if (!d) {
            DependList->Add(p);
            continue;
        }
        // Oracle IDs may be hashes of names, so there the two names decide; elsewhere the two IDs
        // do. DependType is not compared: if a pair was found by name and again as a foreign key,
        // the entry added first, dtStd, is the one that stays.
        const bool same = CvtTo == ctOracle ? d->ReferencedName == lastRefedName && d->ReferencingName == lastRefingName
                                            : d->ReferencedID == lastRefed && d->ReferencingID == lastRefing;
        if (same) {
            // TakeAll has released the items from the list, so a dropped one must be freed here.
            delete p;
            continue;
        }
        lastRefing = d->ReferencingID;
        lastRefed = d->ReferencedID;
        lastRefingName = d->ReferencingName;
        lastRefedName = d->ReferencedName;
        DependList->Add(p);
    }
}

// Moves the schema's own dependency entries into DependList and leaves the schema's list empty. A
// pair DependList already has is deleted; Load uses this for Oracle.
void TComplexDependAnalysis::MergeSchemaDeplist() {
    Trace(6515);
    TBaseList* own = FSchema ? FSchema->DependencyList() : nullptr;
    if (!own || !DependList) return;
    SortPending();
    // Pairs already listed, by key: no pairwise scan.
    std::unordered_set<QString> known;
    const auto key = [](const TDependency* d) {
        // The null character keeps the two names apart: without it AB with C and A with BC would
        // give the same key. Folding makes the comparison ignore case.
        return d->ReferencedName.toCaseFolded() + QChar(0) + d->ReferencingName.toCaseFolded();
    };
    for (TPersistent* p : *DependList)
        if (auto* d = dynamic_cast<TDependency*>(p)) known.insert(key(d));
    std::vector<TPersistent*> keep;
    for (TPersistent* p : TakeAll(*own)) {
        auto* d = dynamic_cast<TDependency*>(p);
        // Entries of the schema's list are checked against DependList and not against each other,
        // as known is not extended here. An item that is not a TDependency is kept.
        if (d && known.count(key(d)))
            delete p;
        else
            keep.push_back(p);
    }
    for (TPersistent* p : keep)
        DependList->Add(p);
}

// The lists hold plain pointers to objects of the schema, so clearing them frees no object. Load
// calls this at both ends, so no pointer from one run is left for the next.
void TComplexDependAnalysis::ClearWorkLists() {
    for (TLookupList* l : {&FTableList, &FFunctionList, &FDataList, &FSchemaList})
        l->Clear();
    for (TNameList* l : {&FTableDependencies, &FFunctionDependencies, &FDataDependencies, &FTriggerDependencies})
        l->clear();
}

// Returns true when both lists were handed to the schema. That does not mean they are complete: a
// step may have failed and been passed over, which FErrMsg and the alert then show.
bool TComplexDependAnalysis::Load(TSchema* ASchema, TOptions* LoadOptions, TMapList*) {
    Trace(6502);
    FErrMsg.clear();
    bool result = false;
    try {
        FSchema = ASchema;
        FLoadOptions = LoadOptions;
        FSortPending = false;
        DependList = std::make_unique<TBaseList>(QStringLiteral("Complex DependList"), TDependency::StaticClass());
        SchemaDList = std::make_unique<TBaseList>(QStringLiteral("Schema DependList"), TDependency::StaticClass());
        ClearWorkLists();
        auto* base = dynamic_cast<TBaseSchema*>(ASchema);
        if (!base) throw EZelvoError(QStringLiteral("no schema"));
        auto* sqlBase = dynamic_cast<TSQLSvrBaseSchema*>(ASchema);
        auto* sql = dynamic_cast<TSQLSvrSchema*>(ASchema);
        auto* ora = dynamic_cast<TOracleSchema*>(ASchema);
        const bool sql2016 = dynamic_cast<TSQL2016Schema*>(ASchema) || dynamic_cast<TSQLAzure12Schema*>(ASchema);
        const TBaseList* dbSchemas = sql ? sql->ReadSchemas() : ora ? ora->Schemas() : nullptr;

        // Runs one stage and turns an exception into a message, after which Load carries on with
        // the next stage. A later failure overwrites the label of an earlier one. To stop the run,
        // a body clears ok, which Load tests after the stage.
        const auto step = [&](qint32 code, const QString& label, auto&& body) {
            Trace(code);
            try {
                return body();
            } catch (const EStepFailed& e) {
                Fail(e.Label.isEmpty() ? label : e.Label);
            } catch (const std::exception&) {
                Fail(label);
            }
            return true;
        };

        // Look-up lists.
        step(6551, QStringLiteral("DA Load Into List:"), [&] {
            LoadIntoList(FSchemaList, dbSchemas, false);
            {
                // "dbo" owns no schema dependency.
                TLookupList kept;
                ForEach(dbSchemas, [&](TBaseObject* s) {
                    if (s->DisplayName().toLower() != u"dbo") kept.Add(EntryName(s), s);
                });
                kept.Sort();
                FSchemaList = std::move(kept);
            }
            Trace(6552);
            LoadIntoList(FTableList, base->Tables(), false);
            LoadIntoList(FTableList, base->Views(), true);
            // Needs FSchemaList, which is why the schemas are loaded at the start of this stage.
            SchemaDeps(base->Tables());
            SchemaDeps(base->Views());
            Trace(6553);
            if (sqlBase) {
                LoadIntoList(FTableList, base->Catalogs(), false);
                LoadIntoList(FTableList, sqlBase->ReadDefaults(), false);
                LoadIntoList(FTableList, sqlBase->ReadRules(), true);
            } else if (ora) {
                // Packages share the list with functions and procedures, which is sorted when the
                // procedures are loaded below. Package bodies are matched against it later.
                LoadIntoList(FFunctionList, ora->Packages(), false);
                LoadIntoList(FTableList, ora->MaterializedViews(), true);
            }
            Trace(6554);
            LoadIntoList(FFunctionList, base->Functions(), false);
            LoadIntoList(FFunctionList, base->Procedures(), true);
            SchemaDeps(base->Functions());
            SchemaDeps(base->Procedures());
            LoadIntoList(FDataList, base->UDTs(), true);
            SchemaDeps(base->UDTs());
            return true;
        });
        if (sql)
            step(6555, QStringLiteral("DA Load Into 2005+ List:"), [&] {
                // These go into FTableList because the names written for tables in ProcessTables
                // are resolved against that list. The sequences, loaded last, bring the list back
                // into order.
                LoadIntoList(FTableList, sql->ReadPartitionSchemes(), false);
                LoadIntoList(FTableList, sql->ReadXMLSchemaCollections(), false);
                LoadIntoList(FTableList, sql->ReadAssemblies(), false);
                LoadIntoList(FTableList, base->Sequences(), true);
                SchemaDeps(sql->ReadXMLSchemaCollections());
                SchemaDeps(sql->ReadAssemblies());
                SchemaDeps(base->Sequences());
                SchemaDeps(base->Synonyms());
                if (sql2016) {
                    LoadIntoList(FFunctionList, sql->ReadSecurityPolicy(), true);
                    SchemaDeps(sql->ReadSecurityPolicy());
                }
                return true;
            });

        // Definitions.
        bool ok = true;
        // Only gathers names; nothing is looked up before all definitions and tables have been
        // read. After a failure the remaining lists are skipped.
        step(6556, QStringLiteral("DA Process Standard Objects:"), [&] {
            std::vector<const TBaseList*> lists = {base->Views(), base->Procedures(), base->Functions(),
                                                   base->DDLTriggers(), base->UDTs()};
            if (sql && sql2016) lists.push_back(sql->ReadSecurityPolicy());
            if (ora) {
                lists.push_back(ora->Packages());
                lists.push_back(ora->PackageBodies());
                lists.push_back(ora->MaterializedViews());
            }
            for (const TBaseList* l : lists)
                if (ok && !ProcessDefinitions(l)) ok = false;
            Trace(6557);
            if (ok && !ProcessTables(base->Tables())) ok = false;
            return true;
        });
        // The label is left empty because the method that failed has already set FErrMsg, and the
        // outer handler does not change it.
        if (!ok) throw EStepFailed{};

        // Dependencies from the names found.
        SortNameLists();
        // The name lists have just been sorted, as ResolveNames expects. Tables and types go with
        // the first call alone, so their structural links are added once, and the first failure
        // skips the calls after it.
        step(6558, QStringLiteral("DA Process Standard Depends:"), [&] {
            if (!ProcessDependencies(&FTableDependencies, FTableList, base->Tables(), base->UDTs(), nullptr) ||
                !ProcessDependencies(&FFunctionDependencies, FFunctionList, nullptr, nullptr, nullptr) ||
                !ProcessDependencies(&FDataDependencies, FDataList, nullptr, nullptr, nullptr))
                ok = false;
            else
                ProcessTriggerDependencies(&FTriggerDependencies, FTableList);
            return true;
        });
        if (!ok) throw EStepFailed{};

        // Structural links.
        step(6559, QStringLiteral("DA Load Into List:"), [&] {
            if (sql) {
                // FDataList is used again for partition functions, types and schemas in turn. It
                // is emptied before each, or a scheme's function name could match a type left from
                // the last use.
                FDataList.Clear();
                LoadIntoList(FDataList, sql->ReadPartitionFunctions(), true);
                if (!ProcessDependencies(nullptr, FDataList, nullptr, nullptr, sql->ReadPartitionSchemes())) ok = false;
                FDataList.Clear();
                LoadIntoList(FDataList, base->UDTs(), true);
                if (ok && !ProcessDependencies(nullptr, FDataList, nullptr, nullptr, base->Sequences())) ok = false;
                FDataList.Clear();
                LoadIntoList(FDataList, dbSchemas, true);
                if (ok && !ProcessDependencies(nullptr, FDataList, nullptr, nullptr, base->Roles())) ok = false;
                if (ok) RoleSchemaDeps(dbSchemas, base->Roles());
            } else if (ora) {
                if (!ProcessDependencies(nullptr, FFunctionList, nullptr, nullptr, ora->PackageBodies()))
                    ok = false;
                else
                    MergeSchemaDeplist();
            }
            return true;
        });
        if (!ok) throw EStepFailed{};

        Trace(6560);
        RemoveDuplicates();
        // The lists reach the schema only at this point, with ownership, so a run that stopped
        // earlier has written neither of them.
        ASchema->WriteComplexDependencyList(std::move(DependList));
        ASchema->WriteSchemaDependList(std::move(SchemaDList));
        Trace(6579);
        result = true;
    } catch (const EStepFailed&) {
        result = false;
    } catch (const std::exception&) {
        Fail(QStringLiteral("CA Setup:"));
        Trace(6599);
        result = false;
    }
    // Reached after success and failure alike. Once the lists are handed over the two resets find
    // nothing to free; after a failure they free the partial lists.
    ClearWorkLists();
    DependList.reset();
    SchemaDList.reset();
    // The lists built on a passed-over step miss dependents: every caller shows why.
    if (!FErrMsg.isEmpty() && ASchema && ASchema->SchemaAlerts())
        ASchema->SchemaAlerts()->AddAlert(esWarning, QStringLiteral("Dependency analysis incomplete: ") + FErrMsg,
                                          FErrMsg);
    Trace(6580);
    return result;
}
