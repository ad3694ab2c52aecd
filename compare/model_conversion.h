#pragma once

#include "core/base/model_types.h"

#include <QString>
#include <functional>
#include <memory>

class TOptions;
class TSchema;
class TScriptManager;

// Makes a script manager of one server kind that refills the definitions of a converted model on its own (no
// target), set up for that pass: the kind's library turns off what the pass must not write. LoadedClass names the
// model's class as it was loaded, before the conversion. The compare engine puts the project's script options
// back as they were afterwards.
using TDefinitionManagerFactory =
    std::function<std::unique_ptr<TScriptManager>(TSchema* Schema, TOptions* Options, const QString& LoadedClass)>;

// The server kinds register theirs in their registration entry; a later call for a kind replaces the earlier one,
// and an empty factory removes it.
void RegisterDefinitionManager(TLoadType Kind, TDefinitionManagerFactory Factory);
// Null when the kind has none.
const TDefinitionManagerFactory* DefinitionManagerFor(TLoadType Kind);
