/*
 * Shows the installation wizard: six stacked pages whose index is also the page number that
 * MakePage acts on. FormActivate starts the engine on the first show and fills the fields from its
 * settings, after which Next and Previous move through the pages. Program files and folders are
 * written on reaching page 5, where BeginFinish, SaveConfigData and EndFinish run in one go. The
 * network check is the one step that answers later, by a message to HandleMessage.
 */
#include "configurator/config_form.h"

#include "configurator/conf_base.h"
#include "core/base/errors.h"
#include "core/project/message_ids.h"
#include "core/settings/system_settings.h"
#include "platform/os/settings_store.h"
#include "shell/reg_details.h"
#include "shell/web/web_access.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Entry 0 belongs to status row 1, and so on. SaveConfigData hides all five rows before it starts,
// and ShowStatus then puts the real result in place of these texts.
const char* const kStatusTexts[5] = {"App Folder created and executable installed", "Project Folder created",
                                     "Report Folder created", "Temp Folder created", "SQL Zelvo settings saved"};

QLabel* Heading(const QString& Text) {
    auto* L = new QLabel(Text);
    QFont F = L->font();
    F.setPointSize(16);
    F.setBold(true);
    L->setFont(F);
    return L;
}

QLabel* Info(const QString& Text) {
    auto* L = new QLabel(Text);
    L->setWordWrap(true);
    return L;
}

// A resource that cannot be opened gives an empty text, so the page stays blank and the wizard
// goes on.
QString ResourceText(const QString& Name) {
    QFile F(Name);
    return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
}

} // namespace

// Builds the widgets and connects them, but leaves the engine unstarted until the form is shown.
// Pages are added in the order of their numbers, and MakePage and cbProxyClick depend on these
// positions. The signals are connected last, so setting up the widgets triggers no handler.
TfMain::TfMain(QWidget* Parent) : QWidget(Parent), TMessageReceiver(QStringLiteral("fMain")) {
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(QStringLiteral("SQL QRV Config"));
    // Without a frame there is no title bar to drag, which is why mousePressEvent moves the
    // window.
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(647, 661);
    setAutoFillBackground(true);
    QPalette P = palette();
    P.setColor(QPalette::Window, Qt::white);
    setPalette(P);
    setFont(QFont(QStringLiteral("Calibri"), 10));

    MC = std::make_unique<TMasterConfig>(this);
    // Set before any page can be used, because the engine derives the menu entry's path from this
    // name both when installing and when uninstalling.
    MC->LinkName = QString::fromLatin1(kLinkName);
    MC->LinkDesc = QString::fromLatin1(kLinkDesc);

    auto* Root = new QVBoxLayout(this);
    Root->setContentsMargins(24, 24, 24, 16);
    PageList = new QStackedWidget;
    Root->addWidget(PageList, 1);

    // 0 release notes
    auto* Page = new QWidget;
    auto* V = new QVBoxLayout(Page);
    // Left empty here and filled by FormActivate, which finds it as the first item of this page's
    // layout. It has to stay first.
    V->addWidget(Heading(QString()));
    V->addWidget(new QLabel(QStringLiteral("Release Notes")));
    // Stands until FormActivate puts in the release notes or ShowStartupFailure the reason why
    // nothing can be installed.
    reRelNotes = new QTextEdit(QStringLiteral("Loading...."));
    reRelNotes->setReadOnly(true);
    V->addWidget(reRelNotes, 1);
    PageList->addWidget(Page);

    // 1 licence
    Page = new QWidget;
    V = new QVBoxLayout(Page);
    V->addWidget(Heading(QStringLiteral("SQL Zelvo License")));
    reLic = new QTextEdit;
    reLic->setReadOnly(true);
    V->addWidget(reLic, 1);
    cbLicAgree = new QCheckBox(QStringLiteral("I Agree"));
    V->addWidget(cbLicAgree);
    PageList->addWidget(Page);

    // 2 application folder
    Page = new QWidget;
    auto* G = new QGridLayout(Page);
    G->addWidget(Heading(QStringLiteral("SQL QRV Installation")), 0, 0, 1, 2);
    G->addWidget(Info(QStringLiteral("SQL QRV for SQL Server and MYSQL is a single executable application that can be "
                                     "run from any folder including from a network folder.\r\n\r\nInstalling SQL "
                                     "Zelvo for the first time or an SQL Zelvo update uses this same process. The "
                                     "SQL Zelvo application will be extracted and placed in your application "
                                     "folder.")),
                 1, 0, 1, 2);
    G->addWidget(new QLabel(QStringLiteral("Application Folder")), 2, 0, 1, 2);
    eAppFolder = new QLineEdit;
    G->addWidget(eAppFolder, 3, 0);
    auto* bBrowseApp = new QPushButton(QStringLiteral("Browse"));
    G->addWidget(bBrowseApp, 3, 1);
    lWarning = Info(QString());
    lWarning->setStyleSheet(QStringLiteral("color: red"));
    G->addWidget(lWarning, 4, 0, 1, 2);
    G->setRowStretch(5, 1);
    PageList->addWidget(Page);

    // 3 data folders
    Page = new QWidget;
    G = new QGridLayout(Page);
    G->addWidget(Heading(QStringLiteral("SQL QRV") + QStringLiteral(" Data Folders")), 0, 0, 1, 3);
    G->addWidget(Info(QStringLiteral("SQL QRV requires a read/writable folders to store its project list, project "
                                     "data, temp files and other output. We recommend these folders are not shared "
                                     "network folders.")),
                 1, 0, 1, 3);
    const QString RevertHint = QStringLiteral("Changing the Project Folder generates a \r\nsuggested folder. "
                                              "\r\n\r\nClick Revert to return to the \r\noriginal folder.");
    int Row = 2;
    // Adds a caption, an edit field with its Browse button and, if wanted, a Revert button and a
    // note, moving Row along as it goes. The project folder takes rows 2 and 3, the report folder
    // 4 to 6, the script folder 7 to 9 and the temp folder 10 to 12, which leaves row 13 for the
    // default button. A null Revert means that the field has no such button.
    auto AddFolder = [&](const QString& Caption, QLineEdit*& Edit, QPushButton** Revert, const QString& Note) {
        G->addWidget(new QLabel(Caption), Row++, 0, 1, 3);
        Edit = new QLineEdit;
        G->addWidget(Edit, Row, 0);
        auto* Browse = new QPushButton(QStringLiteral("Browse"));
        G->addWidget(Browse, Row, 1);
        if (Revert) {
            *Revert = new QPushButton(QStringLiteral("Revert"));
            (*Revert)->setToolTip(RevertHint);
            (*Revert)->hide();
            G->addWidget(*Revert, Row, 2);
        }
        ++Row;
        if (!Note.isEmpty()) G->addWidget(Info(Note), Row++, 0, 1, 3);
        return Browse;
    };
    auto* bBrowseData = AddFolder(QStringLiteral("SQL QRV Project Folder"), eDataFolder, nullptr, QString());
    auto* bBrowseRep = AddFolder(QStringLiteral("SQL QRV Report Folder"), eReportFolder, &bRevertRep,
                                 QStringLiteral("This is the default location for saving reports"));
    auto* bBrowseScript = AddFolder(QStringLiteral("SQL QRV Script Folder"), eScriptFolder, &bRevertScript,
                                    QStringLiteral("This is the default location for saving scripts"));
    auto* bBrowseTemp =
        AddFolder(QStringLiteral("SQL QRV Temp Data Folder"), eTempLocation, &bRevertTemp,
                  QStringLiteral("The data compare process may download a large amount of data from your database "
                                 "server. Use the temp data location to store this compare data. A remote location "
                                 "may slow down the data compare process."));
    bDefault = new QPushButton(QStringLiteral("Use Default"));
    bDefault->setToolTip(QStringLiteral("Replace all folder details with default values"));
    G->addWidget(bDefault, Row++, 0, 1, 1, Qt::AlignLeft);
    G->setRowStretch(Row, 1);
    PageList->addWidget(Page);

    // 4 default settings
    Page = new QWidget;
    G = new QGridLayout(Page);
    G->addWidget(Heading(QStringLiteral("SQL QRV Configuration")), 0, 0, 1, 2);
    G->addWidget(new QLabel(QStringLiteral("You can now configure some default settings")), 1, 0, 1, 2);
    // The index of an entry is the project type that gets stored: 1 for Schema Compare and 2 for
    // Data Compare. Entry 0 is a prompt and is not saved, so the order must not change.
    cbDefaultProjectType = new QComboBox;
    cbDefaultProjectType->addItems({QStringLiteral("Select Default Project Type"), QStringLiteral("Schema Compare"),
                                    QStringLiteral("Data Compare")});
    G->addWidget(cbDefaultProjectType, 2, 0);
    lCurrentPType = new QLabel;
    G->addWidget(lCurrentPType, 2, 1);
    cbUpdates = new QCheckBox(QStringLiteral("Regularly check and notify me of software updates"));
    G->addWidget(cbUpdates, 3, 0, 1, 2);
    cbProxy = new QCheckBox(QStringLiteral("Use Proxy for Internet"));
    G->addWidget(cbProxy, 4, 0, 1, 2);
    eProxyServer = new QLineEdit;
    eUserName = new QLineEdit;
    ePassword = new QLineEdit;
    ePassword->setEchoMode(QLineEdit::Password);
    ePort = new QLineEdit;
    // The index, 0 to 3, is stored as the proxy type, so these entries must keep their order too.
    cbAuth = new QComboBox;
    cbAuth->addItems(
        {QStringLiteral("None"), QStringLiteral("Basic"), QStringLiteral("Digest"), QStringLiteral("NTLM")});
    const std::pair<const char*, QWidget*> ProxyRows[] = {{"Proxy Server:", eProxyServer},
                                                          {"User Name:", eUserName},
                                                          {"Password:", ePassword},
                                                          {"Port:", ePort},
                                                          {"Authentication:", cbAuth}};
    // Rows 0 to 4 are taken by the heading, the introduction, the project type and the two check
    // boxes. The five proxy rows fill 5 to 9, and the warning follows in row 10.
    Row = 5;
    for (const auto& [Caption, Field] : ProxyRows) {
        auto* L = new QLabel(QLatin1String(Caption));
        // cbProxyClick finds the labels by this name to grey them together with their fields.
        L->setObjectName(QStringLiteral("proxyLabel"));
        G->addWidget(L, Row, 0);
        G->addWidget(Field, Row++, 1);
    }
    lWarning2 = Info(QString());
    lWarning2->setStyleSheet(QStringLiteral("color: red"));
    lWarning2->hide();
    G->addWidget(lWarning2, Row++, 0, 1, 2);
    G->setRowStretch(Row, 1);
    PageList->addWidget(Page);

    // 5 finish
    Page = new QWidget;
    G = new QGridLayout(Page);
    G->addWidget(Heading(QStringLiteral("Installation and Configuration")), 0, 0, 1, 2);
    for (int I = 0; I < 5; ++I) {
        lStatusPic[I] = new QLabel;
        lStatusPic[I]->setFixedWidth(20);
        lStatus[I] = new QLabel(QLatin1String(kStatusTexts[I]));
        G->addWidget(lStatusPic[I], I + 1, 0);
        G->addWidget(lStatus[I], I + 1, 1);
    }
    lMessagePic = new QLabel;
    lMessagePic->setFixedWidth(20);
    lMessagePic->hide();
    G->addWidget(lMessagePic, 6, 0);
    lMessage = Info(QString());
    G->addWidget(lMessage, 6, 1);
    // Stays hidden and unchecked until EndFinish has a successful installation to report, so
    // quitting earlier starts nothing.
    cbExecute = new QCheckBox(QStringLiteral("Run SQL Zelvo on Close"));
    cbExecute->setToolTip(QStringLiteral("Run SQL Zelvo after quitting ZelvoConfig"));
    cbExecute->hide();
    G->addWidget(cbExecute, 7, 0, 1, 2);
    G->setRowStretch(8, 1);
    PageList->addWidget(Page);

    // buttons along the bottom
    auto* Bottom = new QHBoxLayout;
    bWeb = new QPushButton(QStringLiteral("Web Site"));
    bWeb->setToolTip(QStringLiteral("Display the SQL Zelvo web page in your default browser"));
    bUninstall = new QPushButton(QStringLiteral("Uninstall"));
    bUninstall->setToolTip(QStringLiteral("Uninstall SQL Zelvo from this machine - this will affect all users"));
    lTest = new QPushButton(QStringLiteral("Verify Net Access"));
    lTest->setFlat(true);
    lTest->setToolTip(QStringLiteral("Attempt to connect to SQL Zelvo web site and verify check for updates works"));
    gWait = new QLabel(QStringLiteral("..."));
    gWait->hide();
    bPrev = new QPushButton(QStringLiteral("Previous"));
    bPrev->hide();
    bAction = new QPushButton(QStringLiteral("&Next"));
    bCancel = new QPushButton(QStringLiteral("Quit"));
    for (QWidget* W : {static_cast<QWidget*>(bWeb), static_cast<QWidget*>(bUninstall), static_cast<QWidget*>(lTest),
                       static_cast<QWidget*>(gWait)})
        Bottom->addWidget(W);
    Bottom->addStretch(1);
    for (QWidget* W : {bPrev, bAction, bCancel})
        Bottom->addWidget(W);
    Root->addLayout(Bottom);
    // Looks once a second whether the installed program has been closed. MakePage starts it on
    // page 4 and stops it on each page change.
    RunTimer = new QTimer(this);
    RunTimer->setInterval(1000);

    // Kept as a replaceable function so that the folder dialog can be swapped for another source.
    // An empty answer means that the user cancelled.
    ChooseFolder = [this](const QString& Title, const QString& Start) {
        return QFileDialog::getExistingDirectory(this, Title, Start);
    };

    connect(bAction, &QPushButton::clicked, this, &TfMain::bActionClick);
    connect(bPrev, &QPushButton::clicked, this, &TfMain::bPrevClick);
    connect(cbLicAgree, &QCheckBox::toggled, this, [this](bool On) { bAction->setEnabled(On); });
    // This also fires when FormActivate or bDefaultClick fills the field while another page is
    // showing. MakePage sets the button's state again on each page change.
    connect(eAppFolder, &QLineEdit::textChanged, this, [this](const QString& T) { bAction->setEnabled(!T.isEmpty()); });
    connect(bBrowseApp, &QPushButton::clicked, this,
            [this] { BrowseInto(eAppFolder, nullptr, QStringLiteral("Application Folder")); });
    // The project folder has its own handler because changing it also suggests new report, script
    // and temp folders.
    connect(bBrowseData, &QPushButton::clicked, this, &TfMain::bBrowseDataFolderClick);
    connect(bBrowseRep, &QPushButton::clicked, this,
            [this] { BrowseInto(eReportFolder, bRevertRep, QStringLiteral("Report Folder")); });
    connect(bBrowseScript, &QPushButton::clicked, this,
            [this] { BrowseInto(eScriptFolder, bRevertScript, QStringLiteral("Script Folder")); });
    connect(bBrowseTemp, &QPushButton::clicked, this,
            [this] { BrowseInto(eTempLocation, bRevertTemp, QStringLiteral("Temp Data Folder")); });
    // Puts back the text that ApplyDataFolder remembered and hides the button until the project
    // folder changes again. The two buttons below work the same way.
    connect(bRevertRep, &QPushButton::clicked, this, [this] {
        eReportFolder->setText(OrgReportFolder);
        bRevertRep->hide();
    });
    connect(bRevertScript, &QPushButton::clicked, this, [this] {
        eScriptFolder->setText(OrgScriptFolder);
        bRevertScript->hide();
    });
    connect(bRevertTemp, &QPushButton::clicked, this, [this] {
        eTempLocation->setText(OrgTempFolder);
        bRevertTemp->hide();
    });
    connect(bDefault, &QPushButton::clicked, this, &TfMain::bDefaultClick);
    connect(cbProxy, &QCheckBox::toggled, this, &TfMain::cbProxyClick);
    // editingFinished comes on Enter or when the field loses the focus. The authentication box is
    // not connected; its choice is stored along with these fields or by SetProxyData.
    for (QLineEdit* E : {eProxyServer, eUserName, ePassword, ePort})
        connect(E, &QLineEdit::editingFinished, this, &TfMain::eUserNameExit);
    connect(lTest, &QPushButton::clicked, this, &TfMain::lTestClick);
    connect(bWeb, &QPushButton::clicked, this, [] {
        // Reads through a store object of its own, so the button does not depend on the engine
        // having started.
        const QString Url = TSettingsStore().ReadString(kProgramKey, QStringLiteral("Web Site"));
        if (!Url.isEmpty()) OpenURLInBrowser(Url);
    });
    connect(bUninstall, &QPushButton::clicked, this, [this] {
        const bool Ok = QMessageBox::question(this, windowTitle(),
                                              QStringLiteral("Completely uninstall SQL QRV from your computer ?"),
                                              QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
        // The question was already answered above, hence the true argument. A refused or failed
        // uninstall shows the engine's reason, and the form stays open.
        if (Ok && !bUninstallClick(true)) QMessageBox::warning(this, windowTitle(), MC->Alert);
        if (Ok && MC->Alert == QLatin1String("SQL QRV has been uninstalled")) {
            QMessageBox::information(this, windowTitle(), QStringLiteral("SQL QRV has been uninstalled."));
            close();
        }
    });
    connect(bCancel, &QPushButton::clicked, this, &TfMain::bCancelClick);
    connect(RunTimer, &QTimer::timeout, this, &TfMain::RunTimerTimer);
    // The box starts unchecked, so no toggled signal has come yet. This call greys the proxy
    // fields to match.
    cbProxyClick();
    // The web site's button shows only when a site is configured.
    bWeb->setVisible(!TSettingsStore().ReadString(kProgramKey, QStringLiteral("Web Site")).isEmpty());
}

// A network check may still be under way with this form as its caller. RegDetail is told to forget
// the form before the form is gone. RegDetail is null when the start-up stopped early.
TfMain::~TfMain() {
    SetDestroying();
    if (MC && MC->RegDetail) MC->RegDetail->ForgetCaller(this);
}

// Show events can come repeatedly, but a successful load happens once. After a failed start-up
// HasLoaded is still false, so showing the form again makes another attempt.
void TfMain::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    if (!HasLoaded) FormActivate();
}

void TfMain::mousePressEvent(QMouseEvent* Event) {
    // Borderless: the top strip drags the window.
    if (Event->button() == Qt::LeftButton && Event->position().y() < 16 && windowHandle())
        windowHandle()->startSystemMove();
    QWidget::mousePressEvent(Event);
}

// Starts the engine, then copies its settings into the fields. A failed start-up returns early,
// before SystemSettings is used, as it may be null then.
void TfMain::FormActivate() {
    if (HasLoaded) return;
    // The cast is unchecked and relies on the heading being the first item of page 0.
    static_cast<QLabel*>(PageList->widget(0)->layout()->itemAt(0)->widget())
        ->setText(QStringLiteral("Welcome to SQL QRV for SQL Server & MySQL"));
    PageList->setCurrentIndex(0);
    MC->StartUp();
    // Shown on the application folder page. The text may be set even after a successful start-up,
    // when loading the settings met errors that did not stop it.
    lWarning->setText(MC->Alert);
    if (MC->DontProceed <= 54) {
        ShowStartupFailure(MC->DontProceed);
        return;
    }
    const TSystemSettings& S = *MC->SystemSettings;
    eAppFolder->setText(S.AppFolder);
    eDataFolder->setText(S.ReadProjectFolder());
    eTempLocation->setText(S.ReadTempfolder());
    eReportFolder->setText(S.ReadReportfolder());
    eScriptFolder->setText(S.ReadScriptfolder());
    cbUpdates->setChecked(S.ReadAutoUpdateCheck());
    cbProxy->setChecked(S.ReadHTTP_Proxy_Active());
    // With the proxy switched off its fields stay blank, even if the settings hold older values.
    if (cbProxy->isChecked()) {
        eProxyServer->setText(S.ReadHTTP_Proxy());
        eUserName->setText(S.ReadHTTP_User());
        ePassword->setText(S.ReadHTTP_Password());
        ePort->setText(QString::number(S.ReadHTTP_Port()));
        // Keeps a stored type outside the list on a valid entry: 7 becomes 3 and -1 becomes 0.
        // Otherwise the box would have no selection.
        cbAuth->setCurrentIndex(qBound(0, S.ReadHTTP_Proxy_Type(), 3));
    }
    const int Type = S.ReadDefaultProjectType();
    lCurrentPType->setText(Type == 1                ? QStringLiteral("Current set to Schema Compare")
                           : Type == 2              ? QStringLiteral("Current set to Data Compare")
                           : Type == 3 || Type == 4 ? QStringLiteral("Current set to Schema View")
                                                    : QStringLiteral("Current set to Not Defined"));
    // The box has three entries, so a stored type of 3 or 4 shows as the prompt, while the label
    // beside it names the type. Saving with the prompt selected leaves the stored type alone. A
    // stored 2 selects Data Compare.
    cbDefaultProjectType->setCurrentIndex(Type >= 0 && Type < cbDefaultProjectType->count() ? Type : 0);
    reRelNotes->setPlainText(ResourceText(QStringLiteral(":/RELNOTES")));
    reLic->setPlainText(ResourceText(QStringLiteral(":/LICENSE")));
    HasLoaded = true;
    // Filling the fields may have switched the Next button through its text handler; going to page
    // 0 puts it in order.
    MakePage(0);
    bAction->setFocus();
}

// Reuses the release notes page for the message and disables Next, so the pages that need the
// settings cannot be reached. The code is the engine's DontProceed value, for example 30 when no
// home, documents or data folder was found.
void TfMain::ShowStartupFailure(int Code) {
    bAction->setEnabled(false);
    reRelNotes->setPlainText(
        QStringLiteral(
            "There was  problem reading from Registry and configuring SQL Zelvo.\r\n%1\r\n%2\r\nError Code: %3")
            .arg(MC->Error, MC->Alert)
            .arg(Code));
}

// Sets the common state first and then lets each page change it. Going back from page 4 therefore
// restores the Next caption and stops the timer without code of its own. The common part must stay
// ahead of the switch, or it would undo what the page has set.
void TfMain::MakePage(int PageID) {
    bAction->setText(QStringLiteral("&Next"));
    bAction->setEnabled(true);
    RunTimer->stop();
    bPrev->setVisible(PageID > 0);
    PageList->setCurrentIndex(PageID);
    switch (PageID) {
    case 0:
        bUninstall->show();
        break;
    case 1:
        // Uninstalling is offered on the first page alone. Page 1 lies between page 0 and the
        // rest, so hiding the button here covers the later pages too.
        bUninstall->hide();
        // Coming back to this page keeps the earlier answer, so the button follows the box and not
        // a fixed start value.
        bAction->setEnabled(cbLicAgree->isChecked());
        break;
    case 2:
        bAction->setEnabled(!eAppFolder->text().isEmpty());
        break;
    case 4:
        bAction->setText(QStringLiteral("&Install"));
        lWarning2->hide();
        // The edit field is asked and not the settings, because a newly chosen folder is not
        // stored until page 5. While the program runs, the button stays disabled and the timer
        // waits for it to close.
        if (MC->IsZelvoRunning(eAppFolder->text())) {
            bAction->setEnabled(false);
            lWarning2->setText(
                QStringLiteral("SQL QRV is currently running. Please close the application before proceeding"));
            lWarning2->show();
            RunTimer->start();
        }
        break;
    case 5:
        // Entering the page performs the installation before this call returns. BeginFinish locks
        // the buttons first, and EndFinish must follow to enable Quit again.
        BeginFinish();
        SaveConfigData();
        EndFinish();
        break;
    default:
        break;
    }
}

// Next is hidden on page 5 and Previous on page 0, so neither handler leaves the range 0 to 5.
void TfMain::bActionClick() {
    MakePage(PageList->currentIndex() + 1);
}

void TfMain::bPrevClick() {
    MakePage(PageList->currentIndex() - 1);
}

// Does nothing while the program runs. Once it has closed, the timer ends, the warning goes and
// Install becomes available without the user having to leave the page.
void TfMain::RunTimerTimer() {
    if (MC->IsZelvoRunning(eAppFolder->text())) return;
    RunTimer->stop();
    lWarning2->hide();
    bAction->setEnabled(true);
}

// Cancelling leaves the field as it was. A folder the user picked replaces the suggestion, so its
// Revert button goes. Revert is null for the application folder, which has none.
void TfMain::BrowseInto(QLineEdit* Edit, QPushButton* Revert, const QString& Title) {
    const QString Chosen = ChooseFolder(Title, Edit->text());
    if (Chosen.isEmpty()) return;
    Edit->setText(IncludeTrailingPathDelimiter(Chosen));
    if (Revert) Revert->hide();
}

void TfMain::bBrowseDataFolderClick() {
    const QString Chosen = ChooseFolder(QStringLiteral("Set Primary Project Folder"), eDataFolder->text());
    if (!Chosen.isEmpty()) ApplyDataFolder(Chosen);
}

// Sets a new project folder and derives the three other folders from it. Choosing the folder
// already shown changes nothing, which keeps the remembered values intact. Those values are the
// ones from just before the latest change, so after two changes Revert goes back one step and not
// to the values loaded at start-up.
void TfMain::ApplyDataFolder(const QString& Chosen) {
    const QString P = IncludeTrailingPathDelimiter(Chosen);
    if (P == eDataFolder->text()) return;
    // The old texts must be read before the fields are overwritten below.
    OrgReportFolder = eReportFolder->text();
    OrgTempFolder = eTempLocation->text();
    OrgScriptFolder = eScriptFolder->text();
    eDataFolder->setText(P);
    // For the folder "/data/" the report field normally becomes "/data/Reports/". The nested form,
    // "/data/SQL QRVSM/Reports/", is used when the field was empty before and a plain "Reports"
    // folder already exists there.
    auto Suggest = [&P](const QString& Remembered, const QString& Sub, const QString& Nested) {
        const QString Plain = P + Sub + QLatin1Char('/');
        return Remembered.isEmpty() && QFileInfo(Plain).isDir() ? P + Nested + QLatin1Char('/') : Plain;
    };
    eReportFolder->setText(Suggest(OrgReportFolder, QStringLiteral("Reports"), QStringLiteral("SQL QRVSM/Reports")));
    eTempLocation->setText(Suggest(OrgTempFolder, QStringLiteral("Temp"), QStringLiteral("Temp/QRVSM")));
    eScriptFolder->setText(Suggest(OrgScriptFolder, QStringLiteral("Script"), QStringLiteral("SQL QRVSM/Script")));
    bRevertRep->show();
    bRevertTemp->show();
    bRevertScript->show();
}

// Changes the engine's settings at once and then shows them, so going back does not undo it. The
// project field is set directly and not through ApplyDataFolder, so no suggestions replace the
// default folders. The settings exist here because Next is disabled after a failed start-up.
void TfMain::bDefaultClick() {
    MC->SetDefaultFolders();
    const TSystemSettings& S = *MC->SystemSettings;
    eAppFolder->setText(S.AppFolder);
    eDataFolder->setText(S.ReadProjectFolder());
    eTempLocation->setText(S.ReadTempfolder());
    eReportFolder->setText(S.ReadReportfolder());
    eScriptFolder->setText(S.ReadScriptfolder());
}

// Besides each toggle, the constructor calls this once. It looks for the labels on page 4, so the
// pages must have been added before.
void TfMain::cbProxyClick() {
    const bool On = cbProxy->isChecked();
    for (QWidget* W : {static_cast<QWidget*>(eProxyServer), static_cast<QWidget*>(eUserName),
                       static_cast<QWidget*>(ePassword), static_cast<QWidget*>(ePort), static_cast<QWidget*>(cbAuth)})
        W->setEnabled(On);
    for (QLabel* L : PageList->widget(4)->findChildren<QLabel*>(QStringLiteral("proxyLabel")))
        L->setEnabled(On);
}

// Stores the proxy fields as soon as one of them is left. There are no settings to write to before
// the start-up has created them.
void TfMain::eUserNameExit() {
    if (!MC->SystemSettings) return;
    TSystemSettings& S = *MC->SystemSettings;
    S.WriteHTTP_Proxy(eProxyServer->text());
    S.WriteHTTP_User(eUserName->text());
    S.WriteHTTP_Proxy_Type(cbAuth->currentIndex());
    // The settings file keeps passwords enciphered; the main program reads this value as it stands.
    if (!ePassword->text().isEmpty()) S.WriteHTTP_Password(ePassword->text());
    bool IsNumber = false;
    const int Port = ePort->text().toInt(&IsNumber);
    // Text that is not a number, such as "80a" or an empty field, leaves the stored port
    // unchanged.
    if (IsNumber) S.WriteHTTP_Port(Port);
}

// With the box unchecked nothing is written, so older proxy values stay in the settings and
// SaveConfigData just switches the proxy off.
bool TfMain::SetProxyData() {
    if (!cbProxy->isChecked() || !MC->SystemSettings) return true;
    TSystemSettings& S = *MC->SystemSettings;
    S.WriteHTTP_Proxy(eProxyServer->text());
    S.WriteHTTP_User(eUserName->text());
    S.WriteHTTP_Password(ePassword->text());
    S.WriteHTTP_Proxy_Type(cbAuth->currentIndex());
    bool IsNumber = false;
    const int Port = ePort->text().toInt(&IsNumber);
    if (IsNumber) S.WriteHTTP_Port(Port);
    return true;
}

// Starts the check and returns; the answer comes to HandleMessage. On the settings page the proxy
// fields are stored first, so that the check can use what the user has just typed.
void TfMain::lTestClick() {
    if (!MC->RegDetail) return;
    if (PageList->currentIndex() == 4) SetProxyData();
    gWait->show();
    // The caption and the disabled state are set before the call, so an answer that came at once
    // would not be overwritten. The disabled button also prevents a second check while one is
    // running.
    lTest->setText(QStringLiteral("Checking..."));
    lTest->setEnabled(false);
    MC->RegDetail->CanConnecToSQLZelvo(this);
}

// Ends the waiting state that lTestClick began. A WParam of 1 means the site was reached, and
// other values count as failure. Other messages are ignored.
void TfMain::HandleMessage(TMessageRec& Message) {
    if (Message.Msg != ZM_ServiceReachable) return;
    gWait->hide();
    lTest->setText(Message.WParam == 1 ? QStringLiteral("Connect - OK") : QStringLiteral("Connect Failed"));
    lTest->setEnabled(true);
}

// Answers false both without confirmation and when the engine fails, so a caller has to know
// whether it confirmed before it reports an error.
bool TfMain::bUninstallClick(bool Confirmed) {
    if (!Confirmed) return false;
    gWait->show();
    const bool Ok = MC->Uninstall();
    gWait->hide();
    return Ok;
}

void TfMain::bCancelClick() {
    // The box is checked by EndFinish after a successful installation, and the path is set once
    // the program was written. Starting it detached lets it outlive the configurator, with its own
    // folder as the working folder.
    if (cbExecute->isChecked() && !MC->ExecFilename.isEmpty())
        QProcess::startDetached(MC->ExecFilename, {}, QFileInfo(MC->ExecFilename).absolutePath());
    close();
}

// Gives the user time to read a status row while the window keeps painting. Handling events also
// lets clicks through, which is why BeginFinish hides or disables the buttons beforehand. With
// StepPauseMs at 0 the events are handled once and there is no wait.
void TfMain::Pause() {
    QApplication::processEvents();
    QElapsedTimer T;
    T.start();
    while (T.elapsed() < StepPauseMs)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Row counts from 1 to 5. Kind 1 marks a step in progress, 2 a success and 3 a failure. One
// failure sets HadIssue for the whole run, and a later success does not clear it.
void TfMain::ShowStatus(int Row, int Kind, const QString& Text) {
    QLabel* Pic = lStatusPic[Row - 1];
    const QStyle::StandardPixmap Icon = Kind == 1   ? QStyle::SP_MessageBoxInformation
                                        : Kind == 2 ? QStyle::SP_DialogApplyButton
                                                    : QStyle::SP_MessageBoxCritical;
    Pic->setPixmap(style()->standardIcon(Icon).pixmap(16, 16));
    Pic->setProperty("kind", Kind);
    Pic->show();
    if (Kind == 3) HadIssue = true;
    lStatus[Row - 1]->setText(Text);
    lStatus[Row - 1]->show();
    // Paints the label at once, because the step that follows may keep the event loop waiting.
    lStatus[Row - 1]->repaint();
}

// Removes the ways to move or quit while files are being written. EndFinish enables Quit again,
// whereas Previous and Next stay hidden.
void TfMain::BeginFinish() {
    PageList->setCurrentIndex(5);
    lMessage->hide();
    lMessagePic->hide();
    QApplication::processEvents();
    bPrev->hide();
    bAction->hide();
    bCancel->setEnabled(false);
    gWait->show();
}

// Carries on after a failed step, so each row shows its own result and the user sees all problems
// in one run. Whether the installation counts as done depends on the program files alone.
void TfMain::SaveConfigData() {
    for (int I = 0; I < 5; ++I) {
        lStatus[I]->hide();
        lStatusPic[I]->hide();
    }
    HadIssue = false;
    InstalledOK = false;
    bool ProgramWritten = false;
    try {
        TSystemSettings& S = *MC->SystemSettings;
        ShowStatus(1, 1, QStringLiteral("Extracting the application"));
        // SetFolder stores the trimmed path with its delimiter in S.AppFolder, and the extraction
        // uses that value instead of the raw field text.
        if (!MC->SetFolder(eAppFolder->text(), QStringLiteral("App Folder"))) {
            ShowStatus(1, 3, MC->Alert);
        } else if (MC->ExtractProgramFile(S.AppFolder)) {
            ProgramWritten = true;
            ShowStatus(1, 2, QStringLiteral("App Folder created and Application installed"));
        } else {
            ShowStatus(1, 3, MC->Alert);
        }
        Pause();
        const bool Project = MC->SetFolder(eDataFolder->text(), QStringLiteral("Project Folder"));
        // SetFolder leaves a text in Alert on success too, so the same argument serves both
        // outcomes.
        ShowStatus(2, Project ? 2 : 3, MC->Alert);
        Pause();
        // Alert is passed by reference and read inside ShowStatus, after SetFolder has run, so the
        // row gets the new text whichever argument is evaluated first. Passing it by value would
        // lose that guarantee.
        ShowStatus(3, MC->SetFolder(eReportFolder->text(), QStringLiteral("Report Folder")) ? 2 : 3, MC->Alert);
        // The script folder has no row of its own. It shares row 3 with the report folder and
        // appears there just when it fails, replacing the report result.
        if (!MC->SetFolder(eScriptFolder->text(), QStringLiteral("Script Folder"))) ShowStatus(3, 3, MC->Alert);
        ShowStatus(4, MC->SetFolder(eTempLocation->text(), QStringLiteral("Temp Folder")) ? 2 : 3, MC->Alert);
        Pause();
        // Index 0 is the prompt, which leaves the stored type as it was.
        if (cbDefaultProjectType->currentIndex() > 0) S.WriteDefaultProjectType(cbDefaultProjectType->currentIndex());
        S.WriteAutoUpdateCheck(cbUpdates->isChecked());
        S.WriteHTTP_Proxy_Active(cbProxy->isChecked());
        bool ProxyOk = true;
        if (cbProxy->isChecked()) {
            ProxyOk = SetProxyData();
            if (!ProxyOk) {
                lStatusPic[4]->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
                lStatus[4]->setText(QStringLiteral("Failed to configure proxy") + QStringLiteral(" (Invalid Port)"));
            }
        }
        // The settings file lives in the project folder, so saving is not tried when that folder
        // failed. In that case, or when the save itself fails, the store is not written either.
        if (!Project || !MC->SaveSettings())
            ShowStatus(5, 3, QStringLiteral("Cannot save System Settings, check the project path"));
        else if (!MC->SaveStdRegInfo())
            ShowStatus(5, 3, QStringLiteral("Failed to save system settings"));
        else if (ProxyOk)
            ShowStatus(5, 2, QStringLiteral("Settings saved"));
        // Without the program nothing was installed, whatever else worked.
        InstalledOK = ProgramWritten;
    } catch (const std::exception& E) {
        // The exception ends here so that EndFinish still runs and enables Quit. The result counts
        // as not installed, even if the program file had already been written.
        LogSkipped("saving the configuration", E);
        InstalledOK = false;
    }
}

// Picks one of three closing texts. If the program was written but the report folder failed, for
// example, InstalledOK and HadIssue are both true and the user is told to check the folders. The
// offer to start the program appears with both successful texts.
void TfMain::EndFinish() {
    if (InstalledOK) {
        lMessage->setText(HadIssue ? QStringLiteral("Installed although check folder locations due to problems.")
                                   : QStringLiteral("SQL QRV has been installed and configured."));
        cbExecute->setChecked(true);
        cbExecute->show();
    } else {
        lMessage->setText(QStringLiteral("SQL QRV has NOT been installed."));
    }
    lMessagePic->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    lMessagePic->show();
    lMessage->show();
    bPrev->hide();
    bAction->hide();
    bCancel->setEnabled(true);
    gWait->hide();
    PageList->setCurrentIndex(5);
}
