/*
 * Collects the text of one scripted object in five line lists and joins them into the final
 * script. Text enters through AddRow, AddStr and AddStrs, which pick a list through Section, split
 * the text into lines and settle commas, semicolons and batch separators. AddAllStrs takes over
 * the lines of another writer, and MergeAllStrs folds the side lists into the standard one. The
 * options given to WriteOptions steer hints, indentation, owner names and the Want_ tests, and
 * these cope with missing options. The describing methods throw here, while the dialect hooks
 * return neutral results, so a derived writer has to supply the real statements.
 */
#include "compare/base_script.h"

#include "compare/script_manager.h"
#include "core/base/errors.h"
#include "core/model/schema.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/options/table_options.h"
#include "core/options/view_options.h"
#include "core/settings/map_list.h"
#include "schema/mapper/map_parser.h"

namespace {

QString TrimRight(const QString& S) {
    qsizetype N = S.size();
    while (N > 0 && S.at(N - 1).isSpace())
        --N;
    return S.left(N);
}

QString TrimLeft(const QString& S) {
    qsizetype N = 0;
    while (N < S.size() && S.at(N).isSpace())
        ++N;
    return S.mid(N);
}

const TBaseTableOptions* TableOptionsOf(const TOptions* Options) {
    return Options ? Options->ReadTableOptions() : nullptr;
}

const TBaseTableOptions* InternalTableOptionsOf(const TOptions* Options) {
    return Options ? Options->InternalTableOptions() : nullptr;
}

// The table options decide, then the internal ones a manager may set; without either nothing is ignored.
template <class F> bool TableIgnores(const TOptions* Options, F Ignores) {
    // One source saying "ignore" is enough: when the table options are present but do not ignore,
    // the internal ones are still asked.
    if (const TBaseTableOptions* T = TableOptionsOf(Options); T && Ignores(*T)) return true;
    if (const TBaseTableOptions* I = InternalTableOptionsOf(Options)) return Ignores(*I);
    return false;
}

} // namespace

// A break ends the line before it, so "a\r\n\nb" gives "a", "" and "b", while an empty text gives
// no lines.
QStringList SplitLines(const QString& Value) {
    QStringList Lines;
    qsizetype Start = 0;
    const qsizetype N = Value.size();
    for (qsizetype I = 0; I < N; ++I) {
        const QChar C = Value.at(I);
        if (C != u'\r' && C != u'\n') continue;
        Lines << Value.mid(Start, I - Start);
        // The LF of a CR LF pair is skipped here, otherwise each pair would yield an extra blank
        // line.
        if (C == u'\r' && I + 1 < N && Value.at(I + 1) == u'\n') ++I;
        Start = I + 1;
    }
    if (Start < N) Lines << Value.mid(Start);
    return Lines;
}

QString JoinLines(const QStringList& Lines) {
    QString Text;
    for (const QString& L : Lines) {
        Text += L;
        Text += QStringLiteral("\r\n");
    }
    return Text;
}

TBaseScript::TBaseScript(TSchema* ASchema, TSchema* ATargetSchema, TBasicObject* AScriptObject, TMapList* AMapList,
                         TScriptManager* ScriptMgr)
    : FSchema(ASchema), FTargetSchema(ATargetSchema), FScriptObject(AScriptObject), FMapList(AMapList),
      FScriptMgr(ScriptMgr) {
    // The flag belongs to the manager, so creating or binding a writer clears a stop left there
    // earlier.
    if (FScriptMgr) FScriptMgr->StopTransaction = false;
}

TBaseScript::~TBaseScript() = default;

// Replaces the five borrowed pointers together, null defaults included. The sections, the options
// and the transaction count keep what they held.
void TBaseScript::Bind(TSchema* ASchema, TScriptManager* ScriptMgr, TMapList* AMapList, TBasicObject* AScriptObject,
                       TSchema* ATargetSchema) {
    FSchema = ASchema;
    FTargetSchema = ATargetSchema;
    FScriptObject = AScriptObject;
    FMapList = AMapList;
    FScriptMgr = ScriptMgr;
    if (FScriptMgr) FScriptMgr->StopTransaction = false;
}

QStringList* TBaseScript::Section(TToStringList Which) {
    // When the current mode is itself ttNah there is no list to return, so callers must be ready
    // for a null pointer.
    switch (Which == ttNah ? CurrentSetMode : Which) {
    case ttTranPre:
        return &FPreTransScript;
    case ttPre:
        return &FPreScript;
    case ttStd:
        return &FScript;
    case ttPost:
        return &FPostScript;
    case ttTranPost:
        return &FPostTransScript;
    case ttNah:
        break;
    }
    return nullptr;
}

QString TBaseScript::ScriptAsText() const {
    return JoinLines(FScript);
}

// Only whitespace at the end is cut, including the CR LF that JoinLines puts after the last line;
// breaks between lines remain.
QString TBaseScript::ScriptAsSingleLine() const {
    QString Text = ScriptAsText();
    qsizetype N = Text.size();
    while (N > 0 && (Text.at(N - 1).isSpace()))
        --N;
    return Text.left(N);
}

QString TBaseScript::PreScriptAsText() const {
    return JoinLines(FPreScript);
}

QString TBaseScript::PostScriptAsText() const {
    return JoinLines(FPostScript);
}

// Display options are consulted only when there are no script options. A null Value is stored too,
// but ShowHints and IndentSpaces then keep their earlier values.
void TBaseScript::WriteOptions(TOptions* Value) {
    FOptions = Value;
    if (!FOptions) return;
    if (const TScriptOptions* S = FOptions->ReadScriptOptions()) {
        ShowHints = S->AddComments();
        IndentSpaces = S->IndentSpaces();
    } else if (const TBaseViewOptions* V = FOptions->DisplayOptions()) {
        ShowHints = V->AddComments();
        IndentSpaces = V->IndentSpaces();
    }
}

QString TBaseScript::MapValue(const QString& Value, bool IgnoreCase) const {
    return FMapList ? FMapList->MappedTargetValue(Value, IgnoreCase) : Value;
}

bool TBaseScript::Describe() {
    throw EScriptError(
        QStringLiteral("Abstraction Error: Attempting to Describe an object that has not been defined as "
                       "a known class - see sqlserverscripter - internal error"));
}

bool TBaseScript::DescribeDrop(TBasicObject*) {
    throw EScriptError(QStringLiteral("Abstraction Error: Attempting to Describe Drop an object that has not been "
                                      "defined as a known class - see sqlserverscripter - internal error"));
}

bool TBaseScript::DescribeAlter(TBasicObject*, int) {
    throw EScriptError(QStringLiteral("Abstraction Error: Attempting to Describe Alter an object that has not been "
                                      "defined as a known class - see sqlserverscripter - internal error"));
}

// The base adds nothing to the list and reports success.
bool TBaseScript::GetDependentItems(QStringList&, bool) {
    return true;
}

bool TBaseScript::CheckForDependAction(TBasicObject*, TDependStyle) {
    return true;
}

// IgnoreClear lets text from several calls pile up in the same writer. The transaction count is
// not reset here.
void TBaseScript::ClearAllScript() {
    if (IgnoreClear) return;
    FPreTransScript.clear();
    FPreScript.clear();
    FScript.clear();
    FPostScript.clear();
    FPostTransScript.clear();
}

QString TBaseScript::GenRecreateTableName(const QString& StartName) const {
    // 11 characters of prefix and 117 of the name: the longest identifier the servers take is 128.
    return QStringLiteral("_zelvo_xxx_%1").arg(StartName.left(117));
}

// A derived writer can return its own parser type here, and ConvertDefinition will use it. The
// caller owns the result.
std::unique_ptr<TMapParser> TBaseScript::NewMapParser() const {
    return std::make_unique<TMapParser>();
}

QString TBaseScript::ConvertDefinition(TCvtType From, const QString& Value, const QString& ObjectName, bool NoOwner,
                                       const QStringList* ASchemaList, unsigned StripElements, bool HasCreate) {
    try {
        // Each call gets a fresh parser, so no state passes from one definition to the next.
        std::unique_ptr<TMapParser> Parser = NewMapParser();
        if (FOptions)
            if (const TBaseCompareOptions* C = FOptions->ReadCompareOptions())
                Parser->NiceMySQL = C->FormatDefinitions();
        // In MySQL the database name stands where other dialects put an owner, so it is the owner
        // the parser is told to expect.
        const QString ExpectedOwner = From == ctMySQL && FSchema ? FSchema->DatabaseName : QString();
        Parser->ProcessObject(From, true, Value, nullptr, NoOwner, false, ExpectedOwner, ObjectName, ASchemaList,
                              int(StripElements), HasCreate, QString(), false);
        return Parser->ProcessedScript;
    } catch (const EZelvoError& E) {
        // A definition the converter cannot read is scripted as it stands.
        LogSkipped("converting a definition", E);
        return Value;
    }
}

// Resets the count that the transaction hooks below keep: start and restart raise it, while error
// test, pause and commit lower it. Start, pause, restart, commit gives 1, 0, 1, 0. An override
// that does not call the base must keep the count itself, or CurrentTransCount goes wrong.
QString TBaseScript::DescribeScriptStartSettings() {
    FTransCount = 0;
    return QString();
}

QString TBaseScript::DescribeStartTrans() {
    ++FTransCount;
    return QString();
}

QString TBaseScript::DescribeTestError(bool) {
    --FTransCount;
    return QString();
}

QString TBaseScript::DescribeRestartTrans() {
    ++FTransCount;
    return QString();
}

QString TBaseScript::DescribeCommit() {
    --FTransCount;
    return QString();
}

QString TBaseScript::DescribePauseTrans() {
    --FTransCount;
    return QString();
}

// Only the owner goes through the map; the name is written as given. With "[" and "]" as brackets,
// an unmapped owner dbo and the name Orders give [dbo].[Orders]; with the empty brackets of the
// base, dbo.Orders.
QString TBaseScript::DisplayOwnerName(const QString& AOwner, const QString& AName) const {
    const TBaseCompareOptions* C = FOptions ? FOptions->ReadCompareOptions() : nullptr;
    if (AOwner.isEmpty() || (C && C->IgnoreOwners())) return LeftBracket() + AName + RightBracket();
    return MapOwner(AOwner, true, false, false) + LeftBracket() + AName + RightBracket();
}

QString TBaseScript::MapOwner(const QString& Value, bool IgnoreCase, bool IgnoreBrackets, bool NoDot) const {
    const TBaseCompareOptions* C = FOptions ? FOptions->ReadCompareOptions() : nullptr;
    // The dot is dropped along with the owner, so a caller can put the result straight in front of
    // a name.
    if (C && C->IgnoreOwners()) return QString();
    const QString Owner = MapValue(Value, IgnoreCase);
    if (IgnoreBrackets) return NoDot ? Owner : Owner + u'.';
    const QString Bracketed = LeftBracket() + Owner + RightBracket();
    return NoDot ? Bracketed : Bracketed + u'.';
}

QString TBaseScript::DescribeSetIdent(TBaseObject*, bool) {
    return QString();
}

QString TBaseScript::DescribeIfExists(const QString&, bool, int, const QString&) {
    return QString();
}

// Without a dialect's existence test the definition passes through unchanged.
QString TBaseScript::Describe_IfE_Def(TBaseObject*, const QString& DefText, int) {
    return DefText;
}

void TBaseScript::SetItems(const TBaseScript* Origin) {
    if (!Origin) return;
    AsAlter = Origin->AsAlter;
    // This has to come before ShowHints is copied, because WriteOptions may set ShowHints from the
    // options and the origin's own value must win. IndentSpaces is not copied below, so it changes
    // only through this call.
    WriteOptions(Origin->FOptions);
    GenerateInlineConstraints = Origin->GenerateInlineConstraints;
    BasicMode = Origin->BasicMode;
    ShowHints = Origin->ShowHints;
    GenScriptAs = Origin->GenScriptAs;
    ScriptWithMapping = Origin->ScriptWithMapping;
    ShowPrint = Origin->ShowPrint;
    IgnoreClear = Origin->IgnoreClear;
    GenScriptMode = Origin->GenScriptMode;
    CurrentSetMode = Origin->CurrentSetMode;
    TempTableName = Origin->TempTableName;
}

// The text goes to the current section, and the two unnamed flags have no effect here.
void TBaseScript::AddRow(const QString& Value, bool, bool, bool AddSemi) {
    QStringList* Lines = Section(ttNah);
    if (!Lines) return;
    Lines->append(SplitLines(Value));
    if (!AddSemi || Lines->isEmpty()) return;
    const QString Last = Lines->last();
    const QString Lead = TrimLeft(Last);
    if (Lead.size() >= 3 && Lead.startsWith(QStringLiteral("--"))) {
        // A semicolon on a comment line would be commented out.
        Lines->append(QStringLiteral(";"));
        return;
    }
    const QString Trail = TrimRight(Last);
    // Trailing blanks go before the semicolon is added, so "SELECT 1  " becomes "SELECT 1;". A
    // blank last line gets none.
    if (!Trail.isEmpty() && !Trail.endsWith(u';')) Lines->last() = Trail + u';';
}

// The pre endings change lines already in the section, while the others act on the new text or
// follow it. With three lines present the result is 2, so the new text starts at index 3; an empty
// or missing section gives -1.
int TBaseScript::AddStr(const QString& Value, TEOC EOC, TToStringList ForceSetTo, bool Raw) {
    QStringList* Lines = Section(ForceSetTo);
    if (!Lines) return -1;
    // A section's only line never gets the comma: after "CREATE TABLE t (" the first column adds
    // none, but the second puts one behind the first.
    if (EOC == tePreComma && Lines->size() > 1) {
        if (!Lines->last().trimmed().endsWith(u',')) Lines->last() += u',';
    } else if (EOC == tePreSemi && Lines->size() > 1) {
        // Steps back over blank lines so the semicolon lands on the last line with text, and stops
        // there.
        for (qsizetype I = Lines->size() - 1; I >= 0; --I) {
            if (Lines->at(I).trimmed().isEmpty()) continue;
            if (!(*Lines)[I].endsWith(u';')) (*Lines)[I] += u';';
            break;
        }
    }
    QString Text = Value;
    if ((EOC == teSemiGo || EOC == teSemi || EOC == teSemiCRLF) && !FoundSemi(Text)) Text += u';';
    const int Result = int(Lines->size()) - 1;
    if (Raw) {
        // One entry that keeps its own line breaks, so a batch and its separator stay as they were written.
        if (!Text.isEmpty()) Lines->append(Text);
    } else {
        Lines->append(SplitLines(Text));
    }
    // The test keeps a second separator from being added when the text already ended with one.
    if ((EOC == teGO || EOC == teSemiGo) && !FoundGo(Lines)) AddGo(Lines);
    return Result;
}

// Entries are appended as they are, without splitting, and only the two GO endings have an effect.
// An empty list returns before a separator could be added.
void TBaseScript::AddStrs(const QStringList& Value, TEOC EOC, TToStringList ForceSetTo) {
    if (Value.isEmpty()) return;
    QStringList* Lines = Section(ForceSetTo);
    if (!Lines) return;
    Lines->append(Value);
    if ((EOC == teGO || EOC == teSemiGo) && !FoundGo(Lines)) AddGo(Lines);
}

// A row out of range is ignored, including the -1 AddStr can return. Removing a row shifts the
// indexes of the rows after it.
void TBaseScript::DelStr(int Row, TToStringList ForceSetTo) {
    QStringList* Lines = Section(ForceSetTo);
    if (Lines && Row >= 0 && Row < Lines->size()) Lines->removeAt(Row);
}

void TBaseScript::AddAllStrs(const TBaseScript* PS, bool IncludeStd, bool AlwaysInGroups) {
    if (!PS) return;
    // The mode of the receiving writer decides, not that of PS. Otherwise all the lines end up in
    // FScript, in section order.
    if (AlwaysInGroups || GenScriptMode == gsmScripter) {
        FPreTransScript.append(PS->FPreTransScript);
        FPreScript.append(PS->FPreScript);
        if (IncludeStd) FScript.append(PS->FScript);
        FPostScript.append(PS->FPostScript);
        FPostTransScript.append(PS->FPostTransScript);
        return;
    }
    FScript.append(PS->FPreTransScript);
    FScript.append(PS->FPreScript);
    if (IncludeStd) FScript.append(PS->FScript);
    FScript.append(PS->FPostScript);
    FScript.append(PS->FPostTransScript);
}

// Merged sections are left empty, so a second call does not repeat their lines. Excluded ones keep
// theirs.
void TBaseScript::MergeAllStrs(TToStringLists ExcludeItems) {
    auto PutOnTop = [this](QStringList& Side) {
        Side.append(FScript);
        FScript = std::move(Side);
        // A moved-from list has no promised content, so it is emptied explicitly.
        Side.clear();
    };
    if (!ExcludeItems.Contains(ttTranPre)) PutOnTop(FPreTransScript);
    if (!ExcludeItems.Contains(ttPre)) PutOnTop(FPreScript);
    if (!ExcludeItems.Contains(ttPost)) {
        FScript.append(FPostScript);
        FPostScript.clear();
    }
    if (!ExcludeItems.Contains(ttTranPost)) {
        FScript.append(FPostTransScript);
        FPostTransScript.clear();
    }
}

bool TBaseScript::FoundGo(const QStringList* AScript) const {
    if (!AScript) {
        // Section would return null in this mode, and the loop below would dereference it.
        if (CurrentSetMode == ttNah) return false;
        AScript = const_cast<TBaseScript*>(this)->Section(ttNah);
    }
    for (qsizetype I = AScript->size() - 1; I >= 0; --I) {
        const QString Line = AScript->at(I).trimmed();
        if (Line.isEmpty()) continue;
        // Only the last line with text decides. " go " counts, "GO 5" does not.
        return Line.toUpper() == QStringLiteral("GO");
    }
    return false;
}

// The semicolon must be the very last character; a blank or line break after it makes the answer
// false.
bool TBaseScript::FoundSemi(const QString& AScript) {
    return !AScript.trimmed().isEmpty() && AScript.endsWith(u';');
}

// Searching the joined text finds a comma even when blank lines follow it: "a int," and "" become
// "a int" and "". Without a comma the section is left untouched; with one it is rebuilt, so an
// entry holding its own line breaks is split.
void TBaseScript::KillUnwantedComma() {
    QStringList* Lines = Section(ttNah);
    if (!Lines) return;
    QString Text = JoinLines(*Lines);
    qsizetype N = Text.size();
    while (N > 0 && Text.at(N - 1).isSpace())
        --N;
    if (N > 0 && Text.at(N - 1) == u',') {
        Text.remove(N - 1, 1);
        *Lines = SplitLines(Text);
    }
}

// Every line left ends with CR LF, even if the input's last line had no break. A text of blank
// lines only gives an empty string.
QString TBaseScript::ClearFirstBlankLines(const QString& Value) {
    QStringList Lines = SplitLines(Value);
    while (!Lines.isEmpty() && Lines.first().trimmed().isEmpty())
        Lines.removeFirst();
    return JoinLines(Lines);
}

bool TBaseScript::Want_IndConsNames() const {
    // The scripter mode keeps the names whatever the options say.
    if (GenScriptMode == gsmScripter) return true;
    return !TableIgnores(FOptions, [](const TBaseTableOptions& T) { return T.IgnoreIndexAndConstraintNames(); });
}

bool TBaseScript::Want_CheckConstraints() const {
    return !TableIgnores(FOptions, [](const TBaseTableOptions& T) { return T.IgnoreCheckConstraints(); });
}

// All narrows the question to whether everything is ignored. If only IgnoreIndexesAndConstraints
// is set, the answer is true for All and false without it.
bool TBaseScript::Want_IndexConstraints(bool All) const {
    return !TableIgnores(FOptions, [All](const TBaseTableOptions& T) {
        return T.IgnoreAllIndexesAndConstraints() || (!All && T.IgnoreIndexesAndConstraints());
    });
}

// Here the table options answer alone when present, even with false; the internal ones count only
// in their absence.
bool TBaseScript::Want_PK_Only() const {
    if (const TBaseTableOptions* T = TableOptionsOf(FOptions)) return T->IgnoreIndexesAndConstraints();
    if (const TBaseTableOptions* I = InternalTableOptionsOf(FOptions)) return I->IgnoreIndexesAndConstraints();
    return false;
}

// The level is tested first, so it holds even without options. After that, either set of compare
// options can turn the properties off.
bool TBaseScript::Want_ExtProperties() const {
    // Azure SQL Database has no extended properties.
    if (GenScriptAs == 2006) return false;
    if (!FOptions) return true;
    if (const TBaseCompareOptions* C = FOptions->ReadCompareOptions(); C && C->IgnoreExtendedProperties()) return false;
    if (const TBaseCompareOptions* I = FOptions->InternalCompareOptions()) return !I->IgnoreExtendedProperties();
    return true;
}

bool TBaseScript::Want_FKNames() const {
    if (GenScriptMode == gsmScripter) return true;
    return !TableIgnores(FOptions, [](const TBaseTableOptions& T) { return T.IgnoreForeignKeyNames(); });
}
