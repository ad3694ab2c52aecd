#pragma once

// Enumerations of the MySQL model. They live in one Qt namespace so published properties resolve them by name
// (write MySQLTypes::TMySQLVersion in Q_PROPERTY); the names are also in global scope.

#include <QObject>

namespace MySQLTypes {
Q_NAMESPACE

// Server version family of a container; the loader sets it.
enum TMySQLVersion { svMyNA, svMy50, svMy51, svMy55, svMy56, svMy57, svMy6 };
Q_ENUM_NS(TMySQLVersion)

// The WITH CHECK OPTION of a view.
enum TCheckOption { coNone, coCascaded, coLocal };
Q_ENUM_NS(TCheckOption)

} // namespace MySQLTypes

using MySQLTypes::TCheckOption;
using MySQLTypes::TMySQLVersion;
using enum MySQLTypes::TCheckOption;
using enum MySQLTypes::TMySQLVersion;
