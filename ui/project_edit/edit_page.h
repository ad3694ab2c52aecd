#pragma once

// What the project editor asks of the forms on its tabs: every page offers Load, NowShow and GoSetFocus, and
// writes its edits straight into the project its list item holds in EditProject. Pages that other libraries build
// (the connection panels, the options, On Completion and table selection pages) reach the editor through the
// factories below, filled by their library's registration entry.

#include "core/settings/settings_types.h"
#include "ui/connect/data_source.h"

#include <QWidget>
#include <functional>
#include <memory>

class QDialog;
class TBaseConnection;
class TBaseProject;
class TProjectListItem;
class TServerList;
class TSystemSettings;

// The tab ids of the editor, whatever their position.
enum TEditTabID {
    etConnection = 0,
    etMapAndFilter = 1,
    etSchemaFilter = 2,
    etProjectOptions = 3,
    etOnCompletion = 4,
    etTableSelection = 5
};

// What a page is given when it is created or loaded again.
struct TEditPageContext {
    TProjectListItem* Item = nullptr;
    TBaseProject* Project = nullptr;
    TBaseConnection* Source = nullptr;
    TBaseConnection* Target = nullptr;
};

class TEditPage : public QWidget {
public:
    using QWidget::QWidget;
    virtual void Load(const TEditPageContext& Context) = 0;
    // The page's tab was entered.
    virtual void NowShow() = 0;
    virtual void GoSetFocus() = 0;
    // A connection was edited since the page last showed.
    virtual void SetConnectChanged(bool Value) { FConnectChanged = Value; }
    bool ConnectChanged() const { return FConnectChanged; }
    // The tab is being left.
    virtual void Leaving() {}

protected:
    bool FConnectChanged = false;
};

// The pages of tabs 3, 4 and 5 come from other libraries; a tab without a registered page stays empty.
using TEditPageFactory = std::function<TEditPage*(QWidget* Parent)>;
void RegisterEditPage(TEditTabID Tab, TEditPageFactory Factory);
const TEditPageFactory* FindEditPage(TEditTabID Tab);

// The sides are the connection panels' own.
using TDataSourceMode = TDSMode;

// One side's connection panel. The panel owns the connection it edits; the editor copies it into the project.
class TDataSourcePage : public TEditPage {
public:
    using TEditPage::TEditPage;

    // Shows the panel for the side, with a connection of the kind (a copy of Original when that is of the kind).
    virtual void LoadSide(TBaseProject* Project, TProjectListItem* Item, TServerList* Servers, TDataSourceMode Mode,
                          TConnectType Kind, const TBaseConnection* Original) = 0;
    virtual TBaseConnection* Connection() const = 0;
    // Writes the controls' edits into Connection().
    virtual void ActiveUpdate() = 0;
    // Connection() takes over the other panel's connection (same kind).
    virtual void ActiveCopy(TDataSourcePage* To) = 0;
    // The two panels' connections (same kind) change places.
    virtual void ActiveSwitch(TDataSourcePage* Other) = 0;
    virtual void Refresh() = 0;
    virtual void SetMode(TDataSourceMode Mode) = 0;
    TDataSourceMode Mode() const { return FMode; }
    // Starts a connection test; the panel posts 11056 when it ends.
    virtual void TestConnection(const QString& SideName) = 0;
    // Ends a running test with that outcome, as if the worker had answered.
    virtual void TestConnectComplete(bool OK, const QString& Msg) = 0;
    // Records that the side's server was used.
    virtual void ServerConnected() {}
    virtual QSize MinimumConnectSize() const { return minimumSizeHint(); }
    // The new-database dialog a panel made, waiting to be shown on message 11101; null when there is none.
    virtual QDialog* NewDatabaseDialog() const { return nullptr; }

    void Load(const TEditPageContext&) override {}
    void NowShow() override {}

    // Set by the editor: the panel's connection details were edited.
    std::function<void()> OnConnectChanged;
    // Set by the editor: defaults of new connections; may be null.
    TSystemSettings* SystemSettings = nullptr;

protected:
    TDataSourceMode FMode = dsmSource;
};

// The connection panels' library fills this at start-up; without it the editor has no connection page.
using TDataSourcePageFactory = std::function<TDataSourcePage*(QWidget* Parent)>;
TDataSourcePageFactory& DataSourcePageFactory();
