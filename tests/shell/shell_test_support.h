#pragma once

#include "shell/user_prompt.h"
#include "tests/support/qstring_printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <functional>
#include <vector>

// Runs the event loop until Done holds or the wait gives up (a failing test, never a timing goal).
inline bool PumpUntil(const std::function<bool()>& Done, int GiveUpMs = 5000) {
    QElapsedTimer Clock;
    Clock.start();
    while (!Done()) {
        if (Clock.elapsed() > GiveUpMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

inline void PumpFor(int Ms) {
    QElapsedTimer Clock;
    Clock.start();
    while (Clock.elapsed() < Ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The text of a UTF-16 log file (an On Completion list's), its byte order mark dropped; empty when unreadable.
inline QString ReadUtf16Log(const QString& File) {
    QFile F(File);
    if (!F.open(QIODevice::ReadOnly)) return {};
    const QByteArray B = F.readAll();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(B.constData()), B.size() / 2).remove(QChar(0xFEFF));
}

// Answers every question with Answer and keeps the questions and messages, in order.
class TAnswerPrompt : public IUserPrompt {
public:
    bool Confirm(const QString& Text) override {
        Questions.append(Text);
        return Answer;
    }
    void ShowMessage(const QString& Text) override { Questions.append(Text); }
    QStringList Questions;
    bool Answer = true;
};

// HOME at a new folder with the XDG folders unset, for the life of the object.
class TFreshHome {
public:
    explicit TFreshHome(const QString& Home) : Path(Home) {
        for (const char* Name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR"})
            FSaved.push_back({Name, qgetenv(Name), qEnvironmentVariableIsSet(Name)});
        QDir().mkpath(Home);
        qputenv("HOME", Home.toLocal8Bit());
        for (const char* Name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR"})
            qunsetenv(Name);
    }
    ~TFreshHome() {
        for (const TEnv& E : FSaved)
            E.Had ? qputenv(E.Name.constData(), E.Old) : qunsetenv(E.Name.constData());
    }
    TFreshHome(const TFreshHome&) = delete;
    TFreshHome& operator=(const TFreshHome&) = delete;
    const QString Path;

private:
    struct TEnv {
        QByteArray Name, Old;
        bool Had;
    };
    std::vector<TEnv> FSaved;
};
