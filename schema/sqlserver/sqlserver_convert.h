#pragma once

#include <QString>

class TBaseObject;
class TDataMapList;

// The SQL Server model's calls into the definition converter of an object.
enum class TCvtSource { Oracle, MySQL };
enum class TCodeKind { Procedure, Function };

// A definition of another dialect in SQL Server syntax, converted by Obj's own converter with the conversion's
// owner map and schema list.
QString ConvertDefinitionToSQL(TBaseObject* Obj, const QString& Text, TCvtSource From, TDataMapList* FuncMapList);
// A default-value expression of another dialect in SQL Server syntax, by the converter of TableObj.
QString ConvertDefaultToSQL(TBaseObject* TableObj, const QString& Text, TCvtSource From);
// A procedure or function text without the header options of levels after ToLevel.
// Levels are TSQLServerVersion ordinals.
QString RemoveNewerFeatures(TBaseObject* Obj, const QString& Text, TCodeKind Kind, int FromLevel, int ToLevel);
