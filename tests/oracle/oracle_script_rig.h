#pragma once

// A writer of one Oracle object kind over a source and a target schema, for the writer tests.

#include "compare/script_environment.h"
#include "core/options/options.h"
#include "oracle/oracle_library.h"
#include "oracle/oracle_script.h"
#include "tests/support/oracle_model_builder.h"

#include <QString>
#include <memory>

namespace OraRig {

template <class TWriter = TOracleScript> struct TRig {
    std::unique_ptr<TOracleSchema> Source = OraModel::NewSchema();
    std::unique_ptr<TOracleSchema> Target = OraModel::NewSchema();
    std::unique_ptr<TOptions> Options;
    TGenScriptMode Mode;

    explicit TRig(TGenScriptMode AMode = gsmScripter, TOptionsType Kind = otOraComp)
        : Options(OraModel::CompareOptions(Kind)), Mode(AMode) {
        RegisterOracleLibrary();
    }

    // A fresh writer for Object in the rig's mode, hints and prints off.
    std::unique_ptr<TWriter> For(TBasicObject* Object, bool WithTarget = true) const {
        auto Writer = std::make_unique<TWriter>(Source.get(), WithTarget ? Target.get() : nullptr, Object);
        Writer->WriteOptions(Options.get());
        Writer->GenScriptMode = Mode;
        return Writer;
    }
};

// Every section of a writer in script order, each line followed by CR LF.
inline QString Sections(const TBaseScript& Writer) {
    QString Text;
    for (const QStringList* L : {&Writer.PreTransScript(), &Writer.PreScript(), &Writer.Script(), &Writer.PostScript(),
                                 &Writer.PostTransScript()})
        for (const QString& Line : *L)
            Text += Line + QStringLiteral("\r\n");
    return Text;
}

// A clock and random source that give the same script on every run.
inline TScriptEnvironment Pinned() {
    TScriptEnvironment E;
    E.Now = [] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)); };
    E.Locale = [] { return QLocale::c(); };
    E.Random = [](int) { return 42; };
    return E;
}

} // namespace OraRig
