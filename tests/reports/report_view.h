#pragma once

// A report page in the program's own page view: waits on its loads and its scripts.

#include "widgets/html_view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>

namespace ReportViewTest {

inline bool PumpUntil(const std::function<bool()>& Done, int Ms) {
    QElapsedTimer T;
    T.start();
    while (!Done()) {
        if (T.elapsed() > Ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

inline QVariant PageJs(THtmlView& V, const QString& Script) {
    QVariant Got;
    bool Done = false;
    V.RunJavaScript(Script, [&](const QVariant& R) {
        Got = R;
        Done = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return Done; }, 10000)) << Script.toStdString();
    return Got;
}

// Opens a report in the page view: it may ask for nothing but the files beside it.
inline void OpenInView(THtmlView& View, const QString& FileName, const QString& Folder) {
    View.resize(1100, 700);
    View.RestrictTo(Folder);
    View.show();
    bool Ended = false;
    View.OnLoadEnd = [&](bool) { Ended = true; };
    View.LoadUrl(QUrl::fromLocalFile(FileName));
    ASSERT_TRUE(PumpUntil([&] { return Ended; }, 30000));
    // Every resource the page loaded is a file inside the folder.
    const QStringList Urls =
        PageJs(View, "performance.getEntriesByType('resource').map(e => e.name).concat([document.URL])").toStringList();
    ASSERT_FALSE(Urls.isEmpty());
    const QString Inside = QUrl::fromLocalFile(QDir(Folder).absolutePath() + QLatin1Char('/')).toString();
    for (const QString& U : Urls)
        EXPECT_TRUE(U.startsWith(Inside)) << U.toStdString();
}

} // namespace ReportViewTest
