#pragma once

// A writer of one object kind over a source and a target schema of one level, for the object writer tests.

#include "core/options/options.h"
#include "core/options/script_options.h"
#include "tests/support/sqlserver_model_builder.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace ObjectRig {

// One row of the mode and level table every object writer is run over.
struct TModeLevel {
    TGenScriptMode Mode;
    TSQLServerVersion Version;
    std::string Name;
};

inline void PrintTo(const TModeLevel& Row, std::ostream* Os) {
    *Os << Row.Name;
}

inline std::vector<TModeLevel> ModeLevels() {
    std::vector<TModeLevel> Rows;
    const std::pair<TGenScriptMode, const char*> Modes[] = {
        {gsmCompare, "Compare"}, {gsmDisplay, "Display"}, {gsmScripter, "Scripter"}};
    for (const auto& [Mode, ModeName] : Modes)
        for (TSQLServerVersion V : {sv8, sv9, svAZ, svAZ12, sv16})
            Rows.push_back({Mode, V, std::string(ModeName) + std::to_string(SqlModel::LevelOf(V))});
    return Rows;
}

inline std::string RowName(const ::testing::TestParamInfo<TModeLevel>& Info) {
    return Info.param.Name;
}

template <class TWriter> struct TRig {
    std::unique_ptr<TSQLSvrBaseSchema> Source;
    std::unique_ptr<TSQLSvrBaseSchema> Target;
    std::unique_ptr<TOptions> Options = SqlModel::CompareOptions();
    TGenScriptMode Mode;
    int Level;

    explicit TRig(TGenScriptMode AMode = gsmScripter, TSQLServerVersion Version = sv16)
        : Source(SqlModel::NewSchema(Version)), Target(SqlModel::NewSchema(Version)), Mode(AMode),
          Level(Target->SchemaLevel()) {
        Options->ReadScriptOptions()->SetAddNotExistCheck(true);
    }

    // A fresh writer for Object with hints and prints on.
    std::unique_ptr<TWriter> For(TBasicObject* Object) const {
        auto Writer = std::make_unique<TWriter>(Source.get(), nullptr, nullptr, Object, Target.get());
        Writer->WriteOptions(Options.get());
        Writer->GenScriptMode = Mode;
        Writer->GenScriptAs = Level;
        Writer->ShowHints = true;
        Writer->ShowPrint = true;
        return Writer;
    }
};

// Every section of a writer in script order, under a heading.
inline QString Sections(const QString& Heading, const TBaseScript& Writer, bool Result) {
    QString Text =
        QStringLiteral("-- ==== %1 (%2)\r\n").arg(Heading, Result ? QStringLiteral("true") : QStringLiteral("false"));
    for (const QStringList* L : {&Writer.PreTransScript(), &Writer.PreScript(), &Writer.Script(), &Writer.PostScript(),
                                 &Writer.PostTransScript()})
        for (const QString& Line : *L)
            Text += Line + QStringLiteral("\r\n");
    return Text;
}

} // namespace ObjectRig
