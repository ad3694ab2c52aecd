#pragma once

#include "tests/support/program_process.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A home of its own for every test: HOME and the XDG folders point into a temporary folder, for this process as for
// the programs it starts, so nothing the configurator writes can land outside it.
class TTempHome {
public:
    TTempHome() {
        for (const auto& [Name, Value] : FHome.Variables())
            Set(Name.toLatin1(), Value);
        Saved.emplace_back("XDG_DOCUMENTS_DIR", qgetenv("XDG_DOCUMENTS_DIR"));
        qunsetenv("XDG_DOCUMENTS_DIR");
    }
    ~TTempHome() {
        for (const auto& [Name, Value] : Saved)
            if (Value.isNull())
                qunsetenv(Name.constData());
            else
                qputenv(Name.constData(), Value);
    }
    QString Path() const { return FHome.Path(); }
    QString operator/(const QString& Sub) const { return FHome / Sub; }
    // The environment of a child process with this home.
    QProcessEnvironment Environment() const { return FHome.Environment(); }
    bool Holds(const QString& Written) const {
        return QDir::cleanPath(Written).startsWith(FHome.Path() + QLatin1Char('/'));
    }

private:
    void Set(const QByteArray& Name, const QString& Value) {
        Saved.emplace_back(Name, qgetenv(Name.constData()));
        qputenv(Name.constData(), QFile::encodeName(Value));
    }
    TProgramHome FHome;
    std::vector<std::pair<QByteArray, QByteArray>> Saved;
};

inline void WriteFile(const QString& FileName, const QByteArray& Data) {
    QDir().mkpath(QFileInfo(FileName).absolutePath());
    QFile F(FileName);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Data);
}

// A copy of sleep named like the main program, so the process list sees the program running.
inline QString SleepingCopy(const QString& Folder) {
    QDir().mkpath(Folder);
    const QString FileName = Folder + QStringLiteral("/SQLQRV_SM");
    QFile::remove(FileName);
    QFile::copy(QStringLiteral("/bin/sleep"), FileName);
    QFile::setPermissions(FileName, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    return FileName;
}

class TSleepingProgram : public TRunningProgram {
public:
    explicit TSleepingProgram(const QString& Folder)
        : TRunningProgram(ProgramStart(SleepingCopy(Folder), {QStringLiteral("30")})),
          FileName(Folder + QStringLiteral("/SQLQRV_SM")) {}
    QString FileName;
};
