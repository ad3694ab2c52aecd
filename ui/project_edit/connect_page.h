#pragma once

// The editor's connection page over the connection panels' data source: one side's type list and panel.

#include "ui/project_edit/edit_page.h"

class TfDataSource;

class TfConnectPage : public TDataSourcePage {
public:
    explicit TfConnectPage(QWidget* Parent = nullptr);

    void LoadSide(TBaseProject* Project, TProjectListItem* Item, TServerList* Servers, TDataSourceMode Mode,
                  TConnectType Kind, const TBaseConnection* Original) override;
    TBaseConnection* Connection() const override;
    void ActiveUpdate() override;
    void ActiveCopy(TDataSourcePage* To) override;
    void ActiveSwitch(TDataSourcePage* Other) override;
    void Refresh() override;
    void SetMode(TDataSourceMode Mode) override;
    void TestConnection(const QString& SideName) override;
    void TestConnectComplete(bool OK, const QString& Msg) override;
    void ServerConnected() override;
    void GoSetFocus() override;
    QSize MinimumConnectSize() const override;
    QDialog* NewDatabaseDialog() const override;

    TfDataSource* DataSource = nullptr;
};
