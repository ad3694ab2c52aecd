#pragma once

// What the tabs ask of the HTML report builder. The builders live in reports/, which links ui/ and registers them
// by load type in its entry; nothing here knows them.

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class TBaseObject;
class TCompareResult;
class TProjectListItem;

struct TBasePrintOptions {
    bool IgnoreFilters = false;
    bool IgnoreChecked = false;
    bool AsHTML = true;
};

// One visible row of a compare tab's result tree, in the tree's order. Result is not owned and lives as long as the
// project's compare results.
struct TReportRow {
    QString Owner;
    QString Name;
    const TCompareResult* Result = nullptr;
    bool Checked = false;
};
using TReportRows = QList<TReportRow>;

// The answer of a report asked for while no builder is registered.
QString ReportsUnavailableText();

class IReportBuilder {
public:
    virtual ~IReportBuilder() = default;

    TBasePrintOptions PrintOptions;
    bool AsOnCompEvent = false;
    bool NoScriptData = false;
    // The text of the last failure.
    QString ErrorMsg;

    // Binds the item (its run project gives the schemas and results) and prepares the templates.
    virtual void Load(TProjectListItem* Item) = 0;
    // Each writes the report file, sets the item's FileToPrint and PrintName and answers true; on failure false with
    // ErrorMsg. Unless IgnoreFilters, the compare reports take only objects whose owner and name appear in Rows, and
    // only Row's object when one is given.
    virtual bool PrintSchemaCompare(const TReportRows& Rows, const TReportRow* Row) = 0;
    virtual bool PrintSchemaExecSummary(const TReportRows& Rows) = 0;
    virtual bool PrintSchemaTree(bool UseTarget, const TBaseObject* Object) = 0;
    // The summary of a schema compare: the index without object rows.
    virtual bool PrintSchemaCompareSummary(const TReportRows&) {
        ErrorMsg = ReportsUnavailableText();
        return false;
    }
    // The data compare report of the item's data compare run: the index with one detail page per table that has
    // rows to show, each linked from the index. Answers like the schema reports.
    virtual bool PrintDataCompare() {
        ErrorMsg = ReportsUnavailableText();
        return false;
    }
    // The index of the data compare run only: no detail pages, no links.
    virtual bool PrintDataCompareSummary() {
        ErrorMsg = ReportsUnavailableText();
        return false;
    }
    // Deletes the detail pages written so far by this builder.
    virtual void ClearPrintDataDetails() {}
};

// Posted to every form (WParam 0, LParam the item's ID) when a data compare report of the SQL Server writer or of
// the report thread is finished, written or not.
constexpr int ZM_DataReportFinished = 11113;

// Load type of the schemas reported: 0 SQL Server, 1 Oracle, 2 MySQL.
using TReportBuilderCreator = std::function<std::unique_ptr<IReportBuilder>()>;
// Main thread, at start-up; a later call for the same type replaces the creator, an empty creator removes it.
void RegisterReportBuilder(int LoadType, TReportBuilderCreator Creator);
// Null when no builder is registered for the type.
std::unique_ptr<IReportBuilder> CreateReportBuilder(int LoadType);
