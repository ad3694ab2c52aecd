/*
 * Gives the settings code its plain enums and registers each of them with Qt's meta-object system,
 * so that a value can be turned into its name and back at run time. The using lines at the end
 * lift the type names into global scope, together with the enumerators of every enum but
 * TConnectType, so a new enumerator must not share its name with another global one. No enumerator
 * has an explicit number: each enum counts up from 0 in the order written, and an insertion shifts
 * the values after it.
 */
#pragma once

// Enumerations of the settings, connections, maps and filters. They live in one Qt namespace so published
// properties resolve them by name (write them as SettingsTypes::TGroupStyle in Q_PROPERTY).

#include <QObject>

namespace SettingsTypes {
// The Q_ENUM_NS lines register into the meta-object declared here, so the enums have to stay in
// this namespace.
Q_NAMESPACE

enum TGroupStyle { gsNone, gsObjects, gsDifferences };
Q_ENUM_NS(TGroupStyle)

enum TGroupSortStyle { gssGroupName, gssFavName };
Q_ENUM_NS(TGroupSortStyle)

enum TTabNameStyle { tnsDB, tnsProject };
Q_ENUM_NS(TTabNameStyle)

// The SQL Server client provider.
enum TADODriverType { adtUnknown, adtOLEDB, adtNative10, adtNative11, adtNative12, adtMSOLEDB };
// adtUnknown comes first and so is 0, which makes a zero-initialised driver type read as unknown
// and not as a real provider.
Q_ENUM_NS(TADODriverType)

enum TWebActions { waDetectZelvo, waGetAPage, waSendFeedback, waSendEmail };
Q_ENUM_NS(TWebActions)

// Not brought into global scope: ctOracle and ctMySQL would clash with the mapper's dialect names. Write
// TConnectType::ctOracle outside the connection units.
enum TConnectType { ctSQLServer, ctOracle, ctMySQL, ctSnapshot, ctBackup, ctFolder };
Q_ENUM_NS(TConnectType)

enum TOraConnectType { octBasic, octManual, octTNS, octLDAP, octAdvanced, octLocal };
Q_ENUM_NS(TOraConnectType)

enum TExecScriptAction { esaRunQuery, esaRunQryFile };
Q_ENUM_NS(TExecScriptAction)

enum TMapStyle { msSchemaFilter, msSchemaCompare, msDataCompare };
Q_ENUM_NS(TMapStyle)

enum TMapType { mtSchema, mtTable, mtField };
Q_ENUM_NS(TMapType)

enum TMapSide { msSource, msTarget };
Q_ENUM_NS(TMapSide)

enum TMapSortStyle { mssName, mssOwner, mssPos, mssTgtName, mssTgtOwner, mssSelected, mssIndex };
Q_ENUM_NS(TMapSortStyle)

enum TFilterAction { faExclude, faInclude, faSelection };
Q_ENUM_NS(TFilterAction)

enum TFilterOperator {
    foContains,
    foStartsWith,
    foEndsWith,
    foEqual,
    // The four negations repeat the order of the first four operators, four places on: foContains
    // is 0 and foNotContains is 4, foEqual is 3 and foNotEqual is 7.
    foNotContains,
    foNotStartsWith,
    foNotEndsWith,
    foNotEqual,
    // This one has no negated partner, so the distance of four does not carry on from here:
    // foInList is 9 and foNotInList is 10.
    foRegEx,
    foInList,
    foNotInList
};
Q_ENUM_NS(TFilterOperator)

enum TFilterObject { fioObjectType, fioObject, fioObjectName, fioSchemaName, fioData, fioResult };
Q_ENUM_NS(TFilterObject)

enum TFilterRowAction { fraNone, fraAnd, fraOr };
// fraNone is 0, so a zero-initialised value joins nothing.
Q_ENUM_NS(TFilterRowAction)

enum TSelectAction { saNone, saDoCheck, saClearCheck };
Q_ENUM_NS(TSelectAction)

} // namespace SettingsTypes

using SettingsTypes::TADODriverType;
using SettingsTypes::TConnectType;
using SettingsTypes::TExecScriptAction;
using SettingsTypes::TFilterAction;
using SettingsTypes::TFilterObject;
using SettingsTypes::TFilterOperator;
using SettingsTypes::TFilterRowAction;
using SettingsTypes::TGroupSortStyle;
using SettingsTypes::TGroupStyle;
using SettingsTypes::TMapSide;
using SettingsTypes::TMapSortStyle;
using SettingsTypes::TMapStyle;
using SettingsTypes::TMapType;
using SettingsTypes::TOraConnectType;
using SettingsTypes::TSelectAction;
using SettingsTypes::TTabNameStyle;
using SettingsTypes::TWebActions;
using enum SettingsTypes::TADODriverType;
using enum SettingsTypes::TExecScriptAction;
using enum SettingsTypes::TFilterAction;
using enum SettingsTypes::TFilterObject;
using enum SettingsTypes::TFilterOperator;
using enum SettingsTypes::TFilterRowAction;
using enum SettingsTypes::TGroupSortStyle;
using enum SettingsTypes::TGroupStyle;
using enum SettingsTypes::TMapSide;
using enum SettingsTypes::TMapSortStyle;
using enum SettingsTypes::TMapStyle;
using enum SettingsTypes::TMapType;
using enum SettingsTypes::TOraConnectType;
using enum SettingsTypes::TSelectAction;
using enum SettingsTypes::TTabNameStyle;
using enum SettingsTypes::TWebActions;
