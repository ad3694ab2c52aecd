#pragma once

#include "core/meta/published.h"

#include <vector>

// The Oracle writer classes in the order they are registered by name.
std::vector<TClassRef> OracleScriptClasses();

// Registers the writer classes by name and the Oracle definition converter; may be called again.
void RegisterOracleScriptClasses();
