/*
 * Saves object trees through TBaseXML and reads them back, checking both the bytes on disk and the
 * restored fields. The tests share a fixture whose temporary directory holds the files a test
 * writes. A save builds a pugixml tree in memory with ObjectSave and reaches the disk only in
 * SaveToFile; a load runs LoadFile first and then ObjectLoad from a chosen node. Hand-written
 * documents cover what the reader tolerates, and further tests cover nesting depth, lookups,
 * failing saves and file permissions.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "core/base/errors.h"
#include "core/model/general_definition.h"
#include "core/persist/base_xml.h"
#include "core/persist/pfxml.h"
#include "persist_fixtures.h"

namespace {

class BaseXML : public testing::Test {
protected:
    // Runs before each test, so class names such as "PxItem" can be resolved whichever test is run
    // alone.
    void SetUp() override { RegisterPersistFixtures(); }
    QString Path(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }

    // Writes the holder under a root "Settings" and reads it back into a fresh holder.
    QByteArray SaveHolder(const TPxHolder& h, const QString& path) {
        TBaseXML xml;
        xml.NewDocument();
        pugi::xml_node root = xml.IX().append_child("Settings");
        // The empty name goes with a root that already exists: the holder's fields land directly
        // under "Settings", which is where the loading tests start.
        EXPECT_TRUE(xml.ObjectSave(QString(), &h, root, false));
        xml.SaveToFile(path);
        return ReadAll(path);
    }

    // A new fixture object is built for each test, so files do not carry over from one to the
    // next; the directory is deleted with it.
    QTemporaryDir Dir;
};

TEST_F(BaseXML, RoundTripOfEveryKind) {
    auto source = MakeSampleHolder();
    // One null string is the hard case for a list: it must differ from a list without items. It is
    // written as a pair of quotes, and the load below gives one item again.
    source->FItems->Item<TPxItem>(0)->Lines = QStringList{QString()};
    const QString path = Path("settings.xml");
    const QByteArray text = SaveHolder(*source, path);

    // A line break is first turned into character references, and their ampersand is then escaped
    // like any other. CR therefore ends up as "&amp;#13;", which an XML parser hands back as the
    // text "&#13;" and not as a raw break it might normalise.
    EXPECT_TRUE(text.contains("<HolderName>Holder &amp; &lt;Co&gt;&amp;#13;&amp;#10;line two</HolderName>"));
    EXPECT_TRUE(text.contains("<ItemsItem Class=\"PxItem\">"));
    EXPECT_TRUE(text.contains("<Items>")); // the list element itself carries no class
    // The password must not be readable in the file. The stored form begins with "!", and the load
    // below has to turn it back into the same text.
    EXPECT_FALSE(text.contains("s3cret"));
    EXPECT_TRUE(text.contains("<Password>!"));
    EXPECT_TRUE(text.contains("<Opts>5</Opts>"));
    EXPECT_TRUE(text.contains("<Lines>\"\"</Lines>"));
    EXPECT_TRUE(text.contains("<Coll Class=\"PxCollection\">"));
    // Each number is written as four bytes in hex, lowest byte first: 1 gives 01000000 and 256
    // gives 00010000, joined without a separator.
    EXPECT_TRUE(text.contains("<IdsItem>0100000000010000</IdsItem>"));
    EXPECT_FALSE(text.contains("<Note"));

    TBaseXML xml;
    ASSERT_TRUE(xml.LoadFile(path));
    TPxHolder h;
    ASSERT_TRUE(xml.ObjectLoad(xml.Start(QStringLiteral("Settings")), &h));
    EXPECT_EQ(h.HolderName, source->HolderName);
    ASSERT_EQ(h.FItems->Count(), 2);
    auto* a = h.FItems->Item<TPxItem>(0);
    EXPECT_EQ(a->Name, QStringLiteral("first"));
    EXPECT_EQ(a->Size, 42);
    EXPECT_TRUE(a->Flag);
    EXPECT_EQ(a->Kind, otView);
    EXPECT_EQ(int(a->Opts), 5);
    EXPECT_EQ(a->Modified, 45123.25);
    EXPECT_EQ(a->Big, Q_INT64_C(9000000000));
    EXPECT_EQ(a->Password, QStringLiteral("s3cret"));
    EXPECT_EQ(a->Lines, QStringList{QString()});
    EXPECT_EQ(a->Extra.toString(), QStringLiteral("variant text"));
    // The reference must lead to the newly loaded holder; pointing at the source object would mean
    // the link was not resolved during the load.
    EXPECT_EQ(a->View, &h);
    EXPECT_TRUE(a->Fixed);
    auto* b = h.FItems->Item<TPxSubItem>(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Extra2, QStringLiteral("sub"));
    EXPECT_EQ(b->Preset, QStringLiteral("preset"));
    ASSERT_EQ(h.FColl->Count(), 2);
    EXPECT_EQ(h.FColl->Title, QStringLiteral("coll title"));
    EXPECT_EQ(h.FColl->Item<TPxCollItem>(1)->Order, 2);
    ASSERT_EQ(h.FBare->Count(), 2);
    EXPECT_EQ(h.FBare->Item<TPxCollItem>(1)->Caption, QStringLiteral("bare 1"));
    ASSERT_NE(h.GetChild(), nullptr);
    EXPECT_EQ(h.GetChild()->Name, QStringLiteral("child"));
    EXPECT_EQ(h.Ids, (QList<qint32>{1, 256}));
}

TEST_F(BaseXML, ReadingRules) {
    const QString path = Path("hand.xml");
    // The root and HOLDERNAME differ in case from the names the writer uses, so this also shows
    // that names are matched without regard to case. The line break typed inside the text is
    // dropped, leaving "typed break".
    WriteAll(path, "<settings>\r\n"
                   "  <HOLDERNAME>typed\r\n break</HOLDERNAME>\r\n"
                   "  <Items>\r\n"
                   "    <ItemsItem Class=\"PxItem\"><Name>a</Name><Flag>True</Flag><Size>7</Size>"
                   "<Password clear=\"1\">plain</Password><Preset></Preset><Modified>1,5</Modified></ItemsItem>\r\n"
                   "    <ItemsItem><Name>same class as before</Name></ItemsItem>\r\n"
                   "    <ItemsItem Class=\"Unknown\"><Name>skipped</Name></ItemsItem>\r\n"
                   "  </Items>\r\n"
                   "  <Bare Class=\"PxBareCollection\"><Bare><BareItem Class=\"PxCollItem\"><Caption>      </Caption>"
                   "</BareItem></Bare></Bare>\r\n"
                   "</settings>\r\n");
    TBaseXML xml;
    ASSERT_TRUE(xml.LoadFile(path));
    TPxHolder h;
    h.FItems->Clear();
    // An item present before the load shows that reading a collection adds to it: one existing
    // plus one read gives the count of 2 below.
    auto* existing = static_cast<TPxCollItem*>(h.FBare->Add());
    existing->Caption = QStringLiteral("existing");
    ASSERT_TRUE(xml.ObjectLoad(xml.IX().document_element(), &h));
    EXPECT_EQ(h.HolderName, QStringLiteral("typed break"));
    ASSERT_EQ(h.FItems->Count(), 2);
    auto* a = h.FItems->Item<TPxItem>(0);
    EXPECT_FALSE(a->Flag); // "True" is not a decimal ordinal
    EXPECT_EQ(a->Size, 7);
    // The attribute clear="1" marks the text as unencoded, so a password can be typed into the
    // file by hand.
    EXPECT_EQ(a->Password, QStringLiteral("plain"));
    // An empty element leaves the value the object already had; it does not blank it.
    EXPECT_EQ(a->Preset, QStringLiteral("preset"));
    // A decimal comma is accepted as well as a point: "1,5" reads as 1.5.
    EXPECT_EQ(a->Modified, 1.5);
    // This item has no Class attribute and takes the class of the item before it.
    EXPECT_EQ(h.FItems->Item<TPxItem>(1)->Name, QStringLiteral("same class as before"));
    ASSERT_EQ(h.FBare->Count(), 2); // appended
    EXPECT_EQ(h.FBare->Item<TPxCollItem>(1)->Caption, QStringLiteral("      "));
    // An unknown class costs only its own item: the load still returns true, and the message
    // counts items from 1 and quotes the Name found in the file.
    EXPECT_EQ(xml.Skipped(), QStringList{QStringLiteral(
                                 "Item 3 (\"skipped\") of \"Items\" was skipped: the class \"Unknown\" is unknown")});
}

// Line breaks inside a list item (a definition's lines, a comment) come back as they were.
TEST_F(BaseXML, LineBreaksInListItemsComeBack) {
    TPxHolder source;
    auto* item = new TPxItem;
    // Covers CRLF, LF and CR alone, since each must keep its exact form. The last string adds a
    // comma, quotes and a trailing break, which could be mistaken for the list's own punctuation.
    item->Lines = QStringList{QStringLiteral("CREATE VIEW v AS\r\nSELECT 1"), QStringLiteral("a\nb"),
                              QStringLiteral("c\rd"), QStringLiteral("e, \"f\"\r\n")};
    source.FItems->Add(item);
    const QString path = Path("lines.xml");
    SaveHolder(source, path);
    TBaseXML xml;
    ASSERT_TRUE(xml.LoadFile(path));
    TPxHolder h;
    ASSERT_TRUE(xml.ObjectLoad(xml.Start(QStringLiteral("Settings")), &h));
    ASSERT_EQ(h.FItems->Count(), 1);
    EXPECT_EQ(h.FItems->Item<TPxItem>(0)->Lines, item->Lines);
}

// Deep documents are searched without recursion, and past the nesting limit refused with a clear error.
TEST_F(BaseXML, DeepDocuments) {
    // With r, 200 times a, and c, the tree is 202 levels deep, below the limit of 256, so it must
    // load.
    const QByteArray levels200 = "<r>" + QByteArray("<a>").repeated(200) + "<c>deep</c>" +
                                 QByteArray("</a>").repeated(200) + "<b><c>shallow</c></b></r>";
    pugi::xml_document doc;
    TBaseXML::LoadString(QString::fromLatin1(levels200), doc);
    TBaseXML xml;
    // reset copies the tree, so doc can be reused further down without changing what xml holds.
    xml.IX().reset(doc);
    // A level's siblings first, then each sibling's descendants in turn: the first sibling's, however deep, come
    // before the next sibling's children.
    const pugi::xml_node r = xml.IX().document_element();
    EXPECT_STREQ(xml.GetNode(r, u"c", true).text().get(), "deep");
    EXPECT_STREQ(xml.GetNode(xml.GetNode(r, u"b", false), u"c", true).text().get(), "shallow");
    // Without the deep search only direct children count, and those of r are a and b.
    EXPECT_FALSE(xml.GetNode(r, u"c", false));

    // A million levels would exhaust the stack of code that recurses once per level, so the limit
    // has to act before such a tree is walked.
    const QByteArray tooDeep =
        "<r>" + QByteArray("<a>").repeated(1000000) + QByteArray("</a>").repeated(1000000) + "</r>";
    WriteAll(Path("deep.xml"), tooDeep);
    try {
        xml.LoadFile(Path("deep.xml"));
        ADD_FAILURE() << "loaded";
    } catch (const EZelvoError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("deeper than 256 levels (at byte "))) << e.what();
    }
    EXPECT_THROW(TBaseXML::LoadString(QString::fromLatin1(tooDeep), doc), EZelvoError);
}

TEST_F(BaseXML, LookupsAndErrors) {
    EXPECT_EQ(TBaseXML::FindClassName(u" PxItem "), QStringLiteral("TPxItem"));
    EXPECT_EQ(TBaseXML::FindClassName(u"TPxItem"), QStringLiteral("TPxItem"));
    EXPECT_TRUE(TBaseXML::FindClassName(u"Nothing").isEmpty());
    RegisterClass(TTrigger::StaticClass());
    EXPECT_EQ(TBaseXML::FindClassName(u"Trigger"), QStringLiteral("TTrigger")); // a name that begins with T
    EXPECT_TRUE(TBaseXML::FindClassName(u"").isEmpty());

    TBaseXML xml;
    // Three outcomes are kept apart: no file name throws, a missing file returns false, and
    // malformed XML throws.
    EXPECT_THROW(xml.LoadFile(QString()), EZelvoError);
    EXPECT_FALSE(xml.LoadFile(Path("missing.xml")));
    WriteAll(Path("broken.xml"), "<a><b></a>");
    EXPECT_THROW(xml.LoadFile(Path("broken.xml")), EZelvoError);
    TPxItem item;
    EXPECT_THROW(xml.ObjectSave(QStringLiteral("X"), &item, pugi::xml_node(), true), EZelvoError);
    EXPECT_THROW(xml.ObjectLoad(pugi::xml_node(), &item), EZelvoError);
    EXPECT_THROW(xml.CollectionItemSave(QStringLiteral("C"), QStringLiteral("CItem"), nullptr, xml.IX()), EZelvoError);
    TBasicObject bare; // publishes nothing: nothing written
    pugi::xml_node root = xml.IX().append_child("R");
    EXPECT_FALSE(xml.ObjectSave(QStringLiteral("X"), &bare, root, true));
    EXPECT_FALSE(root.first_child());

    pugi::xml_document doc;
    TBaseXML::LoadString(QStringLiteral("<a><b><c>x</c></b><d/></a>"), doc);
    xml.IX().reset(doc);
    const pugi::xml_node a = xml.IX().document_element();
    // The direct children of a are b and d, so the shallow search finds nothing; the deep one
    // reaches c although the name is given in capitals.
    EXPECT_FALSE(xml.GetNode(a, u"C", false));
    EXPECT_EQ(QString::fromUtf8(xml.GetNode(a, u"C", true).text().get()), QStringLiteral("x"));
    EXPECT_EQ(xml.FindNodeText(a.first_child(), u"c", QStringLiteral("d")), QStringLiteral("x"));
    EXPECT_EQ(xml.FindNodeInt(a, u"b", 3), 3); // holds elements, not text
    EXPECT_EQ(xml.Start(QStringLiteral("a")), a);
}

TEST_F(BaseXML, FailedSaveKeepsTheOldFile) {
    const QString path = Path("keep.xml");
    WriteAll(path, "old");
    TBaseXML xml;
    xml.NewDocument();
    pugi::xml_node root = xml.IX().append_child("Settings");
    auto source = MakeSampleHolder();
    // The throwing object stands behind the sample items. ObjectSave works on the tree in memory,
    // so the file keeps its content whatever had been added by then.
    source->FItems->Add(new TPxThrows);
    EXPECT_THROW(xml.ObjectSave(QString(), source.get(), root, false), EZelvoError);
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
    xml.IX().reset();
    xml.IX().append_child("R");
    // The parent of this path is a regular file, so nothing can be created there, even when the
    // test runs as root.
    EXPECT_THROW(xml.SaveToFile(Dir.filePath(QStringLiteral("keep.xml/x.xml"))), EZelvoError);
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
    // Hidden files are listed too, so a temporary file left behind by the failed save would show
    // up.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keep.xml")});
    xml.SaveToFile(path);
    EXPECT_TRUE(ReadAll(path).contains("<R"));
}

// Both writers give a file only its owner reads, new or replacing a file readable by all, under the usual umask.
TEST_F(BaseXML, WrittenFilesAreOwnerOnly) {
    // The umask belongs to the whole process, hence it is kept and put back at the end. With 022 a
    // file created with mode 0666 becomes 0644, so 0600 can only come from the writers themselves.
    const mode_t Kept = umask(022);
    const QFileDevice::Permissions All =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    auto source = MakeSampleHolder();
    // The first pass creates both files; the second starts from existing ones with mode 0644,
    // whose permissions must not survive the replacement.
    for (const bool Replacing : {false, true}) {
        const QString Settings = Path(Replacing ? "old_settings.xml" : "settings.xml");
        const QString Project = Path(Replacing ? "old_project.wkf" : "project.wkf");
        if (Replacing)
            for (const QString& F : {Settings, Project}) {
                WriteAll(F, "old");
                ASSERT_TRUE(QFile::setPermissions(F, All));
            }
        SaveHolder(*source, Settings);
        TPFXML Writer;
        ASSERT_TRUE(Writer.SaveObjectToFile(QStringLiteral("Project"), Project, source.get()));
        for (const QString& F : {Settings, Project}) {
            struct stat St {};
            ASSERT_EQ(stat(QFile::encodeName(F).constData(), &St), 0);
            EXPECT_EQ(St.st_mode & 0777, 0600u) << F.toStdString();
        }
    }
    umask(Kept);
}

} // namespace
