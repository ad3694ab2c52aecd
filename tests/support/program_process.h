#pragma once

// A built program run as a process, the way a scheduler or a pipeline starts it: over a home of its own (HOME and the
// XDG folders inside a temporary folder, so machine settings, projects, logs and data land there), with a bounded
// wait, and read back by its exit code and standard error.

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <utility>

class QProcess;

class TProgramHome {
public:
    TProgramHome() = default;
    TProgramHome(const TProgramHome&) = delete;
    TProgramHome& operator=(const TProgramHome&) = delete;

    bool IsValid() const { return FDir.isValid(); }
    QString Path() const { return FDir.path(); }
    QString operator/(const QString& Sub) const { return FDir.path() + QLatin1Char('/') + Sub; }
    // The machine settings the main program and the configurator read in this home.
    QString MachineSettingsFile() const;
    // HOME and the XDG base folders, each inside this home.
    QList<std::pair<QString, QString>> Variables() const;
    // The environment of a child living in this home, drawn offscreen; Extra comes last and wins.
    QProcessEnvironment Environment(const QList<std::pair<QString, QString>>& Extra = {}) const;

private:
    QTemporaryDir FDir;
};

struct TProgramRun {
    bool Started = false;
    // False when the process was killed at the limit.
    bool Finished = false;
    bool Crashed = false;
    // As a shell sees it: an exit(-1) reads 255.
    int ExitCode = -1;
    qint64 ElapsedMs = 0;
    QString Out, Err;
    // The process's own view of its arguments, read while it ran (empty when it ended before the first look).
    QByteArray CmdLine;

    // Ended by itself with this code.
    bool EndedWith(int Code) const { return Started && Finished && !Crashed && ExitCode == Code; }
};

struct TProgramStart {
    QString Program;
    QStringList Arguments;
    QProcessEnvironment Environment;
    QString WorkingDirectory;
    int LimitMs = 120000;
    // Called about every 15 ms while the process runs: a planted fault, a look at its state.
    std::function<void(QProcess&)> WhileRunning;
    // Read as the program's standard input when not empty.
    QString StandardInputFile;
};

// Program with Arguments in Environment (empty: this process's), in WorkingDirectory (empty: this process's).
TProgramStart ProgramStart(const QString& Program, const QStringList& Arguments,
                           const QProcessEnvironment& Environment = {}, const QString& WorkingDirectory = {},
                           int LimitMs = 120000);

// Starts the program and waits for its end, at most LimitMs, then kills it.
TProgramRun RunProgramProcess(const TProgramStart& Start);

// A program left running while the test looks at it (a copy that holds an install, a program that must keep
// running); killed at the latest when this goes. LimitMs and WhileRunning of the start are not used.
class TRunningProgram {
public:
    explicit TRunningProgram(const TProgramStart& Start);
    ~TRunningProgram();
    TRunningProgram(const TRunningProgram&) = delete;
    TRunningProgram& operator=(const TRunningProgram&) = delete;

    bool Running() const;
    // Waits at most Ms for the program's own end: true when it ended.
    bool EndsWithin(int Ms);
    // Kills it and waits for its end.
    void Stop();
    QString Err();

private:
    std::unique_ptr<QProcess> FProcess;
};

// "exit 255 after 830 ms" (or "killed after ..."), then standard error: the message of a failed expectation.
std::string Describe(const TProgramRun& Run);
