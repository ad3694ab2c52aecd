/*
 * Edits the system settings in a dialog of four pages: folders, general options, e-mail and proxy.
 * The constructor builds the pages, Load copies the settings into the controls, and Save checks
 * the folders, writes the controls back, tells the other forms and closes. Choosing another
 * project folder proposes subfolders below it, and when that folder already holds a settings file,
 * Save first asks which settings to keep. The test e-mail runs on a copy of the settings, and its
 * result comes back later as a message.
 */
#include "shell/sys_settings_form.h"

#include "core/base/shared_routines.h"
#include "core/project/message_ids.h"
#include "core/settings/system_settings.h"
#include "shell/reg_details.h"
#include "shell/user_prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

constexpr char kPaleRed[] = "background-color: #ffefef;"; // colour value 15790335

// The result is meant to end in a delimiter: callers append names such as "Reports/" or the
// settings file name straight to it.
QString TrimmedFolder(const QString& Path) {
    return WithDelimiter(Path.trimmed());
}

// Trailing slashes are cut before the test, but a lone "/" is kept so that the root still counts:
// "/data/zelvo//" is tested as "/data/zelvo". Blank text gives false, and so does a path that
// names a file.
bool FolderExists(const QString& Path) {
    QString T = Path.trimmed();
    while (T.size() > 1 && T.endsWith(QLatin1Char('/')))
        T.chop(1);
    return !T.isEmpty() && QFileInfo(T).isDir();
}

// Reads a setting by its property name, which lets the check boxes be driven by a table. The name
// must match a declared property of TSystemSettings exactly.
QVariant ReadProp(const TSystemSettings& S, const char* Name) {
    const QMetaObject& M = TSystemSettings::staticMetaObject;
    return M.property(M.indexOfProperty(Name)).readOnGadget(&S);
}

// The assertion catches a misspelt name from the check box table, but only in builds that keep
// assertions.
void WriteProp(TSystemSettings& S, const char* Name, const QVariant& Value) {
    const QMetaObject& M = TSystemSettings::staticMetaObject;
    const int Index = M.indexOfProperty(Name);
    Q_ASSERT(Index >= 0);
    M.property(Index).writeOnGadget(&S, Value);
}

QLineEdit* MakeEdit(QWidget* Parent, const char* Name, bool Masked = false) {
    auto* E = new QLineEdit(Parent);
    E->setObjectName(QLatin1String(Name));
    if (Masked) E->setEchoMode(QLineEdit::Password);
    return E;
}

QComboBox* MakeCombo(QWidget* Parent, const char* Name, const QStringList& Items) {
    auto* C = new QComboBox(Parent);
    C->setObjectName(QLatin1String(Name));
    C->addItems(Items);
    return C;
}

QPushButton* MakeButton(QWidget* Parent, const char* Name, const QString& Caption) {
    auto* B = new QPushButton(Caption, Parent);
    B->setObjectName(QLatin1String(Name));
    return B;
}

} // namespace

// Settings is kept as a plain pointer and used without a null test, so it must be valid and
// outlive the dialog. Prompt may be null; Save then acts as if its question had been answered with
// no. The controls hold no settings until Load is called.
TfSysSettings::TfSysSettings(TSystemSettings* Settings, IUserPrompt* Prompt, QWidget* Parent)
    : QDialog(Parent), TMessageReceiver(QStringLiteral("fSysSettings")), FSysSettings(Settings), FPrompt(Prompt) {
    setObjectName(QStringLiteral("fSysSettings"));
    setWindowTitle(QStringLiteral("System Preferences"));
    auto* Root = new QVBoxLayout(this);
    pTitle = new QFrame(this);
    pTitle->setObjectName(QStringLiteral("pTitle"));
    Root->addWidget(pTitle);
    Master = new QTabBar(this);
    Master->setObjectName(QStringLiteral("Master"));
    PageList = new QStackedWidget(this);
    PageList->setObjectName(QStringLiteral("PageList"));
    // The braced list is evaluated from left to right, so the pages are built in the order shown.
    // Tab and page are added in pairs because the connection below uses the tab's index as the
    // page's index; a tab without a page would shift those after it.
    for (const auto& [Caption, Page] :
         {std::pair{QStringLiteral("Folders"), BuildFoldersPage()},
          std::pair{QStringLiteral("General"), BuildGeneralPage()},
          std::pair{QStringLiteral("Email"), BuildEmailPage()}, std::pair{QStringLiteral("Proxy"), BuildProxyPage()}}) {
        Master->addTab(Caption);
        PageList->addWidget(Page);
    }
    connect(Master, &QTabBar::currentChanged, PageList, &QStackedWidget::setCurrentIndex);
    Root->addWidget(Master);
    Root->addWidget(PageList, 1);
    auto* Bottom = new QHBoxLayout();
    Bottom->addStretch();
    bSave = MakeButton(this, "bSave", QStringLiteral("&Save"));
    bClose = MakeButton(this, "bClose", QStringLiteral("&Cancel"));
    Bottom->addWidget(bSave);
    Bottom->addWidget(bClose);
    Root->addLayout(Bottom);
    connect(bSave, &QPushButton::clicked, this, &TfSysSettings::bSaveClick);
    connect(bClose, &QPushButton::clicked, this, &QDialog::reject);
    // The folder picker sits in a replaceable function, so BrowseFolder can run with another
    // source of paths. An empty result means that the user cancelled.
    ChooseFolder = [this](const QString& Title, const QString& Start) {
        return QFileDialog::getExistingDirectory(this, Title, Start);
    };
}

// A test e-mail may still be under way when the dialog goes. Withdrawing this object as the caller
// keeps the late answer from reaching a destroyed form. RegDetail is set by Load and may be null.
TfSysSettings::~TfSysSettings() {
    SetDestroying();
    if (RegDetail) RegDetail->ForgetCaller(this);
}

// The table holds the addresses of the member pointers, so one loop can create the controls and
// fill the fields. The project folder has no Revert button, and its null entry makes the loop skip
// that column.
QWidget* TfSysSettings::BuildFoldersPage() {
    auto* Page = new QWidget(this);
    Page->setObjectName(QStringLiteral("DataFolder"));
    auto* Grid = new QGridLayout(Page);
    struct TRow {
        QLineEdit** Edit;
        const char* EditName;
        QPushButton** Browse;
        const char* BrowseName;
        QPushButton** Revert;
        const char* RevertName;
        const char* Caption;
    };
    const TRow Rows[] = {
        {&eDataFolder, "eDataFolder", &bBrowseData, "bBrowseData", nullptr, nullptr, "Project Folder:"},
        {&eReportFolder, "eReportFolder", &bBrowseReport, "bBrowseReport", &bRevertReport, "bRevertReport",
         "Report Folder:"},
        {&eTempLocation, "eTempLocation", &bBrowseTemp, "bBrowseTemp", &bRevertTemp, "bRevertTemp",
         "Temporary Data Folder:"},
        {&eScriptFolder, "eScriptFolder", &bBrowseScript, "bBrowseScript", &bRevertScript, "bRevertScript",
         "Script Folder:"},
    };
    int Line = 0;
    // The event filter installed on each edit is what brings its focus changes to FolderEnter and
    // FolderExit.
    for (const TRow& R : Rows) {
        Grid->addWidget(new QLabel(QLatin1String(R.Caption), Page), Line, 0);
        *R.Edit = MakeEdit(Page, R.EditName);
        (*R.Edit)->installEventFilter(this);
        Grid->addWidget(*R.Edit, Line, 1);
        *R.Browse = MakeButton(Page, R.BrowseName, QStringLiteral("..."));
        // The pointer is copied for the lambda, because the table and R no longer exist when the
        // button is clicked.
        QLineEdit* Edit = *R.Edit;
        connect(*R.Browse, &QPushButton::clicked, this, [this, Edit] { BrowseFolder(Edit); });
        Grid->addWidget(*R.Browse, Line, 2);
        if (R.Revert) {
            *R.Revert = MakeButton(Page, R.RevertName, QStringLiteral("Revert"));
            (*R.Revert)->hide();
            Grid->addWidget(*R.Revert, Line, 3);
        }
        ++Line;
    }
    // Revert puts back what RememberFolders last saved, which can be text the user typed, not
    // necessarily the stored setting. These connections follow the loop because the buttons are
    // created in it.
    connect(bRevertReport, &QPushButton::clicked, this, [this] { eReportFolder->setText(FKeepReport); });
    connect(bRevertTemp, &QPushButton::clicked, this, [this] { eTempLocation->setText(FKeepTemp); });
    connect(bRevertScript, &QPushButton::clicked, this, [this] { eScriptFolder->setText(FKeepScript); });
    Grid->setRowStretch(Line, 1);
    return Page;
}

// A box with a property joins FChecks, and through that list Load and StoreInto handle it without
// further code. A null Property leaves it out, so its state has to be handled by hand.
QCheckBox* TfSysSettings::AddCheck(QWidget* Page, const char* Name, const char* Caption, const char* Property) {
    auto* Box = new QCheckBox(QLatin1String(Caption), Page);
    Box->setObjectName(QLatin1String(Name));
    if (Property) FChecks.append({Box, Property});
    return Box;
}

QWidget* TfSysSettings::BuildGeneralPage() {
    auto* Page = new QWidget(this);
    Page->setObjectName(QStringLiteral("ConfigPage"));
    auto* Grid = new QGridLayout(Page);
    // The position in the list is the stored number, so reordering the entries would change the
    // meaning of saved settings. The prompt entry is 0 and is stored as 0 when left selected. The
    // tab style box works the same way.
    cbDefaultProjectType = MakeCombo(Page, "cbDefaultProjectType",
                                     {"Select Default Project Type", "Schema Compare", "Data Compare", "Schema View"});
    Grid->addWidget(cbDefaultProjectType, 0, 0);
    cbTabStyle = MakeCombo(Page, "cbTabStyle", {"Database Name", "Project Name"});
    Grid->addWidget(cbTabStyle, 0, 1);
    auto* Numbers = new QFormLayout();
    eTabs = new QSpinBox(Page);
    eTabs->setObjectName(QStringLiteral("eTabs"));
    // The spin box clamps what Load puts in: a stored 20 shows as 15 and is saved as 15.
    eTabs->setRange(0, 15);
    Numbers->addRow(QStringLiteral("Tab Stops:"), eTabs);
    eConTimeOut = MakeEdit(Page, "eConTimeOut");
    Numbers->addRow(QStringLiteral("Connection Timeout:"), eConTimeOut);
    eCmdTimeOut = MakeEdit(Page, "eCmdTimeOut");
    Numbers->addRow(QStringLiteral("Command Timeout:"), eCmdTimeOut);
    Grid->addLayout(Numbers, 1, 1, 4, 1);

    struct TBox {
        const char* Name;
        const char* Caption;
        const char* Property;
    };
    const TBox Boxes[] = {
        {"cbUpdates", "Regularly check and notify me of software updates", "AutoUpdateCheck"},
        {"cbSavePass", "Check Save passwords in projects ", "SavePassWithServer"},
        {"cbAutoRefresh", "Default Automatic refresh on Script", "AutoRefreshAfterCompare"},
        {"cbTabs", "Leave Tab character in SQL Scripts", "SQLDisplayTabs"},
        {"cbAutoChkMap", "Check Mapped Tables in Data Compare Projects", "AutoCheckDM"},
        {"cbHideTrans", "Hide Screen Transitions", "HideTrans"},
        {"cbAutoSave", "Auto Save projects when closing tab", "AutoSaveProject"},
        {"cbPersistFilter", "Auto persist filters", "AutoPersistFilters"},
        {"cbPSTextFilter", "Don't persist text filter", "NoPersistTextFilter"},
        {"cbAutoRunTab", "Auto Select Run Tab", "AutoJumpToRun"},
        {"cbAllowMove", "Allow Tab Move", "AllowTabMove"},
        {"cbTab", "Tab Last Focused", "TabHistoryAsLastFocus"},
        {"cbNoExec", "Single Transaction NoExec", "NoExec"},
        {"cbAllowDelete", "Allow Delete Projects", "AllowDelete"},
        {"cbFormatFile", "Format XML Project File", "FormatProjectXML"},
        {"cbPGSort", "Project Groups Sort - Ignore case", "PGIgnoreCaseSort"},
        {"cbKeepSwitch", "Keep switch in session", "KeepSwitchState"},
    };
    int Line = 1;
    for (const TBox& B : Boxes)
        Grid->addWidget(AddCheck(Page, B.Name, B.Caption, B.Property), Line++, 0);
    // These boxes are kept in fields because Load sets their visibility separately.
    cbServerSide = AddCheck(Page, "cbServerSide", "Use Server Side Cursor", "ServerSide");
    cbXact = AddCheck(Page, "cbXact", "Use Set XAct_Abort On", "XActState");
    cbSingleXAct = AddCheck(Page, "cbSingleXAct", "Single Transaction XAact_Abort off", "XActSingle");
    for (QCheckBox* B : {cbServerSide, cbXact, cbSingleXAct})
        Grid->addWidget(B, Line++, 0);
    lMySQLDefaults = new QLabel(QStringLiteral("MySQL Defaults"), Page);
    lMySQLDefaults->setObjectName(QStringLiteral("lMySQLDefaults"));
    Grid->addWidget(lMySQLDefaults, 6, 1);
    // Shown only: the MySQL options are not written back.
    cbMySQLExt = AddCheck(Page, "cbMySQLExt", "Use External DLL for MySQL", nullptr);
    cbMySQLEmbed = AddCheck(Page, "cbMySQLEmbed", "Connect to Embedded MySQL", nullptr);
    cbMySQLExt->setEnabled(false);
    cbMySQLEmbed->setEnabled(false);
    Grid->addWidget(cbMySQLExt, 7, 1);
    Grid->addWidget(cbMySQLEmbed, 8, 1);
    bResetWarns = MakeButton(Page, "bResetWarns", QStringLiteral("Reset Warnings"));
    lResetWarns = new QLabel(Page);
    lResetWarns->setObjectName(QStringLiteral("lResetWarns"));
    lResetWarns->setWordWrap(true);
    connect(bResetWarns, &QPushButton::clicked, this, &TfSysSettings::bResetWarnsClick);
    Grid->addWidget(bResetWarns, 10, 1);
    Grid->addWidget(lResetWarns, 11, 1, 3, 1, Qt::AlignTop);
    // The lookup depends on the object name in the table above. Renaming "cbUpdates" there would
    // leave this pointer null, and Load uses it without a test. The same holds for "cbAllowMove"
    // on the next line.
    cbUpdates = Page->findChild<QCheckBox*>(QStringLiteral("cbUpdates"));
    Page->findChild<QCheckBox*>(QStringLiteral("cbAllowMove"))
        ->setToolTip(QStringLiteral("Allow the main tabs to move by dragging to a new position.\r\n\r\nThe project "
                                    "manager tab always remains at tab position zero (Alt+0) and cannot be moved."));
    return Page;
}

QWidget* TfSysSettings::BuildEmailPage() {
    auto* Page = new QWidget(this);
    Page->setObjectName(QStringLiteral("EmailPage"));
    auto* Form = new QFormLayout(Page);
    eHost = MakeEdit(Page, "eHost");
    Form->addRow(QStringLiteral("Email Host:"), eHost);
    sePort = new QSpinBox(Page);
    sePort->setObjectName(QStringLiteral("sePort"));
    sePort->setRange(0, 65535);
    sePort->setValue(25);
    Form->addRow(QStringLiteral("Port:"), sePort);
    eUser = MakeEdit(Page, "eUser");
    Form->addRow(QStringLiteral("User Name:"), eUser);
    eEmailPass = MakeEdit(Page, "eEmailPass", true);
    Form->addRow(QStringLiteral("Password:"), eEmailPass);
    // The index is stored as the TLS number, 0 to 3, so the order of the entries must not change.
    cbTLS = MakeCombo(Page, "cbTLS", {"Use None", "Use Implicit TLS", "Use Requires TLS", "Use Explicit TLS"});
    Form->addRow(QStringLiteral("TLS:"), cbTLS);
    eSender = MakeEdit(Page, "eSender");
    Form->addRow(QStringLiteral("Sender Email:"), eSender);
    auto* TestRow = new QHBoxLayout();
    eSendTo = MakeEdit(Page, "eSendTo");
    bTestEmail = MakeButton(Page, "bTestEmail", QStringLiteral("Send Test Email"));
    TestRow->addWidget(eSendTo, 1);
    TestRow->addWidget(bTestEmail);
    Form->addRow(QStringLiteral("Send To:"), TestRow);
    gWaitEm = new QProgressBar(Page);
    gWaitEm->setObjectName(QStringLiteral("gWaitEm"));
    // Equal limits turn the bar into a busy indicator, since sending reports no progress.
    gWaitEm->setRange(0, 0);
    gWaitEm->hide();
    lWaitDe = new QLabel(Page);
    lWaitDe->setObjectName(QStringLiteral("lWaitDe"));
    lWaitDe->setWordWrap(true);
    Form->addRow(gWaitEm);
    Form->addRow(lWaitDe);
    connect(bTestEmail, &QPushButton::clicked, this, &TfSysSettings::bTestEmailClick);
    return Page;
}

// The proxy switch is not in FChecks: Load and StoreInto handle it by name.
QWidget* TfSysSettings::BuildProxyPage() {
    auto* Page = new QWidget(this);
    Page->setObjectName(QStringLiteral("ProxyPage"));
    auto* Form = new QFormLayout(Page);
    cbProxy = new QCheckBox(QStringLiteral("Use Proxy for Internet Connection"), Page);
    cbProxy->setObjectName(QStringLiteral("cbProxy"));
    Form->addRow(cbProxy);
    eProxyServer = MakeEdit(Page, "eProxyServer");
    eUserName = MakeEdit(Page, "eUserName");
    ePassword = MakeEdit(Page, "ePassword", true);
    ePort = MakeEdit(Page, "ePort");
    cbAuth = MakeCombo(Page, "cbAuth", {"None", "Basic", "Digest", "NTLM"});
    const std::pair<const char*, QWidget*> Rows[] = {{"Proxy Server:", eProxyServer},
                                                     {"User Name:", eUserName},
                                                     {"Password:", ePassword},
                                                     {"Port:", ePort},
                                                     {"Authentication:", cbAuth}};
    for (const auto& [Caption, Control] : Rows) {
        auto* Label = new QLabel(QLatin1String(Caption), Page);
        Form->addRow(Label, Control);
        // Labels are listed along with their controls, so both are greyed together when the proxy
        // is off.
        FProxyControls << Label << Control;
    }
    connect(cbProxy, &QCheckBox::toggled, this, &TfSysSettings::ApplyProxyState);
    return Page;
}

// Runs on each toggle and at the end of Load. Load needs its own call because toggled is not
// emitted when the box already has the state it is given.
void TfSysSettings::ApplyProxyState() {
    for (QWidget* W : FProxyControls)
        W->setEnabled(cbProxy->isChecked());
}

void TfSysSettings::bResetWarnsClick() {
    // Switch 8 renews the report templates: no box the user hid.
    int Hidden = 0;
    // Warnings are numbered from 1, and a set flag means hidden. With flags 2, 5 and 8 set, Hidden
    // becomes 2. The count has to be taken before ResetWarnings clears what it reads.
    for (int I = 1; I <= FSysSettings->ReadWarnings().size(); ++I)
        Hidden += I != 8 && FSysSettings->GetWarningFlag(I);
    // This acts on the live settings at once, not on Save, so Cancel does not take it back.
    FSysSettings->ResetWarnings();
    lResetWarns->setText(
        Hidden == 0 ? QStringLiteral("No warning or tip was hidden. The start-up notice shows again.")
        : Hidden == 1
            ? QStringLiteral("1 hidden warning or tip shows again, and so does the start-up notice.")
            : QStringLiteral("%1 hidden warnings and tips show again, and so does the start-up notice.").arg(Hidden));
}

// Fills the controls from the settings and resets the dialog's own state, including the two flags
// that steer Save. It also runs a second time when Save loads an existing settings file, so
// anything typed before that must be kept aside by the caller. ARegDetail may be null.
void TfSysSettings::Load(TRegDetails* ARegDetail) {
    RegDetail = ARegDetail;
    TSystemSettings& S = *FSysSettings;
    cbServerSide->hide();
    const bool Tall = parentWidget() && parentWidget()->height() >= 900;
    pTitle->setFixedHeight(Tall ? 67 : 15);
    resize(width() > 0 ? qMax(width(), 560) : 560, Tall ? 633 : 620);

    FRefreshPM = false;
    ChangedProjectFolder = false;
    eDataFolder->setText(S.ReadProjectFolder());
    eReportFolder->setText(S.ReadReportfolder());
    eTempLocation->setText(S.ReadTempfolder());
    eScriptFolder->setText(S.ReadScriptfolder());
    // FShownProjectFolder is the path FolderExit compares with to tell whether the project folder
    // was edited.
    OrgProjFolder = FShownProjectFolder = eDataFolder->text();
    OrgReportFolder = eReportFolder->text();
    OrgTempFolder = eTempLocation->text();
    OrgScriptFolder = eScriptFolder->text();
    for (QPushButton* B : {bRevertReport, bRevertTemp, bRevertScript})
        B->hide();

    // A stored number outside the list leaves the selection as it is; the TLS and authentication
    // boxes below fall back to entry 0 instead.
    const int Type = S.ReadDefaultProjectType();
    if (Type >= 0 && Type < cbDefaultProjectType->count()) cbDefaultProjectType->setCurrentIndex(Type);
    const int Style = int(S.ReadTabDisplay());
    if (Style >= 0 && Style < cbTabStyle->count()) cbTabStyle->setCurrentIndex(Style);
    for (const TCheckSetting& C : FChecks)
        C.Box->setChecked(ReadProp(S, C.Property).toBool());
    // Without a web service there is nothing to check against: the box is off and says why.
    const bool Web = RegDetail && RegDetail->WebServiceConfigured();
    // This must follow the loop over FChecks, which has just ticked the box from the stored value.
    // Disabling it does more than grey it: StoreInto skips disabled boxes, so the stored choice
    // survives a Save made without a web service.
    cbUpdates->setEnabled(Web);
    if (!Web) cbUpdates->setChecked(false);
    cbUpdates->setToolTip(
        Web ? QStringLiteral("SQL Zelvo connects to the web service to check for software updates.")
            : QStringLiteral("No web service is configured, so SQL Zelvo cannot check for software updates."));
    lResetWarns->clear();
    eTabs->setValue(S.ReadTabStops());
    eConTimeOut->setText(QString::number(S.ReadConnectionTimeOut()));
    eCmdTimeOut->setText(QString::number(S.ReadCommandTimeout()));

    eHost->setText(S.ReadEmail_Host());
    sePort->setValue(S.ReadEmail_Port());
    eUser->setText(S.ReadEmail_User());
    eEmailPass->setText(S.ReadEmail_password());
    const int TLS = S.ReadEmail_TLS();
    cbTLS->setCurrentIndex(TLS >= 0 && TLS < cbTLS->count() ? TLS : 0);
    eSender->setText(S.ReadEmail_Sender());

    cbProxy->setChecked(S.ReadHTTP_Proxy_Active());
    eProxyServer->setText(S.ReadHTTP_Proxy());
    eUserName->setText(S.ReadHTTP_User());
    ePassword->setText(S.ReadHTTP_Password());
    ePort->setText(QString::number(S.ReadHTTP_Port()));
    const int Auth = S.ReadHTTP_Proxy_Type();
    cbAuth->setCurrentIndex(Auth >= 0 && Auth < cbAuth->count() ? Auth : 0);

    // The server-side cursor box appears only when the settings have a SQL Server part, and the
    // MySQL controls only when they have a MySQL part.
    cbServerSide->setVisible(S.SQLServerSettings() != nullptr);
    cbXact->show();
    cbSingleXAct->show();
    const bool MySQL = S.MySQLSettings() != nullptr;
    for (QWidget* W : {static_cast<QWidget*>(cbMySQLExt), static_cast<QWidget*>(cbMySQLEmbed),
                       static_cast<QWidget*>(lMySQLDefaults)})
        W->setVisible(MySQL);
    if (MySQL) {
        cbMySQLExt->setChecked(S.MySQLSettings()->UseExternalDLL);
        cbMySQLEmbed->setChecked(S.MySQLSettings()->EmbeddedMySQL);
    }
    ApplyProxyState();
}

// Focus changes are observed, not consumed: the base class decides the result, so the edit still
// gets its normal handling.
bool TfSysSettings::eventFilter(QObject* Watched, QEvent* Event) {
    auto* Edit = qobject_cast<QLineEdit*>(Watched);
    if (Edit && (Event->type() == QEvent::FocusIn || Event->type() == QEvent::FocusOut)) {
        if (Event->type() == QEvent::FocusIn)
            FolderEnter(Edit);
        else
            FolderExit(Edit);
    }
    return QDialog::eventFilter(Watched, Event);
}

// Saves the three dependent folders before a new project folder overwrites them. It runs whenever
// the project edit gains focus, so entering that field again after a proposal makes the proposed
// paths the ones Revert restores.
void TfSysSettings::RememberFolders() {
    FKeepReport = eReportFolder->text();
    FKeepTemp = eTempLocation->text();
    FKeepScript = eScriptFolder->text();
}

// The warning colour is dropped while the user types; FolderExit judges the path again.
void TfSysSettings::FolderEnter(QLineEdit* Edit) {
    Edit->setStyleSheet(QString());
    if (Edit == eDataFolder) RememberFolders();
}

bool TfSysSettings::FolderSettingsFile(const QString& Folder) const {
    return FolderExists(Folder) && QFileInfo::exists(TrimmedFolder(Folder) + FSysSettings->SystemSettingsFilename());
}

// ProjectFolder must end in a delimiter: "/data/new/" gives "/data/new/Reports/",
// "/data/new/Temp/" and "/data/new/Script/". Only the edits change here; folders are created when
// Save validates them. FRefreshPM records whether a settings file is already there, which decides
// the path bSaveClick takes.
void TfSysSettings::ProposeSubfolders(const QString& ProjectFolder) {
    eReportFolder->setText(ProjectFolder + QStringLiteral("Reports/"));
    eTempLocation->setText(ProjectFolder + QStringLiteral("Temp/"));
    eScriptFolder->setText(ProjectFolder + QStringLiteral("Script/"));
    for (QPushButton* B : {bRevertReport, bRevertTemp, bRevertScript})
        B->show();
    FRefreshPM = FolderSettingsFile(ProjectFolder);
}

// A pale red field marks a folder that does not exist; it does not block Save, which tries to
// create it. New subfolders are proposed only for the project edit, and only if its text is
// neither blank nor, ignoring case and outer spaces, the path Load showed.
void TfSysSettings::FolderExit(QLineEdit* Edit) {
    Edit->setStyleSheet(FolderExists(Edit->text()) ? QString() : QString::fromLatin1(kPaleRed));
    if (Edit != eDataFolder || Edit->text().trimmed().isEmpty()) return;
    if (Edit->text().trimmed().compare(FShownProjectFolder.trimmed(), Qt::CaseInsensitive) == 0) return;
    const QString Folder = TrimmedFolder(Edit->text());
    Edit->setText(Folder);
    ProposeSubfolders(Folder);
}

void TfSysSettings::BrowseFolder(QLineEdit* Edit) {
    const char* Title = Edit == eDataFolder     ? "Set Primary Project Folder"
                        : Edit == eReportFolder ? "Set Report Folder"
                        : Edit == eTempLocation ? "Set Temp Data Folder"
                                                : "Set Script Folder";
    // Without a picker, or after a cancel, the path is empty and the edit keeps its text.
    const QString Chosen = ChooseFolder ? ChooseFolder(QLatin1String(Title), Edit->text()) : QString();
    if (Chosen.trimmed().isEmpty()) return;
    const QString Folder = TrimmedFolder(Chosen);
    if (Edit != eDataFolder) {
        Edit->setText(Folder);
        return;
    }
    if (Folder == Edit->text()) return;
    Edit->setText(Folder);
    // The browse button can be used without the project edit ever having had the focus, so the
    // values for Revert are saved here, before the proposal replaces them.
    RememberFolders();
    ProposeSubfolders(Folder);
    // Passed on by Save as 2 in the broadcast when no settings file was found in the chosen
    // folder.
    ChangedProjectFolder = true;
}

// Returns an empty text on success, else Note with the path put in for %1. mkpath creates missing
// parent folders too, so "/data/new/Reports/" works even when "/data/new" does not exist yet.
QString TfSysSettings::MakeFolder(const QString& Path, const char* Note) {
    const QString Folder = TrimmedFolder(Path);
    if (!Folder.isEmpty() && (FolderExists(Folder) || QDir().mkpath(Folder))) return QString();
    return QString::fromLatin1(Note).arg(Path);
}

// Besides checking, this creates the missing folders, and those made before a failure stay. The
// project folder comes first, then reports, temporary data and scripts; after the first error the
// rest are not tried. An empty project path returns false without a note.
bool TfSysSettings::ValidateFolders() {
    const QString Project = TrimmedFolder(eDataFolder->text());
    QString Error;
    // An unchanged project folder that exists needs no work. A changed one goes through
    // MakeFolder, which accepts an existing folder as it is.
    if (Project.compare(TrimmedFolder(FSysSettings->ReadProjectFolder()), Qt::CaseInsensitive) != 0 ||
        !FolderExists(Project)) {
        if (Project.isEmpty()) return false;
        Error =
            MakeFolder(Project, "Your project path %1 cannot be created (and does not appear to exist). Save failed");
    }
    const std::pair<QLineEdit*, const char*> Others[] = {
        {eReportFolder, "Your reports path %1 cannot be created (and does not appear to exist). Save failed"},
        {eTempLocation, "Your Temp path %1 cannot be created (and does not appear to exist). Save failed"},
        {eScriptFolder, "Your Script path %1 cannot be created (and does not appear to exist). Save failed"}};
    for (const auto& [Edit, Note] : Others)
        if (Error.isEmpty()) Error = MakeFolder(Edit->text(), Note);
    if (Error.isEmpty()) return true;
    if (ShowNote) ShowNote(Error, 10000);
    return false;
}

// Copies the controls into S. With Real false nothing beyond S may be touched, as the test e-mail
// uses this on a temporary copy; the machine settings and the project manager are reached with
// Real true alone.
void TfSysSettings::StoreInto(TSystemSettings& S, bool Real) {
    S.WriteProjectFolder(TrimmedFolder(eDataFolder->text()));
    S.WriteReportfolder(TrimmedFolder(eReportFolder->text()));
    S.WriteTempfolder(TrimmedFolder(eTempLocation->text()));
    S.WriteScriptfolder(TrimmedFolder(eScriptFolder->text()));
    if (Real && RegDetail) {
        RegDetail->WriteZelvoProjectFolder(S.ReadProjectFolder());
        RegDetail->SaveStdRegInfo();
    }
    S.WriteDefaultProjectType(cbDefaultProjectType->currentIndex());
    // Read before the loop, because the loop writes this property from its check box. The
    // comparison at the end needs the old value to tell whether the project groups must be sorted
    // again.
    const bool OldSort = S.ReadPGIgnoreCaseSort();
    // A disabled box does not show the user's choice, so its stored value is left alone. This
    // applies to the update check when no web service is configured.
    for (const TCheckSetting& C : FChecks)
        if (C.Box->isEnabled()) WriteProp(S, C.Property, C.Box->isChecked());
    if (cbTabStyle->currentIndex() >= 0) S.WriteTabDisplay(TTabNameStyle(cbTabStyle->currentIndex()));
    S.WriteTabStops(eTabs->value());
    bool Ok = false;
    // Text that is not a whole number, an empty field included, becomes 30: "45" is stored as 45,
    // "abc" as 30. The command timeout follows the same rule.
    const int Con = eConTimeOut->text().trimmed().toInt(&Ok);
    S.WriteConnectionTimeOut(Ok ? Con : 30);
    const int Cmd = eCmdTimeOut->text().trimmed().toInt(&Ok);
    S.WriteCommandTimeout(Ok ? Cmd : 30);
    S.WriteEmail_Host(eHost->text());
    S.WriteEmail_Port(sePort->value());
    S.WriteEmail_User(eUser->text());
    S.WriteEmail_password(eEmailPass->text());
    S.WriteEmail_TLS(cbTLS->currentIndex());
    S.WriteEmail_Sender(eSender->text());
    S.WriteHTTP_Proxy_Active(cbProxy->isChecked());
    S.WriteHTTP_Proxy(eProxyServer->text());
    S.WriteHTTP_User(eUserName->text());
    S.WriteHTTP_Password(ePassword->text());
    // Unlike the timeouts, an unreadable port has no default: the stored one is kept.
    const int Port = ePort->text().trimmed().toInt(&Ok);
    if (Ok) S.WriteHTTP_Port(Port);
    S.WriteHTTP_Proxy_Type(cbAuth->currentIndex());
    if (Real && OldSort != S.ReadPGIgnoreCaseSort()) PostToProjectManager(MakeMessageRec(ZM_ResortGroups, 0, 0));
}

void TfSysSettings::StoreSettings() {
    StoreInto(*FSysSettings, true);
}

// Saves in one of three ways: plain, overwriting the settings file found in the new project
// folder, or loading that file. If the folders fail validation, the dialog stays open and no
// broadcast is sent.
void TfSysSettings::bSaveClick() {
    // WParam tells the other forms what happened: 0 for a plain save or an overwrite, 1 when
    // settings were loaded from the project folder, 2 when the project folder was changed by
    // browsing. The broadcast goes out before accept() closes the dialog.
    auto SaveDone = [this](qintptr WParam) {
        BroadcastToForms(MakeMessageRec(ZM_SaveSettings, WParam, 0), false);
        accept();
    };
    if (!FRefreshPM) {
        if (!ValidateFolders()) return;
        StoreSettings();
        SaveDone(ChangedProjectFolder ? 2 : 0);
        return;
    }
    // Without a prompt object this is false, so the settings in the dialog win over the file.
    const bool UseFile =
        FPrompt &&
        FPrompt->Confirm(QStringLiteral("The project folder you selected has a settings file. Would you like to use "
                                        "this file. If not then your current settings will overwrite the existing "
                                        "file.\r\n\r\nLoad existing file data now?"));
    if (!UseFile) {
        if (!ValidateFolders()) return;
        StoreSettings();
        SaveDone(0);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Copied now because Load below refills these edits from the file.
    const QString Report = eReportFolder->text(), Script = eScriptFolder->text(), Temp = eTempLocation->text();
    // The project folder is switched before the settings are reloaded, since the file wanted is
    // the one in the new folder.
    FSysSettings->WriteProjectFolder(TrimmedFolder(eDataFolder->text()));
    if (RegDetail) {
        RegDetail->WriteZelvoProjectFolder(FSysSettings->ReadProjectFolder());
        RegDetail->SaveStdRegInfo();
    }
    FSysSettings->Load();
    // This also clears FRefreshPM. If validation fails below, the next Save takes the plain path
    // and does not ask about the file again.
    Load(RegDetail);
    // The folders typed before the reload win over those of the file.
    FSysSettings->WriteReportfolder(TrimmedFolder(Report));
    FSysSettings->WriteScriptfolder(TrimmedFolder(Script));
    FSysSettings->WriteTempfolder(TrimmedFolder(Temp));
    eReportFolder->setText(FSysSettings->ReadReportfolder());
    eScriptFolder->setText(FSysSettings->ReadScriptfolder());
    eTempLocation->setText(FSysSettings->ReadTempfolder());
    // Pairs with setOverrideCursor above, so no return may be added between the two. It precedes
    // the validation, which can show a note.
    QApplication::restoreOverrideCursor();
    if (ValidateFolders()) SaveDone(1);
}

// Checks the recipient, then the host, then the sender, and reports the first that fails. The
// address test merely looks for an "@"; whether the address works shows in the result of the
// sending.
void TfSysSettings::bTestEmailClick() {
    const QString To = eSendTo->text().trimmed();
    if (To.isEmpty() || !To.contains(QLatin1Char('@'))) {
        lWaitDe->setText(QStringLiteral("Invalid Test Email Address "));
        return;
    }
    if (eHost->text().trimmed().isEmpty()) {
        lWaitDe->setText(QStringLiteral("Invalid Host Address"));
        return;
    }
    if (eSender->text().trimmed().isEmpty()) {
        lWaitDe->setText(QStringLiteral("Invalid Sender Address"));
        return;
    }
    TEmail Mail;
    Mail.ToList = To;
    Mail.Subject = QStringLiteral("Test Email from SQL Zelvo");
    Mail.Body = QStringLiteral("Hi,\r\n\r\nTesting the SMTP function\r\n\r\nFrom\r\nSQL Zelvo");
    // Sent with a copy: Cancel must still keep the stored settings.
    TSystemSettings Copy;
    Copy.Assign(FSysSettings);
    // Takes the values now in the controls, saved or not, so a new host or password can be tried
    // before Save.
    StoreInto(Copy, false);
    gWaitEm->show();
    lWaitDe->setText(QStringLiteral("Attempting to send Test Email"));
    // Stays disabled until TestEmailDone, so a second test cannot start while one is waiting for
    // its answer.
    bTestEmail->setEnabled(false);
    if (RegDetail) RegDetail->SendEmail(this, Mail, Copy);
}

// Ends the waiting state whatever the outcome. A negative WParam means failure; the message's own
// text is then shown, or a general one if it is empty.
void TfSysSettings::TestEmailDone(const TMessageRec& Message) {
    gWaitEm->hide();
    bTestEmail->setEnabled(true);
    if (Message.WParam >= 0)
        lWaitDe->setText(QStringLiteral("Mail sent"));
    else
        lWaitDe->setText(Message.Text.isEmpty() ? QStringLiteral("Email failed to send") : Message.Text);
}

// The answer to SendEmail arrives here because the dialog passed itself as the caller. Other
// messages are ignored.
void TfSysSettings::HandleMessage(TMessageRec& Message) {
    if (Message.Msg == ZM_EmailSent) TestEmailDone(Message);
}
