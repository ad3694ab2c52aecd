/*
 * Builds and manages the complete option set of one kind of view or compare. WriteOptionsType is
 * the entry point: it drops the old option objects, asks CompositionOf which classes the kind
 * needs, creates them and loads their defaults. Those defaults come from a global XML file when
 * there is one and are otherwise built in. The file contents are kept in a cache that is shared
 * between threads under one lock. RegisterOptionClasses has to run before global files are used,
 * and FreeGlobalOptionsCache ends their use.
 */
#include "core/options/options.h"

#include "core/base/errors.h"
#include "core/persist/base_xml.h"
#include "core/persist/object_copy.h"

#include <QDir>
#include <array>
#include <mutex>

namespace {

// The lists start and end with a comma because ThisOptionAllowed searches for ",Name,". A name
// without a comma on both sides would never be found. The view kinds do get compare options, but
// the list leaves them out.
const QString ViewList = QStringLiteral(",LoadOptions,TableOptions,DisplayOptions,");
const QString CompareList = QStringLiteral(",LoadOptions,TableOptions,CompareOptions,ScriptOptions,");
const QString DataList = QStringLiteral(",DataMapOptions,DataCompareOptions,DataScriptOptions,DataExportOptions,");

// The option classes that make up one kind; null where the kind has no object of that family.
struct TComposition {
    TClassRef Load;
    TClassRef Table;
    TClassRef Compare;
    TClassRef Display;
    TClassRef Script;
    // Created for schema kinds as well, but ReadScriptOptions returns it only for data kinds.
    TClassRef InternalScript;
    TClassRef DataMap;
    TClassRef DataCompare;
    TClassRef DataScript;
    TClassRef DataExport;
    // A data compare still needs table and compare options to work with; these two fill that place
    // without being in the allowed list.
    TClassRef InternalTable;
    TClassRef InternalCompare;
    // Points to one of the three constants above, which outlive every composition; nothing is to
    // be freed.
    const QString* AllowedList;
    // Table and compare options follow the set's IsViewOptions.
    bool TableCompareFollowView;
    // Makes the Read methods of TOptions return the internal table, compare and script objects
    // instead of the plain ones.
    bool DataKind;
};

// The class arguments have one type, so the compiler accepts them in a wrong order; check the
// order against the parameters when adding a kind. Whether Display is given also decides the
// allowed list: with it the view list applies, without it the compare list.
TComposition SchemaKind(TClassRef Load, TClassRef Table, TClassRef Compare, TClassRef Display, TClassRef Script,
                        TClassRef InternalScript, bool FollowView) {
    return TComposition{Load,
                        Table,
                        Compare,
                        Display,
                        Script,
                        InternalScript,
                        nullptr,
                        nullptr,
                        nullptr,
                        nullptr,
                        nullptr,
                        nullptr,
                        Display ? &ViewList : &CompareList,
                        FollowView,
                        false};
}

// The plain table, compare, display and script classes stay null, and the internal ones take their
// place. The export class is the same for each data kind.
TComposition DataKind(TClassRef Load, TClassRef InternalScript, TClassRef DataMap, TClassRef DataCompare,
                      TClassRef DataScript, TClassRef InternalTable, TClassRef InternalCompare) {
    return TComposition{Load,           nullptr,         nullptr,     nullptr,    nullptr,
                        InternalScript, DataMap,         DataCompare, DataScript, TBaseDataExportOptions::StaticClass(),
                        InternalTable,  InternalCompare, &DataList,   false,      true};
}

// The one place that ties a kind to its classes. A new kind needs a case here as well as in
// GlobalFileName and OptionTypeAsText, and its number has to lie between otSSView and otOraSSComp,
// because RegisterOptionClasses creates a set for each number in that range.
TComposition CompositionOf(TOptionsType Kind) {
    switch (Kind) {
    case otSSView:
        return SchemaKind(TSQLSvrLoadOptions::StaticClass(), TSQLSvrTableViewOptions::StaticClass(),
                          TSQLSvrCompareOptions::StaticClass(), TSQLSvrViewOptions::StaticClass(), nullptr,
                          TSQLSvrScriptOptions::StaticClass(), true);
    case otSSComp:
        return SchemaKind(TSQLSvrLoadOptions::StaticClass(), TSQLSvrTableOptions::StaticClass(),
                          TSQLSvrCompareOptions::StaticClass(), nullptr, TSQLSvrScriptOptions::StaticClass(),
                          TSQLSvrScriptOptions::StaticClass(), true);
    // The last argument is false, so the Oracle table and compare options are not told that they
    // belong to a view, although the load options are.
    case otOraView:
        return SchemaKind(TOraLoadOptions::StaticClass(), TOraTableViewOptions::StaticClass(),
                          TOraCompareOptions::StaticClass(), TOraViewOptions::StaticClass(), nullptr,
                          TOraScriptOptions::StaticClass(), false);
    case otOraComp:
        return SchemaKind(TOraLoadOptions::StaticClass(), TOraTableOptions::StaticClass(),
                          TOraCompareOptions::StaticClass(), nullptr, TOraScriptOptions::StaticClass(),
                          TOraScriptOptions::StaticClass(), false);
    case otMySQLView:
        return SchemaKind(TMySQLLoadOptions::StaticClass(), TMySQLTableOptions::StaticClass(),
                          TMySQLCompareOptions::StaticClass(), TMySQLViewOptions::StaticClass(), nullptr,
                          TMySQLScriptOptions::StaticClass(), false);
    case otMySQLComp:
        return SchemaKind(TMySQLLoadOptions::StaticClass(), TMySQLTableOptions::StaticClass(),
                          TMySQLCompareOptions::StaticClass(), nullptr, TMySQLScriptOptions::StaticClass(),
                          TMySQLScriptOptions::StaticClass(), false);
    case otSSOraComp:
        return SchemaKind(TSQLSvrLoadOptions::StaticClass(), TSSOraTableOptions::StaticClass(),
                          TSSOraCompareOptions::StaticClass(), nullptr, TSSOraScriptOptions::StaticClass(),
                          TSSOraScriptOptions::StaticClass(), true);
    case otSSMySQLComp:
        return SchemaKind(TSQLSvrLoadOptions::StaticClass(), TSSMySQLTableOptions::StaticClass(),
                          TSSMySQLCompareOptions::StaticClass(), nullptr, TSSMySQLScriptOptions::StaticClass(),
                          TSSMySQLScriptOptions::StaticClass(), true);
    case otOraMySQLComp:
        return SchemaKind(TMySQLOraLoadOptions::StaticClass(), TOraMySQLTableOptions::StaticClass(),
                          TOraMySQLCompareOptions::StaticClass(), nullptr, TMyOraScriptOptions::StaticClass(),
                          TMyOraScriptOptions::StaticClass(), true);
    case otOraSSComp:
        return SchemaKind(TSQLSvrLoadOptions::StaticClass(), TOraSSTableOptions::StaticClass(),
                          TOraSSCompareOptions::StaticClass(), nullptr, TOraSSScriptOptions::StaticClass(),
                          TOraSSScriptOptions::StaticClass(), true);
    // Shares its table and script classes with otSSMySQLComp, the opposite direction; only the
    // compare class differs.
    case otMySQLSSComp:
        return SchemaKind(TSQLSvrLoadOptions::StaticClass(), TSSMySQLTableOptions::StaticClass(),
                          TMySQLSSCompareOptions::StaticClass(), nullptr, TSSMySQLScriptOptions::StaticClass(),
                          TSSMySQLScriptOptions::StaticClass(), true);
    case otMySQLOraComp:
        return SchemaKind(TMySQLOraLoadOptions::StaticClass(), TMySQLOraTableOptions::StaticClass(),
                          TMySQLOraCompareOptions::StaticClass(), nullptr, TMyOraScriptOptions::StaticClass(),
                          TMyOraScriptOptions::StaticClass(), true);
    // The mixed data kinds use the SQL Server classes throughout, so the type lists for mapping
    // and comparing are those of SQL Server whatever the other side is.
    case otSSDataComp:
    case otSSOraDataComp:
    case otSSMySQLDataComp:
        return DataKind(TSQLSvrLoadOptions::StaticClass(), TSQLSvrScriptOptions::StaticClass(),
                        TSQLSvrDataMapOptions::StaticClass(), TSQLDataCompareOptions::StaticClass(),
                        TSQLSvrDataScriptOptions::StaticClass(), TSQLSvrTableOptions::StaticClass(),
                        TSQLSvrCompareOptions::StaticClass());
    case otOraDataComp:
    case otOraMySQLDataComp:
        return DataKind(TMySQLOraLoadOptions::StaticClass(), TOraScriptOptions::StaticClass(),
                        TOraDataMapOptions::StaticClass(), TOraDataCompareOptions::StaticClass(),
                        TOraDataScriptOptions::StaticClass(), TOraTableOptions::StaticClass(),
                        TOraCompareOptions::StaticClass());
    // The internal compare options are the general base class here, not TMySQLCompareOptions.
    case otMySQLDataComp:
        return DataKind(TMySQLLoadOptions::StaticClass(), TMySQLScriptOptions::StaticClass(),
                        TMySQLDataMapOptions::StaticClass(), TMySQLDataCompareOptions::StaticClass(),
                        TMySQLDataScriptOptions::StaticClass(), TMySQLTableOptions::StaticClass(),
                        TBaseCompareOptions::StaticClass());
    // Reached by otNone, among others: a set cannot be switched to it through WriteOptionsType.
    default:
        throw EZelvoError(QStringLiteral("options not defined for this type"));
    }
}

// An option object of Class (a T) with its built-in defaults; null when Class is null.
template <class T> std::unique_ptr<T> MakeOptions(TClassRef Class, bool IsViewOptions) {
    // Null is the normal answer for a family that the kind does not have, so users of the option
    // objects have to test for it.
    if (!Class) return nullptr;
    std::unique_ptr<TPersistent> Made = Class->Create();
    // Create returns the general base type. The composition has to name a class derived from T, or
    // the cast gives null.
    T* Typed = dynamic_cast<T*>(Made.get());
    Q_ASSERT(Typed);
    // Ownership passes from Made to Result. The release waits until the cast is done, so that Made
    // still owns the object up to that point.
    Made.release();
    std::unique_ptr<T> Result(Typed);
    // The view flag first: it changes help texts and a default.
    Result->SetIsViewOptions(IsViewOptions);
    Result->LoadDefaults();
    return Result;
}

// The global option sets, one per kind that has a file. Workers make option objects too: every use holds Lock,
// which the thread reading a global file holds again while the sets it makes ask for their defaults.
struct TGlobalCache {
    std::recursive_mutex Lock;
    // False until RegisterOptionClasses has filled the slots. While it is false,
    // LoadExternalDefaults and SaveExternalDefaults return at once and do not touch Sets, whose
    // slots may be null.
    bool Ready = false;
    // While a global file is read, the set being read takes built-in defaults only.
    bool Reading = false;
    // Indexed by the kind itself, hence one more than the highest kind. Slots below otSSView stay
    // null.
    std::array<std::unique_ptr<TOptions>, otOraSSComp + 1> Sets;
};

TGlobalCache& GlobalCache() {
    // Created on first use; the language guarantees that this happens once, even when several
    // threads arrive together.
    static TGlobalCache Cache;
    return Cache;
}

const char* const RootName = "SQLZelvoOptions";

// The file that kind 16 shared with kind 10 before it had its own; it is still read when the own file is missing.
const QString SharedOraSSFileName = QStringLiteral("Zelvo_GO_SOComp.xml");

// Adds a separator only where none is present: "/opts" and "/opts/" both give "/opts/name.xml". An
// empty folder would give a path at the root, so the callers rule it out first.
QString InFolder(const QString& Folder, const QString& FileName) {
    QString Path = Folder;
    if (!Path.endsWith(QLatin1Char('/')) && !Path.endsWith(QDir::separator())) Path += QLatin1Char('/');
    return Path + FileName;
}

// The option set a global file holds; null when the file is missing, damaged or not an option set.
std::unique_ptr<TOptions> ReadGlobalFile(const QString& Path) {
    TGlobalCache& Cache = GlobalCache();
    std::lock_guard Guard(Cache.Lock);
    // The set being read creates its objects when its kind is set, and that asks for global
    // defaults again. The cached set does not count as loaded yet, so without this flag the same
    // file would be opened again and again.
    Cache.Reading = true;
    std::unique_ptr<TOptions> Result;
    try {
        TBaseXML Xml;
        if (Xml.LoadFile(Path)) {
            const pugi::xml_node Root = Xml.Start(QString::fromLatin1(RootName));
            auto Read = std::make_unique<TOptions>();
            // The set counts only if the root element exists, the load succeeds and a kind was
            // found. Read is handed over as the last step, so a failure before that leaves Result
            // null.
            if (Root && Xml.ObjectLoad(Root, Read.get()) && Read->OptionsType() != otNone) Result = std::move(Read);
        }
    } catch (const std::exception&) {
        // A damaged global file only means the built-in defaults apply.
        Result.reset();
    }
    // Stands after the catch block so that a damaged file clears the flag too; otherwise later
    // sets would get no global defaults.
    Cache.Reading = false;
    return Result;
}

} // namespace

// A new set has no option objects; they appear when WriteOptionsType is given a kind.
TOptions::TOptions() = default;
TOptions::~TOptions() = default;

// Pointers obtained earlier from the Read methods are invalid after this. The allowed list and the
// three internal flags are not touched; WriteOptionsType clears them itself.
void TOptions::FreeOptionObjects() {
    FDataMapOptions.reset();
    FDataScriptOptions.reset();
    FScriptOptions.reset();
    FDataCompareOptions.reset();
    FCompareOptions.reset();
    FLoadOptions.reset();
    FTableOptions.reset();
    FDisplayOptions.reset();
    FInternalScriptOptions.reset();
    FInternalTableOptions.reset();
    FInternalCompareOptions.reset();
    FDataExportOptions.reset();
}

// Expects FOptionsType and FIsViewOptions to be set already. An unknown kind throws in the first
// line, before any object is made.
void TOptions::CreateOptionObjects() {
    const TComposition C = CompositionOf(FOptionsType);
    const bool View = FIsViewOptions;
    // For otSSView both parts are true, so table and compare options are built for a view. For
    // otOraView the kind does not follow the flag, so they are built as for a compare.
    const bool TableCompareView = C.TableCompareFollowView && View;
    // Every object starts from its built-in defaults and help entries: global defaults hold only the published
    // options, and an object left without them would compare what its kind must ignore and show no help.
    FLoadOptions = MakeOptions<TBaseLoadOptions>(C.Load, View);
    FTableOptions = MakeOptions<TBaseTableOptions>(C.Table, TableCompareView);
    FCompareOptions = MakeOptions<TBaseCompareOptions>(C.Compare, TableCompareView);
    // Display options exist for view kinds alone, yet they are built with the flag off, like the
    // script and data objects.
    FDisplayOptions = MakeOptions<TBaseViewOptions>(C.Display, false);
    FScriptOptions = MakeOptions<TScriptOptions>(C.Script, false);
    FInternalScriptOptions = MakeOptions<TScriptOptions>(C.InternalScript, false);
    FDataMapOptions = MakeOptions<TBaseDataMapOptions>(C.DataMap, false);
    FDataCompareOptions = MakeOptions<TBaseDataCompareOptions>(C.DataCompare, false);
    FDataScriptOptions = MakeOptions<TBaseDataScriptOptions>(C.DataScript, false);
    FDataExportOptions = MakeOptions<TBaseDataExportOptions>(C.DataExport, false);
    FInternalTableOptions = MakeOptions<TBaseTableOptions>(C.InternalTable, false);
    FInternalCompareOptions = MakeOptions<TBaseCompareOptions>(C.InternalCompare, false);
    FAllowedList = *C.AllowedList;
    // The three flags move together. For a schema kind they are false, so ReadScriptOptions
    // returns the plain object, which is null for the view kinds.
    FUseInternalScriptOptions = C.DataKind;
    FUseInternalTableOptions = C.DataKind;
    FUseInternalCompareOptions = C.DataKind;
}

void TOptions::WriteOptionsType(TOptionsType Value) {
    // Setting the same kind again keeps the objects and the values in them; it is no way to reset
    // a set to its defaults.
    if (Value == FOptionsType) return;
    FOptionsType = Value;
    // The old objects go first, so that nothing of the former kind is left if the new one throws.
    FreeOptionObjects();
    FAllowedList.clear();
    FUseInternalScriptOptions = FUseInternalTableOptions = FUseInternalCompareOptions = false;
    // Depends on the view kinds being numbered in one unbroken run from otSSView to otMySQLView.
    // It has to be set before CreateOptionObjects, which passes it on.
    FIsViewOptions = Value >= otSSView && Value <= otMySQLView;
    CreateOptionObjects(); // throws for the kinds without option objects
    // The objects hold their built-in defaults by now; a global file, where there is one, is
    // copied over them.
    LoadDefaults();
}

// The Azure flags are handed on at each read, so a change to them reaches the table options the
// next time these are fetched here. Use this method rather than the fields, which also leave open
// which of the two objects applies. The result is null before a kind is set.
TBaseTableOptions* TOptions::ReadTableOptions() const {
    TBaseTableOptions* Result = FUseInternalTableOptions ? FInternalTableOptions.get() : FTableOptions.get();
    if (Result) {
        Result->SetAzureActive(FAzureActive);
        Result->SetAzure12Active(FAzure12Active);
    }
    return Result;
}

TBaseCompareOptions* TOptions::ReadCompareOptions() const {
    return FUseInternalCompareOptions ? FInternalCompareOptions.get() : FCompareOptions.get();
}

// Null for the view kinds, which have an internal script object but do not use it here.
TScriptOptions* TOptions::ReadScriptOptions() const {
    return FUseInternalScriptOptions ? FInternalScriptOptions.get() : FScriptOptions.get();
}

void TOptions::Assign(const TPersistent* Source) {
    // The kind has to be taken over first: it creates the option objects that the base version
    // then copies values into. With a source that is not a TOptions, only the base version runs.
    if (const TOptions* Other = As<TOptions>(Source)) WriteOptionsType(Other->OptionsType());
    TBaseOptions::Assign(Source);
}

// Passes the level on to the option objects that exist. Table, compare and script options come
// through the Read methods, so in a data kind it is the internal ones that get it.
void TOptions::WriteSourceOriginalLevel(int Value) {
    TBaseOptions::WriteSourceOriginalLevel(Value);
    for (TBaseOptions* Each : std::initializer_list<TBaseOptions*>{
             FLoadOptions.get(), ReadTableOptions(), ReadCompareOptions(), FDisplayOptions.get(), ReadScriptOptions(),
             FDataMapOptions.get(), FDataCompareOptions.get(), FDataScriptOptions.get()})
        if (Each) Each->WriteSourceOriginalLevel(Value);
}

// Works like WriteSourceOriginalLevel and covers the same objects; a change to one list belongs in
// the other too.
void TOptions::WriteTargetOriginalLevel(int Value) {
    TBaseOptions::WriteTargetOriginalLevel(Value);
    for (TBaseOptions* Each : std::initializer_list<TBaseOptions*>{
             FLoadOptions.get(), ReadTableOptions(), ReadCompareOptions(), FDisplayOptions.get(), ReadScriptOptions(),
             FDataMapOptions.get(), FDataCompareOptions.get(), FDataScriptOptions.get()})
        if (Each) Each->WriteTargetOriginalLevel(Value);
}

void TOptions::LoadDefaults() {
    // Either the global defaults or the built-in ones are loaded here, not both. Missing global
    // defaults are no error.
    if (LoadExternalDefaults()) return;
    for (TBaseOptions* Each : std::initializer_list<TBaseOptions*>{
             FLoadOptions.get(), ReadTableOptions(), ReadCompareOptions(), FDisplayOptions.get(), ReadScriptOptions(),
             FDataMapOptions.get(), FDataCompareOptions.get(), FDataScriptOptions.get(), FDataExportOptions.get()})
        if (Each) Each->LoadDefaults();
}

// Answers whether a property takes part in the compare, and one refusal is enough. For
// otSSDataComp the order is: list check of the internal compare options, load options, internal
// table options, internal compare options, data compare options.
bool TOptions::AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) {
    // Different names are allowed at once, without asking any option object.
    if (SourcePropName != TargetPropName) return true;
    // The compare options are asked twice, here about the list and below about the property
    // itself.
    if (TBaseCompareOptions* Compare = ReadCompareOptions())
        if (!Compare->AllowListCompare(SourcePropName, TargetPropName, ListName)) return false;
    bool Result = true;
    for (TBaseOptions* Each :
         std::initializer_list<TBaseOptions*>{FLoadOptions.get(), ReadTableOptions(), ReadCompareOptions()}) {
        if (!Each) continue;
        // The flags are set before the question because the answer may depend on them; only the
        // table options got them when they were fetched.
        Each->SetAzureActive(FAzureActive);
        Each->SetAzure12Active(FAzure12Active);
        Result = Each->AllowCompare(SourcePropName, TargetPropName, ListName);
        if (!Result) return false;
    }
    // Asked last and only when nothing has refused so far, so its answer is final. Schema kinds
    // have no such object and return true here.
    if (FDataCompareOptions) {
        FDataCompareOptions->SetAzureActive(FAzureActive);
        FDataCompareOptions->SetAzure12Active(FAzure12Active);
        Result = FDataCompareOptions->AllowCompare(SourcePropName, TargetPropName, ListName);
    }
    return Result;
}

// A value without a case gives an empty string, while otNone has a text of its own.
QString TOptions::OptionTypeAsText(TOptionsType Kind) {
    switch (Kind) {
    case otNone:
        return QStringLiteral("Type of options is not defined");
    case otSSView:
        return QStringLiteral("SQL Server View");
    case otOraView:
        return QStringLiteral("Oracle View");
    case otMySQLView:
        return QStringLiteral("MySQL View");
    case otSSComp:
        return QStringLiteral("SQL Server Compare");
    case otOraComp:
        return QStringLiteral("Oracle Compare");
    case otMySQLComp:
        return QStringLiteral("MySQL Compare");
    case otSSDataComp:
        return QStringLiteral("SQL Server Data Compare");
    case otOraDataComp:
        return QStringLiteral("Oracle Data Compare");
    case otMySQLDataComp:
        return QStringLiteral("MySQL Data Compare");
    case otSSOraComp:
        return QStringLiteral("SQL Server and Oracle Compare");
    case otSSMySQLComp:
        return QStringLiteral("SQL Server and MySQL Compare");
    case otOraMySQLComp:
        return QStringLiteral("Oracle and MySQL Compare");
    case otSSOraDataComp:
        return QStringLiteral("SQL Server and Oracle Data Compare");
    case otSSMySQLDataComp:
        return QStringLiteral("SQL Server and MySQL Data Compare");
    case otOraMySQLDataComp:
        return QStringLiteral("Oracle and MySQL Data Compare");
    case otOraSSComp:
        return QStringLiteral("Oracle Compare and SQL Server Compare");
    default:
        return QString();
    }
}

QString TOptions::OptionTypeAsText() const {
    return OptionTypeAsText(FOptionsType);
}

// The name is matched whole and with its case: for otSSComp "TableOptions" is allowed, while
// "Table" and "DisplayOptions" are not. A set without a kind has an empty list and allows nothing.
bool TOptions::ThisOptionAllowed(const QString& OptionName) const {
    return FAllowedList.contains(QLatin1Char(',') + OptionName + QLatin1Char(','));
}

// Carries five values from the data script options to the script options in use, which for a data
// kind are the internal ones. Schema kinds have no data script options, so nothing happens. It is
// a one-time copy: later changes to the data script options need another call.
void TOptions::CopyDataScriptToScript() {
    TScriptOptions* Script = ReadScriptOptions();
    if (!FDataScriptOptions || !Script) return;
    Script->SetTransactionIsolation(FDataScriptOptions->TransactionIsolation());
    Script->SetStopOnErrors(FDataScriptOptions->StopOnErrors());
    Script->SetPreScript(FDataScriptOptions->PreScript());
    Script->SetPostScript(FDataScriptOptions->PostScript());
    Script->SetIndentSpaces(FDataScriptOptions->IndentSpaces());
}

// An empty name marks a kind without a global file, and loading and saving both stop on it. The
// names have to stay distinct and stable: after a change, defaults saved under the old name are no
// longer read.
QString TOptions::GlobalFileName(TOptionsType Kind) {
    switch (Kind) {
    case otSSView:
        return QStringLiteral("Zelvo_GO_SSView.xml");
    case otOraView:
        return QStringLiteral("Zelvo_GO_ORView.xml");
    case otMySQLView:
        return QStringLiteral("Zelvo_GO_MYView.xml");
    case otSSComp:
        return QStringLiteral("Zelvo_GO_SSComp.xml");
    case otOraComp:
        return QStringLiteral("Zelvo_GO_ORComp.xml");
    case otMySQLComp:
        return QStringLiteral("Zelvo_GO_MYComp.xml");
    case otSSDataComp:
        return QStringLiteral("Zelvo_GO_SSDComp.xml");
    case otOraDataComp:
        return QStringLiteral("Zelvo_GO_ORDComp.xml");
    case otMySQLDataComp:
        return QStringLiteral("Zelvo_GO_MYDComp.xml");
    case otSSOraComp:
        return QStringLiteral("Zelvo_GO_SOComp.xml");
    case otSSMySQLComp:
        return QStringLiteral("Zelvo_GO_SMComp.xml");
    case otOraMySQLComp:
        return QStringLiteral("Zelvo_GO_OMComp.xml");
    case otSSOraDataComp:
        return QStringLiteral("Zelvo_GO_SODComp.xml");
    case otSSMySQLDataComp:
        return QStringLiteral("Zelvo_GO_SMDComp.xml");
    case otOraMySQLDataComp:
        return QStringLiteral("Zelvo_GO_OMDComp.xml");
    // Its own file: it used to share the SQL Server to Oracle file and each kind overwrote the other's defaults.
    case otOraSSComp:
        return QStringLiteral("Zelvo_GO_OSComp.xml");
    default:
        return QString();
    }
}

bool TOptions::LoadExternalDefaults() {
    TGlobalCache& Cache = GlobalCache();
    std::lock_guard Guard(Cache.Lock);
    const QString FileName = GlobalFileName(FOptionsType);
    // Ready ensures that the slot used below is filled, and a file name exists only for kinds
    // within the array, so the index needs no further check.
    if (!Cache.Ready || Cache.Reading || FExternalFolder.isEmpty() || FileName.isEmpty()) return false;
    // A reference, so that the assignment further down replaces the set in the cache itself.
    std::unique_ptr<TOptions>& Cached = Cache.Sets[FOptionsType];
    // The file is read on the first request and then served from memory. A missing file is not
    // remembered: the set stays unloaded and the next request looks for the file again.
    if (!Cached->IsLoaded()) {
        QStringList Paths{InFolder(FExternalFolder, FileName)};
        // The own file stands first in the list, so the shared one is read only if the own file
        // gives no set of this kind.
        if (FOptionsType == otOraSSComp) Paths << InFolder(FExternalFolder, SharedOraSSFileName);
        std::unique_ptr<TOptions> Read;
        for (const QString& Path : Paths) {
            Read = ReadGlobalFile(Path);
            // The shared file may hold the other kind: that is not ours.
            if (Read && Read->OptionsType() == FOptionsType) break;
            // Drops a set of the wrong kind, so that Read is null after the loop unless a path
            // matched.
            Read.reset();
        }
        if (!Read) return false;
        // Marked only after a successful read; this is what stops the next request from opening
        // the file again.
        Read->SetIsLoaded(true);
        Cached = std::move(Read);
    }
    // The values are copied into this set's own objects, so changing them later does not change
    // the cached defaults.
    CopyObjectProperties(Cached.get(), this);
    return true;
}

// Writes this set as the global defaults of its kind and updates the cache. The lock is held
// throughout, so no other thread can load these defaults halfway through.
bool TOptions::SaveExternalDefaults() {
    TGlobalCache& Cache = GlobalCache();
    std::lock_guard Guard(Cache.Lock);
    const QString FileName = GlobalFileName(FOptionsType);
    if (!Cache.Ready || FExternalFolder.isEmpty() || FileName.isEmpty()) return false;
    TBaseXML Xml;
    Xml.NewDocument();
    // The declaration has to be the first node of the document, so it is appended before the root.
    pugi::xml_node Declaration = Xml.IX().append_child(pugi::node_declaration);
    Declaration.append_attribute("version") = "1.0";
    Declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node Root = Xml.IX().append_child(RootName);
    if (Xml.ObjectSave(QString(), this, Root, false)) Xml.SaveToFile(InFolder(FExternalFolder, FileName));
    // Keeps the cache in step with this set, because LoadExternalDefaults copies from the cached
    // set as long as that counts as loaded.
    CopyObjectProperties(this, Cache.Sets[FOptionsType].get());
    return true;
}

void RegisterOptionClasses() {
    TGlobalCache& Cache = GlobalCache();
    std::lock_guard Guard(Cache.Lock);
    // A repeated call keeps the cached sets; only the class registration below runs again.
    if (!Cache.Ready) {
        for (int Kind = otSSView; Kind <= otOraSSComp; ++Kind) {
            auto Set = std::make_unique<TOptions>();
            // Creates the option objects of the kind and asks for global defaults on the way.
            // Ready is still false, so that request is turned down and the set keeps its built-in
            // values until a file is first needed. The request takes Lock a second time on this
            // thread.
            Set->WriteOptionsType(static_cast<TOptionsType>(Kind));
            Cache.Sets[Kind] = std::move(Set);
        }
        // Set after the loop, when every slot that a kind can index is filled. If a kind throws,
        // the cache stays switched off.
        Cache.Ready = true;
    }
    RegisterClasses({
        TBaseOptions::StaticClass(),
        TBaseLoadOptions::StaticClass(),
        TSQLSvrLoadOptions::StaticClass(),
        TBaseTableOptions::StaticClass(),
        TCustomSQLSvrTableOptions::StaticClass(),
        TSQLSvrTableOptions::StaticClass(),
        TBaseCompareOptions::StaticClass(),
        TSQLSvrCompareOptions::StaticClass(),
        TOraBaseCompareOptions::StaticClass(),
        TOraCompareOptions::StaticClass(),
        TSQLSvrTableViewOptions::StaticClass(),
        TBaseViewOptions::StaticClass(),
        TBaseScriptOptions::StaticClass(),
        TSQLSvrScriptOptions::StaticClass(),
        TOraViewOptions::StaticClass(),
        TBaseDataMapOptions::StaticClass(),
        TSQLSvrDataMapOptions::StaticClass(),
        TOraDataMapOptions::StaticClass(),
        TMySQLDataMapOptions::StaticClass(),
        TOraDataCompareOptions::StaticClass(),
        TMySQLDataCompareOptions::StaticClass(),
        TSQLDataCompareOptions::StaticClass(),
        TBaseDataCompareOptions::StaticClass(),
        TBaseDataExportOptions::StaticClass(),
        TSSMySQLTableOptions::StaticClass(),
        TOraTableOptions::StaticClass(),
        TOraTableViewOptions::StaticClass(),
        TMySQLCompareOptions::StaticClass(),
        TSSMySQLCompareOptions::StaticClass(),
        TSQLSvrViewOptions::StaticClass(),
        TScriptOptions::StaticClass(),
        TSSMySQLScriptOptions::StaticClass(),
        TOraScriptOptions::StaticClass(),
        TBaseDataScriptOptions::StaticClass(),
        TSQLSvrDataScriptOptions::StaticClass(),
        TMySQLDataScriptOptions::StaticClass(),
        TOraDataScriptOptions::StaticClass(),
        TOptions::StaticClass(),
        TMySQLScriptOptions::StaticClass(),
        TMySQLViewOptions::StaticClass(),
        TMySQLTableOptions::StaticClass(),
        TOraSSCompareOptions::StaticClass(),
        TSSOraCompareOptions::StaticClass(),
    });
}

// Switches the global defaults off and frees the sets under the same lock that their users hold,
// so none is freed while it is being copied. Sets made afterwards get the built-in defaults, and
// RegisterOptionClasses can fill the cache again.
void FreeGlobalOptionsCache() {
    TGlobalCache& Cache = GlobalCache();
    std::lock_guard Guard(Cache.Lock);
    Cache.Ready = false;
    for (auto& Set : Cache.Sets)
        Set.reset();
}
