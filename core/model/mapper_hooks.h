#pragma once

// The dialect mapper lives in schema/, above core/. Core only names its classes and creates them through hooks
// that schema/ installs from its start-up registration; until then creating one raises EZelvoError.

#include <memory>

class TMapParser;
class TDataMapList;

struct TMapperHooks {
    TMapParser* (*NewMapParser)() = nullptr;
    void (*FreeMapParser)(TMapParser*) = nullptr;
    TDataMapList* (*NewDataMapList)() = nullptr;
    void (*FreeDataMapList)(TDataMapList*) = nullptr;
};

void InstallMapperHooks(const TMapperHooks& Hooks);
const TMapperHooks& MapperHooks();

struct TMapParserDeleter {
    void operator()(TMapParser* P) const;
};
struct TDataMapListDeleter {
    void operator()(TDataMapList* P) const;
};
using TMapParserPtr = std::unique_ptr<TMapParser, TMapParserDeleter>;
using TDataMapListPtr = std::unique_ptr<TDataMapList, TDataMapListDeleter>;

TMapParserPtr NewMapParser();
TDataMapListPtr NewDataMapList();
