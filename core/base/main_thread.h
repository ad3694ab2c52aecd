#pragma once

#include <QCoreApplication>
#include <QThread>

// True on the thread that runs the application object. Program-wide state that only the main thread may touch
// asserts it; before the application object exists there are no workers, so every thread counts.
inline bool OnMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}
