#include "startup/startup.h"

#include "core/meta/published.h"
#include "core/persist/pfxml.h"
#include "core/persist/property_walk.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Every class the libraries register is written as the system writes it; every class the written text names must
// then be creatable by name after nothing but the start-up registration, or reading that file would skip it.
TEST(StartUp, EveryClassAFileNamesIsRegistered) {
    RegisterAllLibraries();
    const std::vector<TClassRef> Classes = RegisteredClasses();
    ASSERT_GT(Classes.size(), 300u);

    static const QRegularExpression ClassAttribute(QStringLiteral("Class=\"([^\"]+)\""));
    QSet<QString> Named;
    int Written = 0;
    for (TClassRef Class : Classes) {
        std::unique_ptr<TPersistent> Obj = Class->Create();
        if (!Obj) continue;
        QBuffer Buffer;
        Buffer.open(QIODevice::WriteOnly);
        TPFXML Writer;
        ASSERT_TRUE(Writer.SaveObjectToStream(QStringLiteral("Root"), Obj.get(), &Buffer))
            << Class->ClassName().toStdString();
        ++Written;
        const QString Text = QString::fromUtf8(Buffer.data());
        for (auto M = ClassAttribute.globalMatch(Text); M.hasNext();)
            Named.insert(M.next().captured(1));
    }
    EXPECT_GT(Written, 250);
    EXPECT_FALSE(Named.isEmpty());
    for (const QString& Name : Named) {
        TClassRef Found = ResolveStoredClass(Name);
        ASSERT_NE(Found, nullptr) << Name.toStdString();
        EXPECT_NE(Found->Create(), nullptr) << Name.toStdString();
    }
}

TEST(StartUp, RegisteringTwiceChangesNothing) {
    RegisterAllLibraries();
    const size_t Count = RegisteredClasses().size();
    RegisterAllLibraries();
    EXPECT_EQ(RegisteredClasses().size(), Count);
}

} // namespace
