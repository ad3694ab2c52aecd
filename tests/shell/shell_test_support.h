#pragma once

#include "shell/user_prompt.h"
#include "tests/support/qstring_printer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <functional>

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
