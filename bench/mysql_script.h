#pragma once

// The MySQL script of every compared object that differs, as the script tab writes it.

#include "bench/script_starts.h"
#include "mysql/mysql_make_script.h"

#include <QString>

namespace bench {

// Starts: how many start records the script was written from, when asked.
inline QString MySQLScriptOf(TSchemaCompareProject& Project, int* Starts = nullptr) {
    std::vector<TResult> Records = DifferingStarts(Project);
    TMySQL_MakeScriptEngine Engine;
    Engine.SetProject(&Project, false);
    Engine.StartResultList = &Records;
    Engine.PreparePrimary();
    Engine.GenerateScript();
    if (Starts) *Starts = int(Records.size());
    return Engine.ScriptText();
}

} // namespace bench
