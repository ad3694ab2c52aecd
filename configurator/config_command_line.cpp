/*
 * Runs the installer without a window by walking the arguments from left to right. Each switch
 * gets its own freshly started engine, so a later switch reads the stored state again. The first
 * failure ends the walk and leaves the remaining arguments unread.
 */
#include "configurator/config_command_line.h"

#include "configurator/conf_base.h"

#include <cstdio>
#include <memory>

namespace {

void WriteLine(const QString& Line) {
    std::fputs((Line + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

// Answers null when the start-up did not get past 54, after printing what Error and Alert hold.
// The link name and description are set here because both installing and uninstalling work out the
// menu entry from the name.
std::unique_ptr<TMasterConfig> PrepareEngine(const QString& LinkName, const QString& LinkDesc) {
    auto MC = std::make_unique<TMasterConfig>(nullptr);
    MC->LinkName = LinkName;
    MC->LinkDesc = LinkDesc;
    MC->StartUp();
    if (MC->DontProceed > 54) return MC;
    if (!MC->Error.isEmpty()) MC->Console(MC->Error);
    if (!MC->Alert.isEmpty()) MC->Console(MC->Alert);
    MC->Console(QStringLiteral("SQL QRV failed to install"));
    return nullptr;
}

} // namespace

bool RunCommandLine(const QString& LinkName, const QString& LinkDesc, const QStringList& Arguments, int& ExitCode) {
    ExitCode = 0;
    bool Handled = false;
    // The program's own name is not an argument.
    for (qsizetype I = 1; I < Arguments.size(); ++I) {
        const QString& Arg = Arguments.at(I);
        const bool Uninstall = Arg.compare(QLatin1String("/U"), Qt::CaseInsensitive) == 0;
        const bool Install = Arg.compare(QLatin1String("/S"), Qt::CaseInsensitive) == 0;
        // Other arguments are skipped and do not count as handled.
        if (!Uninstall && !Install) continue;
        Handled = true;
        if (Install) WriteLine(QStringLiteral("Starting SQL QRV install..."));
        std::unique_ptr<TMasterConfig> MC = PrepareEngine(LinkName, LinkDesc);
        if (!MC) {
            ExitCode = 2;
            return true;
        }
        if (Uninstall) {
            const bool Ok = MC->FinishUninstall();
            if (!MC->Alert.isEmpty()) MC->Console(MC->Alert);
            if (!Ok) {
                ExitCode = 1;
                return true;
            }
            continue;
        }
        // Holds errors met while loading the settings that did not stop the start-up. They are
        // printed now because SilentInstall overwrites Alert.
        if (!MC->Alert.isEmpty()) MC->Console(MC->Alert);
        if (!MC->SilentInstall()) {
            if (!MC->Alert.isEmpty()) MC->Console(MC->Alert);
            MC->Console(QStringLiteral("SQL QRV failed to install"));
            ExitCode = 1;
            return true;
        }
        MC->Console(QStringLiteral("SQL QRV installed"));
    }
    return Handled;
}
