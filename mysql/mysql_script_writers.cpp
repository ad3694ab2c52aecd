/*
 * Turns single MySQL schema objects into SQL lines. Each writer holds its object in FScriptObject,
 * empties its sections in Describe and words its statements by style numbers or modes. A table
 * writer makes a column writer for each column and copies its own state into it, so flags such as
 * AsAlter must be right before that call. GenScriptMode decides whether the result is text to
 * compare, part of a full script or a display. A table rebuild fills a copy, swaps it in after
 * counting the rows, and can put rows back after an interruption.
 */
#include "mysql/mysql_script_writers.h"

#include "compare/script_manager.h"
#include "core/base/errors.h"
#include "core/base/shared_routines.h"
#include "core/base/text_rules.h"
#include "core/model/base_schema.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/options/table_options.h"
#include "mysql/mysql_physical_connect.h"
#include "schema/mysql/mysql_code.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/mysql/mysql_table.h"

#include <algorithm>

namespace {

const TBaseTableOptions* TableOptionsOf(const TOptions* Options) {
    return Options ? Options->ReadTableOptions() : nullptr;
}

// Missing options count as not ignoring, so collations are then written.
bool IgnoreCollation(const TOptions* Options) {
    const TBaseTableOptions* T = TableOptionsOf(Options);
    return T && T->IgnoreCollation();
}

// A default that SET DEFAULT takes as it stands: a string, bit or hex literal, a number or NULL.
bool IsPlainLiteral(const QString& Value) {
    // The b and x prefixes match in lower case only, NULL in any case. So 'abc', b'101' and null
    // pass here, while CURRENT_TIMESTAMP falls through to the number test and fails it.
    if (Value.startsWith(u'\'') || Value.startsWith(QStringLiteral("b'")) || Value.startsWith(QStringLiteral("x'")) ||
        Value.compare(u"NULL", Qt::CaseInsensitive) == 0)
        return true;
    bool Number = false;
    Value.toDouble(&Number);
    return Number;
}

} // namespace

// ---- TMySQLColumnScript

TMySQLColumn* TMySQLColumnScript::Column() const {
    // Null when the writer was made for an object that is not a MySQL column. Callers test for
    // that before they read a field, except Generated, which leaves it to its own caller.
    return dynamic_cast<TMySQLColumn*>(FScriptObject);
}

QString TMySQLColumnScript::DescribeColName(bool AsSelect) const {
    if (AsSelect) return CastColToString();
    // The space parts the name from the data type that DescribeAsAlter appends directly.
    return CastColToString() + u' ';
}

QString TMySQLColumnScript::CastColToString() const {
    const TMySQLColumn* C = Column();
    return ISpaces() + Bracketed(C ? C->ColName : QString());
}

QString TMySQLColumnScript::DescribeDataType(bool) const {
    const TMySQLColumn* C = Column();
    if (!C) return QString();
    // The full type wins, and the base type stands in when the full one is empty.
    return C->DataType().isEmpty() ? C->BaseType : C->DataType();
}

QString TMySQLColumnScript::Generated() const {
    const TMySQLColumn* C = Column();
    // Reads the column without a null test, so it may be called only once the caller has made sure
    // of one, as DescribeAsAlter does. PERSISTENT is written as STORED, and a column with neither
    // word becomes VIRTUAL: the expression a + b gives AS (a + b) VIRTUAL.
    const bool Stored = C->ExtraHas(QStringLiteral("STORED")) || C->ExtraHas(QStringLiteral("PERSISTENT"));
    QString R = QStringLiteral(" AS (%1) %2").arg(C->ComputedValue, Stored ? u"STORED" : u"VIRTUAL");
    if (C->ExtraHas(QStringLiteral("INVISIBLE"))) R += QStringLiteral(" INVISIBLE");
    if (!C->Comment.isEmpty()) R += QStringLiteral(" COMMENT ") + MySQLQuotedText(C->Comment);
    return R;
}

// Builds the attributes between type and default, each with a leading space so that they can be
// joined to the type. IgnoreNull leaves out the nullability part, and ForceAll writes CHARSET and
// COLLATE for char, varchar and text even when the options ignore collations.
QString TMySQLColumnScript::DescribeAdditional(bool IgnoreNull, bool ForceAll) const {
    const TMySQLColumn* C = Column();
    if (!C) return QString();
    QString R;
    // The commas on both sides make this a match of whole words: varchar is found as ,varchar,
    // while var is not.
    const bool CharBase = QStringLiteral(",char,varchar,text,").contains(u',' + C->BaseType + u',');
    const bool UseCollation = !IgnoreCollation(FOptions);
    if ((ForceAll && CharBase) || (UseCollation && !C->CharSetName.isEmpty()))
        R += QStringLiteral(" CHARSET ") + C->CharSetName;
    if ((ForceAll && CharBase) || (UseCollation && !C->Collation.isEmpty()))
        R += QStringLiteral(" COLLATE ") + C->Collation;
    // A nullable column with a default gets NULL alone, because DescribeDefault adds the DEFAULT
    // clause later. Without a default it gets DEFAULT NULL. A timestamp needs the word NULL as
    // well, since MySQL can otherwise take a timestamp column as NOT NULL, depending on a server
    // setting.
    if (!IgnoreNull) {
        if (!C->Nullable)
            R += QStringLiteral(" NOT NULL");
        else if (C->HasDefault)
            R += QStringLiteral(" NULL");
        else if (C->BaseType.compare(u"timestamp", Qt::CaseInsensitive) != 0)
            R += QStringLiteral(" DEFAULT NULL");
        else
            R += QStringLiteral(" NULL DEFAULT NULL");
    }
    if (C->Identity) R += QStringLiteral(" AUTO_INCREMENT");
    if (!C->Comment.isEmpty()) R += QStringLiteral(" COMMENT ") + MySQLQuotedText(C->Comment);
    return R;
}

QString TMySQLColumnScript::TableName() const {
    const TMySQLColumn* C = Column();
    // The temporary name is a start value for a column without a table. The column's own table
    // replaces it, and a rebuild puts the temporary name back on top, so that statements reach the
    // copy while it is being built.
    QString Name = Bracketed(FTempTableName);
    if (C && C->InTable) Name = Bracketed(C->InTable->ReadName());
    if (DoingRecreate && !FTempTableName.isEmpty()) Name = Bracketed(FTempTableName);
    return Name;
}

// Works in two ways. With AsAlter off it returns the DEFAULT clause and the extra clauses for use
// inside a column definition. With AsAlter on it adds a complete ALTER TABLE statement to the
// script and returns an empty text, so a caller must not expect the clause back.
QString TMySQLColumnScript::DescribeDefault() {
    const TMySQLColumn* C = Column();
    if (!C) return QString();
    const QStringList Clauses = C->ExtraClauses();
    const QString ExtraText = Clauses.isEmpty() ? QString() : u' ' + Clauses.join(u' ');
    // The extra clauses, such as ON UPDATE, do not depend on a default and are returned without
    // one.
    if (!C->HasDefault) return ExtraText;
    // The empty string literal '' is turned into an empty D and written out as '' again further
    // down. That lets the tests below tell it from a default that already holds quotes.
    QString D = C->DefaultValue == u"''" ? QString() : C->DefaultValue;
    if (AsAlter) {
        // SET DEFAULT takes literals only, and none with ON UPDATE: anything else restates the whole column
        if (IsPlainLiteral(C->DefaultValue) && !ExtraText.contains(QStringLiteral("on update"), Qt::CaseInsensitive))
            AddStr(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET DEFAULT %3")
                       .arg(TableName(), Bracketed(C->ColName), C->DefaultValue),
                   teSemi);
        else {
            // AsAlter has to be off here, because DescribeAsAlter calls this method again for the
            // DEFAULT clause. Left on, that call would come back to this branch and recurse
            // without end. Off, it returns the clause, which becomes part of the MODIFY.
            const bool Was = AsAlter;
            AsAlter = false;
            const QString Whole = DescribeAsAlter().trimmed();
            AsAlter = Was;
            AddStr(QStringLiteral("ALTER TABLE %1 MODIFY COLUMN %2").arg(TableName(), Whole), teSemi);
        }
        return QString();
    }
    QString R;
    // Character types get quotes round a bare default: abc on a varchar becomes DEFAULT 'abc'.
    // Left as they stand are current_timestamp, a default that already contains a quote, and the
    // default of a type without char in its name, so 5 on an int gives DEFAULT 5.
    if (D.toLower() == u"current_timestamp" || !C->BaseType.toLower().contains(QStringLiteral("char")) ||
        D.contains(u'\''))
        R = QStringLiteral(" DEFAULT ") + (D.isEmpty() && C->DefaultValue == u"''" ? QStringLiteral("''") : D);
    else
        R = QStringLiteral(" DEFAULT ") + MySQLQuotedText(D);
    return R + ExtraText;
}

QString TMySQLColumnScript::DescribeDropDefault() {
    const TMySQLColumn* C = Column();
    // The statement goes to the script and the return value is empty in each case. A column
    // without a default writes nothing.
    if (!C || !C->HasDefault) return QString();
    AddStr(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP DEFAULT").arg(TableName(), Bracketed(C->ColName)),
           teSemi);
    return QString();
}

QString TMySQLColumnScript::DescribeAsAlter() {
    const TMySQLColumn* C = Column();
    if (!C) return QString();
    // a generated column has neither a NULL nor a DEFAULT clause, and no extra text
    if (C->Computed) return DescribeColName(false) + DescribeDataType() + Generated();
    // The order is name, type, attributes, default, for example id, int, NOT NULL, AUTO_INCREMENT.
    // With AsAlter on, DescribeDefault would write a separate statement and return nothing, so
    // callers that want the complete definition switch it off first.
    return DescribeColName(false) + DescribeDataType() + DescribeAdditional(false, false) + DescribeDefault();
}

bool TMySQLColumnScript::Describe() {
    ClearAllScript();
    if (!Column()) return false;
    AddStr(DescribeAsAlter(), teNo);
    return true;
}

bool TMySQLColumnScript::GetDependentItems(QStringList& ADependList, bool) {
    const TMySQLColumn* C = Column();
    // The text of the default is reported as the dependency, as it may name something the column
    // needs. True is returned whether or not anything was added.
    if (C && C->HasDefault && !C->DefaultValue.isEmpty()) ADependList += C->DefaultValue;
    return true;
}

// ---- TMySQLTableScript

namespace {

TMySQLTable* TableNamed(TSchema* Schema, const QString& Name) {
    // Table names are compared without case. A null schema, one that is not a TBaseSchema, an
    // empty name and a name not found all give null.
    auto* Base = dynamic_cast<TBaseSchema*>(Schema);
    if (!Base || Name.isEmpty()) return nullptr;
    for (TPersistent* Item : *Base->Tables())
        if (auto* T = dynamic_cast<TMySQLTable*>(Item); T && T->ReadName().compare(Name, Qt::CaseInsensitive) == 0)
            return T;
    return nullptr;
}

// The target's tables a cut rebuild of the named table left with rows it lacks, whose rows a script puts back:
// the fullest first, so that most rows come back from one of them.
std::vector<TMySQLTable*> LeftoversOf(TSchema* Target, const QString& Name) {
    std::vector<TMySQLTable*> Found;
    for (const QString& Leftover :
         {TMySQLTableScript::RecreateTableName(Name), TMySQLTableScript::RetiredTableName(Name)})
        if (TMySQLTable* L = TableNamed(Target, Leftover); L && L->RowsGoBack()) Found.push_back(L);
    // Sorted by row count, descending: leftovers of 100 and 900 rows are used as 900, then 100.
    // With equal counts the stable sort keeps the search order, the rebuild copy before the
    // retired table.
    std::stable_sort(Found.begin(), Found.end(),
                     [](const TMySQLTable* A, const TMySQLTable* B) { return A->FRowCount > B->FRowCount; });
    return Found;
}

// Whether a leftover of the named table is kept for rows it lacks.
bool KeptLeftoverOf(TSchema* Target, const QString& Name, QString& Which) {
    // The rebuild copy is tried before the retired table and the first hit ends the search. Which
    // is set on a hit only; otherwise it keeps the value the caller gave it.
    for (const QString& Leftover :
         {TMySQLTableScript::RecreateTableName(Name), TMySQLTableScript::RetiredTableName(Name)})
        if (TMySQLTable* L = TableNamed(Target, Leftover); L && L->InterruptedRebuild()) {
            Which = L->ReadName();
            return true;
        }
    return false;
}

} // namespace

namespace {

QString RebuildName(const QString& Prefix, const QString& TableName) {
    // MySQL allows 64 characters in a table name. Both prefixes have 14, so a name of up to 50 is
    // kept whole. From a longer one the first 41 are taken, and with the underscore and 8
    // characters of hash that makes 14 + 41 + 1 + 8 = 64.
    constexpr int MaxName = 64;
    if (Prefix.size() + TableName.size() <= MaxName) return Prefix + TableName;
    // a hash of the whole name keeps two long names that share their start apart
    const QString Hash = NameDigest(TableName).left(8);
    return Prefix + TableName.left(MaxName - Prefix.size() - Hash.size() - 1) + u'_' + Hash;
}

} // namespace

// The name depends on the table's name alone. LeftoversOf, KeptLeftoverOf and a later rebuild
// compute it again to find what an interrupted run left, so a changed prefix would hide tables
// from before.
QString TMySQLTableScript::RecreateTableName(const QString& TableName) {
    return RebuildName(QStringLiteral("Tmp_zelvo_xxx_"), TableName);
}

QString TMySQLTableScript::RetiredTableName(const QString& TableName) {
    return RebuildName(QStringLiteral("Old_zelvo_xxx_"), TableName);
}

QString TMySQLTableScript::RowMissingFrom(const TBaseTable& Table, const TBaseTable& Leftover,
                                          const QString& TableSql) {
    // Builds the condition for a row that the leftover has and the table lacks. The lambda words
    // the comparison of one key column. Its aliases are fixed: a query that uses the condition
    // must name the leftover zelvo_l, as DescribeRowsBack does.
    return Table.RowMissingCondition(Leftover, TableSql, QStringLiteral("TRUE"), [&Table](const QString& Name) {
        const QString Column = MySQLBackQuoted(Name);
        // a rebuild for a new collation leaves a copy whose text keys compare only in the table's own
        const auto* C = dynamic_cast<const TMySQLColumn*>(Table.GetAColumn(Name, true));
        // The operator <=> treats two NULLs as equal, where = would give NULL and the row would
        // seem to be missing. Columns without a character set or collation are compared directly.
        if (!C || C->Collation.isEmpty() || C->CharSetName.isEmpty())
            return QStringLiteral("zelvo_t.%1 <=> zelvo_l.%1").arg(Column);
        // The leftover's value is converted to the table's character set and collation, because
        // MySQL refuses to compare two columns of different collations. With utf8mb4 and
        // utf8mb4_bin it reads CONVERT(zelvo_l.code USING utf8mb4) COLLATE utf8mb4_bin.
        return QStringLiteral("zelvo_t.%1 <=> CONVERT(zelvo_l.%1 USING %2) COLLATE %3")
            .arg(Column, C->CharSetName, C->Collation);
    });
}

// Style 0 leaves its bracket open: the columns follow, and DescribeTableOptions writes the closing
// one. QualifiedName gives the temporary name while FTempTableName is set, so the same call names
// the copy during a rebuild and the table itself at other times. An unknown style gives an empty
// text.
QString TMySQLTableScript::DescribeName(int Style) const {
    const QString N = QualifiedName(FScriptObject);
    switch (Style) {
    case 0:
        return QStringLiteral("CREATE TABLE %1 (").arg(N);
    case 1:
        return QStringLiteral("ALTER TABLE %1").arg(N);
    case 2:
        return QStringLiteral("DROP TABLE %1").arg(N);
    case 4:
        return QStringLiteral("CREATE TABLE %1").arg(N);
    default:
        return QString();
    }
}

// The column writer starts as a snapshot of this writer's state. Changing its AsAlter or temporary
// name later does not touch the table writer, and a change to the table writer reaches only column
// writers made after it.
std::unique_ptr<TMySQLColumnScript> TMySQLTableScript::CreateColumnWriter(TBasicObject* Column) {
    auto W = std::make_unique<TMySQLColumnScript>(FSchema, FTargetSchema, Column, FMapList, FScriptMgr);
    W->WriteOptions(FOptions);
    W->SetItems(this);
    W->GenScriptMode = GenScriptMode;
    W->AsAlter = AsAlter;
    W->DoingRecreate = DoingReCreate;
    W->AddExistsDrops = AddExistsDrops;
    W->FTempTableName = FTempTableName;
    W->IndentSpaces = IndentSpaces;
    return W;
}

bool TMySQLTableScript::DescribeCols() {
    auto* Table = dynamic_cast<TMySQLTable*>(FScriptObject);
    if (!Table) return false;
    bool HintDone = false;
    QStringList Post;
    const int Count = Table->Columns()->Count();
    for (int I = 0; I < Count; ++I) {
        auto W = CreateColumnWriter(dynamic_cast<TBasicObject*>(Table->Columns()->Items(I)));
        // the column texts name no table while a copy is built
        W->FTempTableName.clear();
        // The flag travels from one column writer to the next, so what it records about a default
        // hint holds for the entire table and not for one column.
        W->FDefaultHintDone = HintDone;
        W->Describe();
        HintDone = W->FDefaultHintDone;
        QString Line = W->ScriptAsSingleLine();
        // The comma depends on the position: of three columns the first two lines get one and the
        // last does not.
        if (I < Count - 1) Line += u',';
        AddStr(Line, teNo);
        // During a rebuild the follow-up lines of a column are held back until all columns are
        // written. They are taken out of the column writer, as AddAllStrs could otherwise add them
        // a second time.
        if (DoingReCreate) {
            Post += W->PostScript();
            W->PostScript().clear();
        }
        AddAllStrs(W.get(), false, true);
    }
    for (const QString& Line : Post)
        AddStr(Line, teNone, ttPost);
    return true;
}

void TMySQLTableScript::DescribeTableOptions() {
    // Closes the bracket that style 0 of DescribeName opened. The table is used without a test, so
    // callers check it first, as Describe and DescribeAsReCreate do.
    auto* Table = dynamic_cast<TMySQLTable*>(FScriptObject);
    QString R = QStringLiteral(") ");
    QString Engine = Table->Engine;
    // The schema's default engine replaces the table's own only in a full script, with the option
    // on and a default known.
    if (GenScriptMode == gsmScripter && FOptions)
        if (auto* S = dynamic_cast<TMySQLScriptOptions*>(FOptions->ReadScriptOptions()); S && S->UseDefaultEngine())
            if (auto* Schema = dynamic_cast<TMySQLSchema*>(FSchema); Schema && !Schema->DefaultEngine.isEmpty())
                Engine = Schema->DefaultEngine;
    if (!Engine.isEmpty()) R += QStringLiteral(" ENGINE=") + Engine;
    // The value -1 stands for a table without a counter and writes nothing; 5 gives
    // AUTO_INCREMENT=5.
    if (Table->AutoInc != -1) R += QStringLiteral(" AUTO_INCREMENT=%1").arg(Table->AutoInc);
    if (FOptions && dynamic_cast<TMySQLTableOptions*>(FOptions->ReadTableOptions()) && !IgnoreCollation(FOptions)) {
        if (!Table->BaseCharSet.isEmpty()) R += QStringLiteral(" CHARSET=") + Table->BaseCharSet;
        if (!Table->BaseCollation.isEmpty()) R += QStringLiteral(" COLLATE=") + Table->BaseCollation;
    }
    if (!Table->FTableComment.isEmpty()) R += QStringLiteral(" COMMENT=") + MySQLQuotedText(Table->FTableComment);
    AddRow(R, false, true, true);
}

// Writes the CREATE TABLE first and then the statements that need the table to exist: indexes,
// outside a full script the foreign keys and triggers, and full-text indexes. Returns false, with
// the sections empty, when the object is not a MySQL table.
bool TMySQLTableScript::Describe() {
    ClearAllScript();
    auto* Table = dynamic_cast<TMySQLTable*>(FScriptObject);
    if (!Table) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Table Structure"), teNo);
    DoShowPrint(QStringLiteral("%1 table").arg(Table->DisplayName()), false);
    AddStr(DescribeName(0), teNo);
    DescribeCols();
    DescribeNeededInlineConstraints();
    DescribeTableOptions();
    FIndexes.clear();
    DescribeIndexes();
    for (const QString& Line : FIndexes)
        AddStr(Line, teNone);
    FPostScript.clear();
    DescribeConstraints();
    // FPostScript is emptied before and after the constraint pass, so nothing that pass puts there
    // gets into the result.
    FPostScript.clear();
    // In a full script these two are left to the manager's DescribeTableCreateRest. A foreign key
    // may point to a table that is created later, so it cannot be tied to the text of this one.
    if (GenScriptMode != gsmScripter) {
        DescribeFKs();
        GenEmbeddedTrigger(Table);
    }
    DescribeFullTextIndexes();
    for (const QString& Line : FFullTextIndexes)
        AddStr(Line, teNone);
    // Rows are put back only when the target has no table of this name, so the one just created is
    // empty. The fullest leftover goes first, and each further one adds just the rows still
    // missing.
    if (GenScriptMode == gsmScripter && !TableNamed(FTargetSchema, Table->ReadName()))
        for (TMySQLTable* Leftover : LeftoversOf(FTargetSchema, Table->ReadName()))
            DescribeRowsBack(Leftover, Table);
    return true;
}

// MySQL has no IF statement outside stored programs, so the choice is made by building the text of
// a statement in a variable and preparing it. A condition that is NULL picks the other branch, as
// IF does. Otherwise is a message, quoted once as a literal for SELECT and once more as part of
// the statement text; when it is empty, DO 0 runs and has no effect. Last ends the final line
// only.
void TMySQLTableScript::DescribeRunIf(const QString& Condition, const QString& Statement, const QString& Otherwise,
                                      TEOC Last) {
    AddStr(QStringLiteral("SET @zelvo_sql = IF(%1, %2, %3)")
               .arg(Condition, MySQLQuotedText(Statement),
                    MySQLQuotedText(Otherwise.isEmpty() ? QStringLiteral("DO 0")
                                                        : QStringLiteral("SELECT ") + MySQLQuotedText(Otherwise))),
           teSemi);
    AddStr(QStringLiteral("PREPARE zelvo_stmt FROM @zelvo_sql"), teSemi);
    AddStr(QStringLiteral("EXECUTE zelvo_stmt"), teSemi);
    AddStr(QStringLiteral("DEALLOCATE PREPARE zelvo_stmt"), Last);
}

void TMySQLTableScript::DescribeRowsBack(TMySQLTable* Leftover, TMySQLTable* Into) {
    const QString From = TableRef(Leftover->ReadName());
    const QString To = TableRef(Into->ReadName());
    QStringList Names;
    // Columns are taken in the order of the receiving table, and only those both tables have and
    // neither generates. If the table has id, name and a generated total, and the leftover has id,
    // name and old, the list is id, name. The same list serves INSERT and SELECT, so the values
    // line up.
    for (TPersistent* Item : *Into->Columns()) {
        auto* C = dynamic_cast<TMySQLColumn*>(Item);
        if (!C || C->Computed) continue;
        for (TPersistent* Other : *Leftover->Columns())
            if (auto* O = dynamic_cast<TMySQLColumn*>(Other);
                O && !O->Computed && O->ColName.compare(C->ColName, Qt::CaseInsensitive) == 0)
                Names += Bracketed(C->ColName);
    }
    if (ShowHints)
        AddStr(QStringLiteral("-- %1 holds the rows of %2 left by an interrupted synchronisation")
                   .arg(Leftover->ReadName(), Into->ReadName()),
               teNo);
    const QString Columns = Names.join(QStringLiteral(", "));
    // only the rows the table lacks, by its key: rows written into it since the compare stay as they are
    const QString Missing = RowMissingFrom(*Into, *Leftover, To);
    AddStr(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 zelvo_l WHERE %4").arg(To, Columns, From, Missing),
           teSemi);
    // The drop is decided when the script runs: the leftover goes only if a second check finds no
    // row of it missing from the table. Otherwise the message is selected and the leftover stays,
    // so that a later run can find it again.
    DescribeRunIf(QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 zelvo_l WHERE %2)").arg(From, Missing),
                  QStringLiteral("DROP TABLE ") + From,
                  QStringLiteral("The rows of %1 were not all put back into %2: %1 is kept")
                      .arg(Leftover->ReadName(), Into->ReadName()),
                  teSemiCRLF);
}

// For a leftover with rows at stake true is returned although it may not be dropped: either
// DescribeRowsBack writes its conditional drop or a comment line tells why the table stays. The
// reason in FRowsStay comes before the two general ones. Other tables go through DropNamed.
bool TMySQLTableScript::DescribeDrop(TBasicObject* Obj) {
    auto* T = dynamic_cast<TMySQLTable*>(Obj);
    if (!T) return false;
    if (T->InterruptedRebuild()) {
        // Never dropped: its rows go back into their table where a script may put them, else it waits for the user.
        if (TMySQLTable* Into = TableNamed(FTargetSchema, T->FRebuildOf); Into && T->RowsGoBack())
            DescribeRowsBack(T, Into);
        else if (!T->FRowsStay.isEmpty())
            AddStr(QStringLiteral("-- %1 is kept, as %2").arg(T->ReadName(), T->FRowsStay), teNo);
        else if (!Into)
            AddStr(QStringLiteral("-- %1 holds the rows of %2: they go back once %2 is created")
                       .arg(T->ReadName(), T->FRebuildOf),
                   teNo);
        else
            AddStr(QStringLiteral("-- %1 holds rows that %2 lacks: it is kept").arg(T->ReadName(), T->FRebuildOf),
                   teNo);
        return true;
    }
    return DropNamed(Obj, QStringLiteral("Table"), [this] { return DescribeName(2); });
}

// Appends to FIndexes and leaves it to the caller to clear the list beforehand and to move the
// lines into the script. Returns false without a script object or when the options ignore indexes.
// A table is needed for any lines, but another kind of object still returns true.
bool TMySQLTableScript::DescribeIndexesWithoutPK() {
    if (!FScriptObject) return false;
    if (auto* T = FOptions ? dynamic_cast<TMySQLTableOptions*>(FOptions->ReadTableOptions()) : nullptr;
        T && (T->IgnoreAllIndexesAndConstraints() || T->IgnoreIndexesAndConstraints()))
        return false;
    auto* Table = dynamic_cast<TMySQLTable*>(FScriptObject);
    if (!Table) return true;
    if (ShowHints && !GenerateInlineConstraints && Table->Indexes()->Count() > 0)
        FIndexes += QStringLiteral("-- Indexes");
    for (TPersistent* Item : *Table->Indexes()) {
        const QString Clause = DescribeIndex(dynamic_cast<TIndex*>(Item), Table->ReadName(), false, false, 2, false);
        // An index that yields an empty clause is passed over, so no lone semicolon gets into the
        // list.
        if (!Clause.isEmpty()) FIndexes += Clause + u';';
    }
    return true;
}

bool TMySQLTableScript::DescribeColumns(bool AsSelect) {
    auto* Table = dynamic_cast<TMySQLTable*>(FScriptObject);
    if (!Table) return false;
    if (AsSelect) {
        ClearAllScript();
        AddStr(QStringLiteral("SELECT"), teNo);
    }
    bool First = true;
    for (TPersistent* Item : *Table->Columns()) {
        auto W = CreateColumnWriter(dynamic_cast<TBasicObject*>(Item));
        // The comma is added to the previous line once another column is known to follow, so the
        // last column has none. For a and b in t the lines are SELECT, then a with a comma, then
        // b, then FROM t.
        if (!First && !FScript.isEmpty()) FScript.last() += u',';
        AddStr(W->DescribeColName(AsSelect), teNo);
        First = false;
    }
    AddStr(QStringLiteral("FROM %1").arg(QualifiedName(Table)), teNo);
    return true;
}

QString TMySQLTableScript::DescribeColumn(TBasicObject* ColItem) {
    auto W = CreateColumnWriter(ColItem);
    W->Describe();
    // The definition is returned as one line, so that the caller can place it in a statement of
    // its own, as DescribeColumnAdd does after ADD COLUMN.
    const QString Text = W->ScriptAsSingleLine();
    AddAllStrs(W.get(), false, true);
    return Text;
}

bool TMySQLTableScript::DescribeDefault(TBasicObject* ColItem) {
    if (const TBaseTableOptions* T = TableOptionsOf(FOptions); T && T->IgnoreDefaults()) return false;
    auto* C = dynamic_cast<TMySQLColumn*>(ColItem);
    if (!C) return false;
    DoShowPrint(QStringLiteral("Default %1").arg(C->ReadDefaultName()), false);
    auto W = CreateColumnWriter(ColItem);
    // The returned clause is not used, so AsAlter should be on: only then does the column writer
    // put a statement into its script for the next line to take over.
    W->DescribeDefault();
    AddAllStrs(W.get(), true, true);
    return true;
}

namespace {

// On is the event: raCascade with DELETE gives ON DELETE CASCADE. raNone is spelled out as NO
// ACTION, and a value outside the four writes nothing, which leaves the choice to the server.
QString ActionText(TReferentialAction Action, const QString& On) {
    switch (Action) {
    case raNone:
        return QStringLiteral(" ON %1 NO ACTION").arg(On);
    case raCascade:
        return QStringLiteral(" ON %1 CASCADE").arg(On);
    case raSetNull:
        return QStringLiteral(" ON %1 SET NULL").arg(On);
    case raSetDefault:
        return QStringLiteral(" ON %1 SET DEFAULT").arg(On);
    default:
        return QString();
    }
}

} // namespace

bool TMySQLTableScript::DescribeFK(TForeignKey* FItem, bool DescriptOnly) {
    // The mode is set back to standard even when nothing is written. With DescriptOnly the return
    // value just tells whether there is a key.
    CurrentSetMode = ttStd;
    if (!FItem || DescriptOnly) return FItem != nullptr;
    try {
        DoShowPrint(QStringLiteral("%1 Foreign Key").arg(FItem->KeyName), false);
        QStringList Cols, Refs;
        for (TPersistent* Item : *FItem->Columns())
            if (auto* C = dynamic_cast<TBaseColumn*>(Item)) Cols += Bracketed(C->ColName);
        for (TPersistent* Item : *FItem->References())
            if (auto* C = dynamic_cast<TBaseColumn*>(Item)) Refs += Bracketed(C->ColName);
        // The key's own table comes first and the writer's object stands in for it. In the same
        // way the stored name of the referenced table is used when the table itself is not linked.
        const TBasicObject* Owner = FItem->FKTable ? static_cast<TBasicObject*>(FItem->FKTable) : FScriptObject;
        const QString RefTable = FItem->RefTable ? QualifiedName(FItem->RefTable) : Bracketed(FItem->RefTableName);
        QString S = QStringLiteral("ALTER TABLE %1 ").arg(QualifiedName(Owner)) + QStringLiteral("ADD ") +
                    QStringLiteral("CONSTRAINT %1 FOREIGN KEY ").arg(Bracketed(FItem->KeyName)) +
                    QStringLiteral("(%1) ").arg(Cols.join(QStringLiteral(", "))) +
                    QStringLiteral("REFERENCES %1 ").arg(RefTable) +
                    QStringLiteral("(%1)").arg(Refs.join(QStringLiteral(", ")));
        S += ActionText(FItem->UpdateAction, QStringLiteral("UPDATE"));
        S += ActionText(FItem->DeleteAction, QStringLiteral("DELETE"));
        AddStr(S, teGO);
        return true;
    } catch (const std::exception& E) {
        // A failure is logged and returned as false, so one key that cannot be scripted does not
        // stop the others in DescribeFKs.
        LogSkipped("scripting a foreign key", E);
        return false;
    }
}

bool TMySQLTableScript::DescribeDropFK(TForeignKey* FItem) {
    if (auto* T = FOptions ? dynamic_cast<TMySQLTableOptions*>(FOptions->ReadTableOptions()) : nullptr;
        T && T->IgnoreForeignKeys())
        return false;
    if (!FItem) return false;
    const TBasicObject* Owner = FItem->FKTable ? static_cast<TBasicObject*>(FItem->FKTable) : FScriptObject;
    DoShowPrint(QStringLiteral("Dropping Foreign Key %1").arg(FItem->KeyName), true);
    AddStr(QStringLiteral("ALTER TABLE %1 DROP FOREIGN KEY %2").arg(QualifiedName(Owner), Bracketed(FItem->KeyName)),
           teGO);
    return true;
}

bool TMySQLTableScript::DescribeFKs() {
    auto* Table = dynamic_cast<TMySQLTable*>(FScriptObject);
    if (!Table) return false;
    if (auto* T = FOptions ? dynamic_cast<TMySQLTableOptions*>(FOptions->ReadTableOptions()) : nullptr;
        T && T->IgnoreForeignKeys())
        return false;
    // In a full script each key becomes a separate tdCreateRefFK step and no SQL is written here.
    // In the other modes the statements go straight into this writer.
    if (GenScriptMode == gsmScripter) {
        for (TPersistent* Item : *Table->ForeignKeys())
            NewCreateScript(dynamic_cast<TBasicObject*>(Item), Table, tdCreateRefFK);
        return true;
    }
    if (ShowHints && Table->ForeignKeys()->Count() > 0) AddStr(QStringLiteral("\r\n-- Foreign Keys"), teNo);
    for (TPersistent* Item : *Table->ForeignKeys())
        DescribeFK(dynamic_cast<TForeignKey*>(Item), false);
    return true;
}

bool TMySQLTableScript::DescribeFullTextIndexes() {
    auto* Table = dynamic_cast<TMySQLTable*>(FScriptObject);
    if (!Table) return false;
    // With inline constraints the lines collected for after the table are thrown away before the
    // full-text indexes are written.
    if (GenerateInlineConstraints) {
        FPostScript.clear();
        FPostTransScript.clear();
    }
    bool First = true;
    for (TPersistent* Item : *Table->FullTextIndexes()) {
        if (First && ShowHints) AddStr(QStringLiteral("\r\n-- Full Text Indexes"), teNo);
        // Set inside the loop, so the heading appears once, and not at all for a table without
        // full-text indexes.
        First = false;
        DescribeFullTextIndex(dynamic_cast<TBasicObject*>(Item), false, false, false);
    }
    return true;
}

QString TMySQLTableScript::DescribeFullTextIndex(TBasicObject* IItem, bool, bool DescriptOnly, bool) {
    auto* Index = dynamic_cast<TMySQLFullTextIndex*>(IItem);
    if (!Index) return QString();
    if (FOptions)
        if (const TBaseCompareOptions* C = FOptions->ReadCompareOptions(); C && C->IgnoreFullTextIndexes())
            return QString();
    const TBasicObject* Table = Index->InTable ? static_cast<TBasicObject*>(Index->InTable) : FScriptObject;
    const QString TableName = Table ? QualifiedName(Table) : Bracketed(Index->OwnerName);
    // With names ignored the clause goes without the index name, so two indexes that differ only
    // in name give the same text.
    const QString NamePart = IgnoreNames() ? QStringLiteral("ON %1 ").arg(TableName)
                                           : QStringLiteral("%1 ON %2 ").arg(Bracketed(Index->IndexName), TableName);
    QStringList Cols;
    // A prefix length follows its column in brackets: a Size of 10 on title gives title (10), an
    // empty one the name alone.
    for (TPersistent* Item : *Index->FullTextColumns())
        if (auto* C = dynamic_cast<TMySQLFullTextColumn*>(Item))
            Cols += Bracketed(C->ColName) + (C->Size.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(C->Size));
    const QString Text =
        QStringLiteral("CREATE FULLTEXT INDEX ") + NamePart + u'(' + Cols.join(QStringLiteral(", ")) + u')';
    // The text is returned in both cases; DescriptOnly only keeps it out of the script.
    if (!DescriptOnly) {
        DoShowPrint(QStringLiteral("Full Text Index %1").arg(Index->IndexName), false);
        AddStr(Text, teSemi);
    }
    return Text;
}

bool TMySQLTableScript::DescribeOtherTableProperties(int Style) {
    auto* Table = dynamic_cast<TMySQLTable*>(FScriptObject);
    if (!Table) return false;
    const TBaseTableOptions* T = TableOptionsOf(FOptions);
    // Style 1 writes the counter, unless the options ignore it; any other style writes nothing and
    // still returns true.
    if (Style == 1 && !(T && T->IgnoreAutoInc()))
        AddStr(QStringLiteral("ALTER TABLE %1 %2")
                   .arg(QualifiedName(Table), QStringLiteral("AUTO_INCREMENT = %1").arg(Table->AutoInc)),
               teSemi);
    return true;
}

bool TMySQLTableScript::GetDependentCols(TBasicObject* ColItem, QStringList& ADependList) {
    auto W = CreateColumnWriter(ColItem);
    return W->GetDependentItems(ADependList, false);
}

bool TMySQLTableScript::GetDependentItems(QStringList& ADependList, bool IgnoreFK) {
    TMySQLScript::GetDependentItems(ADependList, IgnoreFK);
    // Adds to the general dependencies what the columns need, which is the text of their defaults.
    if (auto* Table = dynamic_cast<TMySQLTable*>(FScriptObject))
        for (TPersistent* Item : *Table->Columns())
            GetDependentCols(dynamic_cast<TBasicObject*>(Item), ADependList);
    return true;
}

bool TMySQLTableScript::DescribeColumnAdd(const QList<TBasicObject*>& ColItems) {
    if (ColItems.isEmpty()) return false;
    if (!dynamic_cast<TColumn*>(ColItems.first()))
        throw EScriptError(QStringLiteral("Scripting Add Column, the first item is not a column"));
    // All columns go into a single ALTER TABLE. The heading is written once and each column adds a
    // line, ending in a comma or, at the last position, a semicolon: two columns give ADD COLUMN
    // a, and ADD COLUMN b; below it.
    AddStr(DescribeName(1), teNo);
    for (int I = 0; I < ColItems.size(); ++I) {
        auto* C = dynamic_cast<TMySQLColumn*>(ColItems[I]);
        if (!C) continue;
        // Rows already in the table have no value for such a column, hence the warning. A
        // generated column computes its value and is not reported.
        if (!C->HasDefault && !C->Nullable && !C->Computed)
            AddAlert(esWarning, QStringLiteral("Not Null Col"),
                     QStringLiteral("Without a default the addition of %1 into %2 may fail")
                         .arg(C->ColName, C->DisplayName()),
                     -1, C->ColName, false);
        const QString Text = DescribeColumn(C).trimmed();
        AddStr(QStringLiteral("%1ADD COLUMN %2%3").arg(ISpaces(), Text, I + 1 < ColItems.size() ? u"," : u";"), teNo);
    }
    return true;
}

bool TMySQLTableScript::DescribeColumnAlter(TBasicObject* ColItem, int Mode, const QString& OldName) {
    if (!ColItem) return false;
    auto W = CreateColumnWriter(ColItem);
    switch (Mode) {
    case 0:
        AddStr(DescribeName(1), teNo);
        // Mode 0 restates the entire column. AsAlter is switched off on the column writer so that
        // its default comes back as a clause inside the MODIFY and not as a second statement.
        W->AsAlter = false;
        AddStr(QStringLiteral("%1 MODIFY COLUMN %2").arg(ISpaces(), W->DescribeAsAlter().trimmed()), teSemi);
        break;
    case 2:
        // Here AsAlter must be on, because the default is meant to be a statement. It is a SET
        // DEFAULT for a plain literal and a MODIFY for the rest, as DescribeDefault decides.
        W->AsAlter = true;
        W->DescribeDefault();
        AddAllStrs(W.get(), true, true);
        break;
    case 3:
        W->DescribeDropDefault();
        AddAllStrs(W.get(), true, true);
        break;
    case 300:
        AddStr(DescribeName(1), teNo);
        W->AsAlter = false;
        // OldName is inserted as it stands, so the caller has to quote it. The new name is the
        // first word of the definition that follows.
        AddStr(QStringLiteral("%1 CHANGE %2 %3").arg(ISpaces(), OldName, W->DescribeAsAlter().trimmed()), teSemi);
        break;
    default:
        break;
    }
    return true;
}

bool TMySQLTableScript::DescribeColumnDrop(TBasicObject* ColItem) {
    auto* C = dynamic_cast<TColumn*>(ColItem);
    // An item that is not a column writes nothing and still returns true.
    if (!C) return true;
    AddStr(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(QualifiedName(FScriptObject), Bracketed(C->ColName)),
           teSemi);
    // Dropping a column loses its data, so an alert goes with each statement.
    AddAlert(esBad, QStringLiteral("Drop Column"),
             QStringLiteral("The Column %1 on Table %2 will be dropped and data loss may occur")
                 .arg(C->ColName, FScriptObject ? FScriptObject->DisplayName() : QString()),
             -1, C->ColName, true);
    return true;
}

QString TMySQLTableScript::DescribeAddCheck(TConstraint* Check) const {
    return QStringLiteral("ALTER TABLE %1 ADD ").arg(QualifiedName(FScriptObject)) + CheckClause(Check);
}

void TMySQLTableScript::DescribeDataCopy(TBasicObject* TargetTable) {
    // Without a column list no INSERT is written, just a comment line in its place.
    if (!FInsertColumns || FInsertColumns->Count() == 0) {
        AddStr(QStringLiteral("-- Internal Error: Cannot script data copy"), teNo);
        return;
    }
    AddStr(QStringLiteral("\r\nINSERT INTO %1 ").arg(QualifiedName(FScriptObject)), teNo);
    QStringList Names, Values;
    for (TPersistent* Item : *FInsertColumns) {
        auto* I = dynamic_cast<TInsertColumn*>(Item);
        if (!I) continue;
        Names += Bracketed(I->SourceName);
        // A column the old table does not have is filled with NULL. If id exists there and note is
        // new, the lines read (id, note) and SELECT id, NULL. TargetName goes in unquoted, so it
        // must already be usable in a SELECT.
        Values += I->IsTargetDefined ? I->TargetName : QStringLiteral("NULL");
    }
    AddStr(ISpaces() + u'(' + Names.join(QStringLiteral(", ")) + u')', teNo);
    AddStr(ISpaces() + QStringLiteral("SELECT ") + Values.join(QStringLiteral(", ")), teNo);
    const QString Temp = FTempTableName;
    // With the temporary name set, QualifiedName would give the copy's name for the old table too,
    // and the copy would be read from itself. It is cleared for this one line and put back because
    // DescribeTableSwap needs it.
    FTempTableName.clear();
    AddStr(QStringLiteral("%1FROM %2").arg(ISpaces(), QualifiedName(TargetTable)), teSemiCRLF);
    FTempTableName = Temp;
}

void TMySQLTableScript::DescribeTableSwap(TBasicObject* TargetTable) {
    // The copy's name has to be read while FTempTableName is set. After it is cleared the same
    // call gives the real name, which the RENAME below uses as its goal. For orders it moves
    // orders to Old_zelvo_xxx_orders and Tmp_zelvo_xxx_orders to orders.
    const QString Temp = QualifiedName(FScriptObject);
    const QString TempName = FTempTableName;
    FTempTableName.clear();
    const QString Old = QualifiedName(TargetTable);
    auto* Table = dynamic_cast<TMySQLTable*>(FScriptObject);
    const QString Retired = TableRef(RetiredTableName(Table ? Table->ReadName() : QString()));
    // One RENAME swaps both names at once: at no moment are the rows only in the copy. It runs only when the copy
    // holds all the rows; otherwise the old table stays as it is. The flag starts false, so that a count that
    // fails leaves none from an earlier table.
    AddStr(QStringLiteral("\r\nSET @zelvo_copied = FALSE"), teSemi);
    // With 100 rows in the old table and 99 in the copy the flag is FALSE; then nothing is renamed
    // or dropped and the message is selected.
    AddStr(QStringLiteral("SET @zelvo_copied = ((SELECT COUNT(*) FROM %1) = (SELECT COUNT(*) FROM %2))").arg(Temp, Old),
           teSemi);
    DescribeRunIf(
        QStringLiteral("@zelvo_copied"),
        QStringLiteral("RENAME TABLE %1 TO %2, %3 TO %4").arg(Old, Retired, Temp, QualifiedName(FScriptObject)),
        QStringLiteral("The copy of %1 into %2 is incomplete: %1 is kept").arg(TargetTable->DisplayName(), TempName),
        teSemi);
    // the old table goes only where the swap ran: its copy is gone then, renamed into the table
    DescribeRunIf(QStringLiteral("@zelvo_copied AND NOT EXISTS (SELECT 1 FROM information_schema.TABLES WHERE "
                                 "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = %1)")
                      .arg(MySQLQuotedText(TableRefName(TempName))),
                  QStringLiteral("DROP TABLE IF EXISTS %1").arg(Retired), QString(), teSemiCRLF);
}

// Rebuilds a table in this order: remove old leftovers, create the copy, fill it, swap it in, then
// add indexes, keys and triggers to the table under its real name. FTempTableName steers this,
// since names mean the copy while it is set. FInsertColumns must be set before the call.
bool TMySQLTableScript::DescribeAsReCreate(TBasicObject* TargetTable) {
    ClearAllScript();
    auto* Table = dynamic_cast<TMySQLTable*>(FScriptObject);
    if (!Table || !TargetTable) return false;
    // no rebuild starts while a leftover of the table holds rows it lacks: its names are taken
    if (QString Kept; KeptLeftoverOf(FTargetSchema, Table->ReadName(), Kept)) {
        const QString Why =
            QStringLiteral("%1 is not rebuilt while %2 holds rows of it that it lacks").arg(Table->ReadName(), Kept);
        AddStr(QStringLiteral("-- ") + Why, teNo);
        // The refusal still returns true, as a comment line has been written; the fatal alert is
        // what reports that the table was not rebuilt.
        AddAlert(esFatal, QStringLiteral("Table not rebuilt"), Why, -1, Table->ReadName(), false);
        return true;
    }
    FTempTableName = RecreateTableName(Table->ReadName());
    DoingReCreate = true;
    DoShowPrint(QStringLiteral("Generate ") + FTempTableName + QStringLiteral(" to Recreate ") + Table->DisplayName(),
                true);
    // a copy that failed before left this table behind, and a swap cut before its last step the old table, its rows
    // all in the table itself; only what the compare saw goes
    for (const QString& Leftover : {RecreateTableName(Table->ReadName()), RetiredTableName(Table->ReadName())})
        if (TableNamed(FTargetSchema, Leftover))
            AddStr(QStringLiteral("DROP TABLE IF EXISTS %1").arg(TableRef(Leftover)), teSemi);
    AsAlter = true;
    AddStr(DescribeName(0), teNo);
    // AsAlter must be off before the columns are written. CreateColumnWriter copies it, and with
    // it on a default would turn into an ALTER statement instead of a clause in the CREATE TABLE.
    AsAlter = false;
    DescribeCols();
    DescribeNeededInlineConstraints();
    DescribeTableOptions();
    DescribeDataCopy(TargetTable);
    DescribeTableSwap(TargetTable);
    // From here on names mean the real table, which after the swap is the rebuilt one. The lines
    // held back in FPostScript move to the standard section for the same reason, behind the swap.
    FTempTableName.clear();
    for (const QString& Line : FPostScript)
        AddStr(Line, teNone, ttStd);
    FPostScript.clear();
    FIndexes.clear();
    DescribeIndexesWithoutPK();
    for (const QString& Line : FIndexes)
        AddStr(Line, teNone);
    // the old table took its full-text indexes with it
    FFullTextIndexes.clear();
    DescribeFullTextIndexes();
    // Foreign keys can be added only after the swap: their names are unique within a MySQL
    // database, and the old table holds them until it is dropped.
    DescribeFKs();
    GenEmbeddedTrigger(Table);
    DoingReCreate = false;
    return true;
}

// ---- views, routines, triggers

namespace {

// Gives the SQL mode stored with a procedure or function, and an empty text for other objects.
QString RoutineSqlMode(const TBasicObject* Routine) {
    if (auto* P = dynamic_cast<const TMySQLStoredProcedure*>(Routine)) return P->SqlMode;
    if (auto* F = dynamic_cast<const TMySQLUserFunction*>(Routine)) return F->SqlMode;
    return QString();
}

QString CheckOptionText(TCheckOption Option) {
    switch (Option) {
    case coCascaded:
        return QStringLiteral(" WITH CASCADED CHECK OPTION");
    case coLocal:
        return QStringLiteral(" WITH LOCAL CHECK OPTION");
    default:
        return QString();
    }
}

} // namespace

QString TMySQLViewScript::DescribeName(int Style) const {
    const QString N = QualifiedName(FScriptObject);
    switch (Style) {
    case 0:
        return QStringLiteral("CREATE VIEW %1 AS ").arg(N);
    case 1:
        return QStringLiteral("ALTER VIEW %1 AS ").arg(N);
    case 2:
        return QStringLiteral("DROP VIEW IF EXISTS %1").arg(N);
    default:
        return QString();
    }
}

bool TMySQLViewScript::Describe() {
    ClearAllScript();
    auto* View = dynamic_cast<TMySQLView*>(FScriptObject);
    if (!View) return false;
    if (ShowHints && FIncludeAddionalObjects) AddStr(QStringLiteral("-- View"), teNo);
    DoShowPrint(QStringLiteral("%1 View").arg(View->DisplayName()), false);
    // Compare mode prepares the text that is set against the other side; the remaining modes write
    // the stored definition. A view without a definition gives its CREATE line alone.
    if (GenScriptMode == gsmCompare) {
        if (View->Definition.isEmpty()) {
            AddStr(DescribeName(0), teSemi);
            return true;
        }
        // owners kept: the converter drops only the view's own database, and a column's table qualifier stays
        // (without it a name two joined tables share is ambiguous)
        QString Text =
            ConvertDefinition(ctMySQL, View->Definition, View->ReadName(), false, nullptr, StripStyle(), false);
        // the server qualifies every table with its own database; the view must read the database it is in
        if (FSchema && !FSchema->DatabaseName.isEmpty())
            Text.replace(Bracketed(FSchema->DatabaseName) + u'.', QString());
        const bool HasCreate = Text.contains(QStringLiteral("CREATE"), Qt::CaseInsensitive);
        // A definition without CREATE is taken as a bare body: it gets the CREATE VIEW head in
        // front and the check option at its end.
        if (!HasCreate) AddStr(DescribeName(0), teNo);
        if (!HasCreate) Text += CheckOptionText(View->CheckOption);
        AddRow(Text, false, true, true);
        if (!HasCreate && FScript.size() >= 2) {
            // one statement: head and body on a line, as the loader's text is compared whole
            const QString Body = FScript.takeLast();
            FScript.last() += Body;
        }
        return true;
    }
    // The mapped definition is used only in a full script, and only when there is one.
    const QString Def =
        GenScriptMode == gsmScripter && !View->MappedDef().isEmpty() ? View->MappedDef() : View->Definition;
    AddRow(Def, false, true, true);
    return true;
}

bool TMySQLViewScript::DescribeDrop(TBasicObject* Obj) {
    return dynamic_cast<TMySQLView*>(Obj) && DropNamed(Obj, QStringLiteral("View"), [this] { return DescribeName(2); });
}

// Describe and DescribeDrop of a routine go through IsMine, Hint and DescribeName. These three are
// what separates a procedure from a function, and an object of the wrong class is turned away
// here.
bool TMySQLSPScript::IsMine(const TBasicObject* Obj) const {
    return dynamic_cast<const TMySQLStoredProcedure*>(Obj) != nullptr;
}

bool TMySQLFuncScript::IsMine(const TBasicObject* Obj) const {
    return dynamic_cast<const TMySQLUserFunction*>(Obj) != nullptr;
}

QString TMySQLSPScript::DescribeName(int Style) const {
    const QString N = QualifiedName(FScriptObject);
    switch (Style) {
    case 0:
        return QStringLiteral("CREATE PROCEDURE %1 ").arg(N);
    case 1:
        return QStringLiteral("ALTER PROCEDURE %1 ").arg(N);
    case 2:
        return QStringLiteral("DROP PROCEDURE IF EXISTS %1").arg(N);
    default:
        return QString();
    }
}

QString TMySQLFuncScript::DescribeName(int Style) const {
    const QString N = QualifiedName(FScriptObject);
    switch (Style) {
    case 0:
        return QStringLiteral("CREATE FUNCTION %1 ").arg(N);
    case 1:
        return QStringLiteral("ALTER FUNCTION %1 ").arg(N);
    case 2:
        return QStringLiteral("DROP FUNCTION IF EXISTS %1").arg(N);
    default:
        return QString();
    }
}

bool TMySQLSPScript::Describe() {
    ClearAllScript();
    auto* Routine = dynamic_cast<TComplexDefinition*>(FScriptObject);
    if (!Routine || !IsMine(Routine)) return false;
    if (ShowHints && FIncludeAddionalObjects) AddStr(QStringLiteral("-- ") + Hint(), teNo);
    DoShowPrint(QStringLiteral("%1 %2").arg(Routine->DisplayName(), Hint()), false);
    // The mapped text is preferred in all modes but display, which shows the routine as it is
    // stored.
    const QString Def =
        !Routine->MappedDef().isEmpty() && GenScriptMode != gsmDisplay ? Routine->MappedDef() : Routine->Definition;
    // For comparing, the trimmed body is enough; delimiter lines and SQL mode would be the same
    // noise on both sides.
    if (GenScriptMode == gsmCompare) {
        AddRow(Def.trimmed(), false, true, false);
        return true;
    }
    const QString Mode = RoutineSqlMode(Routine);
    // The routine is created under its own SQL mode. EndOwnSqlMode has to be called with the same
    // mode after the last line, so a new return between the two would break the pair.
    if (GenScriptMode == gsmScripter) BeginOwnSqlMode(Mode);
    // A routine body contains semicolons, at which the mysql client would cut the statement short.
    // The delimiter is therefore $$ until the body is closed by it, and a semicolon again
    // afterwards.
    AddStr(QStringLiteral("DELIMITER $$\r\n"), teNo);
    AddRow(Def.trimmed() + QStringLiteral("$$"), false, true, false);
    AddStr(QStringLiteral("DELIMITER ;"), teNo);
    if (GenScriptMode == gsmScripter) EndOwnSqlMode(Mode);
    return true;
}

bool TMySQLSPScript::DescribeDrop(TBasicObject* Obj) {
    return IsMine(Obj) && DropNamed(Obj, Hint(), [this] { return DescribeName(2); });
}

QString TMySQLTriggerScript::DescribeName(int Style) const {
    auto* T = dynamic_cast<TMySQLTrigger*>(FScriptObject);
    if (!T) return QString();
    // For an insert trigger that fires before the row, style 0 gives CREATE TRIGGER name BEFORE
    // INSERT ON table with FOR EACH ROW on the next line. There is no style 1, as MySQL has no
    // ALTER TRIGGER.
    switch (Style) {
    case 0:
        return QStringLiteral("CREATE TRIGGER %1 %2 %3 ON %4\r\n FOR EACH ROW")
            .arg(QualifiedName(T), T->TriggerBefore ? u"BEFORE" : u"AFTER", T->TriggerEvent, Bracketed(T->OwnerName));
    case 2:
        return QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QualifiedName(T));
    default:
        return QString();
    }
}

bool TMySQLTriggerScript::Describe() {
    ClearAllScript();
    auto* T = dynamic_cast<TMySQLTrigger*>(FScriptObject);
    if (!T) return false;
    if (ShowHints && FIncludeAddionalObjects) AddStr(QStringLiteral("-- Trigger"), teNo);
    DoShowPrint(QStringLiteral("%1 Trigger").arg(T->DisplayName()), false);
    if (GenScriptMode == gsmCompare) {
        // Only the body is returned for comparing; the head with its timing, event and table is
        // not part of this text.
        AddRow(T->Definition.trimmed(), false, true, false);
        return true;
    }
    const QString Body = GenScriptMode == gsmScripter && !T->MappedDef().isEmpty() ? T->MappedDef() : T->Definition;
    if (GenScriptMode == gsmScripter) BeginOwnSqlMode(T->SqlMode);
    AddRow(QStringLiteral("DELIMITER $$"), false, true, false);
    // The head is built from the trigger's fields and the body follows from the definition, so the
    // two must not both contain CREATE TRIGGER. The delimiter lines round them keep the semicolons
    // of the body from ending the statement.
    AddStr(DescribeName(0), teNo);
    AddRow(u' ' + Body.trimmed(), false, true, false);
    AddRow(QStringLiteral("$$"), false, true, false);
    AddRow(QStringLiteral("DELIMITER ;"), false, true, false);
    if (GenScriptMode == gsmScripter) EndOwnSqlMode(T->SqlMode);
    return true;
}

bool TMySQLTriggerScript::DescribeDrop(TBasicObject* Obj) {
    return dynamic_cast<TMySQLTrigger*>(Obj) &&
           DropNamed(Obj, QStringLiteral("Trigger"), [this] { return DescribeName(2); });
}

void RegisterMySQLScriptClasses() {
    // The column writer is not in this list; RegisterMySQLScripting registers it together with the
    // definition converter.
    RegisterClasses({TMySQLScript::StaticClass(), TMySQLTableScript::StaticClass(), TMySQLViewScript::StaticClass(),
                     TMySQLSPScript::StaticClass(), TMySQLFuncScript::StaticClass(),
                     TMySQLTriggerScript::StaticClass()});
}
