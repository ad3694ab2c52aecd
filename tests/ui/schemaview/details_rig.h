#pragma once

// A details form over an in-code MySQL schema of a live schema view, with the control unit replaced by a recorder:
// the tests deliver the worker's calls to the recorded caller themselves.

#include "core/options/options.h"
#include "core/project/base_project.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "core/settings/system_layout_cfg.h"
#include "jobs/control_unit.h"
#include "mysql/mysql_library.h"
#include "schema/mysql/mysql_code.h"
#include "startup/startup.h"
#include "tests/support/mysql_model_builder.h"
#include "tests/support/qstring_printer.h"
#include "ui/schemaview/data_rows.h"
#include "ui/schemaview/schema_details.h"
#include "widgets/editor/zelvo_edit.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include <memory>
#include <vector>

struct TRecordedRequest {
    QString Query;
    int MaxRecords = 0;
    TJobCaller* Caller = nullptr;
    TBaseConnection* Connection = nullptr;
};

class TDetailsRig {
public:
    TDetailsRig() {
        RegisterAllLibraries();
        RegisterMySQLLibrary();
        Schema = MySqlModel::NewSchema("sales");
        Orders = MySqlModel::AddTable(*Schema, "orders");
        MySqlModel::AddColumn(Orders, "id", "int", false);
        MySqlModel::AddColumn(Orders, "note", "varchar(20)");
        MySqlModel::AddIndex(Orders, "PRIMARY", itPrimary, {"id"});
        Lines = MySqlModel::AddTable(*Schema, "lines");
        MySqlModel::AddColumn(Lines, "id", "int", false);
        MySqlModel::AddIndex(Lines, "PRIMARY", itPrimary, {"id"});
        View = SqlModel::NewItem<TMySQLView>(Schema->Views());
        View->WriteOwner("sales");
        View->WriteName("v");
        Proc = SqlModel::NewItem<TMySQLStoredProcedure>(Schema->Procedures());
        Proc->WriteOwner("sales");
        Proc->WriteName("p");
        Item.ID = 7;
        Item.SourceType = SettingsTypes::ctMySQL;
        Item.ProjectType = ptSchemaView;
        auto P = std::make_unique<TSchemaViewProject>();
        P->WriteSourceType("TMySQLConnection");
        Item.RunProject = std::move(P);
        Item.SourcePassword = "pw";
        Options = std::make_unique<TOptions>();
        Options->WriteOptionsType(otMySQLView);
        Layout.FilterRows = 1000;
        Layout.ActiveRowFilter = true;
        Form = std::make_unique<TfSchemaDetails>();
        Form->CurPMItem = &Item;
        Form->ViewLayout = &Layout;
        Form->Clock = [this] { return Now; };
        Form->OnNote = [this](const QString& N) { Notes << N; };
        Form->resize(1000, 700);
        Form->show();
        Form->SetScriptMgr(Schema.get(), Options.get());
        SavedCommand = ControlUnitCommand();
        ControlUnitCommand() = [this](TCUAction, TProjectListItem*, TBaseConnection* Conn, TJobCaller* Caller,
                                      TPersistent*, const QVector<TEventRec>&) {
            Requests.push_back({Conn->ObjectQuery, Conn->MaxRecords, Caller, Conn});
            return Accept;
        };
    }
    ~TDetailsRig() {
        Form.reset();
        ControlUnitCommand() = SavedCommand;
    }

    TDataRows* LastRows() const { return Requests.empty() ? nullptr : static_cast<TDataRows*>(Requests.back().Caller); }
    // One call of the worker; the answer it gets back.
    static TDataStatus Deliver(TDataRows* R, TDataStatus Status, void* Data = nullptr, const QString& Msg = {},
                               int RowsProcessed = 0) {
        TDataStatus S = Status;
        R->LoadData(Data, Msg, S, RowsProcessed);
        return S;
    }
    static void Header(TDataRows* R, const QStringList& Cols) {
        TRowHeader H;
        for (int I = 0; I < Cols.size(); ++I)
            H.ColHeader.append(TDataHeader{I, Cols[I], 0, 0, 0, -1});
        Deliver(R, dsHeader, &H);
    }
    static TDataStatus Row(TDataRows* R, const QStringList& Values) {
        TRowData D;
        for (const QString& V : Values)
            D.ColData.append(TColData{V});
        return Deliver(R, dsRow, &D);
    }
    // Selects the object and its Data tab and lets the data timer run.
    void ShowData(TBaseObject* Obj) {
        Form->SetObject(Obj);
        Form->SelectTab(dtData);
        Form->RefreshData(false);
    }

    std::unique_ptr<TMySQLSchema> Schema;
    TMySQLTable *Orders = nullptr, *Lines = nullptr;
    TMySQLView* View = nullptr;
    TMySQLStoredProcedure* Proc = nullptr;
    TProjectListItem Item;
    TViewLayout Layout;
    std::unique_ptr<TOptions> Options;
    std::unique_ptr<TfSchemaDetails> Form;
    QDateTime Now = QDateTime(QDate(2026, 12, 28), QTime(10, 0));
    std::vector<TRecordedRequest> Requests;
    QStringList Notes;
    bool Accept = true;
    TControlUnitCommand SavedCommand;
};

inline QStringList ShownTabs(TfSchemaDetails& F) {
    QStringList R;
    for (int I = 0; I < F.TabBar->count(); ++I)
        if (F.TabBar->isTabVisible(I)) R << F.TabBar->tabText(I);
    return R;
}
