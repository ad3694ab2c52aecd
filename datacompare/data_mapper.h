#pragma once

// Pairs the tables, views and columns of the two data schemas of a data compare project, chooses each pair's row
// key, and refreshes a stored map against freshly loaded schemas. Every change goes straight into the project's
// MappedTables and UnMappedTables. Not shared between threads.

#include "jobs/data_work.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TBaseDataMapOptions;
class TBaseObject;
class TBaseSchema;
class TColumn;
class TConstraintObject;
class TDataCompareProject;
class TDCColumn;
class TDCTable;
class TDC_Tables;
class TScriptManager;

class TDC_DataMapper : public TDataMapperWork {
public:
    // Throws EZelvoError for a null project.
    explicit TDC_DataMapper(TDataCompareProject* AProject);
    ~TDC_DataMapper() override;
    TDC_DataMapper(const TDC_DataMapper&) = delete;
    TDC_DataMapper& operator=(const TDC_DataMapper&) = delete;

    TDataCompareProject* Project() const { return FProject; }
    const QStringList& AlertList() const { return FAlertList; }
    bool SrcIsMySQL() const { return FSrcIsMySQL; }
    bool TgtIsMySQL() const { return FTgtIsMySQL; }
    bool Running() const { return FRunning; }
    void WriteRunning(bool Value) { FRunning = Value; }
    int NumNoKey() const;
    int NumUnmappedObjects() const;
    int NumUnmappedColObjs() const { return FNumUnmappedColObjs; }

    bool Map(bool WithUpdate) override;
    void SetSrcMapNotAvail() override;
    bool UpdateMapped();
    // Notes in Skipped that the run leaves Table out, and why; why a pair has no key.
    void Skip(const TDCTable& Table, const QString& Why);
    QString NoKeyReason(TBaseObject* Src, TBaseObject* Tgt);

    int AutoMapTables(bool Force);
    int GuessMapTables(bool Force);
    void AutoMapColumns(TDCTable* MapItem);
    void GuessMapColumns(TDCTable* MapItem) { AutoMapColumns(MapItem); }
    bool AddNewMapEntry(TDCTable* ASrc, TDCTable* ATgt, bool RemoveUnmap, bool Force, bool BestGuess);
    void AddNewEntry(TDCTable* MapItem, TBaseObject* SrcTable, TBaseObject* TgtTable, int ItemPos);
    void ListUnmappedTables();
    void ListUnmappedViews();

    void RemoveMapTable(int MapItemIndex);
    void UnMapTable(TDCTable* MTable);
    void RemoveUnMapTable(TDCTable* UnMapItem);
    int RemoveAutoMapTables();
    void TransferUnmapCols(TDCTable* MTable, TDCTable* UnMapSrc, TDCTable* UnMapTgt);

    void DoMapCol(TDCTable* MTable, const TDCColumn* ASrcCol, const TDCColumn* ATgtCol, bool RemoveUnmap);
    void DoUnMapCol(TDCTable* MTable, int AMapColPos, TDCTable* NewSrc, TDCTable* NewTgt);
    void SortMapCols(TDCTable* MTable);

    QString GetIndexList(TDCTable* MTable);
    void SetIndexTo(const QString& AIndexName, TDCTable* MTable);
    void ClearIndexForCustom(TDCTable* MTable);
    void AddIndexForCustom(int Idx, TDCTable* MTable);
    void RemoveIndexForCustom(int Idx, TDCTable* MTable);
    int CustomIndexColsSelected(const TDCTable* MTable) const;
    void NoIndex(TDCTable* MTable);

    int NumUnavailSrc() const;
    int NumUnavailTgt() const;
    int NumMappedSelected() const;
    int NumNotIncluded() const;

    QString NormaliseName(const QString& S) const;
    // Appends the normalised form of S to Out.
    void AppendNormalised(std::u16string& Out, const QString& S) const;
    bool SameMapName(const QString& Name1, const QString& Owner1, const QString& Name2, const QString& Owner2,
                     bool TargetSide) const;
    TBaseObject* FindMapObject(const QString& Name, const QString& Owner, bool Target, bool IsView,
                               int* Index = nullptr) const;
    int FindSourceTableIndex(const QString& Name, const QString& Owner) const;
    // The first primary key among the object's key candidates, else the first unique index; null without one.
    static TConstraintObject* FindTableKey(TBaseObject* Object);

private:
    TBaseSchema* Side(bool Target) const;
    void ForgetObjectIndex();
    TScriptManager* Manager(bool Target) const { return Target ? FTgtScriptManager.get() : FSrcScriptManager.get(); }
    TBaseDataMapOptions* MapOptions() const;
    bool Switch(int Index) const;
    // The options exclude the column from pairing: binary, timestamp, identity or GUID.
    bool ColumnExcluded(const QString& BaseType, bool Identity, bool GUID) const;
    // A comma list of type names from the options, split once: the options are asked per column.
    struct TTypeSet {
        QString Text;
        std::vector<QString> Names;
        bool Has(const QString& List, const QString& Type);
    };
    mutable TTypeSet FBinaryTypes, FTimestampTypes;
    void FillUnmappedColumns(TDCTable* Entry, TBaseObject* Object, bool Target);
    // AddNewEntry; without columns, the entry's columns are left to be listed by PairTables.
    void FillEntry(TDCTable* MapItem, TBaseObject* SrcTable, TBaseObject* TgtTable, int ItemPos, bool WithColumns);
    // ListUnmappedTables; without columns, as FillEntry.
    void ListTables(bool WithColumns);
    // Unmapped entries whose columns are still to be listed, with their object and side. A map from nothing lists
    // a pair's columns straight into the pair, while they are fresh in memory, instead of listing every column of
    // both sides first and reading them all again to pair them.
    struct TPendingColumns {
        TBaseObject* Object = nullptr;
        bool Target = false;
    };
    QHash<const TDCTable*, TPendingColumns> FPendingColumns;
    // The entry's columns, moved to the end of the pair's unmapped columns, or listed there while still to come.
    void TakeEntryColumns(TDCTable* Entry, TDCTable* Pair);
    void FillPendingColumns();
    // The column attributes of one side, as listed.
    // Type: the type text already described (a refresh), else described here with the select expression.
    void DescribeSide(TDCColumn* Entry, TColumn* Column, bool Target, int Pos, const QString* Type);
    QString SelectExpression(TColumn* Column, bool Target, bool Clr);
    bool MarkKeyColumns(TConstraintObject* SrcKey, TConstraintObject* TgtKey, TDCTable* MTable);
    int PairTables(bool Force, bool Guess);
    // AddNewMapEntry; TakeColumns moves the entries' unmapped columns into the pair instead of copying them.
    bool MakePair(TDCTable* ASrc, TDCTable* ATgt, bool RemoveUnmap, bool Force, bool BestGuess, bool TakeColumns);
    QString FindStoredKeyName(TBaseObject* Object, const QString& IndexName) const;
    // False when a mapped column went missing and a Manual run drops the whole pair for it.
    bool RefreshTableColumns(TDCTable* MTable, TBaseObject* SrcObject, TBaseObject* TgtObject);
    void RefreshColumn(TDCColumn* Column, TDCTable* MTable, TColumn* ASrcCol, TColumn* ATgtCol, int SrcPos, int TgtPos,
                       bool Report, int MapState);
    // The first column of each normalised name of one table or view.
    // Positions in a list by normalised name, ascending per name. The names share one buffer: a pairing asks for
    // every column of every table, so one allocation per list instead of one per name.
    class TNameIndex {
    public:
        void Clear();
        void Add(const TDC_DataMapper& Mapper, const QString& Name, int Pos);
        // Call once every name is added.
        void Seal();
        // The first position holding Key (a normalised name) that Accept takes, in ascending order; -1 for none.
        template <class TAccept> int FirstWhere(QStringView Key, TAccept Accept) const {
            const quint32 h = HashOf(Key);
            auto it = std::lower_bound(FEntries.begin(), FEntries.end(), h,
                                       [](const TEntry& E, quint32 H) { return E.Hash < H; });
            for (; it != FEntries.end() && it->Hash == h; ++it)
                if (Same(KeyOf(*it), Key) && Accept(it->Pos)) return it->Pos;
            return -1;
        }
        int First(QStringView Key) const {
            return FirstWhere(Key, [](int) { return true; });
        }

    private:
        struct TEntry {
            quint32 Hash;
            int Pos;
            qsizetype Offset, Length;
        };
        QStringView KeyOf(qsizetype Offset, qsizetype Length) const {
            return QStringView(FText.data() + Offset, Length);
        }
        QStringView KeyOf(const TEntry& E) const { return KeyOf(E.Offset, E.Length); }
        // Sorted by hash then position, so the entries of one name lie together, ascending, and the sort compares
        // integers only.
        static quint32 HashOf(QStringView V) {
            quint32 h = 2166136261u;
            for (const QChar c : V)
                h = (h ^ c.unicode()) * 16777619u;
            return h;
        }
        static bool Same(QStringView A, QStringView B) {
            return A.size() == B.size() &&
                   std::u16string_view(A.utf16(), size_t(A.size())) == std::u16string_view(B.utf16(), size_t(B.size()));
        }
        std::u16string FText;
        std::vector<TEntry> FEntries;
    };
    struct TColumnIndex {
        TBaseObject* Object = nullptr;
        TBaseList* Columns = nullptr;
        TNameIndex Names;
    };
    TColumnIndex IndexColumns(TBaseObject* Object) const;
    TColumn* FindSchemaColumn(const TColumnIndex& Index, const QString& Name, int* Pos) const;
    void Alert(const QString& Format, const QString& ColName, const QString& Label);

    // Reused by each column pairing.
    TNameIndex FPairIndex;
    mutable std::u16string FPairKey;
    TDataCompareProject* FProject = nullptr;
    std::unique_ptr<TScriptManager> FSrcScriptManager, FTgtScriptManager;
    int FNumNoKey = 0, FNumUnmappedColObjs = 0, FNumUnmappedObjects = 0;
    QStringList FAlertList;
    QSet<const TBaseObject*> FSrcFoundList, FTgtFoundList;
    // The schema columns of each side a refreshed pair uses, by position.
    std::vector<char> FSrcColFoundList, FTgtColFoundList;
    bool FSrcIsMySQL = false, FTgtIsMySQL = false;
    bool FRunning = false;
    struct TObjectIndex {
        const void* List = nullptr;
        int Count = -1;
        QString Options;
        QHash<QString, int> First;
    };
    // Source tables, source views, target tables, target views.
    mutable TObjectIndex FObjectIndex[4];
};

// The mapper factory of the worker's data runs.
void RegisterDataMapper();
