#pragma once

// Enumerations of the generic schema kinds. Like the model's shared enumerations they live in one Qt namespace so
// published properties resolve them by name (write GenericTypes::TIndexType in Q_PROPERTY); the names are also in
// global scope.

#include <QObject>

namespace GenericTypes {
Q_NAMESPACE

enum TConstraintType { ctUnique, ctCheck, ctPrimary, ctConverted };
Q_ENUM_NS(TConstraintType)

enum TIndexType {
    itPrimary,
    itIndex,
    itPXML,
    itFunction,
    itReverse,
    itSpatial,
    itBitmap,
    itFunctionReverse,
    itFunctionBitmap,
    itCluster,
    itIOT,
    itDomain,
    itColumnStore,
    itClusterColumnStore,
    itHashIndex,
    itXML
};
Q_ENUM_NS(TIndexType)

enum TSortDirection { sdNA, sdAsc, sdDesc };
Q_ENUM_NS(TSortDirection)

enum TReferentialAction { raNone, raCascade, raSetNull, raSetDefault, raRestrict };
Q_ENUM_NS(TReferentialAction)

enum TTriggerType { ttSQL, ttCLR };
Q_ENUM_NS(TTriggerType)

enum TTriggerOwner { toTable, toView, toDB };
Q_ENUM_NS(TTriggerOwner)

enum TProcedureType { ptSQL, ptCLR, ptNumbered };
Q_ENUM_NS(TProcedureType)

enum TFunctionType { ftInline, ftScalar, ftTable, ftCLRScalar, ftCLRTable, ftAggregate };
Q_ENUM_NS(TFunctionType)

enum TUDTType { utUserDefined, utCLRType, utTableType };
Q_ENUM_NS(TUDTType)

enum TUserType { utSQL, utWinUser, utWinGroup, utCert, utKey };
Q_ENUM_NS(TUserType)

enum TDepType { dtStd, dtDefault, dtRule, dtFK, dtTrigger, dtUDT, dtSchema, dtRole };
Q_ENUM_NS(TDepType)

} // namespace GenericTypes

using GenericTypes::TConstraintType;
using GenericTypes::TDepType;
using GenericTypes::TFunctionType;
using GenericTypes::TIndexType;
using GenericTypes::TProcedureType;
using GenericTypes::TReferentialAction;
using GenericTypes::TSortDirection;
using GenericTypes::TTriggerOwner;
using GenericTypes::TTriggerType;
using GenericTypes::TUDTType;
using GenericTypes::TUserType;
using enum GenericTypes::TConstraintType;
using enum GenericTypes::TDepType;
using enum GenericTypes::TFunctionType;
using enum GenericTypes::TIndexType;
using enum GenericTypes::TProcedureType;
using enum GenericTypes::TReferentialAction;
using enum GenericTypes::TSortDirection;
using enum GenericTypes::TTriggerOwner;
using enum GenericTypes::TTriggerType;
using enum GenericTypes::TUDTType;
using enum GenericTypes::TUserType;
