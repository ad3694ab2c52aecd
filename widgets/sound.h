#pragma once

#include "core/project/project_types.h"

#include <functional>

// What the program sounds: a plain beep, the error beep, and the tones that end a run (1,400 Hz for 250 ms, a
// 250 ms pause, 1,200 Hz for 250 ms).
enum TSoundKind { skBeep, skErrorBeep, skDoneTones };

// Every sound goes through this hook, so tests record them instead; the default rings the display's bell (no
// tone generator here), the tones as two rings half a second apart. Main thread only.
extern std::function<void(TSoundKind Kind)> ZelvoSound;

// Sounds the done tones when the project's setting asks for them at this moment (sodCompare, sodScriptLoad or
// sodScriptDone); sodALL asks at every moment. Returns whether they sounded.
bool SoundDoneTones(ProjectTypes::TSoundOnDone Setting, ProjectTypes::TSoundOnDone Moment);
