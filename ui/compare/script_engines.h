#pragma once

// The synchronisation engine of a target schema's server kind, shared by the compare tab's re-create pre-test
// and the script tab.

#include "core/base/model_types.h"

#include <memory>

class TMakeScriptEngine;
class TSchema;

// SQL Server, Oracle or MySQL by the schema's class; the engine makes its own scripter in SetProject. Null for a
// schema of no server kind (or none).
std::unique_ptr<TMakeScriptEngine> MakeSchemaScriptEngine(const TSchema* Target);

// An empty schema of the server kind, the source side of a new database's script; null for a kind without one.
std::unique_ptr<TSchema> MakeEmptySchema(TLoadType Kind);
