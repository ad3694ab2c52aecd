/*
 * Checks how routine parameters travel between dialects: SetValue splits one declaration into the
 * fields of an item, and an export call joins the items in the target's syntax, mapping types
 * through DataMapList when one is set.
 */
#include "schema/mapper/func_params.h"

#include "schema/mapper/map_parser.h"

#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

TEST(FuncParams, MySqlParametersExportForSqlServer) {
    TDataMapList map;
    map.MapfromResource("x", fmtMYSS);
    TFuncParams params;
    params.DataMapList = &map;
    params.CvtFrom = ctMySQL;
    params.CvtTo = ctSqlSvr;
    params.Add()->SetValue("IN a INT");
    params.Add()->SetValue(" OUT b VARCHAR(10)");
    // True gives the bare list with a leading blank, false the list in brackets. OUT moves from
    // before the name to after the type.
    EXPECT_EQ(params.ExportAsSQLSvr(true), " @a int,@b varchar(10) OUT");
    EXPECT_EQ(params.ExportAsSQLSvr(false), "(@a int,@b varchar(10) OUT)");
    EXPECT_EQ(params.GetItem(0)->PStyle, "IN");
}

TEST(FuncParams, SqlServerParametersExportForMySql) {
    TDataMapList map;
    map.MapfromResource("x", fmtSSMY);
    TFuncParams params;
    params.DataMapList = &map;
    params.CvtFrom = ctSqlSvr;
    params.CvtTo = ctMySQL;
    params.Add()->SetValue("@p nvarchar(20) = N'x' OUTPUT");
    params.Add()->SetValue("\r\n  @q decimal(10, 2) -- amount");
    params.Add()->SetValue(" /* nothing */ ");
    // The comment-only third item is ignored and adds no comma. The trailing comment after @q is
    // dropped, but its leading line break is kept.
    EXPECT_EQ(params.ExportAsMySQL(), "(OUT at_p varchar(20) = N'x',\r\nat_q decimal(10, 2))");
    const TFuncParamItem* p = params.GetItem(0);
    EXPECT_EQ(p->PName, "p");
    EXPECT_TRUE(p->HasAt);
    EXPECT_EQ(p->PStyle, "OUT");
    EXPECT_EQ(p->PDefault, "= N'x'");
    EXPECT_TRUE(params.GetItem(1)->StartCRLF);
    EXPECT_TRUE(params.GetItem(2)->Ignore);
}

TEST(FuncParams, NameOnlyAndUnmappedTypes) {
    TFuncParams params;
    params.CvtFrom = ctSqlSvr;
    params.CvtTo = ctOracle;
    params.Add()->SetValue("@only");
    params.Add()->SetValue("@t dbo.MyType");
    EXPECT_EQ(params.GetItem(0)->PName, "only");
    EXPECT_EQ(params.GetItem(0)->PType(), "");
    // No type map is set here, so dbo.MyType passes through unchanged.
    EXPECT_EQ(params.ExportAsOracle(), "(at_only,at_t dbo.MyType)");
}

} // namespace
