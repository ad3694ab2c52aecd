/*
 * Builds Oracle script text for one schema object: names, drops, alters, stored source, grants,
 * comments and embedded triggers. The Describe methods compose a statement, name its object
 * through QualifiedName or MapOwner, and pass it to AddStr or AddRow, which settle the terminator
 * and let AppendEntry put the text into the current section's line list. WriteOptions must run
 * first, because quoting, semicolons and the ignore rules come from the options it stores.
 * GenScriptMode decides how stored source is treated: compared, displayed or scripted with mapped
 * names. A trigger is written by a separate script object, whose lines are then copied into this
 * one.
 */
#include "oracle/oracle_script.h"

#include "compare/script_environment.h"
#include "core/base/errors.h"
#include "core/base/shared_routines.h"
#include "core/base/sql_literals.h"
#include "core/base/text_rules.h"
#include "core/model/base_schema.h"
#include "core/model/catalog.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/options/view_options.h"
#include "oracle/oracle_decoder.h"
#include "oracle/oracle_script_writers.h"
#include "schema/mapper/data_map_list.h"
#include "schema/mapper/map_parser.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_security.h"

// A bare LF. AppendEntry turns it into empty entries wherever it leads or ends a text, so "/" plus
// this gives the entry "/" and one empty entry.
const QString TOracleScript::FOraCRLF = QStringLiteral("\n");

namespace {

bool IsLineBreak(QChar C) {
    return C == u'\r' || C == u'\n';
}

QString TrimLeft(const QString& S) {
    qsizetype N = 0;
    while (N < S.size() && S.at(N).isSpace())
        ++N;
    return S.mid(N);
}

QString TrimRight(const QString& S) {
    qsizetype N = S.size();
    while (N > 0 && S.at(N - 1).isSpace())
        --N;
    return S.left(N);
}

// Appends Text as one entry, its inner line breaks kept; each line break before and after it becomes an empty
// line of its own, so the joined script reads as the lines were meant and carries no LF CR LF.
void AppendEntry(QStringList& Lines, const QString& Text) {
    qsizetype Begin = 0;
    qsizetype End = Text.size();
    // Expects a run made only of line breaks. A CR directly before an LF is passed over, so CR LF
    // counts once: CR LF CR LF gives 2, and so does LF LF.
    auto countBreaks = [](QStringView Part) {
        int N = 0;
        for (qsizetype I = 0; I < Part.size(); ++I) {
            if (Part.at(I) == u'\r' && I + 1 < Part.size() && Part.at(I + 1) == u'\n') continue;
            ++N;
        }
        return N;
    };
    while (Begin < End && IsLineBreak(Text.at(Begin)))
        ++Begin;
    // Text of nothing but breaks adds one empty entry for each of them, while an empty text has no
    // breaks and adds nothing.
    if (Begin == End) {
        for (int I = countBreaks(QStringView(Text)); I > 0; --I)
            Lines.append(QString());
        return;
    }
    while (End > Begin && IsLineBreak(Text.at(End - 1)))
        --End;
    for (int I = countBreaks(QStringView(Text).left(Begin)); I > 0; --I)
        Lines.append(QString());
    // LF A LF B LF ends up as three entries: an empty one, "A LF B", and an empty one.
    Lines.append(Text.mid(Begin, End - Begin));
    for (int I = countBreaks(QStringView(Text).mid(End)); I > 0; --I)
        Lines.append(QString());
}

// The last line of a possibly multi-line entry.
QString LastLineOf(const QString& Entry) {
    const qsizetype At = Entry.lastIndexOf(u'\n');
    return At < 0 ? Entry : Entry.mid(At + 1);
}

} // namespace

TOracleScript::TOracleScript(TSchema* ASchema, TSchema* ATargetSchema, TBasicObject* AScriptObject, TMapList* AMapList,
                             TScriptManager* ScriptMgr)
    : TBaseScript(ASchema, ATargetSchema, AScriptObject, AMapList, ScriptMgr) {
    AddExistsDrops = true;
    AddNotExistCheck = true;
}

TOracleScript::~TOracleScript() = default;

// Takes the option's getter as a member pointer. Without options, or with compare options that are
// not Oracle's, the answer is false, so an "ignore" option then counts as switched off.
bool TOracleScript::OraCompareFlag(bool (TOraCompareOptions::*Flag)() const) const {
    if (!FOptions) return false;
    const auto* C = dynamic_cast<const TOraCompareOptions*>(FOptions->ReadCompareOptions());
    return C && (C->*Flag)();
}

// Later sources overwrite earlier ones: script options first, then view options, then the internal
// script options when they are in use. Null still reaches the base but leaves the settings below
// as they were.
void TOracleScript::WriteOptions(TOptions* Value) {
    TBaseScript::WriteOptions(Value);
    if (!Value) return;
    if (auto* S = dynamic_cast<TOraScriptOptions*>(Value->ReadScriptOptions())) {
        FWithSemi = S->AddSemi();
        FWithBrackets = S->ShowBrackets();
        IndentSpaces = S->IndentSpaces();
    }
    if (auto* D = dynamic_cast<TOraViewOptions*>(Value->DisplayOptions())) {
        FWithSemi = D->AddSemi();
        FWithBrackets = D->ShowBrackets();
    }
    if (Value->UseInternalScriptOptions())
        if (TScriptOptions* I = Value->InternalScriptOptions()) {
            FWithBrackets = I->ShowBrackets();
            FWithSemi = I->AddSemi();
            AddExistsDrops = I->AddExistsDrops();
            ShowHints = I->ShowHints();
        }
}

// The semicolon setting is not among the values copied here; a script that takes over another's
// items gets it from WriteOptions. A source that is not an Oracle script passes on only what the
// base copies.
void TOracleScript::SetItems(const TBaseScript* Origin) {
    TBaseScript::SetItems(Origin);
    if (auto* O = dynamic_cast<const TOracleScript*>(Origin)) {
        FWithBrackets = O->FWithBrackets;
        IndentSpaces = O->IndentSpaces;
        AddExistsDrops = O->AddExistsDrops;
        AddNotExistCheck = O->AddNotExistCheck;
    }
}

void TOracleScript::ClearAllScript() {
    TBaseScript::ClearAllScript();
    FIndexes.clear();
    FFullTextIndexes.clear();
}

bool TOracleScript::GetDependentItems(QStringList&, bool) {
    return true;
}

QString TOracleScript::LeftBracket() const {
    return FWithBrackets ? QStringLiteral("\"") : QString();
}

// Oracle opens and closes a quoted name with the same character, so both sides follow the one
// setting.
QString TOracleScript::RightBracket() const {
    return LeftBracket();
}

// Without ForceQuotes the decision is left to QuoteOracleName. With it, EMP becomes "EMP", but a
// name that already holds a quotation mark is returned unchanged, so it is not quoted twice.
QString TOracleScript::QName(const QString& AName, bool ForceQuotes) {
    if (!ForceQuotes) return QuoteOracleName(AName);
    if (AName.contains(u'"')) return AName;
    return u'"' + AName + u'"';
}

// Gives an empty text for an empty owner or when owners are ignored, so callers can put the result
// in front of a name without a test. The dot is part of the result: HR mapped to APP gives "APP".
// with its quotes. NoQuote is tested first and keeps the dot even when NoDot is set.
QString TOracleScript::MapOwner(const QString& Owner, bool IgnoreCase, bool NoQuote, bool NoDot) const {
    if (OraCompareFlag(&TOraCompareOptions::IgnoreOwners)) return QString();
    if (Owner.isEmpty()) return QString();
    const QString Mapped = MapValue(Owner, IgnoreCase);
    if (NoQuote) return Mapped + u'.';
    // Owners are always quoted, whatever the brackets say: a schema name keeps its case.
    const QString Quoted = QName(Mapped, true);
    return NoDot ? Quoted : Quoted + u'.';
}

QString TOracleScript::DisplayOwnerName(const QString& Owner, const QString& Name) const {
    const TBaseCompareOptions* C = FOptions ? FOptions->ReadCompareOptions() : nullptr;
    if (Owner.isEmpty() || (C && C->IgnoreOwners())) return QName(Name, true);
    return MapOwner(Owner) + QName(Name, true);
}

QString TOracleScript::QualifiedName(const TBasicObject* Obj, bool NoOwner, bool Unquoted) const {
    if (!Obj) return QString();
    const auto* B = dynamic_cast<const TBaseObject*>(Obj);
    // A temporary table name, when set, replaces the object's own name everywhere this method is
    // used, while the owner still comes from the object.
    QString Name = FTempTableName;
    if (Name.isEmpty()) Name = B ? B->ReadName() : Obj->DisplayName();
    // Lower case applies to the name alone; the owner keeps the case that the mapping gives it.
    if (FOptions)
        if (auto* S = dynamic_cast<TOraScriptOptions*>(FOptions->ReadScriptOptions()); S && S->ForceLowercase())
            Name = Name.toLower();
    const QString Owner = B ? B->ReadOwner().trimmed() : QString();
    if (Owner.isEmpty() || NoOwner) {
        if (Unquoted) return QuoteOracleName(Name);
        // Names such as those from RebuildCopyName arrive already quoted; adding brackets would
        // double the quotation marks.
        if (Name.startsWith(u'"')) return Name;
        return LeftBracket() + Name + RightBracket();
    }
    if (Unquoted) return MapOwner(Owner, true, true) + QuoteOracleName(Name);
    if (Name.startsWith(u'"')) return MapOwner(Owner) + Name;
    return MapOwner(Owner) + LeftBracket() + Name + RightBracket();
}

// Group picks the attribute family: 0 logging, 1 tablespace, 2 physical attributes, 3 storage.
// IgnoreAttributes overrules the four single options, and missing Oracle compare options or an
// unknown group give false.
bool TOracleScript::WantAttribute(int Group) const {
    if (!FOptions) return false;
    const auto* C = dynamic_cast<const TOraCompareOptions*>(FOptions->ReadCompareOptions());
    if (!C || C->IgnoreAttributes()) return false;
    switch (Group) {
    case 0:
        return !C->IgnoreLogging();
    case 1:
        return !C->IgnoreTablespaces();
    case 2:
        return !C->IgnorePhysicalAttributes();
    case 3:
        return !C->IgnoreStorage();
    default:
        return false;
    }
}

QString TOracleScript::DisplayColumns(const TBaseList* List, bool UseBrackets, bool IgnoreSort) const {
    if (!List) return QString();
    QStringList Parts;
    for (TPersistent* Item : *List) {
        const auto* Col = dynamic_cast<const TConstraintCol*>(Item);
        // Items of another type are skipped, and so are entries with neither a name nor an
        // expression, so no stray comma appears in the list.
        if (!Col) continue;
        // A function-based entry carries its expression as its name: written as the expression, never quoted.
        const bool IsExpression =
            !Col->Expression.isEmpty() && (Col->ColName.isEmpty() || Col->ColName == Col->Expression);
        if (IsExpression || !Col->ColName.isEmpty()) {
            QString Part = IsExpression ? Col->Expression : UseBrackets ? QuoteOracleName(Col->ColName) : Col->ColName;
            // Only a descending order is written, as ascending is Oracle's default: A and a
            // descending B give "A, B DESC", or "A, B" with IgnoreSort.
            if (Col->SortDir == sdDesc && !IgnoreSort) Part += QStringLiteral(" DESC");
            Parts << Part;
        }
    }
    return Parts.join(QStringLiteral(", "));
}

QString TOracleScript::DefaultScriptTablespace(const QString& Owner, const QString& Tablespace) const {
    const auto* Target = dynamic_cast<const TBaseSchema*>(FTargetSchema);
    // Outside scripter mode, or when the target's users are not known, there is nothing to choose
    // from and the tablespace stays as given.
    if (GenScriptMode != gsmScripter || !Target || !Target->Users() || Target->Users()->Count() == 0 || Owner.isEmpty())
        return Tablespace;
    // A tablespace that the target also has, compared without regard to case, is kept. Only one it
    // lacks is replaced by the default of the mapped owner.
    if (TBaseList* Spaces = Target->Catalogs())
        for (TPersistent* Item : *Spaces)
            if (auto* Space = dynamic_cast<TBaseObject*>(Item); Space && SameText(Space->ReadName(), Tablespace))
                return Tablespace;
    // Both names go through QuoteOracleName before the comparison, so a difference in quoting
    // alone cannot hide the matching user.
    const QString Wanted = QuoteOracleName(MapValue(Owner, true));
    for (TPersistent* Item : *Target->Users()) {
        auto* User = dynamic_cast<TBaseUser*>(Item);
        // The user's DefaultSchema field serves as the tablespace name here. If no user matches,
        // the given tablespace is returned after all.
        if (User && SameText(QuoteOracleName(User->ReadName()), Wanted)) return User->DefaultSchema;
    }
    return Tablespace;
}

QString TOracleScript::Describe_CreateDB() const {
    return QStringLiteral("SQL Zelvo current cannot generate a CREATE DATABASE script for Oracle Database Server");
}

QString TOracleScript::GenRecreateTableName(const QString& StartName) const {
    return RebuildCopyName(StartName, ScriptRandom(999));
}

// The result carries its own quotation marks, so it must not be quoted again. The number comes
// from the caller; GenRecreateTableName passes a random one.
QString TOracleScript::RebuildCopyName(const QString& TableName, int N) {
    // a number of one to three digits: 22 characters at most
    return QStringLiteral("\"zelvo_%1_%2\"").arg(NameDigest(TableName)).arg(N);
}

// Uses no number, so the name follows from the table name alone and can be worked out again
// wherever that name is known.
QString TOracleScript::RebuildAsideName(const QString& TableName) {
    return QStringLiteral("\"zelvo_old_%1\"").arg(NameDigest(TableName));
}

QString TOracleScript::RowMissingFrom(const TBaseTable& Table, const TBaseTable& Leftover, const QString& TableSql) {
    // The lambda writes the match for one column. In SQL, NULL = NULL is not true, so without the
    // IS NULL pair a row holding a null would never match its own copy. The aliases zelvo_t and
    // zelvo_l have to agree with those in the condition that RowMissingCondition builds around it.
    return Table.RowMissingCondition(Leftover, TableSql, QStringLiteral("1 = 1"), [](const QString& Name) {
        const QString C = QName(Name, true);
        return QStringLiteral("(zelvo_t.%1 = zelvo_l.%1 OR (zelvo_t.%1 IS NULL AND zelvo_l.%1 IS NULL))").arg(C);
    });
}

// ---- sections

int TOracleScript::AddStr(const QString& Value, TEOC EOC, TToStringList ForceSetTo, bool) {
    // teNone means "as the options say", whereas teNo passes through untouched; that is why hints,
    // REM lines and "/" lines are added with teNo. GO is no Oracle separator and becomes a
    // semicolon.
    if (EOC == teNone && FWithSemi) EOC = teSemi;
    if (EOC == teGO) EOC = teSemi;
    QStringList* Lines = Section(ForceSetTo);
    if (!Lines) return -1;
    // A statement is one entry: its lines count, not the entries.
    qsizetype LineCount = 0;
    // One entry "A LF B" counts as two lines, so a section with a single multi-line statement
    // still passes the tests for more than one line below.
    for (const QString& L : *Lines)
        LineCount += 1 + L.count(u'\n');
    // The pre-modes close what is already in the section, not the new text. The comma goes on the
    // last entry, unless it has one; a section of just one line gets no separator.
    if (EOC == tePreComma && LineCount > 1) {
        if (!TrimRight(Lines->last()).endsWith(u',')) Lines->last() = TrimRight(Lines->last()) + u',';
    } else if (EOC == tePreSemi && LineCount > 1) {
        // Walks back over blank entries, so the semicolon lands on the last line with text and not
        // on an empty line after it.
        for (qsizetype I = Lines->size() - 1; I >= 0; --I) {
            const QString Kept = TrimRight(Lines->at(I));
            if (Kept.isEmpty()) continue;
            if (!Kept.endsWith(u';')) (*Lines)[I] = Kept + u';';
            break;
        }
    }
    QString Text = Value;
    if ((EOC == teSemiGo || EOC == teSemi || EOC == teSemiCRLF) && !FoundSemi(Text)) Text += u';';
    // Taken before the new text is added: with three entries present the result is 2, and with an
    // empty section it is -1, the same value as for a missing section.
    const int Result = int(Lines->size()) - 1;
    AppendEntry(*Lines, Text);
    return Result;
}

// Adds text without AddStr's terminator rules; a semicolon comes only with Terminate. The row
// counter goes up even when there is no section to write to.
void TOracleScript::AddRow(const QString& Value, bool, bool, bool Terminate) {
    QStringList* Lines = Section(ttNah);
    ++LastRowsAdded;
    if (!Lines) return;
    AppendEntry(*Lines, Value);
    if (!Terminate || Lines->isEmpty()) return;
    const QString Last = Lines->last();
    // Looks at the last line inside the entry, since a multi-line statement may end with a comment
    // although it starts with code.
    const QString Lead = TrimLeft(LastLineOf(Last));
    if (Lead.startsWith(QStringLiteral("--"))) {
        // A semicolon on a comment line would be commented out.
        Lines->append(QStringLiteral(";"));
        return;
    }
    const QString Kept = TrimRight(Last);
    if (!Kept.isEmpty() && !Kept.endsWith(u';')) Lines->last() = Kept + u';';
}

// Writes a REM line, which SQL*Plus treats as a comment, after a blank line. For a drop the
// caller's text already holds the verb, so only REM is put before it.
void TOracleScript::DoShowPrint(const QString& PrintText, bool ItsADrop) {
    if (!ShowPrint) return;
    AddStr(FOraCRLF, teNo);
    QString Text;
    if (ItsADrop)
        Text = QStringLiteral("REM ") + PrintText;
    else if (AsAlter)
        Text = QStringLiteral("REM Altering ") + PrintText;
    else
        Text = QStringLiteral("REM Creating ") + PrintText;
    AddStr(Text, teNo);
}

QString TOracleScript::DescribeScriptStartSettings() {
    auto* S = FOptions ? dynamic_cast<TOraScriptOptions*>(FOptions->ReadScriptOptions()) : nullptr;
    // With DEFINE on, SQL*Plus takes "&" in text as a substitution variable and asks for its
    // value, so off is the choice when no Oracle script options exist.
    if (!S) return QStringLiteral("SET DEFINE OFF;");
    QStringList Lines;
    if (S->SetEchoOn()) Lines << QStringLiteral("SET ECHO ON;");
    Lines << (S->SetDefine() ? QStringLiteral("SET DEFINE ON;") : QStringLiteral("SET DEFINE OFF;"));
    // Without this setting SQL*Plus ends a SQL statement at an empty line, which would cut a
    // statement that contains one.
    if (S->SetBlankLines()) Lines << QStringLiteral("SET SQLBLANKLINES ON;");
    return Lines.join(QStringLiteral("\r\n"));
}

QString TOracleScript::DescribeScriptEndSettings() {
    return FOraCRLF + QStringLiteral("REM Script complete") + FOraCRLF;
}

QString TOracleScript::DescribeName(int) const {
    // DescribeDefinition puts this text in front of the source outside compare mode; an empty head
    // leaves the source to stand alone.
    return QString();
}

// ---- stored definitions

QString TOracleScript::OraConvertDefinition(TCvtType LangFrom, const QString& Value, const QString& ObjTableName,
                                            bool IgnoreMapping, bool& HasCreate, unsigned StripElements, bool NoOwner,
                                            const QString& ObjectOwner, const QString& ObjectName) const {
    try {
        TMapParser Parser;
        const auto* Base = dynamic_cast<const TBaseSchema*>(FSchema);
        const QStringList SchemaList = Base ? Base->GetSchemaList() : QStringList();
        TMapName* MapNames = FSchema && FSchema->FuncMapList ? FSchema->FuncMapList->MapNames() : nullptr;
        bool IncObjType = false;
        QString Owner;
        TMapName* Names = nullptr;
        // Scripter mode maps names but passes no owner. Display mode, or IgnoreMapping, passes the
        // owner but maps nothing. The remaining case does both and also sets IncObjType.
        // DescribeDefinition calls with IgnoreMapping set, so a comparison takes the middle
        // branch.
        if (GenScriptMode == gsmScripter) {
            Names = MapNames;
        } else if (GenScriptMode == gsmDisplay || IgnoreMapping) {
            Owner = ObjectOwner;
        } else {
            IncObjType = true;
            Owner = ObjectOwner;
            Names = MapNames;
        }
        Parser.ProcessObject(LangFrom, true, Value, Names, NoOwner, false, Owner, ObjectName, &SchemaList,
                             int(StripElements), HasCreate, ObjTableName, IncObjType);
        return Parser.ProcessedScript;
    } catch (const EZelvoError& E) {
        // A definition the mapper cannot read is written as loaded.
        LogSkipped("converting a definition", E);
        return Value;
    }
}

QString TOracleScript::ConvertDefinition(TCvtType From, const QString& Value, const QString& ObjectName, bool NoOwner,
                                         const QStringList*, unsigned StripElements, bool HasCreate) {
    const auto* Base = dynamic_cast<const TBaseSchema*>(FSchema);
    // The caller's list is not used; the names come from the source schema. The base receives a
    // pointer to this local list, so it must stay alive until that call returns.
    const QStringList SchemaList = Base ? Base->GetSchemaList() : QStringList();
    return TBaseScript::ConvertDefinition(From, Value, ObjectName, NoOwner, &SchemaList, StripElements, HasCreate);
}

bool TOracleScript::DescribeDefinition(const QString& OrgValue, const QString& ObjName, bool,
                                       const QString& ObjTableName, int SpecialName, bool AddSlash,
                                       const QString& MappedValue, const QString& ObjOwner) {
    QString Text = OrgValue;
    // The mapped text replaces the original only in scripter mode and only when there is one.
    if (GenScriptMode == gsmScripter && !MappedValue.isEmpty()) Text = MappedValue;
    if (GenScriptMode == gsmCompare) {
        // In compare mode the text is the converted original with leading white space removed, so
        // that space cannot show up as a difference.
        bool HasCreate = true;
        Text = TrimLeft(OraConvertDefinition(ctOracle, OrgValue, ObjTableName, true, HasCreate, StripStyle(), false,
                                             ObjOwner, ObjName));
    }
    auto dropLeadingBreaks = [](QString& Value) {
        qsizetype N = 0;
        while (N < Value.size() && IsLineBreak(Value.at(N)))
            ++N;
        Value.remove(0, N);
    };
    const TBaseCompareOptions* C = FOptions ? FOptions->ReadCompareOptions() : nullptr;
    if (GenScriptMode != gsmCompare) {
        // Blank lines between the head and the source would end the statement in SQL*Plus.
        dropLeadingBreaks(Text);
        Text = DescribeName(SpecialName < 0 ? 0 : SpecialName) + Text;
    } else if (C && C->IgnoreCRLF()) {
        dropLeadingBreaks(Text);
    }
    // Terminate is false, so the stored source keeps its own ending.
    AddRow(Text, false, true, false);
    // The "/" is a SQL*Plus command and not part of the definition, so it is kept out of the text
    // being compared.
    if (GenScriptMode != gsmCompare && AddSlash) AddStr(QStringLiteral("/") + FOraCRLF, teNo);
    return true;
}

// ---- generic statements

namespace {

QString KindText(const TSchema* Schema, const TBaseObject* Obj) {
    return Schema ? Schema->CvtObjectType(Obj->ObjectType, false, true) : QString();
}

} // namespace

// Oracle keeps public synonyms under the owner PUBLIC. The owner is trimmed and compared without
// case, and an object of another type gives false.
bool IsPublicSynonym(const TBasicObject* Obj) {
    const auto* S = dynamic_cast<const TSynonym*>(Obj);
    return S && S->ReadOwner().trimmed().compare(QStringLiteral("PUBLIC"), Qt::CaseInsensitive) == 0;
}

bool TOracleScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
    auto* Obj = dynamic_cast<TBaseObject*>(SchemaTargetObject);
    if (!Obj) return false;
    const QString Kind = KindText(FSchema, Obj);
    DoShowPrint(QStringLiteral("Dropping %1 %2").arg(Kind, QualifiedName(Obj)), true);
    // Tested before the general form, because a public synonym is dropped with its own statement
    // and without an owner: DROP PUBLIC SYNONYM "X" with brackets on.
    if (IsPublicSynonym(Obj))
        AddStr(QStringLiteral("DROP PUBLIC SYNONYM %1").arg(QualifiedName(Obj, true)), teSemiCRLF);
    else if (dynamic_cast<TOracleDBLink*>(Obj))
        // A link is named without its owner, as it was created.
        AddStr(QStringLiteral("DROP DATABASE LINK %1").arg(QualifiedName(Obj, true)), teSemiCRLF);
    else
        AddStr(QStringLiteral("DROP %1 %2").arg(Kind.toUpper(), QualifiedName(Obj)), teSemiCRLF);
    return true;
}

bool TOracleScript::DescribeAlter(TBasicObject* SchemaTargetObject, int) {
    // A missing object or one without a definition is a caller's mistake and throws, unlike
    // DescribeDrop, which returns false for an object it cannot name.
    if (!SchemaTargetObject) throw EScriptError(QStringLiteral("cannot have a nil object for describe alter"));
    auto* Def = dynamic_cast<TGeneralDefinition*>(SchemaTargetObject);
    if (!Def) throw EScriptError(QStringLiteral("Basic Describe Alter must use a definition type object"));
    TOracle_DefConvert Convert;
    const QString Text = Convert.ChangeToAlter(Def->Definition, false);
    DoShowPrint(QStringLiteral("ALTER %1 %2").arg(KindText(FSchema, Def), Def->DisplayName()), false);
    AddStr(Text, teSemi);
    // A PL/SQL block runs at its "/" line; without it the block would take in the statements after it.
    if (dynamic_cast<TStoredProcedure*>(Def) || dynamic_cast<TUserFunction*>(Def) || dynamic_cast<TTrigger*>(Def) ||
        dynamic_cast<TUDT*>(Def) || dynamic_cast<TOraclePackage*>(Def) || dynamic_cast<TOraclePackageBody*>(Def))
        AddStr(QStringLiteral("/") + FOraCRLF, teNo);
    return true;
}

bool TOracleScript::DescribeRefreshModule() {
    // Clears first, so the script holds nothing but this refresh; when the object has the wrong
    // type it stays empty and the result is false.
    ClearAllScript();
    auto* Obj = dynamic_cast<TBaseObject*>(FScriptObject);
    if (!Obj) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Refresh Module"), teNo);
    DoShowPrint(QStringLiteral("%1 Refresh Module").arg(QualifiedName(Obj)), false);
    if (dynamic_cast<TBaseView*>(Obj))
        AddStr(QStringLiteral("ALTER VIEW %1 Compile").arg(QualifiedName(Obj)), teGO);
    else if (dynamic_cast<TUserFunction*>(Obj))
        AddStr(QStringLiteral("ALTER FUNCTION %1 Compile").arg(QualifiedName(Obj)), teGO);
    else
        AddStr(QStringLiteral("-- Cannot apply an action to this object %1").arg(QualifiedName(Obj)), teGO);
    // True also for an object that is neither view nor function; the script then holds only a
    // comment line saying so.
    return true;
}

// ---- permissions

namespace {

// The object part of a grant: owner and name, or the name alone.
QString GrantObject(const TOracleScript& W, const TOraclePermission& P) {
    // With owners ignored MapOwner gives an empty text, so the name stands alone in that case too.
    if (!P.Owner.isEmpty()) return W.MapOwner(P.Owner) + W.LeftBracket() + P.Name + W.RightBracket();
    return W.LeftBracket() + P.Name + W.RightBracket();
}

} // namespace

bool TOracleScript::DescribePermission(TOraclePermission* Perm) {
    if (!Perm) return false;
    // Nothing is added to the script for a deny; the alert is the only trace that the permission
    // was left out.
    if (Perm->ProtectType == 206) {
        // Oracle grants; it has no DENY.
        AddAlert(esWarning, QStringLiteral("Deny"),
                 QStringLiteral("DENY %1 ON %2 TO %3 is not an Oracle statement and is not scripted")
                     .arg(Perm->ActionName, Perm->Name, Perm->User),
                 -1, Perm->Name, false);
        return false;
    }
    // Each part ends with a blank, hence the trim at the end. With brackets on, a column SAL gives
    // GRANT UPDATE ("SAL") ON "HR"."EMP" TO "APP"; an empty column leaves the grant on the whole
    // object.
    QString Text = QStringLiteral("GRANT ") + Perm->ActionName + u' ';
    if (!Perm->Column.isEmpty()) Text += u'(' + LeftBracket() + Perm->Column + RightBracket() + QStringLiteral(") ");
    Text += QStringLiteral("ON ") + GrantObject(*this, *Perm) + u' ';
    if (!Perm->User.isEmpty()) Text += QStringLiteral("TO ") + LeftBracket() + Perm->User + RightBracket() + u' ';
    if (Perm->ProtectType == 204) Text += QStringLiteral("WITH GRANT OPTION");
    AddStr(Text.trimmed(), teSemi);
    return true;
}

bool TOracleScript::DescribePermissions(TBaseList* PermList) {
    if (!PermList) return false;
    if (ShowHints && PermList->Count() > 0) AddStr(FOraCRLF + QStringLiteral("-- Permissions") + FOraCRLF, teNo);
    // An item of another type becomes null in the cast and DescribePermission passes it over. The
    // result does not tell whether any permission was skipped.
    for (TPersistent* Item : *PermList)
        DescribePermission(dynamic_cast<TOraclePermission*>(Item));
    return true;
}

bool TOracleScript::DescribeDropPermission(TOraclePermission* Perm) {
    if (!Perm) return false;
    // Oracle revokes a privilege from the whole object; a column list is refused.
    QString Text = FOraCRLF + QStringLiteral("-- Revoke Permissions") + FOraCRLF + QStringLiteral("REVOKE ") +
                   Perm->ActionName + u' ' + QStringLiteral("ON ") + GrantObject(*this, *Perm) + u' ';
    if (!Perm->User.isEmpty())
        Text += QStringLiteral("FROM %1%2%3 CASCADE CONSTRAINTS").arg(LeftBracket(), Perm->User, RightBracket());
    AddStr(Text, teSemi);
    return true;
}

// ---- comments

bool TOracleScript::DescribeExtendedProp(TExtendedProperty* Prop) {
    if (!Prop || OraCompareFlag(&TOraCompareOptions::IgnoreCommentProperties)) return false;
    const QString Value = EscapeQuotes(Prop->PropValue.toString(), false);
    // The comment of a table or view may carry its name in OwnerName alone, with Parent empty.
    const QString Parent = Prop->Parent.isEmpty() ? Prop->OwnerName : Prop->Parent;
    if (SameText(Prop->OwnerType, u"table") || SameText(Prop->OwnerType, u"view")) {
        // Oracle comments on a view with COMMENT ON TABLE too. All values go in through one arg
        // call, so a "%1" inside the comment text is not taken for a placeholder, as it could be
        // in a chain of calls.
        AddStr(QStringLiteral("COMMENT ON TABLE %1%2 IS '%3'")
                   .arg(MapOwner(Prop->ParentOwner), QName(Parent, true), Value),
               teSemi);
    } else if (SameText(Prop->OwnerType, u"column")) {
        // Here Parent is the table and OwnerName the column: EMP and SAL under HR give
        // "HR"."EMP"."SAL". Unlike above, Parent has no fallback.
        AddStr(QStringLiteral("COMMENT ON COLUMN %1%2.%3 IS '%4'")
                   .arg(MapOwner(Prop->ParentOwner), QName(Prop->Parent, true), QName(Prop->OwnerName, true), Value),
               teSemi);
    }
    return true;
}

bool TOracleScript::DescribeDropExtendedProperty(TExtendedProperty* Prop) {
    if (!Prop || OraCompareFlag(&TOraCompareOptions::IgnoreCommentProperties)) return false;
    const QString Parent = Prop->Parent.isEmpty() ? Prop->OwnerName : Prop->Parent;
    // Oracle has no statement that drops a comment; setting it to an empty string removes it.
    if (SameText(Prop->OwnerType, u"table") || SameText(Prop->OwnerType, u"view"))
        AddStr(QStringLiteral("COMMENT ON TABLE %1%2 IS ''").arg(MapOwner(Prop->ParentOwner), QName(Parent, true)),
               teSemi);
    else if (SameText(Prop->OwnerType, u"column"))
        AddStr(QStringLiteral("COMMENT ON COLUMN %1%2.%3 IS ''")
                   .arg(MapOwner(Prop->ParentOwner), QName(Prop->Parent, true), QName(Prop->OwnerName, true)),
               teSemi);
    return true;
}

bool TOracleScript::DescribeExtProperties(TBaseList* PropList) {
    if (!PropList || OraCompareFlag(&TOraCompareOptions::IgnoreCommentProperties)) return false;
    // With hints off a lone blank line still separates the comments from what precedes them. An
    // empty list writes nothing.
    if (PropList->Count() > 0) AddStr(ShowHints ? FOraCRLF + QStringLiteral("-- Comments") + FOraCRLF : FOraCRLF, teNo);
    for (TPersistent* Item : *PropList)
        DescribeExtendedProp(dynamic_cast<TExtendedProperty*>(Item));
    return true;
}

// ---- triggers

bool TOracleScript::DescribeTrigger(TBasicObject* Trigger) {
    TOracleTriggerScript Sub(FSchema, FTargetSchema, Trigger, FMapList, FScriptMgr);
    // Options go first and SetItems second, so this script's brackets, indent and existence checks
    // win over the values that the options have just set.
    Sub.WriteOptions(FOptions);
    Sub.SetItems(this);
    Sub.BasicMode = BasicMode;
    Sub.GenScriptAs = GenScriptAs;
    Sub.WriteDependentList(FDependentList);
    Sub.UseAlertList(Alerts());
    Sub.FIncludeAddionalObjects = FIncludeAddionalObjects;
    // Set after WriteOptions, which can switch hints on from the internal options.
    // GenEmbeddedTrigger writes one heading for the whole group instead.
    Sub.ShowHints = false;
    Sub.Describe();
    // The sub script ends with this method, so its lines have to be copied into this one before
    // the return.
    AddAllStrs(&Sub, true, false);
    return true;
}

bool TOracleScript::GenEmbeddedTrigger(TBaseObject* Obj) {
    // False means that triggers are not wanted or there is no schema to look in. An object without
    // triggers gives true and adds no heading.
    if (!IncludeTriggerinTable || !FSchema) return false;
    const auto* Base = dynamic_cast<const TBaseSchema*>(FSchema);
    TBaseList* Triggers = Base ? Base->TriggersForObject(Obj) : nullptr;
    if (!Triggers || Triggers->Count() == 0) return true;
    if (ShowHints) AddStr(FOraCRLF + QStringLiteral("-- Triggers"), teNo, ttStd);
    for (TPersistent* Item : *Triggers)
        DescribeTrigger(dynamic_cast<TBasicObject*>(Item));
    return true;
}
