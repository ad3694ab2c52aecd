#pragma once

#include "core/sql/base_dependency_extract.h"
#include "schema/mapper/map_parser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// One definition with the names each list must hold, joined by "," in the order they are met.
struct TExtractCase {
    const char* Name;
    TCvtType Cvt;
    const char* Script;
    const char* Tables;
    const char* Functions;
    const char* DataTypes;
    const char* Columns;
    const char* Indexes = "";
};

inline void PrintTo(const TExtractCase& c, std::ostream* os) {
    *os << c.Name << ": " << c.Script;
}

inline std::string CaseName(const ::testing::TestParamInfo<TExtractCase>& info) {
    return info.param.Name;
}

inline void ExpectLists(const TBaseDependencyExtract& e, const TExtractCase& c) {
    const auto joined = [](const TStringList& l) { return l.Lines().join(u',').toStdString(); };
    EXPECT_EQ(joined(e.FTables), c.Tables) << "Tables";
    EXPECT_EQ(joined(e.FFunctions), c.Functions) << "Functions";
    EXPECT_EQ(joined(e.FDataTypes), c.DataTypes) << "DataTypes";
    EXPECT_EQ(joined(e.FColumns), c.Columns) << "Columns";
    EXPECT_EQ(joined(e.FIndexes), c.Indexes) << "Indexes";
}

// Every suite's cases, for the checks that hold for any definition.
inline std::vector<const TExtractCase*>& AllExtractCases() {
    static std::vector<const TExtractCase*> all;
    return all;
}

// Lists a suite's cases in AllExtractCases at start-up.
struct TExtractCaseList {
    template <size_t N> explicit TExtractCaseList(const TExtractCase (&cases)[N]) {
        for (const TExtractCase& c : cases)
            AllExtractCases().push_back(&c);
    }
};
