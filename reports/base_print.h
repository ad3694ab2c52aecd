#pragma once

// The HTML report builder: fills a report template's placeholders with generated HTML, writes the file into the
// report folder and records it on the project list item. The writers per server kind give the definitions.

#include "reports/html_buffer.h"
#include "widgets/report_port.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

class QImage;
class QWidget;
class TBaseList;
class TBasicObject;
class TBaseSchema;
class TCompareResultGroup;
class TCompareResults;
class TDC_Result;
class TDCRowModel;
class TOptions;
class TSchema;
class TScriptManager;
class TTextCompareEngine;
class THtmlSqlExport;

// Text for an HTML text node or a double-quoted attribute.
QString HtmlEscape(const QString& Text);
void AppendHtmlEscaped(QString& Out, QStringView Text);
// A JavaScript string literal's content (to sit between single quotes inside a double-quoted attribute): everything
// but letters, digits and a few plain marks is written as \uXXXX.
QString JsEscape(const QString& Text);
// Replaces the first occurrence of each key (exact case) in Template as loaded; text put in is never searched again,
// and a second occurrence stays.
QString FillPlaceholders(const QString& Template, const std::vector<std::pair<QString, QString>>& Values,
                         Qt::CaseSensitivity Case = Qt::CaseSensitive);
// A value for the UTF-8 fill: a text as it stands, or HTML already built in UTF-8.
struct TPageValue {
    TPageValue(QString Value) : Text(std::move(Value)) {}
    TPageValue(const THtmlBuffer& Value) : Html(&Value) {}
    QString Text;
    const THtmlBuffer* Html = nullptr;
};
// The same fill, appended to Out in UTF-8.
void FillPlaceholdersUtf8(THtmlBuffer& Out, const QString& Template,
                          const std::vector<std::pair<QString, TPageValue>>& Values,
                          Qt::CaseSensitivity Case = Qt::CaseSensitive);

// The pictures the pages name ("plus.png", "arrow.png", "datadiff.png", ...), drawn by the program.
QImage DrawReportPicture(const QString& Name);

// Template files of the report folder and their resources.
enum class TReportTemplate { SchemaCompare, SchemaCompareSum, SchemaTree, DataCompareSum, DataCompareDetail };
QString TemplateFileName(TReportTemplate Kind);
QString TemplateResourceName(TReportTemplate Kind);

class TBasePrint : public IReportBuilder {
public:
    TBasePrint();
    ~TBasePrint() override;
    TBasePrint(const TBasePrint&) = delete;
    TBasePrint& operator=(const TBasePrint&) = delete;

    QString PrintFileName;
    bool HasError() const { return !ErrorMsg.isEmpty(); }
    void SetErrorMsg(const QString& Value) { ErrorMsg = Value; }

    void Load(TProjectListItem* Item) override;
    bool PrintSchemaCompare(const TReportRows& Rows, const TReportRow* Row) override;
    bool PrintSchemaCompareSummary(const TReportRows& Rows) override;
    bool PrintSchemaExecSummary(const TReportRows& Rows) override;
    bool PrintSchemaTree(bool UseTarget, const TBaseObject* Object) override;
    bool PrintDataCompare() override;
    bool PrintDataCompareSummary() override;
    void ClearPrintDataDetails() override;

    // The data compare report as the report thread writes it: set-up, index with pages and save; a save failure
    // goes to the item (alert, 11033), a set-up failure only to ErrorMsg. Posts nothing else.
    bool WriteDataCompare();
    // The detail pages written since the last ClearPrintDataDetails, full paths.
    const QStringList& DataItemNames() const { return FDataItemNames; }
    // The hidden row grid the detail pages read rows through; null until the first page.
    TDCRowModel* RowGrid() const { return CD.get(); }
    void ReleaseRowGrid();
    // Set while the report thread runs the report on a thread of its own: the row grid is made on the main thread.
    bool InThread = false;
    TProjectListItem* PMItem() const { return CurPMItem; }

    // The report folder the templates and pictures live in (with a trailing "/"), empty until a set-up found it.
    const QString& ReportFolder() const { return FReportFolder; }

    // "<prefix><project><suffix>_<six positions>.html" in the report folder (taken names: the next try), or the
    // item's On Completion save name; stored in PrintFileName. Empty when every name tried was taken.
    QString MakeReportFilename(const QString& Prefix, const QString& Suffix);
    void SetReportFilename(const QString& Prefix) { PrintFileName = MakeReportFilename(Prefix, QString()); }
    bool Save();

protected:
    // The definition text of one object, written for the schemas of the report; empty here.
    virtual QString Describe(TBasicObject* Object);
    // Makes the script manager of this server kind for the schemas reported (Source may equal Target).
    // False with ErrorMsg when the schemas are not of the writer's kind.
    virtual bool PrepareScriptManager(TSchema* Source, TSchema* Target, TOptions* Options);
    // The writer's common display settings and the target's level, for a manager just made.
    void ConfigureScriptManager(TScriptManager& Manager, TSchema* Source, TSchema* Target, TOptions* Options);
    // PrepareScriptManager for a manager of class TManager; Show switches on its extended properties.
    template <class TManager, class TShow>
    bool MakeScriptManager(TSchema* Source, TSchema* Target, TOptions* Options, TShow Show) {
        ScriptManager.reset();
        try {
            auto M = std::make_unique<TManager>(Source, Target, false);
            ConfigureScriptManager(*M, Source, Target, Options);
            Show(*M);
            ScriptManager = std::move(M);
        } catch (const std::exception& E) {
            SetErrorMsg(QString::fromUtf8(E.what()));
            return false;
        }
        return true;
    }
    // The outcome on the item after Save: alert and message on failure; false when the file is not there.
    bool Finish(bool Saved, const QString& Name, bool ExecSummary);

    std::unique_ptr<TScriptManager> ScriptManager;
    std::unique_ptr<THtmlSqlExport> Export;
    // The SQL Server writer tells the forms when its data compare report is done.
    bool PostsDataReportFinished = false;

private:
    bool SetupTemplate(TReportTemplate Kind);
    bool SetupSchemaCompare(bool Summary);
    void AddSchemaLists(TBaseSchema* Schema);
    void InitNameInTree(const TReportRows* Rows, const TReportRow* Row);
    bool NameInTree(const TBasicObject* Object) const;
    bool ResultPasses(const TCompareResult* Result) const;
    QString CompareIndex(bool Summary);
    bool AddIndexRow(const QString& Name, bool Summary, QString& Index);
    bool AddGroupObjects(TCompareResultGroup* Group);
    void AddDefinitionRows(const QString& Id, int Status);
    QString CompareInfo() const;
    QString TreeIndexAndObjects();
    void AddTreeGroup(const QString& Name, TBaseList* List);
    void AddObjectBlock(TBasicObject* Object, const QString& Kind);
    // Draws Names into Folder (with a trailing "/"); OnlyMissing keeps the pictures already there.
    bool WritePictures(const QString& Folder, const QStringList& Names, bool OnlyMissing, QString& Error);
    QString ProjectName() const;
    bool RunSchemaCompare(const TReportRows& Rows, const TReportRow* Row, int Kind);
    bool SetupDataCompare(bool Summary);
    bool ReadTemplate(TReportTemplate Kind, QString& Into);
    QString DataInfo() const;
    QString SetDataResults(bool Summary);
    bool SetDataDetails(TDC_Result& CR, QString& FileName);
    bool PrepareRowGrid();
    bool FillDataReport(bool Summary);
    // Writes FPage to the file; a file this print created and could not fill goes again.
    bool WritePage(const QString& FileName, QString& Error);

    TProjectListItem* CurPMItem = nullptr;
    QString FReportFolder;
    QString FCreatedName;
    // The pictures the pages of this report name.
    QStringList FPictures;
    // The template as loaded, and the page filled from it.
    QString FReport;
    THtmlBuffer FPage;
    THtmlBuffer FSchemaData;
    THtmlBuffer FCompareBody;
    std::vector<std::pair<QString, TBaseList*>> ConstantList;
    TSchema* SrcSchema = nullptr;
    TSchema* TgtSchema = nullptr;
    TCompareResults* CompareResults = nullptr;
    const TBaseObject* SingleObject = nullptr;
    bool FFilterRows = false;
    QSet<QString> SearchList;
    QSet<const TCompareResult*> SearchResults;
    int TotalDiff = 0, TotalNIS = 0, TotalNIT = 0, TotalSame = 0;
    std::unique_ptr<TTextCompareEngine> DefCompare;
    QStringList FLeftLines, FRightLines;
    QString FSubReport;
    QStringList FDataItemNames;
    // A detail page's rows, kept between tables so that its room is made once.
    THtmlBuffer FPageBody;
    std::unique_ptr<TDCRowModel> CD;
};
