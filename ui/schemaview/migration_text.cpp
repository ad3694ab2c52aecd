#include "ui/schemaview/migration_text.h"

#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/constraint.h"

#include <QLocale>
#include <QStringList>

namespace {

const QString CRLF = QStringLiteral("\r\n");

bool Is(const QString& Type, std::initializer_list<const char*> Names) {
    for (const char* N : Names)
        if (Type.compare(QLatin1StringView(N), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// "big" becomes "unsignedBig" for an unsigned column.
QString Word(const TColumn& C, const QString& W) {
    if (!C.IsUnsigned) return W;
    return QStringLiteral("unsigned") + W.left(1).toUpper() + W.mid(1).toLower();
}

QString Named(const QString& Fn, const QString& Name) {
    return QStringLiteral("%1('%2')").arg(Fn, PhpQuoted(Name));
}

QString TypeEntry(const TColumn& C) {
    const QString T = C.BaseType;
    const QString N = C.ColName;
    const QString Q = PhpQuoted(N);
    if (Is(T, {"varchar", "nvarchar"}))
        return C.RawSize() == -1 ? Named(QStringLiteral("text"), N)
                                 : QStringLiteral("string('%1', %2)").arg(Q).arg(C.RawSize());
    if (Is(T, {"char", "nchar"})) return QStringLiteral("char('%1', %2)").arg(Q).arg(C.RawSize());
    if (Is(T, {"bit", "bool", "boolean"})) return Named(QStringLiteral("boolean"), N);
    if (Is(T, {"binary", "blob", "varbinary"})) return Named(QStringLiteral("binary"), N);
    if (Is(T, {"tinyint"})) {
        if (C.Identity) return Named(QStringLiteral("tinyIncrements"), N);
        if (C.RawSize() == 1) return Named(QStringLiteral("boolean"), N);
        return Named(Word(C, QStringLiteral("tiny")) + QStringLiteral("Integer"), N);
    }
    if (Is(T, {"smallint"}))
        return C.Identity ? Named(QStringLiteral("smallIncrements"), N)
                          : Named(Word(C, QStringLiteral("small")) + QStringLiteral("Integer"), N);
    if (Is(T, {"integer", "int"}))
        return C.Identity ? Named(QStringLiteral("increments"), N) : Named(Word(C, QStringLiteral("integer")), N);
    if (Is(T, {"mediumint"}))
        return C.Identity ? Named(QStringLiteral("mediumIncrements"), N)
                          : Named(Word(C, QStringLiteral("medium")) + QStringLiteral("Integer"), N);
    if (Is(T, {"enum"})) return QStringLiteral("enum('%1', ['..values required..'])").arg(Q);
    if (Is(T, {"bigint"}))
        return C.Identity ? Named(QStringLiteral("bigIncrements"), N)
                          : Named(Word(C, QStringLiteral("big")) + QStringLiteral("Integer"), N);
    if (Is(T, {"decimal", "money", "smallmoney", "numeric", "dec", "fixed"})) {
        const QString W = Word(C, QStringLiteral("decimal"));
        if (C.Scale == 2 && C.Precision == 8) return Named(W, N);
        if (C.Scale == 2) return QStringLiteral("%1('%2', %3)").arg(W, Q).arg(C.Precision);
        return QStringLiteral("%1('%2', %3, %4)").arg(W, Q).arg(C.Precision).arg(C.Scale);
    }
    if (Is(T, {"float", "real"})) return QStringLiteral("float('%1', %2)").arg(Q).arg(C.Precision);
    if (Is(T, {"double"}))
        return C.Scale <= 0 ? QStringLiteral("double('%1', %2)").arg(Q).arg(C.Precision)
                            : QStringLiteral("double('%1', %2, %3)").arg(Q).arg(C.Precision).arg(C.Scale);
    if (Is(T, {"date"})) return Named(QStringLiteral("date"), N);
    if (Is(T, {"time"})) return Named(QStringLiteral("time"), N);
    if (Is(T, {"datetime", "datetime2"})) return Named(QStringLiteral("dateTime"), N);
    if (Is(T, {"timestamp"})) return Named(QStringLiteral("timestamp"), N);
    if (Is(T, {"year"})) return Named(QStringLiteral("year"), N);
    if (Is(T, {"tinytext", "mediumtext", "longtext", "text", "ntext", "xml"})) return Named(QStringLiteral("text"), N);
    return {};
}

QString LateEntry(const TColumn& C) {
    const QString T = C.BaseType;
    if (Is(T, {"geometry"})) return Named(QStringLiteral("geometry"), C.ColName);
    if (Is(T, {"geometryCollection"})) return Named(QStringLiteral("geometryCollection"), C.ColName);
    if (Is(T, {"json"})) return Named(QStringLiteral("json"), C.ColName);
    if (Is(T, {"jsonb"})) return Named(QStringLiteral("jsonb"), C.ColName);
    if (Is(T, {"set"})) return QStringLiteral("set('%1', ['..values required..'])").arg(PhpQuoted(C.ColName));
    return {};
}

// A default goes into PHP bare only when it is a number; anything else is a quoted string, so that no stored
// default can end the string and run as code.
QString DefaultText(const QString& Value) {
    bool Number = false;
    QLocale::c().toDouble(Value.trimmed(), &Number);
    return Number ? Value.trimmed() : QLatin1Char('\'') + PhpQuoted(Value) + QLatin1Char('\'');
}

// MariaDB keeps a text default as an SQL literal: the value is what is inside the quotes.
QString Unquoted(const QString& V) {
    if (V.size() >= 2 && V.startsWith(QLatin1Char('\'')) && V.endsWith(QLatin1Char('\'')))
        return V.mid(1, V.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return V;
}

QString Modifiers(const TBaseTable& Table, const TColumn& C) {
    QString R;
    if (C.Nullable) R += QStringLiteral("->nullable()");
    if (!C.DefaultValue.isEmpty()) {
        const QString V = Unquoted(C.DefaultValue);
        const QString T = C.BaseType.toLower();
        if (T == u"tinyint" && C.RawSize() == 1) {
            if (V == u"0")
                R += QStringLiteral("->default(false)");
            else if (V == u"1")
                R += QStringLiteral("->default(true)");
            else
                R += QStringLiteral("->default(") + DefaultText(V) + QLatin1Char(')');
        } else if (T.contains(u"int") || T.contains(u"doub") || T.contains(u"numer") || T.contains(u"decim") ||
                   T.contains(u"float")) {
            R += QStringLiteral("->default(") + DefaultText(V) + QLatin1Char(')');
        } else {
            R += QStringLiteral("->default('") + PhpQuoted(V) + QStringLiteral("')");
        }
    }
    if (!C.Identity)
        if (const TIndex* I = Table.GetIndexFromColumn(&C); I && I->Columns() && I->Columns()->Count() == 1) {
            if (I->IsPK())
                R += QStringLiteral("->primary()");
            else if (I->IsIdxUnique())
                R += QStringLiteral("->unique()");
            else
                R += QStringLiteral("->index()");
        }
    return R;
}

} // namespace

QString PhpQuoted(const QString& Value) {
    QString R = Value;
    R.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    R.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return R;
}

QString MakeLaravelText(const TBaseTable& Table) {
    QList<const TColumn*> Cols;
    if (Table.Columns())
        for (TPersistent* P : *Table.Columns())
            if (auto* C = dynamic_cast<const TColumn*>(P)) Cols.append(C);
    int Morphs = -1;
    for (int I = 0; I + 1 < Cols.size() && Morphs < 0; ++I)
        if (Cols[I]->ColName.endsWith(QStringLiteral("_type"), Qt::CaseInsensitive) &&
            Cols[I + 1]->ColName.endsWith(QStringLiteral("_id"), Qt::CaseInsensitive))
            Morphs = I;
    QString R;
    R += QStringLiteral("/**") + CRLF;
    R += QStringLiteral("/* Laravel is a popular PHP framework") + CRLF;
    R += QStringLiteral("/* If you are not familiar with it then we recommend visiting https://laravel.com") + CRLF;
    R += QStringLiteral("/* This simplifies the generation of a migration using an existing table") + CRLF;
    R += QStringLiteral("/* Not all data types are supported and have been converted for convenience") + CRLF;
    if (Morphs >= 0)
        R += QStringLiteral("/* The possible Morphs columns at %1 are not converted").arg(Morphs + 10) + CRLF;
    R += QStringLiteral("*/") + CRLF + CRLF;
    R += QStringLiteral("Schema::create('%1', function(Blueprint $table) {").arg(PhpQuoted(Table.ReadName())) + CRLF;
    for (const TColumn* C : Cols) {
        QString Entry;
        if (C->ColName.compare(QStringLiteral("created_at"), Qt::CaseInsensitive) == 0) {
            R += QStringLiteral("    $table->timestamps();") + CRLF;
            continue;
        }
        if (C->ColName.compare(QStringLiteral("updated_at"), Qt::CaseInsensitive) != 0) Entry = TypeEntry(*C);
        if (const QString Late = LateEntry(*C); !Late.isEmpty()) Entry = Late;
        if (Entry.isEmpty()) continue;
        R += QStringLiteral("    $table->") + Entry + Modifiers(Table, *C) + QLatin1Char(';') + CRLF;
    }
    if (Table.Indexes())
        for (TPersistent* P : *Table.Indexes()) {
            auto* I = dynamic_cast<const TIndex*>(P);
            if (!I || I->IsPK() || !I->Columns() || I->Columns()->Count() <= 1) continue;
            const QStringList Names = I->ColsAsText().split(QLatin1Char(','), Qt::SkipEmptyParts);
            if (Names.isEmpty()) continue;
            QStringList Quoted;
            for (const QString& N : Names)
                Quoted.append(QLatin1Char('\'') + PhpQuoted(N) + QLatin1Char('\''));
            R += QStringLiteral("    $table->%1([")
                     .arg(I->IsIdxUnique() ? QStringLiteral("unique") : QStringLiteral("index")) +
                 Quoted.join(QLatin1Char(',')) + QStringLiteral("]);") + CRLF;
        }
    R += QStringLiteral("});") + CRLF;
    return R;
}
