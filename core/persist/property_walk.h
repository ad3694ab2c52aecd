#pragma once

// Shared rules of the property-driven engines: which objects are lists or collections, how a stored class name
// maps to a registered class, how a missing object is created for a property, and the by-name hooks.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <initializer_list>

#include "core/meta/published.h"

class TBaseList;
class TCollection;

// A text or variant property whose name contains "password" (any letter case) is stored enciphered.
bool IsPasswordProperty(const TPropInfo& Prop);

// The "Class" value written for an object: its class name without the first character.
QString StoredClassName(const TPersistent* Obj);
// The registered class a "Class" value names: "T" is put in front, then one more "T" when that is unknown.
TClassRef ResolveStoredClass(QStringView Value);

TBaseList* AsList(TPersistent* Obj);
TCollection* AsCollection(TPersistent* Obj);
// A schema container: the class or one of its ancestors is named TSchema.
bool IsSchemaContainer(const TPersistent* Obj);

// Creates the object of an empty, writable object property and sets it. The setter of a writable object property
// owns what it is given and frees what it held before. A property
// declared as TBaseList gets a list named after the property holding basic objects; any other property gets an
// object of the class that ClassValue names. Null when no object results.
TPersistent* CreatePropertyObject(TPersistent* Owner, const TPropInfo& Prop, QStringView ClassValue);
// The same with an explicit class (copy and conversion make the source object's class).
TPersistent* CreatePropertyObject(TPersistent* Owner, const TPropInfo& Prop, TClassRef Class);

// Calls a published hook when the object has it. False when the hook failed with one of the system's own errors,
// whose message then goes to Error; any other exception passes on.
bool CallHook(TPersistent* Obj, const char* Method, std::initializer_list<TPersistent*> Args = {},
              QString* Error = nullptr);

// What a reader reports for a list or collection item it could not read: where it stood and why.
QString SkippedItemText(const QString& ListName, int Index, const QString& ItemName, const QString& Reason);

// Comma text: items joined by ","; an item holding "," or a double quote, and a lone empty item, are quoted
// with inner quotes doubled.
QString ToCommaText(const QStringList& Items);
QStringList FromCommaText(QStringView Text);

// Integer-list values as one hex text: each value as its four bytes, least significant first, two digits a byte.
QString RawValuesHex(const QList<qint32>& Values);
QList<qint32> RawValuesFromHex(QStringView Hex);
