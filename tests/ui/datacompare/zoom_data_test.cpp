/*
 * Checks the text helpers behind the value zoom, the choice of the two values it shows, and the
 * zoom window itself. ZoomText turns a value into readable text, hex digits, a size line or a
 * saved file. ChooseZoomPair takes a grid row and column and gives the source and target text,
 * whichever half or side the cell belongs to. The window tests set Source, Target and CountedEqual
 * on TfZoomData and then call SetData, which brings the editors, size line and note up to date,
 * before they press keys or trigger menu actions.
 */
#include "ui/datacompare/zoom_data.h"

#include "tests/ui/datacompare/dc_grid_fixture.h"
#include "widgets/editor/zelvo_cmp_panel.h"
#include "widgets/editor/zelvo_edit.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSlider>
#include <QTest>

namespace {

using ValueZoom = GridTest::TGridFixture;

// A literal needs at least one digit after 0x. Decoding takes two digits per byte: 41 42 00 gives
// "AB.", with a dot for the zero byte, and 4142F gives "AB" because the lone F makes no byte. The
// last argument of AsStr set to true reads C3 A9 as one UTF-8 character.
TEST(ValueZoomText, LiteralsHexAndSizes) {
    EXPECT_TRUE(ZoomText::IsBinaryLiteral("0x414200"));
    EXPECT_FALSE(ZoomText::IsBinaryLiteral("0x"));
    EXPECT_EQ(ZoomText::AsStr("0x414200", false), QStringLiteral("AB."));
    EXPECT_EQ(ZoomText::AsStr("0x4142F", false), QStringLiteral("AB"));
    EXPECT_EQ(ZoomText::AsStr("0xC3A9", true), QString::fromUtf8("\xC3\xA9"));
    // A bare "0x" is no literal, so its two characters are dumped as text: 30 for the zero and 78
    // for the x. A character above one byte takes four digits, as 263A shows.
    EXPECT_EQ(ZoomText::AsHex("0x", 0, false), QStringLiteral("3078"));
    EXPECT_EQ(ZoomText::AsHex(QString(QChar(0x263A)), 0, false), QStringLiteral("263A"));
    // Half of 8 characters: a break before characters 4 and 8.
    EXPECT_EQ(ZoomText::AsHex("abcdefgh", 8, true), QStringLiteral("616263\n64656667\n68"));
    // Under two characters of width there is no half line: no breaks.
    EXPECT_EQ(ZoomText::AsHex("abc", 1, true), QStringLiteral("616263"));
    // One side above 1024 puts both sides in k: 2000 / 1024 is 1.95 and 10 / 1024 rounds to 0.01.
    // Exactly 1024 on both sides still reads as bytes.
    EXPECT_EQ(ZoomText::SizeText(QString(2000, 'a'), QString(10, 'b')),
              QStringLiteral("Source Size: 1.95k Target Size: 0.01k"));
    EXPECT_EQ(ZoomText::SizeText(QString(1024, 'a'), QString(1024, 'b')),
              QStringLiteral("Source Size: 1024 bytes Target Size: 1024 bytes"));
}

// The literal is written as the user sees it in raw form, not decoded to bytes. Four characters at
// two bytes each plus the two-byte mark make 10 bytes.
TEST(ValueZoomText, SavingWritesTheRawValueAsUtf16WithMark) {
    QTemporaryDir Dir;
    const QString Name = Dir.filePath("v.txt");
    ASSERT_TRUE(ZoomText::SaveValue(nullptr, Name, QStringLiteral("0xA\u00e9")));
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    // The length is passed because the data holds zero bytes, at which a plain literal would be
    // cut. The literal is split after FE so that the following 0 is not read as part of the hex
    // escape.
    EXPECT_EQ(F.readAll(), QByteArray("\xFF\xFE"
                                      "0\0x\0A\0\xE9\0",
                                      10));
}

TEST_F(ValueZoom, PairChoiceByStatusAndTag) {
    ASSERT_TRUE(Model.Open(Path, 0));
    Model.SetView(vmStandard, csAll);
    const int B = 6;
    struct TWant {
        int Row;
        const char *Src, *Tgt;
    };
    // Rows: identical, only in source, changed (two halves), only in target, changed (two halves).
    for (const TWant& W : {TWant{0, "b", "b"}, TWant{1, "b", ""}, TWant{2, "old", "new"}, TWant{3, "old", "new"},
                           TWant{4, "", "b"}, TWant{6, "x", "y"}}) {
        // Rows 2 and 3 are the two halves of one changed record and must give the same pair. Row 6
        // is the second half of the last record, so asking there still puts the source value
        // first.
        const TZoomPair P = ChooseZoomPair(Model, W.Row, B);
        EXPECT_TRUE(P.Valid);
        EXPECT_EQ(P.Source, QString::fromLatin1(W.Src)) << W.Row;
        EXPECT_EQ(P.Target, QString::fromLatin1(W.Tgt)) << W.Row;
    }
    // Not every column has a pair to zoom; the caller must look at Valid before using the texts.
    EXPECT_FALSE(ChooseZoomPair(Model, 0, 2).Valid);
    // Column c compares its converted cells: the plain values the zoom shows differ, yet the compare counted them
    // equal, and the zoom says so; a differing or identical value is no such case.
    const int C = 5;
    const TZoomPair Counted = ChooseZoomPair(Model, 2, C);
    EXPECT_EQ(Counted.Source, QStringLiteral("c3"));
    EXPECT_EQ(Counted.Target, QStringLiteral("C3"));
    EXPECT_TRUE(Counted.CountedEqual);
    EXPECT_FALSE(ChooseZoomPair(Model, 2, B).CountedEqual);
    EXPECT_FALSE(ChooseZoomPair(Model, 0, C).CountedEqual);
    // Here a changed record takes one row instead of two, so the record found only in the target
    // moves from row 4 to row 3.
    Model.SetView(vmSideBySide, csAll);
    const int Bs = 8, Bt = 9, As = 4;
    // The source cell (Bs) and the target cell (Bt) of a value must lead to the same pair, even
    // where the clicked side is empty.
    for (auto [Row, Col, Src, Tgt] : std::vector<std::tuple<int, int, const char*, const char*>>{{0, Bs, "b", "b"},
                                                                                                 {1, Bt, "b", ""},
                                                                                                 {1, Bs, "b", ""},
                                                                                                 {2, Bs, "old", "new"},
                                                                                                 {2, Bt, "old", "new"},
                                                                                                 {2, As, "p", "p"},
                                                                                                 {3, Bs, "", "b"},
                                                                                                 {3, Bt, "", "b"}}) {
        const TZoomPair P = ChooseZoomPair(Model, Row, Col);
        EXPECT_EQ(P.Source, QString::fromLatin1(Src)) << Row << "," << Col;
        EXPECT_EQ(P.Target, QString::fromLatin1(Tgt)) << Row << "," << Col;
    }
    EXPECT_FALSE(ChooseZoomPair(Model, 0, 1).Valid);
}

TEST(ValueZoomWindow, DisplaysKeysAndCaseOnlyDifferences) {
    TfZoomData Z;
    Z.resize(900, 400);
    Z.show();
    Z.Source = "0x414200";
    Z.Target = "0x414300";
    Z.SetData();
    EXPECT_EQ(Z.Panel()->EditorLeft->text(), QStringLiteral("AB."));
    // F6 switches between decoded and raw text, and the second press below restores the decoded
    // form for the rest of the test.
    QTest::keyClick(&Z, Qt::Key_F6);
    EXPECT_EQ(Z.Panel()->EditorLeft->text(), QStringLiteral("0x414200"));
    QTest::keyClick(&Z, Qt::Key_F6);
    Z.Source = "Same Text";
    Z.Target = "same text";
    Z.SetData();
    // Values that differ only in case show no difference, while "other text" below proves that
    // differences are counted at all.
    EXPECT_EQ(Z.Panel()->DiffCount(), 0);
    Z.Target = "other text";
    Z.SetData();
    EXPECT_GT(Z.Panel()->DiffCount(), 0);
    Z.Target = "same text";
    Z.SetData();
    EXPECT_EQ(Z.SizeLabel(), QStringLiteral("Source Size: 9 bytes Target Size: 9 bytes"));
    EXPECT_EQ(Z.NoteText(), QString());
    // The flag alone changes nothing on screen; the note appears with the next SetData and depends
    // on the flag, not on the texts.
    Z.CountedEqual = true;
    Z.SetData();
    EXPECT_TRUE(Z.NoteText().startsWith(QLatin1String("The compare counted these values as equal: a floating value "
                                                      "whose lowest stored byte differs by up to 9 units")))
        << Z.NoteText().toStdString();
    Z.CountedEqual = false;
    Z.SetData();
    bool Closed = false;
    Z.OnSubsResult = [&] { Closed = true; };
    QTest::keyClick(&Z, Qt::Key_Escape);
    EXPECT_TRUE(Closed);
    QTemporaryDir Dir;
    // The hook supplies the file name that F8 saves to.
    Z.AskFileName = [&] { return Dir.filePath("t.txt"); };
    QTest::keyClick(&Z, Qt::Key_F8);
    QFile F(Dir.filePath("t.txt"));
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    // Two bytes of mark plus two for each of 9 characters, 20 in all. Both values have 9
    // characters, so the size does not tell which of them was saved.
    EXPECT_EQ(F.size(), 2 + 2 * 9);
}

} // namespace

namespace {

TEST(ValueZoomWindow, ZoomBarAndActionsMenu) {
    TfZoomData Z;
    Z.resize(900, 400);
    Z.show();
    Z.Source = "a b";
    Z.Target = "a  b";
    Z.SetData();
    // Positions 1 to 9, starting at 5: the editors' font is the position + 4 points.
    EXPECT_EQ(Z.TrackBar()->minimum(), 1);
    EXPECT_EQ(Z.TrackBar()->maximum(), 9);
    EXPECT_EQ(Z.FontSize(), 9);
    Z.TrackBar()->setValue(9);
    EXPECT_EQ(Z.FontSize(), 13);
    Z.TrackBar()->setValue(1);
    EXPECT_EQ(Z.FontSize(), 5);
    QStringList Items;
    for (QAction* A : Z.ActionsMenu()->actions())
        Items << A->text();
    // The empty entry is the separator, whose action has no text. The comparison also fixes the
    // order of the items.
    EXPECT_EQ(Items, (QStringList{"Show &Line Numbers", "Show Differences &Only", "Show &Graphic Overview", "",
                                  "Show &Special Characters"}));
    EXPECT_TRUE(Z.mLineNumbers->isChecked());
    EXPECT_TRUE(Z.Panel()->ShowLineNums());
    Z.mLineNumbers->trigger();
    EXPECT_FALSE(Z.Panel()->ShowLineNums());
    Z.mDiffOnly->trigger();
    EXPECT_TRUE(Z.Panel()->ShowOnlyDiffs);
    // The starting state is read first, so the check holds whether the overview begins shown or
    // hidden.
    const bool Graph = Z.Panel()->GraphVisible();
    Z.mGraph->trigger();
    EXPECT_NE(Z.Panel()->GraphVisible(), Graph);
    Z.mSpecial->trigger();
    // Whitespace is checked in the left editor and line ends in the right one, so the action has
    // to reach both.
    EXPECT_EQ(Z.Panel()->EditorLeft->whitespaceVisibility(), QsciScintilla::WsVisible);
    EXPECT_TRUE(Z.Panel()->EditorRight->eolVisibility());
}

} // namespace
