#include "core/project/xml_legacy.h"

#include "core/base/errors.h"
#include "core/crypto/cipher_manager.h"
#include "core/crypto/cipher_text.h"
#include "core/crypto/hash_manager.h"
#include "core/options/compare_options.h"
#include "core/options/data_compare_options.h"
#include "core/options/data_map_options.h"
#include "core/options/data_script_options.h"
#include "core/options/load_options.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/options/table_options.h"
#include "core/project/base_project.h"
#include "core/project/project_factory.h"
#include "core/settings/base_connection.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QThread>

// ---- options

const QStringList& TZelvoOptions::ObjectKinds() {
    static const QStringList Kinds = {QStringLiteral("Tables"),
                                      QStringLiteral("Views"),
                                      QStringLiteral("Procedures"),
                                      QStringLiteral("Triggers"),
                                      QStringLiteral("Functions"),
                                      QStringLiteral("Defaults"),
                                      QStringLiteral("Rules"),
                                      QStringLiteral("UDTs"),
                                      QStringLiteral("Users"),
                                      QStringLiteral("Roles"),
                                      QStringLiteral("Catalogs"),
                                      QStringLiteral("Diagrams"),
                                      QStringLiteral("Permissions"),
                                      QStringLiteral("Properties"),
                                      QStringLiteral("Synonyms"),
                                      QStringLiteral("Assemblies"),
                                      QStringLiteral("XMLSchemaCollections"),
                                      QStringLiteral("MessageTypes"),
                                      QStringLiteral("Contracts"),
                                      QStringLiteral("Queues"),
                                      QStringLiteral("Services"),
                                      QStringLiteral("Routes"),
                                      QStringLiteral("RemoteServiceBindings"),
                                      QStringLiteral("Schemas"),
                                      QStringLiteral("PartitionFunctions"),
                                      QStringLiteral("PartitionSchemes"),
                                      QStringLiteral("Certificates"),
                                      QStringLiteral("AsymmetricKeys"),
                                      QStringLiteral("SymmetricKeys"),
                                      QStringLiteral("EventNotifications"),
                                      QStringLiteral("Sequences"),
                                      QStringLiteral("Packages"),
                                      QStringLiteral("Stoplists"),
                                      QStringLiteral("PlanGuides"),
                                      QStringLiteral("BrokerPriorities")};
    return Kinds;
}

TZelvoOptions::TZelvoOptions() {
    SetDefaults();
}

void TZelvoOptions::SetDefaults() {
    FObjectFlags.clear();
    FFlags.clear();
    for (const QString& Kind : ObjectKinds())
        FObjectFlags.insert(Kind, true);
    for (const char* Name :
         {"IgnoreDefaultNames", "IgnoreFileGroups", "IgnoreFulltextIndexes", "IgnoreComments", "IgnoreCRLF",
          "IgnoreTabs", "IgnoreSpaces", "IgnoreCase", "IgnoreTimestamps", "DisableForeignKeys", "DisableTriggers",
          "DisableIndexesAndConstraints", "CompareOwners", "IgnoreObjectNameCase"})
        FFlags.insert(QLatin1String(Name), true);
    SortColsBy = 0;
    ConnectionTimeout = 60;
    CommandTimeout = 600;
    RowDeliminiter = ColumnDeliminiter = TextQualifier = SaveFormat = 0;
    DisplayFilters.clear();
    DataScriptHeader.clear();
    ScriptHeader.clear();
    OwnerMapping.clear();
    SchemaSelection.clear();
}

// ---- reading the document

using namespace XMLLegacy;

namespace {

class EV5ReadError : public EZelvoError {
public:
    using EZelvoError::EZelvoError;
};

bool NameIs(pugi::xml_node Node, QLatin1String Name) {
    return Node.type() == pugi::node_element && QString::fromUtf8(Node.name()).compare(Name, Qt::CaseInsensitive) == 0;
}

// Depth-first in document order below Base (the document when Base is empty), Base itself excluded.
pugi::xml_node FindChildNode(pugi::xml_node Base, QLatin1String Name) {
    pugi::xml_node Cur = Base.first_child();
    while (Cur) {
        if (NameIs(Cur, Name)) return Cur;
        if (Cur.first_child()) {
            Cur = Cur.first_child();
            continue;
        }
        while (Cur && Cur != Base && !Cur.next_sibling())
            Cur = Cur.parent();
        if (!Cur || Cur == Base) break;
        Cur = Cur.next_sibling();
    }
    return {};
}

pugi::xml_node FindChildNode(pugi::xml_node Base, const char* Name) {
    return FindChildNode(Base, QLatin1String(Name));
}

bool IsTextElement(pugi::xml_node Node) {
    if (!Node) return false;
    for (pugi::xml_node c : Node.children())
        if (c.type() != pugi::node_pcdata && c.type() != pugi::node_cdata) return false;
    return true;
}

// The element's text with its line ends as CR LF; empty for a missing or not-text element.
QString RawText(pugi::xml_node Node) {
    if (!IsTextElement(Node)) return QString();
    QString T = QString::fromUtf8(Node.text().get());
    T.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    T.replace(u'\r', u'\n');
    T.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return T;
}

QString Text(pugi::xml_node Node) {
    QString T = RawText(Node);
    T.remove(QLatin1String("\r\n"));
    return T;
}

bool ParseBool(const QString& T, bool& Ok) {
    Ok = true;
    const QString S = T.trimmed();
    if (S.compare(u"true", Qt::CaseInsensitive) == 0) return true;
    if (S.compare(u"false", Qt::CaseInsensitive) == 0) return false;
    const double D = S.toDouble(&Ok);
    return Ok && D != 0;
}

int ParseInt(const QString& T, bool& Ok) {
    const QString S = T.trimmed();
    if (S.startsWith(u'$')) return S.mid(1).toInt(&Ok, 16);
    if (S.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) return S.mid(2).toInt(&Ok, 16);
    return S.toInt(&Ok, 10);
}

// Outside the options section a value that cannot be read ends the load.
bool ReadBool(pugi::xml_node Base, const char* Name, bool Default) {
    const pugi::xml_node N = FindChildNode(Base, Name);
    if (!N) return Default;
    const QString T = Text(N);
    if (T.isEmpty()) return Default;
    bool Ok = false;
    const bool V = ParseBool(T, Ok);
    if (!Ok) throw EV5ReadError(QStringLiteral("'%1' is not a valid Boolean value for %2").arg(T, QLatin1String(Name)));
    return V;
}

int ReadInt(pugi::xml_node Base, const char* Name, int Default) {
    const pugi::xml_node N = FindChildNode(Base, Name);
    if (!N) return Default;
    const QString T = Text(N);
    if (T.isEmpty()) return Default;
    bool Ok = false;
    const int V = ParseInt(T, Ok);
    if (!Ok) throw EV5ReadError(QStringLiteral("'%1' is not a valid integer value for %2").arg(T, QLatin1String(Name)));
    return V;
}

QString ReadText(pugi::xml_node Base, const char* Name) {
    return Text(FindChildNode(Base, Name));
}

// Every sibling from the first item on whose name is the item name.
template <typename Fn> void ForEachItem(pugi::xml_node List, const char* ItemName, Fn&& Handle) {
    if (!List) return;
    const pugi::xml_node First = FindChildNode(List, ItemName);
    for (pugi::xml_node N = First; N; N = N.next_sibling())
        if (NameIs(N, QLatin1String(ItemName))) Handle(N);
}

pugi::xml_attribute Attr(pugi::xml_node Node, std::initializer_list<const char*> Names) {
    for (const char* Name : Names)
        if (pugi::xml_attribute A = Node.attribute(Name)) return A;
    return {};
}

// A Delphi-style date-time format in Qt's form: letters it knows become Qt's, every other character is literal.
QString QtTimeFormat(const QString& F) {
    QString Out;
    auto Lit = [&](QString S) { Out += u'\'' + S.replace(u'\'', QLatin1String("''")) + u'\''; };
    bool AfterHour = false;
    for (qsizetype i = 0; i < F.size();) {
        const QChar C = F[i].toLower();
        qsizetype Run = 1;
        while (i + Run < F.size() && F[i + Run].toLower() == C)
            ++Run;
        if (F[i] == u'"' || F[i] == u'\'') {
            const QChar Q = F[i];
            const qsizetype End = F.indexOf(Q, i + 1);
            Lit(F.mid(i + 1, End < 0 ? -1 : End - i - 1));
            i = End < 0 ? F.size() : End + 1;
            continue;
        }
        if (C == u'y')
            Out += Run >= 3 ? QLatin1String("yyyy") : QLatin1String("yy");
        else if (C == u'm')
            Out += AfterHour ? QLatin1String("mm") : (Run >= 2 ? QLatin1String("MM") : QLatin1String("M"));
        else if (C == u'd')
            Out += Run >= 2 ? QLatin1String("dd") : QLatin1String("d");
        else if (C == u'h')
            Out += Run >= 2 ? QLatin1String("HH") : QLatin1String("H");
        else if (C == u'n')
            Out += Run >= 2 ? QLatin1String("mm") : QLatin1String("m");
        else if (C == u's')
            Out += Run >= 2 ? QLatin1String("ss") : QLatin1String("s");
        else
            Lit(F.mid(i, Run));
        if (C.isLetter()) AfterHour = C == u'h';
        i += Run;
    }
    return Out;
}

QString DefaultScriptFileName() {
    return QDateTime::currentDateTime().toString(QStringLiteral("MMddyyHHmmss")) + QStringLiteral("script.sql");
}

} // namespace

TXML_V5_Project::TXML_V5_Project(QObject* AOwner) : FOwner(AOwner), FZelvoOptions(std::make_unique<TZelvoOptions>()) {}

TXML_V5_Project::~TXML_V5_Project() {
    ClearAll();
}

void TXML_V5_Project::ClearAll() {
    ConnectionItems.clear();
    StructureComparison = TStructureComparison();
    Data.reset();
    ReportItems.clear();
    EmailItems.clear();
    RFileNames = {};
    FVersion.clear();
    LoadPosition = 0;
    if (FZelvoOptions) FZelvoOptions->SetDefaults();
}

bool TXML_V5_Project::LoadFile(const QString& FileName) {
    ClearAll();
    ProjectFileName = FileName;
    try {
        if (FileName.isEmpty() || !QFileInfo(FileName).isFile()) return false;
        if (!TBaseXML::LoadFile(FileName)) return false;
        LoadFileData();
        return true;
    } catch (const EZelvoError& E) {
        // The caller says the file cannot be loaded; the reason goes to the log.
        LogSkipped("reading an old project file", E);
        return false;
    }
}

QString TXML_V5_Project::ResolveRandomFileName(int Index) {
    QThread::msleep(13);
    QString Result = DefaultScriptFileName();
    const QString IndexText = QString::number(Index);
    // The first table entry with any attribute of that value.
    pugi::xml_node Entry;
    for (pugi::xml_node N = FindChildNode(IX(), "CFGRANDOMFILE"); N && !Entry;) {
        for (pugi::xml_attribute A : N.attributes())
            if (QString::fromUtf8(A.value()).compare(IndexText, Qt::CaseInsensitive) == 0) Entry = N;
        if (Entry) break;
        // the next one in document order
        pugi::xml_node Next;
        for (pugi::xml_node Up = N; Up && !Next; Up = Up.parent())
            for (pugi::xml_node S = Up.next_sibling(); S && !Next; S = S.next_sibling())
                Next = NameIs(S, QLatin1String("CFGRANDOMFILE")) ? S : FindChildNode(S, "CFGRANDOMFILE");
        N = Next;
    }
    if (!Entry) return Result;
    const pugi::xml_attribute IdAttr = Attr(Entry, {"ID", "id", "Id"});
    if (!IdAttr || QString::fromUtf8(IdAttr.value()) != IndexText) return Result;
    QString Folder = QString::fromUtf8(Attr(Entry, {"DIR", "dir", "Dir"}).value());
    if (Folder.size() > 500) Folder.clear();
    if (Folder.isEmpty()) Folder = DefaultPath;
    if (!Folder.isEmpty() && !Folder.endsWith(u'/')) Folder += u'/';
    if (!Folder.isEmpty() && !QDir(Folder).exists()) Folder.clear();
    bool Ok = false;
    const int Id = IndexText.toInt(&Ok);
    if (!Ok || Id < 0 || Id > 9) return Result;
    QString Format = QString::fromUtf8(Entry.text().get());
    Format.remove(u'\n');
    const QString Name = Format.isEmpty() || Format.size() >= 256
                             ? DefaultScriptFileName()
                             : QDateTime::currentDateTime().toString(QtTimeFormat(Format));
    RFileNames[size_t(Id)] = Folder + Name;
    return RFileNames[size_t(Id)];
}

QString TXML_V5_Project::ReadFileNameValue(pugi::xml_node Base, const char* Name) {
    const pugi::xml_node N = FindChildNode(Base, Name);
    if (!N) return QString();
    const QString T = Text(N);
    if (!T.isEmpty()) return T;
    const pugi::xml_node R = FindChildNode(N, "RANDOMFILE");
    if (!IsTextElement(R)) return QString();
    bool Ok = false;
    const int Index = Text(R).trimmed().toInt(&Ok);
    if (!Ok || Index < 0 || Index > 9) return QString();
    if (!RFileNames[size_t(Index)].isEmpty()) return RFileNames[size_t(Index)];
    return ResolveRandomFileName(Index);
}

void TXML_V5_Project::LoadOptions() {
    TZelvoOptions& O = *FZelvoOptions;
    O.SetDefaults();
    const pugi::xml_node Opt = FindChildNode(IX(), "Options");
    if (!Opt) return;
    // Values here are forgiving: the first one that cannot be read ends the section, the rest keep defaults.
    auto Value = [&](const char* Name, QString& Out) {
        const pugi::xml_node N = FindChildNode(Opt, Name);
        Out = Text(N);
        return !Out.isEmpty();
    };
    auto Bool = [&](const char* Name, auto&& Set) {
        QString T;
        if (!Value(Name, T)) return;
        bool Ok = false;
        const bool V = ParseBool(T.toUpper(), Ok);
        if (!Ok) throw EV5ReadError(QString());
        Set(V);
    };
    auto Flag = [&](const char* Name) { Bool(Name, [&](bool V) { O.SetFlag(QLatin1String(Name), V); }); };
    try {
        for (const char* Prefix : {"Compare", "Load"})
            for (const QString& Kind : TZelvoOptions::ObjectKinds()) {
                const QByteArray Name = QByteArray(Prefix) + Kind.toLatin1();
                Bool(Name.constData(), [&](bool V) { O.SetObjectFlag(Kind, V); });
            }
        Flag("PreserveColOrder");
        QString T;
        if (Value("SortColsBy", T)) {
            bool Ok = false;
            const int V = ParseInt(T.toUpper(), Ok);
            if (!Ok) throw EV5ReadError(QString());
            O.SortColsBy = V;
        }
        for (const char* Name : {"IgnoreDefaults",
                                 "IgnoreDefaultNames",
                                 "IgnoreBindings",
                                 "IgnoreIndexesAndConstraints",
                                 "IgnoreStatistics",
                                 "IgnoreCheckConstraints",
                                 "IgnoreForeignKeys",
                                 "IgnoreFillFactors",
                                 "IgnoreIndexAndConstraintNames",
                                 "IgnoreWithNoCheck",
                                 "IgnoreCollationOrder",
                                 "IgnoreFileGroups",
                                 "IgnoreFulltextIndexes",
                                 "IgnoreIdentitySettings",
                                 "IgnoreDataCompression",
                                 "IgnoreChangeTracking",
                                 "IgnoreLockEscalation",
                                 "IgnoreReplicationSettings",
                                 "IncludeWithValues",
                                 "IgnoreComments",
                                 "IgnoreCRLF",
                                 "IgnoreTabs",
                                 "IgnoreSpaces",
                                 "IgnoreCase",
                                 "IgnoreSETStatements",
                                 "DropAndRecreate"})
            Flag(Name);
        if (const pugi::xml_node N = FindChildNode(Opt, "ScriptHeader"); !Text(N).isEmpty())
            O.ScriptHeader = RawText(N);
        for (const char* Name :
             {"IgnoreDataCase", "IgnoreTimestamps", "IgnoreBlobs", "IgnoreGUIDs", "DisableForeignKeys",
              "DisableTriggers", "DisableIndexesAndConstraints", "ShowOnlyModifiedColumns", "MatchNullToEmptyString"})
            Flag(Name);
        if (const pugi::xml_node N = FindChildNode(Opt, "DataScriptHeader"); !Text(N).isEmpty())
            O.DataScriptHeader = RawText(N);
        Flag("CompareOwners");
        Flag("UseOwnerMapping");
        if (Value("OwnerMapping", T)) O.OwnerMapping = T.toUpper().split(u',', Qt::SkipEmptyParts);
        Flag("IgnoreObjectNameCase");
        Flag("LoadSystemDatabasesAndObjects");
        auto IntOr = [&](const char* Name, int Fallback, int& Out) {
            QString V;
            if (!Value(Name, V)) return;
            bool Ok = false;
            const int I = ParseInt(V, Ok);
            Out = Ok ? I : Fallback;
        };
        IntOr("ConnectionTimeout", 60, O.ConnectionTimeout);
        IntOr("CommandTimeout", 600, O.CommandTimeout);
        const pugi::xml_node Root = IX().document_element();
        if (FVersion != u"1.0") {
            IntOr("RowDeliminiter", 0, O.RowDeliminiter);
            IntOr("ColumnDeliminiter", 0, O.ColumnDeliminiter);
            IntOr("TextQualifier", 0, O.TextQualifier);
            if (const QString V = Text(FindChildNode(Root, "SaveFormat")); !V.isEmpty()) {
                bool Ok = false;
                const int I = ParseInt(V, Ok);
                O.SaveFormat = Ok ? I : 0;
            }
            O.DisplayFilters = Text(FindChildNode(Root, "DisplayFilters"));
            for (const char* Name :
                 {"DropAndRecreateTables", "AddUseInSchema", "AddUseInData", "AutoFixIncorrectNames"})
                Flag(Name);
        } else {
            auto Word = [&](const char* Name, pugi::xml_node Base, std::initializer_list<const char*> Words, int& Out) {
                const QString V = RawText(FindChildNode(Base, Name)).remove(QLatin1String("\r\n")).toLower();
                if (V.isEmpty()) return;
                int Index = 0;
                for (const char* W : Words) {
                    if (V == QLatin1String(W)) {
                        Out = Index;
                        return;
                    }
                    ++Index;
                }
            };
            Word("RowDeliminiter", Opt, {"{cr}{lf}", "{cr}", "{lf}", "semicolon", "comma", "tab", "vertical bar"},
                 O.RowDeliminiter);
            Word("ColumnDeliminiter", Opt, {"comma", " semicolon", " tab", " vertical bar"}, O.ColumnDeliminiter);
            Word("TextQualifier", Opt, {"double quote {\"}", "single quote {'}"}, O.TextQualifier);
            Word("SaveFormat", Root, {"ansi", "unicode"}, O.SaveFormat);
            O.DisplayFilters = Text(FindChildNode(Root, "DisplayFilters"));
        }
        ForEachItem(FindChildNode(Opt, "UserList"), "useritem", [&](pugi::xml_node N) {
            TSchemaSelectionItem Item;
            Item.UserName = ReadText(N, "username");
            bool Ok = false;
            const bool V = ParseBool(ReadText(N, "selected"), Ok);
            Item.Selected = Ok && V;
            O.SchemaSelection.push_back(Item);
        });
    } catch (const EV5ReadError& E) {
        // The values read so far stand.
        LogSkipped("reading the old project's options", E);
    }
}

void TXML_V5_Project::LoadFileData() {
    LoadPosition = 1;
    const pugi::xml_node Root = IX().document_element();
    const pugi::xml_node VersionNode = FindChildNode(Root, "Version");
    FVersion = VersionNode ? Text(VersionNode) : QString();
    if (FVersion.isEmpty()) FVersion = QStringLiteral("1.0");
    LoadPosition = 2;

    ForEachItem(FindChildNode(IX(), "Connections"), "LItem", [&](pugi::xml_node N) {
        TConnectionItem C;
        C.Side = ReadText(N, "Side");
        C.Connect = ReadText(N, "Connect");
        C.ServerName = ReadText(N, "ServerName");
        C.User = ReadText(N, "User");
        C.Database = ReadText(N, "Database");
        C.Offline = ReadText(N, "Offline");
        C.ServiceName = ReadText(N, "ServiceName");
        C.UseAs = ReadText(N, "UseAs");
        C.SchemaFile = ReadText(N, "SchemaFile");
        C.ServerType = ReadInt(N, "ServerType", 0);
        C.Port = ReadInt(N, "Port", 0);
        C.AuthMode = ReadInt(N, "AuthMode", 0);
        C.CompatibilityLevel = FindChildNode(N, "CompatibilityLevel") ? ReadInt(N, "CompatibilityLevel", -1)
                                                                      : ReadInt(N, "CompatabilityLevel", -1);
        const pugi::xml_node P = FindChildNode(N, "Password");
        const QString Pass = Text(P);
        if (!Pass.isEmpty()) {
            const QString Clear = QString::fromUtf8(P.attribute("Clear").value());
            C.PassIsClear = !Clear.isEmpty();
            if (Pass.startsWith(u'!') || Clear.isEmpty()) {
                try {
                    C.Password = DecodeV5Password(Pass);
                } catch (const EZelvoError&) {
                    C.Password.clear(); // imported as empty, so not saved
                }
            } else {
                C.Password = Pass;
            }
        }
        ConnectionItems.push_back(C);
    });
    LoadPosition = 7;

    LoadOptions();
    LoadPosition = 8;

    const pugi::xml_node S = FindChildNode(IX(), "Structure");
    TStructureComparison& SC = StructureComparison;
    if (S) {
        SC.SchemaA = ReadFileNameValue(S, "SchemaA");
        SC.SchemaB = ReadFileNameValue(S, "SchemaB");
        SC.Filename = ReadFileNameValue(S, "Filename");
        SC.FilenameAlt = ReadFileNameValue(S, "FilenameAlt");
        SC.Execute = ReadBool(S, "Execute", false);
        SC.ExecuteAlt = ReadBool(S, "ExecuteAlt", false);
        SC.Direction = ReadText(S, "Direction");
        SC.SelectAll = ReadBool(S, "SelectAll", true);
        SC.SelectModified = ReadBool(S, "SelectModified", true);
        SC.SelectMissing = ReadBool(S, "SelectMissing", true);
        SC.SelectAdded = ReadBool(S, "SelectAdded", true);
        ForEachItem(FindChildNode(S, "Selected"), "SItem", [&](pugi::xml_node N) {
            SC.Selected.push_back({ReadText(N, "Name"), ReadBool(N, "Update", true), ReadText(N, "Direction")});
        });
    }
    LoadPosition = 9;

    if (const pugi::xml_node D = FindChildNode(IX(), "Data")) {
        Data = std::make_unique<TData>();
        TData& X = *Data;
        X.StoreIdentical = ReadBool(D, "StoreIdentical", true);
        X.StoreModified = ReadBool(D, "StoreModified", true);
        X.StoreMissing = ReadBool(D, "StoreMissing", true);
        X.StoreAdded = ReadBool(D, "StoreAdded", true);
        X.Filename = ReadFileNameValue(D, "Filename");
        X.FilenameAlt = ReadFileNameValue(D, "FilenameAlt");
        X.Execute = ReadBool(D, "Execute", false);
        X.ExecuteAlt = ReadBool(D, "ExecuteAlt", false);
        X.ErrorMode = ReadInt(D, "ErrorMode", 0);
        X.Direction = ReadText(D, "Direction");
        X.SelectAll = ReadBool(D, "SelectAll", true);
        X.DisableForeignKeys = ReadBool(D, "DisableForeignKeys", true);
        X.DisableTriggers = ReadBool(D, "DisableTriggers", true);
        X.DisableIndexesAndConstraints = ReadBool(D, "DisableIndexesAndConstraints", true);
        X.IgnoreStructureErrors = ReadText(D, "IgnoreStructureErrors").compare(u"true", Qt::CaseInsensitive) == 0;
        ForEachItem(FindChildNode(D, "Selected"), "SItem", [&](pugi::xml_node N) {
            TSelectedData I;
            I.LeftItemName = ReadText(N, "LeftItemName");
            I.RightItemName = ReadText(N, "RightItemName");
            I.Key = ReadText(N, "Key");
            I.Columns = ReadText(N, "Columns");
            I.SelectedColumns = ReadText(N, "SelectedColumns");
            I.AllColumnsSelected = ReadBool(N, "AllColumnsSelected", false);
            I.InsertAll = ReadBool(N, "InsertAll", false);
            I.FilterA = ReadText(N, "FilterA");
            I.FilterB = ReadText(N, "FilterB");
            I.Update = ReadBool(N, "Update", true);
            I.UpdateModified = ReadBool(N, "UpdateModified", true);
            I.UpdateMissing = ReadBool(N, "UpdateMissing", true);
            I.UpdateAdded = ReadBool(N, "UpdateAdded", true);
            I.Direction = ReadText(N, "Direction");
            I.DisableForeignKeys = ReadBool(N, "DisableForeignKeys", true);
            I.DisableTriggers = ReadBool(N, "DisableTriggers", true);
            I.DisableIndexesAndConstraints = ReadBool(N, "DisableIndexesAndConstraints", true);
            X.Selected.push_back(I);
        });
    }
    LoadPosition = 10;

    const pugi::xml_node Reports = FindChildNode(IX(), "Reports");
    if (const pugi::xml_node First = FindChildNode(Reports, "RItem"); First && First.first_child()) {
        ForEachItem(Reports, "RItem", [&](pugi::xml_node N) {
            auto R = std::make_unique<TReport>();
            R->Name = ReadText(N, "Name");
            R->OutputType = ReadText(N, "OutputType");
            R->Side = ReadText(N, "Side");
            R->Filename = ReadFileNameValue(N, "Filename");
            auto Group = [&](const char* Element, std::initializer_list<const char*> Names, bool Default) {
                TReportFlags F;
                const pugi::xml_node G = FindChildNode(N, Element);
                for (const char* Name : Names)
                    F.Flags.insert(QLatin1String(Name), G ? ReadBool(G, Name, Default) : false);
                return std::pair{F, bool(G)};
            };
            R->TypeFilters = Group("TypeFilters",
                                   {"Tables",
                                    "Views",
                                    "Procedures",
                                    "Triggers",
                                    "Functions",
                                    "Defaults",
                                    "Rules",
                                    "UDTs",
                                    "Users",
                                    "Roles",
                                    "Catalogs",
                                    "Properties",
                                    "Diagrams",
                                    "Synonyms",
                                    "DDLTriggers",
                                    "Assemblies",
                                    "XMLSchemaCollections",
                                    "MessageTypes",
                                    "Contracts",
                                    "Queues",
                                    "Services",
                                    "Routes",
                                    "RemoteServiceBindings",
                                    "Schemas",
                                    "PartitionFunctions",
                                    "PartitionSchemes",
                                    "Certificates",
                                    "AsymmetricKeys",
                                    "SymmetricKeys",
                                    "EventNotifications",
                                    "Sequences",
                                    "Packages",
                                    "Stoplists",
                                    "PlanGuides",
                                    "BrokerPriorities"},
                                   false)
                                 .first;
            auto Optional = [&](const char* Element, std::initializer_list<const char*> Names, bool Default) {
                auto [F, Present] = Group(Element, Names, Default);
                return Present ? std::make_unique<TReportFlags>(F) : nullptr;
            };
            R->StatusFilters = Optional("StatusFilters", {"Identical", "Missing", "Additional", "Different"}, false);
            R->UpdateFilters = Optional("UpdateFilters", {"Added", "Deleted", "Modified", "Ignored"}, false);
            R->DetailFilters = Optional("DetailFilters",
                                        {"Columns", "PrimaryKeysAndIndexes", "Constraints", "ForeignKeys",
                                         "Permissions", "Properties", "FullTextIndexes", "Definitions"},
                                        true);
            R->StructureSetup = Optional("StructureSetup", {"SelectAll"}, true);
            if (const pugi::xml_node G = FindChildNode(N, "StructureSetup"))
                ForEachItem(FindChildNode(G, "Selected"), "SItem", [&](pugi::xml_node I) {
                    R->StructureSelected.push_back({ReadText(I, "Name"), ReadBool(I, "Selected", true)});
                });
            R->DataSetup = Optional(
                "DataSetup", {"SelectAll", "SpiltData", "Identical", "Missing", "Additional", "Different"}, true);
            if (const pugi::xml_node G = FindChildNode(N, "DataSetup"))
                ForEachItem(FindChildNode(G, "Selected"), "SItem", [&](pugi::xml_node I) {
                    R->DataSelected.push_back({ReadText(I, "Name"), ReadBool(I, "Selected", true)});
                });
            ReportItems.push_back(std::move(R));
        });
    }
    LoadPosition = 11;

    const pugi::xml_node Emails = FindChildNode(Root, "Emails");
    if (const pugi::xml_node First = FindChildNode(Emails, "EItem"); First && First.first_child()) {
        ForEachItem(Emails, "EItem", [&](pugi::xml_node N) {
            TEmail E;
            E.Host = ReadText(N, "Host");
            E.User = ReadText(N, "User");
            E.Password = ReadText(N, "Password");
            E.To = ReadText(N, "To");
            E.CC = ReadText(N, "CC");
            E.BCC = ReadText(N, "BCC");
            E.From = ReadText(N, "From");
            E.Subject = ReadText(N, "Subject");
            bool Ok = false;
            const int Port = ParseInt(ReadText(N, "Port"), Ok);
            E.Port = Ok ? Port : 25;
            E.ShowErrors = ReadBool(N, "ShowErrors", true);
            E.NotifyChanges = ReadBool(N, "NotifyChanges", true);
            E.NotifyScript = ReadBool(N, "NotifyScript", true);
            E.NotifyExecute = ReadBool(N, "NotifyExecute", true);
            E.NotifyErrors = ReadBool(N, "NotifyErrors", true);
            E.NotifyAlways = ReadBool(N, "NotifyAlways", true);
            E.Body = RawText(FindChildNode(N, "Body"));
            ForEachItem(FindChildNode(N, "Files"), "FItem",
                        [&](pugi::xml_node F) { E.Files.append(ReadFileNameValue(F, "Name")); });
            EmailItems.push_back(E);
        });
    }
    LoadPosition = 12;
}

// ---- conversion

namespace {

void FillConnection(TBaseConnection* C, const TConnectionItem& R, bool Oracle) {
    if (!C) return;
    C->WriteServerName(R.ServerName);
    C->WriteUserName(R.User);
    C->WritePassword(R.Password);
    C->WriteSavePassword(!R.Password.isEmpty());
    C->WriteSchemaToInclude(QString());
    C->WriteLoadType(Oracle ? ltOracle : ltSQLServer);
    C->WriteEncrypt(true);
    if (auto* S = dynamic_cast<TSQLConnection*>(C)) {
        S->WriteDatabase(R.Database);
        S->WriteUseWinAuth(R.User.isEmpty());
    } else if (auto* O = dynamic_cast<TOracleConnection*>(C)) {
        O->WriteConnectStyle(octBasic);
        O->WriteServiceName(R.ServiceName);
        O->Port = R.Port;
        O->WriteRole(R.AuthMode);
    }
}

void ConvertOptions(TOptions* Options, const TZelvoOptions& Z) {
    if (!Options) return;
    auto F = [&](const char* Name) { return Z.Flag(QLatin1String(Name)); };
    if (auto* L = dynamic_cast<TSQLSvrLoadOptions*>(Options->LoadOptions()))
        L->SetLoadSystemObjects(F("LoadSystemDatabasesAndObjects"));
    if (TBaseCompareOptions* C = Options->ReadCompareOptions()) {
        C->SetIgnoreComments(F("IgnoreComments"));
        C->SetIgnoreCRLF(F("IgnoreCRLF"));
        C->SetIgnoreTabs(F("IgnoreTabs"));
        C->SetIgnoreSpaces(F("IgnoreSpaces"));
        C->SetIgnoreScriptCase(F("IgnoreCase"));
        C->SetIgnoreObjectNameCase(F("IgnoreCase"));
        C->SetIgnoreFullTextIndexes(F("IgnoreFulltextIndexes"));
        // The older flags say what to compare; copied as they stand, the one exception being owners.
        C->SetIgnorePermissions(Z.ObjectFlag(QStringLiteral("Permissions")));
        if (dynamic_cast<TSQLSvrCompareOptions*>(C)) {
            C->SetIgnoreSET_Statements(F("IgnoreSETStatements"));
            C->SetIgnoreOwners(!F("CompareOwners"));
            C->SetIgnoreUsers(Z.ObjectFlag(QStringLiteral("Users")));
            C->SetIgnoreRoles(Z.ObjectFlag(QStringLiteral("Roles")));
            C->SetIgnoreCertificates(Z.ObjectFlag(QStringLiteral("Certificates")));
            C->SetIgnoreExtendedProperties(Z.ObjectFlag(QStringLiteral("Properties")));
        }
    }
    if (TBaseTableOptions* T = Options->ReadTableOptions()) {
        T->SetIgnoreCollation(F("IgnoreCollationOrder"));
        T->SetIgnoreDefaults(F("IgnoreDefaults"));
        T->SetIgnoreIndexesAndConstraints(F("IgnoreIndexesAndConstraints"));
        T->SetIgnoreIndexAndConstraintNames(F("IgnoreIndexAndConstraintNames"));
        T->SetIgnoreCheckConstraints(F("IgnoreCheckConstraints"));
        T->SetIgnoreForeignKeys(F("IgnoreForeignKeys"));
        if (dynamic_cast<TSQLSvrTableOptions*>(T)) {
            T->SetIgnoreBindings(F("IgnoreBindings"));
            T->SetIgnoreDefaultNames(F("IgnoreDefaultNames"));
            T->SetIgnoreFillFactors(F("IgnoreFillFactors"));
            T->SetIgnoreWithNOCHECK(F("IgnoreWithNoCheck"));
            T->SetIgnoreIdentitySettings(F("IgnoreIdentitySettings"));
            T->SetIgnoreDataCompression(F("IgnoreDataCompression"));
            T->SetIgnoreChangeTracking(F("IgnoreChangeTracking"));
            T->SetIgnoreLockEscalation(F("IgnoreLockEscalation"));
            T->SetIgnoreReplicationSettings(F("IgnoreReplicationSettings"));
            T->SetIgnoreStatistics(F("IgnoreStatistics"));
            T->SetIgnoreFileGroups(F("IgnoreFileGroups"));
            T->SetIncludeWithValues(F("IncludeWithValues"));
            T->SetIgnoreNotForReplication(F("IgnoreWithNoCheck"));
            T->SetIgnoreSTATISTICS__NORECOMPUTE(F("IgnoreWithNoCheck"));
            T->SetPreserveColumnOrder(F("PreserveColOrder"));
            T->SetSortColumnsBy(TSortColumnsBy(Z.SortColsBy & 0xFF));
        }
    }
    if (TScriptOptions* S = Options->ReadScriptOptions()) {
        S->SetDropAndRecreateTables(F("DropAndRecreate"));
        if (dynamic_cast<TSQLSvrScriptOptions*>(S)) S->SetAddUseInSchema(F("AddUseInSchema"));
    }
    if (TBaseDataMapOptions* M = Options->DataMapOptions()) {
        M->SetIgnoreObjectNameCase(F("IgnoreDataCase"));
        M->SetIgnoreTimestamps(F("IgnoreTimestamps"));
        M->SetIgnoreBinary(F("IgnoreBlobs"));
        if (auto* SM = dynamic_cast<TSQLSvrDataMapOptions*>(M)) SM->SetIgnoreGUID_Columns(F("IgnoreGUIDs"));
    }
    if (TBaseDataCompareOptions* D = Options->ReadDataCompareOptions()) {
        D->SetIgnoreCase(F("IgnoreDataCase"));
        D->SetMatchNull_toString(F("MatchNullToEmptyString"));
    }
    if (TBaseDataScriptOptions* D = Options->ReadDataScriptOptions()) {
        D->SetDisableForeignKeys(F("DisableForeignKeys"));
        D->SetDisableTriggers(F("DisableTriggers"));
        D->SetDisableIndexes_andConstraints(F("DisableIndexesAndConstraints"));
        if (auto* SD = dynamic_cast<TSQLSvrDataScriptOptions*>(D)) SD->SetAddUseDatabase_toScript(F("AddUseInData"));
    }
}

} // namespace

int TXML_V5_Project::ConvertToV6(std::unique_ptr<TBaseProject>& V6Project, TProjectType SuggestProjectType) {
    if (ConnectionItems.empty()) return 10;
    TProjectType Kind = ptNone;
    if (ConnectionItems.size() == 1 || SuggestProjectType == ptSchemaView)
        Kind = ptSchemaView;
    else if (SuggestProjectType == ptSchemaCompare || SuggestProjectType == ptDataCompare)
        Kind = SuggestProjectType;
    else
        return 11;
    if (CreateProjectOfType(Kind, V6Project) != psNone || !V6Project)
        throw EZelvoError(QStringLiteral("The project could not be created."));
    const QFileInfo Info(ProjectFileName);
    const QString FileName = Info.fileName();
    const qsizetype Dot = FileName.indexOf(u'.');
    V6Project->WriteProjectName(Dot < 0 ? FileName : FileName.left(Dot));
    const bool Oracle = Info.suffix().toLower() == u"hzn";
    const QString ClassName = Oracle ? QStringLiteral("TOracleConnection") : QStringLiteral("TSQLConnection");
    V6Project->WriteSourceType(ClassName);
    auto* Compare = dynamic_cast<TSchemaCompareProject*>(V6Project.get());
    if (Compare && V6Project->IsCompareProject()) Compare->WriteTargetType(ClassName);
    V6Project->CreateOptions();
    FillConnection(V6Project->ReadSourceConnection(), ConnectionItems[0], Oracle);
    if (Compare && V6Project->IsCompareProject() && ConnectionItems.size() > 1)
        FillConnection(Compare->ReadTargetConnection(), ConnectionItems[1], Oracle);
    ConvertOptions(V6Project->ReadOptions(), *FZelvoOptions);
    return 0;
}
