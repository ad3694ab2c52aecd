/*
 * Declares SQL Server's indexes, constraints and full-text indexes as inheritance chains, in which
 * a newer server level adds properties to an older one. Fields are published with Q_PROPERTY and
 * mostly repeated in ZELVO_MEMBERS, while properties read through accessors are left out of that
 * list. Some fields sit in a base class but are published further down, so shared code can read
 * them without a cast. The dynamic type also carries meaning: conversion code asks for it by
 * dynamic_cast to decide which index kinds a target can hold.
 */
#pragma once

#include <QStringList>
#include <memory>

#include "core/model/base_table.h"
#include "core/model/constraint.h"
#include "schema/sqlserver/sqlserver_base.h"

class TBaseSchema;

// One path of a selective XML index.
class TSQLXMLPath : public TBaseObject {
    Q_GADGET
    ZELVO_CLASS(TSQLXMLPath)
    Q_PROPERTY(int PathID MEMBER PathID)
    Q_PROPERTY(int PathType MEMBER PathType)
    Q_PROPERTY(QString PathName MEMBER PathName)
    Q_PROPERTY(QString Path MEMBER Path)
    Q_PROPERTY(QString XQ_TypeDesc MEMBER XQ_TypeDesc)
    Q_PROPERTY(int XQ_MaxLen MEMBER XQ_MaxLen)
    Q_PROPERTY(QString DataType MEMBER DataType)
    Q_PROPERTY(int MaxLen MEMBER MaxLen)
    Q_PROPERTY(int Precision MEMBER Precision)
    Q_PROPERTY(int Scale MEMBER Scale)
    Q_PROPERTY(QString Collation MEMBER Collation)
    Q_PROPERTY(bool IsNode MEMBER IsNode)
    Q_PROPERTY(bool IsSingleton MEMBER IsSingleton)
    ZELVO_MEMBERS(TSQLXMLPath, TBaseObject, PathID, PathType, PathName, Path, XQ_TypeDesc, XQ_MaxLen, DataType, MaxLen,
                  Precision, Scale, Collation, IsNode, IsSingleton)

public:
    QString PathName;
    QString Collation;
    int Precision = 0;
    QString XQ_TypeDesc;
    int PathID = 0;
    QString DataType;
    int XQ_MaxLen = 0;
    int MaxLen = 0;
    int PathType = 0;
    bool IsSingleton = false;
    bool IsNode = false;
    int Scale = 0;
    QString Path;

    QString NoCompareList() const override;
};

// Common root of the index classes. Properties such as IsClustered and FillFactor refer to members
// inherited from TIndex, while the fields declared below are mostly published by TSQL2014Index.
class TSQLIndex : public TIndex {
    Q_GADGET
    ZELVO_CLASS(TSQLIndex)
    Q_PROPERTY(bool IsClustered MEMBER IsClustered)
    Q_PROPERTY(int FillFactor MEMBER FillFactor)
    Q_PROPERTY(bool PadIndex MEMBER PadIndex)
    Q_PROPERTY(bool NoRecompute MEMBER NoRecompute)
    Q_PROPERTY(bool IgnoreDupKey MEMBER IgnoreDupKey)
    Q_PROPERTY(bool Statistic MEMBER Statistic)
    Q_PROPERTY(bool Disabled MEMBER Disabled)
    Q_PROPERTY(QString IndexGroup READ GetIndexGroup WRITE SetIndexGroup)
    Q_PROPERTY(int IndexID MEMBER IndexID)
    ZELVO_MEMBERS(TSQLIndex, TIndex, IsClustered, FillFactor, PadIndex, NoRecompute, IgnoreDupKey, Statistic, Disabled,
                  IndexID)

public:
    TSQLIndex();

    // Not declared as a property, so it is plain working state of the object.
    bool FConvFromColStoreIdx = false;
    // Published from TSQL2014Index on, where IsPK also consults it. TransInt copies it between SQL
    // Server indexes of older classes as well.
    bool IsPrimaryKey = false;
    QString XML_URI;
    QString XML_Second_Name;
    // Lives here so that TSQL2005Index::SortIndex can read it through a base pointer.
    int XML_Index_Type = 0;
    int XML_Path_ID = 0;
    // Owns its TSQLXMLPath items. ReadXMLPaths lends a raw pointer that is valid no longer than
    // this index, and callers must not delete it.
    std::unique_ptr<TBaseList> FXMLPaths;
    // Starts at -1, unlike XML_Path_ID, so an id of 0 differs from the untouched default.
    int XML_Second_ID = -1;
    int Bucket_count = 0;
    QString XML_NS_Prefix;

    TBaseList* ReadXMLPaths() const { return FXMLPaths.get(); }
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* FuncMapList) override;
    // Returns the converted value and may also change IsPrimaryKey or AbortCopy, so calling it is
    // not free of side effects.
    int TransInt(int Value, const QString& PropName, const TPersistent* ObjClass, TDataMapList* FuncMapList) override;
};

// Adds lock options, included columns and XML index links. The comparison and version rules placed
// here serve the later index classes too.
class TSQL2005Index : public TSQLIndex {
    Q_GADGET
    ZELVO_CLASS(TSQL2005Index)
    Q_PROPERTY(bool AllowRowLocks MEMBER AllowRowLocks)
    Q_PROPERTY(bool AllowPageLocks MEMBER AllowPageLocks)
    Q_PROPERTY(QStringList Included MEMBER Included)
    Q_PROPERTY(QString XMLPrimaryIndex MEMBER XMLPrimaryIndex)
    Q_PROPERTY(QString XMLSecondaryType MEMBER XMLSecondaryType)
    Q_PROPERTY(QString PartitionCol MEMBER PartitionCol)
    ZELVO_MEMBERS(TSQL2005Index, TSQLIndex, AllowRowLocks, AllowPageLocks, XMLPrimaryIndex, XMLSecondaryType,
                  PartitionCol)

public:
    // When set on an itXML index, it moves the index behind untyped ones in SortIndex, except
    // where both compared indexes are of the 2014 class.
    QString XMLSecondaryType;
    QString PartitionCol;
    // Decides between the two XML types: empty on itXML turns the index into itPXML in
    // FixUpSnapshot, and filled on itPXML turns it into itXML in TSQL2008Index::SetTableView.
    QString XMLPrimaryIndex;
    // Missing from ZELVO_MEMBERS; TransInt appends the source's names when the IndexID property
    // passes through it.
    QStringList Included;
    // Both lock options start as true, matching the server's own default of ON.
    bool AllowRowLocks = true;
    bool AllowPageLocks = true;

    int TransInt(int Value, const QString& PropName, const TPersistent* ObjClass, TDataMapList* FuncMapList) override;
    QString DisplayIncColumns() const;
    // Called by name by the snapshot readers after an index was read.
    Q_INVOKABLE bool FixUpSnapshot();
    // Static and typed on TPersistent so that it fits a list's compare callback. Items of other
    // classes are handed to TIndex::SortIndex.
    static int SortIndex(const TPersistent* Item1, const TPersistent* Item2);
};

// Adds filters, partitions and spatial settings. Azure and later classes derive from it, so a cast
// to this type also succeeds for them and more specific types must be tested first.
class TSQL2008Index : public TSQL2005Index {
    Q_GADGET
    ZELVO_CLASS(TSQL2008Index)
    Q_PROPERTY(QString FilterDefinition MEMBER FilterDefinition)
    Q_PROPERTY(SQLServerTypes::TSpatialIndexType SpatialIndexType MEMBER SpatialIndexType)
    Q_PROPERTY(TBaseList* Partitions READ ReadPartitions)
    Q_PROPERTY(double BoxXMin MEMBER BoxXMin)
    Q_PROPERTY(double BoxYMin MEMBER BoxYMin)
    Q_PROPERTY(double BoxXMax MEMBER BoxXMax)
    Q_PROPERTY(double BoxYMax MEMBER BoxYMax)
    Q_PROPERTY(SQLServerTypes::TGridLevel Lvl1Grid READ ReadLvl1Grid WRITE WriteLvl1Grid)
    Q_PROPERTY(SQLServerTypes::TGridLevel Lvl2Grid READ ReadLvl2Grid WRITE WriteLvl2Grid)
    Q_PROPERTY(SQLServerTypes::TGridLevel Lvl3Grid READ ReadLvl3Grid WRITE WriteLvl3Grid)
    Q_PROPERTY(SQLServerTypes::TGridLevel Lvl4Grid READ ReadLvl4Grid WRITE WriteLvl4Grid)
    Q_PROPERTY(int CellsPerObject MEMBER CellsPerObject)
    ZELVO_MEMBERS(TSQL2008Index, TSQL2005Index, FilterDefinition, SpatialIndexType, BoxXMin, BoxYMin, BoxXMax, BoxYMax,
                  CellsPerObject)

public:
    TSQL2008Index();

    QString FilterDefinition;
    // Grid levels are stored raw and published through accessors, because the value read depends
    // on whether a comparison is running.
    TGridLevel FLvl2Grid = glNotSet;
    TGridLevel FLvl3Grid = glNotSet;
    TSpatialIndexType SpatialIndexType = siNone;
    TGridLevel FLvl1Grid = glNotSet;
    int CellsPerObject = 0;
    TGridLevel FLvl4Grid = glNotSet;
    // The box stays all zero unless it is read or set. Converting a MySQL geometry index fills in
    // just the two maximums.
    double BoxXMin = 0;
    double BoxYMin = 0;
    double BoxXMax = 0;
    double BoxYMax = 0;
    // Owned list of TSQLTablePartition items; SetTableView adds partition 1 when a 2008 table's
    // index has none.
    std::unique_ptr<TBaseList> FPartitions;
    // Borrowed, not owned. TransInt sets it for MySQL sources and SetTableView reads it, so the
    // schema must outlive that step. Null means no alert is written.
    TBaseSchema* FTmpSchema = nullptr;
    // Stored here but published as a property by TSQL2019Index.
    bool Optimize_for_sequential_key = false;

    TBaseList* ReadPartitions() const { return FPartitions.get(); }
    // While compared, an unset grid level reads as the server default.
    TGridLevel ReadLvl1Grid() const { return GridRead(FLvl1Grid); }
    TGridLevel ReadLvl2Grid() const { return GridRead(FLvl2Grid); }
    TGridLevel ReadLvl3Grid() const { return GridRead(FLvl3Grid); }
    TGridLevel ReadLvl4Grid() const { return GridRead(FLvl4Grid); }
    // The writers keep glNotSet as it is, so an unset level can still be told from an explicit
    // glMedium outside a comparison.
    void WriteLvl1Grid(TGridLevel Value) { FLvl1Grid = Value; }
    void WriteLvl2Grid(TGridLevel Value) { FLvl2Grid = Value; }
    void WriteLvl3Grid(TGridLevel Value) { FLvl3Grid = Value; }
    void WriteLvl4Grid(TGridLevel Value) { FLvl4Grid = Value; }

    void Assign(const TPersistent* Source) override;
    int Get_ObjectScriptPosition() const override { return 35; }
    int TransInt(int Value, const QString& PropName, const TPersistent* ObjClass, TDataMapList* FuncMapList) override;
    // Has to run after TransInt has seen the properties, since it relies on IndexType and
    // FTmpSchema being in place.
    void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) override;

private:
    // With IsComparing set, glNotSet reads as glMedium, so an index without a level equals one
    // that states glMedium. Otherwise glNotSet comes back unchanged.
    TGridLevel GridRead(TGridLevel Value) const { return IsComparing && Value == glNotSet ? glMedium : Value; }
};

// Adds no members; the separate type lets TSQL2005Index::TransInt apply its stricter rule, which
// also refuses primary and secondary XML indexes from a higher level.
class TSQLAZIndex : public TSQL2008Index {
    Q_GADGET
    ZELVO_CLASS(TSQLAZIndex)
};

// Adds no members either, but as a target it accepts an itColumnStore index that TSQL2008Index
// refuses.
class TSQL2012Index : public TSQL2008Index {
    Q_GADGET
    ZELVO_CLASS(TSQL2012Index)
};

// Declares no storage: the properties publish fields inherited from TSQLIndex, which makes them
// part of this level's published data.
class TSQL2014Index : public TSQL2012Index {
    Q_GADGET
    ZELVO_CLASS(TSQL2014Index)
    Q_PROPERTY(int Bucket_count MEMBER Bucket_count)
    Q_PROPERTY(bool IsPrimaryKey MEMBER IsPrimaryKey)
    Q_PROPERTY(int XML_Index_Type MEMBER XML_Index_Type)
    Q_PROPERTY(int XML_Path_ID MEMBER XML_Path_ID)
    Q_PROPERTY(int XML_Second_ID MEMBER XML_Second_ID)
    Q_PROPERTY(QString XML_Second_Name MEMBER XML_Second_Name)
    Q_PROPERTY(QString XML_URI MEMBER XML_URI)
    Q_PROPERTY(QString XML_NS_Prefix MEMBER XML_NS_Prefix)
    Q_PROPERTY(TBaseList* XMLPaths READ ReadXMLPaths)
    ZELVO_MEMBERS(TSQL2014Index, TSQL2012Index, Bucket_count, IsPrimaryKey, XML_Index_Type, XML_Path_ID, XML_Second_ID,
                  XML_Second_Name, XML_URI, XML_NS_Prefix)

public:
    // Leaves out the two XML id numbers on top of the inherited names, while XML_Second_Name is
    // not added to the list.
    QString NoCompareList() const override;
    bool IsPK() const override;
};

class TSQL2019Index : public TSQL2014Index {
    Q_GADGET
    ZELVO_CLASS(TSQL2019Index)
    Q_PROPERTY(bool Optimize_for_sequential_key MEMBER Optimize_for_sequential_key)
    ZELVO_MEMBERS(TSQL2019Index, TSQL2014Index, Optimize_for_sequential_key)
};

// Derives from TSQL2008Index, not from the 2014 class, so casts to TSQL2014Index fail for it and
// the 2014 properties are not published.
class TSQLAZ12Index : public TSQL2008Index {
    Q_GADGET
    ZELVO_CLASS(TSQLAZ12Index)

public:
    // After the inherited work, refuses column store and hash indexes unless the source's table is
    // a TSQLAzure12MTable.
    void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) override;
};

// Key and check constraints.
class TSQLBaseConstraint : public TConstraint {
    // The properties name members inherited from TConstraint, since none of them is declared here.
    Q_GADGET
    ZELVO_CLASS(TSQLBaseConstraint)
    Q_PROPERTY(int FillFactor MEMBER FillFactor)
    Q_PROPERTY(bool NotTrusted MEMBER NotTrusted)
    Q_PROPERTY(bool NotReplicated MEMBER NotReplicated)
    Q_PROPERTY(QString ConstraintGroup READ GetConstraintGroup WRITE SetConstraintGroup)
    Q_PROPERTY(int ForceTrusted MEMBER ForceTrusted)
    Q_PROPERTY(bool NoRecompute MEMBER NoRecompute)
    Q_PROPERTY(bool AllowRowLocks MEMBER AllowRowLocks)
    Q_PROPERTY(bool AllowPageLocks MEMBER AllowPageLocks)
    Q_PROPERTY(bool PadIndex MEMBER PadIndex)
    Q_PROPERTY(QString PartitionCol MEMBER PartitionCol)
    Q_PROPERTY(bool IgnoreDupKey MEMBER IgnoreDupKey)
    Q_PROPERTY(int ID MEMBER ID)
    ZELVO_MEMBERS(TSQLBaseConstraint, TConstraint, FillFactor, NotTrusted, NotReplicated, ForceTrusted, NoRecompute,
                  AllowRowLocks, AllowPageLocks, PadIndex, PartitionCol, IgnoreDupKey, ID)

public:
    // Acts on Oracle sources: a primary key is refused as ctConverted, and a bare check condition
    // gets parentheses.
    void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) override;
};

class TSQL2000Constraint : public TSQLBaseConstraint {
    Q_GADGET
    ZELVO_CLASS(TSQL2000Constraint)

public:
    // Returns strings untouched and skips the inherited conversion, so Oracle NOT NULL checks are
    // not filtered out as they are in TSQL2005Constraint.
    QString TransStr(const QString& Value, const QString&, const TPersistent*, TDataMapList*) override { return Value; }
};

class TSQL2005Constraint : public TSQLBaseConstraint {
    Q_GADGET
    ZELVO_CLASS(TSQL2005Constraint)

public:
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* FuncMapList) override;
};

class TSQLFullTextColumn : public TFullTextColumn {
    Q_GADGET
    ZELVO_CLASS(TSQLFullTextColumn)
    Q_PROPERTY(QString TypeCol MEMBER TypeCol)
    Q_PROPERTY(int Language MEMBER Language)
    Q_PROPERTY(bool Semantics MEMBER Semantics)
    ZELVO_MEMBERS(TSQLFullTextColumn, TFullTextColumn, TypeCol, Language, Semantics)

public:
    QString FColName;
    QString TypeCol;
    int Language = 1033;
    bool Semantics = false;

    static int SortFTColumn(const TPersistent* Item1, const TPersistent* Item2);
    // Virtual hook that hands the static comparer to code knowing just TFullTextColumn, giving an
    // order by column name that ignores case.
    TBaseList::TCompare SortFTColumnFunc() const override { return &SortFTColumn; }
};

class TSQLFullTextIndex : public TFullTextIndex {
    Q_GADGET
    ZELVO_CLASS(TSQLFullTextIndex)
    Q_PROPERTY(QString UniqueIndex MEMBER UniqueIndex)
    Q_PROPERTY(bool Active MEMBER Active)
    Q_PROPERTY(SQLServerTypes::TTrackChanges TrackChanges MEMBER TrackChanges)
    ZELVO_MEMBERS(TSQLFullTextIndex, TFullTextIndex, UniqueIndex, Active, TrackChanges)

public:
    // Switches the inherited column list to TSQLFullTextColumn, so its items can hold TypeCol,
    // Language and Semantics.
    TSQLFullTextIndex();

    QString UniqueIndex;
    // Independent of ReadActive, which looks at Catalog and not at this field.
    bool Active = false;
    TTrackChanges TrackChanges = tcManual;
    bool FExists = false;

    // An index without a catalog is not in effect.
    bool ReadActive() const override { return !Catalog.isEmpty(); }
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* FuncMapList) override;
};

// Catalog marker of a full-text index converted from MySQL; the container gives it a real catalog.
inline const QString CvtFromMySQLCatalog = QStringLiteral("**CVTFROMMYSQL**");

class TSQL2008FullTextIndex : public TSQLFullTextIndex {
    Q_GADGET
    ZELVO_CLASS(TSQL2008FullTextIndex)
    Q_PROPERTY(QString Stoplist MEMBER Stoplist)
    Q_PROPERTY(QString FileGroup READ GetFileGroup WRITE WriteFileGroup)
    Q_PROPERTY(bool StopListOff MEMBER StopListOff)
    ZELVO_MEMBERS(TSQL2008FullTextIndex, TSQLFullTextIndex, Stoplist, StopListOff)

public:
    QString Stoplist;
    // Holds the name as written. Read it through GetFileGroup to have the default filtered out.
    QString FFilegroup;
    bool StopListOff = false;
    QString FDefaultFileGroup;

    // A file group equal to the default reads as empty: with both set to FG1 the result is empty,
    // with FG2 against FG1 it is FG2. Objects on their own database's default therefore read alike
    // even if the defaults differ. The comparison is case-sensitive.
    QString GetFileGroup() const { return FFilegroup == FDefaultFileGroup ? QString() : FFilegroup; }
    void WriteFileGroup(const QString& Value) { FFilegroup = Value; }
};

class TSQL2012FullTextIndex : public TSQL2008FullTextIndex {
    Q_GADGET
    ZELVO_CLASS(TSQL2012FullTextIndex)
    Q_PROPERTY(QString SearchPropertyList MEMBER SearchPropertyList)
    ZELVO_MEMBERS(TSQL2012FullTextIndex, TSQL2008FullTextIndex, SearchPropertyList)

public:
    QString SearchPropertyList;
};
