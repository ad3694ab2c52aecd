/*
 * Checks the zoom window for a cell value, first its text functions for line splitting, size and
 * hex, then the window itself. The window keeps the source from SetSource, and SetData builds the
 * shown text from it under the current wrap and hex flags. Keys, slider and search act on that
 * shown text, while saving writes the source.
 */
#include "tests/support/qstring_printer.h"
#include "ui/schemaview/zoom_detail.h"
#include "widgets/editor/zelvo_edit.h"

#include <QFile>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace ZoomDetailText;

TEST(CellZoom, PlainLinesAndSizeTexts) {
    EXPECT_EQ(PlainLines("", 80, false), QStringList({""}));
    EXPECT_EQ(SizeText(""), "Source Size: 0 bytes");
    // 1024 is still given in bytes and 1025 is the first size given in k: 1025 / 1024 rounds to
    // 1.00.
    EXPECT_EQ(SizeText(QString(1024, u'a')), "Source Size: 1024 bytes");
    EXPECT_EQ(SizeText(QString(1025, u'a')), "Source Size: 1.00k");
    // A CR LF pair is one line end; a lone CR or LF is one too.
    EXPECT_EQ(PlainLines("a\r\nb\rc\nd", 80, false), QStringList({"a", "b", "c", "d"}));
    // The first line takes two characters and the next three, so the lines are not of equal length
    // even without line ends in the source.
    EXPECT_EQ(PlainLines("abcdef", 1, true), QStringList({"ab", "cde", "f"}));
    // A width that would give no characters per line still gives lines.
    EXPECT_EQ(PlainLines("abc", -2, true).join(""), "abc");
}

TEST(CellZoom, HexDisplay) {
    EXPECT_EQ(SourceAsHex("AB", 80, false), "4142");
    EXPECT_EQ(SourceAsHex("AB", 2, true), "41\n42");
    // A character above FF takes four hex digits, where A and B take two each.
    EXPECT_EQ(SourceAsHex(QString(QChar(0x20AC)), 80, false), "20AC");
    TfZoomDetail Z;
    Z.resize(600, 400);
    Z.show();
    Z.SetSource("AB");
    // A fixed width keeps the line breaks independent of the window's size and font.
    Z.ForcedLineWidth = 2;
    Z.fGoWrap = true;
    Z.fGoHex = true;
    Z.SetData();
    EXPECT_EQ(Z.DataSQL->text(), "41\n42");
}

TEST(CellZoom, KeysSliderAndNotFound) {
    TfZoomDetail Z;
    Z.resize(600, 400);
    Z.show();
    Z.SetSource("hello world\nsecond");
    Z.SetData();
    EXPECT_EQ(Z.DataSQL->text(), "hello world\nsecond");
    QTest::keyClick(Z.DataSQL, Qt::Key_F4);
    EXPECT_TRUE(Z.fGoWrap);
    QTest::keyClick(Z.DataSQL, Qt::Key_F5);
    // Wrapping at words and plain wrapping exclude each other, so F5 also clears what F4 had set.
    EXPECT_TRUE(Z.fGoWrapWord);
    EXPECT_FALSE(Z.fGoWrap);
    QTest::keyClick(Z.DataSQL, Qt::Key_F6);
    EXPECT_TRUE(Z.fGoHex);
    EXPECT_TRUE(Z.DataSQL->text().startsWith("68656C6C6F"));
    // Hex is switched off again, as the search below needs the plain text.
    QTest::keyClick(Z.DataSQL, Qt::Key_F6);
    for (int P = 1; P <= 9; ++P) {
        Z.TB->setValue(P);
        EXPECT_EQ(Z.DataSQL->FontSize(), P + 4);
    }
    // A failed search must leave the caret where it was, so it is placed away from the start
    // first.
    Z.DataSQL->setCursorPosition(1, 2);
    Z.eFind->setText("absent");
    Z.Search(true);
    int Line = 0, Index = 0;
    Z.DataSQL->getCursorPosition(&Line, &Index);
    EXPECT_EQ(Line, 1);
    EXPECT_EQ(Index, 2);
    EXPECT_EQ(Z.eFind->palette().color(QPalette::Base), QColor(255, 193, 193));
    EXPECT_TRUE(Z.SrchTimer->isActive());
    // Searches go on from the caret: from the top the next one finds the text.
    Z.DataSQL->setCursorPosition(0, 0);
    Z.eFind->setText("world");
    Z.Search(true);
    EXPECT_EQ(Z.DataSQL->selectedText(), "world");

    int Notified = 0;
    Z.OnSubsResult = [&](QObject*, const QString&, int) { ++Notified; };
    QTest::keyClick(Z.DataSQL, Qt::Key_Escape);
    EXPECT_EQ(Notified, 1);
}

TEST(CellZoom, SavesTheRawValueAsUtf16WithMark) {
    QTemporaryDir Dir;
    TfZoomDetail Z;
    Z.SetSource("a\r\nb");
    Z.fGoHex = true;
    Z.SetData();
    Z.AskFileName = [&] { return Dir.filePath("v.txt"); };
    // F7 is sent to the window itself, not to the editor.
    QTest::keyClick(&Z, Qt::Key_F7);
    QFile F(Dir.filePath("v.txt"));
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    // The hex view is on, yet the file holds the source: two bytes of mark and 4 characters of two
    // bytes make 10. The length is given because the data contains zeros. The literal is split
    // after the mark, since a following "a" would be read as another hex digit.
    EXPECT_EQ(F.readAll(), QByteArray("\xFF\xFE"
                                      "a\0\r\0\n\0b\0",
                                      10));
}
