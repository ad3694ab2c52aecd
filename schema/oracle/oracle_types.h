#pragma once

// Enumerations of the Oracle model. They live in one Qt namespace so published properties resolve them by name
// (write OracleTypes::TPartitionType in Q_PROPERTY); the names are also in global scope.

#include <QObject>

namespace OracleTypes {
Q_NAMESPACE

// Partitioning method of a table or index.
enum TPartitionType { ptNone, ptRange, ptHash, ptSystem, ptList, ptReference };
Q_ENUM_NS(TPartitionType)
enum TCompressFor {
    cfOff,
    cfBasic,
    cfOLTP,
    cfQueryLow,
    cfQueryHigh,
    cfArchiveLow,
    cfArchiveHigh,
    cfDirectLoadOnly,
    cfForAllOperations
};
Q_ENUM_NS(TCompressFor)
// CACHE, NOCACHE, CACHE READS.
enum TLobCacheMode { lcmYes, lcmNo, lcmCacheReads };
Q_ENUM_NS(TLobCacheMode)
enum TLobEncrypt { leNone, leYes, leNo };
Q_ENUM_NS(TLobEncrypt)
enum TLobCompression { lcNone, lcLow, lcMedium, lcHigh, lcNo, lcEnabled, lcDisabled };
Q_ENUM_NS(TLobCompression)
enum TLobDeduplication { ldNone, ldLob, ldNo };
Q_ENUM_NS(TLobDeduplication)
// Not applicable, endian specific, endian neutral.
enum TLobFormat { lfNA, lfSpecific, lfNeutral };
Q_ENUM_NS(TLobFormat)
enum TRetention { reNone, reAuto, reMin, reMax, reDefault, reInvalid, reYes, reNo };
Q_ENUM_NS(TRetention)
// What a partition object belongs to.
enum TPartitionItemType { piLob, piIndex, piTable };
Q_ENUM_NS(TPartitionItemType)
// The kind of object an index belongs to.
enum TIndexOwner { ioTable, ioCluster, ioView };
Q_ENUM_NS(TIndexOwner)
// A permanent, temporary or undo tablespace.
enum TCatalogType { ctPermanent, ctTemporary, ctUndo };
Q_ENUM_NS(TCatalogType)
enum TUserStatus { usOpen, usExpired, usLocked, usExpiredLocked };
Q_ENUM_NS(TUserStatus)
enum TRefreshMode { rmDemand, rmCommit, rmNever };
Q_ENUM_NS(TRefreshMode)
enum TRefreshMethod { rmComplete, rmForce, rmFast, rmOff };
Q_ENUM_NS(TRefreshMethod)
enum TBuildMode { bmImmediate, bmDeferred, bmPrebuilt };
Q_ENUM_NS(TBuildMode)
enum TMVState { mvValid, mvNeedsCompile, mvError };
Q_ENUM_NS(TMVState)
enum TMVIndexType { miPrimaryKey, miRowID, miOther };
Q_ENUM_NS(TMVIndexType)
// Not index-organized; an index-organized table; its overflow segment; its mapping table.
enum TIOTType { itOff, itBase, itOverflow, itMapping };
Q_ENUM_NS(TIOTType)
enum TTableDuration { tdOff, tdSession, tdTransaction };
Q_ENUM_NS(TTableDuration)
enum TNestType { ntNone, ntLocator, ntValue };
Q_ENUM_NS(TNestType)
enum TLogGroupType { lgPrimaryKey, lgUniqueKey, lgForeignKey, lgAllColumns, lgUser };
Q_ENUM_NS(TLogGroupType)

} // namespace OracleTypes

using OracleTypes::TBuildMode;
using OracleTypes::TCatalogType;
using OracleTypes::TCompressFor;
using OracleTypes::TIndexOwner;
using OracleTypes::TIOTType;
using OracleTypes::TLobCacheMode;
using OracleTypes::TLobCompression;
using OracleTypes::TLobDeduplication;
using OracleTypes::TLobEncrypt;
using OracleTypes::TLobFormat;
using OracleTypes::TLogGroupType;
using OracleTypes::TMVIndexType;
using OracleTypes::TMVState;
using OracleTypes::TNestType;
using OracleTypes::TPartitionItemType;
using OracleTypes::TPartitionType;
using OracleTypes::TRefreshMethod;
using OracleTypes::TRefreshMode;
using OracleTypes::TRetention;
using OracleTypes::TTableDuration;
using OracleTypes::TUserStatus;
using enum OracleTypes::TBuildMode;
using enum OracleTypes::TCatalogType;
using enum OracleTypes::TCompressFor;
using enum OracleTypes::TIndexOwner;
using enum OracleTypes::TIOTType;
using enum OracleTypes::TLobCacheMode;
using enum OracleTypes::TLobCompression;
using enum OracleTypes::TLobDeduplication;
using enum OracleTypes::TLobEncrypt;
using enum OracleTypes::TLobFormat;
using enum OracleTypes::TLogGroupType;
using enum OracleTypes::TMVIndexType;
using enum OracleTypes::TMVState;
using enum OracleTypes::TNestType;
using enum OracleTypes::TPartitionItemType;
using enum OracleTypes::TPartitionType;
using enum OracleTypes::TRefreshMethod;
using enum OracleTypes::TRefreshMode;
using enum OracleTypes::TRetention;
using enum OracleTypes::TTableDuration;
using enum OracleTypes::TUserStatus;
