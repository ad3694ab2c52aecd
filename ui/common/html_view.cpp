/*
 * Wraps a Qt WebEngine view as a plain widget: calls go straight on to the view, and its load
 * signals and key releases come back through the OnLoadStart, OnLoadEnd and OnKeyUp handlers.
 * PrepareHtmlViews sets up the process and must run before a view is made. The constructor takes
 * its browser from Factory, so a replaced factory affects the views made from then on. Loading is
 * asynchronous, so right after LoadUrl the title and text may still be those of the page before.
 */
#include "ui/common/html_view.h"

#include <QChildEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

void PrepareHtmlViews() {
    // Switches already in the variable are kept and none is added twice: "--foo" becomes "--foo
    // --disable-gpu" on an offscreen display, and a second call changes nothing.
    QByteArray Flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const auto Add = [&](const char* F) {
        if (!Flags.contains(F)) Flags += QByteArray(Flags.isEmpty() ? "" : " ") + F;
    };
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") Add("--disable-gpu");
    if (geteuid() == 0) Add("--no-sandbox");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", Flags);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

THtmlView::TFactory& THtmlView::Factory() {
    static TFactory F = [](QWidget* Parent) { return new QWebEngineView(Parent); };
    return F;
}

THtmlView::THtmlView(QWidget* Parent) : QWidget(Parent) {
    FView = Factory()(this);
    auto* L = new QVBoxLayout(this);
    L->setContentsMargins(0, 0, 0, 0);
    L->addWidget(FView);
    QWebEngineSettings* S = FView->settings();
    S->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    S->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    S->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    S->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    S->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // A failed load is told by a note, not by the engine's own page.
    S->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    S->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    FView->setContextMenuPolicy(Qt::NoContextMenu);
    connect(FView, &QWebEngineView::loadStarted, this, [this] {
        if (OnLoadStart) OnLoadStart();
    });
    connect(FView, &QWebEngineView::loadFinished, this, [this](bool Ok) {
        if (OnLoadEnd) OnLoadEnd(Ok);
    });
    // Keys reach the page's own render widget, made later: watch the view and whatever it adds.
    FView->installEventFilter(this);
    for (QObject* C : FView->children())
        C->installEventFilter(this);
}

bool THtmlView::eventFilter(QObject* Watched, QEvent* Event) {
    // Children that arrive later get the filter as well, and since their own ChildAdded events
    // then come here too, deeper levels are covered. At this moment the child may be only partly
    // built, so it is used as a plain QObject.
    if (Event->type() == QEvent::ChildAdded)
        static_cast<QChildEvent*>(Event)->child()->installEventFilter(this);
    else if (Event->type() == QEvent::KeyRelease && OnKeyUp) {
        auto* K = static_cast<QKeyEvent*>(Event);
        OnKeyUp(K->key(), K->modifiers());
    }
    return QWidget::eventFilter(Watched, Event);
}

void THtmlView::LoadUrl(const QUrl& Url) {
    FView->load(Url);
}

void THtmlView::LoadHtml(const QString& Html) {
    FView->setHtml(Html, QUrl(QStringLiteral("about:blank")));
}

bool THtmlView::CanGoBack() const {
    return FView->page()->history()->canGoBack();
}

void THtmlView::Back() {
    FView->back();
}

void THtmlView::Reload() {
    FView->reload();
}

QString THtmlView::Title() const {
    return FView->title();
}

QUrl THtmlView::Url() const {
    return FView->url();
}

void THtmlView::PageText(const std::function<void(const QString&)>& Done) const {
    FView->page()->toPlainText(Done);
}

QWidget* THtmlView::ViewWidget() const {
    return FView;
}
