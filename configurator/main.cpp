/*
 * Starts the application: a run that RunCommandLine handles ends with its exit code before a
 * window exists, otherwise the wizard opens and the event loop runs.
 */
#include "configurator/config_command_line.h"
#include "configurator/config_form.h"
#include "startup/startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("SQL Zelvo"));
    RegisterAllLibraries();
    int ExitCode = 0;
    if (RunCommandLine(QString::fromLatin1(kLinkName), QString::fromLatin1(kLinkDesc), App.arguments(), ExitCode))
        return ExitCode;
    TfMain Form;
    Form.show();
    return QApplication::exec();
}
