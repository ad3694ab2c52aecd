#pragma once

// The two closing flags of a thread; the program-wide one is the message bus's ProgramClosing.
// Closing: long loops of this thread stop. CloseRequested: a close of the program was asked for.
bool ThreadClosing();
void SetThreadClosing(bool Value);
bool ThreadCloseRequested();
void SetThreadCloseRequested(bool Value);
