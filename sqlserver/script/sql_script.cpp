/*
 * Turns SQL Server schema objects into T-SQL text and serves as the base of the more specific
 * writers. WriteOptions and SetItems load the settings, the name methods map and bracket owners
 * and names, and the Describe methods add lines through AddStr, AddRow and AddGo, which place the
 * GO separators. Guards come from DescribeIfExists, in scripter mode only. The error handling
 * leans on NOEXEC: a failed batch switches it on, later batches are only compiled, and a closing
 * text switches it off and reports. Script lists, CurrentSetMode and Constraints are shared state,
 * so the order of calls matters.
 */
#include "sqlserver/script/sql_script.h"

#include "compare/script_manager.h"
#include "core/base/errors.h"
#include "core/base/sql_literals.h"
#include "core/meta/type_test.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/general_definition.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/settings/map_list.h"
#include "core/settings/system_settings.h"
#include "core/sql/def_convert.h"
#include "schema/mapper/map_parser.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/script/sql_fulltext_script.h"

#include <algorithm>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Whether Obj is of the named class or one derived from it; lets the writer test classes it never links.
bool IsClass(const TPersistent* Obj, const char* Name) {
    // Walks from the object's own class up through its bases and compares names as text, so a
    // derived class also matches its base's name. Renaming a class without changing the strings
    // passed here makes the test fail silently, with no build error. A null object matches
    // nothing.
    if (!Obj) return false;
    for (const QMetaObject* M = Obj->metaObject(); M; M = M->superClass())
        if (qstrcmp(M->className(), Name) == 0) return true;
    return false;
}

// A text that goes into a literal or a comment line: one line, quotes doubled.
QString LiteralText(const QString& Value) {
    // Line breaks have to go because a "--" comment ends at the first one, and whatever followed
    // would be read as a statement of the script.
    QString Text = Value;
    Text.remove(u'\r');
    Text.remove(u'\n');
    return EscapeQuotes(Text, false);
}

// The parts of a dotted name, each bracketed part read with "]]" as "]"; plain parts as they stand.
QStringList NameParts(const QString& Name) {
    // A single scan takes each bracketed part as a whole, so a dot inside brackets does not split.
    // "[a.b].c" gives "a.b" and "c", and "[x]]y]" gives "x]y". The last part is added after the
    // loop, so there is at least one entry, an empty one for an empty name.
    QStringList Parts;
    QString Part;
    qsizetype I = 0;
    const qsizetype N = Name.size();
    while (I < N) {
        if (Name.at(I) == u'[') {
            ++I;
            while (I < N) {
                if (Name.at(I) == u']') {
                    if (I + 1 < N && Name.at(I + 1) == u']') {
                        Part += u']';
                        I += 2;
                        continue;
                    }
                    ++I;
                    break;
                }
                Part += Name.at(I++);
            }
        } else if (Name.at(I) == u'.') {
            Parts << Part;
            Part.clear();
            ++I;
        } else {
            Part += Name.at(I++);
        }
    }
    Parts << Part;
    return Parts;
}

// The name a guard tests: a multi-part object name in OBJECT_ID and TYPE_ID stays bracketed unless every part is
// a plain identifier; a catalog name (name = N'...') is the bare name.
QString GuardName(const QString& ItemName, bool ObjectIdForm) {
    // As an object id, "[dbo].[Orders]" becomes "dbo.Orders", but "[dbo].[a.b]" keeps its
    // brackets, since "dbo.a.b" would be read as three parts. As a catalog name, "[Ann]" becomes
    // "Ann", and an unbracketed "first.last" comes back unchanged although it scans as two parts.
    // Quotes are not doubled here; DescribeIfExists does that to the result.
    const QStringList Parts = NameParts(ItemName);
    if (!ObjectIdForm) {
        if (Parts.size() == 1) return Parts.first();
        QString Bare = ItemName;
        return Bare.remove(u'[').remove(u']');
    }
    // Only a dot or a bracket inside a part changes which object the bare form names.
    bool AllPlain = true;
    for (const QString& P : Parts)
        AllPlain = AllPlain && !P.contains(u'.') && !P.contains(u'[') && !P.contains(u']');
    if (AllPlain) return Parts.join(u'.');
    QStringList Quoted;
    for (const QString& P : Parts)
        Quoted << TSQLSvrScript::BracketName(P);
    return Quoted.join(u'.');
}

TSQLSvrCompareOptions* SQLCompareOptions(const TOptions* Options) {
    return Options ? dynamic_cast<TSQLSvrCompareOptions*>(Options->ReadCompareOptions()) : nullptr;
}

// The index is the FromWhere number that callers pass to DescribeIfExists, so entries must keep
// their places and new ones go at the end. A nullptr marks a number handled by the switch in
// DescribeIfExists: 2, 4, 8, 11 and 16. The first %s takes the IF keyword, the second the item,
// and the third, where there is one, the other name.
const char* const GuardForms[] = {
    "%s ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('%s') )",
    "%s ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('%s') AND name = N'%s' )",
    nullptr,
    "%s ( SELECT 1 FROM sys.fulltext_catalogs WHERE name = N'%s' )",
    nullptr,
    "%s ( SELECT 1 FROM sys.xml_schema_collections WHERE name = N'%s' AND schema_id = SCHEMA_ID(N'%s') )",
    "%s ( SELECT 1 FROM sys.assemblies WHERE name = N'%s' )",
    "%s ( SELECT 1 FROM sys.registered_search_property_lists WHERE name = N'%s' )",
    nullptr,
    "%s ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('%s') )",
    "%s ( SELECT 1 FROM sys.fulltext_stoplists WHERE name = N'%s' )",
    nullptr,
    "%s ( SELECT 1 FROM sys.remote_service_bindings WHERE name = N'%s' )",
    "%s ( SELECT 1 FROM sys.partition_schemes WHERE name = N'%s' )",
    "%s ( SELECT 1 FROM sys.partition_functions WHERE name = N'%s' )",
    "%s ( SELECT 1 FROM sys.routes WHERE name = N'%s' )",
    nullptr,
    "%s ( SELECT 1 FROM sys.service_message_types WHERE name = N'%s' )",
    "%s ( SELECT 1 FROM sys.database_principals WHERE name = N'%s' )",
    "%s ( SELECT 1 FROM sys.column_master_keys WHERE name = N'%s' )",
    "%s ( SELECT 1 FROM sys.column_encryption_keys WHERE name = N'%s' )",
    "%s ( SELECT 1 FROM sys.security_policies WHERE name = N'%s' AND schema_id = SCHEMA_ID(N'%s') )",
    "%s ( SELECT 1 FROM sys.check_constraints WHERE name = N'%s' AND schema_id = SCHEMA_ID(N'%s') )",
    "%s ( SELECT 1 FROM sys.stats WHERE object_id = OBJECT_ID('%s') AND name = N'%s' )",
    "%s ( SELECT 1 FROM sys.column_encryption_keys WHERE name = N'%s')",
    "%s ( SELECT 1 FROM sys.services WHERE name = N'%s' )",
    "%s ( SELECT 1 FROM sys.service_contracts WHERE name = N'%s' )",
};
constexpr int GuardFormCount = int(sizeof(GuardForms) / sizeof(GuardForms[0]));

// Fills the %s of a guard form in order; extra arguments are ignored.
QString FillForm(const char* Form, std::initializer_list<QString> Args) {
    QString Text = QString::fromLatin1(Form);
    qsizetype From = 0;
    for (const QString& A : Args) {
        // Searched after the text already filled in: a name may hold "%s" itself.
        const qsizetype At = Text.indexOf(QStringLiteral("%s"), From);
        // Having more arguments than marks is normal: DescribeIfExists passes three to each table
        // form, and form 3, for one, uses only two.
        if (At < 0) break;
        Text.replace(At, 2, A);
        From = At + A.size();
    }
    return Text;
}

} // namespace

// ---- construction and settings

TSQLSvrScript::TSQLSvrScript(TSchema* ASchema, TScriptManager* ScriptMgr, TMapList* AMapList,
                             TBasicObject* AScriptObject, TSchema* ATargetSchema)
    : TBaseScript(ASchema, ATargetSchema, AScriptObject, AMapList, ScriptMgr) {}

TSQLSvrScript::~TSQLSvrScript() {
    // Inside a destructor this call cannot reach an override in a derived writer, so a derived
    // writer that holds more state has to release it by itself.
    ClearAllScript();
}

TSQLSvrBaseSchema* TSQLSvrScript::SQLSchema() const {
    return dynamic_cast<TSQLSvrBaseSchema*>(FSchema);
}

TSQLSvrBaseSchema* TSQLSvrScript::SQLTargetSchema() const {
    return dynamic_cast<TSQLSvrBaseSchema*>(FTargetSchema);
}

TSQLSvrScriptOptions* TSQLSvrScript::SQLScriptOptions() const {
    // Each thread has its own tester, so none is shared between threads. The static_cast below
    // relies on the test having passed; options of another database kind, or none, give nullptr,
    // and callers have to check for that.
    thread_local TTypeTest<TSQLSvrScriptOptions> IsSqlServer;
    TScriptOptions* S = FOptions ? FOptions->ReadScriptOptions() : nullptr;
    return IsSqlServer(S) ? static_cast<TSQLSvrScriptOptions*>(S) : nullptr;
}

// Loads settings from up to three sources, the later ones overriding the earlier: script options,
// display options, then the internal script options if they are in use. With AddGO true in the
// first and false in the second, WithGO ends up false. IndentSpaces comes from the first source
// alone. SQLScriptOptions reads FOptions and not Value, which is why the base call goes first.
void TSQLSvrScript::WriteOptions(TOptions* Value) {
    TBaseScript::WriteOptions(Value);
    if (!Value) return;
    if (const TSQLSvrScriptOptions* S = SQLScriptOptions()) {
        WithGO = S->AddGO();
        WithBrackets = S->ShowBrackets();
        IndentSpaces = S->IndentSpaces();
    }
    if (const auto* V = dynamic_cast<const TSQLSvrViewOptions*>(Value->DisplayOptions())) {
        WithGO = V->AddGO();
        WithBrackets = V->ShowBrackets();
    }
    if (Value->UseInternalScriptOptions())
        if (const TScriptOptions* I = Value->InternalScriptOptions()) {
            WithBrackets = I->ShowBrackets();
            WithGO = I->AddGO();
            AddExistsDrops = I->AddExistsDrops();
            ShowExtended = I->ShowExtended();
            ShowProperties = I->ShowProperties();
            ShowHints = I->ShowHints();
        }
}

// Copies the settings a helper writer needs to produce text in the style of Origin. An Origin that
// is not a SQL Server writer passes on only what the base copies. The dependent list is taken over
// only when this writer has none yet, so one set earlier stays in place.
void TSQLSvrScript::SetItems(const TBaseScript* Origin) {
    TBaseScript::SetItems(Origin);
    const auto* S = dynamic_cast<const TSQLSvrScript*>(Origin);
    if (!S) return;
    WithBrackets = S->WithBrackets;
    IndentSpaces = S->IndentSpaces;
    AddExistsDrops = S->AddExistsDrops;
    AddNotExistCheck = S->AddNotExistCheck;
    ShowExtended = S->ShowExtended;
    ShowProperties = S->ShowProperties;
    FNoNameConstraint = S->FNoNameConstraint;
    TempIndexName = S->TempIndexName;
    if (!DependentList()) WriteDependentList(S->DependentList());
}

void TSQLSvrScript::ClearAllScript() {
    // Constraints and Indexes are kept apart from the base's script lists, so they need clearing
    // here; otherwise a reused writer would repeat lines of the object before.
    TBaseScript::ClearAllScript();
    Constraints.clear();
    Indexes.clear();
}

// ---- names

QString TSQLSvrScript::LeftBracket() const {
    return WithBrackets ? QStringLiteral("[") : QString();
}

QString TSQLSvrScript::RightBracket() const {
    return WithBrackets ? QStringLiteral("]") : QString();
}

QString TSQLSvrScript::ISpaces() const {
    return QString(IndentSpaces, u' ');
}

unsigned TSQLSvrScript::StripStyle() const {
    return GenScriptAs == 2006 || GenScriptAs == 2013 ? 1 : 0;
}

// Decides whether a name can stand without brackets. The first character must be a letter, "_",
// "@" or "#"; later ones may also be digits or "$". So "#tmp1" passes, while "1st", "my table" and
// an empty name do not.
bool TSQLSvrScript::IsPlainIdentifier(const QString& Name) {
    if (Name.isEmpty()) return false;
    const QChar First = Name.at(0);
    if (!(First.isLetter() || First == u'_' || First == u'@' || First == u'#')) return false;
    for (const QChar C : Name)
        if (!(C.isLetterOrNumber() || C == u'_' || C == u'@' || C == u'#' || C == u'$')) return false;
    return true;
}

// Only the closing bracket needs doubling, because it is the one that would end the name: "a]b"
// becomes "[a]]b]", and "a[b" becomes "[a[b]".
QString TSQLSvrScript::BracketName(const QString& Name) {
    // Every name of every script passes here: one allocation and a copy unless the name holds a bracket.
    if (Name.contains(u']')) return u'[' + QString(Name).replace(QStringLiteral("]"), QStringLiteral("]]")) + u']';
    // The buffer starts uninitialized, so all Name.size() + 2 characters have to be written below:
    // the two brackets at the ends and the name between them.
    QString Result(Name.size() + 2, Qt::Uninitialized);
    QChar* Out = Result.data();
    Out[0] = u'[';
    std::copy(Name.cbegin(), Name.cend(), Out + 1);
    Out[Name.size() + 1] = u']';
    return Result;
}

QString TSQLSvrScript::QuoteName(const QString& Name) const {
    // WithBrackets off is only a preference: a name that is not plain gets its brackets anyway.
    // With it off, "Orders" stays bare and "Order Lines" becomes "[Order Lines]".
    if (WithBrackets || !IsPlainIdentifier(Name)) return BracketName(Name);
    return Name;
}

// Returns the mapped owner as a prefix ready to join with a name. If "sales" is mapped to "crm"
// and brackets are on, the result is "[crm].", or "[crm]" with NoDot. When the options ignore
// owners the result is empty, without a dot, so callers can join it to a name unchecked.
QString TSQLSvrScript::MapOwner(const QString& Value, bool IgnoreCase, bool IgnoreBrackets, bool NoDot) const {
    const TBaseCompareOptions* C = FOptions ? FOptions->ReadCompareOptions() : nullptr;
    if (C && C->IgnoreOwners()) return QString();
    const QString Owner = MapValue(Value, IgnoreCase);
    const QString Text = IgnoreBrackets ? Owner : QuoteName(Owner);
    return NoDot ? Text : Text + u'.';
}

QString TSQLSvrScript::ScriptObjectName(const TBaseObject* Object, bool NoOwner, bool NoBrackets,
                                        bool IgnoreTempName) const {
    if (!Object) return QString();
    // While TempTableName is set it replaces the object's own name, so that statements for a table
    // being rebuilt address the temporary one. IgnoreTempName asks for the real name regardless.
    const QString Name = !TempTableName.isEmpty() && !IgnoreTempName ? TempTableName : Object->ReadName();
    if (const TSQLSvrCompareOptions* C = SQLCompareOptions(FOptions); C && C->IgnoreOwners()) NoOwner = true;
    const QString Owner = Object->ReadOwner();
    // FOverrideNoOwner beats both the NoOwner argument and the option to ignore owners. An object
    // with a blank owner still gets its bare name, since there is nothing to put in front.
    if (Owner.trimmed().isEmpty() || (NoOwner && !FOverrideNoOwner)) return NoBrackets ? Name : QuoteName(Name);
    if (NoBrackets) return MapOwner(Owner, true, true, false) + Name;
    // The owner is written even where the options drop owners, as the drops need it.
    const QString Mapped = MapOwner(Owner, true, false, false);
    return (Mapped.isEmpty() ? QuoteName(MapValue(Owner, true)) + u'.' : Mapped) + QuoteName(Name);
}

// Follows the same rules as ScriptObjectName, except that the owner is written as loaded and is
// not passed through the map. With "sales" mapped to "crm", this gives [sales].[T] where
// ScriptObjectName gives [crm].[T]. DescribeDrop uses it to name the object to drop.
QString TSQLSvrScript::StoredObjectName(const TBaseObject* Object, bool NoOwner, bool NoBrackets,
                                        bool IgnoreTempName) const {
    if (!Object) return QString();
    const QString Name = !TempTableName.isEmpty() && !IgnoreTempName ? TempTableName : Object->ReadName();
    if (const TSQLSvrCompareOptions* C = SQLCompareOptions(FOptions); C && C->IgnoreOwners()) NoOwner = true;
    const QString Owner = Object->ReadOwner();
    if (Owner.trimmed().isEmpty() || (NoOwner && !FOverrideNoOwner)) return NoBrackets ? Name : QuoteName(Name);
    if (NoBrackets) return Owner + u'.' + Name;
    return QuoteName(Owner) + u'.' + QuoteName(Name);
}

// This name is for messages and not for statements: it has no brackets, and the options that leave
// owners out do not affect it.
QString TSQLSvrScript::PrintObjectName(const TBaseObject* Object) const {
    if (!Object) return QString();
    const QString Name = TempTableName.isEmpty() ? Object->ReadName() : TempTableName;
    const QString Owner = Object->ReadOwner();
    if (Owner.isEmpty()) return Name;
    return MapValue(Owner, true) + u'.' + Name;
}

QString TSQLSvrScript::QualifyName(const QString& Owner, const QString& Name) const {
    const TSQLSvrCompareOptions* C = SQLCompareOptions(FOptions);
    if (Owner.isEmpty() || (C && C->IgnoreOwners())) return QuoteName(Name);
    return MapOwner(Owner, true, false, false) + QuoteName(Name);
}

// ---- line adders

int TSQLSvrScript::AddStr(const QString& Value, TEOC EOC, TToStringList ForceSetTo, bool Raw) {
    // Fits the ending to WithGO: with it on, teNone becomes teGO, and with it off, teGO becomes
    // teNone. A caller can therefore pass teGO freely and gets a separator only in scripts that
    // use GO. Other endings, such as teNo and teSemiGo, pass through unchanged.
    if (EOC == teNone && WithGO)
        EOC = teGO;
    else if (EOC == teGO && !WithGO)
        EOC = teNone;
    return TBaseScript::AddStr(Value, EOC, ForceSetTo, Raw);
}

void TSQLSvrScript::AddRow(const QString& Value, bool ClearEnding, bool NoGo, bool) {
    // The base is called with its no-GO argument true, because the separator is decided here: the
    // caller must allow it, WithGO must be on, and FoundGo must not find one in FScript already.
    // LastRowsAdded goes up by one for each call, however many lines the value has.
    TBaseScript::AddRow(Value, ClearEnding, true, false);
    ++LastRowsAdded;
    if (!NoGo && WithGO && !FoundGo(&FScript)) AddGo(&FScript);
}

void TSQLSvrScript::AddGo(QStringList* AddTo) {
    // Without GO separators the error check from AddNoExec is left out as well. The base AddStr is
    // used below because this class's own version could give the "GO" line a separator of its own.
    if (!WithGO) return;
    if (AddTo)
        AddTo->append(QStringLiteral("GO"));
    else
        TBaseScript::AddStr(QStringLiteral("GO"));
    AddNoExec(AddTo);
}

QString TSQLSvrScript::NoExecStr() const {
    const TScriptOptions* S = FOptions ? FOptions->ReadScriptOptions() : nullptr;
    // per-object transactions need the chain as much as a single one: the unit's end rolls back a failed unit
    if (!S || GenScriptMode != gsmScripter || !S->UseTransactions()) return QString();
    // Only these three set modes carry the check. Text written under ttTranPre, the mode used by
    // Describe_Alter_DB_Change_Track, goes without it. AddNoExec treats the empty result as a sign
    // to write nothing.
    if (CurrentSetMode != ttPre && CurrentSetMode != ttStd && CurrentSetMode != ttPost) return QString();
    return QStringLiteral("\r\nIF (@@ERROR <> 0) SET NOEXEC ON\r\nGO\r\n");
}

void TSQLSvrScript::AddNoExec(QStringList* AddList) {
    TBaseScript::AddNoExec(AddList);
    const TScriptOptions* S = FOptions ? FOptions->ReadScriptOptions() : nullptr;
    const TSystemSettings* Settings = ScriptSettings();
    // The order of the tests matters: NoExecStr is empty when there are no script options, so S is
    // known to be set by the time S->UseTransactions() is reached. The lines added below have to
    // follow the checked batch directly, since the next statement to run resets @@ERROR.
    if (NoExecStr().isEmpty() || !Settings || !Settings->ReadNoExec() || !S->UseTransactions()) return;
    if (AddList) {
        // Appended to the list's text: the separator's own line break leaves one blank line.
        AddList->append(QString());
        AddList->append(QStringLiteral("IF (@@ERROR <> 0) SET NOEXEC ON"));
        AddList->append(QStringLiteral("GO"));
    } else {
        TBaseScript::AddStr(QStringLiteral("IF (@@ERROR <> 0) SET NOEXEC ON"));
        TBaseScript::AddStr(QStringLiteral("GO"));
    }
}

// ItsADrop really means that the text brings its own verb and is printed as given. Otherwise
// AsAlter chooses the verb: "Table dbo.T" is printed as "Altering Table dbo.T" or "Creating Table
// dbo.T". All lines go to the base AddStr, so the GO after the PRINT does not depend on WithGO.
void TSQLSvrScript::DoShowPrint(const QString& PrintText, bool ItsADrop) {
    if (!ShowPrint) return;
    const QString Text = LiteralText(PrintText);
    if (ItsADrop)
        TBaseScript::AddStr(QStringLiteral("PRINT N'") + Text + u'\'');
    else if (AsAlter)
        TBaseScript::AddStr(QStringLiteral("PRINT N'Altering ") + Text + u'\'');
    else
        TBaseScript::AddStr(QStringLiteral("PRINT N'Creating ") + Text + u'\'');
    TBaseScript::AddStr(QStringLiteral("GO"));
}

// ---- settings and transactions

QString TSQLSvrScript::DescribeScriptStartSettings() {
    TBaseScript::DescribeScriptStartSettings();
    // SQL Server requires this combination, six settings on and NUMERIC_ROUNDABORT off, for
    // creating or changing indexed views and indexes on computed columns. Dropping one of them can
    // make such statements fail.
    QString Text = QStringLiteral("SET ANSI_NULLS, ANSI_PADDING, ANSI_WARNINGS, ARITHABORT, CONCAT_NULL_YIELDS_NULL, "
                                  "QUOTED_IDENTIFIER ON\r\nGO\r\nSET NUMERIC_ROUNDABORT OFF\r\nGO");
    if (const TSQLSvrScriptOptions* S = SQLScriptOptions(); S && S->AddUseInSchema() && FTargetSchema)
        Text += QStringLiteral("\r\nUSE ") + BracketName(FTargetSchema->DatabaseName) + QStringLiteral("\r\nGO\r\n");
    return Text;
}

QString TSQLSvrScript::DescribeScriptEndSettings() {
    if (GenScriptMode != gsmScripter) return QStringLiteral("PRINT 'Script deployment completed'\r\nGO\r\n");
    // Under NOEXEC the SET is compiled only: a guard or an error that stopped the script leaves the flag NULL, and
    // the session gets NOEXEC back off with no transaction left open.
    return QStringLiteral("DECLARE @ZelvoRan bit\r\nSET @ZelvoRan = 1\r\nSET NOEXEC OFF\r\nIF @ZelvoRan IS NULL\r\n"
                          "BEGIN\r\n   IF @@TRANCOUNT > 0\r\n      ROLLBACK TRANSACTION\r\n   RAISERROR(N'The script "
                          "stopped at an error: the batches after it did not run', 16, 1)\r\nEND\r\nELSE\r\n   PRINT "
                          "'Script deployment completed'\r\nGO\r\n");
}

// The option is stored as an index into a comma-separated list of level names, so index 1 picks
// the second name. An index outside the list, or missing options, falls back to SERIALIZABLE.
// IsMem bypasses the option and gives READ COMMITTED.
QString TSQLSvrScript::GetTransIso(bool IsMem) const {
    QString Level;
    if (IsMem) {
        Level = QStringLiteral("READ COMMITTED");
    } else {
        if (const TSQLSvrScriptOptions* S = SQLScriptOptions()) {
            const QStringList Names = S->GetOptionsList(QStringLiteral("TransactionIsolation")).split(u',');
            const int Index = S->TransactionIsolation();
            if (Index >= 0 && Index < Names.size()) Level = Names.at(Index).trimmed();
        }
        if (Level.isEmpty()) Level = QStringLiteral("SERIALIZABLE");
    }
    return QStringLiteral("SET TRANSACTION ISOLATION LEVEL ") + Level;
}

QString TSQLSvrScript::DescribeStartTrans() {
    TBaseScript::DescribeStartTrans();
    // For a target below level 2008 neither XACT_ABORT nor the isolation level is written. With no
    // target schema the full text is used.
    if (FTargetSchema && FTargetSchema->SchemaLevel() < 2008) return QStringLiteral("BEGIN TRANSACTION\r\nGO");
    const TSystemSettings* Settings = ScriptSettings();
    const bool XActState = Settings && Settings->ReadXActState();
    const bool XActSingle = Settings && Settings->ReadXActSingle();
    const QString On = QStringLiteral("SET XACT_ABORT ON\r\nGO\r\n");
    const QString Off = QStringLiteral("SET XACT_ABORT OFF\r\nGO\r\n");
    QString Text;
    // In a single transaction XActSingle has the last word: it gives OFF even when XActState is
    // on. With one transaction per object only XActState counts. The setting matters because
    // XACT_ABORT ON makes SQL Server roll back the whole transaction on a run-time error.
    if (const TSQLSvrScriptOptions* S = SQLScriptOptions(); S && S->SingleTransaction())
        Text = XActSingle ? Off : (XActState ? On : Off);
    else
        Text = XActState ? On : Off;
    return Text + GetTransIso(false) + CRLF + QStringLiteral("GO") + CRLF + QStringLiteral("BEGIN TRANSACTION") + CRLF +
           QStringLiteral("GO");
}

QString TSQLSvrScript::DescribeCommit() {
    TBaseScript::DescribeCommit();
    return QStringLiteral("IF (@@TRANCOUNT > 0)\r\n   COMMIT TRANSACTION\r\nGO\r\n");
}

QString TSQLSvrScript::DescribePauseTrans() {
    TBaseScript::DescribePauseTrans();
    return QStringLiteral(
        "-- Transactions must be disabled \r\nIF (@@TRANCOUNT > 0)\r\n   COMMIT TRANSACTION\r\nGO\r\n");
}

QString TSQLSvrScript::DescribeRestartTrans() {
    TBaseScript::DescribeRestartTrans();
    // The answer for a single transaction is one space and not an empty string, so isEmpty() is
    // false for it. DescribeTestError does the same.
    if (const TSQLSvrScriptOptions* S = SQLScriptOptions(); S && S->SingleTransaction()) return QStringLiteral(" ");
    return QStringLiteral("IF (@@TRANCOUNT = 0) BEGIN TRANSACTION\r\nGO");
}

QString TSQLSvrScript::DescribeTestError(bool WasSingle) {
    TBaseScript::DescribeTestError(WasSingle);
    if (const TScriptOptions* S = FOptions ? FOptions->ReadScriptOptions() : nullptr; S && S->SingleTransaction())
        return QStringLiteral(" ");
    // Both texts use a flag whose SET is skipped under NOEXEC. After a failure @ZelvoDone is NULL,
    // so "= 1" is not true and the ELSE branch runs. They differ in what follows: this one
    // switches NOEXEC on again, so the rest of the script is skipped too, while the per-object
    // text leaves it off.
    if (WasSingle)
        return QStringLiteral(
            "IF @@TRANCOUNT > 0 -- Effective only if NOEXEC OFF\r\n   COMMIT TRANSACTION\r\nGO\r\nDECLARE @ZelvoDone "
            "bit\r\nSET @ZelvoDone = 1\r\nSET NOEXEC OFF -- Even in error ensure following executes\r\nIF "
            "@ZelvoDone = 1 \r\n   PRINT 'Transaction Section Completed'\r\nELSE\r\nBEGIN\r\n   IF @@TRANCOUNT > "
            "0\r\n      ROLLBACK TRANSACTION\r\n   PRINT 'Transaction Section Failed and rollback applied'\r\n   SET "
            "NOEXEC ON\r\nEND\r\nGO");
    // One object's transaction: a batch that failed set NOEXEC, so the flag stays NULL and the unit is rolled back
    // as a whole; the next object runs.
    return QStringLiteral(
        "IF @@TRANCOUNT > 0 -- Effective only if NOEXEC OFF\r\n   COMMIT TRANSACTION\r\nGO\r\nDECLARE @ZelvoDone "
        "bit\r\nSET @ZelvoDone = 1\r\nSET NOEXEC OFF -- Even in error ensure following executes\r\nIF @ZelvoDone IS "
        "NULL\r\nBEGIN\r\n   IF @@TRANCOUNT > 0\r\n      ROLLBACK TRANSACTION\r\n   RAISERROR(N'An object''s "
        "transaction failed and was rolled back', 16, 1)\r\nEND\r\nGO");
}

QString TSQLSvrScript::ForceStartTrans() {
    return QStringLiteral("BEGIN TRANSACTION\r\nGO");
}

QString TSQLSvrScript::ForceStopTrans() {
    return QStringLiteral(
        "IF (@@TRANCOUNT > 0)\r\n  IF (@@ERROR <> 0) ROLLBACK TRANSACTION ELSE COMMIT TRANSACTION\r\nGO");
}

bool TSQLSvrScript::TransActive() const {
    const TSQLSvrScriptOptions* S = SQLScriptOptions();
    return S && S->UseTransactions();
}

// ---- guards

QString TSQLSvrScript::DescribeIfExists(const QString& ItemName, bool IsCreate, int FromWhere,
                                        const QString& OtherName) {
    // Returns just the IF line, which governs only the one statement the caller puts after it.
    // With IsCreate false, form 0 and "[dbo].[T]", the result is "IF EXISTS ( SELECT 1 FROM
    // sys.objects WHERE object_id = OBJECT_ID('dbo.T') )". The result can be empty: outside
    // scripter mode, with the check switched off, or for a number without a form. Callers
    // therefore add the line break only to a guard that has text.
    if (GenScriptMode != gsmScripter) return QString();
    if (const TScriptOptions* S = FOptions ? FOptions->ReadScriptOptions() : nullptr; S && !S->AddNotExistCheck())
        return QString();
    const QString Key = IsCreate ? QStringLiteral("IF NOT EXISTS ") : QStringLiteral("IF EXISTS");
    // In the main forms these numbers pass the item to OBJECT_ID or TYPE_ID, where the server
    // splits it at its dots and brackets count. The other numbers need the bare name. A new form
    // built on OBJECT_ID has to be added to this test as well as to the table.
    const bool ObjectIdForm =
        FromWhere == 0 || FromWhere == 1 || FromWhere == 4 || FromWhere == 9 || FromWhere == 16 || FromWhere == 23;
    const QString Item = EscapeQuotes(GuardName(ItemName, ObjectIdForm), false);
    const QString Other = EscapeQuotes(OtherName, false);
    if (GenScriptAs == 2000) {
        // SQL Server 2000 has no catalog views: its system tables answer the same questions
        const QString Pad(Key.size(), u' ');
        switch (FromWhere) {
        case 0:
            return FillForm("%s ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('%s') )", {Key, Item});
        case 1:
            return FillForm("%s ( SELECT 1 FROM sysindexes WHERE id = OBJECT_ID('%s') AND name = N'%s' )",
                            {Key, Item, Other});
        case 2:
            if (!OtherName.isEmpty())
                return FillForm("%s ( SELECT 1 FROM sysobjects WHERE name = N'%s' AND uid = USER_ID(N'%s') )",
                                {Key, Item, Other});
            return FillForm("%s ( SELECT 1 FROM sysobjects WHERE name = N'%s' )", {Key, Item});
        case 3:
            return FillForm("%s ( SELECT 1 FROM sysfulltextcatalogs WHERE name = N'%s' )", {Key, Item});
        case 4:
            return FillForm("%s ( SELECT 1 FROM systypes WHERE name = N'%s' )", {Key, Item});
        case 9:
            return FillForm("%s ( SELECT 1 FROM sysobjects WHERE id = OBJECT_ID('%s') AND "
                            "OBJECTPROPERTY(id, 'TableFulltextCatalogId') <> 0 )",
                            {Key, Item});
        case 11:
            return FillForm("%s ( SELECT 1 FROM sysusers WHERE name = N'%s' )", {Key, Item});
        case 16:
            if (!OtherName.contains(u','))
                return FillForm("%s ( SELECT 1 FROM sysobjects obj\r\n%s   INNER JOIN syscolumns col on obj.id = "
                                "col.id\r\n%s   WHERE obj.id = OBJECT_ID('%s') and col.name = '%s' )",
                                {Key, Pad, Pad, Item, Other});
            return FillForm("%s ( SELECT top 1 1 FROM sysobjects obj\r\n%s   INNER JOIN syscolumns col on obj.id "
                            "= col.id\r\n%s   WHERE obj.id = OBJECT_ID('%s') and col.name IN (%s) )",
                            {Key, Pad, Pad, Item, OtherName});
        default:
            break;
        }
    }
    switch (FromWhere) {
    case 2:
        if (!OtherName.isEmpty())
            return FillForm("%s ( SELECT 1 FROM sys.objects WHERE name = N'%s' AND schema_id = SCHEMA_ID(N'%s') )",
                            {Key, Item, Other});
        return FillForm("%s ( SELECT 1 FROM sys.objects WHERE name = N'%s' )", {Key, Item});
    case 4:
        return FillForm(IsCreate ? "IF TYPE_ID(N'%s') IS NULL" : "IF TYPE_ID(N'%s') IS NOT NULL", {Item});
    case 8:
        return FillForm(IsCreate ? "IF SCHEMA_ID(N'%s') IS NULL" : "IF SCHEMA_ID(N'%s') IS NOT NULL", {Item});
    case 11:
        return FillForm(IsCreate ? "IF DATABASE_PRINCIPAL_ID(N'%s') IS NULL"
                                 : "IF DATABASE_PRINCIPAL_ID(N'%s') IS NOT NULL",
                        {Item});
    case 16: {
        // The padding is as wide as the keyword, 14 blanks for "IF NOT EXISTS " and 9 for "IF
        // EXISTS", and only affects the layout. The comma decides the form: Id gives col.name =
        // 'Id', while 'Id','Code', passed with its quotes, gives col.name IN ('Id','Code').
        const QString Pad(Key.size(), u' ');
        // A comma list is a list of literals its caller quoted: doubling its quotes would break it.
        if (!OtherName.contains(u','))
            return FillForm("%s ( SELECT 1 FROM sys.objects obj\r\n%s   INNER JOIN sys.columns col on obj.object_id = "
                            "col.object_id\r\n%s   WHERE obj.object_id = OBJECT_ID('%s') and col.name = '%s' )",
                            {Key, Pad, Pad, Item, Other});
        return FillForm("%s ( SELECT top 1 1 FROM sys.objects obj\r\n%s   INNER JOIN sys.columns col on obj.object_id "
                        "= col.object_id\r\n%s   WHERE obj.object_id = OBJECT_ID('%s') and col.name IN (%s) )",
                        {Key, Pad, Pad, Item, OtherName});
    }
    default:
        break;
    }
    // The table covers 0 to 26. A number outside that range, or one with a nullptr entry, gives no
    // guard at all and raises no error.
    if (FromWhere < 0 || FromWhere >= GuardFormCount || !GuardForms[FromWhere]) return QString();
    return FillForm(GuardForms[FromWhere], {Key, Item, Other});
}

QString TSQLSvrScript::Describe_IfE_Def(TBaseObject* ItemName, const QString& DefText, int FromWhere) {
    return GuardedDefinition(ScriptObjectName(ItemName), DefText, FromWhere);
}

QString TSQLSvrScript::GuardedDefinition(const QString& GuardName, const QString& DefText, int FromWhere) {
    if (GenScriptMode != gsmScripter) return DefText;
    if (const TScriptOptions* S = FOptions ? FOptions->ReadScriptOptions() : nullptr; S && !S->AddNotExistCheck())
        return DefText;
    // The sign of FromWhere picks the direction. From 0 up it is the form for a create, under IF
    // NOT EXISTS. Below 0 it means IF EXISTS with form -FromWhere - 1, shifted by one because 0
    // has no sign: -1 gives form 0 and -3 gives form 2.
    QString Guard = FromWhere < 0 ? DescribeIfExists(GuardName, false, -FromWhere - 1, QString())
                                  : DescribeIfExists(GuardName, true, FromWhere, QString());
    if (!Guard.isEmpty()) Guard += CRLF;
    // The definition runs as a string because statements such as CREATE VIEW or CREATE PROCEDURE
    // must be the first in their batch and cannot stand behind an IF. Its quotes are doubled for
    // that literal, so N'x' inside it becomes N''x''.
    return Guard + QStringLiteral("exec sp_executesql N'") + EscapeQuotes(DefText, false) + u'\'';
}

// ---- object texts

bool TSQLSvrScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
    // Returns false and writes nothing for null, for an object of another type or for one without
    // a display name. Otherwise a PRINT, if wanted, is followed by the guard and the DROP in one
    // batch.
    auto* Obj = dynamic_cast<TBaseObject*>(SchemaTargetObject);
    if (!Obj || Obj->DisplayName().isEmpty()) return false;
    TOwnerOverride Override(*this);
    const TSchema* KindSchema = FSchema ? FSchema : FTargetSchema;
    const QString Kind = KindSchema ? KindSchema->CvtObjectType(Obj->ObjectType, false, true) : QString();
    DoShowPrint(QStringLiteral("Dropping %1 %2").arg(Kind, PrintObjectName(Obj)), true);
    const QString Name = Obj->ReadName();
    // The catalog guard by class; any other object is tested by its object id.
    enum TOther { oNone, oOwner, oPrincipal };
    struct TDropGuard {
        const char* Class;
        int Form;
        TOther Other;
    };
    // The first match wins, and a class derived from a listed one matches too, so a derived class
    // that needs another form must stand before its base. The owner passed for TSearchPropertyList
    // has no effect, as form 7 has no mark for it.
    static const TDropGuard DropGuards[] = {
        {"TXMLSchemaCollection", 5, oOwner},
        {"TAssembly", 6, oPrincipal},
        {"TSQLUser", 11, oNone},
        {"TSQL2005User", 11, oNone},
        {"TRemoteServiceBinding", 12, oNone},
        {"TPartitionScheme", 13, oNone},
        {"TPartitionFunction", 14, oNone},
        {"TRoute", 15, oNone},
        {"TMessageType", 17, oNone},
        {"TColumnEncKey", 20, oNone},
        {"TService", 25, oNone},
        {"TContract", 26, oNone},
        {"TSQLSecurityPolicy", 21, oOwner},
        {"TSearchPropertyList", 7, oOwner},
    };
    // Kinds that sys.objects never lists: an object id guard would skip their drop every time.
    static const std::pair<const char*, const char*> NamedInViews[] = {
        {"TSQLBrokerPriority", "conversation_priorities"},
        {"TAsymmetricKey", "asymmetric_keys"},
        {"TSymmetricKey", "symmetric_keys"},
        {"TCertificate", "certificates"},
    };
    QString Guard = DescribeIfExists(ScriptObjectName(Obj), false, 0, QString());
    for (const TDropGuard& G : DropGuards) {
        if (!IsClass(Obj, G.Class)) continue;
        const QString Other = G.Other == oOwner ? Obj->ReadOwner() : G.Other == oPrincipal ? Obj->Principal : QString();
        Guard = DescribeIfExists(Name, false, G.Form, Other);
        break;
    }
    // FillForm is used directly here, past the mode and option checks in DescribeIfExists. Testing
    // that Guard has text stands in for them: the object id guard made above is empty exactly when
    // guards are not wanted.
    for (const auto& [Class, View] : NamedInViews)
        if (!Guard.isEmpty() && IsClass(Obj, Class))
            Guard = FillForm("IF EXISTS ( SELECT 1 FROM sys.%s WHERE name = N'%s' )",
                             {QLatin1String(View), EscapeQuotes(Name, false)});
    if (!Guard.isEmpty()) Guard += CRLF;
    // These two kinds end with teSemiGo, which AddStr leaves alone even when WithGO is off.
    const bool Semi = IsClass(Obj, "TSQLStoplist") || IsClass(Obj, "TSearchPropertyList");
    AddStr(Guard + QStringLiteral("DROP ") + Kind.toUpper() + u' ' + StoredObjectName(Obj), Semi ? teSemiGo : teGO);
    return true;
}

// SQL Server stores ANSI_NULLS and QUOTED_IDENTIFIER with a module as they are when it is created
// or altered, so an OFF setting has to be in force before the definition, in a batch of its own. A
// call with Before false turns the settings on again, but only in scripter mode. Compare mode and
// objects without these settings get no lines.
void TSQLSvrScript::CheckSets(TBasicObject* CItem, bool Before) {
    const auto* Def = dynamic_cast<const TComplexDefinition*>(CItem);
    if (!Def || GenScriptMode == gsmCompare) return;
    if (!Def->AnsiNulls) {
        if (Before)
            AddStr(QStringLiteral("SET ANSI_NULLS OFF"), teGO);
        else if (GenScriptMode == gsmScripter)
            AddStr(QStringLiteral("SET ANSI_NULLS ON"), teGO);
    }
    if (!Def->Quoted) {
        if (Before)
            AddStr(QStringLiteral("SET QUOTED_IDENTIFIER OFF"), teGO);
        else if (GenScriptMode == gsmScripter)
            AddStr(QStringLiteral("SET QUOTED_IDENTIFIER ON"), teGO);
    }
}

bool TSQLSvrScript::DescribeAlter(TBasicObject* SchemaTargetObject, int SpecialAction) {
    // Unlike DescribeDrop, this throws for an unsuitable object: null and anything that is not a
    // TGeneralDefinition raise EScriptError. The stored CREATE text is turned into an ALTER, and
    // CheckSets has to come before that text is added.
    if (!SchemaTargetObject) throw EScriptError(QStringLiteral("cannot have a nil object for describe alter"));
    auto* Def = dynamic_cast<TGeneralDefinition*>(SchemaTargetObject);
    if (!Def) throw EScriptError(QStringLiteral("Basic Describe Alter must use a definition type object"));
    const std::unique_ptr<TDefConvert> Converter = CreateDefConvert(ltSQLServer);
    const QString Text = Converter->ChangeToAlter(Def->Definition, SpecialAction == 1);
    const TSchema* KindSchema = FSchema ? FSchema : FTargetSchema;
    const QString Kind = KindSchema ? KindSchema->CvtObjectType(Def->ObjectType, false, true) : QString();
    DoShowPrint(QStringLiteral("%1 %2").arg(Kind, PrintObjectName(Def)), false);
    CheckSets(Def, true);
    const auto* Proc = dynamic_cast<const TSQLStoredProcedure*>(Def);
    // The text of a numbered procedure is added raw and without a guard. Everything else goes
    // through Describe_IfE_Def with -1, which in scripter mode puts IF EXISTS on the object id in
    // front.
    if (Proc && Proc->ProcedureType == ptNumbered)
        AddStr(Text, teNo, ttNah, true);
    else
        AddRow(Describe_IfE_Def(Def, Text, -1), ClearEndingCRLF, false, false);
    return true;
}

QString TSQLSvrScript::DescribeRefreshModule() {
    // The script is emptied first, so lines gathered earlier in this writer are gone even if the
    // object turns out to be unsuitable. The returned text is the whole script, and the lines stay
    // in the writer as well.
    ClearAllScript();
    auto* Obj = dynamic_cast<TBaseObject*>(FScriptObject);
    if (!Obj) return QString();
    if (ShowHints) AddStr(QStringLiteral("-- Refresh Module"));
    DoShowPrint(QStringLiteral("%1 Refresh Module").arg(PrintObjectName(Obj)), false);
    AddStr(QStringLiteral("exec sp_refreshsqlmodule '") + EscapeQuotes(ScriptObjectName(Obj), false) + u'\'', teGO);
    return ScriptAsText();
}

QString TSQLSvrScript::DescribeSetIdent(TBaseObject* SchemaObject, bool ToOff) {
    return QStringLiteral("SET IDENTITY_INSERT %1 %2")
        .arg(ScriptObjectName(SchemaObject), ToOff ? QStringLiteral("OFF") : QStringLiteral("ON"));
}

QString TSQLSvrScript::Describe_AlterAuth() {
    const TSQLSvrCompareOptions* C = SQLCompareOptions(FOptions);
    auto* Obj = dynamic_cast<TBaseObject*>(FScriptObject);
    // The result is an empty string on each path; the statement itself goes into the script
    // through AddStr. Without SQL Server compare options nothing is written.
    if (!C || C->IgnoreAuthorization() || !Obj || GenScriptMode == gsmCompare) return QString();
    const QString Owner = Obj->ReadOwner();
    // An owner here is a schema and the principal is who owns the object. With principal "ann" in
    // schema "sales" the object is handed to ann. "DBO" in schema "dbo" counts as equal and writes
    // nothing. With no principal, scripter mode gives the object back to the owner of its schema.
    if (!Obj->Principal.isEmpty() && !Owner.isEmpty() && Obj->Principal.compare(Owner, Qt::CaseInsensitive) != 0) {
        if (ShowHints) AddStr(QStringLiteral("-- Alter Authorization"));
        DoShowPrint(QStringLiteral("%1 Authorization").arg(PrintObjectName(Obj)), false);
        AddStr(QStringLiteral("ALTER AUTHORIZATION ON Object::%1 TO %2 ")
                   .arg(ScriptObjectName(Obj), QuoteName(Obj->Principal)),
               teGO);
    } else if (GenScriptMode == gsmScripter && Obj->Principal.isEmpty() && !Owner.isEmpty()) {
        DoShowPrint(QStringLiteral("%1 Authorization").arg(PrintObjectName(Obj)), false);
        AddStr(QStringLiteral("ALTER AUTHORIZATION ON Object::%1 TO SCHEMA OWNER ").arg(ScriptObjectName(Obj)), teGO);
    }
    return QString();
}

QString TSQLSvrScript::Describe_SpecialSchema(TBaseObject* Item) {
    if (!Item) return QString();
    const QString Owner = QuoteName(Item->ReadOwner());
    const TSQLSvrCompareOptions* C = SQLCompareOptions(FOptions);
    const QString Text = C && C->IgnoreAuthorization() ? QStringLiteral("CREATE SCHEMA ") + Owner
                                                       : QStringLiteral("CREATE SCHEMA ") + Owner + CRLF +
                                                             QStringLiteral("AUTHORIZATION ") + Owner;
    // The guard tests the schema being created, not the object that lives in it.
    const QString Result = GuardedDefinition(Item->ReadOwner(), Text, 8);
    // The text is both added to the script and returned, so a caller that adds the result again
    // would create the schema twice.
    AddStr(Result, teGO);
    return Result;
}

QString TSQLSvrScript::Describe_CreateDB(const QString& Details) {
    // Details holds the name, data folder, log folder and collation, with "NONE" for a part to
    // leave out. "Shop,C:\Data,NONE,NONE" gives the logical name Shop_dat and the file
    // C:\Data\shopdat.mdf, with no log or collation line. A comma inside a part changes the count,
    // and the result is then only the failure comment.
    const QStringList Items = Details.split(u',');
    if (Items.size() != 4) return QStringLiteral("-- Failed: The Scripter could not find the Database Name");
    FScript.clear();
    const QString& Name = Items.at(0);
    auto Folder = [](QString F) {
        if (!F.endsWith(u'\\') && !F.endsWith(u'/')) F += u'\\';
        return F;
    };
    AddStr(QStringLiteral("CREATE DATABASE ") + BracketName(Name));
    if (Items.at(1) != QStringLiteral("NONE"))
        AddStr(QStringLiteral("   ON PRIMARY ( NAME = N'%1_dat', FILENAME = N'%2%3dat.mdf' )")
                   .arg(LiteralText(Name), LiteralText(Folder(Items.at(1))), LiteralText(Name.toLower())));
    if (Items.at(2) != QStringLiteral("NONE"))
        AddStr(QStringLiteral("   LOG ON ( NAME = N'%1_log', FILENAME = N'%2%3log.ldf' )")
                   .arg(LiteralText(Name), LiteralText(Folder(Items.at(2))), LiteralText(Name.toLower())));
    if (Items.at(3) != QStringLiteral("NONE")) AddStr(QStringLiteral("   COLLATE ") + Items.at(3));
    AddStr(QString(), teGO);
    return ScriptAsText();
}

QString TSQLSvrScript::Describe_Alter_DB_Change_Track() {
    ClearAllScript();
    const auto* Target = dynamic_cast<const TSQL2008Schema*>(FTargetSchema);
    if (!FScriptObject || !Target || Target->FChangeTrackDB) return QString();
    // ALTER DATABASE is not allowed inside a user transaction, so the lines are collected under
    // ttTranPre and read back from FPreTransScript instead of FScript. The mode has to be set
    // before the first line is added.
    CurrentSetMode = ttTranPre;
    if (ShowHints) AddStr(QStringLiteral("-- Alter Database to Support Change Tracking"));
    // The text already starts with its verb, so it is passed with true, as for a drop, to keep
    // "Creating" from being put in front.
    DoShowPrint(QStringLiteral("Alter Database %1 to Support Change Tracking").arg(Target->DatabaseName), true);
    AddStr(QStringLiteral("ALTER DATABASE ") + BracketName(Target->DatabaseName) + QStringLiteral(" \r\n") +
               QStringLiteral("  SET CHANGE_TRACKING = ON"),
           teGO);
    return JoinLines(FPreTransScript);
}

QString TSQLSvrScript::ConvertDefinition(TCvtType From, const QString& Value, const QString& ObjectName, bool NoOwner,
                                         const QStringList* ASchemaList, unsigned StripElements, bool HasCreate) {
    const TBaseCompareOptions* C = FOptions ? FOptions->ReadCompareOptions() : nullptr;
    if (!C) return Value;
    const bool MapEmpty = !FMapList || FMapList->Count() == 0;
    // Parsing is skipped when it could change nothing: owners are kept, none has to be added,
    // nothing is to be stripped and the map is empty. If just one of these does not hold, the text
    // goes through the mapper.
    if (!NoOwner && !C->IgnoreOwners() && !C->EnsureOwner() && StripElements == 0 && MapEmpty) return Value;
    const auto* Base = dynamic_cast<const TBaseSchema*>(FSchema);
    const QStringList SchemaList = Base ? Base->GetSchemaList() : QStringList();
    // Starting from the input means that a parser that returns false leaves the text as it was,
    // just like one that throws EZelvoError. Other exceptions are passed on to the caller.
    QString Result = Value;
    try {
        const std::unique_ptr<TMapParser> Parser = NewMapParser();
        const auto* Obj = dynamic_cast<const TBaseObject*>(FScriptObject);
        // This is the mapped owner without brackets or dot, such as crm for an object in sales
        // when sales is mapped to crm. It is empty when owners are ignored or the script object is
        // not a TBaseObject.
        const QString ExpectedOwner = Obj ? MapOwner(Obj->ReadOwner(), true, true, true) : QString();
        FHasCreate = HasCreate;
        if (Parser->ProcessObjectV2(From, true, Value, nullptr, C->IgnoreOwners(), false, ExpectedOwner, ObjectName,
                                    ASchemaList ? ASchemaList : &SchemaList, int(StripElements), FHasCreate, QString(),
                                    false, C->EnsureOwner()))
            Result = Parser->ProcessedScript;
    } catch (const EZelvoError& E) {
        // A definition the mapper cannot read is written as loaded.
        LogSkipped("mapping a definition", E);
    }
    return Result;
}

QString TSQLSvrScript::AdjustForMapping(const QString& Value) {
    // Mapping functions is the only work done here, so a schema without a FuncMapList gets its
    // text back without a parse.
    if (!FSchema || !FSchema->FuncMapList) return Value;
    try {
        const std::unique_ptr<TMapParser> Parser = NewMapParser();
        const auto* Base = dynamic_cast<const TBaseSchema*>(FSchema);
        const QStringList SchemaList = Base ? Base->GetSchemaList() : QStringList();
        return Parser->ConvertForMap(Value, ctSqlSvr, false, nullptr, &SchemaList);
    } catch (const EZelvoError& E) {
        // A text the mapper cannot read is written as loaded.
        LogSkipped("mapping a definition", E);
        return Value;
    }
}

bool TSQLSvrScript::GetDependentItems(QStringList& ADependList, bool) {
    const auto* Obj = dynamic_cast<const TBaseObject*>(FScriptObject);
    if (!Obj) return true;
    const QString Owner = Obj->ReadOwner();
    // An object can be created only after its schema, so the owner is reported as a dependency.
    // "dbo" is left out in any letter case, since it is present in every SQL Server database.
    // Nothing is checked for duplicates: two calls with the same list add the owner twice.
    if (!Owner.isEmpty() && Owner.compare(QStringLiteral("dbo"), Qt::CaseInsensitive) != 0) ADependList << Owner;
    return true;
}

bool TSQLSvrScript::CheckForDependAction(TBasicObject* Item, TDependStyle DepStyle) {
    auto* Key = dynamic_cast<TIndex*>(Item);
    // XML and spatial indexes depend on the table's primary key, and SQL Server refuses to drop
    // the key while they exist. For each of them a script is requested with a drop and a create
    // action. Any other item or style returns true with nothing done.
    if (DepStyle != dsDropping || !Key || !Key->IsPK()) return true;
    TBaseObject* Table = Key->InTableView;
    TBaseList* List = IndexesOf(Table);
    if (!List) return true;
    for (TPersistent* P : *List) {
        auto* Index = dynamic_cast<TIndex*>(P);
        if (!Index || (Index->IndexType != itPXML && Index->IndexType != itSpatial && Index->IndexType != itXML))
            continue;
        NewScript(Index, Table, Index, Table, tdDropTableItem, tdCreateTableItem, true);
    }
    return true;
}

// ---- temporary names

QString TSQLSvrScript::NewTempConstraint(const QString& Own, const QString& OName, int ACType) {
    // Temporary names form a queue: new ones are added at the back, GetNextTempConstraint looks at
    // the front and DeleteNextTempConstraint removes it, so they are handled in the order they
    // were made. An empty name adds no entry and returns an empty string. The same name passed
    // twice gives two entries.
    if (OName.isEmpty()) return QString();
    if (!FTempList) FTempList = std::make_unique<std::vector<std::unique_ptr<TTempConstraint>>>();
    auto Item = std::make_unique<TTempConstraint>();
    Item->Original = OName;
    Item->Owner = Own;
    Item->TempName = GenRecreateTableName(OName);
    Item->CType = ACType;
    // The name is copied out first, because Item is empty after the move into the list.
    const QString Result = Item->TempName;
    FTempList->push_back(std::move(Item));
    return Result;
}

PTTempConstraint TSQLSvrScript::GetNextTempConstraint() const {
    // The list keeps ownership. The pointer is good only until DeleteNextTempConstraint removes
    // that entry, so anything needed from it has to be read before. Null means that the queue is
    // empty.
    return FTempList && !FTempList->empty() ? FTempList->front().get() : nullptr;
}

void TSQLSvrScript::DeleteNextTempConstraint() {
    if (FTempList && !FTempList->empty()) FTempList->erase(FTempList->begin());
}

// ---- constraints, properties, permissions: the table and object writers fill these in

QString TSQLSvrScript::DescribeConstraint(TPersistent*, const QString&, const QString&, bool, bool) {
    // Writes nothing by itself. DescribeConstraints and the two methods after it rely on an
    // override that adds its lines to Constraints.
    return QString();
}

namespace {

// The heading is put in front afterwards, because only then is it known whether there are any
// constraints to announce. Inline constraints sit inside a CREATE TABLE, where a PRINT or GO would
// break the statement, so they get none.
void InsertConstraintHeader(TSQLSvrScript& W, const QString& Print, const QString& Hint, const QString& Table) {
    if (W.Constraints.isEmpty() || W.GenerateInlineConstraints) return;
    QStringList Head;
    if (W.ShowPrint)
        Head << QStringLiteral("PRINT N'%1 for %2'").arg(Print, LiteralText(Table)) << QStringLiteral("GO");
    if (W.ShowHints) Head << Hint;
    W.Constraints = Head + W.Constraints;
}

} // namespace

bool TSQLSvrScript::DescribeConstraints() {
    // Clearing first keeps lines of an earlier object or call out of the result. A false return
    // means that the script object is not a table; a table without constraints returns true with
    // the list empty.
    Constraints.clear();
    auto* Table = dynamic_cast<TBaseTable*>(FScriptObject);
    if (!Table) return false;
    if (TBaseList* List = Table->Constraints())
        for (TPersistent* C : *List)
            DescribeConstraint(C, Table->ReadName(), Table->ReadOwner(), false, false);
    InsertConstraintHeader(*this, QStringLiteral("Creating Constraints"), QStringLiteral("-- Constraints"),
                           Table->DisplayName());
    return true;
}

bool TSQLSvrScript::DescribeCheckConstraints() {
    auto* Table = dynamic_cast<TSQLTable*>(FScriptObject);
    // A script object that is not a TSQLTable throws here, where DescribeConstraints would return
    // false. When check constraints are unwanted the method still succeeds and leaves Constraints
    // empty, so no heading is added.
    if (!Table) throw EScriptError(QStringLiteral("TESTING - expected a table but got something else"));
    Constraints.clear();
    if (Want_CheckConstraints()) {
        LastRowsAdded = 0;
        if (TBaseList* List = Table->CheckConstraints())
            for (TPersistent* C : *List)
                DescribeConstraint(C, Table->ReadName(), Table->ReadOwner(), false, false);
    }
    InsertConstraintHeader(*this, QStringLiteral("Creating Check Constraints"), QStringLiteral("-- Check Constraints"),
                           Table->DisplayName());
    return true;
}

bool TSQLSvrScript::DescribeNeededInlineConstraints() {
    Constraints.clear();
    // This has to be set before the loop, as the flag is part of the writer's state and
    // InsertConstraintHeader reads it too. The fourth argument, true here and false in the two
    // methods above, also marks the call as inline.
    GenerateInlineConstraints = true;
    auto* Table = dynamic_cast<TBaseTable*>(FScriptObject);
    if (!Table) return false;
    if (TBaseList* List = Table->Constraints())
        for (TPersistent* C : *List)
            DescribeConstraint(C, Table->ReadName(), Table->ReadOwner(), true, false);
    return true;
}

// The property and permission texts are written by their writers (sql_property_script.cpp,
// sql_permission_script.cpp).
bool TSQLSvrScript::DescribeDropExtendedPropertyColumn(TBasicObject* AColumn) {
    if (!Want_ExtProperties()) return true;
    return FScriptObject && AColumn;
}
bool TSQLSvrScript::DescribeDropFullTextIndex() {
    const TBaseCompareOptions* C = FOptions ? FOptions->ReadCompareOptions() : nullptr;
    // False here means that nothing was written, since full-text indexes are ignored or
    // GenScriptAs is 2006. Otherwise a full-text writer produces the drop, its lines are taken
    // over and its own result is returned.
    if (GenScriptAs == 2006 || (C && C->IgnoreFullTextIndexes())) return false;
    auto W = NewSubWriter<TSQLSvrFullTextScript>(FScriptObject);
    const bool Done = W->DescribeDrop(FScriptObject);
    AddAllStrs(W.get(), true, true);
    return Done;
}

bool TSQLSvrScript::DescribeMemIndex(TIndex*, bool) {
    return true;
}
