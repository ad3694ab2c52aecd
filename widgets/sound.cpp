/*
 * Sends the program's sounds through a replaceable hook and decides whether the done tones are
 * heard.
 */
#include "widgets/sound.h"

#include <QApplication>
#include <QTimer>

std::function<void(TSoundKind Kind)> ZelvoSound = [](TSoundKind Kind) {
    QApplication::beep();
    if (Kind == skDoneTones) QTimer::singleShot(500, qApp, [] { QApplication::beep(); });
};

bool SoundDoneTones(ProjectTypes::TSoundOnDone Setting, ProjectTypes::TSoundOnDone Moment) {
    using namespace ProjectTypes;
    if (Setting == sodNone || (Setting != sodALL && Setting != Moment)) return false;
    // An empty hook stays silent, yet the result is true.
    if (ZelvoSound) ZelvoSound(skDoneTones);
    return true;
}
