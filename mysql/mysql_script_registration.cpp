/*
 * Registers the MySQL writer classes, adds the column writer and definition converter that
 * RegisterMySQLScriptClasses leaves out, and sets factories under ltMySQL for converters and for
 * definition managers.
 */
#include "mysql/mysql_script_registration.h"

#include "compare/model_conversion.h"
#include "core/sql/def_convert.h"
#include "mysql/mysql_decoder.h"
#include "mysql/mysql_script_manager.h"
#include "mysql/mysql_script_writers.h"

void RegisterMySQLScripting() {
    RegisterMySQLScriptClasses();
    RegisterClasses({TMySQLColumnScript::StaticClass(), TMySQL_DefConvert::StaticClass()});
    RegisterDefConvert(ltMySQL, [] { return std::make_unique<TMySQL_DefConvert>(); });
    RegisterDefinitionManager(ltMySQL, [](TSchema* Schema, TOptions* Options, const QString&) {
        return std::unique_ptr<TScriptManager>(MakeMySQLDefinitionManager(Schema, Options));
    });
}
