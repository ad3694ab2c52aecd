#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <thread>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "core/base/errors.h"
#include "core/persist/load_xml.h"
#include "core/persist/pfxml.h"
#include "core/persist/pxml_map_list.h"
#include "persist_fixtures.h"
#include "tests/support/fuzz_mutations.h"

namespace {

void ExpectSampleLoaded(const TPxHolder& h) {
    EXPECT_EQ(h.HolderName, QStringLiteral("Holder & <Co>\r\nline two"));
    ASSERT_EQ(h.FItems->Count(), 2);
    auto* a = h.FItems->Item<TPxItem>(0);
    EXPECT_EQ(a->Name, QStringLiteral("first"));
    EXPECT_EQ(a->Size, 42);
    EXPECT_TRUE(a->Flag);
    EXPECT_EQ(a->Kind, otView);
    EXPECT_EQ(int(a->Opts), PxFlags::poA | PxFlags::poC);
    EXPECT_EQ(a->Modified, 45123.25);
    EXPECT_EQ(a->Big, Q_INT64_C(9000000000));
    EXPECT_EQ(a->Password, QStringLiteral("s3cret"));
    EXPECT_EQ(a->Lines, (QStringList{"x", "a,b", "say \"hi\""}));
    EXPECT_EQ(a->Extra.toString(), QStringLiteral("variant text"));
    EXPECT_TRUE(a->Note.isEmpty());
    EXPECT_EQ(a->View, &h);
    EXPECT_EQ(a->Original, nullptr);
    EXPECT_TRUE(a->Fixed);
    auto* b = h.FItems->Item<TPxSubItem>(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Extra2, QStringLiteral("sub"));
    EXPECT_EQ(b->Preset, QStringLiteral("preset")); // saved empty: the constructor's value stays
    ASSERT_EQ(h.FColl->Count(), 2);
    EXPECT_EQ(h.FColl->Title, QStringLiteral("coll title"));
    EXPECT_EQ(h.FColl->Item<TPxCollItem>(1)->Caption, QStringLiteral("cap 1"));
    EXPECT_EQ(h.FColl->Item<TPxCollItem>(1)->Order, 2);
    EXPECT_EQ(h.FColl->LoadedCalls, 1);
    ASSERT_EQ(h.FBare->Count(), 2);
    EXPECT_EQ(h.FBare->Item<TPxCollItem>(0)->Caption, QStringLiteral("bare 0"));
    ASSERT_NE(h.GetChild(), nullptr);
    EXPECT_EQ(h.GetChild()->Name, QStringLiteral("child"));
    EXPECT_EQ(h.Ids, (QList<qint32>{1, 256}));
    EXPECT_EQ(h.FEmpty->Count(), 0);
}

// The sample holder as saved, without and with line breaks.
QList<QByteArray> SampleDocs() {
    QList<QByteArray> docs;
    for (bool crlf : {false, true}) {
        TPFXML writer;
        writer.SetAddCRLF(crlf);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        EXPECT_TRUE(writer.SaveObjectToStream(QStringLiteral("Project"), MakeSampleHolder().get(), &out));
        docs << out.data();
    }
    return docs;
}

// Doc with the text of the first element named Element replaced by Text; empty when there is none.
QByteArray WithElementText(const QByteArray& Doc, const char* Element, const QByteArray& Text) {
    const QByteArray open = QByteArray("<") + Element + ">";
    const qsizetype at = Doc.indexOf(open);
    if (at < 0) return QByteArray();
    QByteArray doc = Doc;
    doc.replace(at + open.size(), doc.indexOf('<', at + open.size()) - at - open.size(), Text);
    return doc;
}

class PFXML : public testing::Test {
protected:
    void SetUp() override { RegisterPersistFixtures(); }
    QTemporaryDir Dir;
    QString Path(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(PFXML, RoundTripWithAndWithoutLineBreaks) {
    const auto source = MakeSampleHolder();
    for (bool crlf : {false, true}) {
        TPFXML xml;
        xml.SetAddCRLF(crlf);
        const QString path = Path(crlf ? "crlf.xml" : "flat.xml");
        ASSERT_TRUE(xml.SaveObjectToFile(QStringLiteral("Project"), path, source.get()));
        const QByteArray bytes = ReadAll(path);
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<Project>"));
        if (crlf) {
            // Every start tag, value element and end tag on its own line.
            const QList<QByteArray> lines = bytes.mid(3).split('\n');
            EXPECT_GT(lines.size(), 50);
            for (const QByteArray& line : lines.mid(0, lines.size() - 1))
                EXPECT_TRUE(line.startsWith('<') && line.endsWith(">\r") &&
                            (!line.contains("><") || line.contains("></")))
                    << line.toStdString();
        } else {
            EXPECT_FALSE(bytes.contains('\n'));
        }
        TPxHolder loaded;
        ASSERT_TRUE(xml.LoadObjectFromFile(QStringLiteral("Project"), path, &loaded));
        ExpectSampleLoaded(loaded);
    }
}

TEST_F(PFXML, WrittenLayout) {
    const auto source = MakeSampleHolder();
    TPFXML xml;
    const QString path = Path("layout.xml");
    ASSERT_TRUE(xml.SaveObjectToFile(QStringLiteral("Snapshot"), path, source.get()));
    const QByteArray text = ReadAll(path);
    EXPECT_TRUE(text.contains("<HolderName>Holder &amp; &lt;Co&gt;&#13;&#10;line two</HolderName>"));
    EXPECT_TRUE(text.contains("<Items><ItemsItem Class=\"PxItem\"><Name>first</Name><Size>42</Size>"
                              "<Flag>1</Flag><Kind>1</Kind><Opts>5</Opts><Modified>45123.25</Modified>"
                              "<Big>9000000000</Big><Password>!"));
    EXPECT_FALSE(text.contains("s3cret"));
    EXPECT_TRUE(text.contains("<Lines>x,\"a,b\",\"say \"\"hi\"\"\"</Lines><Extra>variant text</Extra><Preset>"));
    EXPECT_FALSE(text.contains("<Note>"));
    EXPECT_TRUE(text.contains("<ItemsItem Class=\"PxSubItem\">"));
    EXPECT_TRUE(text.contains("<Password></Password>"));
    EXPECT_TRUE(text.contains("<Coll Class=\"PxCollection\"><Coll><Title>coll title</Title></Coll>"
                              "<CollItem Class=\"PxCollItem\"><Caption>cap 0</Caption><Order>1</Order></CollItem>"));
    EXPECT_TRUE(text.contains("<Bare Class=\"PxBareCollection\"><Bare></Bare><BareItem Class=\"PxCollItem\">"));
    EXPECT_TRUE(text.contains("<Child Class=\"PxItem\"><Name>child</Name>"));
    EXPECT_TRUE(text.contains("<Ids><IdsItem>0100000000010000</IdsItem></Ids>"));
    EXPECT_TRUE(text.contains("<Empty/><Lazy/></Snapshot>"));
}

TEST_F(PFXML, OlderAndForeignFiles) {
    const QString path = Path("old.xml");
    // Another root name, element names in other letter case, a clear password, an unknown item class, no Opts
    // element and a missing Size.
    WriteAll(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Whatever>\r\n"
                   "  <holdername>old</holdername>\r\n"
                   "  <Items>\r\n"
                   "    <ItemsItem Class=\"Nonexistent\"><Name>lost</Name></ItemsItem>\r\n"
                   "    <ItemsItem Class=\"PxItem\"><Name>fails to fix up</Name></ItemsItem>\r\n"
                   "    <ItemsItem class=\"PxItem\"><NAME>kept</NAME><Flag></Flag>"
                   "<Password clear=\"1\">plain</Password></ItemsItem>\r\n"
                   "  </Items>\r\n"
                   "  <Coll Class=\"PxCollection\"><Coll><Title>t</Title></Coll></Coll>\r\n"
                   "  <Lazy><LazyItem Class=\"PxItem\"><Name>lazy</Name></LazyItem></Lazy>\r\n"
                   "</Whatever>\r\n");
    TPxHolder h;
    auto* existing = static_cast<TPxCollItem*>(h.FColl->Add());
    existing->Caption = QStringLiteral("existing");
    TPFXML xml;
    ASSERT_TRUE(xml.LoadObjectFromFile(QStringLiteral("Project"), path, &h));
    EXPECT_EQ(h.HolderName, QStringLiteral("old"));
    ASSERT_EQ(h.FItems->Count(), 1);
    auto* item = h.FItems->Item<TPxItem>(0);
    EXPECT_EQ(item->Name, QStringLiteral("kept"));
    EXPECT_FALSE(item->Flag);
    EXPECT_EQ(item->Password, QStringLiteral("plain"));
    EXPECT_EQ(int(item->Opts), 0);
    EXPECT_EQ(h.FColl->Count(), 1); // appended to, never emptied
    EXPECT_EQ(h.FColl->Title, QStringLiteral("t"));
    ASSERT_NE(h.GetLazy(), nullptr); // created for the empty writable list property
    ASSERT_EQ(h.GetLazy()->Count(), 1);
    EXPECT_EQ(h.GetLazy()->Item<TPxItem>(0)->Name, QStringLiteral("lazy"));
    // Left out, but never silently.
    EXPECT_EQ(
        xml.Skipped(),
        (QStringList{QStringLiteral("Item 1 (\"lost\") of \"Items\" was skipped: the class \"Nonexistent\" is unknown"),
                     QStringLiteral("Item 2 (\"fails to fix up\") of \"Items\" was skipped: cannot fix up")}));

    EXPECT_FALSE(xml.LoadObjectFromFile(QStringLiteral("Project"), Path("missing.xml"), &h));
    EXPECT_TRUE(xml.Skipped().isEmpty());
    EXPECT_FALSE(xml.ErrorMsg().isEmpty());
}

// Objects are filled from a compact tree of their own; it must read a file as the element tree of TLoadXML does:
// lone line feeds, a line separator, entities, unusual blanks in a tag, numbers with blanks, mixed item classes.
TEST_F(PFXML, ReadsAsTheElementTree) {
    const QString path = Path("tricky.xml");
    WriteAll(path, "\xEF\xBB\xBF<Snapshot>\n<HolderName>a\nb\xE2\x80\xA8"
                   "c &amp; d</HolderName><Items>"
                   "<ItemsItem \t Class=\"PxItem\"   x=\"1\"><Name>one</Name><Size> 7 </Size></ItemsItem>"
                   "<ItemsItem Class=\"PxSubItem\"><Name>two</Name><Extra2>e</Extra2><Size>-12</Size></ItemsItem>"
                   "<ItemsItem Class=\"PxItem\"><Name>three</Name><Size>2147483647</Size></ItemsItem>"
                   "</Items></Snapshot>");
    TLoadXML loader;
    loader.LoadFromFile(path);
    ASSERT_TRUE(loader.LoadXML());
    ASSERT_TRUE(loader.TopNode && loader.TopNode->Child);

    TPxHolder h;
    TPFXML xml;
    ASSERT_TRUE(xml.LoadObjectFromFile(QStringLiteral("Project"), path, &h));
    EXPECT_EQ(h.HolderName, QStringLiteral("a\r\nbc & d"));
    EXPECT_EQ(h.HolderName, loader.TopNode->Child->NodeContent);
    ASSERT_EQ(h.FItems->Count(), 3);
    EXPECT_EQ(h.FItems->Item<TPxItem>(0)->Size, 7);
    auto* sub = dynamic_cast<TPxSubItem*>(h.FItems->Items(1));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->Extra2, QStringLiteral("e"));
    EXPECT_EQ(sub->Size, -12);
    EXPECT_EQ(h.FItems->Item<TPxItem>(2)->Name, QStringLiteral("three"));
    EXPECT_EQ(h.FItems->Item<TPxItem>(2)->Size, 2147483647);
}

// UTF-8 files with their mark are scanned as bytes, other encodings after decoding: both must give what the
// element tree of TLoadXML gives, whatever the shapes, blanks and line breaks of the tags.
TEST_F(PFXML, EveryEncodingReadsAsTheElementTree) {
    const QString docs[] = {
        QStringLiteral("<S><HolderName>a\rb\nc\r\nd</HolderName></S>"),
        QStringLiteral(
            "<S>\r\n <HolderName >x \u00e9\u2028y &lt;z&gt;</HolderName >\n<Items>"
            "<ItemsItem Class=\"PxItem\"><Name>n1</Name><Size>3</Size><Password Clear=\"1\">pw</Password></ItemsItem>"
            "<ItemsItem\r\n Class='PxItem'  a=\"1\"><Name>n&amp;2</Name><Size/></ItemsItem>"
            "<ItemsItem Class=\"PxItem\"><Name>n3</Nope><Size>4</Size></ItemsItem></Items></S>"),
        QStringLiteral("<?xml version=\"1.0\"?><S><Items><ItemsItem Class=\"PxItem\"><Name>\u4e2d\u6587</Name>"
                       "</ItemsItem></Items><HolderName>after items</HolderName></S>"),
    };
    auto describe = [](const TPxHolder& h) {
        QString out = h.HolderName + QLatin1Char('|');
        for (int i = 0; i < h.FItems->Count(); ++i) {
            const auto* item = h.FItems->Item<TPxItem>(i);
            out += item->Name + QLatin1Char(':') + QString::number(item->Size) + QLatin1Char(':') + item->Password +
                   QLatin1Char('|');
        }
        return out;
    };
    for (const QString& doc : docs) {
        SCOPED_TRACE(doc.toStdString());
        QByteArray utf16("\xFF\xFE");
        utf16.append(reinterpret_cast<const char*>(doc.utf16()), doc.size() * 2);
        const QByteArray forms[] = {QByteArray("\xEF\xBB\xBF") + doc.toUtf8(), utf16};
        QStringList read;
        for (const QByteArray& bytes : forms) {
            const QString path = Path("enc.xml");
            WriteAll(path, bytes);
            TPxHolder h;
            TPFXML xml;
            ASSERT_TRUE(xml.LoadObjectFromFile(QStringLiteral("Project"), path, &h));
            read << describe(h);
            TLoadXML loader;
            loader.LoadFromFile(path);
            ASSERT_TRUE(loader.LoadXML());
            TPxHolder viaTree;
            TPXMLMapList list;
            ASSERT_TRUE(list.ParseObject(&viaTree, loader.TopNode));
            EXPECT_EQ(describe(viaTree), read.last());
        }
        EXPECT_EQ(read[0], read[1]);
    }
    WriteAll(Path("pw.xml"), QByteArray("\xEF\xBB\xBF") + docs[1].toUtf8());
    TPxHolder pw;
    ASSERT_TRUE(TPFXML().LoadObjectFromFile(QStringLiteral("Project"), Path("pw.xml"), &pw));
    ASSERT_EQ(pw.FItems->Count(), 3);
    EXPECT_EQ(pw.FItems->Item<TPxItem>(0)->Password, QStringLiteral("pw")); // marked clear: read as it stands
    EXPECT_EQ(pw.FItems->Item<TPxItem>(1)->Name, QStringLiteral("n&2"));
    // A line feed without a carriage return right before it becomes CR LF, also after a lone CR and text.
    WriteAll(Path("cr.xml"), QByteArray("\xEF\xBB\xBF") + docs[0].toUtf8());
    TPxHolder h;
    ASSERT_TRUE(TPFXML().LoadObjectFromFile(QStringLiteral("Project"), Path("cr.xml"), &h));
    EXPECT_EQ(h.HolderName, QStringLiteral("a\rb\r\nc\r\nd"));
}

// The read of a whole file builds a compact tree over the file's own text; it must give what the element tree of
// TLoadXML gives for any text: files with and without line breaks, unusual shapes of every kind of tag, and
// damaged copies of them, which both read or both refuse. What was read is compared as the file it saves to.
TEST_F(PFXML, CompactReadMatchesTheElementTree) {
    auto saved = [](const TPersistent& Object) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        EXPECT_TRUE(TPFXML().SaveObjectToStream(QStringLiteral("S"), &Object, &out));
        return out.data();
    };
    QList<QByteArray> docs = SampleDocs();
    docs << QByteArray("<S><HolderName>a</HolderName><Items><ItemsItem Class=\"PxItem\" x='/'><Name>n</Name>"
                       "</ItemsItem><ItemsItem Class=\"PxItem\" q=\"\"\"><Size>1</Size></ItemsItem>"
                       "<ItemsItem Class=\"PxItem\" u=\"a/b\"><Name>m</Name><Size>2</Size></ItemsItem></Items></S>")
         << QByteArray("<S><Items><ItemsItem Class=\"PxItem\"><!-- c --><Size/><Flag>1</Flag><Name>n</Name>"
                       "<Name>again</Name></ItemsItem><ItemsItem Class=\"PxItem\"><Size>4</Size><Name>t</name>"
                       "</ItemsItem><ItemsItem Class=\"PxItem\" a=\"?\"><Name>q</Name></ItemsItem></Items></S>")
         << QByteArray("<S><HolderName>one</HolderName><HolderName >two</HolderName ><Items><ItemsItem\n"
                       "Class=\"PxItem\"><Name>n\r</Name></ItemsItem><ItemsItem Class=\"PxItem\"><Name>k</Name "
                       "><Size>5</Size ></ItemsItem></Items></S>")
         << QByteArray("<S><Items><ItemsItem Class=\"PxItem\"><Name>a</Name></ItemsItem><\tItemsItem\tClass="
                       "\"PxItem\" ><Name>b</Name></ItemsItem></Items><\tHolderName a=\"1\">x</HolderName></S>")
         << QByteArray("<S><Items>") +
                QByteArray("<ItemsItem Class=\"PxItem\" q=\"123\"><Name>a</Name></ItemsItem>").repeated(2) +
                "<ItemsItem Class=\"PxSubItem\" x=\"\"><Name>b</Name></ItemsItem></Items></S>"
         << QByteArray("<S><HolderName>h</HolderName>x<\rItems><ItemsItem Class=\"PxItem\"><Name>n</Name>"
                       "</ItemsItem></Items></S>")
         << QByteArray("<S><Items><ItemsItem Class=\"PxItem\"><!x>1</!x><Name>a</Name></ItemsItem>"
                       "<ItemsItem Class=\"PxItem\"><!x>1</!x><Name>b</Name></ItemsItem></Items>");
    QList<QByteArray> all = docs;
    for (const QByteArray& doc : docs)
        for (const TDamagedCopy& copy : DamagedCopies(doc, FuzzCount(150), FuzzSeed(23)))
            all << copy.Bytes;
    // Texts the scan must look at between tags, each in a value that is read.
    for (const char* text : {"r\r\ns\nt", "a\nb", "x\xE2\x82\xACy", "p\xE2\x80\xA8q", "v&amp;w", "h>i", "\tt", "a\rb",
                             "tail\r", "</HolderName>"})
        all << QByteArray("<S><HolderName>") + text +
                   "</HolderName><Items><ItemsItem Class=\"PxItem\"><Name>n</Name></ItemsItem></Items></S>";
    QList<QByteArray> files;
    for (const QByteArray& doc : all) {
        const QString text = QString::fromUtf8(doc);
        files << QByteArray("\xEF\xBB\xBF") + doc
              << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }
    for (const QByteArray& file : files) {
        SCOPED_TRACE(file.toStdString());
        WriteAll(Path("q.xml"), file);
        TPxHolder quick;
        const bool quickOk = TPFXML().LoadObjectFromFile(QStringLiteral("S"), Path("q.xml"), &quick);
        TLoadXML loader;
        loader.LoadFromFile(Path("q.xml"));
        bool treeOk = loader.LoadXML() && loader.TopNode && loader.IsWhole();
        TPxHolder viaTree;
        try {
            if (treeOk) {
                ASSERT_TRUE(TPXMLMapList().ParseObject(&viaTree, loader.TopNode));
            }
        } catch (const EZelvoError&) {
            treeOk = false; // a damaged value
        }
        ASSERT_EQ(quickOk, treeOk);
        if (!treeOk) continue;
        ASSERT_EQ(saved(quick), saved(viaTree));
    }
}

// Large files are scanned on one thread while others make the items of the root's lists: that must give what
// one thread gives, the same objects, skipped items and errors, for whole, damaged and cut files and for an item
// that cannot be made (left out) or breaks the read, or skips items of its own, between items made before and
// after it.
TEST_F(PFXML, ThreadedReadGivesWhatOneThreadGives) {
    struct TRestore {
        ~TRestore() { TPXMLMapList::SetThreadedFrom(TPXMLMapList::kThreadedFrom); }
    } restore;
    auto items = [](const char* Verdict) {
        QByteArray doc("<S><HolderName>h</HolderName><Items>");
        for (int i = 0; i < 3000; ++i) {
            doc += "<ItemsItem Class=\"PxItem\"><Name>n" + QByteArray::number(i) + "</Name><Size>" +
                   QByteArray::number(i) + "</Size></ItemsItem>";
            // An item that cannot be made, one of no class, and one of many elements holding one of no class.
            if (i == 1500)
                doc += QByteArray("<ItemsItem Class=\"PxRefusing\"><Name>r</Name><Verdict>") + Verdict +
                       "</Verdict></ItemsItem><ItemsItem Class=\"PxNone\"><Name>u</Name></ItemsItem><ItemsItem "
                       "Class=\"PxHolder\"><Items>" +
                       QByteArray("<ItemsItem Class=\"PxItem\"><Name>i</Name></ItemsItem>").repeated(40) +
                       "<ItemsItem Class=\"PxNone\"><Name>inner</Name></ItemsItem></Items></ItemsItem>";
        }
        return doc + "</Items><Child Class=\"PxItem\"><Name>c</Name><Password Clear=\"1\">p</Password></Child></S>";
    };
    QList<QByteArray> docs = SampleDocs();
    docs << items("fine") << items("refused") << items("broken");
    QList<QByteArray> all = docs;
    for (const QByteArray& doc : docs)
        for (const TDamagedCopy& copy : DamagedCopies(doc, FuzzCount(30), FuzzSeed(41)))
            all << copy.Bytes;
    for (qsizetype cut = 0; cut < docs[1].size(); cut += 7)
        all << docs[1].left(cut);

    struct TOutcome {
        bool Ok;
        QString Error;
        QStringList Skipped;
        QByteArray Saved;
        bool operator==(const TOutcome&) const = default;
    };
    auto read = [&](const QByteArray& File, qint64 ThreadedFrom) {
        WriteAll(Path("t.xml"), File);
        TPXMLMapList::SetThreadedFrom(ThreadedFrom);
        TPxHolder h;
        h.HolderName = QStringLiteral("as it was");
        TPFXML xml;
        const bool ok = xml.LoadObjectFromFile(QStringLiteral("S"), Path("t.xml"), &h);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        EXPECT_TRUE(TPFXML().SaveObjectToStream(QStringLiteral("S"), &h, &out));
        return TOutcome{ok, xml.ErrorMsg(), xml.Skipped(), out.data()};
    };
    QList<TOutcome> threaded;
    for (const QByteArray& doc : all) {
        const QString text = QString::fromUtf8(doc);
        for (const QByteArray& file :
             {QByteArray("\xEF\xBB\xBF") + doc,
              QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)}) {
            SCOPED_TRACE(file.left(200).toStdString());
            threaded << read(file, 0);
            ASSERT_TRUE(threaded.last() == read(file, std::numeric_limits<qint64>::max()));
        }
    }
    // The sample, then the items: fine, one left out, the read broken.
    EXPECT_TRUE(threaded[0].Ok);
    ASSERT_TRUE(threaded[6].Ok);
    EXPECT_EQ(threaded[6].Skipped.size(), 3);
    EXPECT_EQ(threaded[6].Skipped.filter(QStringLiteral("the verdict is refused")).size(), 1);
    EXPECT_FALSE(threaded[8].Ok);
    EXPECT_EQ(threaded[8].Error.count(QStringLiteral("the verdict broke the read")), 1);
    // Snapshots are read on load threads: a read started on one works the same.
    TOutcome onThread{};
    std::thread([&] { onThread = read(QByteArray("\xEF\xBB\xBF") + docs[3], 0); }).join();
    EXPECT_TRUE(onThread == threaded[6]);
}

// Files of some megabytes take the large-buffer path; one of tiny elements outgrows the first guess of its node
// count and must still read whole.
TEST_F(PFXML, LargeAndDenseFilesReadWhole) {
    auto source = std::make_unique<TPxHolder>();
    source->HolderName = QStringLiteral("big");
    for (int i = 0; i < 20000; ++i) {
        auto* item = new TPxItem;
        item->Name = QStringLiteral("item %1").arg(i);
        item->Size = i;
        source->FItems->Add(item);
    }
    TPFXML xml;
    ASSERT_TRUE(xml.SaveObjectToFile(QStringLiteral("Snapshot"), Path("big.xml"), source.get()));
    ASSERT_GT(QFile(Path("big.xml")).size(), 4 << 20);
    TPxHolder big;
    ASSERT_TRUE(xml.LoadObjectFromFile(QStringLiteral("Snapshot"), Path("big.xml"), &big));
    ASSERT_EQ(big.FItems->Count(), 20000);
    EXPECT_EQ(big.FItems->Item<TPxItem>(19999)->Name, QStringLiteral("item 19999"));
    EXPECT_EQ(big.FItems->Item<TPxItem>(12345)->Size, 12345);

    QByteArray dense("\xEF\xBB\xBF<S>");
    for (int i = 0; i < 1000000; ++i)
        dense += "<x/>";
    dense += "<HolderName>found</HolderName></S>";
    WriteAll(Path("dense.xml"), dense);
    TPxHolder h;
    ASSERT_TRUE(xml.LoadObjectFromFile(QStringLiteral("Snapshot"), Path("dense.xml"), &h));
    EXPECT_EQ(h.HolderName, QStringLiteral("found"));
}

// A file cut anywhere is a failed load that says where it ends, in either encoding and either reader, and the
// object stays as it was: a compare must never see half a file as the whole.
TEST_F(PFXML, CutFilesFailAndLeaveTheObject) {
    TPFXML xml;
    xml.SetAddCRLF(true);
    const QString path = Path("whole.xml");
    ASSERT_TRUE(xml.SaveObjectToFile(QStringLiteral("Project"), path, MakeSampleHolder().get()));
    const QByteArray utf8 = ReadAll(path);
    const QString text = QString::fromUtf8(utf8.mid(3));
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const qsizetype rootEnd = utf8.lastIndexOf("</Project>") + 10;
    for (const QByteArray& form : {utf8, utf16}) {
        const int unit = form == utf8 ? 1 : 2;
        const qsizetype last = form == utf8 ? rootEnd : 2 + 2 * text.lastIndexOf(QLatin1String("</Project>")) + 20;
        for (qsizetype cut = 0; cut < last; cut += unit) {
            WriteAll(Path("cut.xml"), form.left(cut));
            TPxHolder h;
            h.HolderName = QStringLiteral("as it was");
            ASSERT_FALSE(xml.LoadObjectFromFile(QStringLiteral("Project"), Path("cut.xml"), &h)) << cut;
            EXPECT_EQ(h.HolderName, QStringLiteral("as it was"));
            EXPECT_EQ(h.FItems->Count(), 0);
            EXPECT_FALSE(xml.ErrorMsg().isEmpty());
        }
    }
    const qsizetype inName = utf8.indexOf("<Name>first") + 8;
    WriteAll(Path("cut.xml"), utf8.left(inName));
    TPxHolder h;
    EXPECT_FALSE(xml.LoadObjectFromFile(QStringLiteral("Project"), Path("cut.xml"), &h));
    EXPECT_TRUE(xml.ErrorMsg().contains(QStringLiteral("inside the element \"Name\" (at byte %1)").arg(inName)))
        << xml.ErrorMsg().toStdString();
    // The line break after the root's end is not needed.
    WriteAll(Path("cut.xml"), utf8.left(rootEnd));
    EXPECT_TRUE(xml.LoadObjectFromFile(QStringLiteral("Project"), Path("cut.xml"), &h));

    // The element tree of the largest files tells the same.
    WriteAll(Path("cut.xml"), utf8.left(inName));
    TLoadXML loader;
    loader.LoadFromFile(Path("cut.xml"));
    ASSERT_TRUE(loader.LoadXML());
    EXPECT_FALSE(loader.IsWhole());
    loader.LoadFromFile(path);
    ASSERT_TRUE(loader.LoadXML());
    EXPECT_TRUE(loader.IsWhole());
}

// A value that is no number where the class wants one is damage, not a value to pass over: the load fails and
// names the element and where it lies, in a list item (never skipped as an item that cannot be read) and in a
// collection item, in either encoding and through the element tree of the largest files.
TEST_F(PFXML, TextWhereANumberBelongsFailsTheLoad) {
    TPFXML writer;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(writer.SaveObjectToStream(QStringLiteral("Project"), MakeSampleHolder().get(), &out));
    const QByteArray whole = out.data();
    struct TCase {
        const char* Element;
        const char* Bad;
    };
    for (const TCase& c : {TCase{"Size", "abc"}, TCase{"Flag", "True"}, TCase{"Kind", "otView"}, TCase{"Big", "9e9x"},
                           TCase{"Modified", "soon"}, TCase{"Order", "-"}}) {
        SCOPED_TRACE(c.Element);
        const QByteArray open = QByteArray("<") + c.Element + ">";
        const qsizetype at = whole.indexOf(open);
        ASSERT_GT(at, 0);
        const QByteArray doc = WithElementText(whole, c.Element, c.Bad);
        const QString text = QString::fromUtf8(doc);
        const QByteArray utf16 =
            QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        const QString named = QStringLiteral("\"%1\"").arg(QLatin1String(c.Element));
        for (const QByteArray& file : {QByteArray("\xEF\xBB\xBF") + doc, utf16}) {
            WriteAll(Path("bad.xml"), file);
            TPFXML xml;
            TPxHolder h;
            ASSERT_FALSE(xml.LoadObjectFromFile(QStringLiteral("Project"), Path("bad.xml"), &h));
            EXPECT_TRUE(xml.ErrorMsg().contains(Path("bad.xml"))) << xml.ErrorMsg().toStdString();
            EXPECT_TRUE(xml.ErrorMsg().contains(named + QStringLiteral(" (at ")) &&
                        xml.ErrorMsg().contains(QLatin1String(c.Bad)))
                << xml.ErrorMsg().toStdString();
            if (file.startsWith("\xEF")) {
                EXPECT_TRUE(xml.ErrorMsg().contains(QStringLiteral("(at byte %1)").arg(3 + at + open.size())))
                    << xml.ErrorMsg().toStdString();
            }
        }
        TLoadXML loader;
        loader.LoadFromFile(Path("bad.xml"));
        ASSERT_TRUE(loader.LoadXML() && loader.TopNode);
        TPxHolder h;
        try {
            TPXMLMapList().ParseObject(&h, loader.TopNode);
            ADD_FAILURE() << "read without a word";
        } catch (const EZelvoError& E) {
            EXPECT_TRUE(E.Message().contains(named)) << E.Message().toStdString();
        }
    }
}

// An integer that the property's type cannot hold would wrap into another value: it is damage, named as text in a
// numeric element is, in either reader of object files; the edges of the range still read.
TEST_F(PFXML, AnIntegerOutOfItsPropertysRangeFailsTheLoad) {
    TPFXML writer;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(writer.SaveObjectToStream(QStringLiteral("Project"), MakeSampleHolder().get(), &out));
    const QByteArray whole = QByteArray("\xEF\xBB\xBF") + out.data();
    struct TCase {
        const char* Element;
        const char* Value;
        bool Held;
    };
    for (const TCase& c :
         {TCase{"Size", "2147483648", false}, TCase{"Size", "4294967295", false}, TCase{"Size", "-2147483649", false},
          TCase{"Kind", "2147483648", false}, TCase{"Opts", "4294967296", false}, TCase{"Size", "2147483647", true},
          TCase{"Size", "-2147483648", true}, TCase{"Opts", "4294967295", true}}) {
        SCOPED_TRACE(std::string(c.Element) + " " + c.Value);
        const QByteArray doc = WithElementText(whole, c.Element, c.Value);
        ASSERT_FALSE(doc.isEmpty());
        WriteAll(Path("range.xml"), doc);
        TPFXML xml;
        TPxHolder h;
        const bool loaded = xml.LoadObjectFromFile(QStringLiteral("Project"), Path("range.xml"), &h);
        EXPECT_EQ(loaded, c.Held) << xml.ErrorMsg().toStdString();
        if (c.Held) {
            const TPropInfo* prop = TPxItem::StaticClass()->FindProp(QString::fromLatin1(c.Element));
            ASSERT_TRUE(prop && h.FItems->Count() > 0);
            // 32 bits as they were written: a set's read back in either sign.
            EXPECT_EQ(prop->GetOrd(h.FItems->Item<TPxItem>(0)), qint32(QByteArray(c.Value).toLongLong()));
            continue;
        }
        const QString named = QStringLiteral("\"%1\" (at ").arg(QLatin1String(c.Element));
        EXPECT_TRUE(xml.ErrorMsg().contains(named) && xml.ErrorMsg().contains(QLatin1String(c.Value)) &&
                    xml.ErrorMsg().contains(QLatin1String("out of the range")))
            << xml.ErrorMsg().toStdString();
        TLoadXML loader;
        loader.LoadFromFile(Path("range.xml"));
        ASSERT_TRUE(loader.LoadXML() && loader.TopNode);
        TPxHolder tree;
        EXPECT_THROW(TPXMLMapList().ParseObject(&tree, loader.TopNode), EZelvoError);
    }
}

// Files are written the same under every locale: a point, never the locale's separator, so a file written under
// Arabic, Persian or German settings reads back under any other, and under C. Files written before hold the
// locale's point (a comma, the Arabic separator): those read too.
TEST_F(PFXML, FloatsWrittenUnderAnyLocaleReadUnderEvery) {
    const QLocale before;
    auto holder = MakeSampleHolder();
    holder->FItems->Item<TPxItem>(0)->Modified = 46386.7268462384;
    const char* const locales[] = {"ar_EG", "fa_IR", "de_DE", "C"};
    for (const char* writerLocale : locales) {
        SCOPED_TRACE(writerLocale);
        QLocale::setDefault(QLocale(QString::fromLatin1(writerLocale)));
        ASSERT_TRUE(TPFXML().SaveObjectToFile(QStringLiteral("Project"), Path("float.xml"), holder.get()));
        const QByteArray bytes = ReadAll(Path("float.xml"));
        EXPECT_TRUE(bytes.contains("<Modified>46386.7268462384</Modified>")) << bytes.toStdString();
        for (const char* readerLocale : locales) {
            SCOPED_TRACE(readerLocale);
            QLocale::setDefault(QLocale(QString::fromLatin1(readerLocale)));
            TPFXML xml;
            TPxHolder h;
            ASSERT_TRUE(xml.LoadObjectFromFile(QStringLiteral("Project"), Path("float.xml"), &h))
                << xml.ErrorMsg().toStdString();
            EXPECT_EQ(h.FItems->Item<TPxItem>(0)->Modified, 46386.7268462384);
        }
        for (const char* older : {"46386\xD9\xAB"
                                  "7268462384",
                                  "46386,7268462384"}) {
            SCOPED_TRACE(older);
            WriteAll(Path("older.xml"), WithElementText(bytes, "Modified", older));
            TPFXML xml;
            TPxHolder h;
            ASSERT_TRUE(xml.LoadObjectFromFile(QStringLiteral("Project"), Path("older.xml"), &h))
                << xml.ErrorMsg().toStdString();
            EXPECT_EQ(h.FItems->Item<TPxItem>(0)->Modified, 46386.7268462384);
        }
    }
    QLocale::setDefault(before);
}

// Nesting past the limit stops both readers with a clear error instead of exhausting the stack.
TEST_F(PFXML, DeepNestingIsRefused) {
    auto nested = [](int Levels) {
        return QByteArray("\xEF\xBB\xBF<S>") + QByteArray("<a>").repeated(Levels) + "<HolderName>deep</HolderName>" +
               QByteArray("</a>").repeated(Levels) + "<HolderName>top</HolderName></S>";
    };
    TPFXML xml;
    WriteAll(Path("ok.xml"), nested(200));
    TPxHolder h;
    ASSERT_TRUE(xml.LoadObjectFromFile(QStringLiteral("S"), Path("ok.xml"), &h)) << xml.ErrorMsg().toStdString();
    EXPECT_EQ(h.HolderName, QStringLiteral("top"));

    WriteAll(Path("deep.xml"), nested(100000));
    EXPECT_FALSE(xml.LoadObjectFromFile(QStringLiteral("S"), Path("deep.xml"), &h));
    EXPECT_TRUE(xml.ErrorMsg().contains(QLatin1String("deeper than 256 levels (at byte ")))
        << xml.ErrorMsg().toStdString();
    TLoadXML loader;
    loader.LoadFromFile(Path("deep.xml"));
    EXPECT_FALSE(loader.LoadXML());
    EXPECT_TRUE(loader.ErrorMsg().contains(QLatin1String("deeper than 256 levels")));
}

TEST_F(PFXML, FailedSaveKeepsTheOldFile) {
    const QString path = Path("keep.xml");
    WriteAll(path, "old contents");
    TPFXML xml;
    EXPECT_FALSE(xml.SaveObjectToFile(QStringLiteral("Project"), path, nullptr));
    // Megabytes are written before a property read fails: the old file stays and the partial one goes.
    auto source = MakeSampleHolder();
    for (int i = 0; i < 20000; ++i) {
        auto* item = new TPxItem;
        item->Name = QStringLiteral("item %1").arg(i);
        source->FItems->Add(item);
    }
    source->FItems->Add(new TPxThrows);
    EXPECT_FALSE(xml.SaveObjectToFile(QStringLiteral("Project"), path, source.get()));
    EXPECT_EQ(ReadAll(path), QByteArray("old contents"));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keep.xml")});
}

TEST(PXMLMapList, FindNodeFamily) {
    TXMLItem parent, a, b;
    a.NodeName = QStringLiteral("Count");
    a.NodeContent = QStringLiteral("12");
    b.NodeName = QStringLiteral("Ratio");
    b.NodeContent = QStringLiteral("2,5");
    parent.Child = &a;
    a.Next = &b;
    EXPECT_EQ(TPXMLMapList::FindNode(&parent, u"count"), &a);
    EXPECT_EQ(TPXMLMapList::FindNode(&parent, u"none"), nullptr);
    EXPECT_EQ(TPXMLMapList::FindNodeInt(&parent, u"COUNT", 7), 12);
    EXPECT_EQ(TPXMLMapList::FindNodeInt(&parent, u"Ratio", 7), 7);
    EXPECT_EQ(TPXMLMapList::FindNodeFloat(&parent, u"Ratio", 0), 2.5); // either decimal separator reads
    EXPECT_EQ(TPXMLMapList::FindNodeInt64(&parent, u"Missing", 99), 99);
    EXPECT_EQ(TPXMLMapList::FindNodeString(&parent, u"Count", QStringLiteral("d")), QStringLiteral("12"));
}

} // namespace

// Plain decimals take a direct path; every case must read exactly as the general reader does.
TEST(XMLFloat, ReadsLikeTheGeneralReader) {
    struct TCase {
        const char* Text;
        bool Ok;
        double Value;
    };
    const TCase cases[] = {
        {"0", true, 0.0},
        {"42", true, 42.0},
        {"-17.25", true, -17.25},
        {"0.1", true, 0.1},
        {"3,5", true, 3.5},
        {"  2.5\t", true, 2.5},
        {"+1.5", true, 1.5},
        {"1e3", true, 1000.0},
        {"-2.5E-2", true, -0.025},
        {".5", true, 0.5},
        {"45292.7534722222", true, 45292.7534722222},
        {"123456789012345678901234567890", true, 123456789012345678901234567890.0},
        {"0.000000000000000000000000000000000000000000000000001", true, 1e-51},
        {"1e400", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"1.2.3", false, 0},
        {"1,2.3", false, 0},
        {"12abc", false, 0},
        {"1 2", false, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const QString text = QString::fromLatin1(c.Text);
        double v = -99;
        EXPECT_EQ(ParseXMLFloat(text, v), c.Ok);
        if (c.Ok)
            EXPECT_EQ(v, c.Value);
        else
            EXPECT_EQ(v, -99);
        // The general reader: trimmed, commas as points.
        QString general = text.trimmed();
        general.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double g = general.toDouble(&ok);
        if (!general.isEmpty() && c.Ok) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(std::signbit(v), std::signbit(g));
            EXPECT_EQ(v, g);
        }
    }
    double z = 1;
    ASSERT_TRUE(ParseXMLFloat(u"-0.0", z));
    EXPECT_TRUE(std::signbit(z));
}
