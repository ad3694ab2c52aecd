#pragma once

// The table map of a data compare: table pairs, their column pairs and comparison keys, row filters and the
// tables and columns the user excluded.

#include "core/meta/base_collection.h"
#include "core/settings/settings_types.h"

#include <QList>
#include <QObject>
#include <QString>

class TBaseList;
class TConstraintObject;

namespace DCMapTypes {
Q_NAMESPACE
enum TDCMapState { cmsMapped, cmsNoTarget, cmsNoSource, cmsIgnored, cmsLost };
Q_ENUM_NS(TDCMapState)
enum TMapColSortStyle { mcssName, mcssTgtName, mcssPos, mcssIndPos };
Q_ENUM_NS(TMapColSortStyle)
// csError would clash with the connect status, so its members are written TCompareState::csDone.
enum TCompareState { csNotStarted, csError, csDone, csAbandon };
Q_ENUM_NS(TCompareState)
} // namespace DCMapTypes

using DCMapTypes::TCompareState;
using DCMapTypes::TDCMapState;
using DCMapTypes::TMapColSortStyle;
using enum DCMapTypes::TDCMapState;
using enum DCMapTypes::TMapColSortStyle;

class TDCColumn : public TCollectionItem {
    Q_GADGET
    ZELVO_CLASS(TDCColumn)
    Q_PROPERTY(QString SrcCol MEMBER SrcCol)
    Q_PROPERTY(QString TgtCol MEMBER TgtCol)
    Q_PROPERTY(QString SrcType READ ReadSrcType WRITE WriteSrcType)
    Q_PROPERTY(QString SrcBaseType MEMBER SrcBaseType)
    Q_PROPERTY(QString TgtType READ ReadTgtType WRITE WriteTgtType)
    Q_PROPERTY(QString TgtBaseType MEMBER TgtBaseType)
    Q_PROPERTY(bool SrcComputed MEMBER SrcComputed)
    Q_PROPERTY(bool TgtComputed MEMBER TgtComputed)
    Q_PROPERTY(DCMapTypes::TDCMapState MapState MEMBER MapState)
    Q_PROPERTY(QString SrcCvt MEMBER SrcCvt)
    Q_PROPERTY(bool SrcOC MEMBER SrcOC)
    Q_PROPERTY(QString TgtCvt MEMBER TgtCvt)
    Q_PROPERTY(bool TgtOC MEMBER TgtOC)
    Q_PROPERTY(bool Selected MEMBER Selected)
    Q_PROPERTY(int IndexPos MEMBER IndexPos)

public:
    TDCColumn() = default;

    QString SrcCol, TgtCol, SrcBaseType, TgtBaseType;
    bool SrcComputed = false, TgtComputed = false;
    TDCMapState MapState = cmsMapped;
    QString SrcCvt;
    bool SrcOC = false;
    QString TgtCvt;
    bool TgtOC = false;
    bool Selected = false;
    int IndexPos = -1; // position in the comparison key

    bool IsNew = false, Lost = false;
    int OriginalColPos = 0;
    bool IgnoreCompare = false, SrcNotScriptable = false, TgtNotScriptable = false;
    bool IsSrcIdentity = false, IsTgtIdentity = false, IsSrcGUID = false, IsTgtGUID = false;
    bool IsSrcIgnoreType = false, IsTgtIgnoreType = false, IsSrcClr = false, IsTgtClr = false;
    bool IsSrcUnicode = false, IsTgtUnicode = false, IsSrcAllowNull = false, IsTgtAllowNull = false;
    QString SrcOwner, TgtOwner;

    // The stored types without square brackets.
    QString ReadSrcType() const;
    QString ReadTgtType() const;
    void WriteSrcType(QString Value) { FSrcType = std::move(Value); }
    void WriteTgtType(QString Value) { FTgtType = std::move(Value); }
    // One side's stored type as it stands: reading already drops the brackets. Take moves it, for a From about to
    // be dropped.
    void CopyTypeFrom(TDCColumn& From, bool Target, bool Take) {
        QString& To = Target ? FTgtType : FSrcType;
        QString& Type = Target ? From.FTgtType : From.FSrcType;
        if (Take)
            To = std::move(Type);
        else
            To = Type;
    }
    bool Active() const { return !Lost && !IgnoreCompare; }
    bool ReadAllowedInIndex() const;
    bool AllowedInIndex() const { return ReadAllowedInIndex(); }
    void Assign(const TPersistent* Source) override;

private:
    QString FSrcType, FTgtType;
};

class TDC_Columns : public TBaseCollection {
    Q_GADGET
    ZELVO_CLASS(TDC_Columns)

public:
    TDC_Columns() : TBaseCollection(TDCColumn::StaticClass()) {}

    bool AutoUpdate = false;
    bool Undefined = true;

    TDCColumn* Add() { return static_cast<TDCColumn*>(TCollection::Add()); }
    // Every item is a TDCColumn: the collection makes and admits no other class.
    TDCColumn* GetItem(int Index) const { return static_cast<TDCColumn*>(Items(Index)); }
    // Appends copies of the source's columns; the columns already here stay.
    void Assign(const TPersistent* Source) override;
    int ActiveCount() const;
    // Active columns that are selected or in the key.
    int SelectedCount() const;
    void SortByOrgPos();
    void SortList(TMapColSortStyle Style, bool Ascending);
};

class TDCTable : public TCollectionItem {
    Q_GADGET
    ZELVO_CLASS(TDCTable)
    Q_PROPERTY(QString SrcTable MEMBER SrcTable)
    Q_PROPERTY(QString SrcOwner MEMBER SrcOwner)
    Q_PROPERTY(int SrcPos MEMBER SrcPos)
    Q_PROPERTY(QString TgtTable MEMBER TgtTable)
    Q_PROPERTY(QString TgtOwner MEMBER TgtOwner)
    Q_PROPERTY(int TgtPos MEMBER TgtPos)
    Q_PROPERTY(DCMapTypes::TDCMapState MapState MEMBER MapState)
    Q_PROPERTY(bool Selected READ ReadSelected WRITE WriteSelected)
    Q_PROPERTY(QString SrcFilter MEMBER SrcFilter)
    Q_PROPERTY(QString TgtFilter MEMBER TgtFilter)
    Q_PROPERTY(bool IsSrcView MEMBER IsSrcView)
    Q_PROPERTY(bool IsTgtView MEMBER IsTgtView)
    Q_PROPERTY(bool IsUpdatable MEMBER IsUpdatable)
    Q_PROPERTY(bool HasCustomIndex MEMBER HasCustomIndex)
    Q_PROPERTY(QString IndexName MEMBER IndexName)
    Q_PROPERTY(TDC_Columns* MappedCols READ MappedCols)
    Q_PROPERTY(QList<qint32> UnusedCols MEMBER UnusedCols)
    Q_PROPERTY(QString VisColSizes MEMBER VisColSizes)
    Q_PROPERTY(QString VisColSizesSBS MEMBER VisColSizesSBS)

public:
    TDCTable() = default;

    QString SrcTable, SrcOwner;
    int SrcPos = 0;
    QString TgtTable, TgtOwner;
    int TgtPos = 0;
    TDCMapState MapState = cmsMapped;
    QString SrcFilter, TgtFilter;
    bool IsSrcView = false, IsTgtView = false, IsUpdatable = true, HasCustomIndex = false;
    QString IndexName;
    QList<qint32> UnusedCols; // name hashes of the excluded source columns
    QString VisColSizes, VisColSizesSBS;

    bool IdentInsIsON = false, SrcNotAvail = false, TgtNotAvail = false, TgtHasPK = false;
    bool NewMap = false, Include = false;
    TCompareState CompareState = TCompareState::csNotStarted;
    int LastColCount = -1;
    // Positions of the key columns among the active mapped columns, filled by GetIndexCols.
    QList<int> IndexPositions;

    TDC_Columns* MappedCols() const { return const_cast<TDC_Columns*>(&FMappedCols); }
    TDC_Columns* IndexCols() const { return const_cast<TDC_Columns*>(&FIndexCols); }
    TDC_Columns* UnMappedCols() const { return const_cast<TDC_Columns*>(&FUnMappedCols); }

    bool ReadSelected() const { return FSelected; }
    // Selecting also includes the table.
    void WriteSelected(bool Value);
    void Assign(const TPersistent* Source) override;
    void CalcIndexCols(bool ReallocPos);
    void GetIndexCols();
    bool HasIdentity() const;
    int SelectedMappedCols() const;
    QString GetActiveColumns();
    bool IsActiveColumn(int ColNum);
    void AddToUnused(const TDCColumn* Column);
    bool IsUnSelectedCol(const TDCColumn* Column) const;
    void RemoveFromUnused(const TDCColumn* Column);
    // The first primary key of the list; null without one.
    static TConstraintObject* FindMatchedPK(const TBaseList* IndexList);

private:
    bool FSelected = false;
    TDC_Columns FMappedCols, FIndexCols, FUnMappedCols;
    QString FActiveColumns;
};

class TDC_Tables : public TBaseCollection {
    Q_GADGET
    ZELVO_CLASS(TDC_Tables)
    Q_PROPERTY(bool AutoUpdate MEMBER AutoUpdate)

public:
    TDC_Tables() : TBaseCollection(TDCTable::StaticClass()) {}

    bool AutoUpdate = false;
    bool Undefined = true;
    int LastTableCount = -1;

    TDCTable* Add() { return static_cast<TDCTable*>(TCollection::Add()); }
    // Every item is a TDCTable: the collection makes and admits no other class.
    TDCTable* GetItem(int Index) const { return static_cast<TDCTable*>(Items(Index)); }
    void Assign(const TPersistent* Source) override;
    int ActiveCount() const;
    int NewCount() const;
    int ExistCount() const;
    // 0 every table, 1 the selected or new ones, 2 the selected ones.
    void MarkNewInclude(int State);
    // Selects the included tables (Style 0), or the included new ones (Style 1).
    void AdjustIncluded(int Style);
    QString MapTableList() const;
    void SortList(TMapSortStyle Style, bool Ascending);
};

void RegisterDCMapClasses();
