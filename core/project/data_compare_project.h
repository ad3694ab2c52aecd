#pragma once

// A project that compares the rows of table pairs: the table map, the storage and behaviour switches, the data
// schemas and per-table results of a run.

#include "core/project/base_project.h"
#include "core/project/dc_table.h"

#include <QStringList>

class TBaseList;

class TDataCompareProject : public TSchemaCompareProject {
    Q_GADGET
    ZELVO_CLASS(TDataCompareProject)
    Q_PROPERTY(bool Undefined MEMBER Undefined)
    Q_PROPERTY(TDC_Tables* MappedTables READ MappedTables)
    Q_PROPERTY(bool StoreDiffData MEMBER StoreDiffData)
    Q_PROPERTY(bool StoreInSourceData MEMBER StoreInSourceData)
    Q_PROPERTY(bool StoreInTargetData MEMBER StoreInTargetData)
    Q_PROPERTY(bool StoreIdenticalData MEMBER StoreIdenticalData)
    Q_PROPERTY(QString InitialSelection MEMBER InitialSelection)
    Q_PROPERTY(int UpdateMode READ UpdateMode WRITE WriteUpdateMode)
    Q_PROPERTY(bool ShownSettings MEMBER ShownSettings)
    Q_PROPERTY(QList<qint32> Unused MEMBER Unused)

public:
    // Positions of the switches in InitialSelection.
    enum TSwitch {
        Selection_CheckAll = 1,
        Selection_CheckNone,
        Selection_RCSource,
        Selection_RCTarget,
        Selection_RCDiff,
        AutoReload,
        AutoNewTables,
        AutoNewCols,
        AutoCheckTables,
        HideMapTables,
        StoponErr,
        IgnoreMissCol,
        AutoNTSTable,
        AutoNSWCol,
        Designtime
    };

    TDataCompareProject();
    ~TDataCompareProject() override;

    bool Undefined = true;
    bool StoreDiffData = true, StoreInSourceData = true, StoreInTargetData = true, StoreIdenticalData = true;
    QString InitialSelection = QString(16, QLatin1Char(' '));
    bool ShownSettings = false;
    QList<qint32> Unused; // name hashes of the excluded tables

    bool SchemaLoaded = false;
    int TotalMapped = 0;
    QString ErrorMsg;
    // A working copy: its result files belong to the project it was copied from.
    bool IsDuplicate = false;
    QStringList Notes;

    TDC_Tables* MappedTables() const { return FMappedTables.get(); }
    TDC_Tables* UnMappedTables() const { return FUnMappedTables.get(); }
    TSchema* SourceDataSchema() const { return FSourceDataSchema.get(); }
    TSchema* TargetDataSchema() const { return FTargetDataSchema.get(); }
    // Per-table results (TDC_Result) of the last run; null before one.
    TBaseList* DataCompareResults() const { return FResults.get(); }
    void SetDataCompareResults(std::unique_ptr<TBaseList> Value);

    bool GetSelectionFlag(int Position) const;
    void SetSelectionFlag(int Position, bool Value);
    int UpdateMode() const { return FUpdateMode; }
    void WriteUpdateMode(int Value);

    void SetSourceDataSchema(TSchema* Schema);
    void SetTargetDataSchema(TSchema* Schema);
    void ClearDataSchema();
    TSchema* ReleaseSourceSchema() { return FSourceDataSchema.release(); }
    TSchema* ReleaseTargetSchema() { return FTargetDataSchema.release(); }
    void SetMap(TDC_Tables* Tables);
    // The caller takes the map over and gives a new one with SetMap before the map is used again.
    TDC_Tables* ReleaseMappedTables() { return FMappedTables.release(); }
    int SelectedMapped() const;
    bool IsUnSelectedTable(const TDCTable* Table) const;
    void RemoveUnselected(const TDCTable* Table);
    using TTablesFunc = std::function<bool(TDC_Tables* Tables, void* Item2, void* Item3)>;
    bool BaseListLoop(const TTablesFunc& ProcessFunc, void* Item2, void* Item3);

    void Assign(const TPersistent* Source) override;
    void CreateOptions() override;

protected:
    void BeginFileContent() override;
    void EndFileContent() override;

private:
    std::unique_ptr<TDC_Tables> FMappedTables;
    std::unique_ptr<TDC_Tables> FUnMappedTables;
    std::unique_ptr<TDC_Tables> FSavedMap; // the whole map while a file is written from the selected part
    std::unique_ptr<TSchema> FSourceDataSchema;
    std::unique_ptr<TSchema> FTargetDataSchema;
    std::unique_ptr<TBaseList> FResults;
    int FUpdateMode = 1;
};
