#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Keeps the warning lines written while it lives, in place of the usual output; one at a time, on the test's thread.
class TWarningCapture {
public:
    TWarningCapture() : FOld(qInstallMessageHandler(&Keep)) { Lines().clear(); }
    ~TWarningCapture() { qInstallMessageHandler(FOld); }
    TWarningCapture(const TWarningCapture&) = delete;
    TWarningCapture& operator=(const TWarningCapture&) = delete;

    static QStringList& Lines() {
        static QStringList Kept;
        return Kept;
    }

private:
    static void Keep(QtMsgType Type, const QMessageLogContext&, const QString& Text) {
        if (Type == QtWarningMsg) Lines() << Text;
    }
    QtMessageHandler FOld;
};
