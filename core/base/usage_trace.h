#pragma once

#include <QList>
#include <QString>

// The usage trace: numeric codes only, never user data, so an error report can say what happened before it.
// AddTrace may be called from any thread; the thread and debug lists belong to the worker that fills them.

using TTraceList = QList<qint32>;

// Appends a code to the program-wide trace (the newest 500 are kept); records nothing while an error report is
// being prepared. Never throws.
void AddTrace(qint32 Code) noexcept;
void AddThreadTrace(const TTraceList& Codes) noexcept;
// Appends at most the first 100 codes of Source to Dest, then empties Source.
void MoveTrace(TTraceList& Source, TTraceList& Dest) noexcept;
void MoveTraceToDebug(TTraceList& Source) noexcept;

// Newest first, each code followed by ","; at most 102 codes (202 for the debug list).
QString TraceToText();
QString ThreadTraceToText();
QString DebugTraceToText();
QString TraceListToText(const TTraceList& List, int Limit);

void SetReportingError(bool Value) noexcept;
bool ReportingError() noexcept;
// Empties all three lists (tests, start-up).
void ClearTraces() noexcept;
