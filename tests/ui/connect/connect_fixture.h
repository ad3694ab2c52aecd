#pragma once

#include "core/project/base_project.h"
#include "core/project/message_bus.h"
#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "core/settings/project_groups.h"
#include "core/settings/system_settings.h"
#include "startup/startup.h"
#include "ui/connect/connect_form.h"
#include "ui/connect/data_source.h"
#include "widgets/notes.h"

#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

// Messages of one number, with their parameters.
class TMessageLog : public TMessageReceiver {
public:
    explicit TMessageLog(int AMsg) : TMessageReceiver(QStringLiteral("fMessageLog")), Msg(AMsg) {}
    void HandleMessage(TMessageRec& M) override {
        if (M.Msg == Msg) Seen.push_back({M.WParam, M.LParam});
    }
    int Msg;
    std::vector<std::pair<qintptr, qintptr>> Seen;
};

inline QStringList NotesShowing() {
    QStringList Out;
    for (TClearPanel* P : ShowingNotes())
        Out << P->FMsg;
    return Out;
}

// A data source hosted in a bare window with a project and its list item, as the project editor hosts it.
class TDataSourceFixture : public ::testing::Test {
protected:
    static constexpr int ItemID = 7;
    void SetUp() override {
        RegisterAllLibraries();
        // Remembered servers keep no password unless a test says so.
        Settings.WriteSavePassWithServer(false);
    }
    void TearDown() override {
        Window.reset();
        for (TClearPanel* P : ShowingNotes())
            P->EndDisplay();
    }
    // Project of the kind, its source side made of the class named (empty: as it comes).
    void MakeProject(TProjectType Kind, const QString& SourceClass = QString()) {
        std::unique_ptr<TBaseProject> P;
        CreateProjectOfType(Kind, P);
        ASSERT_TRUE(P);
        if (!SourceClass.isEmpty()) P->WriteSourceType(SourceClass);
        Item.ID = ItemID;
        Item.EditProject = std::move(P);
    }
    TBaseProject* Project() const { return Item.EditProject.get(); }
    // The side shown the way the editor loads it.
    void LoadSide(TDSMode Mode, TConnectType Kind, TBaseConnection* Original) {
        if (!Window) {
            Window = std::make_unique<QWidget>();
            Window->resize(560, 380);
            auto* L = new QVBoxLayout(Window.get());
            L->setContentsMargins(0, 0, 0, 0);
            DS = new TfDataSource(Window.get());
            L->addWidget(DS);
        }
        DS->ClearConnection();
        DS->Project = Project();
        DS->ProjectListItem = &Item;
        DS->OriginalConnect = Original;
        DS->ServerList = &Servers;
        DS->SystemSettings = &Settings;
        DS->OnConnectChanged = [this](QObject*) { ++ConnectChanges; };
        DS->Load(Mode, Kind);
    }
    void Show() {
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }
    template <class T> T* Panel() const { return qobject_cast<T*>(DS->ActiveConnectForm()); }

    TProjectListItem Item;
    TServerList Servers;
    TSystemSettings Settings;
    std::unique_ptr<QWidget> Window;
    TfDataSource* DS = nullptr;
    int ConnectChanges = 0;
};
