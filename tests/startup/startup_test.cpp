#include "startup/startup.h"

#include "core/base/errors.h"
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

// TPropInfo reads and writes values through the declaring class's meta-call with Qt's argument layout, which Qt
// does not promise: every published property of every registered class must read and write as Qt's own public
// property calls do. Each value is written to one object through TPropInfo and to another through QMetaProperty,
// then both are read both ways (a setter may change what it is given, so the reads are compared, not the value).
TEST(StartUp, EveryPropertyReadsAndWritesAsQtsPropertyCalls) {
    RegisterAllLibraries();
    // An ordinal as Qt reads it, by its type's width and sign.
    const auto OrdOf = [](const QVariant& V) -> qint64 {
        const QMetaType T = V.metaType();
        const void* D = V.constData();
        switch (T.id()) {
        case QMetaType::Bool:
            return *static_cast<const bool*>(D) ? 1 : 0;
        case QMetaType::UInt:
            return *static_cast<const quint32*>(D);
        case QMetaType::UShort:
            return *static_cast<const quint16*>(D);
        case QMetaType::UChar:
            return *static_cast<const quint8*>(D);
        default:
            break;
        }
        switch (T.sizeOf()) {
        case 1:
            return *static_cast<const qint8*>(D);
        case 2:
            return *static_cast<const qint16*>(D);
        case 8:
            return *static_cast<const qint64*>(D);
        default:
            return *static_cast<const qint32*>(D);
        }
    };
    int Held = 0;
    for (TClassRef Class : RegisteredClasses()) {
        if (!Class->CanCreate()) continue;
        for (const TPropInfo& P : Class->Props()) {
            const std::string Where = Class->ClassName().toStdString() + "." + P.Name().toStdString();
            const QMetaProperty& M = P.Meta();
            std::unique_ptr<TPersistent> A = Class->Create(), B = Class->Create();
            ASSERT_TRUE(A && B) << Where;
            // A getter that refuses an object without its context refuses both ways alike.
            const auto Refuses = [](const auto& Read) {
                try {
                    Read();
                    return false;
                } catch (const EZelvoError&) {
                    return true;
                }
            };
            // A write's outcome: taken, refused by its false or by a throw (a setter may refuse a value).
            const auto Outcome = [](const auto& Write) {
                try {
                    return Write() ? 1 : 0;
                } catch (const EZelvoError&) {
                    return -1;
                }
            };
            if (Refuses([&] { M.readOnGadget(A.get()); })) {
                EXPECT_TRUE(Refuses([&] { P.GetText(A.get()); })) << Where;
                ++Held;
                continue;
            }
            if (P.Kind() == TPropKind::Object) {
                const QVariant V = M.readOnGadget(A.get());
                EXPECT_EQ(static_cast<void*>(P.GetObject(A.get())), *static_cast<void* const*>(V.constData())) << Where;
                ++Held;
                continue;
            }
            for (int Round = P.Writable() ? 1 : 0; Round <= (P.Writable() ? 2 : 0); ++Round) {
                const qint64 Value = P.Index() * 2 + Round;
                switch (P.Kind()) {
                case TPropKind::Text: {
                    const QString Text = QStringLiteral("v%1").arg(Value);
                    if (Round) {
                        EXPECT_EQ(Outcome([&] { return P.SetText(A.get(), Text); }),
                                  Outcome([&] { return M.writeOnGadget(B.get(), Text); }))
                            << Where;
                    }
                    EXPECT_EQ(P.GetText(A.get()), M.readOnGadget(A.get()).toString()) << Where;
                    EXPECT_EQ(P.GetText(B.get()), M.readOnGadget(B.get()).toString()) << Where;
                    EXPECT_EQ(P.GetText(A.get()), P.GetText(B.get())) << Where;
                    break;
                }
                case TPropKind::Float:
                    if (Round) {
                        EXPECT_EQ(Outcome([&] { return P.SetFloat(A.get(), double(Value) + 0.5); }),
                                  Outcome([&] { return M.writeOnGadget(B.get(), double(Value) + 0.5); }))
                            << Where;
                    }
                    EXPECT_EQ(P.GetFloat(A.get()), M.readOnGadget(A.get()).toDouble()) << Where;
                    EXPECT_EQ(P.GetFloat(B.get()), M.readOnGadget(B.get()).toDouble()) << Where;
                    EXPECT_EQ(P.GetFloat(A.get()), P.GetFloat(B.get())) << Where;
                    break;
                case TPropKind::Integer:
                case TPropKind::Boolean:
                case TPropKind::Enumeration:
                case TPropKind::Set:
                case TPropKind::Int64: {
                    // Enumerations and sets take values of their own: others are no valid value of the type. Other
                    // values take both signs and, for 64-bit ones, their high half: a width mistaken shows.
                    qint64 Ord = Round == 1 ? -Value : Value;
                    if (P.Kind() == TPropKind::Int64) Ord *= qint64(1) << 33;
                    if (P.Kind() == TPropKind::Boolean) {
                        Ord = Round - 1;
                    } else if (P.Kind() == TPropKind::Enumeration || P.Kind() == TPropKind::Set) {
                        const QMetaEnum E = P.EnumType();
                        Ord = E.isValid() && E.keyCount() >= Round ? E.value(E.keyCount() - Round) : Round - 1;
                    }
                    if (Round) {
                        // Qt's value laid out in the type's width (little-endian: its low bytes come first).
                        EXPECT_EQ(Outcome([&] { return P.SetOrd(A.get(), Ord); }),
                                  Outcome([&] { return M.writeOnGadget(B.get(), QVariant(M.metaType(), &Ord)); }))
                            << Where;
                    }
                    EXPECT_EQ(P.GetOrd(A.get()), OrdOf(M.readOnGadget(A.get()))) << Where;
                    EXPECT_EQ(P.GetOrd(B.get()), OrdOf(M.readOnGadget(B.get()))) << Where;
                    EXPECT_EQ(P.GetOrd(A.get()), P.GetOrd(B.get())) << Where;
                    break;
                }
                default:
                    continue; // read and written through QMetaProperty itself
                }
                ++Held;
            }
        }
    }
    EXPECT_GT(Held, 5000);
}

TEST(StartUp, RegisteringTwiceChangesNothing) {
    RegisterAllLibraries();
    const size_t Count = RegisteredClasses().size();
    RegisterAllLibraries();
    EXPECT_EQ(RegisteredClasses().size(), Count);
}

} // namespace
