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

// What a class lists as its members is the storage of those properties: two values written through the
// meta-call are each read back in place (a property without a write: the meta-call's read is read in place).
TEST(StartUp, EveryMemberReadInPlaceHoldsItsProperty) {
    RegisterAllLibraries();
    int InPlace = 0;
    for (TClassRef Class : RegisteredClasses()) {
        std::unique_ptr<TPersistent> Obj = Class->Create();
        if (!Obj) continue;
        for (const TPropInfo& P : Class->Props()) {
            if (!P.InPlace()) continue;
            ++InPlace;
            const std::string Where = Class->ClassName().toStdString() + "." + P.Name().toStdString();
            for (int Round = 1; Round <= 2; ++Round) {
                const qint64 Value = P.Index() * 2 + Round;
                switch (P.Kind()) {
                case TPropKind::Text: {
                    const QString Text = QStringLiteral("v%1").arg(Value);
                    if (!P.Writable()) { // a getter's member: what the meta-call reads
                        QString Buffer;
                        EXPECT_EQ(P.TextOf(Obj.get(), Buffer), P.Get(Obj.get()).toString()) << Where;
                        break;
                    }
                    ASSERT_TRUE(P.SetText(Obj.get(), Text)) << Where;
                    QString Buffer;
                    EXPECT_EQ(P.TextOf(Obj.get(), Buffer), Text) << Where;
                    EXPECT_TRUE(Buffer.isNull()) << Where;
                    EXPECT_EQ(P.Get(Obj.get()).toString(), Text) << Where; // the meta-call reads the same
                    break;
                }
                case TPropKind::Float:
                    ASSERT_TRUE(P.SetFloat(Obj.get(), double(Value) + 0.5)) << Where;
                    EXPECT_EQ(P.GetFloat(Obj.get()), double(Value) + 0.5) << Where;
                    break;
                case TPropKind::Object:
                    ASSERT_TRUE(P.SetObject(Obj.get(), nullptr)) << Where;
                    EXPECT_EQ(P.GetObject(Obj.get()), nullptr) << Where;
                    break;
                default: {
                    // Enumerations take values of their own: others are no valid value of the type.
                    qint64 Ord = Value;
                    if (P.Kind() == TPropKind::Boolean) {
                        Ord = Round - 1;
                    } else if (P.Kind() == TPropKind::Enumeration) {
                        const QMetaEnum E = P.EnumType();
                        Ord = E.isValid() && E.keyCount() >= Round ? E.value(E.keyCount() - Round) : Round - 1;
                    }
                    ASSERT_TRUE(P.SetOrd(Obj.get(), Ord)) << Where;
                    EXPECT_EQ(P.GetOrd(Obj.get()), Ord) << Where;
                    if (P.Kind() == TPropKind::Integer || P.Kind() == TPropKind::Boolean) {
                        EXPECT_EQ(P.Get(Obj.get()).toLongLong(), Ord) << Where;
                    }
                }
                }
            }
        }
    }
    // Nearly all of the schema objects' MEMBER properties: the list did not drop out.
    EXPECT_GT(InPlace, 2000);
}

// The compare reads listed members at their offset from the object's TPersistent base, taken from the first
// object of a class: every object of the class must hold the member at that offset.
TEST(StartUp, EveryMemberReadInPlaceLiesAtOneOffsetInItsClass) {
    RegisterAllLibraries();
    int Checked = 0;
    for (TClassRef Class : RegisteredClasses()) {
        std::unique_ptr<TPersistent> A = Class->Create(), B = Class->Create();
        if (!A) continue;
        ASSERT_EQ(A->ClassType(), Class);
        const auto Base = [](const TPersistent* O) { return reinterpret_cast<const char*>(O); };
        for (const TPropInfo& P : Class->Props()) {
            if (!P.InPlace()) continue;
            const std::string Where = Class->ClassName().toStdString() + "." + P.Name().toStdString();
            const std::optional<std::ptrdiff_t> Offset = P.MemberOffset(A.get());
            ASSERT_TRUE(Offset) << Where;
            EXPECT_EQ(P.MemberOffset(B.get()), Offset) << Where;
            EXPECT_EQ(Base(A.get()) + *Offset, P.MemberAt()(A.get())) << Where;
            EXPECT_EQ(Base(B.get()) + *Offset, P.MemberAt()(B.get())) << Where;
            ++Checked;
        }
    }
    EXPECT_GT(Checked, 2000);
}

TEST(StartUp, RegisteringTwiceChangesNothing) {
    RegisterAllLibraries();
    const size_t Count = RegisteredClasses().size();
    RegisterAllLibraries();
    EXPECT_EQ(RegisteredClasses().size(), Count);
}

} // namespace
