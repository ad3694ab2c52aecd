/*
 * Makes the MySQL script writers and definition converter known by class, and registers a
 * converter factory under ltMySQL.
 */
#include "mysql/mysql_registration.h"

#include "core/sql/def_convert.h"
#include "mysql/mysql_decoder.h"
#include "mysql/mysql_script_writers.h"

void RegisterMySQLLibrary() {
    RegisterMySQLScriptClasses();
    RegisterClasses({TMySQLColumnScript::StaticClass(), TMySQL_DefConvert::StaticClass()});
    RegisterDefConvert(ltMySQL, [] { return std::make_unique<TMySQL_DefConvert>(); });
}
