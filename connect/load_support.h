#pragma once

// What the loader and connection bases share: their own breadcrumb lists and the clock of their time rules.

#include "core/base/usage_trace.h"

#include <QString>
#include <QtGlobal>

#include <exception>
#include <functional>

// Milliseconds of a monotonic clock. Loaders and connections read time through a member of this type so that
// tests can step the progress and slow-row rules without sleeping.
using TTickClock = std::function<qint64()>;
qint64 SteadyTickMs();

// Appends a code to an object's own trace list, dropping the oldest once it holds 500. Never throws.
void AddLoadTrace(TTraceList& Log, qint32 Code) noexcept;

// The message of an exception: the complete text of our own errors, what() of others.
QString ExceptionText(const std::exception& E);
