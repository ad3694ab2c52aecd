// The schema view's actions that turn the loaded schema into text: dependency lists, the refresh script of views
// and functions over "*", the replication scripts and the migration text.

#include "compare/complex_depend_analysis.h"
#include "core/base/usage_trace.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/definition.h"
#include "core/model/permission.h"
#include "core/project/base_project.h"
#include "mysql/mysql_script_manager.h"
#include "oracle/oracle_script_manager.h"
#include "schema/mapper/map_parser.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/sync/sql_script_manager.h"
#include "ui/schemaview/migration_text.h"
#include "ui/schemaview/schema_details.h"
#include "ui/schemaview/schema_tree.h"
#include "ui/schemaview/schema_view.h"
#include "widgets/notes.h"

#include <QLineEdit>

namespace {

const QString CRLF = QStringLiteral("\r\n");

TCvtType DialectOf(const TSchema* S) {
    if (dynamic_cast<const TMySQLSchema*>(S)) return ctMySQL;
    if (dynamic_cast<const TOracleSchema*>(S)) return ctOracle;
    return ctSqlSvr;
}

// Keeps the tab's painting off until the text is in.
class TUpdatesLock {
public:
    explicit TUpdatesLock(QWidget* W) : FW(W), FWas(W->updatesEnabled()) { W->setUpdatesEnabled(false); }
    ~TUpdatesLock() { FW->setUpdatesEnabled(FWas); }
    TUpdatesLock(const TUpdatesLock&) = delete;
    TUpdatesLock& operator=(const TUpdatesLock&) = delete;

private:
    QWidget* FW;
    bool FWas;
};

} // namespace

void TfSchemaView::GenerateDependsList() {
    if (!IsReady() || !ASchemaTree || !Schema) return;
    const int Node = ASchemaTree->FocusedNode();
    if (Node < 0) {
        Note(QStringLiteral("Select an object from the Schema tree"));
        return;
    }
    const TUpdatesLock Lock(this);
    QString Text;
    if (ASchemaDetails) ASchemaDetails->DlgSubsResult(nullptr, QString(), 0);
    if (!CDA) {
        try {
            CDA = std::make_unique<TComplexDependAnalysis>();
            CDA->CvtTo = CDA->CvtFrom = DialectOf(Schema);
            if (CDA->Load(Schema, Project ? Project->ReadOptions() : nullptr,
                          Project ? Project->ReadMapList() : nullptr) &&
                Schema->ComplexDependencyList())
                SortDependencyNameList(Schema->ComplexDependencyList());
            if (!CDA->ErrMsg().isEmpty())
                Text = QStringLiteral("An error occured during the dependency list generation.\r\n") + CDA->ErrMsg() +
                       CRLF;
        } catch (const std::exception& E) {
            Text = QStringLiteral("An untrapped error occured during the dependency list generation.\r\n") +
                   QString::fromUtf8(E.what());
        }
        if (CDA) {
            TTraceList Codes = CDA->THLog;
            CDA->THLog.clear();
            for (qint32 C : Codes)
                AddTrace(C);
        }
    }
    TBaseObject* Obj = ASchemaTree->GetSchemaObject(Node);
    TBaseList* Deps = CDA ? Schema->ComplexDependencyList() : nullptr;
    if (!Obj) {
        Text = QStringLiteral("Please select a specific object for the dependency list generation");
    } else if (Deps) {
        bool IsNumber = false;
        eFind->text().toInt(&IsNumber);
        const int ID = Obj->ID;
        const QString Name = Obj->DisplayName();
        if (IsNumber) {
            for (TPersistent* P : *Deps)
                if (auto* D = dynamic_cast<TDependency*>(P); D && D->RefedAsStr().contains(eFind->text()))
                    Text += QStringLiteral("%1) %2 is referring to %3) %4")
                                .arg(D->ReferencedID)
                                .arg(D->ReferencedName)
                                .arg(D->ReferencingID)
                                .arg(D->ReferencingName) +
                            CRLF;
        } else {
            const bool Oracle = CDA->CvtTo == ctOracle;
            Text += (Oracle ? QStringLiteral("Objects that Depend on %1").arg(Name)
                            : QStringLiteral("Objects that Depend on %1 (%2)").arg(Name).arg(ID)) +
                    CRLF;
            int Rows = 0;
            for (TPersistent* P : *Deps)
                if (auto* D = dynamic_cast<TDependency*>(P); D && D->ReferencedID == ID) {
                    Text += QStringLiteral("%1) %2").arg(D->ReferencingID).arg(D->ReferencingName) + CRLF;
                    ++Rows;
                }
            if (!Rows) Text += QStringLiteral("No Dependents found") + CRLF;
            Text += CRLF;
            Text += QStringLiteral("Objects on which %1 (%2) depends").arg(Name).arg(ID) + CRLF;
            Rows = 0;
            for (TPersistent* P : *Deps)
                if (auto* D = dynamic_cast<TDependency*>(P); D && D->ReferencingID == ID) {
                    Text += QStringLiteral("%1) %2").arg(D->ReferencedID).arg(D->ReferencedName) + CRLF;
                    ++Rows;
                }
            if (!Rows) Text += QStringLiteral("No dependents") + CRLF;
            if (TBaseList* SD = Schema->SchemaDependList())
                for (TPersistent* P : *SD) {
                    auto* D = dynamic_cast<TDependency*>(P);
                    if (!D) continue;
                    const bool Mine = Oracle ? D->ReferencingName == Obj->OraQuotedName() : D->ReferencingID == ID;
                    if (Mine) Text += QStringLiteral("Depends on Schema %1").arg(D->ReferencedName) + CRLF;
                }
        }
    }
    UpdateTxtPanel(svtText, QStringLiteral("Dependency"),
                   Text.isEmpty() ? QStringLiteral("No dependencies found") : Text);
}

void TfSchemaView::GenerateStarViewList() {
    if (!IsReady() || !Schema) return;
    QString Result;
    {
        const TUpdatesLock Lock(this);
        try {
            if (ASchemaDetails) ASchemaDetails->DlgSubsResult(nullptr, QString(), 0);
            TMapParser Parser;
            const TCvtType Dialect = DialectOf(Schema);
            for (auto [List, Style] : {std::pair{Schema->Views(), 1}, std::pair{Schema->Functions(), 2}}) {
                if (!List) continue;
                for (TPersistent* P : *List)
                    if (auto* D = dynamic_cast<TBaseDefinition*>(P); D && Parser.HasStar(D->Definition, Dialect)) {
                        GenScriptOfStyle(Style, D, Result);
                    }
            }
        } catch (const std::exception&) {
            PostSilentError(QStringLiteral("Star Scripts"), std::current_exception());
        }
    }
    if (!Result.isEmpty())
        NewQry(Result);
    else
        UpdateTxtPanel(svtText, QStringLiteral("Refresh Star Views"),
                       QStringLiteral("No Star (*) Views or Functions found"));
}

void TfSchemaView::GenScriptOfStyle(int Style, TBaseObject* Obj, QString& Result) {
    if (!Obj || !Schema) return;
    std::unique_ptr<TScriptManager> M;
    if (dynamic_cast<TSQLSvrBaseSchema*>(Schema))
        M = std::make_unique<TSQLScriptManager>(Schema, Schema);
    else if (dynamic_cast<TOracleSchema*>(Schema))
        M = std::make_unique<TOracleScriptManager>(Schema, Schema);
    else if (dynamic_cast<TMySQLSchema*>(Schema))
        M = std::make_unique<TMySQLScriptManager>(Schema, Schema);
    if (!M) {
        Result += QStringLiteral("Cannot generate a script for this object ") + Obj->DisplayName();
        return;
    }
    if (Project && Project->ReadOptions()) M->WriteOptions(Project->ReadOptions());
    M->BasicMode = true;
    M->GenScriptMode = gsmDisplay;
    if (auto* S = dynamic_cast<TSQLScriptManager*>(M.get())) S->ShowExtended = S->ShowProperties = true;
    TBaseList DepList(QStringLiteral("Dep List"));
    M->WriteDependentList(&DepList);
    M->Describe(Obj, Style == 1 ? tdDropRefreshView : tdRefreshObjMod);
    if (!Result.isEmpty()) Result += CRLF + CRLF;
    Result += M->AllScriptsAsText();
    M->WriteDependentList(nullptr);
}

void TfSchemaView::GenerateArticles() {
    if (!IsReady() || !Schema) return;
    if (ASchemaDetails) ASchemaDetails->DlgSubsResult(nullptr, QString(), 0);
    TSQLScriptManager M(Schema, Schema);
    if (Project && Project->ReadOptions()) M.WriteOptions(Project->ReadOptions());
    M.BasicMode = true;
    M.GenScriptMode = gsmDisplay;
    M.ShowExtended = M.ShowProperties = true;
    M.DescribeDropArticles(false);
    NewQry(M.AllScriptsAsText());
    M.DescribeCreateArticles(false);
    QString Create = M.AllScriptsAsText();
    M.DescribeCreateSubs(false);
    Create += M.AllScriptsAsText();
    NewQry(Create);
}

void TfSchemaView::MakeLaravelTable() {
    if (!IsReady() || !ASchemaTree) return;
    if (ASchemaTree->FocusedNode() < 0) {
        Note(QStringLiteral("Select an object from the Schema tree"));
        return;
    }
    auto* T = ASchemaDetails ? dynamic_cast<TBaseTable*>(ASchemaDetails->Details) : nullptr;
    if (!T) {
        Note(QStringLiteral("Select a table from the Schema tree"));
        return;
    }
    NewQry(MakeLaravelText(*T));
}
