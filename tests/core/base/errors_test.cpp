/*
 * Throws an error whose text holds non-ASCII letters and checks that it reads back unchanged as a
 * QString and as UTF-8 bytes.
 */
#include "core/base/errors.h"

#include <gtest/gtest.h>

TEST(EZelvoError, CarriesTheMessageAsTextAndUtf8) {
    try {
        throw EZelvoError(
            QStringLiteral("Owner is Null for %1 %2").arg(QStringLiteral("Table"), QStringLiteral("dbo.Grüße")));
    } catch (const EZelvoError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Owner is Null for Table dbo.Grüße"));
        EXPECT_STREQ(e.what(), "Owner is Null for Table dbo.Grüße");
    }
}
