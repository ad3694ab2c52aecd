#pragma once

// A small connection panel for the editor's tests: the connection's fields as plain edits, its test through the
// control unit. The connection panels' library takes this place in the program.

#include "jobs/job_caller.h"
#include "ui/project_edit/edit_page.h"

#include <QString>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class TBaseConnection;

class TTestDataSource : public TDataSourcePage, public TJobCaller {
public:
    explicit TTestDataSource(QWidget* Parent = nullptr);
    ~TTestDataSource() override;

    void LoadSide(TBaseProject* Project, TProjectListItem* Item, TServerList* Servers, TDataSourceMode Mode,
                  TConnectType Kind, const TBaseConnection* Original) override;
    TBaseConnection* Connection() const override { return FConnection.get(); }
    void ActiveUpdate() override;
    void ActiveCopy(TDataSourcePage* To) override;
    void ActiveSwitch(TDataSourcePage* Other) override;
    void Refresh() override;
    void SetMode(TDataSourceMode Mode) override;
    void TestConnection(const QString& SideName) override;
    void TestConnectComplete(bool OK, const QString& Msg) override;
    void GoSetFocus() override {}
    QSize MinimumConnectSize() const override { return {360, 260}; }
    void HandleMessage(TMessageRec&) override {}

    // Fills the edits as a user would type them.
    void Type(const QString& Server, int Port, const QString& User, const QString& Password, const QString& Database,
              bool SavePassword);

    QLabel* lTitle = nullptr;
    QLabel* lStatus = nullptr;
    QLineEdit* eServer = nullptr;
    QLineEdit* ePort = nullptr;
    QLineEdit* eUser = nullptr;
    QLineEdit* ePassword = nullptr;
    QLineEdit* eDatabase = nullptr;
    QCheckBox* cbSavePassword = nullptr;
    TProjectListItem* FItem = nullptr;
    bool Testing = false;
    static int Made;

private:
    std::unique_ptr<TBaseConnection> FConnection;
};

// Installs the panel as the editor's connection page.
void InstallTestDataSource();

// A schema compare project written to Folder with its name and its source connection's class and server: the file's
// full name, empty when it could not be written.
QString WriteStoredCompareProject(const QString& Folder, const QString& Name, const QString& SourceType,
                                  const QString& Server);
