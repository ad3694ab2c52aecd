#pragma once

// The dialog that names a new database for a SQL Server or MySQL connection: it writes the creation description
// into the connection and asks the project manager for the new-database tab, which creates it.

#include "core/project/message_ids.h"
#include "core/project/process_events.h"
#include "jobs/job_caller.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QWidget;
class TBaseConnection;
class TProjectListItem;
class TfDataSource;

constexpr int ZM_NewDatabaseStarted = 11047;
constexpr int ZM_ShowNewDatabase = 11101;

// The creation description, four fields joined by ","; "NONE" stands for the server's default. A field that holds
// a "," would make the description unreadable: it is refused, BadField saying which (1 to 4), nothing is built.
struct TCreateInfo {
    QString Text;
    int BadField = 0;
    bool OK() const { return BadField == 0; }
};
inline const QString SystemDefaultText = QStringLiteral("System Default");
TCreateInfo SQLServerCreateInfo(const QString& Name, const QString& Path, const QString& Log, const QString& Collation);
// Charset and Collation are the list texts ("utf8mb4 - UTF-8 Unicode"); empty for no selection.
TCreateInfo MySQLCreateInfo(const QString& Name, const QString& Charset, const QString& Collation);
// The fixed SQL Server collation list, "System Default" first.
QStringList SQLServerCollations();

class TfNewDatabase : public QDialog, public TJobCaller {
    Q_OBJECT
public:
    explicit TfNewDatabase(QWidget* Parent = nullptr);
    ~TfNewDatabase() override;

    TBaseConnection* DSConnect = nullptr;
    TProjectListItem* ProjectListItem = nullptr;
    bool HaveRun = false;
    // Called with the dialog and 1 (created or previewed) or 2 (cancelled).
    std::function<void(QObject* Sender, int Result)> OnSubsResult;

    void Load();
    void LoadDefaults(TPersistent* CallForm, const QString& DefaultsList, TConnectStatus Status);
    bool Validate();
    void bPreviewClick();
    void bCreateClick();
    void bCancelClick();
    bool IsMySQL() const;

    QLabel* lCaption = nullptr;
    QStackedWidget* Pages = nullptr;
    QWidget* pSQLSvr = nullptr;
    QWidget* pMYSQL = nullptr;
    QLineEdit* eDatabase = nullptr;
    QLineEdit* ePath = nullptr;
    QLineEdit* eLog = nullptr;
    QComboBox* cbCollation = nullptr;
    QLineEdit* eMyDatabase = nullptr;
    QComboBox* cbMyCharset = nullptr;
    QComboBox* cbMyCollation = nullptr;
    QPushButton* bPreview = nullptr;
    QPushButton* bCreate = nullptr;
    QPushButton* bCancel = nullptr;
    // The note under a field (an empty name, a comma); empty when none shows.
    QLabel* lFieldNote = nullptr;

protected:
    void HandleMessage(TMessageRec&) override {}
    void showEvent(QShowEvent* Event) override;

private:
    void NameChanged();
    void BuildCreateInfo();
    void Finish(int Result);
    void FieldNote(QWidget* Field, const QString& Msg);
    bool FDestroying = false;
};

// A panel's create button: the dialog into the data source's reference, its caption, the server defaults asked
// for, and message 11101 so the editor shows it.
void StartNewDatabase(QWidget* Panel, TfDataSource* DataSource, TBaseConnection* Connection, TProjectListItem* Item,
                      const QString& ServerText);
