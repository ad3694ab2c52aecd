/*
 * Passes SQL text to the TMapParser that an object supplies, with ctSqlSvr as the fixed target
 * dialect. A null object, or one without a parser, gets its text back unchanged. A compile-time
 * switch swaps all three functions for stubs with the same signatures, so callers need no
 * condition of their own.
 */
#include "schema/sqlserver/sqlserver_convert.h"

#include "core/model/base_object.h"
#include "schema/mapper/data_map_list.h"

#if __has_include("schema/map_parser.h")
#include "schema/mapper/map_parser.h"
#define ZELVO_HAS_MAP_PARSER 1
#endif

#ifdef ZELVO_HAS_MAP_PARSER

namespace {

// A source other than Oracle maps to ctMySQL, so a new TCvtSource value needs its own branch here.
TCvtType CvtFrom(TCvtSource From) {
    return From == TCvtSource::Oracle ? ctOracle : ctMySQL;
}

} // namespace

QString ConvertDefinitionToSQL(TBaseObject* Obj, const QString& Text, TCvtSource From, TDataMapList* FuncMapList) {
    TMapParser* Parser = Obj ? Obj->MapParser() : nullptr;
    if (!Parser) return Text;
    return Parser->CvtSrcToTgtDef(Text, CvtFrom(From), ctSqlSvr, FuncMapList ? FuncMapList->MapNames() : nullptr,
                                  FuncMapList ? &FuncMapList->SchemaList() : nullptr);
}

QString ConvertDefaultToSQL(TBaseObject* TableObj, const QString& Text, TCvtSource From) {
    TMapParser* Parser = TableObj ? TableObj->MapParser() : nullptr;
    return Parser ? Parser->CvtForDefault(Text, CvtFrom(From), ctSqlSvr) : Text;
}

QString RemoveNewerFeatures(TBaseObject* Obj, const QString& Text, TCodeKind Kind, int FromLevel, int ToLevel) {
    TMapParser* Parser = Obj ? Obj->MapParser() : nullptr;
    if (!Parser) return Text;
    // A Kind other than Procedure is handled as a function. The casts let the header pass levels
    // as plain ints without knowing the enum of svNA.
    return Parser->RemoveFuncProcFeatures(Text, Kind == TCodeKind::Procedure ? osProc : osFunc,
                                          static_cast<decltype(svNA)>(FromLevel), static_cast<decltype(svNA)>(ToLevel));
}

#else

// Without the definition converter the texts pass unchanged.
QString ConvertDefinitionToSQL(TBaseObject*, const QString& Text, TCvtSource, TDataMapList*) {
    return Text;
}

QString ConvertDefaultToSQL(TBaseObject*, const QString& Text, TCvtSource) {
    return Text;
}

QString RemoveNewerFeatures(TBaseObject*, const QString& Text, TCodeKind, int, int) {
    return Text;
}

#endif
