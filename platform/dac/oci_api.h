#pragma once

// Our declarations of the parts of Oracle's Call Interface that the Oracle provider calls, written from Oracle's
// published OCI reference (function names, argument order and types, handle and attribute numbers, return codes).
// The client library is the user's own and is opened at run time; nothing of it is linked or shipped here.

#include <cstddef>
#include <cstdint>

namespace oci {

using ub1 = std::uint8_t;
using sb1 = std::int8_t;
using ub2 = std::uint16_t;
using sb2 = std::int16_t;
using ub4 = std::uint32_t;
using sb4 = std::int32_t;
using sword = int;
using oraub8 = std::uint64_t;
using OraText = unsigned char;

// Handles and descriptors are opaque to callers.
struct OCIEnv;
struct OCIError;
struct OCISvcCtx;
struct OCIServer;
struct OCISession;
struct OCIStmt;
struct OCIDefine;
struct OCIBind;
struct OCIParam;
struct OCILobLocator;
struct OCISnapshot;

// Return codes.
inline constexpr sword OCI_SUCCESS = 0;
inline constexpr sword OCI_SUCCESS_WITH_INFO = 1;
inline constexpr sword OCI_NEED_DATA = 99;
inline constexpr sword OCI_NO_DATA = 100;
inline constexpr sword OCI_ERROR = -1;
inline constexpr sword OCI_INVALID_HANDLE = -2;
inline constexpr sword OCI_STILL_EXECUTING = -3123;

// Modes.
inline constexpr ub4 OCI_DEFAULT = 0x00;
inline constexpr ub4 OCI_THREADED = 0x01;
inline constexpr ub4 OCI_CRED_RDBMS = 1;
inline constexpr ub4 OCI_CRED_EXT = 2;
inline constexpr ub4 OCI_SYSDBA = 0x02;
inline constexpr ub4 OCI_SYSOPER = 0x04;
inline constexpr ub4 OCI_NTV_SYNTAX = 1;
inline constexpr ub4 OCI_DESCRIBE_ONLY = 0x10;
inline constexpr ub4 OCI_COMMIT_ON_SUCCESS = 0x20;
inline constexpr ub2 OCI_FETCH_NEXT = 0x02;
inline constexpr ub4 OCI_DYNAMIC_FETCH = 0x02; // a define whose buffers a callback gives piece by piece
inline constexpr ub1 OCI_ONE_PIECE = 0;
inline constexpr ub1 OCI_FIRST_PIECE = 1;
inline constexpr ub1 OCI_NEXT_PIECE = 2;
inline constexpr ub1 OCI_LAST_PIECE = 3;
inline constexpr sb4 OCI_CONTINUE = -24200; // a callback's answer: go on
inline constexpr sb4 SB4MAXVAL = 0x7FFFFFFF;
inline constexpr ub2 OCI_UTF16ID = 1000;
inline constexpr ub1 SQLCS_IMPLICIT = 1;
inline constexpr ub1 SQLCS_NCHAR = 2;

// Handle types.
inline constexpr ub4 OCI_HTYPE_ENV = 1;
inline constexpr ub4 OCI_HTYPE_ERROR = 2;
inline constexpr ub4 OCI_HTYPE_SVCCTX = 3;
inline constexpr ub4 OCI_HTYPE_STMT = 4;
inline constexpr ub4 OCI_HTYPE_BIND = 5;
inline constexpr ub4 OCI_HTYPE_DEFINE = 6;
inline constexpr ub4 OCI_HTYPE_SERVER = 8;
inline constexpr ub4 OCI_HTYPE_SESSION = 9;
// Descriptor types.
inline constexpr ub4 OCI_DTYPE_LOB = 50;
inline constexpr ub4 OCI_DTYPE_PARAM = 53;

// Attributes.
inline constexpr ub4 OCI_ATTR_DATA_SIZE = 1;   // ub2: column width in bytes
inline constexpr ub4 OCI_ATTR_DATA_TYPE = 2;   // ub2: the column's type code
inline constexpr ub4 OCI_ATTR_NAME = 4;        // OraText*: column name
inline constexpr ub4 OCI_ATTR_PRECISION = 5;   // sb2 for a select list
inline constexpr ub4 OCI_ATTR_SCALE = 6;       // sb1
inline constexpr ub4 OCI_ATTR_SERVER = 6;      // on a service context
inline constexpr ub4 OCI_ATTR_SESSION = 7;     // on a service context
inline constexpr ub4 OCI_ATTR_TYPE_NAME = 8;   // OraText*: a named type's name, for a select list
inline constexpr ub4 OCI_ATTR_SCHEMA_NAME = 9; // OraText*: its owner
inline constexpr ub4 OCI_ATTR_ROW_COUNT = 9;   // ub4
inline constexpr ub4 OCI_ATTR_PREFETCH_ROWS = 11;
inline constexpr ub4 OCI_ATTR_PREFETCH_MEMORY = 13;
inline constexpr ub4 OCI_ATTR_PARAM_COUNT = 18; // ub4: columns of a select list
inline constexpr ub4 OCI_ATTR_USERNAME = 22;
inline constexpr ub4 OCI_ATTR_PASSWORD = 23;
inline constexpr ub4 OCI_ATTR_STMT_TYPE = 24;      // ub2
inline constexpr ub4 OCI_ATTR_CHARSET_FORM = 32;   // ub1
inline constexpr ub4 OCI_ATTR_SERVER_STATUS = 143; // ub4 on a server handle: OCI_SERVER_NORMAL while it is there
inline constexpr ub4 OCI_ATTR_ROWS_FETCHED = 197;  // ub4: rows of the last fetch
inline constexpr ub4 OCI_ATTR_CLIENT_IDENTIFIER = 278;
inline constexpr ub4 OCI_ATTR_CHAR_USED = 285;          // ub1: the column's width is in characters
inline constexpr ub4 OCI_ATTR_CHAR_SIZE = 286;          // ub2: column width in characters
inline constexpr ub4 OCI_ATTR_LOBPREFETCH_LENGTH = 440; // boolean on a LOB define: its length comes with the row
inline constexpr ub4 OCI_ATTR_CALL_TIMEOUT = 531;       // ub4 milliseconds, clients of 18c on

inline constexpr ub2 OCI_STMT_SELECT = 1;
inline constexpr ub4 OCI_SERVER_NOT_CONNECTED = 0;
inline constexpr ub4 OCI_SERVER_NORMAL = 1;

// External data types.
inline constexpr ub2 SQLT_CHR = 1;
inline constexpr ub2 SQLT_NUM = 2;
inline constexpr ub2 SQLT_INT = 3;
inline constexpr ub2 SQLT_FLT = 4;
inline constexpr ub2 SQLT_VNU = 6;
inline constexpr ub2 SQLT_LNG = 8;
inline constexpr ub2 SQLT_RID = 11;
inline constexpr ub2 SQLT_DAT = 12;
inline constexpr ub2 SQLT_BFLOAT = 21;
inline constexpr ub2 SQLT_BDOUBLE = 22;
inline constexpr ub2 SQLT_BIN = 23;
inline constexpr ub2 SQLT_LBI = 24;
inline constexpr ub2 SQLT_AFC = 96;
inline constexpr ub2 SQLT_IBFLOAT = 100;
inline constexpr ub2 SQLT_IBDOUBLE = 101;
inline constexpr ub2 SQLT_CUR = 102;
inline constexpr ub2 SQLT_RDD = 104;
inline constexpr ub2 SQLT_NTY = 108; // a named type: an object, a collection, XMLType
inline constexpr ub2 SQLT_REF = 110;
inline constexpr ub2 SQLT_CLOB = 112;
inline constexpr ub2 SQLT_BLOB = 113;
inline constexpr ub2 SQLT_BFILEE = 114;
inline constexpr ub2 SQLT_CFILEE = 115;
inline constexpr ub2 SQLT_RSET = 116;
inline constexpr ub2 SQLT_JSON = 119;
inline constexpr ub2 SQLT_VEC = 127;
inline constexpr ub2 SQLT_TIMESTAMP = 187;
inline constexpr ub2 SQLT_TIMESTAMP_TZ = 188;
inline constexpr ub2 SQLT_INTERVAL_YM = 189;
inline constexpr ub2 SQLT_INTERVAL_DS = 190;
inline constexpr ub2 SQLT_TIMESTAMP_LTZ = 232;
inline constexpr ub2 SQLT_BOL = 252;
// Internal codes a describe may give for the same kinds.
inline constexpr ub2 KInternalRowId = 69;
inline constexpr ub2 KInternalRef = 111;
inline constexpr ub2 KInternalTimestamp = 180;
inline constexpr ub2 KInternalTimestampTz = 181;
inline constexpr ub2 KInternalIntervalYm = 182;
inline constexpr ub2 KInternalIntervalDs = 183;
inline constexpr ub2 KInternalURowId = 208;
inline constexpr ub2 KInternalTimestampLtz = 231;

// Column-level fetch return code of a value cut to its buffer.
inline constexpr ub2 KTruncated = 1406;

using boolean = int;
using sb8 = std::int64_t;

// A dynamic define's callback: the buffer, its length (in: room, out: bytes written), indicator and return code
// for the next piece of row iter.
using OCICallbackDefine = sb4 (*)(void* octxp, OCIDefine* defnp, ub4 iter, void** bufpp, ub4** alenp, ub1* piecep,
                                  void** indp, ub2** rcodep);

using OCICallbackLobRead2 = sb4 (*)(void* ctxp, const void* bufp, oraub8 lenp, ub1 piecep, void** changed_bufpp,
                                    oraub8* changed_lenp);

// Every entry point the provider opens, as X(name, return type, parameter list).
#define ZELVO_OCI_ENTRY_POINTS(X)                                                                                      \
    X(OCIEnvNlsCreate, sword,                                                                                          \
      (OCIEnv * *envhpp, ub4 mode, void* ctxp, void* (*malocfp)(void*, size_t),                                        \
       void* (*ralocfp)(void*, void*, size_t), void (*mfreefp)(void*, void*), size_t xtramem_sz, void** usrmempp,      \
       ub2 charset, ub2 ncharset))                                                                                     \
    X(OCIHandleAlloc, sword, (const void* parenth, void** hndlpp, ub4 type, size_t xtramem_sz, void** usrmempp))       \
    X(OCIHandleFree, sword, (void* hndlp, ub4 type))                                                                   \
    X(OCIDescriptorAlloc, sword, (const void* parenth, void** descpp, ub4 type, size_t xtramem_sz, void** usrmempp))   \
    X(OCIDescriptorFree, sword, (void* descp, ub4 type))                                                               \
    X(OCIAttrSet, sword, (void* trgthndlp, ub4 trghndltyp, void* attributep, ub4 size, ub4 attrtype, OCIError* errhp)) \
    X(OCIAttrGet, sword,                                                                                               \
      (const void* trgthndlp, ub4 trghndltyp, void* attributep, ub4* sizep, ub4 attrtype, OCIError* errhp))            \
    X(OCIParamGet, sword, (const void* hndlp, ub4 htype, OCIError* errhp, void** parmdpp, ub4 pos))                    \
    X(OCIErrorGet, sword,                                                                                              \
      (void* hndlp, ub4 recordno, OraText* sqlstate, sb4* errcodep, OraText* bufp, ub4 bufsiz, ub4 type))              \
    X(OCIServerAttach, sword, (OCIServer * srvhp, OCIError * errhp, const OraText* dblink, sb4 dblink_len, ub4 mode))  \
    X(OCIServerDetach, sword, (OCIServer * srvhp, OCIError * errhp, ub4 mode))                                         \
    X(OCISessionBegin, sword, (OCISvcCtx * svchp, OCIError * errhp, OCISession * usrhp, ub4 credt, ub4 mode))          \
    X(OCISessionEnd, sword, (OCISvcCtx * svchp, OCIError * errhp, OCISession * usrhp, ub4 mode))                       \
    X(OCIStmtPrepare, sword,                                                                                           \
      (OCIStmt * stmtp, OCIError * errhp, const OraText* stmt, ub4 stmt_len, ub4 language, ub4 mode))                  \
    X(OCIStmtExecute, sword,                                                                                           \
      (OCISvcCtx * svchp, OCIStmt * stmtp, OCIError * errhp, ub4 iters, ub4 rowoff, const OCISnapshot* snap_in,        \
       OCISnapshot* snap_out, ub4 mode))                                                                               \
    X(OCIStmtFetch2, sword,                                                                                            \
      (OCIStmt * stmtp, OCIError * errhp, ub4 nrows, ub2 orientation, sb4 scrollOffset, ub4 mode))                     \
    X(OCIDefineByPos, sword,                                                                                           \
      (OCIStmt * stmtp, OCIDefine * *defnpp, OCIError * errhp, ub4 position, void* valuep, sb4 value_sz, ub2 dty,      \
       void* indp, ub2* rlenp, ub2* rcodep, ub4 mode))                                                                 \
    X(OCIBindByPos, sword,                                                                                             \
      (OCIStmt * stmtp, OCIBind * *bindpp, OCIError * errhp, ub4 position, void* valuep, sb4 value_sz, ub2 dty,        \
       void* indp, ub2* alenp, ub2* rcodep, ub4 maxarr_len, ub4* curelep, ub4 mode))                                   \
    X(OCIDefineDynamic, sword, (OCIDefine * defnp, OCIError * errhp, void* octxp, OCICallbackDefine ocbfp))            \
    X(OCILobIsTemporary, sword, (OCIEnv * envp, OCIError * errhp, OCILobLocator * locp, boolean * is_temporary))       \
    X(OCILobFreeTemporary, sword, (OCISvcCtx * svchp, OCIError * errhp, OCILobLocator * locp))                         \
    X(OCIPing, sword, (OCISvcCtx * svchp, OCIError * errhp, ub4 mode))                                                 \
    X(OCILobGetLength2, sword, (OCISvcCtx * svchp, OCIError * errhp, OCILobLocator * locp, oraub8 * lenp))             \
    X(OCILobRead2, sword,                                                                                              \
      (OCISvcCtx * svchp, OCIError * errhp, OCILobLocator * locp, oraub8 * byte_amtp, oraub8 * char_amtp,              \
       oraub8 offset, void* bufp, oraub8 bufl, ub1 piece, void* ctxp, OCICallbackLobRead2 cbfp, ub2 csid, ub1 csfrm))  \
    X(OCITransCommit, sword, (OCISvcCtx * svchp, OCIError * errhp, ub4 flags))                                         \
    X(OCITransRollback, sword, (OCISvcCtx * svchp, OCIError * errhp, ub4 flags))                                       \
    X(OCIBreak, sword, (void* hndlp, OCIError* errhp))                                                                 \
    X(OCIClientVersion, void,                                                                                          \
      (sword * major_version, sword * minor_version, sword * update_num, sword * patch_num, sword * port_update_num))

// Entry points of newer clients, used when there (12.1 on).
#define ZELVO_OCI_OPTIONAL_ENTRY_POINTS(X)                                                                             \
    X(OCIBindByPos2, sword,                                                                                            \
      (OCIStmt * stmtp, OCIBind * *bindpp, OCIError * errhp, ub4 position, void* valuep, sb8 value_sz, ub2 dty,        \
       void* indp, ub4* alenp, ub2* rcodep, ub4 maxarr_len, ub4* curelep, ub4 mode))

#define ZELVO_OCI_FUNCTION_TYPE(name, ret, params) using name##Fn = ret(*) params;
ZELVO_OCI_ENTRY_POINTS(ZELVO_OCI_FUNCTION_TYPE)
ZELVO_OCI_OPTIONAL_ENTRY_POINTS(ZELVO_OCI_FUNCTION_TYPE)
#undef ZELVO_OCI_FUNCTION_TYPE

// The entry points of one opened client library; an optional one is null when the client lacks it.
struct TOciApi {
#define ZELVO_OCI_MEMBER(name, ret, params) name##Fn name = nullptr;
    ZELVO_OCI_ENTRY_POINTS(ZELVO_OCI_MEMBER)
    ZELVO_OCI_OPTIONAL_ENTRY_POINTS(ZELVO_OCI_MEMBER)
#undef ZELVO_OCI_MEMBER
};

} // namespace oci
