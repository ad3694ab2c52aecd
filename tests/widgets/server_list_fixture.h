#pragma once

#include "core/settings/project_groups.h"
#include "widgets/drop_down.h"
#include "widgets/drop_panels_cntr.h"
#include "widgets/server_list_info.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

// A bare connection panel: a server box and a database box whose drop-down panels come from one container.
class TServerListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Form = std::make_unique<QWidget>();
        Form->resize(420, 120);
        cbServer = new TDropCombo(Form.get());
        cbServer->setGeometry(10, 10, 250, 22);
        cbDatabase = new TDropCombo(Form.get());
        cbDatabase->setGeometry(10, 50, 251, 22);
        Cntr = new TfDPCntr(Form.get());
        SLI = CreateSLI(*Cntr);
        SLI->ServerList = &List;
        DBLI = CreateDBLI(*Cntr);
        cbServer->SetDropDownPanel(SLI->FDropPanel);
        cbServer->OnDropped = [this] { SLI->DoDropDown(cbServer); };
        cbServer->OnClosed = [this] { SLI->DoCloseUp(cbServer); };
        cbDatabase->SetDropDownPanel(DBLI->FDropPanel);
        cbDatabase->OnDropped = [this] { DBLI->DoDropDown(cbDatabase); };
        cbDatabase->OnClosed = [this] { DBLI->OnClosed(cbDatabase); };
    }
    void TearDown() override { Form.reset(); }
    void ShowForm() {
        Form->show();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }

    TServerList List;
    std::unique_ptr<QWidget> Form;
    TDropCombo* cbServer = nullptr;
    TDropCombo* cbDatabase = nullptr;
    TfDPCntr* Cntr = nullptr;
    TServerListInfo* SLI = nullptr;
    TDBListInfo* DBLI = nullptr;
};
