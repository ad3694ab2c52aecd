#pragma once

#include "core/model/base_list.h"
#include "core/model/base_object.h"
#include "schema/oracle/oracle_types.h"

#include <memory>

// How a LOB column is stored. This class publishes nothing; the server-level classes publish what their
// servers have.
class TOracleLob : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TOracleLob)

public:
    TOracleLob();
    ~TOracleLob() override;

    QString Segment;
    QString Tablespace;
    QString Index;
    int Chunk = 0;
    int PCTVersion = 0;
    int Retention = 0;
    int Freepools = 0;
    TLobCacheMode Cache = lcmNo;
    bool Logging = false;
    TLobEncrypt Encrypt = leNone;
    TLobCompression Compression = lcNone;
    TLobDeduplication Deduplication = ldNone;
    bool InRow = false;
    TLobFormat Format = lfNA;
    bool Partitioned = false;
    bool SecureFile = false;
    bool SegmentCreated = false;

    TBaseList* Partitions() const { return FPartitions.get(); }
    QString NoCompareList() const override;

private:
    std::unique_ptr<TBaseList> FPartitions;
};

class TOracle8Lob : public TOracleLob {
    Q_GADGET
    ZELVO_CLASS(TOracle8Lob)
    Q_PROPERTY(QString Segment MEMBER Segment)
    Q_PROPERTY(QString Tablespace MEMBER Tablespace)
    Q_PROPERTY(QString Index MEMBER Index)
    Q_PROPERTY(int Chunk MEMBER Chunk)
    Q_PROPERTY(int PCTVersion MEMBER PCTVersion)
    Q_PROPERTY(int Retention MEMBER Retention)
    Q_PROPERTY(int Freepools MEMBER Freepools)
    Q_PROPERTY(OracleTypes::TLobCacheMode Cache MEMBER Cache)
    Q_PROPERTY(bool Logging MEMBER Logging)
    Q_PROPERTY(bool InRow MEMBER InRow)
    Q_PROPERTY(OracleTypes::TLobFormat Format MEMBER Format)
    Q_PROPERTY(bool Partitioned MEMBER Partitioned)
    Q_PROPERTY(TBaseList* Partitions READ Partitions)
    ZELVO_MEMBERS(TOracle8Lob, TOracleLob, Segment, Tablespace, Index, Chunk, PCTVersion, Retention, Freepools, Cache,
                  Logging, InRow, Format, Partitioned)

public:
    TOracle8Lob() = default;
};

class TOracle11Lob : public TOracle8Lob {
    Q_GADGET
    ZELVO_CLASS(TOracle11Lob)
    Q_PROPERTY(OracleTypes::TLobEncrypt Encrypt MEMBER Encrypt)
    Q_PROPERTY(OracleTypes::TLobCompression Compression MEMBER Compression)
    Q_PROPERTY(OracleTypes::TLobDeduplication Deduplication MEMBER Deduplication)
    Q_PROPERTY(bool SecureFile MEMBER SecureFile)
    Q_PROPERTY(bool SegmentCreated MEMBER SegmentCreated)
    ZELVO_MEMBERS(TOracle11Lob, TOracle8Lob, Encrypt, Compression, Deduplication, SecureFile, SegmentCreated)

public:
    TOracle11Lob() = default;
};

// One partition or subpartition of a table, an index or a LOB.
class TOraclePartition : public TBaseObject {
    Q_GADGET
    ZELVO_CLASS(TOraclePartition)
    Q_PROPERTY(OracleTypes::TPartitionItemType PartitionItemType MEMBER PartitionItemType)
    Q_PROPERTY(QString Column MEMBER Column)
    Q_PROPERTY(QString LobName MEMBER LobName)
    Q_PROPERTY(QString Partition MEMBER Partition)
    Q_PROPERTY(QString Subpartition MEMBER Subpartition)
    Q_PROPERTY(QString LobPartition MEMBER LobPartition)
    Q_PROPERTY(QString LobSubpartition MEMBER LobSubpartition)
    Q_PROPERTY(QString LobIndexPartition MEMBER LobIndexPartition)
    Q_PROPERTY(QString LobIndexSubPartition MEMBER LobIndexSubPartition)
    Q_PROPERTY(int Position MEMBER Position)
    Q_PROPERTY(QString Tablespace MEMBER Tablespace)
    Q_PROPERTY(bool Composite MEMBER Composite)
    Q_PROPERTY(int Chunk MEMBER Chunk)
    Q_PROPERTY(int PCTVersion MEMBER PCTVersion)
    Q_PROPERTY(OracleTypes::TLobCacheMode Cache MEMBER Cache)
    Q_PROPERTY(bool InRow MEMBER InRow)
    Q_PROPERTY(QString InitialExtent MEMBER InitialExtent)
    Q_PROPERTY(QString NextExtent MEMBER NextExtent)
    Q_PROPERTY(QString MinExtent MEMBER MinExtent)
    Q_PROPERTY(QString MaxExtent MEMBER MaxExtent)
    Q_PROPERTY(QString MaxSize MEMBER MaxSize)
    Q_PROPERTY(OracleTypes::TRetention Retention MEMBER Retention)
    Q_PROPERTY(QString MinRetention MEMBER MinRetention)
    Q_PROPERTY(QString PCTIncrease MEMBER PCTIncrease)
    Q_PROPERTY(QString Freelists MEMBER Freelists)
    Q_PROPERTY(QString FreelistGroups MEMBER FreelistGroups)
    Q_PROPERTY(bool Logging MEMBER Logging)
    Q_PROPERTY(QString BufferPool MEMBER BufferPool)
    Q_PROPERTY(QString FlashCache MEMBER FlashCache)
    Q_PROPERTY(QString CellFlashCache MEMBER CellFlashCache)
    Q_PROPERTY(OracleTypes::TLobEncrypt Encrypt MEMBER Encrypt)
    Q_PROPERTY(OracleTypes::TLobCompression Compression MEMBER Compression)
    Q_PROPERTY(OracleTypes::TCompressFor CompressFor MEMBER CompressFor)
    Q_PROPERTY(OracleTypes::TLobDeduplication Deduplication MEMBER Deduplication)
    Q_PROPERTY(bool SecureFile MEMBER SecureFile)
    Q_PROPERTY(bool SegmentCreated MEMBER SegmentCreated)
    Q_PROPERTY(QString HighValue MEMBER HighValue)
    Q_PROPERTY(int HighValueLength MEMBER HighValueLength)
    Q_PROPERTY(int PCTFree MEMBER PCTFree)
    Q_PROPERTY(int PCTUsed MEMBER PCTUsed)
    Q_PROPERTY(int IniTrans MEMBER IniTrans)
    Q_PROPERTY(int MaxTrans MEMBER MaxTrans)
    Q_PROPERTY(QString Parameters MEMBER Parameters)
    Q_PROPERTY(bool Interval MEMBER Interval)
    Q_PROPERTY(TBaseList* SubPartitions READ SubPartitions)
    Q_PROPERTY(QString MappedTablespace MEMBER MappedTablespace)
    ZELVO_MEMBERS(TOraclePartition, TBaseObject, PartitionItemType, Column, LobName, Partition, Subpartition,
                  LobPartition, LobSubpartition, LobIndexPartition, LobIndexSubPartition, Position, Tablespace,
                  Composite, Chunk, PCTVersion, Cache, InRow, InitialExtent, NextExtent, MinExtent, MaxExtent, MaxSize,
                  Retention, MinRetention, PCTIncrease, Freelists, FreelistGroups, Logging, BufferPool, FlashCache,
                  CellFlashCache, Encrypt, Compression, CompressFor, Deduplication, SecureFile, SegmentCreated,
                  HighValue, HighValueLength, PCTFree, PCTUsed, IniTrans, MaxTrans, Parameters, Interval,
                  MappedTablespace)

public:
    TOraclePartition();
    ~TOraclePartition() override;

    TPartitionItemType PartitionItemType = piLob;
    QString Column;
    QString LobName;
    QString Partition;
    QString Subpartition;
    QString LobPartition;
    QString LobSubpartition;
    QString LobIndexPartition;
    QString LobIndexSubPartition;
    int Position = 0;
    QString Tablespace;
    bool Composite = false;
    int Chunk = 0;
    int PCTVersion = 0;
    TLobCacheMode Cache = lcmNo;
    bool InRow = false;
    QString InitialExtent;
    QString NextExtent;
    QString MinExtent;
    QString MaxExtent;
    QString MaxSize;
    TRetention Retention = reNone;
    QString MinRetention;
    QString PCTIncrease = QStringLiteral("0");
    QString Freelists = QStringLiteral("1");
    QString FreelistGroups = QStringLiteral("1");
    bool Logging = false;
    QString BufferPool;
    QString FlashCache;
    QString CellFlashCache;
    TLobEncrypt Encrypt = leNone;
    TLobCompression Compression = lcNone;
    TCompressFor CompressFor = cfOff;
    TLobDeduplication Deduplication = ldNone;
    bool SecureFile = false;
    bool SegmentCreated = false;
    QString HighValue;
    int HighValueLength = 0;
    int PCTFree = 10;
    int PCTUsed = 30;
    int IniTrans = 1;
    int MaxTrans = 255;
    // The parameters of a domain index partition.
    QString Parameters;
    // Created by interval partitioning.
    bool Interval = false;

    TBaseList* SubPartitions() const { return FSubPartitions.get(); }

    QString GetDictName(const TBasicObject* AObject) const override;
    QString Get_SortValue() const override;
    QString NoCompareList() const override;
    // By position, numerically.
    static int SortColumn(const TPersistent* Item1, const TPersistent* Item2);

private:
    std::unique_ptr<TBaseList> FSubPartitions;
};

// One subpartition template of a composite-partitioned table.
class TOracleSubpartitionTemplate : public TBaseObject {
    Q_GADGET
    ZELVO_CLASS(TOracleSubpartitionTemplate)
    Q_PROPERTY(QString Subpartition MEMBER Subpartition)
    Q_PROPERTY(int Position MEMBER Position)
    Q_PROPERTY(QString Tablespace MEMBER Tablespace)
    Q_PROPERTY(QString HighBound MEMBER HighBound)
    ZELVO_MEMBERS(TOracleSubpartitionTemplate, TBaseObject, Subpartition, Position, Tablespace, HighBound)

public:
    TOracleSubpartitionTemplate() = default;

    QString Subpartition;
    int Position = 0;
    QString Tablespace;
    QString HighBound;

    QString Get_SortValue() const override { return Subpartition + u' ' + QString::number(Position); }
};
