#pragma once

#include <QStringList>
#include <memory>

#include "core/model/constraint.h"
#include "core/model/base_table.h"
#include "schema/sqlserver/sqlserver_base.h"

class TBaseSchema;

// One path of a selective XML index.
class TSQLXMLPath : public TBaseObject {
    Q_GADGET
    ZELVO_CLASS(TSQLXMLPath)
    Q_PROPERTY(int PathID MEMBER FPathID)
    Q_PROPERTY(int PathType MEMBER FPathType)
    Q_PROPERTY(QString PathName MEMBER FPathName)
    Q_PROPERTY(QString Path MEMBER FPath)
    Q_PROPERTY(QString XQ_TypeDesc MEMBER FXQ_TypeDesc)
    Q_PROPERTY(int XQ_MaxLen MEMBER FXQ_MaxLen)
    Q_PROPERTY(QString DataType MEMBER FDataType)
    Q_PROPERTY(int MaxLen MEMBER FMaxLen)
    Q_PROPERTY(int Precision MEMBER FPrecision)
    Q_PROPERTY(int Scale MEMBER FScale)
    Q_PROPERTY(QString Collation MEMBER FCollation)
    Q_PROPERTY(bool IsNode MEMBER FIsNode)
    Q_PROPERTY(bool IsSingleton MEMBER FIsSingleton)

public:
    QString FPathName;
    QString FCollation;
    int FPrecision = 0;
    QString FXQ_TypeDesc;
    int FPathID = 0;
    QString FDataType;
    int FXQ_MaxLen = 0;
    int FMaxLen = 0;
    int FPathType = 0;
    bool FIsSingleton = false;
    bool FIsNode = false;
    int FScale = 0;
    QString FPath;

    QString NoCompareList() const override;
};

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

public:
    TSQLIndex();

    bool FConvFromColStoreIdx = false;
    bool FIsPrimaryKey = false;
    QString FXML_URI;
    QString FXML_Second_Name;
    int FXML_Index_Type = 0;
    int FXML_Path_ID = 0;
    std::unique_ptr<TBaseList> FXMLPaths;
    int FXML_Second_ID = -1;
    int FBucket_count = 0;
    QString FXML_NS_Prefix;

    TBaseList* ReadXMLPaths() const { return FXMLPaths.get(); }
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* FuncMapList) override;
    int TransInt(int Value, const QString& PropName, const TPersistent* ObjClass, TDataMapList* FuncMapList) override;
};

class TSQL2005Index : public TSQLIndex {
    Q_GADGET
    ZELVO_CLASS(TSQL2005Index)
    Q_PROPERTY(bool AllowRowLocks MEMBER FAllowRowLocks)
    Q_PROPERTY(bool AllowPageLocks MEMBER FAllowPageLocks)
    Q_PROPERTY(QStringList Included MEMBER FIncluded)
    Q_PROPERTY(QString XMLPrimaryIndex MEMBER FXMLPrimaryIndex)
    Q_PROPERTY(QString XMLSecondaryType MEMBER FXMLSecondaryType)
    Q_PROPERTY(QString PartitionCol MEMBER FPartitionCol)

public:
    QString FXMLSecondaryType;
    QString FPartitionCol;
    QString FXMLPrimaryIndex;
    QStringList FIncluded;
    bool FAllowRowLocks = true;
    bool FAllowPageLocks = true;

    int TransInt(int Value, const QString& PropName, const TPersistent* ObjClass, TDataMapList* FuncMapList) override;
    QString DisplayIncColumns() const;
    // Called by name by the snapshot readers after an index was read.
    Q_INVOKABLE bool FixUpSnapshot();
    static int SortIndex(const TPersistent* Item1, const TPersistent* Item2);
};

class TSQL2008Index : public TSQL2005Index {
    Q_GADGET
    ZELVO_CLASS(TSQL2008Index)
    Q_PROPERTY(QString FilterDefinition MEMBER FFilterDefinition)
    Q_PROPERTY(SQLServerTypes::TSpatialIndexType SpatialIndexType MEMBER FSpatialIndexType)
    Q_PROPERTY(TBaseList* Partitions READ ReadPartitions)
    Q_PROPERTY(double BoxXMin MEMBER FBoxXMin)
    Q_PROPERTY(double BoxYMin MEMBER FBoxYMin)
    Q_PROPERTY(double BoxXMax MEMBER FBoxXMax)
    Q_PROPERTY(double BoxYMax MEMBER FBoxYMax)
    Q_PROPERTY(SQLServerTypes::TGridLevel Lvl1Grid READ ReadLvl1Grid WRITE WriteLvl1Grid)
    Q_PROPERTY(SQLServerTypes::TGridLevel Lvl2Grid READ ReadLvl2Grid WRITE WriteLvl2Grid)
    Q_PROPERTY(SQLServerTypes::TGridLevel Lvl3Grid READ ReadLvl3Grid WRITE WriteLvl3Grid)
    Q_PROPERTY(SQLServerTypes::TGridLevel Lvl4Grid READ ReadLvl4Grid WRITE WriteLvl4Grid)
    Q_PROPERTY(int CellsPerObject MEMBER FCellsPerObject)

public:
    TSQL2008Index();

    QString FFilterDefinition;
    TGridLevel FLvl2Grid = glNotSet;
    TGridLevel FLvl3Grid = glNotSet;
    TSpatialIndexType FSpatialIndexType = siNone;
    TGridLevel FLvl1Grid = glNotSet;
    int FCellsPerObject = 0;
    TGridLevel FLvl4Grid = glNotSet;
    double FBoxXMin = 0;
    double FBoxYMin = 0;
    double FBoxXMax = 0;
    double FBoxYMax = 0;
    std::unique_ptr<TBaseList> FPartitions;
    TBaseSchema* FTmpSchema = nullptr;
    bool FOptimize_for_sequential_key = false;

    TBaseList* ReadPartitions() const { return FPartitions.get(); }
    // While compared, an unset grid level reads as the server default.
    TGridLevel ReadLvl1Grid() const { return GridRead(FLvl1Grid); }
    TGridLevel ReadLvl2Grid() const { return GridRead(FLvl2Grid); }
    TGridLevel ReadLvl3Grid() const { return GridRead(FLvl3Grid); }
    TGridLevel ReadLvl4Grid() const { return GridRead(FLvl4Grid); }
    void WriteLvl1Grid(TGridLevel Value) { FLvl1Grid = Value; }
    void WriteLvl2Grid(TGridLevel Value) { FLvl2Grid = Value; }
    void WriteLvl3Grid(TGridLevel Value) { FLvl3Grid = Value; }
    void WriteLvl4Grid(TGridLevel Value) { FLvl4Grid = Value; }

    void Assign(const TPersistent* Source) override;
    int Get_ObjectScriptPosition() const override { return 35; }
    int TransInt(int Value, const QString& PropName, const TPersistent* ObjClass, TDataMapList* FuncMapList) override;
    void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) override;

private:
    TGridLevel GridRead(TGridLevel Value) const { return IsComparing && Value == glNotSet ? glMedium : Value; }
};

class TSQLAZIndex : public TSQL2008Index {
    Q_GADGET
    ZELVO_CLASS(TSQLAZIndex)
};

class TSQL2012Index : public TSQL2008Index {
    Q_GADGET
    ZELVO_CLASS(TSQL2012Index)
};

class TSQL2014Index : public TSQL2012Index {
    Q_GADGET
    ZELVO_CLASS(TSQL2014Index)
    Q_PROPERTY(int Bucket_count MEMBER FBucket_count)
    Q_PROPERTY(bool IsPrimaryKey MEMBER FIsPrimaryKey)
    Q_PROPERTY(int XML_Index_Type MEMBER FXML_Index_Type)
    Q_PROPERTY(int XML_Path_ID MEMBER FXML_Path_ID)
    Q_PROPERTY(int XML_Second_ID MEMBER FXML_Second_ID)
    Q_PROPERTY(QString XML_Second_Name MEMBER FXML_Second_Name)
    Q_PROPERTY(QString XML_URI MEMBER FXML_URI)
    Q_PROPERTY(QString XML_NS_Prefix MEMBER FXML_NS_Prefix)
    Q_PROPERTY(TBaseList* XMLPaths READ ReadXMLPaths)

public:
    QString NoCompareList() const override;
    bool IsPK() const override;
};

class TSQL2019Index : public TSQL2014Index {
    Q_GADGET
    ZELVO_CLASS(TSQL2019Index)
    Q_PROPERTY(bool Optimize_for_sequential_key MEMBER FOptimize_for_sequential_key)
};

class TSQLAZ12Index : public TSQL2008Index {
    Q_GADGET
    ZELVO_CLASS(TSQLAZ12Index)

public:
    void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) override;
};

// Key and check constraints.
class TSQLBaseConstraint : public TConstraint {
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

public:
    void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) override;
};

class TSQL2000Constraint : public TSQLBaseConstraint {
    Q_GADGET
    ZELVO_CLASS(TSQL2000Constraint)

public:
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
    Q_PROPERTY(QString TypeCol MEMBER FTypeCol)
    Q_PROPERTY(int Language MEMBER FLanguage)
    Q_PROPERTY(bool Semantics MEMBER FSemantics)

public:
    QString FColName;
    QString FTypeCol;
    int FLanguage = 1033;
    bool FSemantics = false;

    static int SortFTColumn(const TPersistent* Item1, const TPersistent* Item2);
    TBaseList::TCompare SortFTColumnFunc() const override { return &SortFTColumn; }
};

class TSQLFullTextIndex : public TFullTextIndex {
    Q_GADGET
    ZELVO_CLASS(TSQLFullTextIndex)
    Q_PROPERTY(QString UniqueIndex MEMBER FUniqueIndex)
    Q_PROPERTY(bool Active MEMBER FActive)
    Q_PROPERTY(SQLServerTypes::TTrackChanges TrackChanges MEMBER FTrackChanges)

public:
    TSQLFullTextIndex();

    QString FUniqueIndex;
    bool FActive = false;
    TTrackChanges FTrackChanges = tcManual;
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
    Q_PROPERTY(QString Stoplist MEMBER FStoplist)
    Q_PROPERTY(QString FileGroup READ GetFileGroup WRITE WriteFileGroup)
    Q_PROPERTY(bool StopListOff MEMBER FStopListOff)

public:
    QString FStoplist;
    QString FFilegroup;
    bool FStopListOff = false;
    QString FDefaultFileGroup;

    QString GetFileGroup() const { return FFilegroup == FDefaultFileGroup ? QString() : FFilegroup; }
    void WriteFileGroup(const QString& Value) { FFilegroup = Value; }
};

class TSQL2012FullTextIndex : public TSQL2008FullTextIndex {
    Q_GADGET
    ZELVO_CLASS(TSQL2012FullTextIndex)
    Q_PROPERTY(QString SearchPropertyList MEMBER FSearchPropertyList)

public:
    QString FSearchPropertyList;
};
