/*
 * Edits the single name of a backup or folder connection through one text field. The base class
 * does the reading, copying and swapping, and the two subclasses decide which connection class
 * carries the name and where. RefreshData moves the name from the connection to the field and
 * UpdateConnect moves it back, so typed text stays in the field until UpdateConnect, CopyConnect
 * or SwitchConnect runs.
 */
#include "ui/connect/file_name_connect.h"

#include "core/settings/base_connection.h"
#include "ui/connect/backup_connect.h"
#include "ui/connect/folder_connect.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfFileNameConnect::TfFileNameConnect(const QString& AName, const QString& Caption, QWidget* Parent)
    : TfConnectForm(AName, Parent) {
    setWindowTitle(Caption);
    auto* Main = new QVBoxLayout(this);
    auto* Top = new QGridLayout;
    cbFilename = new QLineEdit(this);
    cbFilename->setObjectName(QStringLiteral("cbFilename"));
    lClearS = new QLabel(QStringLiteral("Clear Text"), this);
    lClearS->setObjectName(QStringLiteral("lClearS"));
    lClearS->setToolTip(QStringLiteral("Remove the snapshot file"));
    bFindSnapS = new QPushButton(QStringLiteral("Browse"), this);
    bFindSnapS->setObjectName(QStringLiteral("bFindSnapS"));
    bFindSnapS->setToolTip(QStringLiteral("Create a new group"));
    Top->addWidget(new QLabel(QStringLiteral("Filename:"), this), 0, 0);
    Top->addWidget(cbFilename, 0, 1);
    Top->addWidget(bFindSnapS, 0, 2);
    Top->addWidget(lClearS, 1, 2);
    Main->addLayout(Top);
    auto* Group = new QGroupBox(QStringLiteral("Snapshot Details"), this);
    auto* G = new QVBoxLayout(Group);
    for (const char* T : {"Server:", "Filename:", "Filename:"})
        G->addWidget(new QLabel(QString::fromLatin1(T), Group));
    G->addStretch(1);
    Main->addWidget(Group, 1);
}

void TfFileNameConnect::RefreshData() {
    QString Name;
    // If the connection is of another class, the field keeps its text.
    if (ReadName(DSConnect(), Name)) cbFilename->setText(Name);
}

void TfFileNameConnect::UpdateConnect() {
    if (OwnsConnection(DSConnect())) WriteName(DSConnect(), cbFilename->text());
}

void TfFileNameConnect::CopyConnect(TBaseConnection* TargetConnect) {
    WriteName(TargetConnect, cbFilename->text());
}

void TfFileNameConnect::SwitchConnect(TBaseConnection* TargetConnect) {
    // Stores the typed text first, since Mine is read from the connection. With "A" in the field
    // and "B" in the target, the field gets "B", the target gets "A", and the last UpdateConnect
    // stores "B" here.
    UpdateConnect();
    QString Theirs, Mine;
    // Both names are read before either is swapped, so a target of another class stops the
    // exchange before it is half done.
    if (!ReadName(TargetConnect, Theirs) || !ReadName(DSConnect(), Mine)) return;
    cbFilename->setText(Theirs);
    WriteName(TargetConnect, Mine);
    UpdateConnect();
}

TfBackupConnect::TfBackupConnect(QWidget* Parent)
    : TfFileNameConnect(QStringLiteral("fBackupConnect"), QStringLiteral("BackupConnect"), Parent) {}

bool TfBackupConnect::ReadName(const TBaseConnection* C, QString& Name) const {
    const auto* S = dynamic_cast<const TSnapshotConnection*>(C);
    // The cast gives null for a null or foreign connection; Name is then untouched and the result
    // is false.
    if (S) Name = S->ReadFilename();
    return S;
}

bool TfBackupConnect::WriteName(TBaseConnection* C, const QString& Name) const {
    auto* S = dynamic_cast<TSnapshotConnection*>(C);
    if (S) S->WriteFilename(Name);
    return S;
}

bool TfBackupConnect::OwnsConnection(const TBaseConnection* C) const {
    // Asks for another class than ReadName and WriteName do: CopyConnect can fill any
    // TSnapshotConnection, while UpdateConnect writes only when the panel's own connection is a
    // TBackupConnection.
    return dynamic_cast<const TBackupConnection*>(C);
}

TfFolderConnect::TfFolderConnect(QWidget* Parent)
    : TfFileNameConnect(QStringLiteral("fFolderConnect"), QStringLiteral("Folder Connect"), Parent) {}

bool TfFolderConnect::ReadName(const TBaseConnection* C, QString& Name) const {
    const auto* F = dynamic_cast<const TFoldersConnection*>(C);
    if (F) Name = F->FolderName;
    return F;
}

bool TfFolderConnect::WriteName(TBaseConnection* C, const QString& Name) const {
    auto* F = dynamic_cast<TFoldersConnection*>(C);
    if (F) F->FolderName = Name;
    return F;
}

bool TfFolderConnect::OwnsConnection(const TBaseConnection* C) const {
    return dynamic_cast<const TFoldersConnection*>(C);
}
