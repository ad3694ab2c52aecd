#pragma once

// Project files of the previous major version (".jvl" SQL Server, ".hzn" Oracle): read into plain records and
// an options object, then turned into a current project. Nothing is kept after the importer is freed.

#include "core/persist/base_xml.h"
#include "core/project/project_types.h"
#include "core/project/v5_password.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class QObject;
class TBaseProject;

struct TSchemaSelectionItem {
    QString UserName;
    bool Selected = false;
};

// The options section. Object-kind flags are kept by kind ("Tables", "Views", ...), shared by the Compare and
// Load elements; the other flags by their element name.
class TZelvoOptions {
public:
    TZelvoOptions();

    static const QStringList& ObjectKinds();
    void SetDefaults();
    bool ObjectFlag(const QString& Kind) const { return FObjectFlags.value(Kind, true); }
    void SetObjectFlag(const QString& Kind, bool Value) { FObjectFlags.insert(Kind, Value); }
    bool Flag(const QString& Name) const { return FFlags.value(Name, false); }
    void SetFlag(const QString& Name, bool Value) { FFlags.insert(Name, Value); }

    int SortColsBy = 0;
    int ConnectionTimeout = 60;
    int CommandTimeout = 600;
    int RowDeliminiter = 0;
    int ColumnDeliminiter = 0;
    int TextQualifier = 0;
    int SaveFormat = 0;
    QString DisplayFilters;
    QString DataScriptHeader;
    QString ScriptHeader;
    QStringList OwnerMapping;
    std::vector<TSchemaSelectionItem> SchemaSelection;

private:
    QHash<QString, bool> FObjectFlags;
    QHash<QString, bool> FFlags;
};

// The records of the older file, kept apart from the current classes of the same names.
namespace XMLLegacy {

struct TConnectionItem {
    QString Side, Connect, ServerName, User, Database, Offline, ServiceName, UseAs, SchemaFile;
    int ServerType = 0, Port = 0, AuthMode = 0;
    int CompatibilityLevel = -1;
    QString Password;
    bool PassIsClear = false;
};

struct TSelectedObject {
    QString Name;
    bool Update = true;
    QString Direction;
};

struct TStructureComparison {
    QString SchemaA, SchemaB, Filename, FilenameAlt, Direction;
    bool Execute = false, ExecuteAlt = false;
    bool SelectAll = true, SelectModified = true, SelectMissing = true, SelectAdded = true;
    std::vector<TSelectedObject> Selected;
};

struct TSelectedData {
    QString LeftItemName, RightItemName, Key, Columns, SelectedColumns, FilterA, FilterB, Direction;
    bool AllColumnsSelected = false, InsertAll = false;
    bool Update = true, UpdateModified = true, UpdateMissing = true, UpdateAdded = true;
    bool DisableForeignKeys = true, DisableTriggers = true, DisableIndexesAndConstraints = true;
};

struct TData {
    bool StoreIdentical = true, StoreModified = true, StoreMissing = true, StoreAdded = true;
    QString Filename, FilenameAlt, Direction;
    bool Execute = false, ExecuteAlt = false;
    int ErrorMode = 0;
    bool SelectAll = true;
    bool DisableForeignKeys = true, DisableTriggers = true, DisableIndexesAndConstraints = true;
    bool IgnoreStructureErrors = false;
    std::vector<TSelectedData> Selected;
};

struct TSelectedItem {
    QString Name;
    bool Selected = true;
};

// A report's optional groups: a flag per element name.
struct TReportFlags {
    QHash<QString, bool> Flags;
    bool Flag(const QString& Name) const { return Flags.value(Name, false); }
};

struct TReport {
    QString Name, OutputType, Side, Filename;
    TReportFlags TypeFilters;
    std::unique_ptr<TReportFlags> StatusFilters, UpdateFilters, DetailFilters;
    std::unique_ptr<TReportFlags> StructureSetup, DataSetup; // their SelectAll and the data switches
    std::vector<TSelectedItem> StructureSelected, DataSelected;
};

struct TEmail {
    QString Host, User, Password, To, CC, BCC, From, Subject, Body;
    int Port = 25;
    bool ShowErrors = true, NotifyChanges = true, NotifyScript = true, NotifyExecute = true, NotifyErrors = true,
         NotifyAlways = true;
    QStringList Files;
};

} // namespace XMLLegacy

class TXML_V5_Project : public TBaseXML {
public:
    explicit TXML_V5_Project(QObject* AOwner = nullptr);
    ~TXML_V5_Project();

    // False when the file does not exist or anything in it cannot be read.
    bool LoadFile(const QString& FileName);
    // 0 done, 10 no connections, 11 two or more connections and a kind that cannot hold them. Other failures throw.
    int ConvertToV6(std::unique_ptr<TBaseProject>& V6Project, TProjectType SuggestProjectType);
    void ClearAll();

    QString ProjectFileName;
    QString FVersion;
    int LoadPosition = 0;
    QString DefaultPath;
    std::array<QString, 10> RFileNames;
    TZelvoOptions* ZelvoOptions() const { return FZelvoOptions.get(); }
    std::vector<XMLLegacy::TConnectionItem> ConnectionItems;
    XMLLegacy::TStructureComparison StructureComparison;
    std::unique_ptr<XMLLegacy::TData> Data;
    std::vector<std::unique_ptr<XMLLegacy::TReport>> ReportItems;
    std::vector<XMLLegacy::TEmail> EmailItems;

    // The generated name of a file value that names a slot of the file's random-file table.
    QString ResolveRandomFileName(int Index);

private:
    void LoadFileData();
    void LoadOptions();
    QString ReadFileNameValue(pugi::xml_node Base, const char* Name);

    QObject* FOwner = nullptr;
    std::unique_ptr<TZelvoOptions> FZelvoOptions;
};
