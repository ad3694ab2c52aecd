#pragma once

// What the generic schema kinds need of the dialect mapper (schema/), installed by its start-up registration.
// Until then a default value keeps its text and a schema's data map list has no owner.

#include "core/base/model_types.h"

#include <QString>

class TMapParser;
class TDataMapList;
class TSchema;

struct TGenericModelHooks {
    // A default-value expression of dialect From rewritten for dialect To by Parser.
    QString (*CvtForDefault)(TMapParser* Parser, const QString& Script, TLoadType From, TLoadType To) = nullptr;
    // Gives a schema's data map list its owning schema.
    void (*SetDataMapListOwner)(TDataMapList* List, TSchema* Owner) = nullptr;
};

void InstallGenericModelHooks(const TGenericModelHooks& Hooks);
const TGenericModelHooks& GenericModelHooks();
