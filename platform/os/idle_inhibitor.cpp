#include "platform/os/idle_inhibitor.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QFileInfo>

#include <unistd.h>

TIdleInhibitor::TIdleInhibitor() = default;

TIdleInhibitor::~TIdleInhibitor() {
    Release();
}

namespace {

// Asking Qt for the system bus starts its D-Bus thread even when there is no bus; without one there is nothing
// to ask.
bool SystemBusPresent() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS")) return true;
    return QFileInfo::exists(QStringLiteral("/run/dbus/system_bus_socket")) ||
           QFileInfo::exists(QStringLiteral("/var/run/dbus/system_bus_socket"));
}

} // namespace

bool TIdleInhibitor::Acquire(const QString& Why) {
    if (FFd >= 0) return true;
    if (!SystemBusPresent()) return false;
    QDBusConnection Bus = QDBusConnection::systemBus();
    if (!Bus.isConnected()) return false;
    QDBusInterface Manager(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                           QStringLiteral("org.freedesktop.login1.Manager"), Bus);
    if (!Manager.isValid()) return false;
    // The lock lasts as long as the descriptor is open.
    const QDBusReply<QDBusUnixFileDescriptor> Reply = Manager.call(
        QStringLiteral("Inhibit"), QStringLiteral("idle"), QStringLiteral("SQL Zelvo"), Why, QStringLiteral("block"));
    if (!Reply.isValid() || !Reply.value().isValid()) return false;
    FFd = ::dup(Reply.value().fileDescriptor());
    return FFd >= 0;
}

void TIdleInhibitor::Release() {
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
}
