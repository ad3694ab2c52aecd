#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A home of its own for every test: HOME and the XDG folders point into a temporary folder, so nothing the
// configurator writes can land outside it.
class TTempHome {
public:
    TTempHome() {
        Vars = {{"HOME", Dir.path()},
                {"XDG_CONFIG_HOME", Dir.path() + QStringLiteral("/.config")},
                {"XDG_DATA_HOME", Dir.path() + QStringLiteral("/.local/share")},
                {"XDG_CACHE_HOME", Dir.path() + QStringLiteral("/.cache")},
                {"XDG_STATE_HOME", Dir.path() + QStringLiteral("/.local/state")}};
        for (const auto& [Name, Value] : Vars) {
            Saved.emplace_back(Name, qgetenv(Name));
            qputenv(Name, QFile::encodeName(Value));
        }
        Saved.emplace_back("XDG_DOCUMENTS_DIR", qgetenv("XDG_DOCUMENTS_DIR"));
        qunsetenv("XDG_DOCUMENTS_DIR");
    }
    ~TTempHome() {
        for (const auto& [Name, Value] : Saved)
            if (Value.isNull())
                qunsetenv(Name);
            else
                qputenv(Name, Value);
    }
    QString Path() const { return Dir.path(); }
    QString operator/(const QString& Sub) const { return Dir.path() + QLatin1Char('/') + Sub; }
    // The environment of a child process with this home.
    QProcessEnvironment Environment() const {
        QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
        for (const auto& [Name, Value] : Vars)
            E.insert(QLatin1String(Name), Value);
        E.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
        E.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return E;
    }
    bool Holds(const QString& Written) const {
        return QDir::cleanPath(Written).startsWith(Dir.path() + QLatin1Char('/'));
    }

private:
    QTemporaryDir Dir;
    std::vector<std::pair<const char*, QString>> Vars;
    std::vector<std::pair<const char*, QByteArray>> Saved;
};

inline void WriteFile(const QString& FileName, const QByteArray& Data) {
    QDir().mkpath(QFileInfo(FileName).absolutePath());
    QFile F(FileName);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Data);
}

// A copy of sleep named like the main program, so the process list sees the program running.
class TSleepingProgram {
public:
    explicit TSleepingProgram(const QString& Folder) {
        QDir().mkpath(Folder);
        FileName = Folder + QStringLiteral("/SQLQRV_SM");
        QFile::remove(FileName);
        QFile::copy(QStringLiteral("/bin/sleep"), FileName);
        QFile::setPermissions(FileName, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
        P.start(FileName, {QStringLiteral("30")});
        P.waitForStarted();
    }
    ~TSleepingProgram() { Stop(); }
    void Stop() {
        if (P.state() == QProcess::NotRunning) return;
        P.kill();
        P.waitForFinished();
    }
    QString FileName;
    QProcess P;
};
