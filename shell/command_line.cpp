#include "shell/command_line.h"

#include "core/project/process_events.h"

#include <QFileInfo>
#include <QtGlobal>
#include <cstring>

namespace {

// The prefix switches that set one override each, in the order they are tested.
struct TOverrideSwitch {
    const char* Switch;
    QString TCLI_Data::*Field;
};

constexpr TOverrideSwitch COverrides[] = {
    {"/SS", &TCLI_Data::SrcServer}, {"/SU", &TCLI_Data::SrcUser},   {"/SP", &TCLI_Data::SrcPass},
    {"/SD", &TCLI_Data::SrcDB},     {"/TS", &TCLI_Data::TgtServer}, {"/TU", &TCLI_Data::TgtUser},
    {"/TP", &TCLI_Data::TgtPass},   {"/TD", &TCLI_Data::TgtDB},
};

bool IsPasswordSwitch(const QString& Parameter) {
    return IsSwitch(Parameter, QStringLiteral("/SP")) || IsSwitch(Parameter, QStringLiteral("/TP"));
}

// Paths begin with "/" here, so an existing project file is never read as a switch.
bool IsProjectFile(const QString& Parameter) {
    if (!Parameter.contains(QLatin1String(".wkf"), Qt::CaseInsensitive)) return false;
    return QFileInfo(QString(Parameter).remove(QLatin1Char('"'))).isFile();
}

void AddProjectArgument(const QString& Parameter) {
    SetAutomationMode(true);
    CLIProjectNames().append(QString(Parameter).remove(QLatin1Char('"')));
}

bool ApplyOverride(const QString& Parameter) {
    for (const TOverrideSwitch& S : COverrides) {
        if (!IsSwitch(Parameter, QLatin1String(S.Switch))) continue;
        CLIData().*S.Field = SwitchValue(Parameter);
        return true;
    }
    return false;
}

} // namespace

bool IsSwitch(const QString& Parameter, const QString& Switch) {
    return !Switch.isEmpty() && Parameter.startsWith(Switch, Qt::CaseSensitive);
}

QString SwitchValue(const QString& Parameter) {
    qsizetype At = Parameter.indexOf(QLatin1Char(':'));
    if (At < 0) At = Parameter.indexOf(QLatin1Char('='));
    return At < 0 ? QString() : Parameter.mid(At + 1);
}

void ResetCommandLineState() {
    SetAutomationMode(false);
    SetRunCheckedProjects(false);
    SetHistoryRunMode(false);
    SetQuietMode(false);
    SetMonitorOverride(-1);
    CLIData() = TCLI_Data();
    CLIProjectNames().clear();
}

void ParseCommandLine(const QStringList& Arguments) {
    SetMonitorOverride(-1);
    CLIData() = TCLI_Data();
    for (qsizetype I = 1; I < Arguments.size(); ++I) {
        const QString& P = Arguments.at(I);
        if (P.isEmpty()) continue;
        if (IsProjectFile(P)) {
            AddProjectArgument(P);
        } else if (ApplyOverride(P)) {
        } else if (IsSwitch(P, QStringLiteral("/A"))) {
            SetAutomationMode(true);
            SetRunCheckedProjects(true);
        } else if (P == QLatin1String("/@")) {
        } else if (IsSwitch(P, QStringLiteral("/R"))) {
            SetHistoryRunMode(true);
        } else if (P == QLatin1String("/L")) {
        } else if (P == QLatin1String("/Q")) {
            SetQuietMode(true);
        } else if (P.contains(QLatin1String("/M"))) {
            const qsizetype Colon = P.indexOf(QLatin1Char(':'));
            if (Colon >= 0) {
                bool Ok = false;
                const int Monitor = P.mid(Colon + 1).trimmed().toInt(&Ok);
                SetMonitorOverride(Ok ? Monitor : -1);
            }
        } else {
            AddProjectArgument(P);
        }
    }
    TCLI_Data& Data = CLIData();
    if (Data.SrcPass.isEmpty()) Data.SrcPass = qEnvironmentVariable("ZELVO_SRC_PASSWORD");
    if (Data.TgtPass.isEmpty()) Data.TgtPass = qEnvironmentVariable("ZELVO_TGT_PASSWORD");
}

int ScrubPasswordArguments(int Argc, char** Argv) {
    int Blanked = 0;
    for (int I = 1; I < Argc; ++I) {
        const QString P = QString::fromLocal8Bit(Argv[I]);
        if (IsProjectFile(P) || !IsPasswordSwitch(P)) continue;
        const size_t Length = std::strlen(Argv[I]);
        for (size_t C = 3; C < Length; ++C, ++Blanked)
            Argv[I][C] = '*';
    }
    return Blanked;
}
