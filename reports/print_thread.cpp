#include "reports/print_thread.h"

#include "core/project/message_bus.h"
#include "core/project/project_list.h"
#include "reports/base_print.h"

#include <QCoreApplication>
#include <QThread>

TPrintThread::TPrintThread(bool) {}

TPrintThread::~TPrintThread() {
    DoTerminate();
}

void TPrintThread::Execute() {
    if (!Print) return;
    Print->InThread =
        QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread();
    Print->WriteDataCompare();
    Print->InThread = false;
}

void TPrintThread::DoTerminate() {
    if (FTerminated) return;
    FTerminated = true;
    if (!Print) return;
    const TProjectListItem* Item = Print->PMItem();
    auto Release = [this] { Print->ReleaseRowGrid(); };
    QCoreApplication* App = QCoreApplication::instance();
    if (!App || QThread::currentThread() == App->thread())
        Release();
    else
        QMetaObject::invokeMethod(App, Release, Qt::BlockingQueuedConnection);
    PostToAllForms(MakeMessageRec(ZM_DataReportFinished, 0, Item ? Item->ID : -1));
}
