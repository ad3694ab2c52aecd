/*
 * Registers the settings classes and reads whole files as UTF-8, with unopenable ones giving empty
 * text.
 */
#include "settings_test_support.h"

#include "core/settings/settings_registration.h"

#include <QFile>

void StartSettings() {
    RegisterSettingsClasses();
}

QString ReadText(const QString& FileName) {
    QFile F(FileName);
    if (!F.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(F.readAll());
}
