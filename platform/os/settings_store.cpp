#include "platform/os/settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <unistd.h>

namespace {

// INI groups cannot hold "\" or "/" inside a name, so a registry path becomes nested groups.
QString SettingsKey(const QString& Key, const QString& Name) {
    QStringList Parts;
    for (const QString& P : QString(Key).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/')))
        if (!P.isEmpty()) Parts << P;
    Parts << Name;
    return Parts.join(QLatin1Char('/'));
}

QString WithDelimiter(const QString& Folder) {
    if (Folder.isEmpty()) return Folder;
    return Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

QString FirstOf(QStandardPaths::StandardLocation Location, bool Last) {
    const QStringList All = QStandardPaths::standardLocations(Location);
    if (All.isEmpty()) return QString();
    return WithDelimiter(Last ? All.last() : All.first());
}

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

void KeepToOwner(QFile& F) {
    if ((F.permissions() & ~(OwnerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser)) != 0)
        F.setPermissions(OwnerOnly);
}

// The file can hold site secrets and the enciphered proxy password: only its owner reads it. Made so before the
// first write, since a replacing save keeps the mode of the file it replaces; a folder that keeps no modes is
// written anyway.
void MakeOwnerOnly(const QString& FileName) {
    QDir().mkpath(QFileInfo(FileName).absolutePath());
    QFile F(FileName);
    if (!F.exists()) {
        F.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly);
        return;
    }
    KeepToOwner(F);
}

} // namespace

TSettingsStore::TSettingsStore(const QString& AFileName)
    : FFileName(AFileName.isEmpty() ? DefaultFileName() : AFileName) {
    // A file an older version or a copy left readable to all is closed at its first open, not at a first write that
    // may never come; only by its owner, whose file it is.
    const QFileInfo Info(FFileName);
    if (!Info.exists() || Info.ownerId() != ::geteuid()) return;
    QFile F(FFileName);
    KeepToOwner(F);
}

QString TSettingsStore::DefaultFileName() {
    return WithDelimiter(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) +
           QStringLiteral("SQL Zelvo V6/settings.ini");
}

QString TSettingsStore::ReadString(const QString& Key, const QString& Name, const QString& Default) const {
    QSettings S(FFileName, QSettings::IniFormat);
    return S.value(SettingsKey(Key, Name), Default).toString();
}

bool TSettingsStore::WriteString(const QString& Key, const QString& Name, const QString& Value) {
    MakeOwnerOnly(FFileName);
    QSettings S(FFileName, QSettings::IniFormat);
    S.setValue(SettingsKey(Key, Name), Value);
    S.sync();
    return S.status() == QSettings::NoError;
}

bool TSettingsStore::ValueExists(const QString& Key, const QString& Name) const {
    QSettings S(FFileName, QSettings::IniFormat);
    return S.contains(SettingsKey(Key, Name));
}

bool TSettingsStore::DeleteValue(const QString& Key, const QString& Name) {
    if (QFileInfo::exists(FFileName)) MakeOwnerOnly(FFileName);
    QSettings S(FFileName, QSettings::IniFormat);
    S.remove(SettingsKey(Key, Name));
    S.sync();
    return S.status() == QSettings::NoError;
}

QString CommonAppDataFolder() {
    return FirstOf(QStandardPaths::GenericDataLocation, true);
}

QString LocalAppDataFolder() {
    return WithDelimiter(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString DocumentsFolder() {
    return WithDelimiter(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString ProgramFilesFolder() {
    // The folder that holds the program's own folder.
    QDir Dir(QCoreApplication::applicationDirPath());
    if (QCoreApplication::instance() == nullptr || !Dir.cdUp()) return QString();
    return WithDelimiter(Dir.absolutePath());
}

QString CommonDocumentsFolder() {
    return FirstOf(QStandardPaths::DocumentsLocation, true);
}
