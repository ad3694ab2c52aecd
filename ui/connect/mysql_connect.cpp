/*
 * Builds the panel that edits one MySQL connection and keeps its widgets and the connection object
 * in step. RefreshData loads the connection into the widgets, UpdateConnect writes the widgets
 * back, and CopyConnect and SwitchConnect pass the details to another connection. SSL and the HTTP
 * tunnel exclude each other: ChangeSSL and ChangeTunnel turn the other off when one is ticked.
 * FInitialiseData keeps the text handlers quiet during a load, and InternalAuthChange stops the
 * two box handlers from emptying or refilling fields. HoldingDB holds the last database name acted
 * on, so that an unchanged name is not reported again. A worker thread looks for the OpenSSL
 * libraries and reports to the SSL tab through DoneSSLState.
 */
#include "ui/connect/mysql_connect.h"

#include "core/project/base_project.h"
#include "core/project/message_ids.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "core/settings/map_list.h"
#include "core/settings/project_groups.h"
#include "core/settings/system_settings.h"
#include "jobs/control_unit.h"
#include "ui/connect/connect_kinds.h"
#include "ui/connect/data_source.h"
#include "ui/connect/new_database.h"
#include "widgets/drop_down.h"
#include "widgets/msg_dialog.h"
#include "widgets/server_list_info.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <dlfcn.h>

namespace {

// Loaded already (the client library brought it in) under one of its usual names.
bool LibraryLoaded(std::initializer_list<const char*> Names) {
    // The first name that matches ends the search. RTLD_NOLOAD makes dlopen return a handle just
    // for a library that is already in the process, so the question itself never loads one.
    for (const char* Name : Names)
        if (void* H = dlopen(Name, RTLD_LAZY | RTLD_NOLOAD)) {
            // A successful dlopen raises the library's reference count even with RTLD_NOLOAD, so
            // the handle is given back at once. Without this each check would pin the library a
            // little more.
            dlclose(H);
            return true;
        }
    return false;
}

// Reads a whole number from a field after trimming it. Empty text, letters and values too large
// for an int all give the fallback: " 3307 " gives 3307, "" gives the fallback. There is no range
// check, so "0" comes back as 0.
int NumberOr(const QString& Text, int Fallback) {
    bool OK = false;
    const int V = Text.trimmed().toInt(&OK);
    return OK ? V : Fallback;
}

// The edit belongs to Parent, which deletes it. The echo mode hides the characters on screen only;
// text() still returns what was typed.
QLineEdit* PasswordEdit(QWidget* Parent, const QString& Name) {
    auto* E = new QLineEdit(Parent);
    E->setObjectName(Name);
    E->setEchoMode(QLineEdit::Password);
    return E;
}

QLineEdit* Edit(QWidget* Parent, const QString& Name) {
    auto* E = new QLineEdit(Parent);
    E->setObjectName(Name);
    return E;
}

} // namespace

// Runs on the worker thread and touches nothing but the two atomic flags, never a widget. The
// panel reads the flags in DoneSSLState, after the finished signal.
void TSSLState::run() {
    SSL1 = false;
    SSL2 = false;
    SSL1 = LibraryLoaded({"libcrypto.so.3", "libcrypto.so.1.1", "libcrypto.so"});
    SSL2 = LibraryLoaded({"libssl.so.3", "libssl.so.1.1", "libssl.so"});
}

// Turns the two flags into the label text. ShowHints is true just when both libraries are present,
// and DoneSSLState uses it to decide whether the label gets a tooltip.
TSSLAssist SSLAssistText(bool SSL1, bool SSL2) {
    if (SSL1 && SSL2) return {QStringLiteral("OpenSSL libraries found"), true};
    if (SSL1) return {QStringLiteral("libssl-1_1.dll or libeay32.dll not found"), false};
    if (SSL2) return {QStringLiteral("libcrypto-1_1.dll or ssleay32.dll not found"), false};
    return {QStringLiteral("OpenSSL libraries not found"), false};
}

// Creates the three pages as siblings under one tab bar; TabChange shows one of them at a time.
// Signals are connected after every widget exists, because the handlers reach across pages:
// ticking SSL, for instance, touches the tunnel fields.
TfMySQLConnect::TfMySQLConnect(QWidget* Parent) : TfConnectForm(QStringLiteral("fMySQLConnect"), Parent) {
    setWindowTitle(QStringLiteral("MySQL Connect"));
    auto* Main = new QVBoxLayout(this);
    Main->setContentsMargins(4, 4, 4, 4);
    ConnectTabs = new QTabBar(this);
    ConnectTabs->setObjectName(QStringLiteral("ConnectTabs"));
    ConnectTabs->addTab(QStringLiteral("&Details"));
    ConnectTabs->addTab(QStringLiteral("&SSL"));
    ConnectTabs->addTab(QStringLiteral("&HTTP Tunnel"));
    Main->addWidget(ConnectTabs);

    pStd = new QWidget(this);
    pStd->setObjectName(QStringLiteral("pStd"));
    auto* G = new QGridLayout(pStd);
    cbServer = new TDropCombo(pStd);
    cbServer->setObjectName(QStringLiteral("cbServer"));
    cbServer->setToolTip(QStringLiteral("Choose your database server"));
    ePort = Edit(pStd, QStringLiteral("ePort"));
    ePort->setMaximumWidth(70);
    eUser = Edit(pStd, QStringLiteral("eUser"));
    ePassword = PasswordEdit(pStd, QStringLiteral("ePassword"));
    cbSave = new QCheckBox(QStringLiteral("Save Password"), pStd);
    cbSave->setObjectName(QStringLiteral("cbSave"));
    cbSave->setToolTip(QStringLiteral("Save the password in the project file in encrypted form."));
    cbDatabase = new TDropCombo(pStd);
    cbDatabase->setObjectName(QStringLiteral("cbDatabase"));
    cbDatabase->setToolTip(QStringLiteral("Select your database"));
    cbUseExternal = new QCheckBox(QStringLiteral("Use External DLL"), pStd);
    cbUseExternal->setObjectName(QStringLiteral("cbUseExternal"));
    cbUseExternal->setToolTip(
        QStringLiteral("<b>External DLL</b><br>SQL Zelvo can directly connect via TCP to your MySQL server without "
                       "the need for libmysql.dll.<br>However by checking Use External DLL SQL Zelvo will use "
                       "libmysql.dll if available in the application folder."));
    bCreateDB = new QPushButton(QStringLiteral("Create a new Database on the server"), pStd);
    bCreateDB->setObjectName(QStringLiteral("bCreateDB"));
    bCreateDB->setToolTip(QStringLiteral("Create a new Database on the server"));
    lError = new QLabel(pStd);
    lError->setObjectName(QStringLiteral("lError"));
    lError->setCursor(Qt::PointingHandCursor);
    G->addWidget(new QLabel(QStringLiteral("Server:"), pStd), 0, 0);
    G->addWidget(cbServer, 0, 1);
    G->addWidget(new QLabel(QStringLiteral("Port:"), pStd), 0, 2);
    G->addWidget(ePort, 0, 3);
    G->addWidget(new QLabel(QStringLiteral("User Name:"), pStd), 1, 0);
    G->addWidget(eUser, 1, 1);
    G->addWidget(new QLabel(QStringLiteral("Password:"), pStd), 2, 0);
    G->addWidget(ePassword, 2, 1);
    G->addWidget(cbSave, 2, 2, 1, 2);
    G->addWidget(new QLabel(QStringLiteral("Database:"), pStd), 3, 0);
    G->addWidget(cbDatabase, 3, 1);
    G->addWidget(cbUseExternal, 3, 2, 1, 2);
    G->addWidget(bCreateDB, 4, 1);
    G->addWidget(lError, 5, 0, 1, 4);
    G->setRowStretch(6, 1);
    Main->addWidget(pStd);

    pSSL = new QWidget(this);
    pSSL->setObjectName(QStringLiteral("pSSL"));
    auto* S = new QGridLayout(pSSL);
    cbUseSSL = new QCheckBox(QStringLiteral("Use SSL Connection"), pSSL);
    cbUseSSL->setObjectName(QStringLiteral("cbUseSSL"));
    S->addWidget(cbUseSSL, 0, 0, 1, 3);
    const struct {
        const char* Caption;
        QLineEdit** Field;
        QPushButton** Button;
        const char* Name;
    } Files[] = {{"SSL CA File:", &eCAFile, &bCAFile, "CAFile"},
                 {"SSL Cert File:", &eCertFile, &bCertFile, "CertFile"},
                 {"SSL Key File:", &eKeyFile, &bKeyFile, "KeyFile"},
                 {"SSL Cipher List:", &eCipherList, &bCipherList, "CipherList"}};
    int Row = 1;
    // Each table row holds the addresses of two member pointers, so the loop both creates the
    // widgets and stores them in the class. The object names come from the same row: "CAFile"
    // gives eCAFile and bCAFile.
    for (const auto& F : Files) {
        *F.Field = Edit(pSSL, QStringLiteral("e") + QLatin1String(F.Name));
        *F.Button = new QPushButton(QStringLiteral("Browse"), pSSL);
        (*F.Button)->setObjectName(QStringLiteral("b") + QLatin1String(F.Name));
        S->addWidget(new QLabel(QString::fromLatin1(F.Caption), pSSL), Row, 0);
        S->addWidget(*F.Field, Row, 1);
        S->addWidget(*F.Button, Row, 2);
        // The lambda copies this pointer. F refers to an element of a table that is gone when the
        // constructor returns, so it must not be captured for a later click.
        QLineEdit* Field = *F.Field;
        connect(*F.Button, &QPushButton::clicked, this, [this, Field] { SetSSLFilename(Field); });
        ++Row;
    }
    lAssist = new QLabel(QStringLiteral("ssleay32.dll and libeay32.dll not found"), pSSL);
    lAssist->setObjectName(QStringLiteral("lAssist"));
    // Stays hidden until the first library check reports; DoneSSLState then sets the real text and
    // shows it.
    lAssist->hide();
    bAssist = new QPushButton(QStringLiteral("&Assist"), pSSL);
    bAssist->setObjectName(QStringLiteral("bAssist"));
    bAssist->setToolTip(QStringLiteral(
        "<b>Using SSL</b><br>The SSL Connection requires two OpenSSL DLL files to be found in the SQL Zelvo "
        "executable folder. These files are not supplied with SQL Zelvo and must be manually downloaded from the "
        "OpenSSL web site.<br>Click Assist for more information."));
    // After the four file rows 1 to 4, Row is 5, so the assist line lands in row 5 and row 6 takes
    // the spare height. A further table entry moves both down by itself.
    S->addWidget(lAssist, Row, 0, 1, 2);
    S->addWidget(bAssist, Row, 2);
    S->setRowStretch(Row + 1, 1);
    Main->addWidget(pSSL);

    pTunnel = new QWidget(this);
    pTunnel->setObjectName(QStringLiteral("pTunnel"));
    auto* T = new QGridLayout(pTunnel);
    cbUseTunnel = new QCheckBox(QStringLiteral("Use HTTP Tunnel Connection"), pTunnel);
    cbUseTunnel->setObjectName(QStringLiteral("cbUseTunnel"));
    eURL = Edit(pTunnel, QStringLiteral("eURL"));
    eProxyHost = Edit(pTunnel, QStringLiteral("eProxyHost"));
    eProxyPort = Edit(pTunnel, QStringLiteral("eProxyPort"));
    eProxyUser = Edit(pTunnel, QStringLiteral("eProxyUser"));
    eProxyPassword = PasswordEdit(pTunnel, QStringLiteral("eProxyPassword"));
    T->addWidget(cbUseTunnel, 0, 0, 1, 2);
    const std::pair<const char*, QLineEdit*> TunnelRows[] = {{"URL:", eURL},
                                                             {"Proxy Host:", eProxyHost},
                                                             {"Proxy Port:", eProxyPort},
                                                             {"Proxy User Name:", eProxyUser},
                                                             {"Proxy Password:", eProxyPassword}};
    Row = 1;
    for (const auto& [Caption, Field] : TunnelRows) {
        T->addWidget(new QLabel(QString::fromLatin1(Caption), pTunnel), Row, 0);
        T->addWidget(Field, Row++, 1);
    }
    T->setRowStretch(Row, 1);
    Main->addWidget(pTunnel);

    // Kept as a replaceable function so that SetSSLFilename does not depend on a real dialog. The
    // dialog returns an empty string when it is cancelled.
    ChooseFile = [this](const QString& Start) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("SQL Zelvo SSL Select"), Start);
    };
    connect(ConnectTabs, &QTabBar::currentChanged, this, [this](int I) { TabChange(I); });
    // The clicked signal comes from the user and not from setChecked. Code that sets one of these
    // boxes must therefore call ChangeSSL or ChangeTunnel itself.
    connect(cbUseSSL, &QCheckBox::clicked, this, [this](bool On) { ChangeSSL(On); });
    connect(cbUseTunnel, &QCheckBox::clicked, this, [this](bool On) { ChangeTunnel(On); });
    // textEdited fires for typing but not for setText. RefreshData and UpdateServerItemInfo can
    // therefore fill the user name without NoteDetailChange emptying the database.
    connect(eUser, &QLineEdit::textEdited, this, [this] { NoteDetailChange(); });
    connect(ePassword, &QLineEdit::textEdited, this, [this] {
        // The chosen database stays, as for a port change; only the list is asked for again when next opened.
        if (DBListInfo() && DBListInfo()->DatabaseList) DBListInfo()->DatabaseList->clear();
        ConnectChanged = true;
        DetailsHaveChanged();
        PasswordChanged();
    });
    // textChanged also fires for setText, so a server picked by code counts as a change too.
    // ServerChanged checks FInitialiseData to leave out the load in RefreshData.
    connect(cbServer, &QLineEdit::textChanged, this, [this] { ServerChanged(); });
    // editingFinished comes on Enter and on loss of focus, even if nothing was typed. Comparing
    // with HoldingDB keeps a mere visit to the field from marking the connection as changed.
    connect(cbDatabase, &QLineEdit::editingFinished, this, [this] {
        if (cbDatabase->text() != HoldingDB) {
            HoldingDB = cbDatabase->text();
            ConnectChanged = true;
            DetailsHaveChanged();
        }
    });
    connect(bCreateDB, &QPushButton::clicked, this, [this] { bCreateDBClick(); });
    connect(bAssist, &QPushButton::clicked, this, [] {
        TMessageRec M = MakeMessageRec(ZM_OpenHelp, 0, 1);
        SendToProjectManager(M);
    });
    // A test's answer speaks of the details it tried: a change to any of them takes it away.
    for (QLineEdit* E :
         {static_cast<QLineEdit*>(cbServer), ePort, eUser, ePassword, static_cast<QLineEdit*>(cbDatabase), eCAFile,
          eCertFile, eKeyFile, eCipherList, eURL, eProxyHost, eProxyPort, eProxyUser, eProxyPassword})
        connect(E, &QLineEdit::textChanged, this, [this] { TestedValueChanged(); });
    // toggled is used here rather than clicked, since a box changed by code makes an earlier test
    // result just as outdated as one changed by hand.
    for (QCheckBox* B : {cbUseExternal, cbUseSSL, cbUseTunnel})
        connect(B, &QCheckBox::toggled, this, [this] { TestedValueChanged(); });
    OnLabelClick(lError, [this] { lErrorClick(); });
    lError->hide();
    TabChange(0);
    AddDrop(true);
}

// A QThread must not be destroyed while it runs, so the destructor blocks until the check has
// ended and then deletes it. FSSLState is null if the check has already reported, because
// DoneSSLState has arranged the deletion by then.
TfMySQLConnect::~TfMySQLConnect() {
    FDestroying = true;
    if (FSSLState) {
        FSSLState->wait();
        delete FSSLState;
    }
}

// Serves both the tab bar's signal and direct calls. For a direct TabChange(2) from tab 0,
// setCurrentIndex emits currentChanged and this method runs once more with 2; the index then
// matches and the recursion ends.
void TfMySQLConnect::TabChange(int NewIndex) {
    pStd->setVisible(NewIndex == 0);
    pSSL->setVisible(NewIndex == 1);
    pTunnel->setVisible(NewIndex == 2);
    if (ConnectTabs->currentIndex() != NewIndex) ConnectTabs->setCurrentIndex(NewIndex);
}

QString TfMySQLConnect::GetServerText() const {
    return cbServer->text();
}

QString TfMySQLConnect::GetDatabaseText() const {
    return cbDatabase->text();
}

void TfMySQLConnect::WriteConnectError(const QString& Value) {
    ShowStatusLine(lError, Value);
}

void TfMySQLConnect::lErrorClick() {
    ShowMsgDlg(QStringLiteral("MySQL Connect"), this, nullptr, QStringLiteral("Connection Error"),
               StatusDetailForDialog(), bttOK);
    lError->hide();
}

// A null connection empties the four fields; ChangeSSL relies on this when SSL is switched off.
// Only the widgets change here, and the connection keeps its values until UpdateConnect writes
// them.
void TfMySQLConnect::FillSSL(const TMySQLConnection* C) {
    eCAFile->setText(C ? C->CA : QString());
    eCertFile->setText(C ? C->Cert : QString());
    eKeyFile->setText(C ? C->SSLKey : QString());
    eCipherList->setText(C ? C->CipherList : QString());
}

// As with FillSSL, null empties the fields. A stored proxy port of 0 appears as "0", while a null
// connection leaves the port blank; WriteAll reads both back as 0.
void TfMySQLConnect::FillTunnel(const TMySQLConnection* C) {
    eURL->setText(C ? C->URL : QString());
    eProxyHost->setText(C ? C->PHost : QString());
    eProxyPort->setText(C ? QString::number(C->PPort) : QString());
    eProxyUser->setText(C ? C->PUser : QString());
    eProxyPassword->setText(C ? C->PPassword : QString());
}

// Enables or disables the SSL fields and, on a user's click, fills them from the stored connection
// or empties them. With InternalAuthChange set, only the enabled state and the tab icon follow, so
// the caller's values stay in place.
void TfMySQLConnect::ChangeSSL(bool IsSSL) {
    for (QWidget* W : std::initializer_list<QWidget*>{eCAFile, eCertFile, eKeyFile, eCipherList, bCAFile, bCertFile,
                                                      bKeyFile, bCipherList})
        W->setEnabled(IsSSL);
    const auto* C = dynamic_cast<const TMySQLConnection*>(DSConnect());
    if (IsSSL) {
        if (!InternalAuthChange) {
            FillSSL(C);
            if (cbUseTunnel->isChecked()) {
                // setChecked does not emit clicked, so ChangeTunnel has to be called by hand to
                // disable and empty the tunnel fields. That call passes false and so cannot come
                // back here.
                cbUseTunnel->setChecked(false);
                ChangeTunnel(false);
            }
        }
    } else if (!InternalAuthChange) {
        FillSSL(nullptr);
    }
    ConnectTabs->setTabIcon(1, IsSSL ? style()->standardIcon(QStyle::SP_DialogApplyButton) : QIcon());
}

// The counterpart of ChangeSSL, with one difference: it unticks SSL even while InternalAuthChange
// is set. If a stored connection has both flags on, RefreshData calls ChangeSSL first and this
// second, so the tunnel stays on and SSL ends up off.
void TfMySQLConnect::ChangeTunnel(bool IsTunnel) {
    for (QLineEdit* E : {eURL, eProxyHost, eProxyPort, eProxyUser, eProxyPassword})
        E->setEnabled(IsTunnel);
    const auto* C = dynamic_cast<const TMySQLConnection*>(DSConnect());
    if (IsTunnel) {
        if (cbUseSSL->isChecked()) {
            cbUseSSL->setChecked(false);
            ChangeSSL(false);
        }
        if (!InternalAuthChange) FillTunnel(C);
    } else if (!InternalAuthChange) {
        FillTunnel(nullptr);
    }
}

// A cancelled dialog returns an empty string, and the path already in the field is then kept. The
// current text is passed as the dialog's starting point.
void TfMySQLConnect::SetSSLFilename(QLineEdit* Item) {
    if (!Item || !Item->isEnabled() || !ChooseFile) return;
    const QString Chosen = ChooseFile(Item->text());
    if (!Chosen.isEmpty()) Item->setText(Chosen);
}

// The database box needs a server name and an edited project. The create button also stays
// disabled in a data compare project. On already implies that EditedProject() is not null, so the
// second call may be dereferenced.
void TfMySQLConnect::UpdateDatabaseControls() {
    const bool On = !cbServer->text().isEmpty() && EditedProject();
    cbDatabase->setEnabled(On);
    bCreateDB->setEnabled(On && EditedProject()->ProjectType() != ptDataCompare);
}

// RefreshData sets many fields in a row; the check keeps such a load from clearing the status
// line.
void TfMySQLConnect::TestedValueChanged() {
    if (!FInitialiseData) ClearStatus(lError);
}

// A different user may not see the same databases, so the chosen name is dropped. A password edit,
// by contrast, keeps the name and clears just the cached list.
void TfMySQLConnect::NoteDetailChange() {
    cbDatabase->setText(QString());
    ConnectChanged = true;
    DetailsHaveChanged();
}

// Without a password there is nothing to save, so the box is disabled and also unticked. Callers
// that restore a stored tick must call this first and set the tick afterwards.
void TfMySQLConnect::PasswordChanged() {
    cbSave->setEnabled(!ePassword->text().isEmpty());
    if (!cbSave->isEnabled()) cbSave->setChecked(false);
}

void TfMySQLConnect::ServerChanged() {
    if (FInitialiseData) return;
    // The text no longer stands for the entry picked from the server list, and the cached
    // databases belong to the previous server. Both are dropped before the change is reported.
    if (ServerListInfo()) ServerListInfo()->ActiveServerItem = nullptr;
    if (DBListInfo() && DBListInfo()->DatabaseList) DBListInfo()->DatabaseList->clear();
    UpdateDatabaseControls();
    ConnectChanged = true;
    DetailsHaveChanged();
}

void TfMySQLConnect::RefreshData() {
    auto* C = dynamic_cast<TMySQLConnection*>(DSConnect());
    if (!C) return;
    // From here to the end of the load, ServerChanged and TestedValueChanged return at once.
    // Otherwise filling the server box would mark an untouched connection as changed.
    FInitialiseData = true;
    cbServer->setText(C->ReadServerName());
    eUser->setText(C->ReadUserName());
    ePassword->setText(C->ReadPassword());
    cbSave->setChecked(C->ReadSavePassword());
    cbDatabase->setText(C->ReadDatabase());
    // Sets the baseline for later comparisons, so that leaving the database box without an edit
    // reports nothing.
    HoldingDB = C->ReadDatabase();
    cbUseExternal->setChecked(C->UseExternDLL);
    // A stored port of 0 or below is shown as 3306, the usual MySQL port. The connection itself
    // takes that value at the next UpdateConnect.
    ePort->setText(QString::number(C->Port > 0 ? C->Port : 3306));
    cbUseSSL->setChecked(C->UseSSL);
    FillSSL(C);
    cbUseTunnel->setChecked(C->UseTunnel);
    FillTunnel(C);
    // The boxes' handlers set the fields' enabled state without emptying what was just filled.
    InternalAuthChange = true;
    ChangeSSL(C->UseSSL);
    ChangeTunnel(C->UseTunnel);
    InternalAuthChange = false;
    PasswordChanged();
    // The tick is set again after PasswordChanged, which may have cleared it or only now enabled
    // the box. A connection stored with the save flag but an empty password ends up unticked.
    cbSave->setChecked(C->ReadSavePassword() && cbSave->isEnabled());
    UpdateDatabaseControls();
    FInitialiseData = false;
}

// Copies every field as it stands, whether or not its box is ticked. Switching SSL off by hand
// therefore also clears the stored paths at the next write, because ChangeSSL has emptied the
// fields. An unreadable port becomes 3306, an unreadable proxy port 0.
void TfMySQLConnect::WriteAll(TMySQLConnection* C) const {
    C->WriteServerName(cbServer->text());
    C->WriteUserName(eUser->text());
    C->WritePassword(ePassword->text());
    C->WriteSavePassword(cbSave->isChecked());
    C->WriteDatabase(cbDatabase->text());
    C->UseExternDLL = cbUseExternal->isChecked();
    C->Port = NumberOr(ePort->text(), 3306);
    C->UseSSL = cbUseSSL->isChecked();
    C->CA = eCAFile->text();
    C->Cert = eCertFile->text();
    C->SSLKey = eKeyFile->text();
    C->CipherList = eCipherList->text();
    C->UseTunnel = cbUseTunnel->isChecked();
    C->URL = eURL->text();
    C->PHost = eProxyHost->text();
    C->PPort = NumberOr(eProxyPort->text(), 0);
    C->PUser = eProxyUser->text();
    C->PPassword = eProxyPassword->text();
}

// Does nothing if the data source holds another kind of connection or while the panel is being
// destroyed.
void TfMySQLConnect::UpdateConnect() {
    auto* C = dynamic_cast<TMySQLConnection*>(DSConnect());
    if (!C || FDestroying) return;
    WriteAll(C);
    UpdateDatabaseControls();
}

void TfMySQLConnect::CopyConnect(TBaseConnection* TargetConnect) {
    if (!TargetConnect) return;
    // These three go through the base class and so reach a target of any kind. The MySQL settings
    // follow only if the target is a MySQL connection too.
    TargetConnect->WriteServerName(cbServer->text());
    TargetConnect->WriteUserName(eUser->text());
    TargetConnect->WritePassword(ePassword->text());
    auto* T = dynamic_cast<TMySQLConnection*>(TargetConnect);
    if (!T) return;
    // WriteAll would put 3306 in place of an unreadable port. The target's own port is saved first
    // and used as the fallback instead: with an empty field and a target on 3307, the target stays
    // on 3307.
    const int KeptPort = T->Port;
    WriteAll(T);
    T->Port = NumberOr(ePort->text(), KeptPort);
}

void TfMySQLConnect::SwitchConnect(TBaseConnection* TargetConnect) {
    auto* Mine = dynamic_cast<TMySQLConnection*>(DSConnect());
    if (!TargetConnect || !Mine) return;
    // Writes pending edits to the connection first, so that the copy taken below holds what is on
    // screen and not what was last stored.
    UpdateConnect();
    // Keeps ChangeSSL and ChangeTunnel from refilling the fields from this panel's own connection,
    // which would overwrite the values just taken from the other side.
    InternalAuthChange = true;
    // The fields take the other side's values; the other side takes this panel's connection.
    TMySQLConnection Before;
    // The exchange needs this copy. The fields take the target's values first, the target then
    // takes the copy, and the closing UpdateConnect writes the fields into this panel's
    // connection.
    Before.Assign(Mine);
    cbServer->setText(TargetConnect->ReadServerName());
    eUser->setText(TargetConnect->ReadUserName());
    ePassword->setText(TargetConnect->ReadPassword());
    // If the target is not a MySQL connection, only server, user name and password change places;
    // port, database, SSL and tunnel settings stay on this side.
    if (auto* T = dynamic_cast<TMySQLConnection*>(TargetConnect)) {
        cbSave->setChecked(T->ReadSavePassword());
        cbDatabase->setText(T->ReadDatabase());
        cbUseExternal->setChecked(T->UseExternDLL);
        ePort->setText(QString::number(T->Port));
        cbUseSSL->setChecked(T->UseSSL);
        FillSSL(T);
        cbUseTunnel->setChecked(T->UseTunnel);
        FillTunnel(T);
        ChangeSSL(T->UseSSL);
        ChangeTunnel(T->UseTunnel);
    }
    TargetConnect->WriteServerName(Before.ReadServerName());
    TargetConnect->WriteUserName(Before.ReadUserName());
    TargetConnect->WritePassword(Before.ReadPassword());
    if (auto* T = dynamic_cast<TMySQLConnection*>(TargetConnect)) {
        T->WriteSavePassword(Before.ReadSavePassword());
        T->WriteDatabase(Before.ReadDatabase());
        T->Port = Before.Port;
        T->UseExternDLL = Before.UseExternDLL;
        T->UseSSL = Before.UseSSL;
        T->CA = Before.CA;
        T->Cert = Before.Cert;
        T->SSLKey = Before.SSLKey;
        T->CipherList = Before.CipherList;
        T->UseTunnel = Before.UseTunnel;
        T->URL = Before.URL;
        T->PHost = Before.PHost;
        T->PPort = Before.PPort;
        T->PUser = Before.PUser;
        T->PPassword = Before.PPassword;
    }
    InternalAuthChange = false;
    // Has to come after the target is written. It stores the exchanged fields in this panel's
    // connection and completes the switch.
    UpdateConnect();
    if (TBaseProject* P = EditedProject())
        if (TMapList* Maps = P->ReadMapList()) Maps->WriteActive(false);
    SetMapping(true, true);
}

// InitMap switches the project's map list off first. A map item is then added only if there is a
// user name, a target and a connection; IsTarget tells which side the name belongs to.
void TfMySQLConnect::SetMapping(bool AHasTarget, bool InitMap) {
    FHasTarget = AHasTarget;
    if (InitMap)
        if (TBaseProject* P = EditedProject())
            if (TMapList* Maps = P->ReadMapList()) Maps->WriteActive(false);
    if (!eUser->text().isEmpty() && AHasTarget && DSConnect()) AddMapItem(eUser->text(), DSConnect()->IsTarget);
}

void TfMySQLConnect::UpdateServerItem(TServerListItem* Item) {
    if (!Item) return;
    Item->WriteUserName(eUser->text());
    // The password goes into the server list only if the system setting allows it. Otherwise an
    // empty one is written, which also replaces a password the entry held before.
    const bool WithPassword = SystemSettings && SystemSettings->ReadSavePassWithServer();
    Item->WritePassword(WithPassword ? ePassword->text() : QString());
    Item->WriteSavePassword(cbSave->isChecked());
    Item->WriteServerName(cbServer->text());
    Item->WriteServerClass(scMySQL);
    Item->WritePort(NumberOr(ePort->text(), 3306));
    BroadcastToForms(MakeMessageRec(ZM_SaveProjectList, 0, -1), false);
}

// Takes the details of the entry picked in the server list and does nothing if none is active. The
// database is replaced only if the list is not limited to servers.
void TfMySQLConnect::UpdateServerItemInfo() {
    TServerListItem* Item = ServerListInfo() ? ServerListInfo()->ActiveServerItem : nullptr;
    if (!Item) return;
    eUser->setText(Item->ReadUserName());
    ePassword->setText(Item->ReadPassword());
    // Must run between setting the password and setting the tick, since it decides whether the
    // save box is enabled.
    PasswordChanged();
    cbSave->setChecked(Item->ReadSavePassword() && cbSave->isEnabled());
    ePort->setText(QString::number(Item->ReadPort() > 0 ? Item->ReadPort() : 3306));
    if (!ServerListInfo()->ServerOnly()) cbDatabase->setText(Item->DatabaseName);
}

// With no validator installed the details count as valid. On failure the message goes to the
// status line, and an open database panel is closed.
bool TfMySQLConnect::ValidateDetails() {
    QString Msg;
    if (!ControlUnitValidate() || ControlUnitValidate()(DSConnect(), Msg)) return true;
    WriteConnectError(Msg);
    if (cbDatabase->Showing()) cbDatabase->HidePanel();
    return false;
}

void TfMySQLConnect::GoSetFocus() {
    if (cbServer->isEnabled() && cbServer->isVisible()) cbServer->setFocus();
}

void TfMySQLConnect::DatabaseDropped() {
    // Remembers the name before the list opens, so that DatabaseClosed can tell whether the user
    // picked another one.
    HoldingDB = cbDatabase->text();
    RequestDatabaseList(cbDatabase);
    if (DBListInfo()) DBListInfo()->DoDropDown(cbDatabase);
    if (WaitingForDB() && DBListInfo()) DBListInfo()->Processing(false);
}

void TfMySQLConnect::DatabaseClosed() {
    TfConnectForm::DatabaseClosed();
    // Opening the list and closing it with the same name is no change. Updating HoldingDB first
    // also keeps a following editingFinished from reporting the same choice twice.
    if (cbDatabase->text() != HoldingDB) {
        HoldingDB = cbDatabase->text();
        ConnectChanged = true;
        DetailsHaveChanged();
    }
}

void TfMySQLConnect::LinkDropDownPanels() {
    TfConnectForm::LinkDropDownPanels();
    AttachServerBox(cbServer, cbServer->width());
    AttachDatabaseBox(cbDatabase, cbDatabase->width());
    TabChange(0);
    const auto* C = dynamic_cast<const TMySQLConnection*>(DSConnect());
    // The stored tunnel values stay: the fields follow the box without being emptied or refilled.
    InternalAuthChange = true;
    ChangeSSL(C && C->UseSSL);
    cbUseTunnel->setChecked(C && C->UseTunnel);
    ChangeTunnel(C && C->UseTunnel);
    InternalAuthChange = false;
    if (FSSLState) return; // the last check has not reported yet
    FSSLState = new TSSLState();
    FSSLState->AppFolder = QCoreApplication::applicationDirPath();
    // Check holds the thread started here by value, so DoneSSLState receives the one that
    // finished, whatever FSSLState points to by then. With the panel as context, the slot runs on
    // the panel's thread and may touch widgets.
    connect(FSSLState, &QThread::finished, this, [this, Check = FSSLState] { DoneSSLState(Check); });
    FSSLState->start();
}

void TfMySQLConnect::DoneSSLState(TSSLState* Sender) {
    if (!Sender) return;
    const TSSLAssist A = SSLAssistText(Sender->SSL1, Sender->SSL2);
    bAssist->show();
    lAssist->show();
    lAssist->setText(A.Text);
    lAssist->setToolTip(A.ShowHints ? QStringLiteral("The files are required for SSL connections.") : QString());
    // Clearing the pointer lets LinkDropDownPanels start a new check and keeps the destructor from
    // deleting the thread a second time. deleteLater is used because this runs in answer to the
    // object's own signal.
    if (Sender == FSSLState) FSSLState = nullptr;
    Sender->deleteLater();
}

void TfMySQLConnect::bCreateDBClick() {
    if (ProgramClosing() || FDestroying || !DataSourceForm) return;
    WriteConnectError(StatusStartup);
    // The new database form works with the connection object and not with these fields, so unsaved
    // edits have to be written before it starts.
    UpdateConnect();
    StartNewDatabase(this, DataSourceForm, DSConnect(), ProjectListItem, cbServer->text());
}
