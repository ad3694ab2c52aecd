#include "mysql/mysql_definer_rights.h"

#include <gtest/gtest.h>

namespace {

// A login's SHOW GRANTS as each server writes it, and what it may do with CREATE DEFINER there.
struct TGrantsCase {
    const char* Name;
    bool MariaDB;
    int Version;
    QStringList Grants;
    bool CanSetDefiner, HasSystemUser, Rule;
};

const TGrantsCase CGrantsCases[] = {
    {"MariaDB10Super",
     true,
     100611,
     {"GRANT SUPER ON *.* TO `app`@`%`", "GRANT ALL PRIVILEGES ON `shop`.* TO `app`@`%`"},
     true,
     false,
     false},
    {"MariaDB11SetUser",
     true,
     110402,
     {"GRANT SET USER ON *.* TO `app`@`%` IDENTIFIED BY PASSWORD '*AB'"},
     true,
     false,
     false},
    {"MariaDB11OnADatabaseOnly", true, 110402, {"GRANT ALL PRIVILEGES ON `shop`.* TO `app`@`%`"}, false, false, false},
    {"MySQL57All",
     false,
     50744,
     {"GRANT ALL PRIVILEGES ON *.* TO 'root'@'localhost' WITH GRANT OPTION"},
     true,
     true,
     false},
    {"MySQL57Usage",
     false,
     50744,
     {"GRANT USAGE ON *.* TO 'app'@'%'", "GRANT SELECT ON `shop`.* TO 'app'@'%'"},
     false,
     false,
     false},
    {"MySQL8015SetUserId",
     false,
     80015,
     {"GRANT USAGE ON *.* TO `app`@`%`", "GRANT SET_USER_ID ON *.* TO `app`@`%`"},
     true,
     false,
     false},
    {"MySQL8016SetUserIdAlone",
     false,
     80016,
     {"GRANT USAGE ON *.* TO `app`@`%`", "GRANT SET_USER_ID ON *.* TO `app`@`%`"},
     true,
     false,
     true},
    {"MySQL8036BothDynamic",
     false,
     80036,
     {"GRANT SELECT, TRIGGER ON *.* TO `app`@`%`", "GRANT SET_USER_ID,SYSTEM_USER ON *.* TO `app`@`%`"},
     true,
     true,
     true},
    {"MySQL84SetAnyDefiner", false, 80400, {"GRANT SET_ANY_DEFINER ON *.* TO `app`@`%`"}, true, false, true},
    {"MySQL84SystemUserAlone", false, 80400, {"GRANT SYSTEM_USER ON *.* TO `app`@`%`"}, false, true, true},
};

class DefinerGrants : public testing::TestWithParam<TGrantsCase> {};

TEST_P(DefinerGrants, ReadsWhatTheLoginMayName) {
    const TGrantsCase& C = GetParam();
    const TDefinerRights R = ReadDefinerGrants(C.Grants);
    EXPECT_EQ(R.CanSetDefiner, C.CanSetDefiner);
    EXPECT_EQ(R.HasSystemUser, C.HasSystemUser);
    EXPECT_EQ(HasSystemUserRule(C.MariaDB, C.Version), C.Rule);
}

INSTANTIATE_TEST_SUITE_P(MySQL, DefinerGrants, testing::ValuesIn(CGrantsCases),
                         [](const testing::TestParamInfo<TGrantsCase>& I) { return std::string(I.param.Name); });

// A definer's own grants: root of MySQL 8 lists SYSTEM_USER among its dynamic privileges; a role hides what it holds.
TEST(DefinerGrants, ADefinerHoldsSystemUserByItsGrantOrARoleThatMayHoldIt) {
    EXPECT_TRUE(DefinerHoldsSystemUser(
        {"GRANT SELECT, INSERT, UPDATE ON *.* TO `root`@`localhost` WITH GRANT OPTION",
         "GRANT APPLICATION_PASSWORD_ADMIN,AUDIT_ADMIN,SYSTEM_USER,XA_RECOVER_ADMIN ON *.* TO `root`@`localhost` WITH "
         "GRANT OPTION",
         "GRANT PROXY ON ``@`` TO `root`@`localhost` WITH GRANT OPTION"}));
    EXPECT_TRUE(DefinerHoldsSystemUser({"GRANT ALL PRIVILEGES ON *.* TO `old`@`%`"}));
    EXPECT_TRUE(DefinerHoldsSystemUser({"GRANT USAGE ON *.* TO `u`@`%`", "GRANT `admin`@`%` TO `u`@`%`"}));
    EXPECT_FALSE(DefinerHoldsSystemUser({"GRANT USAGE ON *.* TO `u`@`%`",
                                         "GRANT ALL PRIVILEGES ON `shop`.* TO "
                                         "`u`@`%`",
                                         "GRANT SET_USER_ID ON *.* TO `u`@`%`"}));
}

} // namespace
