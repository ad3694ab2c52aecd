#pragma once

// Free-standing schema objects and writers with prints and hints on, as a deployment script has them, for the
// object writer tests.

#include "sql_table_fixture.h"

#include <QByteArray>
#include <ctime>

namespace SqlObjectFixture {

using namespace SqlTableFixture;

template <class T> std::unique_ptr<T> Named(const QString& Name, const QString& Owner = QString()) {
    auto Obj = std::make_unique<T>();
    Obj->WriteName(Name);
    if (!Owner.isEmpty()) Obj->WriteOwner(Owner);
    return Obj;
}

template <class W>
std::unique_ptr<W> Annotated(TTableRig& Rig, TBasicObject* Object, TGenScriptMode Mode = gsmScripter) {
    auto Result = Rig.Writer<W>(Mode, Object);
    Result->ShowPrint = true;
    Result->ShowHints = true;
    return Result;
}

// Runs a scope under another local time zone: kept dates must read the same wherever the script is written.
class TTimeZoneScope {
public:
    explicit TTimeZoneScope(const char* Zone) : FHad(qEnvironmentVariableIsSet("TZ")), FWas(qgetenv("TZ")) {
        qputenv("TZ", Zone);
        tzset();
    }
    ~TTimeZoneScope() {
        if (FHad)
            qputenv("TZ", FWas);
        else
            qunsetenv("TZ");
        tzset();
    }
    TTimeZoneScope(const TTimeZoneScope&) = delete;
    TTimeZoneScope& operator=(const TTimeZoneScope&) = delete;

private:
    bool FHad;
    QByteArray FWas;
};

} // namespace SqlObjectFixture
