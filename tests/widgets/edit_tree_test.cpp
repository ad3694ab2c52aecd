/*
 * Tests a tree view whose columns decide whether and with which editor their cells are edited. The
 * fixture fills a model of four rows and three columns and gives each column a different setup,
 * which single tests then change. Edits are started by calls, keys and mouse clicks, and the
 * outcome is read from the tree's current cell and the model. The check pictures are tested twice,
 * by name and by the pixels painted.
 */
#include "widgets/virtual_edit_tree.h"

#include <QApplication>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class EditTree : public ::testing::Test {
protected:
    void SetUp() override {
        Model = std::make_unique<QStandardItemModel>(4, 3);
        // Each text names its cell, so r1c1 is row 1, column 1, and a changed or mixed-up cell
        // shows at once.
        for (int R = 0; R < 4; ++R)
            for (int C = 0; C < 3; ++C)
                Model->setItem(R, C, new QStandardItem(QStringLiteral("r%1c%2").arg(R).arg(C)));
        Tree = std::make_unique<TVirtualEditTree>();
        Tree->setModel(Model.get());
        Tree->Column(0).SetEditLinkName(QStringLiteral("Edit"));
        Tree->Column(1).Editable = false;
        Tree->Column(2).SetEditLinkName(QStringLiteral("Combo"));
        Tree->resize(400, 200);
        Tree->show();
        Tree->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Tree.get()));
        Tree->setFocus();
    }
    // Looks only at the current cell, so a test must make its cell current first. The result is
    // null when no editor is open there.
    QWidget* Editor() const { return Tree->indexWidget(Tree->currentIndex()); }
    // Declared before the tree and so destroyed after it: the view never outlives its model.
    std::unique_ptr<QStandardItemModel> Model;
    std::unique_ptr<TVirtualEditTree> Tree;
};

} // namespace

TEST_F(EditTree, ColumnThatIsNotEditableNeverEdits) {
    const QModelIndex Cell = Model->index(1, 1);
    Tree->setCurrentIndex(Cell);
    // Tries a direct call, F2, typing and a double click in turn, as each reaches the editing code
    // by its own way.
    Tree->edit(Cell);
    QTest::keyClick(Tree.get(), Qt::Key_F2);
    QTest::keyClick(Tree.get(), Qt::Key_X);
    QTest::mouseDClick(Tree->viewport(), Qt::LeftButton, {}, Tree->visualRect(Cell).center());
    EXPECT_FALSE(Tree->Editing());
    EXPECT_EQ(Model->item(1, 1)->text(), QStringLiteral("r1c1"));
}

TEST_F(EditTree, UnknownEditorNameUsesThePlainEditor) {
    Tree->Column(0).SetEditLinkName(QStringLiteral("NoSuchEditor"));
    // An unknown name is not kept but reads back as empty, and an empty name means the plain
    // editor.
    EXPECT_TRUE(Tree->Column(0).EditLinkName().isEmpty());
    Tree->setCurrentIndex(Model->index(0, 0));
    Tree->edit(Model->index(0, 0));
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->objectName(), QStringLiteral("PlainEditor"));
    Tree->Column(0).SetEditLinkName(QStringLiteral("Combo"));
    Tree->setCurrentIndex(Model->index(2, 0));
    Tree->edit(Model->index(2, 0));
    EXPECT_EQ(Editor()->objectName(), QStringLiteral("ComboEditor"));
    // Closed editors are released by deferred deletion. Without running it here, the editor of the
    // first cell could still be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TEditTreeDelegate::LiveEditors(), 1) << "only the cell being edited has an editor";
}

TEST_F(EditTree, TypingAPrintableCharacterStartsTheEditWithIt) {
    for (const char Key : {'X', '5', 'j'}) {
        Tree->setCurrentIndex(Model->index(0, 0));
        QTest::keyClick(Tree.get(), Key);
        ASSERT_TRUE(Tree->Editing()) << Key;
        auto* Edit = qobject_cast<QLineEdit*>(Editor());
        ASSERT_NE(Edit, nullptr);
        // The typed character replaces the old text r0c0; it is not appended to it.
        EXPECT_EQ(Edit->text(), QString(QLatin1Char(Key)));
        // Escape drops the edit, so the next key starts again from a cell that isn't being edited.
        QTest::keyClick(Edit, Qt::Key_Escape);
    }
    Tree->setCurrentIndex(Model->index(0, 0));
    // Space is printable too, but it is the exception that must not open an editor.
    QTest::keyClick(Tree.get(), Qt::Key_Space);
    EXPECT_FALSE(Tree->Editing());
}

TEST_F(EditTree, ColumnClickRunsOnceWithNodeAndColumn) {
    QList<std::pair<int, int>> Clicks;
    Tree->Column(2).OnClick = [&](TVirtualEditTree* Sender, const QModelIndex& Node, int Column) {
        EXPECT_EQ(Sender, Tree.get());
        Clicks.append({Node.row(), Column});
    };
    // Only column 2 has a handler, so the second click, in column 0 of the same row, adds nothing
    // to the list.
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, Tree->visualRect(Model->index(3, 2)).center());
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, Tree->visualRect(Model->index(3, 0)).center());
    EXPECT_EQ(Clicks, (QList<std::pair<int, int>>{{3, 2}}));
}

TEST_F(EditTree, CheckCellsChooseTheirPictureByText) {
    // A state can be given as a number or a word. -1 and none mean no picture at all, while 0 and
    // unknown texts such as x share the same one.
    const std::pair<const char*, const char*> Rows[] = {{"1", "HTMBCHK05"}, {"true", "HTMBCHK05"},
                                                        {"2", "HTMBCHK07"}, {"disable", "HTMBCHK07"},
                                                        {"3", "HTMBCHK08"}, {"disablechecked", "HTMBCHK08"},
                                                        {"-1", ""},         {"none", ""},
                                                        {"0", "HTMBCHK06"}, {"x", "HTMBCHK06"}};
    for (const auto& [Text, Picture] : Rows)
        EXPECT_EQ(TVirtualEditTree::CheckPictureName(QLatin1String(Text)), QLatin1String(Picture)) << Text;
    // A check column paints the ticked box for "1".
    Tree->UseNonText = true;
    Tree->Column(1).SetEditLinkName(QStringLiteral("Check"));
    // The state goes into a role of its own, and the cell's display text stays r0c1.
    Model->item(0, 1)->setData(QStringLiteral("1"), TVirtualEditTree::NonTextRole);
    Model->item(1, 1)->setData(QStringLiteral("-1"), TVirtualEditTree::NonTextRole);
    const QImage Shot = Tree->viewport()->grab().toImage();
    const QRect Ticked = Tree->visualRect(Model->index(0, 1));
    const QRect None = Tree->visualRect(Model->index(1, 1));
    // Counts pixels of exactly the tick's colour in the first 20 columns of a cell. Cell
    // coordinates are used directly as image coordinates, which fits a device pixel ratio of 1.
    auto Blue = [&](const QRect& R) {
        int N = 0;
        for (int X = R.left(); X < R.left() + 20; ++X)
            for (int Y = R.top(); Y <= R.bottom(); ++Y)
                if (Shot.pixelColor(X, Y) == QColor(51, 102, 170)) ++N;
        return N;
    };
    EXPECT_GT(Blue(Ticked), 0);
    // The cell without a picture is the control: it shows that the blue found above comes from the
    // ticked box and not from the cell's background or text.
    EXPECT_EQ(Blue(None), 0);
}

TEST_F(EditTree, AssignCopiesOnlyEditabilityAndEditorKind) {
    TVirtualEditableColumn From;
    From.Editable = false;
    From.SetEditLinkName(QStringLiteral("Check"));
    // These two differ from a new column's values as well, so the checks below would notice if
    // Assign copied them.
    From.OwnerGraphic = true;
    From.EditLink.insert(QStringLiteral("ValueTrue"), QStringLiteral("Y"));
    TVirtualEditableColumn To;
    To.Assign(From);
    EXPECT_FALSE(To.Editable);
    EXPECT_EQ(To.EditLinkName(), QStringLiteral("Check"));
    EXPECT_FALSE(To.OwnerGraphic);
    EXPECT_TRUE(To.EditLink.isEmpty());
}
