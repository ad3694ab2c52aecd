#include "core/base/errors.h"
#include "core/project/base_project.h"
#include "core/project/project_list.h"
#include "core/settings/system_settings.h"
#include "ui/common/grad_button.h"
#include "ui/script/script_tab.h"

#include <QLabel>
#include <QSplitter>
#include <gtest/gtest.h>

namespace {

struct TScriptTabFixture {
    TSystemSettings Settings;
    TProjectList List;
    TProjectListItem* Item = List.Add();
    TfSvrSync Form{&Settings};
};

TEST(ScriptTab, NothingToScriptWithoutARunningCompareOrItsSchemas) {
    TScriptTabFixture F;
    F.Form.Load(F.Item);
    EXPECT_EQ(F.Form.pResults->text(), "Nothing to script");
    EXPECT_FALSE(F.Form.pResults->isHidden());
    EXPECT_TRUE(F.Form.MainSplit->isHidden());
    EXPECT_FALSE(F.Form.bSync->isEnabled());

    // A compare whose schemas are not loaded scripts nothing either.
    F.Item->RunProject = std::make_unique<TSchemaCompareProject>();
    F.Form.Load(F.Item);
    EXPECT_FALSE(F.Form.pResults->isHidden());
    EXPECT_FALSE(F.Form.bSync->isEnabled());
    EXPECT_FALSE(F.Form.Run());
}

TEST(ScriptTab, AnotherProjectKindIsAnError) {
    TScriptTabFixture F;
    F.Item->RunProject = std::make_unique<TSchemaViewProject>();
    try {
        F.Form.Load(F.Item);
        FAIL() << "no error";
    } catch (const EZelvoError& E) {
        EXPECT_STREQ(E.what(), "Unknown Schema Project Type in Script Generation");
    }
}

} // namespace
