#include "tests/ui/schemaview/details_rig.h"
#include "ui/schemaview/schema_view_host.h"
#include "widgets/msg_dialog.h"
#include "widgets/new_button.h"
#include "widgets/new_edit.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>

namespace {

// A query tab with Text in its editor, the caret at the start.
struct TEditorRig : TDetailsRig {
    explicit TEditorRig(const QString& Text) {
        Form->SetQuery(Text, false);
        Ed = Form->DataSQL;
        Ed->setCursorPosition(0, 0);
    }
    QString Text() const { return Ed->text(); }
    TZelvoEdit* Ed = nullptr;
};

// Answers the dialogs named Name with the results in turn, as they open.
class TAnswerer {
public:
    TAnswerer(QString Name, std::deque<int> Answers) : FName(std::move(Name)), FAnswers(std::move(Answers)) {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            auto* D = qobject_cast<TfMsgDialog*>(OpenDialog(FName));
            if (!D || FAnswers.empty() || D->HaveResult) return;
            Shown << D->lMsgDlgInfo->toPlainText();
            if (OnDialog) OnDialog(D);
            const int Answer = FAnswers.front();
            FAnswers.pop_front();
            // The replace dialog keeps its texts only when answered by its buttons.
            if (!D->pReplaceDlg->isHidden()) {
                if (Answer == mrReplace)
                    D->bReplace->click();
                else if (Answer == mrReplaceAll)
                    D->bReplaceAll->click();
                else
                    D->bRepCancel->click();
                return;
            }
            D->SetResult(Answer);
        });
        FTimer.start();
    }
    std::function<void(TfMsgDialog*)> OnDialog;
    QStringList Shown;

private:
    QString FName;
    std::deque<int> FAnswers;
    QTimer FTimer;
};

class TRecordingHost : public TSchemaViewHost {
public:
    TBaseObject* GetDropObject() override { return Object; }
    QString CalcDropNodeText() override { return QStringLiteral("node text"); }
    TBaseObject* Object = nullptr;
};

} // namespace

TEST(DetailsEditor, FindWithAndWithoutWrap) {
    TEditorRig R("select a\nfrom t\nwhere a = 1");
    R.Form->eFind->setText("a");
    R.Ed->setCursorPosition(2, 10);
    R.Form->DoFind(false);
    // Past the last match without wrap: not found, the box marked for 5 seconds.
    EXPECT_TRUE(R.Form->lSearchMsg->isVisibleTo(R.Form.get()));
    EXPECT_TRUE(R.Form->SrchTimer->isActive());
    EXPECT_EQ(R.Form->SrchTimer->interval(), 5000);
    EXPECT_TRUE(R.Form->eFind->styleSheet().contains("#FFD7D7"));
    R.Form->aWrapSearch->setChecked(true);
    R.Ed->setCursorPosition(2, 10);
    R.Form->DoFind(false);
    int L1, I1, L2, I2;
    R.Ed->getSelection(&L1, &I1, &L2, &I2);
    EXPECT_EQ(L1, 0);
    EXPECT_EQ(R.Ed->selectedText(), "a");
    // Typing in the box restores its look.
    R.Form->eFind->setText("b");
    EXPECT_FALSE(R.Form->lSearchMsg->isVisibleTo(R.Form.get()));
}

TEST(DetailsEditor, ReplaceAsksForAFindValueAndTakesCrlf) {
    TEditorRig R("a;b;c");
    const QString Rep = "RepDataSQLfSchemaDetails";
    {
        TAnswerer Dlg(Rep, {mrReplaceAll});
        Dlg.OnDialog = [](TfMsgDialog* D) { D->eFind->setText(QString()); };
        TAnswerer Msg("NoSearchDataSQLfSchemaDetails", {mrOk});
        R.Form->ReplaceClick();
        ASSERT_EQ(Msg.Shown.size(), 1);
        EXPECT_EQ(Msg.Shown[0], "Please enter a find value");
    }
    EXPECT_FALSE(R.Form->IsReplaceActiveForTab());
    TAnswerer Dlg(Rep, {mrReplaceAll});
    Dlg.OnDialog = [](TfMsgDialog* D) {
        D->eFind->setText(";");
        D->eReplace->setText("<CRLF>");
        D->cbPrompt->setChecked(false);
    };
    R.Form->ReplaceClick();
    EXPECT_EQ(R.Text(), "a\nb\nc");
}

TEST(DetailsEditor, PromptedReplaceAnswers) {
    struct TCase {
        std::deque<int> Answers;
        const char* Expected;
    };
    // 10 replaces and goes on to the next, 11 skips, 12 replaces the rest, 2 stops.
    const TCase Cases[] = {{{mrSkip, mrReplace, mrCancel}, "x y x x"},
                           {{mrReplace, mrSkip, mrCancel}, "y x x x"},
                           {{mrSkip, mrReplaceAll}, "x y y y"},
                           {{mrCancel}, "x x x x"}};
    for (const TCase& C : Cases) {
        TEditorRig R("x x x x");
        TAnswerer Dlg("RepDataSQLfSchemaDetails", {mrReplaceAll});
        Dlg.OnDialog = [](TfMsgDialog* D) {
            D->eFind->setText("x");
            D->eReplace->setText("y");
            D->cbPrompt->setChecked(true);
        };
        TAnswerer Prompt("RepPromptDataSQLfSchemaDetails", C.Answers);
        TAnswerer Nothing("NoChangeDataSQLfSchemaDetails", {mrOk});
        R.Form->ReplaceClick();
        EXPECT_EQ(R.Text(), C.Expected) << Prompt.Shown.join("|").toStdString();
        if (!Prompt.Shown.isEmpty()) {
            EXPECT_EQ(Prompt.Shown[0], "Found x\nReplace with y ?");
        }
    }
}

TEST(DetailsEditor, ToggleCommentTwiceRestoresAndSelectionLeavesItsLastLine) {
    TEditorRig R("select 1\nfrom t\nwhere 2");
    R.Form->ToggleComment(R.Ed);
    EXPECT_EQ(R.Text(), "--select 1\nfrom t\nwhere 2");
    R.Ed->setCursorPosition(0, 0);
    R.Form->ToggleComment(R.Ed);
    EXPECT_EQ(R.Text(), "select 1\nfrom t\nwhere 2");
    R.Ed->setSelection(0, 0, 2, 3);
    R.Form->ToggleComment(R.Ed);
    EXPECT_EQ(R.Text(), "--select 1\n--from t\nwhere 2");
}

TEST(DetailsEditor, DuplicateAndMoveLines) {
    TEditorRig R("one\ntwo\nthree");
    R.Ed->setCursorPosition(1, 1);
    R.Form->DuplicateLine(R.Ed);
    EXPECT_EQ(R.Text(), "one\ntwo\ntwo\nthree");
    R.Ed->setSelection(0, 0, 0, 3);
    R.Form->DuplicateLine(R.Ed);
    EXPECT_EQ(R.Text(), "oneone\ntwo\ntwo\nthree");

    TEditorRig M("a\nb\nc");
    M.Ed->setCursorPosition(1, 0);
    M.Form->MoveDown(M.Ed);
    EXPECT_EQ(M.Text(), "a\nc\nb");
    // On the last line the line moves below an emptied one.
    M.Form->MoveDown(M.Ed);
    EXPECT_EQ(M.Text(), "a\nc\n\nb");
    M.Ed->setCursorPosition(1, 0);
    M.Form->MoveUp(M.Ed);
    EXPECT_EQ(M.Text(), "c\na\n\nb");
    M.Ed->setCursorPosition(0, 0);
    M.Form->MoveUp(M.Ed);
    EXPECT_EQ(M.Text(), "c\na\n\nb");
    // Ctrl+Shift+Down through the key binding.
    M.Ed->setCursorPosition(0, 0);
    QTest::keyClick(M.Ed, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(M.Text(), "a\nc\n\nb");
}

TEST(DetailsEditor, PasteCleansOnlyThePastedText) {
    TEditorRig R("x = 'it''s'\n");
    R.Ed->setCursorPosition(1, 0);
    QGuiApplication::clipboard()->setText("'SELECT 1'#$D#$A'FROM t'");
    R.Form->PasteInto(R.Ed);
    EXPECT_EQ(R.Text(), "x = 'it''s'\nSELECT 1\nFROM t'");
}

TEST(DetailsEditor, ImportLargeTextReadOnlyAndBinaryAsHex) {
    TEditorRig R("");
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Big = Dir.filePath("big.sql");
    {
        QFile F(Big);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        const QByteArray Line = QByteArray("SELECT 1;").append(QByteArray(90, ' ')).append('\n');
        for (int I = 0; I < 250000; ++I)
            F.write(Line);
    }
    R.Form->ImportFile(Big);
    EXPECT_TRUE(R.Ed->VirtualMode());
    EXPECT_TRUE(R.Form->lRO->isVisibleTo(R.Form.get()));
    EXPECT_FALSE(R.Form->lLoading->isVisibleTo(R.Form.get()));

    TEditorRig H("");
    const QString Bin = Dir.filePath("data.bin");
    {
        QFile F(Bin);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(QByteArray(200, '\x41'));
    }
    H.Form->ImportFile(Bin);
    const QStringList Lines = H.Text().split('\n');
    ASSERT_GE(Lines.size(), 2);
    EXPECT_TRUE(Lines[0].startsWith("0x4141"));
    // Lines of 127 bytes for the line length 255.
    EXPECT_EQ(Lines[0].size(), 2 + 127 * 2);
    EXPECT_EQ(TfSchemaDetails::ReadFileText(Dir.filePath("none.sql"), false, 0).left(17), "Cannot load file\n");

    TEditorRig Missing("");
    Missing.Form->ImportFile(Dir.filePath("none.sql"));
    EXPECT_TRUE(Missing.Notes.contains("Could not load the file " + Dir.filePath("none.sql")));
}

TEST(DetailsEditor, SaveAsRtfTakesTheSelectionAndTheDefaultName) {
    TEditorRig R("select keep\nfrom dropped");
    QTemporaryDir Dir;
    R.Ed->setSelection(0, 0, 0, 11);
    ASSERT_TRUE(R.Form->SaveScript(Dir.filePath("part.rtf")));
    QFile F(Dir.filePath("part.rtf"));
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray Rtf = F.readAll();
    EXPECT_TRUE(Rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(Rtf.contains("keep"));
    EXPECT_FALSE(Rtf.contains("dropped"));
    // Other names: UTF-16 with its mark, ".sql" added.
    ASSERT_TRUE(R.Form->SaveScript(Dir.filePath("all")));
    QFile S(Dir.filePath("all.sql"));
    ASSERT_TRUE(S.open(QIODevice::ReadOnly));
    EXPECT_TRUE(S.readAll().startsWith(QByteArray("\xFF\xFEs\0", 4)));

    R.Item.RunProject->SetSourceSchema(R.Schema.release());
    QString Suggested;
    R.Form->AskSaveName = [&](const QString& Name) {
        Suggested = Name;
        return QString();
    };
    EXPECT_FALSE(R.Form->SaveScript(QString()));
    EXPECT_EQ(Suggested, "SZ_sales.sql");
    EXPECT_TRUE(R.Notes.isEmpty()) << R.Notes.join('|').toStdString();
    // The chosen file is named once it is written.
    R.Form->AskSaveName = [&](const QString&) { return Dir.filePath("chosen.sql"); };
    ASSERT_TRUE(R.Form->SaveScript(QString()));
    EXPECT_EQ(R.Notes, QStringList{"Saved " + Dir.filePath("chosen.sql")});
}

TEST(DetailsEditor, CompletionListsAndDroppedNodes) {
    TEditorRig R("");
    EXPECT_EQ(R.Form->CompData, "sales.orders,sales.lines,sales.v");
    EXPECT_EQ(TfSchemaDetails::MemberList("sales", R.Form->CompData), "orders,lines,v");
    EXPECT_EQ(TfSchemaDetails::MemberList("SALES.L", R.Form->CompData), "ines");
    R.Ed->setText("x from sa");
    EXPECT_EQ(TfSchemaDetails::GetPrevToken(R.Ed, 0, 9), "sa");

    TRecordingHost Host;
    Host.Object = R.Orders;
    R.Form->InfoParent = &Host;
    R.Ed->clear();
    R.Form->DropNode(false);
    EXPECT_EQ(R.Text(), "SELECT * FROM `sales`.`orders`\n");
    R.Form->DropNode(false);
    EXPECT_TRUE(R.Text().endsWith("node text"));
}

TEST(DetailsEditor, CompletionOffersMembersAfterADotAndTheNamesOtherwise) {
    TEditorRig R("select * from sales.");
    R.Ed->setCursorPosition(0, 20);
    QString Typed;
    EXPECT_EQ(R.Form->CompletionList(R.Ed, &Typed), QStringList({"orders", "lines", "v"}));
    EXPECT_EQ(Typed, "");
    R.Ed->setText("select * from sales.li");
    R.Ed->setCursorPosition(0, 22);
    EXPECT_EQ(R.Form->CompletionList(R.Ed, &Typed), QStringList({"lines"}));
    EXPECT_EQ(Typed, "li");
    // A text panel has no completion.
    TfSchemaDetails Text;
    Text.SetQuery("x", true);
    EXPECT_TRUE(Text.DataSQL->property("NoCompletion").toBool());
}

TEST(DetailsEditor, BookmarkKeysToggleAndJump) {
    TEditorRig R("a\nb\nc");
    R.Ed->setCursorPosition(2, 0);
    QTest::keyClick(R.Ed, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    R.Ed->setCursorPosition(0, 0);
    QTest::keyClick(R.Ed, Qt::Key_3, Qt::ControlModifier);
    int Line = 0, Index = 0;
    R.Ed->getCursorPosition(&Line, &Index);
    EXPECT_EQ(Line, 2);
    // Toggled again: gone, the jump stays put.
    QTest::keyClick(R.Ed, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    R.Ed->setCursorPosition(0, 0);
    QTest::keyClick(R.Ed, Qt::Key_3, Qt::ControlModifier);
    R.Ed->getCursorPosition(&Line, &Index);
    EXPECT_EQ(Line, 0);
}
