/*
 * Builds the sample object graph, registers the fixture classes and implements the translations
 * that make TPxTargetItem differ from its source. Tests compare the sample's values literally, so
 * they are chosen to differ from the defaults wherever a lost value should show.
 */
#include "persist_fixtures.h"

#include <QFile>
#include <gtest/gtest.h>

// FChild and FLazy stay null until something sets them, while FEmpty exists and has no items: an
// absent list and an empty one are separate cases.
TPxHolder::TPxHolder()
    : FItems(std::make_unique<TBaseList>(QStringLiteral("Items"), TPxItem::StaticClass())),
      FColl(std::make_unique<TPxCollection>()), FBare(std::make_unique<TPxBareCollection>()),
      FEmpty(std::make_unique<TBaseList>(QStringLiteral("Empty"), TPxItem::StaticClass())) {}

TPxTargetHolder::TPxTargetHolder()
    : FItems(std::make_unique<TBaseList>(QStringLiteral("Items"), TPxTargetItem::StaticClass())) {}

// Raising AbortCopy does not cut the call short: "refuse" still comes back as "REFUSE", and
// stopping is up to the caller.
QString TPxTargetItem::TransStr(const QString& Value, const QString& PropName, const TPersistent*, TDataMapList*) {
    if (PropName == QLatin1String("Name") && Value == QLatin1String("refuse")) AbortCopy = true;
    return Value.toUpper();
}

// Only Size is scaled, so 2 becomes 20.
int TPxTargetItem::TransInt(int Value, const QString& PropName, const TPersistent*, TDataMapList*) {
    return PropName == QLatin1String("Size") ? Value * 10 : Value;
}

void TPxTargetItem::TransUnkStr(const QString& Value, const QString& PropName, const TPersistent*) {
    Unknown << PropName + QLatin1Char('=') + Value;
}

// Runs in SetUp, thus repeatedly within one process.
void RegisterPersistFixtures() {
    RegisterClasses({TPxItem::StaticClass(), TPxSubItem::StaticClass(), TPxRefusing::StaticClass(),
                     TPxCollItem::StaticClass(), TPxCollection::StaticClass(), TPxBareCollection::StaticClass(),
                     TPxHolder::StaticClass(), TPxTargetItem::StaticClass(), TPxTargetHolder::StaticClass(),
                     TBaseList::StaticClass(), TBasicObject::StaticClass()});
}

std::unique_ptr<TPxHolder> MakeSampleHolder() {
    auto h = std::make_unique<TPxHolder>();
    // Holds characters XML must escape, and a CR LF pair, which an XML parser turns into a lone LF
    // unless the CR is written as a character reference.
    h->HolderName = QStringLiteral("Holder & <Co>\r\nline two");
    auto* a = new TPxItem;
    a->Name = QStringLiteral("first");
    a->Size = 42;
    a->Flag = true;
    a->Kind = otView;
    // 1 | 4 = 5, a set with a gap at poB.
    a->Opts = PxFlags::TPxOpts(PxFlags::poA | PxFlags::poC);
    a->Modified = 45123.25;
    a->Big = Q_INT64_C(9000000000);
    a->Password = QStringLiteral("s3cret");
    // The comma and the quotes would split or garble the entries if the list were joined without
    // quoting.
    a->Lines = QStringList{QStringLiteral("x"), QStringLiteral("a,b"), QStringLiteral("say \"hi\"")};
    a->Extra = QStringLiteral("variant text");
    a->Note = QStringLiteral("not stored");
    h->FItems->Add(a);
    auto* b = new TPxSubItem;
    b->Name = QStringLiteral("second");
    b->Extra2 = QStringLiteral("sub");
    // Emptied against its default of "preset", so a reader that misses the empty value leaves
    // "preset" behind.
    b->Preset.clear();
    h->FItems->Add(b);
    h->FColl->Title = QStringLiteral("coll title");
    for (int i = 0; i < 2; ++i) {
        auto* item = static_cast<TPxCollItem*>(h->FColl->Add());
        item->Caption = QStringLiteral("cap %1").arg(i);
        item->Order = i + 1;
        auto* bare = static_cast<TPxCollItem*>(h->FBare->Add());
        bare->Caption = QStringLiteral("bare %1").arg(i);
    }
    h->FChild = std::make_unique<TPxItem>();
    h->FChild->Name = QStringLiteral("child");
    h->Ids = {1, 256};
    return h;
}

QByteArray ReadAll(const QString& Path) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT macros only leave this function; the calling test runs on after a failure here. They
// also require the void return type.
void WriteAll(const QString& Path, const QByteArray& Bytes) {
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(Bytes), Bytes.size());
}
