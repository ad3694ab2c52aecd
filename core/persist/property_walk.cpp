/*
 * Makes the small decisions and text conversions that the loader in pxml_map_list.cpp needs while
 * it walks an object's properties. A stored class text is resolved to a class, an object of it is
 * created and handed to the owner's setter, and the loader then fills it. The comma and hex
 * writers each have a matching reader, so a format change must touch both. No function here keeps
 * state between calls; the loader also runs them on its item-building threads.
 */
#include "core/persist/property_walk.h"

#include "core/base/errors.h"
#include "core/meta/collection.h"
#include "core/model/base_list.h"
#include "core/model/basic_object.h"

bool IsPasswordProperty(const TPropInfo& Prop) {
    if (Prop.Kind() != TPropKind::Text && Prop.Kind() != TPropKind::Variant) return false;
    // Property names are ASCII: a plain byte search keeps this off the hot path of the engines.
    static const char kWord[] = "password";
    for (const char* p = Prop.RawName(); *p; ++p) {
        int k = 0;
        // OR-ing 0x20 folds ASCII capitals to small letters, so "DBPassword" matches from its
        // third character. The p[k] test stops at the end of the name.
        while (kWord[k] && p[k] && (p[k] | 0x20) == kWord[k])
            ++k;
        if (!kWord[k]) return true;
    }
    return false;
}

QString StoredClassName(const TPersistent* Obj) {
    return Obj ? Obj->ClassName().mid(1) : QString();
}

TClassRef ResolveStoredClass(QStringView Value) {
    const QStringView name = Value.trimmed();
    if (name.isEmpty()) return nullptr;
    // A leading "T" may belong to the shortened name. "Field" is looked up as "TField", but
    // "Table", stored for TTable, is first tried as it stands and only then as "TTable".
    QString candidate = name.startsWith(QLatin1Char('T')) ? name.toString() : QLatin1Char('T') + name.toString();
    if (TClassRef found = FindClass(candidate)) return found;
    return FindClass(QLatin1Char('T') + candidate);
}

TBaseList* AsList(TPersistent* Obj) {
    return dynamic_cast<TBaseList*>(Obj);
}

TCollection* AsCollection(TPersistent* Obj) {
    return dynamic_cast<TCollection*>(Obj);
}

bool IsSchemaContainer(const TPersistent* Obj) {
    if (!Obj) return false;
    for (const QMetaObject* m = Obj->metaObject(); m; m = m->superClass())
        if (qstrcmp(m->className(), "TSchema") == 0) return true;
    return false;
}

TPersistent* CreatePropertyObject(TPersistent* Owner, const TPropInfo& Prop, TClassRef Class) {
    if (!Owner || !Class || Prop.Kind() != TPropKind::Object || !Prop.Writable()) return nullptr;
    try {
        std::unique_ptr<TPersistent> obj = Class->Create();
        // The unique_ptr keeps the object until the setter has accepted it, so a refusal destroys
        // it here and ownership passes only on success.
        if (!obj || !Prop.SetObject(Owner, obj.get())) return nullptr;
        return obj.release();
    } catch (const std::exception& Error) {
        LogSkipped("creating a property's object", Error);
        return nullptr;
    }
}

TPersistent* CreatePropertyObject(TPersistent* Owner, const TPropInfo& Prop, QStringView ClassValue) {
    if (!Owner || Prop.Kind() != TPropKind::Object || !Prop.Writable()) return nullptr;
    // Only a property declared as exactly TBaseList comes here, and ClassValue is then ignored. A
    // descendant list type takes its class from ClassValue below.
    if (Prop.ObjectMeta() == &TBaseList::staticMetaObject) {
        auto list = std::make_unique<TBaseList>(Prop.Name(), TBasicObject::StaticClass());
        if (!Prop.SetObject(Owner, list.get())) return nullptr;
        return list.release();
    }
    return CreatePropertyObject(Owner, Prop, ResolveStoredClass(ClassValue));
}

bool CallHook(TPersistent* Obj, const char* Method, std::initializer_list<TPersistent*> Args, QString* Error) {
    try {
        CallPublished(Obj, Method, Args);
        return true;
    } catch (const EZelvoError& E) {
        // Error is written only on failure, so callers must go by the result. The loader takes a
        // list item out again when this returns false.
        if (Error) *Error = E.Message();
        return false;
    }
}

QString SkippedItemText(const QString& ListName, int Index, const QString& ItemName, const QString& Reason) {
    const QString where = ItemName.isEmpty()
                              ? QStringLiteral("Item %1 of \"%2\"").arg(Index).arg(ListName)
                              : QStringLiteral("Item %1 (\"%2\") of \"%3\"").arg(Index).arg(ItemName, ListName);
    // Both texts go in with one arg call: a "%2" inside an item's name stays text, where chained
    // calls would replace it.
    return QStringLiteral("%1 was skipped: %2").arg(where, Reason);
}

QString ToCommaText(const QStringList& Items) {
    // Without this, a list of one empty item would give the same empty text as an empty list, and
    // FromCommaText would return no items.
    if (Items.size() == 1 && Items.front().isEmpty()) return QStringLiteral("\"\"");
    QString out;
    for (qsizetype i = 0; i < Items.size(); ++i) {
        if (i) out += QLatin1Char(',');
        const QString& item = Items[i];
        if (item.contains(QLatin1Char(',')) || item.contains(QLatin1Char('"'))) {
            QString quoted = item;
            // Inner quotes are doubled before the outer ones are added: a"b becomes "a""b".
            quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
            out += QLatin1Char('"') + quoted + QLatin1Char('"');
        } else {
            out += item;
        }
    }
    return out;
}

QStringList FromCommaText(QStringView Text) {
    QStringList out;
    if (Text.isEmpty()) return out;
    qsizetype i = 0;
    const qsizetype n = Text.size();
    for (;;) {
        QString item;
        if (i < n && Text[i] == QLatin1Char('"')) {
            ++i;
            // Commas inside the quotes are plain text. An unclosed quote takes everything up to
            // the end.
            while (i < n) {
                if (Text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && Text[i + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += Text[i++];
            }
            while (i < n && Text[i] != QLatin1Char(','))
                item += Text[i++]; // text after a closing quote
        } else {
            while (i < n && Text[i] != QLatin1Char(','))
                item += Text[i++];
        }
        out << item;
        // The end is tested after the item is added, so "a," gives "a" and an empty item.
        if (i >= n) break;
        ++i; // the comma
    }
    return out;
}

QString RawValuesHex(const QList<qint32>& Values) {
    QString out;
    out.reserve(Values.size() * 8);
    for (qint32 v : Values) {
        const auto u = static_cast<quint32>(v);
        // The lowest byte goes first: 258 (0x102) gives "02010000", and -1 gives "FFFFFFFF".
        for (int b = 0; b < 4; ++b)
            out += QStringLiteral("%1").arg((u >> (8 * b)) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

QList<qint32> RawValuesFromHex(QStringView Hex) {
    QList<qint32> out;
    // A tail shorter than eight digits is ignored. A group that is not hex ends the reading, and
    // the values before it are kept.
    for (qsizetype i = 0; i + 8 <= Hex.size(); i += 8) {
        quint32 v = 0;
        bool ok = true;
        for (int b = 0; b < 4 && ok; ++b)
            v |= Hex.mid(i + 2 * b, 2).toUInt(&ok, 16) << (8 * b);
        if (!ok) break;
        out << static_cast<qint32>(v);
    }
    return out;
}
