/*
 * Fills alert lists by hand, loads them into the alerts panel and reads back its labels, icons,
 * rows and the clipboard. Load takes a source and a target list, and either may be null. The click
 * handlers are called directly, so no mouse events are simulated. What the checks see depends on
 * the last Load, so each case loads before it looks.
 */
#include "core/model/alert_list.h"
#include "tests/support/qstring_printer.h"
#include "ui/compare/alerts_form.h"
#include "widgets/grad_panel.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// Two critical alerts (the second a drop) and three warnings.
void FillMixed(TAlertList& L) {
    // Fatal and bad alerts both count as critical, which makes two here, while the last argument
    // of the second makes it the one drop.
    L.AddAlert(esFatal, QString(), QStringLiteral("fatal one"));
    L.AddAlert(esBad, QString(), QStringLiteral("bad drop"), -1, QString(), true);
    for (int I = 1; I <= 3; ++I)
        L.AddAlert(esWarning, QString(), QStringLiteral("warning %1").arg(I));
}

} // namespace

TEST(AlertsPanel, CountsNameDropsAndFilterByCriticalThenWarning) {
    TAlertList Src;
    FillMixed(Src);
    TfAlerts A;
    A.Load(&Src, nullptr);
    EXPECT_EQ(A.lCritical->text(), "2 Critical with 1 Drop");
    EXPECT_EQ(A.lWarning->text(), "3 Warning");
    EXPECT_FALSE(A.iCritical->isHidden());
    EXPECT_EQ(A.VisibleTexts().size(), 5);

    A.lCriticalClick();
    EXPECT_EQ(A.lCritical->text(), "2 Critical with 1 Drop (filtered)");
    EXPECT_EQ(A.VisibleTexts(), (QStringList{"fatal one", "bad drop"}));
    A.lWarningClick();
    EXPECT_EQ(A.lCritical->text(), "2 Critical with 1 Drop");
    EXPECT_EQ(A.lWarning->text(), "3 Warning (filtered)");
    EXPECT_EQ(A.VisibleTexts(), (QStringList{"warning 1", "warning 2", "warning 3"}));
    // Clicking the filtered label again lifts the filter, whereas clicking the other label swaps
    // it.
    A.lWarningClick();
    EXPECT_EQ(A.VisibleTexts().size(), 5);

    TAlertList Tgt;
    Tgt.AddAlert(esBad, QString(), QStringLiteral("second drop"), -1, QString(), true);
    // The source part is reloaded, not added twice: 2 + 1 criticals and 1 + 1 drops, now with the
    // plural.
    A.Load(&Src, &Tgt);
    EXPECT_EQ(A.lCritical->text(), "3 Critical with 2 Drops");
}

TEST(AlertsPanel, BarsBecomeLineBreaksAndTargetOnlyLoadAdds) {
    TAlertList Src;
    Src.AddAlert(esWarning, QString(), QStringLiteral("line one|line two"));
    TfAlerts A;
    A.Load(&Src, nullptr);
    ASSERT_EQ(A.vtAlerts->count(), 1);
    EXPECT_EQ(A.vtAlerts->item(0)->text(), "line one\nline two");
    EXPECT_GE(A.vtAlerts->item(0)->sizeHint().height(), 24);

    TAlertList Tgt;
    Tgt.AddAlert(esFatal, QString(), QStringLiteral("from the target"));
    // With a null source the earlier row stays and the target's alert is added to it.
    A.Load(nullptr, &Tgt);
    EXPECT_EQ(A.AlertList->Count(), 2);
    EXPECT_EQ(A.vtAlerts->count(), 2);
    EXPECT_EQ(A.lCritical->text(), "1 Critical");
    EXPECT_EQ(A.lWarning->text(), "1 Warning");
    // A source list starts over.
    A.Load(&Tgt, nullptr);
    EXPECT_EQ(A.AlertList->Count(), 1);
}

TEST(AlertsPanel, OnlySuggestionsListRowsWithoutCounts) {
    TAlertList Src;
    Src.AddAlert(esSuggestion, QString(), QStringLiteral("try this"));
    // Neither of these severities enters the two counts, so the labels stay empty and the icons
    // hidden although both rows are listed.
    Src.AddAlert(esIgnore, QString(), QStringLiteral("or that"));
    TfAlerts A;
    A.Load(&Src, nullptr);
    EXPECT_EQ(A.lCritical->text(), "");
    EXPECT_EQ(A.lWarning->text(), "");
    EXPECT_TRUE(A.iCritical->isHidden());
    EXPECT_TRUE(A.iWarning->isHidden());
    EXPECT_FALSE(A.vtAlerts->isHidden());
    EXPECT_EQ(A.VisibleTexts().size(), 2);
    // Nothing to show: the list stays hidden.
    TfAlerts Empty;
    Empty.Load(nullptr, nullptr);
    EXPECT_TRUE(Empty.vtAlerts->isHidden());
}

TEST(AlertsPanel, CopyGivesOneLinePerAlertJoinedByCrLf) {
    TAlertList Src;
    Src.AddAlert(esFatal, QString(), QStringLiteral("first"));
    // The bar becomes a CRLF as well, so two alerts copy as three lines.
    Src.AddAlert(esWarning, QString(), QStringLiteral("second|more"));
    TfAlerts A;
    A.Load(&Src, nullptr);
    A.iCopyClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "first\r\nsecond\r\nmore");
}

TEST(AlertsPanel, CloseImageOnlyWithAHandler) {
    TAlertList Src;
    Src.AddAlert(esWarning, QString(), QStringLiteral("w"));
    TfAlerts A;
    A.Load(&Src, nullptr);
    EXPECT_TRUE(A.iClose->isHidden());
    A.SetOnCloseDisplay([] {});
    // The handler was set after the first Load, so the list is loaded again before the image is
    // checked.
    A.Load(&Src, nullptr);
    EXPECT_FALSE(A.iClose->isHidden());
    A.SetShowTitle(false);
    A.Load(&Src, nullptr);
    EXPECT_TRUE(A.pTop->isHidden());
}
