/*
 * Pairs the tables, views and columns of a source and a target schema for a data comparison and
 * keeps the result in the project's MappedTables and UnMappedTables. Map drives a pass:
 * UpdateMapped checks the stored pairs against the schemas and notes the objects they use,
 * ListTables then lists the remaining tables as one-sided entries, and PairTables joins those by
 * normalised name through MakePair. MakePair pairs the columns of the two entries, marks the key
 * columns and decides whether the pair is selected. The order matters: the found lists must be
 * filled before listing, and a listing without columns must be followed by a pairing, which fills
 * in the columns put off. The entries are owned by the project's lists, so a pointer to one dies
 * as soon as it is paired off, unmapped or dropped.
 */
#include "datacompare/data_mapper.h"

#include "compare/script_manager.h"
#include "compare/script_steps.h"
#include "core/base/errors.h"
#include "core/base/shared_routines.h"
#include "core/base/text_rules.h"
#include "core/meta/type_test.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/model/server_kind.h"
#include "core/options/data_compare_options.h"
#include "core/options/data_map_options.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "mysql/mysql_script_manager.h"
#include "oracle/oracle_script_manager.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "sqlserver/sync/sql_script_manager.h"

#include <algorithm>
#include <vector>

namespace {

using Project = TDataCompareProject;

// List->Item<TColumn>(I).
TColumn* ColumnAt(const TBaseList* List, int I) {
    // Null for an empty slot or an item of another class, so a caller has to test the result
    // unless the position came from an index that took in columns only.
    thread_local TTypeTest<TColumn> isColumn;
    TPersistent* item = List->Items(I);
    return item && isColumn(item) ? static_cast<TColumn*>(item) : nullptr;
}

// Formats a message holding two "%s".
QString Format2(const QString& Format, const QString& A, const QString& B) {
    QString r = Format;
    const qsizetype first = r.indexOf(QLatin1String("%s"));
    if (first < 0) return r;
    r.replace(first, 2, A);
    // The search goes on behind the inserted text, so a "%s" that is part of A itself is not taken
    // for the second placeholder. A format with one placeholder simply leaves B out.
    const qsizetype second = r.indexOf(QLatin1String("%s"), first + A.size());
    if (second >= 0) r.replace(second, 2, B);
    return r;
}

// The list holds ",Type," (every column is checked, so no framed copy is made).
bool IsView(const TBaseObject* Object) {
    return dynamic_cast<const TBaseView*>(Object) != nullptr;
}

// Null for a null object as well as for one that is neither a column object nor a view; the
// callers take that as having no columns to work on.
TBaseList* ColumnsOf(TBaseObject* Object) {
    if (auto* t = dynamic_cast<TBaseColumnObject*>(Object)) return t->Columns();
    if (auto* v = dynamic_cast<TBaseView*>(Object)) return v->Columns();
    return nullptr;
}

// The key candidates of an object in list order: an Oracle table's constraints, another table's key constraints
// followed by its indexes, a view's indexes. Oracle objects are told by class: the Oracle loader links no parent
// schema to its tables and views.
TBaseList* KeyCandidates(TBaseObject* Object) {
    if (auto* t = dynamic_cast<TBaseTable*>(Object)) return IsOracleModel(t) ? t->Constraints() : t->IndexList();
    if (auto* v = dynamic_cast<TBaseView*>(Object)) return v->Indexes();
    return nullptr;
}

// Period start and end columns of system-versioned tables count as computed.
bool IsComputed(const TColumn* Column) {
    if (Column->Computed) return true;
    thread_local TTypeTest<TSQL2008Column> is2008;
    thread_local TTypeTest<TSQL2016Column> is2016;
    thread_local TTypeTest<TSQLAzure12Column> isAzure12;
    // This test has to come before the cast, as GenAlwaysType is read through TSQL2008Column. The
    // values 1 and 2 then count only for a 2016 or Azure 12 column.
    if (!is2008(Column)) return false;
    const auto* c = static_cast<const TSQL2008Column*>(Column);
    return (c->GenAlwaysType == 1 || c->GenAlwaysType == 2) && (is2016(Column) || isAzure12(Column));
}

// Judged by the collation name alone: utf8mb4_general_ci gives true, latin1_swedish_ci false. A
// column without a collation gives false.
bool IsUnicode(const TColumn* Column) {
    // an ASCII name (collation names are) lowers only A-Z, so it is searched in place ignoring case
    const QString& name = Column->Collation;
    if (std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        // both words start with a u
        for (qsizetype i = 0; i + 4 <= name.size(); ++i)
            if ((name[i] == u'u' || name[i] == u'U') && (SameText(QStringView(name).sliced(i, 4), u"utf8") ||
                                                         SameText(QStringView(name).sliced(i, 4), u"ucs2")))
                return true;
        return false;
    }
    const QString c = name.toLower();
    return c.contains(QLatin1String("utf8")) || c.contains(QLatin1String("ucs2"));
}

// An Oracle column the map leaves out: hidden as an object, or by the catalog (the loader's HiddenColumn). Listing and
// refresh ask the same, so a column the refresh would drop is never offered.
bool IsHiddenColumn(const TColumn* Column) {
    return Column->Hidden || Column->HiddenColumn;
}

// The base type the map records: an Oracle column's declared type up to its first "(", as the Oracle loader keeps
// no base type of its own; any other column's BaseType.
QString MapBaseType(const TColumn* Column) {
    // For example, an Oracle column declared NUMBER(10,2) is recorded as NUMBER.
    return IsOracleModel(Column) ? TextBeforeBracket(Column->DataType()) : Column->BaseType;
}

// The fields of one side of a column entry.
struct TSideFields {
    // References into one TDCColumn, so writing a field changes the entry itself, and the set must
    // not outlive the entry. The type text has no field here because it is reached through the
    // entry's read and write methods.
    QString& Col;
    QString& BaseType;
    QString& Cvt;
    bool& Computed;
    bool& NotScriptable;
    bool& Identity;
    bool& GUID;
    bool& IgnoreType;
    bool& Clr;
    bool& Unicode;
    bool& AllowNull;
};

// The values are matched to the fields of TSideFields by order alone. Most of them are plain
// bools, so two swapped names would still compile and quietly mix up flags.
TSideFields SideOf(TDCColumn* C, bool Target) {
    if (Target)
        return {C->TgtCol,    C->TgtBaseType,     C->TgtCvt,   C->TgtComputed,  C->TgtNotScriptable, C->IsTgtIdentity,
                C->IsTgtGUID, C->IsTgtIgnoreType, C->IsTgtClr, C->IsTgtUnicode, C->IsTgtAllowNull};
    return {C->SrcCol,    C->SrcBaseType,     C->SrcCvt,   C->SrcComputed,  C->SrcNotScriptable, C->IsSrcIdentity,
            C->IsSrcGUID, C->IsSrcIgnoreType, C->IsSrcClr, C->IsSrcUnicode, C->IsSrcAllowNull};
}

QString TypeOf(const TDCColumn* C, bool Target) {
    return Target ? C->ReadTgtType() : C->ReadSrcType();
}

// Brackets are taken off on the way in. RefreshColumn strips them from the freshly described type
// too; otherwise its comparison with the stored type would report a change where there is none.
void WriteType(TDCColumn* C, bool Target, QString Value) {
    if (Target)
        C->WriteTgtType(WithoutBrackets(std::move(Value)));
    else
        C->WriteSrcType(WithoutBrackets(std::move(Value)));
}

// Copies one side of a column entry into another entry; Take moves the texts instead, for a From about to be
// dropped.
void CopySide(TDCColumn* To, TDCColumn* From, bool Target, bool Take) {
    // Only the fields of the one side are touched. MapState, Selected, IgnoreCompare,
    // OriginalColPos and IndexPos stay with the caller.
    TSideFields t = SideOf(To, Target);
    TSideFields f = SideOf(From, Target);
    const auto text = [Take](QString& T, QString& F) {
        if (Take)
            T = std::move(F);
        else
            T = F;
    };
    text(t.Col, f.Col);
    To->CopyTypeFrom(*From, Target, Take);
    text(t.BaseType, f.BaseType);
    text(t.Cvt, f.Cvt);
    t.Computed = f.Computed;
    t.NotScriptable = f.NotScriptable;
    t.Identity = f.Identity;
    t.GUID = f.GUID;
    t.IgnoreType = f.IgnoreType;
    t.Clr = f.Clr;
    t.Unicode = f.Unicode;
    t.AllowNull = f.AllowNull;
}

void CopySide(TDCColumn* To, const TDCColumn* From, bool Target) {
    // The cast only serves the shared signature: a From that is not const is needed for taking its
    // texts, and Take is false here.
    CopySide(To, const_cast<TDCColumn*>(From), Target, false);
}

// Deletes the marked items of a collection, keeping the order of the rest.
void DeleteMarked(TCollection* List, const std::vector<char>& Marked) {
    // ExtractMarked hands the marked items over to the caller. Dropping its result destroys them,
    // so no pointer to a marked item may be used after this.
    List->ExtractMarked(Marked);
}

// The entry DoMapCol makes of a pair, built in the source's own unmapped entry: its source side is in place, the
// target side comes over from the target's entry, which is dropped after, and the rest is what a new entry holds.
void TurnIntoPair(TDCColumn* Src, TDCColumn* Tgt) {
    CopySide(Src, Tgt, true, true);
    // A default-made entry supplies the values, so a changed default in TDCColumn is followed
    // here. A field that must start fresh in a pair has to be added to this list by hand, because
    // the entry is reused and still holds what it had as an unmapped column.
    static const TDCColumn Fresh;
    Src->SrcOC = Fresh.SrcOC;
    Src->TgtOC = Fresh.TgtOC;
    Src->IndexPos = Fresh.IndexPos;
    Src->IsNew = Fresh.IsNew;
    Src->Lost = Fresh.Lost;
    Src->SrcOwner = Fresh.SrcOwner;
    Src->TgtOwner = Fresh.TgtOwner;
}

// What DoMapCol sets beyond the two sides.
void MarkMapped(TDCColumn* M, int OriginalColPos) {
    M->OriginalColPos = OriginalColPos;
    M->MapState = cmsMapped;
    M->Selected = true;
    // One side is enough: a plain source column paired with a computed target column is left out
    // of the comparison.
    M->IgnoreCompare = M->SrcComputed || M->TgtComputed || M->IsSrcIgnoreType || M->IsTgtIgnoreType;
}

// Moves every column of From to the end of To, in their order. Taken from the end, so nothing left in From is
// moved up row after row.
void MoveColumns(TDC_Columns* From, TDC_Columns* To) {
    std::vector<std::unique_ptr<TCollectionItem>> columns(size_t(From->Count()));
    for (int i = From->Count() - 1; i >= 0; --i)
        columns[size_t(i)] = From->Extract(i);
    // Slot i holds column i although the columns were taken from the back, so adding from the
    // front restores their order.
    for (auto& c : columns)
        To->AddItem(std::move(c));
}

// Null when there is no schema; callers test the manager before describing anything with it.
// IsMySQL is set on every path, as it later decides whether owners take part in matching names.
std::unique_ptr<TScriptManager> NewScriptManager(TSchema* Schema, TDataCompareProject& AProject, bool& IsMySQL) {
    IsMySQL = false;
    if (!Schema) return nullptr;
    std::unique_ptr<TScriptManager> m;
    switch (Schema->SchemaType()) {
    case ltMySQL:
        m = std::make_unique<TMySQLScriptManager>(Schema, nullptr);
        IsMySQL = true;
        break;
    case ltOracle:
        m = std::make_unique<TOracleScriptManager>(Schema, nullptr);
        break;
    // Any schema type other than MySQL and Oracle is handled by the SQL Server manager, with the
    // extras switched off so that the texts it gives stay bare.
    default: {
        auto s = std::make_unique<TSQLScriptManager>(Schema, nullptr);
        s->ShowExtended = false;
        s->ShowProperties = false;
        s->IncludeAddionalObjects = false;
        m = std::move(s);
    }
    }
    m->WriteOptions(AProject.ReadOptions());
    m->AssignMapList(AProject.ReadMapList());
    // Types are described without brackets. SelectExpression turns them on for its own call and
    // off again.
    m->WithBrackets = false;
    m->GenScriptMode = gsmCompare;
    m->ScriptHintMode = hmNone;
    return m;
}

} // namespace

// The project is kept and used by nearly all methods, so it has to outlive the mapper. A null
// project is refused at once, before anything reads it; a project with a missing schema is
// accepted, and that side merely has no script manager.
TDC_DataMapper::TDC_DataMapper(TDataCompareProject* AProject) : FProject(AProject) {
    if (!AProject) throw EZelvoError(QStringLiteral("Data Mapper failed because the project is Nil"));
    FSrcScriptManager = NewScriptManager(AProject->SourceDataSchema(), *AProject, FSrcIsMySQL);
    FTgtScriptManager = NewScriptManager(AProject->TargetDataSchema(), *AProject, FTgtIsMySQL);
    // This changes the options object the project hands out, and the mapper does not set it back,
    // so later users of the same options see comments switched off as well.
    if (TScriptOptions* o = AProject->ReadOptions()->ReadScriptOptions()) o->SetAddComments(false);
}

// Defined here, where TScriptManager is a complete type, as the owning pointers to the two
// managers need it when they are destroyed.
TDC_DataMapper::~TDC_DataMapper() = default;

// Null when the side has no schema or one that is not a TBaseSchema. Map gives up on that; the
// listing and lookup methods treat the side as empty.
TBaseSchema* TDC_DataMapper::Side(bool Target) const {
    return dynamic_cast<TBaseSchema*>(Target ? FProject->TargetDataSchema() : FProject->SourceDataSchema());
}

TBaseDataMapOptions* TDC_DataMapper::MapOptions() const {
    return FProject->ReadOptions()->DataMapOptions();
}

bool TDC_DataMapper::Switch(int Index) const {
    return FProject->GetSelectionFlag(Index);
}

// Names and lookups

namespace {

struct TNameRules {
    bool Lower, Underscore, Space;
};

// Without map options, case is ignored while underscores and spaces count.
TNameRules NameRules(const TBaseDataMapOptions* O) {
    return {!O || O->IgnoreObjectNameCase(), O && O->IgnoreUnderscore_inName(), O && O->IgnoreSpace_inName()};
}

// Writes the normalised form of an ASCII name at Out, which has room for S.size(), and gives its length; -1 for a
// name that is not ASCII, which takes NormaliseSlow. Names are nearly always ASCII: one pass, nothing allocated.
qsizetype NormaliseAscii(const QString& S, char16_t* Out, TNameRules R) {
    // Double quotes are dropped under every rule set. With case and underscores ignored,
    // "Order_Items" in quotes becomes orderitems. The result is never longer than S, which is why
    // room for S.size() is enough.
    qsizetype n = 0;
    for (const QChar c : S) {
        const char16_t u = c.unicode();
        // Characters may already have been written at this point, so a caller that gets -1 must
        // throw away what stands in Out.
        if (u >= 0x80) return -1;
        if (u == u'"' || (R.Underscore && u == u'_') || (R.Space && u == u' ')) continue;
        Out[n++] = R.Lower && u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
    }
    return n;
}

QString NormaliseSlow(const QString& S, TNameRules R) {
    // Has to apply the same rules as NormaliseAscii. Lowering can turn a non-ASCII letter into an
    // ASCII one, so a name from here may have to equal one from the quick path.
    QString r = R.Lower ? S.toLower() : S;
    if (R.Underscore) r.remove(QLatin1Char('_'));
    if (R.Space) r.remove(QLatin1Char(' '));
    r.remove(QLatin1Char('"'));
    return r;
}

} // namespace

QString TDC_DataMapper::NormaliseName(const QString& S) const {
    const TNameRules rules = NameRules(MapOptions());
    // The buffer starts uninitialised; only the first n characters are ever written, and the cut
    // to n keeps the rest from being read.
    QString r(S.size(), Qt::Uninitialized);
    const qsizetype n = NormaliseAscii(S, reinterpret_cast<char16_t*>(r.data()), rules);
    if (n < 0) return NormaliseSlow(S, rules);
    r.truncate(n);
    return r;
}

void TDC_DataMapper::AppendNormalised(std::u16string& Out, const QString& S) const {
    const TNameRules rules = NameRules(MapOptions());
    const size_t start = Out.size();
    // Grown by the longest possible result first, then cut back to the length really written. Text
    // already in Out is left alone, which lets TNameIndex keep many names in one string.
    Out.resize(start + size_t(S.size()));
    const qsizetype n = NormaliseAscii(S, Out.data() + start, rules);
    if (n >= 0) {
        Out.resize(start + size_t(n));
        return;
    }
    const QString slow = NormaliseSlow(S, rules);
    // Drops the half-written attempt of the ASCII pass. The slow form is appended instead of
    // written in place because lowering can make a name longer than it was.
    Out.resize(start);
    Out.append(reinterpret_cast<const char16_t*>(slow.utf16()), size_t(slow.size()));
}

void TDC_DataMapper::TNameIndex::Clear() {
    FText.clear();
    FEntries.clear();
}

// All names share one text buffer, and an entry keeps offset and length instead of a pointer,
// since the buffer may move as it grows. Once the last name is added, Seal has to be called before
// looking anything up.
void TDC_DataMapper::TNameIndex::Add(const TDC_DataMapper& Mapper, const QString& Name, int Pos) {
    const qsizetype offset = qsizetype(FText.size());
    Mapper.AppendNormalised(FText, Name);
    const qsizetype length = qsizetype(FText.size()) - offset;
    FEntries.push_back({HashOf(KeyOf(offset, length)), Pos, offset, length});
}

void TDC_DataMapper::TNameIndex::Seal() {
    // Sorting by hash brings equal names together, and the position as second criterion keeps them
    // in list order. If columns 2 and 7 share a name, 2 stands before 7, which is what taking the
    // first match rests on.
    std::sort(FEntries.begin(), FEntries.end(),
              [](const TEntry& A, const TEntry& B) { return A.Hash != B.Hash ? A.Hash < B.Hash : A.Pos < B.Pos; });
}

bool TDC_DataMapper::SameMapName(const QString& Name1, const QString& Owner1, const QString& Name2,
                                 const QString& Owner2, bool TargetSide) const {
    // On a MySQL side the name alone decides. Names and owners are compared as given, so a caller
    // who wants underscores, spaces or quotes ignored has to normalise them beforehand.
    const bool noOwners = TargetSide ? FTgtIsMySQL : FSrcIsMySQL;
    const TBaseDataMapOptions* o = MapOptions();
    const Qt::CaseSensitivity cs = !o || o->IgnoreObjectNameCase() ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (Name1.compare(Name2, cs) != 0) return false;
    return noOwners || Owner1.compare(Owner2, cs) == 0;
}

TBaseObject* TDC_DataMapper::FindMapObject(const QString& Name, const QString& Owner, bool Target, bool AsView,
                                           int* Index) const {
    // Set first so that each early return leaves -1 behind. MakePair passes the pair's own
    // position fields here, so a pair whose object is not found ends up with position -1.
    if (Index) *Index = -1;
    TBaseSchema* s = Side(Target);
    TBaseList* list = !s ? nullptr : AsView ? s->Views() : s->Tables();
    if (!list) return nullptr;
    // The first object of each normalised name and owner, built once per list and option set.
    TObjectIndex& cache = FObjectIndex[(Target ? 2 : 0) + (AsView ? 1 : 0)];
    // A fingerprint of the naming options, got by normalising a probe that holds a capital letter,
    // an underscore and a space. With only case ignored it gives "a_ ", with underscores ignored
    // too "a ". Each combination of the three switches gives a different text, so a changed option
    // rebuilds the index.
    const QString options = NormaliseName(QStringLiteral("A_ \""));
    // The list pointer and its count are all that is checked of the schema. An object renamed in
    // place, or a new list at the old address with the same count, goes unnoticed, which is why
    // ForgetObjectIndex must be called after loading.
    if (cache.List != list || cache.Count != list->Count() || cache.Options != options) {
        cache.List = list;
        cache.Count = list->Count();
        cache.Options = options;
        cache.First.clear();
        for (int i = 0; i < list->Count(); ++i)
            if (auto* o = list->Item<TBaseObject>(i)) {
                // The control character keeps name and owner apart: without it, "ab" owned by "c"
                // and "a" owned by "bc" would share a key.
                const QString k = NormaliseName(o->ReadName()) + QChar(0x1F) + NormaliseName(o->ReadOwner());
                // The first object of a key wins, so two names that differ only in something the
                // options ignore resolve to the earlier one.
                if (!cache.First.contains(k)) cache.First.insert(k, i);
            }
    }
    const auto it = cache.First.constFind(NormaliseName(Name) + QChar(0x1F) + NormaliseName(Owner));
    if (it == cache.First.constEnd()) return nullptr;
    if (Index) *Index = it.value();
    return list->Item<TBaseObject>(it.value());
}

// The schemas may have been loaded anew since the last call.
void TDC_DataMapper::ForgetObjectIndex() {
    // A null list can never equal the list looked up, as FindMapObject returns before the check
    // when there is none. The next lookup of each kind therefore rebuilds its index.
    for (TObjectIndex& i : FObjectIndex)
        i.List = nullptr;
}

int TDC_DataMapper::FindSourceTableIndex(const QString& Name, const QString& Owner) const {
    TBaseSchema* s = Side(false);
    // Views are not searched here, so GetIndexList and SetIndexTo work from source tables only.
    if (!s || !s->Tables()) return -1;
    const QString name = NormaliseName(Name), owner = NormaliseName(Owner);
    for (int i = 0; i < s->Tables()->Count(); ++i) {
        auto* o = s->Tables()->Item<TBaseObject>(i);
        if (o && SameMapName(NormaliseName(o->ReadName()), NormaliseName(o->ReadOwner()), name, owner, true)) return i;
    }
    return -1;
}

TConstraintObject* TDC_DataMapper::FindTableKey(TBaseObject* Object) {
    TBaseList* list = KeyCandidates(Object);
    if (!list) return nullptr;
    // Two passes, so that a primary key wins even when a unique index stands before it in the
    // list. Null when the object is null or has neither; callers read that as having no key.
    for (int i = 0; i < list->Count(); ++i)
        if (auto* c = list->Item<TConstraintObject>(i); c && c->IsPK()) return c;
    for (int i = 0; i < list->Count(); ++i)
        if (auto* c = list->Item<TConstraintObject>(i); c && c->IsIdxUnique()) return c;
    return nullptr;
}

bool TDC_DataMapper::TTypeSet::Has(const QString& List, const QString& Type) {
    // A column with an empty base type, which DescribeSide marks as CLR, is in no list.
    if (Type.isEmpty()) return false;
    // The split list is kept and only made again when the option text changes, as this runs for
    // column after column. Names are not trimmed: in "image, text" the second name keeps its
    // leading space and would not match "text".
    if (List != Text) {
        Text = List;
        Names.clear();
        for (const QString& Name : List.split(u',', Qt::SkipEmptyParts))
            Names.push_back(Name);
    }
    // Ignoring case: the lists are written in lower case, and an Oracle catalog names its types in upper case.
    return std::any_of(Names.begin(), Names.end(), [&](const QString& Name) { return SameText(Name, Type); });
}

bool TDC_DataMapper::ColumnExcluded(const QString& BaseType, bool Identity, bool GUID) const {
    const TBaseDataMapOptions* o = MapOptions();
    // Without options nothing is excluded. Otherwise one matching rule is enough, and a
    // switched-off rule does not even look at its type list.
    if (!o) return false;
    if (o->IgnoreBinary() && FBinaryTypes.Has(o->BinaryTypes(), BaseType)) return true;
    if (o->IgnoreTimestamps() && FTimestampTypes.Has(o->TimestampTypes(), BaseType)) return true;
    // The identity and GUID switches belong to the SQL Server options alone, so for other option
    // classes only the binary and timestamp rules apply.
    thread_local TTypeTest<TSQLSvrDataMapOptions> isSqlServer;
    if (isSqlServer(o)) {
        const auto* s = static_cast<const TSQLSvrDataMapOptions*>(o);
        if (s->IgnoreIdentityColumns() && Identity) return true;
        if (s->IgnoreGUID_Columns() && GUID) return true;
    }
    return false;
}

// Listing

QString TDC_DataMapper::SelectExpression(TColumn* Column, bool Target, bool Clr) {
    TScriptManager* m = Manager(Target);
    if (!m) return QString();
    const TBaseDataCompareOptions* o = FProject->ReadOptions()->ReadDataCompareOptions();
    // The raw form is used only for a CLR column and only when the compare options ask for
    // conversion to binary.
    const bool raw = Clr && o && o->ConvertCLRDataTypes_ToBinary();
    // The manager is shared with the type descriptions, which expect no brackets, so the flag is
    // raised for this one call and lowered right after it.
    m->WithBrackets = true;
    const QString r = m->Describe(Column, raw ? tdRawSelectColumn : tdSelectColumn).trimmed();
    m->WithBrackets = false;
    return r;
}

// Fills one side of an entry from a schema column. A null Type means a new entry: the type is
// described here and the select expression is made. A given Type means a refresh, where the caller
// has already described the column and the stored expression is kept.
void TDC_DataMapper::DescribeSide(TDCColumn* Entry, TColumn* Column, bool Target, int Pos, const QString* Type) {
    TSideFields f = SideOf(Entry, Target);
    f.Col = Column->ColName;
    f.NotScriptable = !Column->ColIsDataScriptable();
    f.Computed = IsComputed(Column);
    f.IgnoreType = false;
    if (Type)
        WriteType(Entry, Target, *Type);
    else if (TScriptManager* m = Manager(Target))
        WriteType(Entry, Target, m->Describe(Column, tdDataType));
    f.BaseType = MapBaseType(Column);
    // A missing base type is what marks a CLR column. It has to be settled before the select
    // expression below is made, because that takes a different form for such columns.
    f.Clr = f.BaseType.isEmpty();
    // A refresh keeps the stored select expression, which a row reader may have set.
    if (!Type) f.Cvt = SelectExpression(Column, Target, f.Clr);
    f.Identity = Column->Identity;
    f.GUID = Column->GUIDCol;
    f.AllowNull = Column->Nullable;
    f.Unicode = IsUnicode(Column);
    Entry->OriginalColPos = Pos;
}

// Adds to the entry's unmapped columns without clearing them, so calling it twice on one entry
// would list each column twice. FillEntry clears the list beforehand, and TakeEntryColumns uses
// the appending to gather both sides in one pair.
void TDC_DataMapper::FillUnmappedColumns(TDCTable* Entry, TBaseObject* Object, bool Target) {
    TBaseList* cols = ColumnsOf(Object);
    if (!cols) return;
    const bool oracle = IsOracleModel(Object);
    for (int i = 0; i < cols->Count(); ++i) {
        auto* col = ColumnAt(cols, i);
        if (!col || (oracle && IsHiddenColumn(col))) continue;
        TDCColumn* c = Entry->UnMappedCols()->Add();
        DescribeSide(c, col, Target, Target ? col->ColPos : col->ColPos - 1, nullptr);
        const TSideFields f = SideOf(c, Target);
        // A computed or unscriptable column is still listed, so it can be seen and mapped, but it
        // starts out ignored by the comparison.
        c->IgnoreCompare = f.Computed || f.IgnoreType || f.NotScriptable;
        c->MapState = Target ? cmsNoSource : cmsNoTarget;
    }
}

void TDC_DataMapper::AddNewEntry(TDCTable* MapItem, TBaseObject* SrcTable, TBaseObject* TgtTable, int ItemPos) {
    FillEntry(MapItem, SrcTable, TgtTable, ItemPos, true);
}

void TDC_DataMapper::FillEntry(TDCTable* MapItem, TBaseObject* SrcTable, TBaseObject* TgtTable, int ItemPos,
                               bool WithColumns) {
    // With neither table given the entry is left exactly as it was.
    if (!MapItem || (!SrcTable && !TgtTable)) return;
    // The waiting list is keyed by the entry's address, so an older record for the same entry must
    // go before it is filled anew.
    FPendingColumns.remove(MapItem);
    // Only an entry of one side waits: a pair's columns come source first.
    const bool defer = !WithColumns && (!SrcTable || !TgtTable);
    MapItem->MappedCols()->Clear();
    MapItem->UnMappedCols()->Clear();
    MapItem->IndexCols()->Clear();
    MapItem->WriteSelected(false);
    if (SrcTable) {
        MapItem->SrcTable = SrcTable->ReadName();
        MapItem->SrcOwner = SrcTable->ReadOwner();
        MapItem->SrcPos = ItemPos;
        MapItem->SrcFilter.clear();
        MapItem->SrcNotAvail = false;
        if (TConstraintObject* k = FindTableKey(SrcTable)) MapItem->IndexName = k->DisplayName();
        MapItem->IsSrcView = IsView(SrcTable);
        // Only the object and its side are noted. The entry's column list stays empty until
        // TakeEntryColumns or FillPendingColumns fetches the columns, so nothing may read it in
        // between.
        if (defer)
            FPendingColumns.insert(MapItem, {SrcTable, false});
        else
            FillUnmappedColumns(MapItem, SrcTable, false);
    }
    if (TgtTable) {
        MapItem->TgtTable = TgtTable->ReadName();
        MapItem->TgtOwner = TgtTable->ReadOwner();
        MapItem->TgtPos = ItemPos;
        MapItem->TgtFilter.clear();
        MapItem->TgtNotAvail = false;
        if (TConstraintObject* k = FindTableKey(TgtTable)) {
            MapItem->IndexName = k->DisplayName();
            MapItem->TgtHasPK = true;
        }
        MapItem->IsTgtView = IsView(TgtTable);
        if (defer)
            FPendingColumns.insert(MapItem, {TgtTable, true});
        else
            FillUnmappedColumns(MapItem, TgtTable, true);
    }
    // Two tables give a mapped entry, a source alone cmsNoTarget, a target alone cmsNoSource.
    // PairTables looks for sources by this state.
    MapItem->MapState = SrcTable && TgtTable ? cmsMapped : SrcTable ? cmsNoTarget : cmsNoSource;
}

void TDC_DataMapper::ListUnmappedTables() {
    ListTables(true);
}

// Without columns the entries are only half filled, and PairTables has to follow to complete them;
// in return, the columns of tables that pair up are created once, directly in the pair.
void TDC_DataMapper::ListTables(bool WithColumns) {
    FNumNoKey = FNumUnmappedColObjs = FNumUnmappedObjects = 0;
    TDC_Tables* list = FProject->UnMappedTables();
    // Forgotten together with the entries: the keys are addresses of entries the next line
    // destroys, and a new entry could get the same address.
    FPendingColumns.clear();
    list->Clear();
    for (const bool target : {false, true}) {
        TBaseSchema* s = Side(target);
        if (!s || !s->Tables()) continue;
        const auto& found = target ? FTgtFoundList : FSrcFoundList;
        for (int i = 0; i < s->Tables()->Count(); ++i) {
            auto* o = s->Tables()->Item<TBaseObject>(i);
            // Objects in the found list already belong to a stored pair that UpdateMapped kept, so
            // listing them would offer them a second time.
            if (!o || found.contains(o)) continue;
            FillEntry(list->Add(), target ? nullptr : o, target ? o : nullptr, i, WithColumns);
            ++FNumUnmappedObjects;
        }
    }
}

// Adds to the list without clearing it, so it has to run after ListTables, which would wipe the
// views again. The columns are filled at once, as no pairing need follow.
void TDC_DataMapper::ListUnmappedViews() {
    TDC_Tables* list = FProject->UnMappedTables();
    for (const bool target : {false, true}) {
        TBaseSchema* s = Side(target);
        if (!s || !s->Views()) continue;
        const auto& found = target ? FTgtFoundList : FSrcFoundList;
        for (int i = 0; i < s->Views()->Count(); ++i) {
            auto* o = s->Views()->Item<TBaseObject>(i);
            if (!o || found.contains(o)) continue;
            AddNewEntry(list->Add(), target ? nullptr : o, target ? o : nullptr, i);
            ++FNumUnmappedObjects;
        }
    }
}

// Pairing tables

int TDC_DataMapper::AutoMapTables(bool Force) {
    // Name and owner both have to match here, with the owner left out when the source is MySQL.
    return PairTables(Force, false);
}

// Matches on the name alone and always ignores case, so dbo.Orders can pair with sales.ORDERS.
int TDC_DataMapper::GuessMapTables(bool Force) {
    return PairTables(Force, true);
}

// Each source entry takes the first entry of the list whose target name matches. The candidates are indexed by
// their matching key, in list order, so the first match is the one a scan from the list's start would find.
int TDC_DataMapper::PairTables(bool Force, bool Guess) {
    TDC_Tables* list = FProject->UnMappedTables();
    const int n = list->Count();
    const TBaseDataMapOptions* o = MapOptions();
    const bool ignoreCase = !o || o->IgnoreObjectNameCase();
    // Both sides must go through this one function, since a source finds its target only by equal
    // keys. The control character again separates name from owner.
    const auto key = [&](const QString& Name, const QString& Owner) {
        if (Guess) return NormaliseName(Name).toLower();
        QString k = NormaliseName(Name);
        if (!FSrcIsMySQL) k += QChar(0x1F) + NormaliseName(Owner);
        return ignoreCase ? k.toLower() : k;
    };
    QHash<QString, std::vector<int>> candidates;
    for (int i = 0; i < n; ++i) {
        const TDCTable* e = list->GetItem(i);
        if (!e->TgtTable.isEmpty()) candidates[key(e->TgtTable, e->TgtOwner)].push_back(i);
    }
    std::vector<char> paired(size_t(n), 0);
    // Remembers for each key how far its candidates are used up, so many tables with the same key
    // do not scan the used ones over and over.
    QHash<QString, size_t> cursor;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        TDCTable* src = list->GetItem(i);
        if (paired[size_t(i)] || (src->MapState != cmsNoTarget && src->MapState != cmsIgnored)) continue;
        const QString k = key(src->SrcTable, src->SrcOwner);
        auto it = candidates.find(k);
        if (it == candidates.end()) continue;
        size_t& c = cursor[k];
        // The cursor moves only past candidates that are already paired, which stay paired. With
        // entries 5 and 8 under one key, once 5 is taken the next source of that key starts at 8.
        while (c < it->size() && paired[size_t((*it)[c])])
            ++c;
        // A separate index, because the source's own entry is passed over for this source only and
        // must not move the shared cursor.
        size_t p = c;
        while (p < it->size() && (paired[size_t((*it)[p])] || (*it)[p] == i))
            ++p;
        if (p >= it->size()) continue;
        const int j = (*it)[p];
        // Both entries leave the list at the end, so their columns move instead of being copied.
        MakePair(src, list->GetItem(j), false, Force, false, true);
        // Only marked, not removed: the candidate index holds list positions, and taking an entry
        // out now would shift the ones behind it. For the same reason MakePair is told not to
        // remove the entries.
        paired[size_t(i)] = paired[size_t(j)] = 1;
        ++count;
    }
    // The paired entries go first, so that the filling afterwards meets only entries that stay in
    // the list.
    DeleteMarked(list, paired);
    FillPendingColumns();
    return count;
}

// Brings one entry's columns into the pair. Columns already listed are moved, leaving the entry
// empty; columns put off are listed straight into the pair and never exist in the entry.
void TDC_DataMapper::TakeEntryColumns(TDCTable* Entry, TDCTable* Pair) {
    const auto it = FPendingColumns.constFind(Entry);
    if (it == FPendingColumns.constEnd()) {
        MoveColumns(Entry->UnMappedCols(), Pair->UnMappedCols());
        return;
    }
    FillUnmappedColumns(Pair, it->Object, it->Target);
    // The record has to go too, as PairTables is about to delete the entry it is keyed by.
    FPendingColumns.erase(it);
}

// The entries left unpaired list their columns now, in list order.
void TDC_DataMapper::FillPendingColumns() {
    if (FPendingColumns.isEmpty()) return;
    TDC_Tables* list = FProject->UnMappedTables();
    for (int i = 0; i < list->Count() && !FPendingColumns.isEmpty(); ++i) {
        TDCTable* e = list->GetItem(i);
        const auto it = FPendingColumns.constFind(e);
        if (it == FPendingColumns.constEnd()) continue;
        FillUnmappedColumns(e, it->Object, it->Target);
        FPendingColumns.erase(it);
    }
    // Anything still waiting belongs to an entry that is no longer in the list.
    FPendingColumns.clear();
}

// Numbers the mapped columns of the source key from 1 in key order. The target key is only checked
// for having as many columns. A key column without a mapped entry is passed over but uses up its
// number: for A, B, C with B unmapped, A gets 1 and C gets 3. False means nothing was numbered.
bool TDC_DataMapper::MarkKeyColumns(TConstraintObject* SrcKey, TConstraintObject* TgtKey, TDCTable* MTable) {
    if (!SrcKey || !TgtKey || !SrcKey->Columns() || !TgtKey->Columns()) return false;
    if (SrcKey->Columns()->Count() != TgtKey->Columns()->Count()) return false;
    bool marked = false;
    TDC_Columns* cols = MTable->MappedCols();
    for (int k = 0; k < SrcKey->Columns()->Count(); ++k) {
        const auto* kc = SrcKey->Columns()->Item<TBaseColumn>(k);
        if (!kc) continue;
        for (int i = 0; i < cols->Count(); ++i)
            if (cols->GetItem(i)->SrcCol == kc->ColName) {
                cols->GetItem(i)->IndexPos = k + 1;
                marked = true;
                break;
            }
    }
    return marked;
}

// Copies the columns instead of taking them, so the two one-sided entries stay complete when
// RemoveUnmap is false.
bool TDC_DataMapper::AddNewMapEntry(TDCTable* ASrc, TDCTable* ATgt, bool RemoveUnmap, bool Force, bool BestGuess) {
    return MakePair(ASrc, ATgt, RemoveUnmap, Force, BestGuess, false);
}

bool TDC_DataMapper::MakePair(TDCTable* ASrc, TDCTable* ATgt, bool RemoveUnmap, bool Force, bool BestGuess,
                              bool TakeColumns) {
    if (!ASrc || !ATgt) return false;
    TDCTable* pair = FProject->MappedTables()->Add();
    if (TakeColumns) {
        TakeEntryColumns(ASrc, pair);
        TakeEntryColumns(ATgt, pair);
    } else {
        pair->UnMappedCols()->Assign(ASrc->UnMappedCols());
        pair->UnMappedCols()->Assign(ATgt->UnMappedCols());
    }
    pair->SrcTable = ASrc->SrcTable;
    pair->SrcOwner = ASrc->SrcOwner;
    pair->SrcPos = ASrc->SrcPos;
    pair->SrcFilter = ASrc->SrcFilter;
    pair->IsSrcView = ASrc->IsSrcView;
    pair->TgtTable = ATgt->TgtTable;
    pair->TgtOwner = ATgt->TgtOwner;
    pair->TgtPos = ATgt->TgtPos;
    pair->TgtFilter = ATgt->TgtFilter;
    pair->IsTgtView = ATgt->IsTgtView;
    pair->MapState = cmsMapped;
    pair->IsUpdatable = true;
    if (BestGuess)
        GuessMapColumns(pair);
    else
        AutoMapColumns(pair);
    // The positions copied from the entries are replaced by those of the objects found now, as the
    // entries may have been listed some time ago.
    TBaseObject* src = FindMapObject(pair->SrcTable, pair->SrcOwner, false, pair->IsSrcView, &pair->SrcPos);
    TBaseObject* tgt = FindMapObject(pair->TgtTable, pair->TgtOwner, true, pair->IsTgtView, &pair->TgtPos);
    TConstraintObject* tgtKey = FindTableKey(tgt);
    // Read before the source key stands in for a missing target key below, so it tells only about
    // the target's own key.
    pair->TgtHasPK = tgtKey != nullptr;
    if (TConstraintObject* srcKey = FindTableKey(src)) {
        // A target without a key is matched by the source's key. The column counts are then equal,
        // and the rows can still be matched as long as those columns are mapped.
        if (!tgtKey) tgtKey = srcKey;
        if (MarkKeyColumns(srcKey, tgtKey, pair)) pair->IndexName = srcKey->DisplayName();
    }
    // Has to follow the numbering, since the index columns it gathers decide just below whether
    // the pair can be compared.
    pair->CalcIndexCols(false);
    const int mode = FProject->UpdateMode();
    const bool autoCheck =
        Switch(Project::AutoCheckTables) && (Switch(Project::AutoNewTables) || Switch(Project::AutoNTSTable));
    const bool eligible = pair->MappedCols()->Count() > 0 && pair->IndexCols()->Count() > 0;
    // Force selects the pair even without mapped or key columns. Otherwise it needs both, plus
    // update mode 1 or the automatic check together with one of the two new-table switches.
    pair->WriteSelected(Force || (eligible && (mode == 1 || autoCheck)));
    // A reason is noted only when the pair would have been selected but for its missing columns or
    // key, so tables nobody asked to compare do not fill the list.
    if (FRunning && !eligible && (mode == 1 || autoCheck))
        Skip(*pair, pair->MappedCols()->Count() == 0 ? QStringLiteral("no column maps between the two sides")
                                                     : NoKeyReason(src, tgt));
    // Marks the pair as made by mapping; RemoveAutoMapTables later takes apart exactly the pairs
    // that carry this flag.
    pair->NewMap = true;
    // The project knows this pair as deselected, so it is no longer counted as new, and it is kept
    // out of the comparison even under Force unless new tables are to be taken or the update mode
    // is 1.
    if (FProject->IsUnSelectedTable(pair)) {
        pair->NewMap = false;
        if (!Switch(Project::AutoNewTables) && mode != 1) {
            pair->Include = false;
            pair->WriteSelected(false);
        }
    }
    // From here on ASrc and ATgt may be deleted, so neither the code below nor the caller may use
    // them again.
    if (RemoveUnmap) {
        RemoveUnMapTable(ASrc);
        RemoveUnMapTable(ATgt);
    }
    return true;
}

// Pairing columns

// A source column pairs with the first unmapped column of its normalised name; when that one is refused, the
// source column stays unpaired. Pairing only removes candidates, so one pass in list order over an index of the
// candidates gives the pairs of a scan that restarts after each pair.
void TDC_DataMapper::AutoMapColumns(TDCTable* MapItem) {
    if (!MapItem) return;
    TDC_Columns* cols = MapItem->UnMappedCols();
    const int n = cols->Count();
    TNameIndex& candidates = FPairIndex;
    candidates.Clear();
    // The index holds positions in the unmapped list, so that list must stay unchanged until all
    // pairs are found; the entries are taken out afterwards in one go.
    for (int i = 0; i < n; ++i) {
        const TDCColumn* c = cols->GetItem(i);
        if (!c->TgtCol.isEmpty()) candidates.Add(*this, c->TgtCol, i);
    }
    candidates.Seal();
    const bool takeUnused = Switch(Project::AutoNewCols) || FProject->UpdateMode() == 1;
    std::vector<char> paired(size_t(n), 0);
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < n; ++i) {
        TDCColumn* s = cols->GetItem(i);
        if (paired[size_t(i)] || s->MapState != cmsNoTarget || s->SrcCol.isEmpty()) continue;
        // A column the table records as unselected stays unpaired unless new columns are wanted or
        // the update mode is 1.
        if (!takeUnused && MapItem->IsUnSelectedCol(s)) continue;
        FPairKey.clear();
        AppendNormalised(FPairKey, s->SrcCol);
        const int j = candidates.FirstWhere(FPairKey, [&](int p) { return !paired[size_t(p)] && p != i; });
        if (j < 0) continue;
        const TDCColumn* t = cols->GetItem(j);
        if (ColumnExcluded(t->TgtBaseType, t->IsTgtIdentity, t->IsTgtGUID)) continue;
        pairs.emplace_back(i, j);
        paired[size_t(i)] = paired[size_t(j)] = 1;
    }
    if (pairs.empty()) return;
    // Both entries of a pair leave the list: the source's becomes the mapped entry instead of a new copy.
    std::vector<int> slot(size_t(n), -1);
    // ExtractMarked returns the marked entries without gaps, so each old position needs its place
    // in that result. If 1, 4 and 5 are marked, their slots are 0, 1 and 2.
    for (int i = 0, taken = 0; i < n; ++i)
        if (paired[size_t(i)]) slot[size_t(i)] = taken++;
    auto entries = cols->ExtractMarked(paired);
    TDC_Columns* mapped = MapItem->MappedCols();
    for (const auto& [i, j] : pairs) {
        auto& src = entries[size_t(slot[size_t(i)])];
        auto* m = static_cast<TDCColumn*>(src.get());
        // The target's entry gives up its texts here and is destroyed with the rest of the
        // extracted entries when the method ends.
        TurnIntoPair(m, static_cast<TDCColumn*>(entries[size_t(slot[size_t(j)])].get()));
        MarkMapped(m, m->OriginalColPos);
        mapped->AddItem(std::move(src));
    }
}

// Maps one chosen pair without asking whether the names match or the options exclude the column.
// With RemoveUnmap set, the caller must not use the two entries afterwards, as they may have been
// deleted.
void TDC_DataMapper::DoMapCol(TDCTable* MTable, const TDCColumn* ASrcCol, const TDCColumn* ATgtCol, bool RemoveUnmap) {
    if (!MTable || !ASrcCol || !ATgtCol) return;
    TDCColumn* m = MTable->MappedCols()->Add();
    CopySide(m, ASrcCol, false);
    CopySide(m, ATgtCol, true);
    MarkMapped(m, ASrcCol->OriginalColPos);
    if (!RemoveUnmap) return;
    // Copied before anything is deleted, because ASrcCol and ATgtCol may be the very entries
    // removed below.
    const QString srcCol = ASrcCol->SrcCol, srcType = ASrcCol->ReadSrcType();
    const QString tgtCol = ATgtCol->TgtCol, tgtType = ATgtCol->ReadTgtType();
    TDC_Columns* cols = MTable->UnMappedCols();
    // The entry is found by name and type rather than by address, so the caller may pass copies.
    // Only the first match goes.
    for (int i = 0; i < cols->Count(); ++i)
        if (cols->GetItem(i)->SrcCol == srcCol && cols->GetItem(i)->ReadSrcType() == srcType) {
            cols->Delete(i);
            break;
        }
    for (int i = 0; i < cols->Count(); ++i)
        if (cols->GetItem(i)->TgtCol == tgtCol && cols->GetItem(i)->ReadTgtType() == tgtType) {
            cols->Delete(i);
            break;
        }
}

void TDC_DataMapper::SortMapCols(TDCTable* MTable) {
    if (!MTable || MTable->MappedCols()->Count() == 0) return;
    MTable->MappedCols()->SortList(mcssPos, true);
}

// Keys

void TDC_DataMapper::ClearIndexForCustom(TDCTable* MTable) {
    // Starts a hand-picked key from nothing: -1 means that a column is not in the key. The stored
    // key name goes as well, since it would no longer describe the columns chosen.
    if (!MTable) return;
    MTable->HasCustomIndex = true;
    MTable->IndexName.clear();
    for (int i = 0; i < MTable->MappedCols()->Count(); ++i)
        MTable->MappedCols()->GetItem(i)->IndexPos = -1;
    MTable->CalcIndexCols(false);
}

void TDC_DataMapper::AddIndexForCustom(int Idx, TDCTable* MTable) {
    if (!MTable || Idx < 0 || Idx >= MTable->MappedCols()->Count()) return;
    // Starting at 0 leaves the -1 of unused columns out of account, so the first column picked
    // gets 1. With 1 and 2 taken, the next gets 3.
    int top = 0;
    for (int i = 0; i < MTable->MappedCols()->Count(); ++i)
        top = std::max(top, MTable->MappedCols()->GetItem(i)->IndexPos);
    MTable->MappedCols()->GetItem(Idx)->IndexPos = top + 1;
    MTable->CalcIndexCols(false);
}

// Expects a column that is in the key; DoUnMapCol tests for a position above 0 before calling. The
// columns behind it move up: of 1, 2 and 3, taking out 2 turns 3 into 2.
void TDC_DataMapper::RemoveIndexForCustom(int Idx, TDCTable* MTable) {
    if (!MTable || Idx < 0 || Idx >= MTable->MappedCols()->Count()) return;
    TDCColumn* c = MTable->MappedCols()->GetItem(Idx);
    const int p = c->IndexPos;
    c->IndexPos = -1;
    for (int i = 0; i < MTable->MappedCols()->Count(); ++i)
        if (TDCColumn* o = MTable->MappedCols()->GetItem(i); o->IndexPos > p) --o->IndexPos;
    MTable->CalcIndexCols(false);
}

int TDC_DataMapper::CustomIndexColsSelected(const TDCTable* MTable) const {
    if (!MTable) return 0;
    int n = 0;
    for (int i = 0; i < MTable->MappedCols()->Count(); ++i)
        if (MTable->MappedCols()->GetItem(i)->IndexPos >= 0) ++n;
    return n;
}

// Forgets the key's name and the custom mark only. The positions on the columns stay as they are;
// ClearIndexForCustom is the one that resets them.
void TDC_DataMapper::NoIndex(TDCTable* MTable) {
    if (!MTable) return;
    MTable->HasCustomIndex = false;
    MTable->IndexName.clear();
}

// Gives the names in quotes with commas between them, for example "PK_Orders","IX_Orders_Date".
// Empty when the source table is not found or has no candidates.
QString TDC_DataMapper::GetIndexList(TDCTable* MTable) {
    if (!MTable) return QString();
    const int i = FindSourceTableIndex(MTable->SrcTable, MTable->SrcOwner);
    if (i < 0) return QString();
    TBaseList* list = KeyCandidates(Side(false)->Tables()->Item<TBaseObject>(i));
    QStringList names;
    for (int k = 0; list && k < list->Count(); ++k)
        if (auto* c = list->Item<TConstraintObject>(k)) names << QLatin1Char('"') + c->DisplayName() + QLatin1Char('"');
    return names.join(QLatin1Char(','));
}

void TDC_DataMapper::SetIndexTo(const QString& AIndexName, TDCTable* MTable) {
    if (!MTable) return;
    const int i = FindSourceTableIndex(MTable->SrcTable, MTable->SrcOwner);
    if (i < 0) return;
    // The old key is cleared before the new one is looked up, so a name that matches none leaves
    // the table with an empty custom key. The name has to match exactly, including case.
    ClearIndexForCustom(MTable);
    TBaseList* list = KeyCandidates(Side(false)->Tables()->Item<TBaseObject>(i));
    for (int k = 0; list && k < list->Count(); ++k) {
        auto* c = list->Item<TConstraintObject>(k);
        if (!c || c->DisplayName() != AIndexName) continue;
        MTable->IndexName = c->DisplayName();
        MTable->HasCustomIndex = false;
        // Positions count the mapped key columns only, so a key column that is not mapped leaves no gap.
        int n = 1;
        for (int j = 0; c->Columns() && j < c->Columns()->Count(); ++j) {
            const auto* kc = c->Columns()->Item<TBaseColumn>(j);
            for (int m = 0; kc && m < MTable->MappedCols()->Count(); ++m)
                if (MTable->MappedCols()->GetItem(m)->SrcCol == kc->ColName)
                    MTable->MappedCols()->GetItem(m)->IndexPos = n++;
        }
        break;
    }
    MTable->CalcIndexCols(false);
}

// Unpairing

void TDC_DataMapper::DoUnMapCol(TDCTable* MTable, int AMapColPos, TDCTable* NewSrc, TDCTable* NewTgt) {
    if (!MTable || AMapColPos < 0 || AMapColPos >= MTable->MappedCols()->Count()) return;
    // Done while the column is still in the list, so that the key positions behind it close up
    // before it disappears.
    if (MTable->MappedCols()->GetItem(AMapColPos)->IndexPos > 0) RemoveIndexForCustom(AMapColPos, MTable);
    const TDCColumn* m = MTable->MappedCols()->GetItem(AMapColPos);
    // When a whole table is taken apart, the two halves go to the new one-sided entries; otherwise
    // both stay with the table as unmapped columns.
    TDCColumn* s = (NewSrc ? NewSrc : MTable)->UnMappedCols()->Add();
    CopySide(s, m, false);
    s->OriginalColPos = m->OriginalColPos;
    s->Selected = false;
    s->MapState = cmsNoTarget;
    MTable->AddToUnused(m);
    TDCColumn* t = (NewTgt ? NewTgt : MTable)->UnMappedCols()->Add();
    CopySide(t, m, true);
    t->OriginalColPos = m->OriginalColPos;
    t->Selected = false;
    t->MapState = cmsNoSource;
    // Deleted last, because m points into this list and is read for both halves above.
    MTable->MappedCols()->Delete(AMapColPos);
    MTable->CalcIndexCols(false);
}

// Copies, so MTable keeps its own columns until it is deleted. A column in a state other than the
// two one-sided ones goes nowhere, and so does one whose receiving table is null.
void TDC_DataMapper::TransferUnmapCols(TDCTable* MTable, TDCTable* UnMapSrc, TDCTable* UnMapTgt) {
    if (!MTable) return;
    for (int i = 0; i < MTable->UnMappedCols()->Count(); ++i) {
        const TDCColumn* c = MTable->UnMappedCols()->GetItem(i);
        TDCTable* to = c->MapState == cmsNoTarget ? UnMapSrc : c->MapState == cmsNoSource ? UnMapTgt : nullptr;
        if (to) to->UnMappedCols()->Add()->Assign(c);
    }
}

// Undoes a pair: both tables return to the unmapped list with their filters and columns. If MTable
// is in the project's list it is deleted at the end, so the caller's pointer is no longer valid.
void TDC_DataMapper::UnMapTable(TDCTable* MTable) {
    if (!MTable) return;
    TDC_Tables* unmapped = FProject->UnMappedTables();
    TDCTable* src = unmapped->Add();
    src->SrcTable = MTable->SrcTable;
    src->SrcOwner = MTable->SrcOwner;
    src->SrcPos = MTable->SrcPos;
    src->SrcFilter = MTable->SrcFilter;
    src->IsSrcView = MTable->IsSrcView;
    src->MapState = cmsNoTarget;
    TDCTable* tgt = unmapped->Add();
    tgt->TgtTable = MTable->TgtTable;
    tgt->TgtOwner = MTable->TgtOwner;
    tgt->TgtPos = MTable->TgtPos;
    tgt->TgtFilter = MTable->TgtFilter;
    tgt->IsTgtView = MTable->IsTgtView;
    tgt->MapState = cmsNoSource;
    // Always index 0, as each call removes that column and the next one moves into its place.
    while (MTable->MappedCols()->Count() > 0)
        DoUnMapCol(MTable, 0, src, tgt);
    TransferUnmapCols(MTable, src, tgt);
    const int i = FProject->MappedTables()->IndexOf(MTable);
    if (i >= 0) FProject->MappedTables()->Delete(i);
}

void TDC_DataMapper::RemoveMapTable(int MapItemIndex) {
    TDC_Tables* list = FProject->MappedTables();
    if (MapItemIndex < 0 || MapItemIndex >= list->Count()) return;
    UnMapTable(list->GetItem(MapItemIndex));
}

void TDC_DataMapper::RemoveUnMapTable(TDCTable* UnMapItem) {
    const int i = FProject->UnMappedTables()->IndexOf(UnMapItem);
    if (i >= 0) FProject->UnMappedTables()->Delete(i);
}

int TDC_DataMapper::RemoveAutoMapTables() {
    TDC_Tables* list = FProject->MappedTables();
    int n = 0;
    for (int i = 0; i < list->Count();) {
        // Unmapping removes the pair from this very list, so the next one slides into position i
        // and the index advances only past pairs that stay.
        if (list->GetItem(i)->NewMap) {
            UnMapTable(list->GetItem(i));
            ++n;
        } else {
            ++i;
        }
    }
    return n;
}

// Refresh

void TDC_DataMapper::Alert(const QString& Format, const QString& ColName, const QString& Label) {
    FAlertList << Format2(Format, ColName, Label);
}

// The result points into the loaded schema and holds good only while that schema and its column
// list stay as they are. RefreshTableColumns builds it once per side, so that each mapped column
// is looked up without scanning the list.
TDC_DataMapper::TColumnIndex TDC_DataMapper::IndexColumns(TBaseObject* Object) const {
    TColumnIndex r;
    r.Object = Object;
    r.Columns = ColumnsOf(Object);
    for (int i = 0; r.Columns && i < r.Columns->Count(); ++i)
        if (auto* c = ColumnAt(r.Columns, i)) r.Names.Add(*this, c->ColName, i);
    r.Names.Seal();
    return r;
}

// The first column of the normalised name, refused when the options exclude it.
TColumn* TDC_DataMapper::FindSchemaColumn(const TColumnIndex& Index, const QString& Name, int* Pos) const {
    *Pos = -1;
    // FPairKey is a scratch buffer of the mapper, shared with AutoMapColumns and written even by
    // this const method, so one mapper must not be used by two threads at once.
    FPairKey.clear();
    AppendNormalised(FPairKey, Name);
    const int at = Index.Names.First(FPairKey);
    if (at < 0) return nullptr;
    auto* c = ColumnAt(Index.Columns, at);
    // A refused column is reported just like a missing one, with *Pos still -1, and a later column
    // of the same name is not tried. The refresh then drops its pair.
    if (ColumnExcluded(MapBaseType(c), c->Identity, c->GUIDCol) || (IsHiddenColumn(c) && IsOracleModel(Index.Object)))
        return nullptr;
    *Pos = at;
    return c;
}

void TDC_DataMapper::RefreshColumn(TDCColumn* Column, TDCTable* MTable, TColumn* ASrcCol, TColumn* ATgtCol, int SrcPos,
                                   int TgtPos, bool Report, int MapState) {
    for (const bool target : {false, true}) {
        TColumn* col = target ? ATgtCol : ASrcCol;
        const int pos = target ? TgtPos : SrcPos;
        // A side without a column is passed over, which is how RefreshTableColumns uses this
        // method to fill an entry for one side only.
        if (!col || pos < 0) continue;
        TScriptManager* m = Manager(target);
        const QString newType = m ? WithoutBrackets(m->Describe(col, tdDataType)) : QString();
        TSideFields f = SideOf(Column, target);
        const auto label = [&] {
            return col->InTable ? col->InTable->DisplayName() : target ? MTable->TgtTable : MTable->SrcTable;
        };
        // Has to come before DescribeSide, which overwrites the stored values that are compared
        // here.
        if (Report) {
            if (f.Col != col->ColName)
                Alert(QStringLiteral("The column %s in %s had a name change however still meets the match criteria "
                                     "and has been updated."),
                      col->ColName, label());
            if (f.Computed != IsComputed(col))
                Alert(QStringLiteral("The column %s in %s has is now computed and will be ignored."), col->ColName,
                      label());
            if (TypeOf(Column, target) != newType)
                Alert(QStringLiteral("The type for %s in %s has changed."), col->ColName, label());
            if (f.BaseType != MapBaseType(col))
                Alert(QStringLiteral("The type for %s in %s has changed."), col->ColName, label());
        }
        DescribeSide(Column, col, target, pos, &newType);
        // A stored expression survives the refresh, so it is made only where there is none, as in
        // an entry just added. The CLR notice is therefore given then and not on each refresh.
        if (f.Cvt.isEmpty()) {
            f.Cvt = SelectExpression(col, target, f.Clr);
            if (f.Clr)
                Alert(QStringLiteral("The column %s in %s has a CLR column data type. The compare and scripting may "
                                     "not work as expected."),
                      col->ColName, label());
        }
    }
    Column->MapState = TDCMapState(MapState);
    // The flag is only ever raised here. A choice to ignore the column is kept, and a column that
    // is no longer computed does not come back into the comparison by itself.
    if (Column->SrcComputed || Column->TgtComputed || Column->IsSrcIgnoreType || Column->IsTgtIgnoreType ||
        Column->SrcNotScriptable || Column->TgtNotScriptable)
        Column->IgnoreCompare = true;
}

bool TDC_DataMapper::RefreshTableColumns(TDCTable* MTable, TBaseObject* SrcObject, TBaseObject* TgtObject) {
    TBaseList* srcCols = ColumnsOf(SrcObject);
    TBaseList* tgtCols = ColumnsOf(TgtObject);
    // With no column list on one side there is nothing to check against, so the stored pairs are
    // left as they are and the table is kept.
    if (!srcCols || !tgtCols) return true;
    // One mark per schema column, by its position in the schema's list; what is still 0 after the
    // first loop has no mapped pair.
    FSrcColFoundList.assign(size_t(srcCols->Count()), 0);
    FTgtColFoundList.assign(size_t(tgtCols->Count()), 0);
    const TColumnIndex srcIndex = IndexColumns(SrcObject), tgtIndex = IndexColumns(TgtObject);
    const bool dropPair = FRunning && FProject->UpdateMode() == 2 && Switch(Project::IgnoreMissCol);
    TDC_Columns* mapped = MTable->MappedCols();
    MTable->LastColCount = mapped->Count();
    for (int i = 0; i < mapped->Count();) {
        TDCColumn* m = mapped->GetItem(i);
        int sp = -1, tp = -1;
        TColumn* sc = FindSchemaColumn(srcIndex, m->SrcCol, &sp);
        TColumn* tc = FindSchemaColumn(tgtIndex, m->TgtCol, &tp);
        if (!sc || !tc) {
            // The pair goes when either half is missing. A half that still exists keeps its mark
            // at 0, so the loop further down lists it as unmapped unless it is already there.
            mapped->Delete(i);
            // Tells UpdateMapped to drop the whole table. That happens only in a running project
            // with update mode 2 and the switch for missing columns on.
            if (dropPair) return false;
            continue;
        }
        RefreshColumn(m, MTable, sc, tc, sp, tp, true, cmsMapped);
        FSrcColFoundList[size_t(sp)] = FTgtColFoundList[size_t(tp)] = 1;
        ++i;
    }
    for (const bool target : {false, true}) {
        TBaseList* cols = target ? tgtCols : srcCols;
        const auto& found = target ? FTgtColFoundList : FSrcColFoundList;
        QSet<QString> listed;
        for (int i = 0; i < MTable->UnMappedCols()->Count(); ++i) {
            const TDCColumn* u = MTable->UnMappedCols()->GetItem(i);
            // Lowered here and in the test below, so a change of case alone does not list a column
            // twice. Entries of the other side add only their empty name.
            listed.insert((target ? u->TgtCol : u->SrcCol).toLower());
        }
        const bool oracle = IsOracleModel(target ? TgtObject : SrcObject);
        for (int i = 0; i < cols->Count(); ++i) {
            auto* c = ColumnAt(cols, i);
            if (!c || found[size_t(i)] || listed.contains(c->ColName.toLower()) || (oracle && IsHiddenColumn(c)))
                continue;
            TDCColumn* u = MTable->UnMappedCols()->Add();
            // Nothing is reported, since a newly listed column has no earlier state to differ
            // from. The -1 goes with the null column of the other side.
            RefreshColumn(u, MTable, target ? nullptr : c, target ? c : nullptr, target ? -1 : i, target ? i : -1,
                          false, target ? cmsNoSource : cmsNoTarget);
        }
    }
    // Runs last, once the new columns of both sides are listed, so that a column added on both
    // sides can become a pair in the same refresh.
    if (Switch(Project::AutoNewCols) || FProject->UpdateMode() == 1 || Switch(Project::AutoNSWCol))
        AutoMapColumns(MTable);
    return true;
}

// The stored key is looked for among the same candidates the key was chosen from, so a key that is a primary key
// or unique constraint is found again.
QString TDC_DataMapper::FindStoredKeyName(TBaseObject* Object, const QString& IndexName) const {
    // Ignores case in the search but returns the schema's own spelling. An empty text means that
    // the object has no such key.
    TBaseList* list = KeyCandidates(Object);
    for (int i = 0; list && i < list->Count(); ++i)
        if (auto* c = list->Item<TConstraintObject>(i);
            c && c->DisplayName().compare(IndexName, Qt::CaseInsensitive) == 0)
            return c->DisplayName();
    return QString();
}

// Adds one line to each of the two lists, so they run in step. It reads the entry, so it has to be
// called before the entry is deleted.
void TDC_DataMapper::Skip(const TDCTable& Table, const QString& Why) {
    Skipped << QStringLiteral("The table %1 was not compared: %2.").arg(Table.SrcTable, Why);
    SkippedTables << Table.SrcTable;
}

// The tests narrow the case down step by step: by the third line the source is known to have a
// key. With a key on the source alone, MakePair uses that key for both sides, so the fault can
// only lie in its columns not being mapped.
QString TDC_DataMapper::NoKeyReason(TBaseObject* Src, TBaseObject* Tgt) {
    const bool SrcKey = FindTableKey(Src) != nullptr, TgtKey = FindTableKey(Tgt) != nullptr;
    if (!SrcKey && !TgtKey) return QStringLiteral("it has no primary key or unique index on either side");
    if (!SrcKey) return QStringLiteral("only the target has a primary key or unique index");
    if (TgtKey) return QStringLiteral("its keys on the two sides do not match");
    return QStringLiteral("the columns of its key are not mapped");
}

// Brings the stored pairs up to date with the schemas and drops those that can no longer be
// compared, noting a reason for each. False means that the run is to stop; dropped pairs alone
// still give true.
bool TDC_DataMapper::UpdateMapped() {
    TDC_Tables* list = FProject->MappedTables();
    if (!list || list->Count() == 0) return true;
    ForgetObjectIndex();
    FSrcFoundList.clear();
    FTgtFoundList.clear();
    list->LastTableCount = list->Count();
    const bool manualRun = FRunning && FProject->UpdateMode() == 2;
    // The index moves on only when a pair is kept, because a deleted one lets the next slide into
    // its place.
    for (int i = 0; i < list->Count();) {
        TDCTable* t = list->GetItem(i);
        int sp = -1, tp = -1;
        TBaseObject* src = FindMapObject(t->SrcTable, t->SrcOwner, false, t->IsSrcView, &sp);
        TBaseObject* tgt = FindMapObject(t->TgtTable, t->TgtOwner, true, t->IsTgtView, &tp);
        if (!src || !tgt) {
            Skip(*t, !src ? QStringLiteral("the source table %1 no longer exists").arg(t->SrcTable)
                          : QStringLiteral("the target table %1 no longer exists").arg(t->TgtTable));
            list->Delete(i);
            // Only a missing table stops the run, and only with update mode 2 and the switch on.
            // The pair is already removed and noted by then.
            if (manualRun && Switch(Project::StoponErr)) return false;
            continue;
        }
        // The lookup ignores what the options ignore, so the stored names may be spelled
        // differently; from here on they are written as the schema has them.
        t->SrcTable = src->ReadName();
        t->SrcOwner = src->ReadOwner();
        t->TgtTable = tgt->ReadName();
        t->TgtOwner = tgt->ReadOwner();
        t->SrcPos = sp;
        t->TgtPos = tp;
        t->SrcNotAvail = t->TgtNotAvail = false;
        t->MapState = cmsMapped;
        if (!RefreshTableColumns(t, src, tgt)) {
            Skip(*t, QStringLiteral("a mapped column is missing and the project drops such tables"));
            list->Delete(i);
            continue;
        }
        if (!t->IndexName.isEmpty() && t->IndexName != FindStoredKeyName(src, t->IndexName)) {
            Skip(*t, QStringLiteral("its key %1 no longer exists on the source").arg(t->IndexName));
            list->Delete(i);
            continue;
        }
        // Worked out anew because the refresh may have deleted mapped columns that were part of
        // the key.
        t->CalcIndexCols(false);
        if (t->IndexCols()->Count() == 0) {
            Skip(*t, NoKeyReason(src, tgt));
            t->IndexName.clear();
            list->Delete(i);
            continue;
        }
        // A view as target keeps the value it had, since only tables are asked.
        if (auto* table = dynamic_cast<TBaseTable*>(tgt)) t->TgtHasPK = table->HasPK();
        // Entered only for pairs that passed all checks, so the tables of a dropped pair are
        // offered again by ListTables.
        FSrcFoundList.insert(src);
        FTgtFoundList.insert(tgt);
        ++i;
    }
    return true;
}

bool TDC_DataMapper::Map(bool WithUpdate) {
    // Both schemas are needed; with one missing, the project is left unchanged.
    if (!Side(false) || !Side(true)) return false;
    ForgetObjectIndex();
    // Written to the project itself, and before UpdateMapped, which reads the mode again and acts
    // on the new one. The local copy below is taken afterwards for the same reason.
    if (FRunning && FProject->UpdateMode() == 3 && Switch(Project::Designtime)) FProject->WriteUpdateMode(2);
    if (WithUpdate && !UpdateMapped()) return false;
    const int mode = FProject->UpdateMode();
    // Outside a run the remaining tables are always listed and paired. In a run this needs update
    // mode 1 or the automatic check with one of the two new-table switches; otherwise only the
    // stored pairs count.
    if (!FRunning || mode == 1 ||
        (Switch(Project::AutoCheckTables) && (Switch(Project::AutoNewTables) || Switch(Project::AutoNTSTable)))) {
        // Listed without columns, which AutoMapTables fills in, so the two calls belong together.
        ListTables(false);
        AutoMapTables(false);
    }
    // Views come after the pairing, so they are listed for choosing but not paired by this pass.
    if (const TBaseDataMapOptions* o = MapOptions(); o && o->IncludeViews()) ListUnmappedViews();
    FProject->Undefined = false;
    return true;
}

// Marks all pairs as having no source. UpdateMapped takes the mark back from each pair whose two
// objects it finds.
void TDC_DataMapper::SetSrcMapNotAvail() {
    TDC_Tables* list = FProject->MappedTables();
    for (int i = 0; list && i < list->Count(); ++i)
        list->GetItem(i)->SrcNotAvail = true;
}

// Counts

int TDC_DataMapper::NumNoKey() const {
    // Counts only pairs that are included; one left out on purpose is no problem if it has no key.
    const TDC_Tables* list = FProject->MappedTables();
    int n = 0;
    for (int i = 0; list && i < list->Count(); ++i)
        if (list->GetItem(i)->Include && list->GetItem(i)->IndexCols()->Count() == 0) ++n;
    return n;
}

int TDC_DataMapper::NumUnmappedObjects() const {
    return FProject->UnMappedTables() ? FProject->UnMappedTables()->Count() : 0;
}

int TDC_DataMapper::NumUnavailSrc() const {
    const TDC_Tables* list = FProject->MappedTables();
    int n = 0;
    for (int i = 0; list && i < list->Count(); ++i)
        if (list->GetItem(i)->SrcNotAvail) ++n;
    return n;
}

int TDC_DataMapper::NumUnavailTgt() const {
    const TDC_Tables* list = FProject->MappedTables();
    int n = 0;
    for (int i = 0; list && i < list->Count(); ++i)
        if (list->GetItem(i)->TgtNotAvail) ++n;
    return n;
}

int TDC_DataMapper::NumMappedSelected() const {
    const TDC_Tables* list = FProject->MappedTables();
    int n = 0;
    for (int i = 0; list && i < list->Count(); ++i)
        if (list->GetItem(i)->ReadSelected()) ++n;
    return n;
}

// Include and Selected are separate flags: a pair that is included but not selected is counted
// neither here nor by NumMappedSelected.
int TDC_DataMapper::NumNotIncluded() const {
    const TDC_Tables* list = FProject->MappedTables();
    int n = 0;
    for (int i = 0; list && i < list->Count(); ++i)
        if (!list->GetItem(i)->Include) ++n;
    return n;
}

void RegisterDataMapper() {
    // Starts from the factory in use, so its other creators are kept and only the one for the
    // mapper is replaced.
    TDataWorkFactory f = DataWorkFactory();
    f.CreateMapper = [](TDataCompareProject& P) -> std::unique_ptr<TDataMapperWork> {
        auto m = std::make_unique<TDC_DataMapper>(&P);
        // Mappers made this way work as in a run: the update mode and the switches decide what is
        // paired, and MakePair notes reasons for pairs it cannot select. One constructed directly
        // has to set this itself.
        m->WriteRunning(true);
        return m;
    };
    SetDataWorkFactory(std::move(f));
}
