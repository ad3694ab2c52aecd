/*
 * Loads primary, unique and check constraints, indexes and foreign keys, and ties them to each
 * other and to the loaded tables and views. Each loader walks rows ordered so that the columns of
 * one key or index follow one another, builds the object on its first row and adds columns on the
 * next. The working lists Constraints, ForeignKeys and Indexes carry results between the families:
 * indexes attach to the constraints they enforce, and foreign keys find their referenced key
 * there, so LoadConstraints has to run before LoadIndexes and LoadForeignKeys. Keys outside the
 * schema filter are fetched through extra filter lines.
 */
#include "oracle/oracle_load.h"

#include "core/base/errors.h"
#include "core/model/base_list.h"
#include "core/settings/base_connection.h"
#include "oracle/oracle_physical_connect.h"
#include "platform/dac/db_query.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/oracle/oracle_table.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace {

const QString KConstraints = QStringLiteral("Loading Constraints");
const QString KIndexes = QStringLiteral("Loading Indexes");

// The dictionary's own spelling of a name the loader keeps quoted.
QString Unquoted(const QString& Name) {
    // "Emp" in quotes gives Emp, and EMP without quotes stays as it is. The length test keeps a
    // text of one quote mark from counting as both its start and its end.
    if (Name.size() >= 2 && Name.startsWith(u'"') && Name.endsWith(u'"')) return Name.mid(1, Name.size() - 2);
    return Name;
}

// A dictionary name as an SQL string literal; an apostrophe in it stays inside the literal.
QString Literal(const QString& Name) {
    // The name "A'B", kept in double quotes by the loader, becomes 'A''B'. Unquoted returns a
    // copy, so the caller's name is not changed by the replacement.
    return u'\'' + Unquoted(Name).replace(u'\'', QLatin1String("''")) + u'\'';
}

// The defaults of a partitioned index hold the word DEFAULT where no value was set; the model
// keeps an empty text for that.
QString StorageText(const QString& Value) {
    return Value.compare(QLatin1String("DEFAULT"), Qt::CaseInsensitive) == 0 ? QString() : Value;
}

TIndexType IndexTypeOf(const QString& Text) {
    static const QHash<QString, TIndexType> KTypes = {{QStringLiteral("NORMAL/REV"), itReverse},
                                                      {QStringLiteral("BITMAP"), itBitmap},
                                                      {QStringLiteral("FUNCTION-BASED NORMAL"), itFunction},
                                                      {QStringLiteral("FUNCTION-BASED NORMAL/REV"), itFunctionReverse},
                                                      {QStringLiteral("FUNCTION-BASED BITMAP"), itFunctionBitmap},
                                                      {QStringLiteral("CLUSTER"), itCluster},
                                                      {QStringLiteral("IOT - TOP"), itIOT},
                                                      {QStringLiteral("DOMAIN"), itDomain},
                                                      {QStringLiteral("XMLINDEX"), itXML}};
    // NORMAL is not in the table: it and any unknown text give a plain index.
    return KTypes.value(Text, itIndex);
}

// A null text means not partitioned, and so does NONE for subpartitions. A text not handled here
// leaves Current, the value the index was created with.
TPartitionType IndexPartitionTypeOf(const QString& Text, TPartitionType Current, bool Sub) {
    if (Text.isEmpty() || (Sub && Text == u"NONE")) return ptNone;
    if (Text == u"RANGE" && !Sub) return ptRange;
    if (Text == u"HASH") return ptHash;
    if (Text == u"SYSTEM") return ptSystem;
    if (Text == u"LIST") return ptList;
    return Current;
}

// "Or (owner = 'O' And name In ('A', 'B'))" per owner, over the distinct pairs in order.
QStringList ExtraLines(std::vector<std::pair<QString, QString>> Pairs, const QString& OwnerCol,
                       const QString& NameCol) {
    // Sorting brings the names of one owner together for the loop below and puts equal pairs side
    // by side, which unique needs, as it removes neighbours only.
    std::sort(Pairs.begin(), Pairs.end());
    Pairs.erase(std::unique(Pairs.begin(), Pairs.end()), Pairs.end());
    QStringList Lines;
    for (size_t I = 0; I < Pairs.size();) {
        const QString& Owner = Pairs[I].first;
        QStringList Names;
        for (; I < Pairs.size() && Pairs[I].first == Owner; ++I)
            Names << Literal(Pairs[I].second);
        Lines << QStringLiteral("Or (") + OwnerCol + QStringLiteral(" = ") + Literal(Owner) + QStringLiteral(" And ") +
                     NameCol + QStringLiteral(" In (") + Names.join(QLatin1String(", ")) + QStringLiteral("))");
    }
    return Lines;
}

// Makes new column objects, so that no column stands in two lists. Just the name and the position
// are carried over; sort direction and expression are not.
void CopyColumns(const TBaseList* From, TBaseList* To) {
    for (const TPersistent* P : *From) {
        const auto* C = dynamic_cast<const TConstraintCol*>(P);
        if (!C) continue;
        auto* Copy = new TOracleConstraintCol;
        Copy->ColName = C->ColName;
        Copy->ColPos = C->ColPos;
        To->Add(Copy);
    }
}

} // namespace

// The set holds names in the dictionary's spelling, so the quotes must come off first. Callers
// test for an empty filter before they ask, because an empty set would make each owner look like
// one left out.
bool TOracleLoad::InSchemaFilter(const QString& Owner) const {
    return FSchemaFilterItems.contains(Unquoted(Owner));
}

QStringList TOracleLoad::FilterWithExtra(const QString& Lead, const QString& NameCol, const QString& OwnerCol,
                                         const QStringList& Extra) const {
    const QString Clause = PhysicalConnect->GetObjFilterQuery(NameCol, OwnerCol);
    // Without an object filter the query already returns everything, so extra lines would add
    // nothing.
    if (Clause.isEmpty()) return {};
    if (Extra.isEmpty()) return {Lead + Clause};
    // the extra objects widen the filter as a whole, never what stands before it
    QStringList Lines{Lead + QStringLiteral("((") + Clause + u')'};
    Lines << Extra;
    Lines.last() += u')';
    return Lines;
}

// Walks the foreign keys loaded so far, so it gives nothing while ForeignKeys is empty. As a side
// effect it rebuilds ForeignKeyConstraints from scratch, which FinishKey in LoadConstraints
// searches.
QStringList TOracleLoad::BuildExtraConstraintFilter(const QString& OwnerCol, const QString& NameCol) {
    ForeignKeyConstraints.clear();
    try {
        std::vector<std::pair<QString, QString>> Pairs;
        for (TPersistent* P : *ForeignKeys) {
            auto* Key = dynamic_cast<TOracleForeignKey*>(P);
            if (!Key) continue;
            // All referenced keys go into this text, inside the schema filter or not, each as
            // 'OWNER'.'NAME' with a comma after it. FinishKey searches for exactly this form,
            // comma included, so the two must be changed together.
            ForeignKeyConstraints += Literal(Key->RefConstraintOwner) + u'.' + Literal(Key->RefConstraintName) + u',';
            // Keys inside the filter are returned by the ordinary query; only the others need an
            // extra line.
            if (!FSchemaFilter.isEmpty() && !InSchemaFilter(Key->RefConstraintOwner))
                Pairs.emplace_back(Unquoted(Key->RefConstraintOwner), Unquoted(Key->RefConstraintName));
        }
        return ExtraLines(std::move(Pairs), OwnerCol, NameCol);
    } catch (const std::exception& E) {
        // A failure costs the extra keys but not the family: an alert is filed and the query runs
        // with the plain filter. The half-built text is dropped so that nobody searches it.
        ForeignKeyConstraints.clear();
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Extra Constraint List"));
        return {};
    }
}

// The same for the indexes behind the constraints: a key of a loaded schema may be enforced by an
// index of another one, which the plain filter would miss. It reads Constraints, so that list must
// be filled before the index query is built.
QStringList TOracleLoad::BuildExtraIndexFilter(const QString& OwnerCol, const QString& NameCol) {
    ConstraintIndexes.clear();
    try {
        std::vector<std::pair<QString, QString>> Pairs;
        for (TPersistent* P : *Constraints) {
            auto* Key = dynamic_cast<TOracleConstraint*>(P);
            // Keys without an index name have nothing to look for.
            if (!Key || Key->IndexName.isEmpty()) continue;
            ConstraintIndexes += Literal(Key->IndexOwner) + u'.' + Literal(Key->IndexName) + u',';
            if (!FSchemaFilter.isEmpty() && !InSchemaFilter(Key->IndexOwner))
                Pairs.emplace_back(Unquoted(Key->IndexOwner), Unquoted(Key->IndexName));
        }
        return ExtraLines(std::move(Pairs), OwnerCol, NameCol);
    } catch (const std::exception& E) {
        ConstraintIndexes.clear();
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Extra Index List"));
        return {};
    }
}

// ---- constraints

bool TOracleLoad::LoadConstraints() {
    try {
        TOracleSchema* S = OracleSchema();
        // Has to come before the query is opened, as its result is part of the query's text.
        const QStringList Extra =
            BuildExtraConstraintFilter(QStringLiteral("cons.owner"), QStringLiteral("cons.constraint_name"));
        QStringList L{QStringLiteral("SELECT cons.owner, cons.table_name, cons.constraint_name,"),
                      QStringLiteral("cons.constraint_type, cons.search_condition, cons.status,"),
                      QStringLiteral("cons.generated, cons.deferrable, cons.deferred,"),
                      QStringLiteral("cons.validated, cons.rely, cols.column_name, cols.position,"),
                      QStringLiteral("cons.index_owner, cons.index_name, cons.view_related, cons.invalid"),
                      QStringLiteral("FROM sys.all_constraints cons"),
                      QStringLiteral("Left Join sys.all_cons_columns cols"),
                      QStringLiteral("On cons.constraint_name = cols.constraint_name"),
                      QStringLiteral("And cons.owner = cols.owner")};
        // The 'O' rows are asked for only below svo11i, so the branch that marks a view read-only
        // runs for those servers alone. Either text starts the WHERE clause that the filter lines
        // continue.
        L << (PhysicalConnect->ServerVersion() < svo11i
                  ? QStringLiteral("WHERE cons.constraint_type IN ('P', 'U', 'C', 'V', 'O')")
                  : QStringLiteral("WHERE cons.constraint_type IN ('P', 'U', 'C', 'V')"));
        L << FilterWithExtra(QStringLiteral(" AND "), QStringLiteral("cons.constraint_name"),
                             QStringLiteral("cons.owner"), Extra);
        // Puts the rows of one constraint next to each other with its columns by position. The
        // loop compares each row with the key before it and would build a split key twice without
        // this order.
        L << QStringLiteral("Order by cons.table_name, cons.owner, cons.constraint_name, cols.position");
        TDbQuery& Q = OpenCatalog(L);
        const TOracleRead R{*this, Q};
        int Row = 0;
        int Total = 500;
        // Points to the key whose column rows are being read, and is null between keys. The object
        // belongs to a list by then; this is just a way back to it.
        TOracleConstraint* Key = nullptr;
        QString KeyOwner;
        QString KeyTable;
        QString CheckName;
        QString CheckClause;
        bool HaveCheck = false;
        // the foreign keys already loaded that reference the key take its columns
        auto FinishKey = [&]() {
            if (!Key) return;
            // The text search is a quick test that spares most keys the walk over all foreign
            // keys. It runs when the key is complete, because the foreign keys take copies of its
            // columns as they are at that moment.
            if (ForeignKeyConstraints.contains(Literal(KeyOwner) + u'.' + Literal(Key->ConstraintName) + u','))
                for (TPersistent* P : *ForeignKeys)
                    if (auto* FK = dynamic_cast<TOracleForeignKey*>(P);
                        FK && FK->RefConstraintOwner == KeyOwner && FK->RefConstraintName == Key->ConstraintName)
                        CopyColumns(Key->Columns(), FK->References());
            Key = nullptr;
        };
        for (; !Q.Eof(); Q.Next()) {
            if (RowProgress(KConstraints, ++Row, Total, false)) return false;
            // A primary key on ORDER_ID and LINE_NO comes as two rows: the first builds the key
            // with ORDER_ID, the second lands here and adds LINE_NO. Owner and table are compared
            // too, since a constraint name is unique only within its owner.
            if (Key && R.Name(2) == Key->ConstraintName && R.Name(0) == KeyOwner && R.Name(1) == KeyTable) {
                auto* Col = new TOracleConstraintCol;
                Col->ColName = R.Name(11, QStringLiteral("Constraint column name is null"));
                Col->ColPos = R.Int(12, 0, QStringLiteral("Constraint column position is null"));
                Col->SortDir = sdAsc;
                Key->Columns()->Add(Col);
                continue;
            }
            // Closes the previous key before anything below can skip the row; otherwise a skipped
            // row would leave the old key open.
            FinishKey();
            const QString Type = R.Str(3, QStringLiteral("Constraint type is null"));
            const QString Owner = R.Name(0, QStringLiteral("Constraint owner is null"));
            const QString Table = R.Name(1, QStringLiteral("Constraint owner name is null"));
            const QChar First = Type.isEmpty() ? QChar() : Type.at(0);
            // Constraints that belong to views, told by their type or by a filled view_related
            // column, have their parent among the views and not among the tables.
            const bool OnView = First == u'O' || First == u'V' || !R.IsNull(15);
            TBaseObject* Parent =
                dynamic_cast<TBaseObject*>((OnView ? S->Views() : S->Tables())->GetDict(Owner + u'.' + Table));
            auto* ParentTable = OnView ? nullptr : dynamic_cast<TOracleTable*>(Parent);
            auto* ParentView = OnView ? dynamic_cast<TOracleView*>(Parent) : nullptr;
            // The parent was not loaded, so the constraint is left out. Key is null at this point,
            // so its further column rows are tested and passed over in the same way.
            if (!ParentTable && !ParentView) continue;
            if (Type == u"P" || Type == u"U") {
                auto C = std::make_unique<TOracleConstraint>();
                C->ConstraintName = R.Name(2, QStringLiteral("Constraint name is null"));
                C->ConstraintType = Type == u"P" ? ctPrimary : ctUnique;
                C->Disabled = R.Is(5, "DISABLED");
                C->SystemGeneratedName = R.Is(6, "GENERATED NAME");
                C->Deferrable = R.Is(7, "DEFERRABLE");
                C->Deferred = R.Is(8, "DEFERRED");
                C->Validated = R.Is(9, "VALIDATED");
                C->Rely = R.Is(10, "RELY");
                C->Invalid = R.Is(16, "INVALID");
                C->IndexName = R.Name(14);
                // A null index owner falls back on the constraint's own owner. The owner is read
                // only together with an index name, so a key without an index keeps both empty and
                // matches no index in FileIndex.
                if (!C->IndexName.isEmpty()) C->IndexOwner = R.Name(13, QString(), Unquoted(Owner));
                auto* Col = new TOracleConstraintCol;
                Col->ColName = R.Name(11, QStringLiteral("Constraint column name is null"));
                Col->ColPos = R.Int(12, 0, QStringLiteral("Constraint column position is null"));
                Col->SortDir = sdAsc;
                C->Columns()->Add(Col);
                // Taken before the release below, as C is empty afterwards while the list keeps
                // the object alive.
                Key = C.get();
                KeyOwner = Owner;
                KeyTable = Table;
                // The name stands before the owner here, PK_DEPT.HR, unlike the owner-first keys
                // of tables and views. FileIndex and LoadForeignKeys build the same form to find
                // the key again.
                const QString DictKey = C->ConstraintName + u'.' + Owner;
                if (!FSchemaFilter.isEmpty() && !InSchemaFilter(Owner)) {
                    // A key fetched through the extra lines goes neither to its table nor to
                    // Constraints. Its columns still reach the foreign keys through Key and
                    // FinishKey, but LoadForeignKeys will not find it, and its index is not asked
                    // for.
                    ConstraintDependencies->Add(C.release());
                } else if (ParentTable) {
                    // LoadForeignKeys takes the referenced table from here; a key without it
                    // cannot serve as a reference.
                    C->InTable = ParentTable;
                    // The key stands in two lists: the one of its table and the working list,
                    // which does not own it. Whoever removes the key later has to take it out of
                    // both.
                    ParentTable->Constraints()->AddDict(DictKey, C.get());
                    Constraints->AddDict(DictKey, C.release());
                } else {
                    ParentView->Constraints()->Add(C.get());
                    Constraints->AddDict(DictKey, C.release());
                }
            } else if (Type == u"V") {
                if (!ParentView) continue;
                ParentView->WithCheck = true;
                if (R.Is(6, "GENERATED NAME"))
                    ParentView->WithCheckName = R.Str(2, QStringLiteral("Constraint name is null"));
            } else if (Type == u"O") {
                if (ParentView) ParentView->IsReadOnly = true;
            } else if (Type == u"C" && ParentTable) {
                const QString Name = R.Str(2);
                const QString Clause = R.Str(4);
                // The join gives a check over several columns one row per column, so a check on
                // START_DATE and END_DATE comes twice. The name and clause of the last check added
                // tell the repeat, which would otherwise be filed again.
                if (HaveCheck && Name == CheckName && Clause == CheckClause) continue;
                // system-named checks (NOT NULL among them) belong to the columns
                if (R.Is(6, "GENERATED NAME")) continue;
                auto* C = new TOracleConstraint;
                C->ConstraintName = R.Name(2, QStringLiteral("Constraint name is null"));
                C->ConstraintType = ctCheck;
                C->CheckClause = Clause;
                // its state too, or a disabled or unvalidated check is made enabled and validated again
                C->Disabled = R.Is(5, "DISABLED");
                C->Validated = R.Is(9, "VALIDATED");
                C->Rely = R.Is(10, "RELY");
                C->InTable = ParentTable;
                ParentTable->CheckConstraints()->AddDict(C->ConstraintName + u'.' + Owner, C);
                // Set only once a check has really been added; checks skipped above do not count
                // as the last one.
                HaveCheck = true;
                CheckName = Name;
                CheckClause = Clause;
            }
        }
        FinishKey();
        return !CancelProcess(KConstraints, 100, 100);
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("Load Constraints"));
    }
}

// ---- indexes

namespace {

// The column order is a contract with LoadIndexes and ReadIndexColumn, which read by number from 0
// (owner) to 44 (locality). A column added in the middle shifts every number after it. The rows of
// one index come together, ordered by column position.
QStringList IndexQuery(TOracleVersion V, const QStringList& Filter) {
    // For a partitioned index the values missing from its own row are taken from the defaults in
    // all_part_indexes. Those extents may be words such as DEFAULT, so the numeric extents are
    // cast to text to give both sides of COALESCE one type.
    QStringList L{QStringLiteral("Select inds.owner, inds.index_name, inds.index_type,"),
                  QStringLiteral("inds.table_owner, inds.table_name, inds.table_type, inds.generated,"),
                  QStringLiteral("inds.uniqueness, inds.status, inds.compression, inds.prefix_length,"),
                  QStringLiteral("COALESCE(inds.tablespace_name, pinds.def_tablespace_name),"),
                  QStringLiteral("inds.ityp_owner, inds.ityp_name, COALESCE(inds.parameters, pinds.def_parameters),"),
                  QStringLiteral("inds.include_column, cols.table_owner, cols.table_name, cols.column_name,"),
                  QStringLiteral("cols.column_position, cols.descend, exps.column_expression,"),
                  QStringLiteral("COALESCE(inds.ini_trans, pinds.def_ini_trans),"),
                  QStringLiteral("COALESCE(inds.max_trans, pinds.def_max_trans),"),
                  QStringLiteral("COALESCE(cast(inds.initial_extent as varchar2(40)), pinds.def_initial_extent),"),
                  QStringLiteral("COALESCE(cast(inds.next_extent as varchar2(40)), pinds.def_next_extent),"),
                  QStringLiteral("COALESCE(cast(inds.min_extents as varchar2(40)), pinds.def_min_extents),"),
                  QStringLiteral("COALESCE(cast(inds.max_extents as varchar2(40)), pinds.def_max_extents),"),
                  QStringLiteral("COALESCE(cast(inds.pct_increase as varchar2(40)), pinds.def_pct_increase),"),
                  QStringLiteral("COALESCE(inds.pct_free, pinds.def_pct_free), inds.pct_threshold,"),
                  QStringLiteral("COALESCE(inds.freelists, pinds.def_freelists),"),
                  QStringLiteral("COALESCE(inds.freelist_groups, pinds.def_freelist_groups),"),
                  QStringLiteral("inds.logging, COALESCE(inds.buffer_pool, pinds.def_buffer_pool),"),
                  QStringLiteral("inds.degree, inds.instances,")};
    // The null keeps the place of a column that older servers do not have, so that the later
    // column numbers are the same for all versions. The interval column below is treated alike.
    L << (V < svo11i ? QStringLiteral("null as visibility,") : QStringLiteral("inds.visibility,"));
    L << QStringLiteral("inds.partitioned, pinds.partitioning_type, pinds.partition_count,")
      << QStringLiteral("pinds.subpartitioning_type, pinds.def_subpartition_count,");
    L << (V < svo11i ? QStringLiteral("null as interval,") : QStringLiteral("pinds.interval,"));
    // The inner join leaves out an index that has no column rows. Expressions and partition data
    // are left joined, as most indexes have neither. The closing condition on dropped indexes
    // gives the filter's " AND " something to follow.
    L << QStringLiteral("pinds.locality") << QStringLiteral("From sys.all_indexes inds")
      << QStringLiteral("Inner Join sys.all_ind_columns cols") << QStringLiteral("On inds.index_name = cols.index_name")
      << QStringLiteral("And inds.owner = cols.index_owner") << QStringLiteral("Left Join sys.all_ind_expressions exps")
      << QStringLiteral("On inds.index_name = exps.index_name") << QStringLiteral("And inds.owner = exps.index_owner")
      << QStringLiteral("And cols.column_position = exps.column_position")
      << QStringLiteral("Left Join sys.all_part_indexes pinds")
      << QStringLiteral("On inds.index_name = pinds.index_name") << QStringLiteral("And inds.owner = pinds.owner")
      << QStringLiteral("Where inds.dropped <> 'YES'");
    L << Filter;
    L << QStringLiteral(
        "Order by inds.table_name, inds.table_owner, inds.owner, inds.index_name, cols.column_position");
    return L;
}

} // namespace

// Reads the column part of the current row, columns 16 to 21, and is used for the first row of an
// index as well as the further ones. The caller takes over the new object by adding it to a column
// list.
TOracleConstraintCol* TOracleLoad::ReadIndexColumn(const TOracleRead& R) {
    auto* Col = new TOracleConstraintCol;
    Col->TableOwner = R.Name(16, QStringLiteral("Index column table owner is null"));
    Col->TableName = R.Name(17, QStringLiteral("Index column table name is null"));
    Col->ColName = R.Name(18, QStringLiteral("Index column name is null"));
    Col->ColPos = R.Int(19, 0, QStringLiteral("Index column position not set"));
    // A null direction counts as ascending; any text but ASC counts as descending.
    Col->SortDir = R.Is(20, "ASC", true) ? sdAsc : sdDesc;
    // The expression stands as the column's name, as the compare matches it; kept as the expression too, so the
    // writers put it out as it is rather than as a name.
    if (const QString Expression = R.Str(21); !Expression.isEmpty()) Col->ColName = Col->Expression = Expression;
    return Col;
}

// Takes the index over and decides where it ends up: with the constraints it enforces, in the
// index list of its table or view, or freed. The columns must be complete, because the nested
// table test counts them. Key, unlike the parent's own list, takes the index when both are
// possible.
bool TOracleLoad::FileIndex(std::unique_ptr<TOracleIndex> Index, std::vector<TOracleIndex*>& Bitmaps) {
    TOracleSchema* S = OracleSchema();
    const QString ParentKey = Index->OwnerOwner + u'.' + Index->OwnerName;
    TBaseObject* Parent = nullptr;
    if (Index->OwnerType == ioCluster)
        Parent = dynamic_cast<TBaseObject*>(S->Clusters()->GetDict(ParentKey));
    else
        Parent =
            dynamic_cast<TBaseObject*>((Index->OwnerType == ioView ? S->Views() : S->Tables())->GetDict(ParentKey));
    // The table, view or cluster was not loaded; the index is freed with its unique_ptr on return.
    if (!Parent) return false;
    Index->InTableView = Parent;
    auto* Table = dynamic_cast<TOracleTable*>(Parent);
    auto* View = dynamic_cast<TOracleView*>(Parent);
    bool Nested = false;
    // An index on a single column whose name is found among the nested tables is the one behind a
    // nested-table column. The count of nested tables is tested first to spare the lookup in a
    // schema without any.
    if (Table && S->NestedTables()->Count() > 0 && Index->Columns()->Count() == 1)
        Nested = S->NestedTables()->GetDict(Index->Columns()->Item<TConstraintCol>(0)->ColName) != nullptr;
    bool Linked = false;
    bool Dropped = false;
    const QString IndexKey = Index->IndexOwner + u'.' + Index->IndexName();
    if (Table || View) {
        TBaseList* Keys = Table ? Table->Constraints() : View->Constraints();
        for (int I = 0; I < Keys->Count() && !Dropped; ++I) {
            auto* Key = Keys->Item<TOracleConstraint>(I);
            // The constraint names its index by owner and name. A constraint without an index
            // compares as a lone dot and so matches nothing.
            if (!Key || Key->IndexOwner + u'.' + Key->IndexName != IndexKey) continue;
            if (Linked) {
                // More than one constraint may be enforced by the same index. The first takes the
                // index itself, and each further one gets a copy of the same class, so that no two
                // constraints hold the same object.
                std::unique_ptr<TPersistent> Copy = TBaseList::GetNewObject(Index->ClassType());
                auto* Own = dynamic_cast<TOracleIndex*>(Copy.get());
                if (!Own) continue;
                Own->Assign(Index.get());
                Own->InTableView = Parent;
                Key->WriteIndexed(Own);
                // Let go only after the constraint has the copy; until then the unique_ptr frees
                // it if Assign or WriteIndexed raises.
                Copy.release();
                continue;
            }
            const QString DictKey = Key->ConstraintName + u'.' + Parent->ReadOwner();
            // Comparing the pointer makes sure that the entry under this name is this very key
            // before it is removed.
            if (Nested && Constraints->GetDict(DictKey) == Key) {
                // the key of a nested-table column is the server's own
                Constraints->RemoveByDict(DictKey, false);
                // The key leaves the parent's list as well as the working list, so neither is left
                // with an entry the other no longer has. The loop ends after this, as its
                // positions no longer fit the shortened list.
                Keys->Remove(Key);
                Dropped = true;
                continue;
            }
            Key->WriteIndexed(Index.get());
            Linked = true;
        }
    }
    // With its only key gone the index goes too. If an earlier key had already taken the index, it
    // stays with that key.
    if (Dropped && !Linked) return false;
    // Kept beside the unique_ptr, which is empty after each of the releases below.
    TOracleIndex* Kept = Index.get();
    // An index of a schema outside the filter is of use only to a constraint that was loaded.
    // Unlinked it is freed; linked it is noted in IndexDependencies, a list that does not own it.
    if (!FSchemaFilter.isEmpty() && !InSchemaFilter(Index->IndexOwner)) {
        if (!Linked) return false;
        IndexDependencies->Add(Index.release());
    } else if (!Linked) {
        // An index that enforces no constraint belongs to its parent. A parent that keeps no index
        // list cannot hold it, so the index is freed.
        auto* Columns = dynamic_cast<TBaseColumnObject*>(Parent);
        TBaseList* List = Columns ? Columns->Indexes() : View ? View->Indexes() : nullptr;
        if (!List) return false;
        List->Add(Index.release());
        Linked = true;
    } else {
        // the constraint holds it
        Index.release();
    }
    // All indexes that were kept get here, whoever owns them; copies made for further constraints
    // do not.
    Indexes->AddDict(IndexKey, Kept);
    // Bitmap indexes are remembered because they may be join indexes, whose join columns come from
    // a query of their own.
    if (Kept->IndexType == itBitmap) Bitmaps.push_back(Kept);
    return true;
}

bool TOracleLoad::LoadIndexes() {
    try {
        // Reads the Constraints list, so only indexes of constraints loaded before this point can
        // be added to the filter.
        const QStringList Extra =
            BuildExtraIndexFilter(QStringLiteral("inds.owner"), QStringLiteral("inds.index_name"));
        const TOracleVersion V = PhysicalConnect->ServerVersion();
        TDbQuery& Q =
            OpenCatalog(IndexQuery(V, FilterWithExtra(QStringLiteral(" AND "), QStringLiteral("inds.index_name"),
                                                      QStringLiteral("inds.owner"), Extra)));
        const TOracleRead R{*this, Q};
        int Row = 0;
        int Total = 500;
        // Owns the index being read until FileIndex takes it. On a stop or an exception the
        // half-read index is freed and never reaches the model.
        std::unique_ptr<TOracleIndex> Index;
        std::vector<TOracleIndex*> Bitmaps;
        for (; !Q.Eof(); Q.Next()) {
            if (RowProgress(KIndexes, ++Row, Total, false)) return false;
            // A further column of the same index. The other columns of the row repeat what the
            // first row gave, so just the column part is read.
            if (Index && R.Name(1) == Index->IndexName() && R.Name(0) == Index->IndexOwner) {
                Index->Columns()->Add(ReadIndexColumn(R));
                continue;
            }
            // The first row of a new index shows that the previous one is complete. Passing it on
            // leaves Index empty, ready for the next.
            if (Index) FileIndex(std::move(Index), Bitmaps);
            Index = V >= svo11i ? std::make_unique<TOracle11Index>() : std::make_unique<TOracleIndex>();
            TOracleIndex& I = *Index;
            I.IndexOwner = R.Name(0, QStringLiteral("Index owner is null"));
            I.WriteIndexName(R.Name(1, QStringLiteral("Index name is null")));
            I.IndexType = IndexTypeOf(R.Str(2, QStringLiteral("Index type is null")));
            I.OwnerOwner = R.Name(3);
            I.OwnerName = R.Name(4);
            const QString OwnerType = R.Str(5);
            I.OwnerType = OwnerType == u"CLUSTER" ? ioCluster : OwnerType == u"VIEW" ? ioView : ioTable;
            I.SysName = R.Is(6, "Y");
            I.IsUnique = R.Is(7, "UNIQUE");
            I.Unusable = R.Is(8, "UNUSABLE");
            I.Compressed = R.Is(9, "ENABLED");
            I.CompressionKey = R.Int(10, I.CompressionKey);
            // A null tablespace keeps the group the index was created with and does not overwrite
            // it with an empty one.
            if (!R.IsNull(11)) I.SetIndexGroup(R.Str(11));
            I.DomainOwner = R.Name(12);
            I.DomainName = R.Name(13);
            I.DomainParams = R.Str(14);
            I.LastColumn = R.Str(15);
            I.IniTrans = R.Int(22, I.IniTrans);
            I.MaxTrans = R.Int(23, I.MaxTrans);
            I.InitialExtent = StorageText(R.Str(24));
            I.NextExtent = StorageText(R.Str(25));
            I.MinExtent = StorageText(R.Str(26));
            I.MaxExtent = StorageText(R.Str(27));
            I.PCTIncrease = StorageText(R.Str(28, QString(), I.PCTIncrease));
            I.PCTFree = R.Int(29, I.PCTFree);
            I.PCTThreshold = R.Int(30, I.PCTThreshold);
            I.Freelists = R.Int(31, I.Freelists);
            I.FreelistGroups = R.Int(32, I.FreelistGroups);
            I.Logging = R.Is(33, "YES");
            I.BufferPool = R.Str(34);
            I.Degree = R.Str(35);
            I.Instances = R.Str(36);
            I.Visible = R.Is(37, "VISIBLE");
            I.Partitioned = R.Is(38, "YES");
            // The partition columns are read only here; the fields of an index without partitions
            // keep their initial values.
            if (I.Partitioned) {
                I.PartitionType = IndexPartitionTypeOf(R.Str(39), I.PartitionType, false);
                I.PartitionCount = R.Int(40, I.PartitionCount);
                I.PartitionSubType = IndexPartitionTypeOf(R.Str(41), I.PartitionSubType, true);
                I.PartitionSubCount = R.Int(42, I.PartitionSubCount);
                I.PartitionInterval = R.Str(43);
                I.PartitionLocal = R.Is(44, "LOCAL");
                // a local index lies where its partitions lie
                if (I.PartitionLocal) I.SetIndexGroup(QString());
            }
            I.Columns()->Add(ReadIndexColumn(R));
        }
        // No further row follows the last index to push it out, so it is filed here. Without this
        // the last index of the result would be lost.
        if (Index) FileIndex(std::move(Index), Bitmaps);
        // Opens the shared query again, so it can run only after the loop above has finished with
        // its rows. It has no handler of its own: its exceptions end this family in the catch
        // below.
        if (!Bitmaps.empty() && !LoadBitmapJoinColumns(Bitmaps, Row, Total)) return false;
        return !CancelProcess(KIndexes, 100, 100);
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("Load Indexes"));
    }
}

// Fills in the join conditions of bitmap join indexes. Bitmaps holds the candidates, and each is
// taken out when its first row comes; ordinary bitmap indexes have no rows and stay in it. Row and
// Total go on from LoadIndexes, so the progress does not start again. False means a stop.
bool TOracleLoad::LoadBitmapJoinColumns(std::vector<TOracleIndex*>& Bitmaps, int& Row, int& Total) {
    const QStringList Extra =
        BuildExtraIndexFilter(QStringLiteral("inds.index_owner"), QStringLiteral("inds.index_name"));
    QStringList L{QStringLiteral("Select inds.index_owner, inds.index_name,"),
                  QStringLiteral("inds.inner_table_owner, inds.inner_table_name, inds.inner_table_column,"),
                  QStringLiteral("inds.outer_table_owner, inds.outer_table_name, inds.outer_table_column"),
                  QStringLiteral("From sys.all_join_ind_columns inds")};
    L << FilterWithExtra(QStringLiteral("WHERE "), QStringLiteral("inds.index_name"),
                         QStringLiteral("inds.index_owner"), Extra);
    L << QStringLiteral("Order by inds.index_owner, inds.index_name");
    TDbQuery& Q = OpenCatalog(L);
    const TOracleRead R{*this, Q};
    TOracleIndex* Current = nullptr;
    QString CurrentOwner;
    QString CurrentName;
    // Ends early once the last candidate has been found and its rows are done; the rest of the
    // result belongs to indexes that were not loaded.
    for (; !Q.Eof() && (Current || !Bitmaps.empty()); Q.Next()) {
        if (RowProgress(KIndexes, ++Row, Total, false)) return false;
        const QString Owner = R.Name(0, QStringLiteral("Index owner is null"));
        const QString Name = R.Name(1, QStringLiteral("Index name is null"));
        // The owner and name are compared as a pair, since two schemas may each have an index of
        // the same name.
        if (!Current || Owner != CurrentOwner || Name != CurrentName) {
            Current = nullptr;
            const auto It = std::find_if(Bitmaps.begin(), Bitmaps.end(), [&](const TOracleIndex* I) {
                return I->IndexOwner == Owner && I->IndexName() == Name;
            });
            // The index was not loaded, or was freed by FileIndex. Current stays null, so its
            // further rows come through here as well.
            if (It == Bitmaps.end()) continue;
            Current = *It;
            CurrentOwner = Owner;
            CurrentName = Name;
            // Safe for Current, since the vector holds pointers and erasing one does not touch the
            // index. Taking it out shortens the next search.
            Bitmaps.erase(It);
        }
        auto* Col = new TOracleConstraintCol;
        Col->InTableOwner = R.Name(2);
        Col->InTableName = R.Name(3);
        Col->InColName = R.Name(4);
        Col->OutTableOwner = R.Name(5);
        Col->OutTableName = R.Name(6);
        Col->OutColName = R.Name(7);
        Current->BitmapColumns()->Add(Col);
    }
    return true;
}

// ---- foreign keys

bool TOracleLoad::LoadForeignKeys() {
    try {
        TOracleSchema* S = OracleSchema();
        QStringList L{
            QStringLiteral("Select cons.owner, cons.table_name, cons.constraint_name, cons.r_owner,"),
            QStringLiteral("cons.r_constraint_name, cons.deferrable, cons.deferred, cons.generated, cons.rely,"),
            QStringLiteral("cons.validated, cols.column_name, cols.position, cons.delete_rule, cons.status"),
            QStringLiteral("From sys.all_constraints cons"),
            QStringLiteral("Left Join sys.all_cons_columns cols"),
            QStringLiteral("On cons.constraint_name = cols.constraint_name"),
            QStringLiteral("And cons.owner = cols.owner"),
            QStringLiteral("Where cons.constraint_type = 'R'")};
        // No extra lines here: foreign keys are read for the filtered schemas only, and it is the
        // keys they refer to that may lie outside.
        L << FilterWithExtra(QStringLiteral(" AND "), QStringLiteral("cons.constraint_name"),
                             QStringLiteral("cons.owner"), {});
        L << QStringLiteral("Order by cons.owner, cons.constraint_name, cols.position");
        TDbQuery& Q = OpenCatalog(L);
        const TOracleRead R{*this, Q};
        TOracleForeignKey* Key = nullptr;
        const TOracleConstraint* Referenced = nullptr;
        QString KeyOwner;
        // a key without its referenced table: its further column rows are passed over
        QString Skipped;
        auto Finish = [&]() {
            // The referenced side takes its columns from the referenced key and not from these
            // rows, which carry only the foreign key's own. A foreign key on DEPT_ID to a primary
            // key on ID gets ID in its References.
            if (Key && Referenced) CopyColumns(Referenced->Columns(), Key->References());
            Key = nullptr;
            Referenced = nullptr;
        };
        for (; !Q.Eof(); Q.Next()) {
            const QString Owner = R.Name(0);
            const QString Name = R.Name(2);
            // The rows of one foreign key follow each other by position. For a key on two columns
            // the second row lands here and only adds a column.
            if (Key && Owner == KeyOwner && Name == Key->KeyName && R.Name(3) == Key->RefConstraintOwner &&
                R.Name(4) == Key->RefConstraintName) {
                auto* Col = new TOracleConstraintCol;
                Col->ColName = R.Str(10, QStringLiteral("Foreign key column name is null"));
                Col->ColPos = R.Int(11, 0, QStringLiteral("Foreign key column position is null"));
                Key->Columns()->Add(Col);
                continue;
            }
            Finish();
            // Without this a key of three columns whose reference is missing would raise the same
            // alert three times.
            if (!Skipped.isEmpty() && Skipped == Owner + u'.' + Name) continue;
            Skipped.clear();
            // The names are read a second time, now with messages: a null is reported when a new
            // key starts and not on each of its rows.
            const QString TableOwner = R.Name(0, QStringLiteral("Foreign key owner is null"));
            const QString TableName = R.Name(1, QStringLiteral("Foreign key owner name is null"));
            auto* Table = dynamic_cast<TOracleTable*>(S->Tables()->GetDict(TableOwner + u'.' + TableName));
            // The table was not loaded, so the key has nowhere to go and is passed over without an
            // alert.
            if (!Table) continue;
            auto FK = std::make_unique<TOracleForeignKey>();
            FK->KeyName = R.Name(2, QStringLiteral("Foreign key name is null"));
            FK->FKTable = Table;
            FK->RefConstraintOwner = R.Name(3, QStringLiteral("Foreign key reference table owner is null"));
            FK->RefConstraintName = R.Name(4, QStringLiteral("Foreign key reference table name is null"));
            // Finds keys that LoadConstraints put into Constraints. A key outside the schema
            // filter went to ConstraintDependencies instead, so it is missed here and leads to the
            // warning below.
            const auto* Ref = dynamic_cast<const TOracleConstraint*>(
                Constraints->GetDict(FK->RefConstraintName + u'.' + FK->RefConstraintOwner));
            auto* RefTable = Ref ? dynamic_cast<TBaseTable*>(Ref->InTable) : nullptr;
            if (!RefTable) {
                // a key to a schema left out cannot find its table; any other miss is a fault of the model
                if (!FSchemaFilter.isEmpty() && !InSchemaFilter(FK->RefConstraintOwner))
                    AddAlert(
                        QStringLiteral("Foreign Key %1 on %2.%3 has been ignored most likely due to Schema filter.")
                            .arg(FK->KeyName, TableOwner, TableName),
                        esWarning, FK->KeyName);
                else
                    AddAlert(QStringLiteral("No reference table for foreign key %1 on %2.%3")
                                 .arg(FK->KeyName, TableOwner, TableName),
                             esBad, QStringLiteral("Foreign Key"));
                Skipped = Owner + u'.' + Name;
                continue;
            }
            FK->RefTable = RefTable;
            // The table's name and owner are copied from the table found, because the rows name
            // only the referenced constraint.
            FK->RefTableName = RefTable->ReadName();
            FK->RefTableOwner = RefTable->ReadOwner();
            FK->Deferrable = R.Is(5, "DEFERRABLE");
            FK->Deferred = R.Is(6, "DEFERRED");
            FK->SysName = R.Is(7, "GENERATED NAME");
            FK->Rely = R.Is(8, "RELY");
            FK->Validated = R.Is(9, "VALIDATED");
            const QString Rule = R.Str(12);
            // Any other rule, NO ACTION or a null, means that no action is set.
            FK->DeleteAction = Rule == u"CASCADE" ? raCascade : Rule == u"SET NULL" ? raSetNull : raNone;
            FK->Disabled = R.Is(13, "DISABLED");
            auto* Col = new TOracleConstraintCol;
            Col->ColName = R.Str(10, QStringLiteral("Foreign key column name is null"));
            Col->ColPos = R.Int(11, 0, QStringLiteral("Foreign key column position is null"));
            FK->Columns()->Add(Col);
            // The raw pointers are set before the release below and stay usable while the lists
            // hold the objects. KeyOwner is kept apart to tell whether the next row continues this
            // key.
            Key = FK.get();
            KeyOwner = Owner;
            Referenced = Ref;
            // The table files the key by name alone, while the working list takes it without a key
            // and is walked from start to end by its readers.
            Table->ForeignKeys()->AddDict(FK->KeyName, FK.get());
            ForeignKeys->Add(FK.release());
        }
        // The last key has no following row to close it, so its referenced columns are copied
        // here.
        Finish();
        return true;
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("Load FKs"));
    }
}
