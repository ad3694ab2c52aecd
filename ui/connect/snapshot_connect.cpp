#include "ui/connect/snapshot_connect.h"

#include "core/settings/base_connection.h"
#include "core/settings/file_schema.h"
#include "core/settings/system_settings.h"
#include "widgets/notes.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Days from 1899-12-30 as the user's short date, then the long time unless it is midnight.
QString FormatCreated(double Days) {
    const QDateTime At = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(qint64(Days * 86400000.0 + 0.5));
    const QLocale L;
    QString Text = L.toString(At.date(), QLocale::ShortFormat);
    if (At.time() != QTime(0, 0)) Text += QLatin1Char(' ') + L.toString(At.time(), QLocale::LongFormat);
    return Text;
}

class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TfSnapshotConnect::TfSnapshotConnect(QWidget* Parent) : TfConnectForm(QStringLiteral("fSnapshotConnect"), Parent) {
    setWindowTitle(QStringLiteral("Snapshot connect"));
    auto* Main = new QVBoxLayout(this);
    auto* Top = new QGridLayout;
    cbSnapshot = new QComboBox(this);
    cbSnapshot->setObjectName(QStringLiteral("cbSnapshot"));
    cbSnapshot->setEditable(true);
    bLocate = new QPushButton(QStringLiteral("Refresh"), this);
    bLocate->setObjectName(QStringLiteral("bLocate"));
    bLocate->setToolTip(QStringLiteral("Locate snapshot file"));
    lRefresh = new QLabel(QStringLiteral("<a href=\"#\">Refresh</a>"), this);
    lRefresh->setObjectName(QStringLiteral("lRefresh"));
    lRefresh->setToolTip(QStringLiteral("Reload the snapshot details"));
    Top->addWidget(new QLabel(QStringLiteral("Filename:"), this), 0, 0);
    Top->addWidget(cbSnapshot, 0, 1);
    Top->addWidget(bLocate, 0, 2);
    Top->addWidget(lRefresh, 1, 2);
    Top->setColumnStretch(1, 1);
    Main->addLayout(Top);
    pSnapSource = new QGroupBox(QStringLiteral(" Snapshot Details "), this);
    pSnapSource->setObjectName(QStringLiteral("pSnapSource"));
    auto* G = new QVBoxLayout(pSnapSource);
    auto Label = [this](const char* Name, const char* Text) {
        auto* L = new QLabel(QString::fromLatin1(Text), pSnapSource);
        L->setObjectName(QString::fromLatin1(Name));
        return L;
    };
    lDBType = Label("lDBType", "Database Type:");
    lSnapServer = Label("lSnapServer", "Server:");
    lSnapDB = Label("lSnapDB", "Database:");
    lSnapCreated = Label("lSnapCreated", "Created:");
    lIsfiltered = Label("lIsfiltered", "Is Schema filtered ?");
    lNone = Label("lNone", "Snapshot not loaded");
    for (QLabel* L : {lDBType, lSnapServer, lSnapDB, lSnapCreated, lIsfiltered, lNone})
        G->addWidget(L);
    G->addStretch(1);
    Main->addWidget(pSnapSource, 1);
    ChooseFile = [this](const QString& Start) {
        return QFileDialog::getOpenFileName(this, QString(), Start, QStringLiteral("SQL Zelvo Snapshot (*.xml)"));
    };
    connect(bLocate, &QPushButton::clicked, this, [this] { bLocateClick(); });
    connect(lRefresh, &QLabel::linkActivated, this, [this] { lRefreshClick(); });
    connect(cbSnapshot, &QComboBox::activated, this, [this](int I) { cbSnapshotPicked(I); });
    ShowSnapshotDetails();
}

TSnapshotConnection* TfSnapshotConnect::Snap() const {
    return dynamic_cast<TSnapshotConnection*>(DSConnect());
}

void TfSnapshotConnect::Note(const QString& Msg, TNoteKind Kind) {
    ShowNoteMsg(this, Msg, QPixmap(), 10000, true, Kind);
}

void TfSnapshotConnect::LinkDropDownPanels() {
    TfConnectForm::LinkDropDownPanels();
    const QString Text = cbSnapshot->currentText();
    cbSnapshot->clear();
    if (SystemSettings)
        for (const QString& F : SystemSettings->ReadSnapshotList().split(QLatin1Char('|'), Qt::SkipEmptyParts))
            cbSnapshot->addItem(F);
    cbSnapshot->setCurrentIndex(-1);
    cbSnapshot->setEditText(Text);
}

QString TfSnapshotConnect::ValidateFolder(const QString& Value) {
    const QString ProjectFolder = SystemSettings ? SystemSettings->ReadProjectFolder() : QDir::homePath();
    if (Value.isEmpty()) return SystemSettings ? SnapshotFolder(*SystemSettings) : ProjectFolder;
    if (QFileInfo::exists(Value) && QFileInfo(Value).isFile()) return Value;
    const QFileInfo Info(Value);
    QString Folder = Info.path();
    const QString Name = Info.fileName();
    if (!QDir(Folder).exists()) {
        Folder = ProjectFolder;
        const QString InProject = QDir(ProjectFolder).filePath(Name);
        if (!Name.isEmpty() && QFileInfo::exists(InProject)) {
            Note(QStringLiteral("Your original folder no longer exist. Using the default folder with file name"));
            return InProject;
        }
    }
    if (!Name.isEmpty())
        Note(QStringLiteral("Your original folder and file no longer exist. Using the default folder"));
    return Folder;
}

void TfSnapshotConnect::bLocateClick() {
    if (!ChooseFile) return;
    const QString Picked = ChooseFile(ValidateFolder(cbSnapshot->currentText()));
    if (Picked.isEmpty()) return;
    TWaitCursor Wait;
    pSnapSource->setTitle(QStringLiteral("Snapshot Details - Loading"));
    cbSnapshot->setEditText(Picked);
    if (TSnapshotConnection* S = Snap()) S->WriteFilename(Picked);
    QApplication::processEvents();
    LoadSnapshot();
    if (SystemSettings) SystemSettings->AddSnapshotFile(Picked);
    pSnapSource->setTitle(QStringLiteral("Snapshot Details"));
}

void TfSnapshotConnect::cbSnapshotPicked(int Index) {
    TSnapshotConnection* S = Snap();
    if (!S) return;
    if (Index < 0) {
        Reset();
        return;
    }
    const QString File = cbSnapshot->itemText(Index);
    if (File == S->ReadFilename()) return;
    S->WriteFilename(File);
    QApplication::processEvents();
    LoadSnapshot();
}

void TfSnapshotConnect::lRefreshClick() {
    TSnapshotConnection* S = Snap();
    if (!S) return;
    if (cbSnapshot->currentText().isEmpty()) {
        Reset();
        return;
    }
    S->WriteFilename(cbSnapshot->currentText());
    S->RefreshFileSchema = true;
    LoadSnapshot();
}

void TfSnapshotConnect::LoadSnapshot() {
    TSnapshotConnection* S = Snap();
    if (!S || S->ReadFilename().isEmpty() || !S->FileSchema()) return;
    TWaitCursor Wait;
    if (S->FileSchema()->Load(S->ReadFilename())) {
        ShowSnapshotDetails();
        return;
    }
    if (!S->FileSchema()->ErrorMsg.isEmpty()) Note(S->FileSchema()->ErrorMsg, nkError);
    const int Selected = cbSnapshot->findText(S->ReadFilename());
    if (Selected >= 0) cbSnapshot->removeItem(Selected);
    Reset();
}

void TfSnapshotConnect::ShowSnapshotDetails() {
    TSnapshotConnection* S = Snap();
    const TFileSchema* H = S ? S->FileSchema() : nullptr;
    QList<QLabel*> Details{lDBType, lSnapServer, lSnapDB, lSnapCreated, lIsfiltered};
    if (!H || !H->IsLoaded) {
        for (QLabel* L : Details)
            L->hide();
        lNone->show();
        return;
    }
    lDBType->setText(H->ReadServerVersion().isEmpty() ? QStringLiteral("Database Type: Details not available")
                                                      : QStringLiteral("Database Type: ") + H->ReadServerVersion());
    lSnapServer->setText(QStringLiteral("Server: ") + H->ServerName);
    lSnapDB->setText(QStringLiteral("Database: ") + H->DatabaseName);
    lSnapCreated->setText(QStringLiteral("Created: ") + FormatCreated(H->Created));
    lIsfiltered->setText(H->IsFiltered ? QStringLiteral("Schema was filtered") : QString());
    for (QLabel* L : Details)
        L->show();
    lNone->hide();
    S->WriteServerName(H->ServerName);
}

void TfSnapshotConnect::Reset() {
    if (TSnapshotConnection* S = Snap()) {
        S->WriteServerName(QString());
        S->WriteFilename(QString());
    }
    lSnapServer->setText(QStringLiteral("Server: "));
    lSnapDB->setText(QStringLiteral("Database: "));
    lSnapCreated->setText(QStringLiteral("Created: "));
}

void TfSnapshotConnect::RefreshData() {
    TSnapshotConnection* S = Snap();
    if (!S) return;
    cbSnapshot->setEditText(S->ReadFilename());
    if (TFileSchema* H = S->FileSchema()) {
        if (!H->IsLoaded && !S->ReadFilename().isEmpty()) H->Load(S->ReadFilename());
        ShowSnapshotDetails();
    }
}

void TfSnapshotConnect::UpdateConnect() {
    if (TSnapshotConnection* S = Snap()) S->WriteFilename(cbSnapshot->currentText());
}

void TfSnapshotConnect::CopyConnect(TBaseConnection* TargetConnect) {
    if (auto* T = dynamic_cast<TSnapshotConnection*>(TargetConnect)) T->WriteFilename(cbSnapshot->currentText());
}

void TfSnapshotConnect::SwitchConnect(TBaseConnection* TargetConnect) {
    UpdateConnect();
    auto* T = dynamic_cast<TSnapshotConnection*>(TargetConnect);
    TSnapshotConnection* S = Snap();
    if (T && S) {
        cbSnapshot->setEditText(T->ReadFilename());
        T->WriteFilename(S->ReadFilename());
        S->WriteFilename(cbSnapshot->currentText());
        if (S->FileSchema() && !S->ReadFilename().isEmpty()) S->FileSchema()->Load(S->ReadFilename());
    }
    RefreshData();
}

bool TfSnapshotConnect::ValidateDetails() {
    const QString Text = cbSnapshot->currentText();
    if (Text.isEmpty()) return false;
    if (TSnapshotConnection* S = Snap()) S->WriteFilename(Text);
    if (!QFileInfo::exists(Text)) {
        WriteConnectError(QStringLiteral("Snapshot file %1 does not exist.").arg(Text));
        return false;
    }
    return true;
}
