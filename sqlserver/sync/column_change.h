#pragma once

#include <memory>
#include <vector>

class TBaseList;
class TBaseTable;
class TChangeItem;
class TColumn;
class TMapList;
class TOptions;
class TPersistent;

// The differences of two columns' bindings and attributes, as bits: each names the statement or step that
// brings the target column in line.
namespace ColumnBits {
enum : unsigned {
    cbRename = 1,
    cbAddDefault = 2,
    cbAddDefaultObject = 4,
    cbBindRule = 8,
    cbDropDefault = 16,
    cbUnbindDefault = 32,
    cbChangeDefault = 64,
    cbChangeDefaultObject = 128,
    cbDropRule = 256,
    cbAddRowGuid = 512,
    cbDropRowGuid = 1024,
    cbAddNotForRepl = 2048,
    cbDropNotForRepl = 4096,
    cbAddSparse = 8192,
    cbDropSparse = 16384,
    cbAddFilestream = 32768,
    cbDropFilestream = 65536,
    cbAddColumnSet = 131072,
    cbDropColumnSet = 262144,
    cbCollation = 524288,
    cbSourceCollection = 1048576,
    cbTargetCollection = 2097152,
    cbMaskSource = 33554432,
    cbMaskTarget = 67108864,
};
} // namespace ColumnBits

// The binding bits of a SQL Server column pair; names, values and owners compare ignoring case with IgnoreCase.
unsigned SQLColumnBindingBits(const TColumn* Source, const TColumn* Target, const TOptions* Options,
                              const TMapList* MapList, bool IgnoreCase);

// Orders queued column changes: drops, then alters, then adds; alters and adds by source column position.
int CompareChangeItems(const TPersistent* Item1, const TPersistent* Item2);

// The column changes of one table and one action, taken out of the alter list in script order.
struct TColumnChangeGroup {
    TBaseTable* Table = nullptr;
    int Action = 0;
    std::vector<std::unique_ptr<TChangeItem>> Items;
    // The added columns written in one statement (empty when columns are scripted one by one).
    std::vector<TColumn*> Added;
};

// Sorts Alter and takes out, group by group, the changes of the two tables (either may be null); computed
// columns come last in their group. The items move from the list into the groups.
std::vector<TColumnChangeGroup> TakeColumnChangeGroups(TBaseList& Alter, const TBaseTable* SourceTable,
                                                       const TBaseTable* TargetTable, bool ColumnsIndividually);
