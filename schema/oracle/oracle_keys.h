#pragma once

#include "core/base/errors.h"
#include "core/model/constraint.h"
#include "schema/oracle/oracle_types.h"

#include <memory>

// A name that cannot be written as one Oracle identifier.
class EOracleNameError : public EZelvoError {
public:
    using EZelvoError::EZelvoError;
};

// The name as an Oracle script must write it: in double quotes when it holds a lower-case letter, is a reserved
// word, does not start with a letter A to Z or holds a character outside A-Z, a-z, 0-9, _, $, # and the point.
// An empty name and a name already in double quotes come back unchanged; a name with a double quote inside raises
// EOracleNameError, since no quoting can write it. Safe from any thread.
QString QuoteOracleName(const QString& Name);
// True for a word of the reserved-word list (exact, upper case).
bool IsOracleReservedWord(const QString& Word);
// The number of words in the reserved-word list.
int OracleReservedWordListSize();

class TOracleConstraintCol : public TConstraintCol {
    Q_GADGET
    ZELVO_CLASS(TOracleConstraintCol)
    Q_PROPERTY(QString Expression MEMBER Expression)
    Q_PROPERTY(QString TableOwner MEMBER TableOwner)
    Q_PROPERTY(QString TableName MEMBER TableName)
    Q_PROPERTY(QString InTableOwner MEMBER InTableOwner)
    Q_PROPERTY(QString InTableName MEMBER InTableName)
    Q_PROPERTY(QString InColName MEMBER InColName)
    Q_PROPERTY(QString OutTableOwner MEMBER OutTableOwner)
    Q_PROPERTY(QString OutTableName MEMBER OutTableName)
    Q_PROPERTY(QString OutColName MEMBER OutColName)
    ZELVO_MEMBERS(TOracleConstraintCol, TConstraintCol, Expression, TableOwner, TableName, InTableOwner, InTableName,
                  InColName, OutTableOwner, OutTableName, OutColName)

public:
    TOracleConstraintCol() = default;

    // The table of the column.
    QString TableOwner;
    QString TableName;
    // The two tables and columns of a bitmap join index's join condition.
    QString InTableOwner;
    QString InTableName;
    QString InColName;
    QString OutTableOwner;
    QString OutTableName;
    QString OutColName;

    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* AFuncMapList) override;
};

class TOracleIndex : public TIndex {
    Q_GADGET
    ZELVO_CLASS(TOracleIndex)
    Q_PROPERTY(QString IndexOwner MEMBER IndexOwner)
    Q_PROPERTY(QString IndexGroup READ GetIndexGroup WRITE SetIndexGroup)
    Q_PROPERTY(bool SysName MEMBER SysName)
    Q_PROPERTY(QString OwnerOwner MEMBER OwnerOwner)
    Q_PROPERTY(QString OwnerName MEMBER OwnerName)
    Q_PROPERTY(OracleTypes::TIndexOwner OwnerType MEMBER OwnerType)
    Q_PROPERTY(bool Unusable MEMBER Unusable)
    Q_PROPERTY(bool Compressed MEMBER Compressed)
    Q_PROPERTY(int CompressionKey MEMBER CompressionKey)
    Q_PROPERTY(QString DomainOwner MEMBER DomainOwner)
    Q_PROPERTY(QString DomainName MEMBER DomainName)
    Q_PROPERTY(QString DomainParams MEMBER DomainParams)
    Q_PROPERTY(QString LastColumn MEMBER LastColumn)
    Q_PROPERTY(int IniTrans MEMBER IniTrans)
    Q_PROPERTY(int MaxTrans MEMBER MaxTrans)
    Q_PROPERTY(QString InitialExtent MEMBER InitialExtent)
    Q_PROPERTY(QString NextExtent MEMBER NextExtent)
    Q_PROPERTY(QString MinExtent MEMBER MinExtent)
    Q_PROPERTY(QString MaxExtent MEMBER MaxExtent)
    Q_PROPERTY(QString PCTIncrease MEMBER PCTIncrease)
    Q_PROPERTY(int PCTFree MEMBER PCTFree)
    Q_PROPERTY(int PCTThreshold MEMBER PCTThreshold)
    Q_PROPERTY(int Freelists MEMBER Freelists)
    Q_PROPERTY(int FreelistGroups MEMBER FreelistGroups)
    Q_PROPERTY(bool Logging MEMBER Logging)
    Q_PROPERTY(QString BufferPool MEMBER BufferPool)
    Q_PROPERTY(QString Degree MEMBER Degree)
    Q_PROPERTY(QString Instances MEMBER Instances)
    Q_PROPERTY(bool Partitioned MEMBER Partitioned)
    Q_PROPERTY(OracleTypes::TPartitionType PartitionType MEMBER PartitionType)
    Q_PROPERTY(int PartitionCount MEMBER PartitionCount)
    Q_PROPERTY(OracleTypes::TPartitionType PartitionSubType MEMBER PartitionSubType)
    Q_PROPERTY(int PartitionSubCount MEMBER PartitionSubCount)
    Q_PROPERTY(QString PartitionInterval MEMBER PartitionInterval)
    Q_PROPERTY(bool PartitionLocal MEMBER PartitionLocal)
    Q_PROPERTY(TBaseList* Partitions READ Partitions)
    Q_PROPERTY(TBaseList* PartitionCols READ PartitionCols)
    Q_PROPERTY(TBaseList* SubpartitionCols READ SubpartitionCols)
    Q_PROPERTY(TBaseList* BitmapColumns READ BitmapColumns)
    Q_PROPERTY(QString MappedTablespace MEMBER MappedTablespace)
    ZELVO_MEMBERS(TOracleIndex, TIndex, IndexOwner, SysName, OwnerOwner, OwnerName, OwnerType, Unusable, Compressed,
                  CompressionKey, DomainOwner, DomainName, DomainParams, LastColumn, IniTrans, MaxTrans, InitialExtent,
                  NextExtent, MinExtent, MaxExtent, PCTIncrease, PCTFree, PCTThreshold, Freelists, FreelistGroups,
                  Logging, BufferPool, Degree, Instances, Partitioned, PartitionType, PartitionCount, PartitionSubType,
                  PartitionSubCount, PartitionInterval, PartitionLocal, MappedTablespace)

public:
    TOracleIndex();
    ~TOracleIndex() override;

    QString IndexOwner;
    // The server generated the index name.
    bool SysName = false;
    // The object the index belongs to.
    QString OwnerOwner;
    QString OwnerName;
    TIndexOwner OwnerType = ioTable;
    bool Unusable = false;
    bool Compressed = false;
    int CompressionKey = 0;
    QString DomainOwner;
    QString DomainName;
    QString DomainParams;
    // The including column of an index-organized table's primary-key index.
    QString LastColumn;
    int IniTrans = 2;
    int MaxTrans = 0;
    QString InitialExtent;
    QString NextExtent;
    QString MinExtent;
    QString MaxExtent;
    QString PCTIncrease = QStringLiteral("0");
    int PCTFree = 10;
    int PCTThreshold = 0;
    int Freelists = 1;
    int FreelistGroups = 1;
    bool Logging = false;
    QString BufferPool;
    QString Degree;
    QString Instances;
    // Published by the server levels that have invisible indexes.
    bool Visible = false;
    bool Partitioned = false;
    TPartitionType PartitionType = ptNone;
    int PartitionCount = 0;
    TPartitionType PartitionSubType = ptNone;
    int PartitionSubCount = 0;
    QString PartitionInterval;
    bool PartitionLocal = false;

    TBaseList* Partitions() const { return FPartitions.get(); }
    TBaseList* PartitionCols() const { return FPartitionCols.get(); }
    TBaseList* SubpartitionCols() const { return FSubpartitionCols.get(); }
    TBaseList* BitmapColumns() const { return FBitmapColumns.get(); }

    QString NoCompareList() const override;
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* AFuncMapList) override;
    QString GetDictName(const TBasicObject* AObject) const override;
    QString DisplayColumns(const TBaseList* AList, bool UseBrackets, bool IgnoreSort) const override;
    // A foreign primary-key index becomes a primary-key constraint of the table.
    void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) override;

private:
    std::unique_ptr<TBaseList> FPartitions;
    std::unique_ptr<TBaseList> FPartitionCols;
    std::unique_ptr<TBaseList> FSubpartitionCols;
    std::unique_ptr<TBaseList> FBitmapColumns;
};

class TOracle11Index : public TOracleIndex {
    Q_GADGET
    ZELVO_CLASS(TOracle11Index)
    Q_PROPERTY(bool Visible MEMBER Visible)
    ZELVO_MEMBERS(TOracle11Index, TOracleIndex, Visible)

public:
    TOracle11Index() = default;
};

class TOracleConstraint : public TConstraint {
    Q_GADGET
    ZELVO_CLASS(TOracleConstraint)
    Q_PROPERTY(bool Deferrable MEMBER Deferrable)
    Q_PROPERTY(bool Deferred MEMBER Deferred)
    Q_PROPERTY(bool Validated MEMBER Validated)
    Q_PROPERTY(bool Rely MEMBER Rely)
    Q_PROPERTY(bool SystemGeneratedName MEMBER SystemGeneratedName)
    Q_PROPERTY(bool Invalid MEMBER Invalid)
    Q_PROPERTY(QString IndexOwner MEMBER IndexOwner)
    Q_PROPERTY(QString IndexName MEMBER IndexName)
    Q_PROPERTY(TOracleIndex* Indexed READ Indexed WRITE WriteIndexed)
    ZELVO_MEMBERS(TOracleConstraint, TConstraint, Deferrable, Deferred, Validated, Rely, SystemGeneratedName, Invalid,
                  IndexOwner, IndexName)

public:
    TOracleConstraint();
    ~TOracleConstraint() override;

    bool Deferrable = false;
    bool Deferred = false;
    bool Validated = false;
    bool Rely = false;
    bool Invalid = false;
    // Owner of the constraint's index; also the owner part of its dictionary key.
    QString IndexOwner;
    // The index that enforces the constraint.
    QString IndexName;

    // The enforcing index as an object of its own; the constraint owns it.
    TOracleIndex* Indexed() const { return FIndexed.get(); }
    void WriteIndexed(TOracleIndex* Value);

    QString NoCompareList() const override;
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* AFuncMapList) override;
    QString GetDictName(const TBasicObject* AObject) const override;
    QString DisplayColumns(const TBaseList* AList, bool UseBrackets, bool IgnoreSort) const override;
    QString GetCompareName() const override { return ConstraintName; }
    void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) override;

private:
    std::unique_ptr<TOracleIndex> FIndexed;
};

class TOracleForeignKey : public TForeignKey {
    Q_GADGET
    ZELVO_CLASS(TOracleForeignKey)
    Q_PROPERTY(bool Deferrable MEMBER Deferrable)
    Q_PROPERTY(bool Deferred MEMBER Deferred)
    Q_PROPERTY(bool Validated MEMBER Validated)
    Q_PROPERTY(QString RefConstraintOwner MEMBER RefConstraintOwner)
    Q_PROPERTY(QString RefConstraintName MEMBER RefConstraintName)
    Q_PROPERTY(QString RefTableName MEMBER RefTableName)
    Q_PROPERTY(QString RefTableOwner MEMBER RefTableOwner)
    Q_PROPERTY(bool SysName MEMBER SysName)
    Q_PROPERTY(bool Rely MEMBER Rely)
    ZELVO_MEMBERS(TOracleForeignKey, TForeignKey, Deferrable, Deferred, Validated, RefConstraintOwner,
                  RefConstraintName, RefTableName, RefTableOwner, SysName, Rely)

public:
    TOracleForeignKey();

    bool Deferrable = false;
    bool Deferred = false;
    bool Validated = false;
    bool SysName = false;
    bool Rely = false;
    // The display name of the referenced table of a converted source key.
    QString InternalRefTableName;

    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* AFuncMapList) override;
    int TransInt(int Value, const QString& PropName, const TPersistent* ObjClass, TDataMapList* AFuncMapList) override;
    QString GetCompareName() const override;
    void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) override;
};
