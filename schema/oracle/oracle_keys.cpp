/*
 * Carries indexes, key constraints and foreign keys over from other server models into Oracle
 * form, with QuoteOracleName as the common rule for writing names. The TransStr overrides rewrite
 * single properties such as names and check clauses, and the SetTableView overrides then do the
 * work that needs the target table. The largest step is in TOracleIndex::SetTableView, where a
 * primary-key index from SQL Server or MySQL is turned into a TOracleConstraint that owns a newly
 * built index and is added to the table's constraints. GetDictName joins a name and its owner with
 * a point to form a dictionary key.
 */
#include "schema/oracle/oracle_keys.h"

#include "core/model/server_kind.h"

#include "core/base/shared_routines.h"
#include "core/base/text_rules.h"
#include "core/model/base_table.h"
#include "core/model/generic_text.h"
#include "schema/mapper/map_parser.h"
#include "schema/oracle/oracle_reserved_words.h"
#include "schema/oracle/oracle_storage.h"
#include "schema/oracle/oracle_table.h"

#include <QSet>

using GenericText::ClassNameHas;

namespace {

// Filled on first use; the initialisation of a function-local static is thread-safe, and the set is read-only
// afterwards, so loader threads may quote names at the same time.
const QSet<QString>& ReservedWords() {
    static const QSet<QString> Words = [] {
        QSet<QString> W;
        W.reserve(OracleReservedWordCount);
        const QString Text = QString::fromLatin1(OracleReservedWordsText);
        // The pieces are views into Text, so each word is copied once, on insertion. Skipping
        // empty pieces keeps a stray comma from adding an empty word, which would also count in
        // OracleReservedWordListSize.
        for (QStringView Word : QStringView(Text).split(u','))
            if (!Word.isEmpty()) W.insert(Word.toString());
        return W;
    }();
    return Words;
}

} // namespace

bool IsOracleReservedWord(const QString& Word) {
    return ReservedWords().contains(Word);
}

int OracleReservedWordListSize() {
    return int(ReservedWords().size());
}

// EMP_1 comes back as it is, while Emp and 1EMP come back in double quotes. Calling it again on
// its own result changes nothing, which the callers below rely on when they quote names that may
// have been quoted earlier. It can throw, so a caller that is building objects must hold them in
// owning pointers.
QString QuoteOracleName(const QString& Name) {
    if (Name.isEmpty()) return Name;
    if (Name.contains(u'"')) {
        // Already written as one quoted identifier.
        if (Name.size() >= 2 && Name.front() == u'"' && Name.back() == u'"' &&
            !QStringView(Name).mid(1, Name.size() - 2).contains(u'"'))
            return Name;
        throw EOracleNameError(QStringLiteral("The name %1 holds a double quote and cannot be written as an Oracle "
                                              "identifier.")
                                   .arg(Name));
    }
    // One scan, no copies: a lower-case letter or any character outside A-Z, 0-9 and # $ . @ _ needs quotes, as
    // does a first character other than a letter or a reserved word. The loaders quote every name they read.
    const QChar First = Name.front();
    bool Quote = First < u'A' || First > u'Z';
    for (qsizetype I = 1; !Quote && I < Name.size(); ++I) {
        const char16_t U = Name.at(I).unicode();
        Quote = !((U >= u'A' && U <= u'Z') || (U >= u'0' && U <= u'9') || U == u'#' || U == u'$' || U == u'.' ||
                  U == u'@' || U == u'_');
    }
    // The set is searched only for names that passed the scan. Those hold no lower-case letter, so
    // the exact, case-sensitive lookup is enough.
    if (!Quote) Quote = IsOracleReservedWord(Name);
    return Quote ? u'"' + Name + u'"' : Name;
}

// ---- TOracleConstraintCol

QString TOracleConstraintCol::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                                       TDataMapList* AFuncMapList) {
    QString R = TConstraintCol::TransStr(Value, PropName, ObjClass, AFuncMapList);
    // FixUpIdentifier runs before the quoting, so it works on the name without the quotes that
    // QuoteOracleName may add.
    if (IsOtherModelClass(this, ObjClass) && PropName == u"ColName") R = QuoteOracleName(FixUpIdentifier(R, 30));
    return R;
}

// ---- TOracleIndex

TOracleIndex::TOracleIndex()
    : FPartitions(std::make_unique<TBaseList>(QStringLiteral("Partitions"), TOraclePartition::StaticClass())),
      FPartitionCols(std::make_unique<TBaseList>(QStringLiteral("PartitionCols"), TBaseColumn::StaticClass())),
      FSubpartitionCols(std::make_unique<TBaseList>(QStringLiteral("SubpartitionCols"), TBaseColumn::StaticClass())),
      FBitmapColumns(
          std::make_unique<TBaseList>(QStringLiteral("BitmapColumns"), TOracleConstraintCol::StaticClass())) {
    // New entries of the inherited column list must be TOracleConstraintCol objects, because
    // DisplayColumns and SetTableView cast to that class and skip whatever fails the cast.
    Columns()->ChangeStoreClass(TOracleConstraintCol::StaticClass());
    LeftBracket.clear();
    RightBracket.clear();
    MappedTablespace.clear();
}

TOracleIndex::~TOracleIndex() = default;

QString TOracleIndex::NoCompareList() const {
    return TIndex::NoCompareList() + QStringLiteral(" InitialExtent, MinExtent, NextExtent, MaxExtent, MaxTrans, "
                                                    "Partitions, Instances, SysName, IndexGroup, ");
}

QString TOracleIndex::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                               TDataMapList* AFuncMapList) {
    // This names the TBasicObject version directly, so a translation defined in TIndex does not
    // run here. Only SQL Server index names are rewritten; for a MySQL primary key, SetTableView
    // derives the name from the table.
    QString R = TBasicObject::TransStr(Value, PropName, ObjClass, AFuncMapList);
    if (IsSQLServerModel(ObjClass) && PropName == u"IndexName") R = QuoteOracleName(FixUpIdentifier(R, 30));
    return R;
}

// The index IX_EMP of owner HR gives IX_EMP.HR. An index without an owner of its own borrows the
// owner of its table, and a null or foreign object gives an empty key.
QString TOracleIndex::GetDictName(const TBasicObject* AObject) const {
    const auto* Index = dynamic_cast<const TOracleIndex*>(AObject);
    if (!Index) return QString();
    QString Owner = Index->IndexOwner;
    if (Owner.isEmpty() && Index->InTableView) Owner = Index->InTableView->ReadOwner();
    return Index->IndexName() + u'.' + Owner;
}

// A null list means the index's own columns. An expression is written as it stands, and a name
// that already holds a double quote is not quoted again. With UseBrackets, a descending column
// EMP_ID gives "EMP_ID" DESC.
QString TOracleIndex::DisplayColumns(const TBaseList* AList, bool UseBrackets, bool) const {
    const TBaseList* List = AList ? AList : Columns();
    if (!List) return QString();
    QString R;
    for (TPersistent* Item : *List) {
        const auto* Col = As<TOracleConstraintCol>(Item);
        if (!Col) continue;
        if (!R.isEmpty()) R += QStringLiteral(", ");
        if (!Col->Expression.isEmpty())
            R += Col->Expression;
        else if (UseBrackets && !Col->ColName.contains(u'"'))
            R += u'"' + Col->ColName + u'"';
        else
            R += Col->ColName;
        if (Col->SortDir == sdDesc) R += QStringLiteral(" DESC");
    }
    return R;
}

// Links the index to its table and, for a SQL Server or MySQL source, completes it. An ordinary
// index only gets owner and table names, on itself and on its columns. A primary-key index leaves
// its definition to a new constraint in the table's list.
void TOracleIndex::SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) {
    if (!TableViewObject) return;
    TIndex::SetTableView(TableViewObject, OriginalObject);
    const auto* Source = As<TIndex>(OriginalObject);
    auto* Table = As<TOracleTable>(TableViewObject);
    if (!Source || !Table || !(IsSQLServerModel(OriginalObject) || IsMySQLModel(OriginalObject))) return;

    InTableView = Table;
    IndexOwner = Table->ReadOwner();
    OwnerOwner = Table->ReadOwner();
    OwnerName = Table->OraName();

    if (Source->IndexType != itPrimary) {
        for (TPersistent* Item : *Columns())
            if (auto* Col = As<TOracleConstraintCol>(Item)) {
                Col->TableOwner = Table->ReadOwner();
                Col->TableName = Table->ReadName();
            }
        return;
    }

    // Oracle enforces a primary key through a constraint that owns its index.
    const bool FromMySQL = IsMySQLModel(OriginalObject);
    // A MySQL primary key is always called PRIMARY, so its new name comes from the table: ORDERS
    // gives PK_ORDERS. A SQL Server key keeps its index name, and one that is already quoted
    // passes through unchanged.
    const QString PKName = QuoteOracleName(FromMySQL ? QStringLiteral("PK_") + Table->ReadName() : IndexName());
    const QString PKKey = FromMySQL ? QStringLiteral("PK_%1.%2").arg(Table->ReadName(), Table->ReadOwner())
                                    : IndexName() + u'.' + Table->ReadOwner();

    // The unique_ptr holds the constraint, and through it the new index, until AddDict takes it.
    // An exception from QuoteOracleName on the way therefore frees both.
    auto Constraint = std::make_unique<TOracleConstraint>();
    Constraint->ConstraintName = PKName;
    Constraint->IndexName = PKName;
    Constraint->IndexOwner = IndexOwner;
    Constraint->ConstraintType = ctPrimary;
    Constraint->Validated = true;
    Constraint->Deferrable = false;
    Constraint->Deferred = false;
    Constraint->SystemGeneratedName = false;

    auto* Index = new TOracleIndex();
    // The constraint owns the index from here on.
    Constraint->WriteIndexed(Index);
    // Assign comes before the settings below, so nothing it copies can overwrite them. The copy is
    // made a plain index because the primary-key role now lies in the constraint's type.
    Index->Assign(this);
    Index->IndexType = itIndex;
    Index->WriteIndexName(PKName);
    Index->InTableView = Table;
    Index->BufferPool = QStringLiteral("DEFAULT");
    Index->Freelists = 1;
    Index->FreelistGroups = 1;
    Index->PCTFree = 10;
    Index->MaxTrans = 255;
    Index->Degree = QStringLiteral("1");
    Index->Instances = QStringLiteral("1");
    Index->MinExtent = QStringLiteral("1");
    Index->Visible = true;
    Index->Logging = true;

    const QString TableName = QuoteOracleName(Table->ReadName());
    const QString TableOwner = QuoteOracleName(Table->ReadOwner());
    for (TPersistent* Item : *Columns()) {
        const auto* Col = As<TConstraintCol>(Item);
        if (!Col) continue;
        // Each key column is built twice, as one object for the index and one for the constraint,
        // since each list gets its own. Only the index column carries the table name and owner.
        // Each unique_ptr gives up its object when the column is added.
        auto IndexCol = std::make_unique<TOracleConstraintCol>();
        IndexCol->Assign(Col);
        IndexCol->ColName = QuoteOracleName(IndexCol->ColName);
        IndexCol->TableName = TableName;
        IndexCol->TableOwner = TableOwner;
        Index->Columns()->Add(IndexCol.release());
        auto KeyCol = std::make_unique<TOracleConstraintCol>();
        KeyCol->Assign(Col);
        KeyCol->ColName = QuoteOracleName(KeyCol->ColName);
        Constraint->Columns()->Add(KeyCol.release());
    }

    Constraint->InTable = Table;
    Constraint->SetConstraintGroup(Source->GetIndexGroup());
    // The release passes the constraint to the table's list, and the local pointer is null
    // afterwards, so further settings belong above this line.
    Table->Constraints()->AddDict(PKKey, Constraint.release());
    // This flag is raised only on the primary-key path, after the constraint has been added;
    // ordinary indexes return earlier without it.
    AbortCopy = true;
}

// ---- TOracleConstraint

TOracleConstraint::TOracleConstraint() {
    Columns()->ChangeStoreClass(TOracleConstraintCol::StaticClass());
    // With both brackets empty, DisplayColumns adds nothing around the names even when UseBrackets
    // is set, unless the brackets are assigned again later.
    LeftBracket.clear();
    RightBracket.clear();
}

TOracleConstraint::~TOracleConstraint() = default;

// Deletes the index held before and takes over Value; null leaves the constraint without an index
// object. The check keeps a repeated write of the same pointer from deleting the object in use.
void TOracleConstraint::WriteIndexed(TOracleIndex* Value) {
    if (Value != FIndexed.get()) FIndexed.reset(Value);
}

QString TOracleConstraint::NoCompareList() const {
    return TConstraint::NoCompareList() + QStringLiteral(" SystemGeneratedName, ");
}

QString TOracleConstraint::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                                    TDataMapList* AFuncMapList) {
    QString R = TConstraint::TransStr(Value, PropName, ObjClass, AFuncMapList);
    if (!IsSQLServerModel(ObjClass)) return R;
    if (PropName == u"ConstraintName") {
        R = QuoteOracleName(FixUpIdentifier(R, 30));
    } else if (PropName == u"CheckClause") {
        // SQL Server's bracketed names become quoted ones within the clause, so [Price] > 0 turns
        // into "Price" > 0. The clause is an expression and not a single name, which is why
        // QuoteOracleName is not used on it.
        R.replace(u'[', u'"');
        R.replace(u']', u'"');
    }
    return R;
}

// The owner part is IndexOwner, with no fallback to the table as in TOracleIndex, so the field
// needs a value even where the constraint has no index object.
QString TOracleConstraint::GetDictName(const TBasicObject* AObject) const {
    const auto* Constraint = dynamic_cast<const TOracleConstraint*>(AObject);
    return Constraint ? Constraint->ConstraintName + u'.' + Constraint->IndexOwner : QString();
}

QString TOracleConstraint::DisplayColumns(const TBaseList* AList, bool UseBrackets, bool) const {
    const TBaseList* List = AList ? AList : Columns();
    if (!List) return QString();
    const QString Left = UseBrackets ? LeftBracket : QString();
    const QString Right = UseBrackets ? RightBracket : QString();
    QString R;
    for (TPersistent* Item : *List) {
        const auto* Col = As<TOracleConstraintCol>(Item);
        if (!Col) continue;
        if (!R.isEmpty()) R += QStringLiteral(", ");
        R += Left + (Col->Expression.isEmpty() ? Col->ColName : Col->Expression) + Right;
        if (Col->SortDir == sdDesc) R += QStringLiteral(" DESC");
    }
    return R;
}

void TOracleConstraint::SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) {
    if (!TableViewObject) return;
    TConstraint::SetTableView(TableViewObject, OriginalObject);
    // The clause is converted only when a function map is set, and the table must be linked first
    // because its parser does the work. An empty clause is left alone.
    if (InTable && FuncMapList && !CheckClause.isEmpty())
        CheckClause = InTable->MapParser()->CvtForDefault(CheckClause, ctSqlSvr, ctOracle);
    // The owned index follows the constraint to the new table, because its dictionary key falls
    // back to that table's owner when it has none itself.
    if (FIndexed) FIndexed->InTableView = As<TBaseObject>(TableViewObject);
}

// ---- TOracleForeignKey

TOracleForeignKey::TOracleForeignKey() {
    Columns()->ChangeStoreClass(TOracleConstraintCol::StaticClass());
    LeftBracket.clear();
    RightBracket.clear();
}

QString TOracleForeignKey::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                                    TDataMapList* AFuncMapList) {
    QString R = TBasicObject::TransStr(Value, PropName, ObjClass, AFuncMapList);
    if (!IsOtherModelClass(this, ObjClass)) return R;
    if (PropName == u"KeyName" || PropName == u"FKIndex") R = QuoteOracleName(FixUpIdentifier(R, 30));
    // The name of the referenced table is taken along while KeyName is translated, because the
    // source key is available as ObjClass here. Without a referenced table the field keeps its
    // value.
    if (PropName == u"KeyName")
        if (const auto* Source = As<TForeignKey>(ObjClass); Source && Source->RefTable)
            InternalRefTableName = Source->RefTable->DisplayName();
    return R;
}

int TOracleForeignKey::TransInt(int Value, const QString& PropName, const TPersistent* ObjClass,
                                TDataMapList* AFuncMapList) {
    const int R = TForeignKey::TransInt(Value, PropName, ObjClass, AFuncMapList);
    // Oracle keys have no update action.
    if (IsOtherModelClass(this, ObjClass) && PropName == u"UpdateAction") return raNone;
    return R;
}

// Quotes are left out of the comparison name, so a key written as "FK_EMP" and one written as
// FK_EMP give the same name.
QString TOracleForeignKey::GetCompareName() const {
    return RemoveDoubleQuotes(KeyName);
}

void TOracleForeignKey::SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) {
    TForeignKey::SetTableView(TableViewObject, OriginalObject);
    if (!IsOtherModelClass(this, OriginalObject)) return;
    // The reference is stored as a table name and owner, not as a pointer into the source model. A
    // source key without a referenced table leaves both fields as they are.
    if (const auto* Source = As<TForeignKey>(OriginalObject); Source && Source->RefTable) {
        RefTableName = Source->RefTable->ReadName();
        RefTableOwner = Source->RefTable->ReadOwner();
    }
    if (auto* Table = As<TBaseTable>(TableViewObject)) FKTable = Table;
}
