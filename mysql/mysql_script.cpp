/*
 * Turns schema objects into MySQL statements: quoted names and literals, the session frame of a
 * script, and the clauses that create, change or drop indexes, keys, constraints and triggers.
 * Options arrive through WriteOptions, or from another writer through SetItems, and settle quoting
 * and endings before text is made. Statements mostly pass through AddStr, which picks the ending,
 * while DescribeIndexes appends to FScript and FIndexes itself. The start and end settings must
 * run in one session, because the values to restore are kept in user variables.
 */
#include "mysql/mysql_script.h"

#include "compare/script_manager.h"
#include "core/base/text_rules.h"
#include "core/model/base_schema.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/options/table_options.h"
#include "core/options/view_options.h"
#include "mysql/mysql_decoder.h"
#include "mysql/mysql_script_writers.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/mysql/mysql_table.h"

// The two replacements can run in either order, since neither inserts the character the other
// looks for. The text it's C:\x becomes 'it''s C:\\x'.
QString MySQLQuotedText(const QString& Value) {
    QString Body = Value;
    Body.replace(u'\\', QStringLiteral("\\\\"));
    Body.replace(u'\'', QStringLiteral("''"));
    return u'\'' + Body + u'\'';
}

TMySQLScript::TMySQLScript(TSchema* ASchema, TSchema* ATargetSchema, TBasicObject* AScriptObject, TMapList* AMapList,
                           TScriptManager* ScriptMgr)
    : TBaseScript(ASchema, ATargetSchema, AScriptObject, AMapList, ScriptMgr) {
    // These fields are inherited, so they are set in the body and not in the initializer list.
    // WriteOptions can still replace AddExistsDrops.
    AddExistsDrops = true;
    AddNotExistCheck = true;
}

// Sets the same five pointers the constructor takes and nothing else, so options and collected
// text stay as they were.
void TMySQLScript::Init(TSchema* ASchema, TSchema* ATargetSchema, TBasicObject* AScriptObject, TMapList* AMapList,
                        TScriptManager* ScriptMgr) {
    FSchema = ASchema;
    FTargetSchema = ATargetSchema;
    FScriptObject = AScriptObject;
    FMapList = AMapList;
    FScriptMgr = ScriptMgr;
}

// Later sources win: script options first, then view options, then the internal script options.
// With brackets on in the script options but off in the internal ones, names come out plain.
void TMySQLScript::WriteOptions(TOptions* Value) {
    TBaseScript::WriteOptions(Value);
    // The base class has already been given the null; the settings of this class then keep their
    // previous values.
    if (!Value) return;
    if (auto* S = dynamic_cast<TMySQLScriptOptions*>(Value->ReadScriptOptions())) {
        FWithSemi = S->AddSemi();
        FWithBrackets = S->ShowBrackets();
        IndentSpaces = S->IndentSpaces();
    }
    if (auto* D = dynamic_cast<TMySQLViewOptions*>(Value->DisplayOptions())) {
        FWithSemi = D->AddSemi();
        FWithBrackets = D->ShowBrackets();
    }
    // Only this source touches AddExistsDrops and ShowHints, and it leaves IndentSpaces as the
    // script options set it.
    if (Value->UseInternalScriptOptions())
        if (TScriptOptions* I = Value->InternalScriptOptions()) {
            FWithBrackets = I->ShowBrackets();
            FWithSemi = I->AddSemi();
            AddExistsDrops = I->AddExistsDrops();
            ShowHints = I->ShowHints();
        }
}

void TMySQLScript::SetItems(const TBaseScript* Origin) {
    TBaseScript::SetItems(Origin);
    // An origin of another writer family shares only the base settings, so the MySQL ones are left
    // alone.
    if (auto* M = dynamic_cast<const TMySQLScript*>(Origin)) {
        FWithBrackets = M->FWithBrackets;
        IndentSpaces = M->IndentSpaces;
        AddExistsDrops = M->AddExistsDrops;
        AddNotExistCheck = M->AddNotExistCheck;
        FWithSemi = M->FWithSemi;
    }
}

// The index lists live beside the base script text, so they need clearing too; otherwise the next
// object would repeat the previous one's indexes. FTempTableName and LastRowsAdded are not reset
// here.
void TMySQLScript::ClearAllScript() {
    TBaseScript::ClearAllScript();
    FIndexes.clear();
    FFullTextIndexes.clear();
}

// Reports success without adding a name to the list.
bool TMySQLScript::GetDependentItems(QStringList&, bool) {
    return true;
}

// Doubling an inner back-quote keeps the name one identifier: a`b becomes `a``b`. With brackets
// off the name is returned exactly as given.
QString TMySQLScript::Bracketed(const QString& Name) const {
    if (!FWithBrackets) return Name;
    QString Body = Name;
    Body.replace(u'`', QStringLiteral("``"));
    return u'`' + Body + u'`';
}

QString TMySQLScript::QualifiedName(const TBasicObject* Obj) const {
    if (!Obj) return QString();
    // A set FTempTableName replaces the name of whatever object is passed, so the same clauses can
    // be written for a temporary table. It must be empty for the object's own name to appear.
    QString Name = FTempTableName;
    if (Name.isEmpty()) {
        if (auto* B = dynamic_cast<const TBaseObject*>(Obj))
            Name = B->ReadName();
        else
            Name = Obj->DisplayName();
    }
    return TableRef(Name);
}

QString TMySQLScript::TableRef(const QString& Name) const {
    return Bracketed(TableRefName(Name));
}

// Lower-casing happens before quoting: with ForceLowercase on, TableRef turns Orders into
// `orders`. Without options, or with options of another family, the case is kept.
QString TMySQLScript::TableRefName(const QString& Name) const {
    if (FOptions)
        if (auto* S = dynamic_cast<TMySQLScriptOptions*>(FOptions->ReadScriptOptions()); S && S->ForceLowercase())
            return Name.toLower();
    return Name;
}

int TMySQLScript::AddStr(const QString& Value, TEOC EOC, TToStringList ForceSetTo, bool) {
    // teNone leaves the choice to the options, so it becomes a semicolon only when FWithSemi is
    // set. Callers that must have no ending pass teNo, which goes through unchanged.
    if (EOC == teNone && FWithSemi) EOC = teSemi;
    // GO is no MySQL statement, so a request for it always ends in a semicolon, even with
    // FWithSemi off.
    if (EOC == teGO) EOC = teSemi;
    return TBaseScript::AddStr(Value, EOC, ForceSetTo, false);
}

// The caller's third argument is ignored and the base is given true each time. LastRowsAdded grows
// by one per call and is not reset here.
void TMySQLScript::AddRow(const QString& Value, bool ClearEnding, bool, bool AddSemi) {
    TBaseScript::AddRow(Value, ClearEnding, true, AddSemi);
    ++LastRowsAdded;
}

// Each old value is saved in a user variable in the same SET that changes it, for
// DescribeScriptEndSettings to put back. NO_AUTO_VALUE_ON_ZERO lets a copied 0 in an
// AUTO_INCREMENT column stay 0 instead of drawing a new number.
QString TMySQLScript::DescribeScriptStartSettings() {
    // Strict: a copy or column change that would cut a value, or put NULL into NOT NULL, fails in place of changing
    // the row. ALLOW_INVALID_DATES keeps the dates the old rows hold; MariaDB still takes NO_AUTO_CREATE_USER, so a
    // GRANT never makes a user without a password.
    QString R = QStringLiteral("SET @OLD_ZELVO_SQLMODE=@@SQL_MODE, "
                               "SQL_MODE='STRICT_ALL_TABLES,ALLOW_INVALID_DATES,NO_AUTO_CREATE_USER,"
                               "NO_AUTO_VALUE_ON_ZERO';\r\n"
                               "SET @OLD_ZELVO_UNQCHKS_MODE=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0;\r\n");
    // USE is written only when the option asks for it and a target schema is known; otherwise the
    // script runs in the session's current database.
    if (FOptions)
        if (auto* S = dynamic_cast<TMySQLScriptOptions*>(FOptions->ReadScriptOptions());
            S && S->AddUseInSchema() && FTargetSchema)
            R += QStringLiteral("\r\nUSE %1;").arg(Bracketed(FTargetSchema->DatabaseName));
    return R;
}

// The variable names must match those of DescribeScriptStartSettings. An unset user variable reads
// as NULL, so this text depends on the start text having run first in the same session.
QString TMySQLScript::DescribeScriptEndSettings() {
    return QStringLiteral("\r\nSELECT 'Script complete';\r\n\r\nSET UNIQUE_CHECKS=@OLD_ZELVO_UNQCHKS_MODE;\r\n"
                          "SET SQL_MODE=@OLD_ZELVO_SQLMODE;");
}

// A routine or trigger keeps the SQL mode it was created under (strict or not): it is created under its own
// mode, and the script's mode comes back after it.
void TMySQLScript::BeginOwnSqlMode(const QString& Mode) {
    // An empty mode means there is nothing to switch. EndOwnSqlMode makes the same test, so both
    // calls need the same Mode or the pair comes apart.
    if (Mode.isEmpty()) return;
    // The variable differs from the one in the script's start settings, so the session's original
    // mode survives until the end. There is just one such variable, so these pairs must not be
    // nested.
    AddStr(QStringLiteral("SET @OLD_ZELVO_OBJ_SQLMODE=@@SQL_MODE, SQL_MODE=%1").arg(MySQLQuotedText(Mode)), teSemi);
}

void TMySQLScript::EndOwnSqlMode(const QString& Mode) {
    if (Mode.isEmpty()) return;
    AddStr(QStringLiteral("SET SQL_MODE=@OLD_ZELVO_OBJ_SQLMODE"), teSemi);
}

// Progress is shown as a one-row SELECT. A drop passes its complete text, while other callers get
// "Altering " or "Creating " in front, as AsAlter says: "table t" gives SELECT 'Creating table t'.
void TMySQLScript::DoShowPrint(const QString& PrintText, bool ItsADrop) {
    if (!ShowPrint) return;
    AddStr(QStringLiteral("\r\n"), teNo);
    QString Text =
        ItsADrop ? PrintText : (AsAlter ? QStringLiteral("Altering ") : QStringLiteral("Creating ")) + PrintText;
    AddStr(QStringLiteral("SELECT ") + MySQLQuotedText(Text), teSemi);
}

namespace {

QString KindText(const TSchema* Schema, const TBaseObject* Obj) {
    return Schema ? Schema->CvtObjectType(Obj->ObjectType, false, true) : QString();
}

} // namespace

// The kind word comes from the source schema and is upper-cased for the statement only, so the
// progress line keeps the schema's own spelling. Objects that are not a TBaseObject write nothing
// and return false.
bool TMySQLScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
    auto* Obj = dynamic_cast<TBaseObject*>(SchemaTargetObject);
    if (!Obj) return false;
    const QString Kind = KindText(FSchema, Obj);
    DoShowPrint(QStringLiteral("Dropping %1 %2").arg(Kind, Obj->DisplayName()), true);
    AddStr(QStringLiteral("DROP %1 %2").arg(Kind.toUpper(), QualifiedName(Obj)), teSemiCRLF);
    return true;
}

bool TMySQLScript::DropNamed(TBasicObject* Obj, const QString& Kind, const std::function<QString()>& Head) {
    // Head may read the script object, so Obj takes its place before Head runs and the previous
    // object is put back afterwards. Obj is dereferenced here and must not be null.
    TBasicObject* Was = FScriptObject;
    FScriptObject = Obj;
    DoShowPrint(QStringLiteral("Dropping %1 %2").arg(Kind, Obj->DisplayName()), true);
    AddStr(Head(), teSemiCRLF);
    FScriptObject = Was;
    return true;
}

bool TMySQLScript::DescribeAlter(TBasicObject* SchemaTargetObject, int) {
    if (!SchemaTargetObject) throw EScriptError(QStringLiteral("cannot have a nil object for describe alter"));
    auto* Def = dynamic_cast<TGeneralDefinition*>(SchemaTargetObject);
    // Altering works by rewriting the stored definition text, so an object without one cannot be
    // handled and raises an error rather than returning false.
    if (!Def) throw EScriptError(QStringLiteral("Basic Describe Alter must use a definition type object"));
    TMySQL_DefConvert Convert;
    const QString Text = Convert.ChangeToAlter(Def->Definition, false);
    DoShowPrint(QStringLiteral("ALTER %1 %2").arg(KindText(FSchema, Def), Def->DisplayName()), false);
    // The converted definition is added with teNo, so AddStr puts no semicolon of its own after
    // it.
    AddStr(Text, teNo);
    return true;
}

void TMySQLScript::DescribeRefreshModule() {
    // Text collected earlier is dropped first, so the result holds only the refresh, or nothing
    // when the script object is not a TBaseObject.
    ClearAllScript();
    auto* Obj = dynamic_cast<TBaseObject*>(FScriptObject);
    if (!Obj) return;
    if (ShowHints) AddStr(QStringLiteral("-- Refresh Module"), teNo);
    DoShowPrint(QStringLiteral("%1 Refresh Module").arg(QualifiedName(Obj)), false);
    if (dynamic_cast<TBaseView*>(Obj))
        AddStr(QStringLiteral("ALTER VIEW %1").arg(QualifiedName(Obj)), teGO);
    else if (dynamic_cast<TUserFunction*>(Obj))
        AddStr(QStringLiteral("ALTER FUNCTION %1").arg(QualifiedName(Obj)), teGO);
    else
        AddStr(QStringLiteral("-- Cannot apply an action to this object %1").arg(QualifiedName(Obj)), teGO);
}

void TMySQLScript::DescribeTrigger(TBasicObject* AObject) {
    if (!AObject) return;
    TMySQLTriggerScript W(FSchema, FTargetSchema, AObject, FMapList, FScriptMgr);
    // The order matters: WriteOptions loads the options, then SetItems lays this writer's current
    // settings over them, so the trigger gets the quoting and endings in force here.
    W.WriteOptions(FOptions);
    W.SetItems(this);
    W.BasicMode = BasicMode;
    W.GenScriptAs = GenScriptAs;
    W.WriteDependentList(FDependentList);
    W.FIncludeAddionalObjects = FIncludeAddionalObjects;
    // Set after WriteOptions, which may switch hints on from the internal options.
    W.ShowHints = false;
    W.Describe();
    // The sub-writer is a local object, so its lines must be taken over before it goes out of
    // scope.
    AddAllStrs(&W, true, true);
}

void TMySQLScript::GenEmbeddedTrigger(TBasicObject* AObject) {
    if (!IncludeTriggerinTable) return;
    auto* Schema = dynamic_cast<TBaseSchema*>(FSchema);
    auto* Obj = dynamic_cast<TBaseObject*>(AObject);
    if (!Schema || !Obj) return;
    TBaseList* Triggers = Schema->TriggersForObject(Obj);
    // Leaving here keeps the heading out of scripts for tables without triggers.
    if (!Triggers || Triggers->Count() == 0) return;
    if (ShowHints) AddStr(QStringLiteral("\r\n-- Triggers"), teNo, ttStd);
    for (TPersistent* T : *Triggers)
        DescribeTrigger(dynamic_cast<TBasicObject*>(T));
}

// Details must split into exactly four parts. "shop,x,utf8mb4,NONE" gives CREATE DATABASE `shop`
// with DEFAULT CHARACTER SET = utf8mb4 and no collation clause. A comma inside the name makes five
// parts and returns the failure text, which is itself an SQL comment.
QString TMySQLScript::Describe_CreateDB(const QString& Details) {
    FScript.clear();
    const QStringList Items = Details.split(u',');
    if (Items.size() != 4) return QStringLiteral("-- Failed: The Scripter could not find the Database Name");
    AddStr(QStringLiteral("CREATE DATABASE %1").arg(Bracketed(Items[0].trimmed())), teNo);
    if (Items[2] != u"NONE") AddStr(QStringLiteral("   DEFAULT CHARACTER SET = %1").arg(Items[2]), teNo);
    if (Items[3] != u"NONE") AddStr(QStringLiteral("   DEFAULT COLLATE = %1").arg(Items[3]), teNo);
    // The clauses above are added without an ending, so this empty line carries the one semicolon
    // that closes the whole statement.
    AddStr(QString(), teSemiCRLF);
    return ScriptAsText();
}

bool TMySQLScript::IgnoreNames() const {
    // Names are kept in gsmScripter mode whatever the table options say, and also when there are
    // no options.
    if (GenScriptMode == gsmScripter || !FOptions) return false;
    const TBaseTableOptions* T = FOptions->ReadTableOptions();
    return T && T->IgnoreIndexAndConstraintNames();
}

// Gives null when the script object is missing or is not a MySQL table, so callers must test the
// result.
const TMySQLTable* TMySQLScript::ScriptTable() const {
    return dynamic_cast<const TMySQLTable*>(FScriptObject);
}

QString TMySQLScript::IndexColumns(const TIndex* Index, bool Spatial) const {
    QStringList Parts;
    for (TPersistent* Item : *Index->Columns()) {
        auto* Col = dynamic_cast<TConstraintCol*>(Item);
        if (!Col) continue;
        QString Part = Spatial ? Col->ColName : Bracketed(Col->ColName);
        // without its prefix length the server makes a different key (or refuses a TEXT key)
        if (auto* M = dynamic_cast<TMySQLConstraintCol*>(Col); M && !Spatial && !M->Size.isEmpty())
            Part += u'(' + M->Size + u')';
        if (Col->SortDir == sdDesc) Part += QStringLiteral(" DESC");
        Parts += Part;
    }
    return Parts.join(QStringLiteral(", "));
}

// An empty result means "write nothing", and callers must test for it. PKMode 0 lets both primary
// keys and ordinary indexes through, 1 only primary keys, 2 only ordinary indexes; spatial indexes
// pass in each mode. Types without a case give an empty text.
QString TMySQLScript::DescribeIndex(TIndex* IItem, const QString& SourceName, bool ForceInline, bool DescriptOnly,
                                    int PKMode, bool) {
    if (!IItem || DescriptOnly) return QString();
    const bool Inline = ForceInline || GenerateInlineConstraints;
    const QString Table = TableRef(SourceName);
    const QString NamePart = IgnoreNames() ? QStringLiteral("ON %1 ").arg(Table)
                                           : QStringLiteral("%1 ON %2 ").arg(Bracketed(IItem->IndexName()), Table);
    switch (IItem->IndexType) {
    case itPrimary: {
        if (PKMode != 0 && PKMode != 1) return QString();
        // MySQL always names the primary key PRIMARY, so a CONSTRAINT name is written only when
        // the model holds a different, non-empty one and names are not ignored.
        const bool Plain = IgnoreNames() || IItem->IndexName().isEmpty() ||
                           IItem->IndexName().compare(u"primary", Qt::CaseInsensitive) == 0;
        const QString Key = Plain ? QStringLiteral("PRIMARY KEY ")
                                  : QStringLiteral("CONSTRAINT %1 PRIMARY KEY ").arg(Bracketed(IItem->IndexName()));
        // Inline gives a bare, indented clause for the column list of a CREATE TABLE; otherwise
        // the same key is wrapped in an ALTER TABLE statement.
        const QString Head = Inline ? ISpaces() + Key : QStringLiteral("ALTER TABLE %1 ADD ").arg(Table) + Key;
        return Head + u'(' + IndexColumns(IItem, false) + u')';
    }
    case itIndex: {
        // Inline has no effect on this case: an ordinary index is a CREATE INDEX statement either
        // way.
        if (PKMode != 0 && PKMode != 2) return QString();
        QString R = QStringLiteral("CREATE ") + (IItem->IsUnique ? QStringLiteral("UNIQUE ") : QString()) +
                    QStringLiteral("INDEX ") + NamePart + u'(' + IndexColumns(IItem, false) + u')';
        const TMySQLTable* T = ScriptTable();
        // When the script object is not the table, the index's own table supplies the engine.
        if (!T) T = dynamic_cast<const TMySQLTable*>(IItem->InTableView);
        // MEMORY tables support both HASH and BTREE and default to HASH, so the style has to be
        // spelled out to keep a BTREE index.
        if (T && T->Engine.compare(u"MEMORY", Qt::CaseInsensitive) == 0)
            if (auto* M = dynamic_cast<TMySQLIndex*>(IItem)) R += QStringLiteral(" USING ") + M->IndexStyle;
        return R;
    }
    case itSpatial:
        if (Inline)
            return QStringLiteral("%1SPATIAL KEY %2 ").arg(ISpaces(), Bracketed(IItem->IndexName())) + u'(' +
                   IndexColumns(IItem, true) + u')';
        return QStringLiteral("CREATE SPATIAL INDEX ") + NamePart + u'(' + IndexColumns(IItem, true) + u')';
    default:
        return QString();
    }
}

// With an old index the result is one statement, such as ALTER TABLE `t` DROP INDEX `ix`, ADD
// UNIQUE INDEX `ix` (`a`). A null Old leaves just the ADD part; New must not be null. Names are
// written even where IgnoreNames would be true.
QString TMySQLScript::DescribeIndexChange(const TIndex* Old, TIndex* New, const QString& SourceName) const {
    const auto DropClause = [this](const TIndex* I) {
        // A primary key is dropped by its kind, as a table has at most one; other indexes need
        // their name.
        return I->IndexType == itPrimary ? QStringLiteral("DROP PRIMARY KEY")
                                         : QStringLiteral("DROP INDEX ") + Bracketed(I->IndexName());
    };
    QString Add;
    switch (New->IndexType) {
    case itPrimary:
        Add = QStringLiteral("ADD PRIMARY KEY (") + IndexColumns(New, false) + u')';
        break;
    case itSpatial:
        Add =
            QStringLiteral("ADD SPATIAL INDEX %1 (").arg(Bracketed(New->IndexName())) + IndexColumns(New, true) + u')';
        break;
    default: {
        Add = QStringLiteral("ADD ") + (New->IsUnique ? QStringLiteral("UNIQUE ") : QString()) +
              QStringLiteral("INDEX %1 (").arg(Bracketed(New->IndexName())) + IndexColumns(New, false) + u')';
        const TMySQLTable* T = ScriptTable();
        if (!T) T = dynamic_cast<const TMySQLTable*>(New->InTableView);
        if (T && T->Engine.compare(u"MEMORY", Qt::CaseInsensitive) == 0)
            if (auto* M = dynamic_cast<TMySQLIndex*>(New)) Add += QStringLiteral(" USING ") + M->IndexStyle;
        break;
    }
    }
    const QString Head = QStringLiteral("ALTER TABLE %1 ").arg(TableRef(SourceName));
    return Old ? Head + DropClause(Old) + QStringLiteral(", ") + Add : Head + Add;
}

QString TMySQLScript::CheckClause(const TConstraint* Check) const {
    // Both values go into one arg call, which substitutes them in a single pass. A check such as
    // code LIKE '%1' therefore keeps its %1; two chained calls could replace it.
    return QStringLiteral("CONSTRAINT %1 CHECK (%2)").arg(Bracketed(Check->ConstraintName), Check->CheckClause);
}

QString TMySQLScript::DescribeConstraint(TConstraint* IItem, const QString& SourceName, bool, bool DescriptOnly) {
    if (!IItem || DescriptOnly) return QString();
    const QString Table = TableRef(SourceName);
    // CheckClause is joined on after arg has run, so percent signs in the check text are not taken
    // for place markers.
    if (IItem->ConstraintType == ctCheck) return QStringLiteral("ALTER TABLE %1 ADD ").arg(Table) + CheckClause(IItem);
    QStringList Cols;
    // Only the names are used here; prefix lengths and sort order are not written, unlike in
    // IndexColumns.
    for (TPersistent* Item : *IItem->Columns())
        if (auto* Col = dynamic_cast<TConstraintCol*>(Item)) Cols += Bracketed(Col->ColName);
    const QString NamePart = IgnoreNames() ? QStringLiteral("ON %1 ").arg(Table)
                                           : QStringLiteral("%1 ON %2 ").arg(Bracketed(IItem->ConstraintName), Table);
    QString R = QStringLiteral("CREATE ") +
                (IItem->ConstraintType == ctUnique ? QStringLiteral("UNIQUE ") : QString()) + QStringLiteral("INDEX ") +
                NamePart + u'(' + Cols.join(QStringLiteral(", ")) + u')';
    if (const TMySQLTable* T = ScriptTable(); T && T->Engine.compare(u"MEMORY", Qt::CaseInsensitive) == 0)
        R += QStringLiteral(" USING HASH");
    return R;
}

bool TMySQLScript::DescribeIndexes() {
    if (!FScriptObject) return false;
    const TMySQLTable* Table = ScriptTable();
    if (!Table) return true;
    const QString Name = Table->ReadName();
    // The inline branch extends the column list of a CREATE TABLE in FScript. The other branch
    // collects separate statements in FIndexes, so the flag must be right before the call.
    if (GenerateInlineConstraints) {
        FPostScript.clear();
        for (TPersistent* Item : *Table->Indexes()) {
            auto* Index = dynamic_cast<TIndex*>(Item);
            if (!Index || (Index->IndexType != itPrimary && Index->IndexType != itSpatial)) continue;
            const QString Clause = DescribeIndex(Index, Name, true, false, 1, false);
            if (Clause.isEmpty()) continue;
            // The comma goes onto the line before, because only now is it known that another entry
            // follows. "`id` INT" becomes "`id` INT," and the key clause is then the last line,
            // without a comma.
            if (!FScript.isEmpty()) FScript.last() += u',';
            FScript += Clause;
        }
        // check constraints belong to the column list as well
        for (TPersistent* Item : *Table->CheckConstraints()) {
            auto* Check = dynamic_cast<TConstraint*>(Item);
            if (!Check || !Want_CheckConstraints()) continue;
            if (!FScript.isEmpty()) FScript.last() += u',';
            FScript += ISpaces() + CheckClause(Check);
        }
        return true;
    }
    bool NeedHeader = true;
    for (TPersistent* Item : *Table->Indexes()) {
        auto* Index = dynamic_cast<TIndex*>(Item);
        // These two kinds are written by the inline branch, so taking them here as well would
        // create them twice.
        if (!Index || Index->IndexType == itPrimary || Index->IndexType == itSpatial) continue;
        if (NeedHeader) FIndexes += QStringLiteral("\r\n-- Indexes");
        QString Clause = DescribeIndex(Index, Name, false, false, 0, false);
        NeedHeader = Clause.isEmpty();
        // FIndexes is filled directly and not through AddStr, so the ending has to be added by
        // hand.
        if (!Clause.isEmpty() && FWithSemi) Clause += u';';
        if (!Clause.isEmpty()) FIndexes += Clause;
    }
    return true;
}

void TMySQLScript::DescribeNeededInlineConstraints() {
    // Selects the inline branch of DescribeIndexes for this one run. Set back to false below, so
    // that later index clauses come out as full statements.
    GenerateInlineConstraints = true;
    DescribeIndexes();
    for (const QString& Line : FIndexes)
        AddStr(Line, teNone);
    GenerateInlineConstraints = false;
}

bool TMySQLScript::DescribeDropIndex(TIndex* CItem) {
    if (!CItem) return false;
    // The index's own table comes first, and the script object stands in when the index is not
    // linked to one.
    const TBasicObject* Table = CItem->InTableView ? static_cast<TBasicObject*>(CItem->InTableView) : FScriptObject;
    const QString TableName = QualifiedName(Table);
    const QString TableDisplay = Table ? Table->DisplayName() : QString();
    // DROP PRIMARY KEY takes no name, so the key's name appears only in the progress line.
    if (CItem->IndexType != itPrimary) {
        DoShowPrint(QStringLiteral("Dropping Index %1 from %2").arg(CItem->IndexName(), TableDisplay), true);
        AddStr(QStringLiteral("ALTER TABLE %1 DROP INDEX %2").arg(TableName, Bracketed(CItem->IndexName())), teSemiCRLF,
               ttPre);
    } else {
        DoShowPrint(QStringLiteral("Dropping Primary Key %1 from %2").arg(CItem->IndexName(), TableDisplay), true);
        AddStr(QStringLiteral("ALTER TABLE %1 DROP PRIMARY KEY").arg(TableName), teSemiCRLF, ttPre);
    }
    return true;
}

bool TMySQLScript::DescribeDropFullTextIndex(TBasicObject* CItem) {
    auto* Index = dynamic_cast<TMySQLFullTextIndex*>(CItem);
    if (!Index) return false;
    const TBasicObject* Table = Index->InTable ? static_cast<TBasicObject*>(Index->InTable) : FScriptObject;
    DoShowPrint(QStringLiteral("Dropping Full Text Index %1 from %2")
                    .arg(Index->IndexName, Table ? Table->DisplayName() : Index->OwnerName),
                true);
    // The table is looked up as the index's own table, then the script object; with neither, the
    // owner name stored in the index is used.
    AddStr(QStringLiteral("ALTER TABLE %1 DROP INDEX %2")
               .arg(Table ? QualifiedName(Table) : Bracketed(Index->OwnerName), Bracketed(Index->IndexName)),
           teSemiCRLF, ttPre);
    return true;
}

bool TMySQLScript::DescribeDropConstraint(TConstraint* CItem) {
    if (!CItem) return false;
    // Check constraints are always dropped on request. Others are dropped only when index
    // constraints are wanted; if not, false is returned and nothing is written, not even the
    // progress line.
    if (CItem->ConstraintType != ctCheck && !Want_IndexConstraints(false)) return false;
    const TBasicObject* Table = CItem->InTable ? static_cast<TBasicObject*>(CItem->InTable) : FScriptObject;
    DoShowPrint(QStringLiteral("Dropping Constraint %1").arg(CItem->ConstraintName), true);
    AddStr(
        QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(QualifiedName(Table), Bracketed(CItem->ConstraintName)),
        teGO);
    return true;
}
