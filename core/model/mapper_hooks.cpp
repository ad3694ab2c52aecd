#include "core/model/mapper_hooks.h"

#include "core/base/errors.h"

namespace {

TMapperHooks& Hooks() {
    static TMapperHooks H;
    return H;
}

} // namespace

void InstallMapperHooks(const TMapperHooks& H) {
    Hooks() = H;
}

const TMapperHooks& MapperHooks() {
    return Hooks();
}

void TMapParserDeleter::operator()(TMapParser* P) const {
    if (P && Hooks().FreeMapParser) Hooks().FreeMapParser(P);
}

void TDataMapListDeleter::operator()(TDataMapList* P) const {
    if (P && Hooks().FreeDataMapList) Hooks().FreeDataMapList(P);
}

TMapParserPtr NewMapParser() {
    if (!Hooks().NewMapParser || !Hooks().FreeMapParser)
        throw EZelvoError(QStringLiteral("The dialect mapper is not available: its unit was not registered."));
    return TMapParserPtr(Hooks().NewMapParser());
}

TDataMapListPtr NewDataMapList() {
    if (!Hooks().NewDataMapList || !Hooks().FreeDataMapList)
        throw EZelvoError(QStringLiteral("The data type maps are not available: their unit was not registered."));
    return TDataMapListPtr(Hooks().NewDataMapList());
}
