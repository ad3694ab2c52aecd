/*
 * Fills model and option objects with values away from their defaults, writes them to XML in a
 * temporary folder, reads them into fresh objects and compares the two sides. Fill and Difference
 * both walk the property table of the object's class, so a newly published property is picked up
 * without an edit here. One test sends a nested schema through TPFXML. The other takes the
 * registered classes that can be created through TPFXML and, where they publish properties,
 * through TBaseXML as well.
 */
#include <gtest/gtest.h>

#include <QMetaEnum>
#include <QTemporaryDir>
#include <functional>

#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/generic_registration.h"
#include "core/model/model_registration.h"
#include "core/options/options.h"
#include "core/persist/base_xml.h"
#include "core/persist/pfxml.h"
#include "core/persist/property_walk.h"

namespace {

// Every stored published value of two objects, lists and collections item by item; the first difference.
QString Difference(const TPersistent* a, const TPersistent* b, const QString& path) {
    // The DOM reader makes an empty list for an empty list property: the same state as none.
    auto isEmptyList = [](const TPersistent* o) {
        auto* l = dynamic_cast<const TBaseList*>(o);
        return !o || (l && l->Count() == 0);
    };
    // An empty result means equal. A null pointer matches a null or a list without items, but a
    // null against a list of one item is reported as a difference.
    if (!a || !b) return isEmptyList(a) && isEmptyList(b) ? QString() : path + QStringLiteral(": one side empty");
    // This check has to come before the casts below: only a is tested with dynamic_cast, and b is
    // then cast statically on the strength of the equal class name.
    if (a->ClassName() != b->ClassName())
        return path + QStringLiteral(": class ") + a->ClassName() + " / " + b->ClassName();
    if (auto* la = dynamic_cast<const TBaseList*>(a)) {
        auto* lb = static_cast<const TBaseList*>(b);
        // Equal counts are required first, so that the index i is valid in both lists.
        if (la->Count() != lb->Count())
            return path + QStringLiteral(": %1 / %2 items").arg(la->Count()).arg(lb->Count());
        for (int i = 0; i < la->Count(); ++i)
            if (QString d = Difference(la->Items(i), lb->Items(i), path + QStringLiteral("[%1]").arg(i)); !d.isEmpty())
                return d;
    }
    if (auto* ca = dynamic_cast<const TCollection*>(a)) {
        auto* cb = static_cast<const TCollection*>(b);
        if (ca->Count() != cb->Count())
            return path + QStringLiteral(": %1 / %2 items").arg(ca->Count()).arg(cb->Count());
        for (int i = 0; i < ca->Count(); ++i)
            if (QString d = Difference(ca->Items(i), cb->Items(i), path + QStringLiteral("[%1]").arg(i)); !d.isEmpty())
                return d;
    }
    // The items were compared above; this loop covers the published properties of the object
    // itself, lists included. The table of a serves for b too, as their classes match.
    for (const TPropInfo& p : a->ClassType()->Props()) {
        if (!p.Stored()) continue;
        const QString where = path + QLatin1Char('.') + p.Name();
        switch (p.Kind()) {
        case TPropKind::Object:
            if (QString d = Difference(p.GetObject(a), p.GetObject(b), where); !d.isEmpty()) return d;
            break;
        case TPropKind::IntList:
            if (p.Get(a).value<QList<qint32>>() != p.Get(b).value<QList<qint32>>()) return where;
            break;
        // Properties of this kind are passed over, so an empty result says nothing about them.
        case TPropKind::Other:
            break;
        case TPropKind::StringList:
            if (p.Get(a).toStringList() != p.Get(b).toStringList()) return where;
            break;
        default:
            if (p.GetText(a) != p.GetText(b)) return where + ": " + p.GetText(a) + " / " + p.GetText(b);
        }
    }
    return QString();
}

// Gives every writable value property a value away from its default.
void Fill(TPersistent* obj, int seed) {
    // Object properties fall through to the default branch and stay as they are, so a caller must
    // fill nested lists itself, as the schema test does with tables and columns.
    for (const TPropInfo& p : obj->ClassType()->Props()) {
        if (!p.Stored() || !p.Writable()) continue;
        switch (p.Kind()) {
        case TPropKind::Integer:
            p.SetOrd(obj, 7 + seed);
            break;
        case TPropKind::Int64:
            // The value does not fit in 32 bits, so a store that cuts it down shows up as a
            // difference.
            p.SetOrd(obj, Q_INT64_C(5000000000) + seed);
            break;
        case TPropKind::Boolean:
            p.SetOrd(obj, 1);
            break;
        case TPropKind::Enumeration: {
            const QMetaEnum e = p.EnumType();
            // Key 0 is never chosen. With four keys the seeds 0, 1, 2 and 3 give the keys 1, 2, 3
            // and 1.
            if (e.isValid() && e.keyCount() > 1) p.SetOrd(obj, e.value(1 + seed % (e.keyCount() - 1)));
            break;
        }
        case TPropKind::Set: {
            const QMetaEnum e = p.EnumType();
            if (e.isValid() && e.keyCount() > 0) p.SetOrd(obj, e.value(e.keyCount() - 1));
            break;
        }
        case TPropKind::Float:
            p.SetFloat(obj, 45000.125 + seed);
            break;
        case TPropKind::Text:
            // The text needs XML escaping, and it holds a CR LF pair that a parser turns into a
            // bare LF unless the writer encodes the CR.
            p.SetText(obj, QStringLiteral("v%1 & <x>\r\n\"q\", 'r'").arg(seed));
            break;
        case TPropKind::Variant:
            p.Set(obj, QVariant(QStringLiteral("var%1").arg(seed)));
            break;
        case TPropKind::StringList:
            // The comma inside the second item tells a list of two from a joined text split into
            // three.
            p.Set(obj, QStringList{QStringLiteral("a"), QStringLiteral("b,c")});
            break;
        case TPropKind::IntList:
            p.Set(obj, QVariant::fromValue(QList<qint32>{seed, -1, 0x7fffffff}));
            break;
        default:
            break;
        }
    }
}

class ModelPersist : public testing::Test {
protected:
    // This runs before each test, so the three registration calls are repeated within one process.
    void SetUp() override {
        RegisterModelBaseClasses();
        RegisterGenericKinds();
        RegisterOptionClasses();
    }
    QTemporaryDir Dir;
};

TEST_F(ModelPersist, SchemaModelRoundTripsThroughTheStreamingEngine) {
    TBaseSchema schema;
    for (int t = 0; t < 3; ++t) {
        auto* table = new TBaseTable;
        Fill(table, t);
        // The name is written after Fill, which sets the text properties and would replace it.
        table->WriteName(QStringLiteral("Table%1").arg(t));
        for (int c = 0; c < 4; ++c) {
            auto* col = new TColumn;
            Fill(col, c);
            table->Columns()->Add(col);
        }
        schema.Tables()->Add(table);
    }
    const QString path = Dir.filePath(QStringLiteral("snapshot.xml"));
    TPFXML xml;
    ASSERT_TRUE(xml.SaveObjectToFile(QStringLiteral("Snapshot"), path, &schema));
    TBaseSchema loaded;
    ASSERT_TRUE(xml.LoadObjectFromFile(QStringLiteral("Snapshot"), path, &loaded));
    EXPECT_EQ(Difference(&schema, &loaded, QStringLiteral("schema")).toStdString(), "");
    // Difference sees the tables only through published properties, so their number is checked
    // directly as well.
    EXPECT_EQ(loaded.Tables()->Count(), 3);
}

// Every registered class that can be made round-trips its stored values through both engines.
TEST_F(ModelPersist, EveryRegisteredClassRoundTrips) {
    int checked = 0;
    for (TClassRef cls : RegisteredClasses()) {
        if (!cls->CanCreate()) continue;
        // Probes of other tests in this binary bend their accessors on purpose.
        if (cls->ClassName().startsWith(QLatin1String("TProbe"))) continue;
        std::unique_ptr<TPersistent> source = cls->Create();
        Fill(source.get(), 1);
        const QString name = cls->ClassName();

        const QString streamed = Dir.filePath(name + QStringLiteral(".stream.xml"));
        TPFXML pf;
        ASSERT_TRUE(pf.SaveObjectToFile(QStringLiteral("Project"), streamed, source.get())) << name.toStdString();
        std::unique_ptr<TPersistent> back = cls->Create();
        ASSERT_TRUE(pf.LoadObjectFromFile(QStringLiteral("Project"), streamed, back.get())) << name.toStdString();
        EXPECT_EQ(Difference(source.get(), back.get(), name).toStdString(), "") << "streaming";

        // A class without published properties is tested with the streaming engine only and is not
        // counted in checked.
        if (source->ClassType()->Props().empty()) continue;
        const QString dom = Dir.filePath(name + QStringLiteral(".dom.xml"));
        TBaseXML writer;
        writer.NewDocument();
        ASSERT_TRUE(writer.ObjectSave(QString(), source.get(), writer.IX().append_child("Root"), false));
        writer.SaveToFile(dom);
        // A second TBaseXML reads the file, so nothing can come from the document the writer still
        // holds. The target object is new for the same reason: it carries no values from the
        // streaming load.
        TBaseXML reader;
        ASSERT_TRUE(reader.LoadFile(dom));
        std::unique_ptr<TPersistent> fromDom = cls->Create();
        ASSERT_TRUE(reader.ObjectLoad(reader.Start(QStringLiteral("Root")), fromDom.get()));
        EXPECT_EQ(Difference(source.get(), fromDom.get(), name).toStdString(), "") << "DOM";
        ++checked;
    }
    // Without this the test would pass on an empty registry, where the loop body never runs.
    EXPECT_GT(checked, 10);
}

} // namespace
