/*
 * Wraps a web engine view and can confine its page to one folder. One THtmlGuard is shared by the
 * widget, the page that decides on navigation and the interceptor that decides on loaded
 * resources, so a single RestrictTo call changes both checks. Until that call everything is
 * allowed. Load events, key releases, page text, script results and print outcomes come back
 * through callbacks.
 */
#include "widgets/html_view.h"

#include <QChildEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMutex>
#include <QPrinter>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <cmath>
#include <unistd.h>

// What a restricted page may reach. Read on the engine's network thread too, hence the lock.
class THtmlGuard {
public:
    void SetFolder(const QString& Folder) {
        QMutexLocker Lock(&FLock);
        // Links are resolved here as in Allows, so both sides compare real paths. A folder that
        // doesn't exist has no canonical path and falls back to its absolute one.
        const QString Canonical = QFileInfo(Folder).canonicalFilePath();
        FFolder = QDir::cleanPath(Canonical.isEmpty() ? QFileInfo(Folder).absoluteFilePath() : Canonical);
        // Nothing sets this back to false: a later call can change the folder but not lift the
        // restriction.
        FActive = true;
    }
    bool Active() const {
        QMutexLocker Lock(&FLock);
        return FActive;
    }
    bool Allows(const QUrl& Url) const {
        QMutexLocker Lock(&FLock);
        if (!FActive) return true;
        const QString Scheme = Url.scheme().toLower();
        if (Scheme == u"about") return Url.path() == u"blank";
        // Needed for LoadHtml, because setHtml passes its content to the engine as a data URL.
        if (Scheme == u"data") return true;
        if (Scheme != u"file" || FFolder.isEmpty()) return false;
        const QFileInfo Info(Url.toLocalFile());
        // A link out of the folder counts where it leads.
        const QString Canonical = Info.canonicalFilePath();
        const QString Path = QDir::cleanPath(Canonical.isEmpty() ? Info.absoluteFilePath() : Canonical);
        // The added slash stops a sibling with the same beginning: with the folder /a/help,
        // /a/help/x.html passes and /a/helper/x.html doesn't.
        return Path.startsWith(FFolder + u'/');
    }

private:
    mutable QMutex FLock;
    QString FFolder;
    bool FActive = false;
};

namespace {
class TGuardedPage : public QWebEnginePage {
public:
    // External points to the owner's OpenExternal and isn't a copy, so a handler assigned later is
    // the one used.
    TGuardedPage(std::shared_ptr<THtmlGuard> Guard, std::function<void(const QUrl&)>* External, QObject* Parent)
        : QWebEnginePage(Parent), FGuard(std::move(Guard)), FExternal(External) {}

protected:
    bool acceptNavigationRequest(const QUrl& Url, NavigationType Type, bool IsMainFrame) override {
        if (FGuard->Allows(Url)) return true;
        const QString Scheme = Url.scheme().toLower();
        // Only a link the user clicked goes outside; a refused redirect or script navigation is
        // dropped silently. Before RestrictTo, web links never get this far and open in the view
        // itself.
        if (Type == NavigationTypeLinkClicked && (Scheme == u"http" || Scheme == u"https") && FExternal && *FExternal)
            (*FExternal)(Url);
        (void)IsMainFrame;
        return false;
    }
    // No windows of its own.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    std::shared_ptr<THtmlGuard> FGuard;
    std::function<void(const QUrl&)>* FExternal;
};

// Refuses what a restricted page loads from elsewhere (images, scripts, frames).
class TGuardInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    TGuardInterceptor(std::shared_ptr<THtmlGuard> Guard, QObject* Parent)
        : QWebEngineUrlRequestInterceptor(Parent), FGuard(std::move(Guard)) {}
    void interceptRequest(QWebEngineUrlRequestInfo& Info) override {
        if (!FGuard->Allows(Info.requestUrl())) Info.block(true);
    }

private:
    std::shared_ptr<THtmlGuard> FGuard;
};
} // namespace

void PrepareHtmlViews() {
    QByteArray Flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Keeps switches already in the environment and adds a new one only if it isn't there: "--foo"
    // on an offscreen display becomes "--foo --disable-gpu".
    const auto Add = [&](const char* F) {
        if (!Flags.contains(F)) Flags += QByteArray(Flags.isEmpty() ? "" : " ") + F;
    };
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") Add("--disable-gpu");
    if (geteuid() == 0) Add("--no-sandbox");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", Flags);
    // Qt requires this attribute to be set before the application object is made.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

// Returns the stored function by reference, so a replacement assigned here applies to views
// constructed afterwards.
THtmlView::TFactory& THtmlView::Factory() {
    static TFactory F = [](QWidget* Parent) { return new QWebEngineView(Parent); };
    return F;
}

THtmlView::THtmlView(QWidget* Parent) : QWidget(Parent) {
    FView = Factory()(this);
    FGuard = std::make_shared<THtmlGuard>();
    OpenExternal = [](const QUrl& Url) { QDesktopServices::openUrl(Url); };
    // The page belongs to the view and the interceptor to the page, so Qt's parent ownership
    // deletes them together.
    auto* Page = new TGuardedPage(FGuard, &OpenExternal, FView);
    Page->setUrlRequestInterceptor(new TGuardInterceptor(FGuard, Page));
    FView->setPage(Page);
    auto* L = new QVBoxLayout(this);
    L->setContentsMargins(0, 0, 0, 0);
    L->addWidget(FView);
    // These settings belong to the current page, so they must be fetched after setPage; set
    // earlier, they would go to the page being replaced.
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
    // The callbacks are tested when the signal arrives, so they may be assigned or cleared after
    // construction.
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
    // The filter also sits on each added child, so children added to that child later are picked
    // up too. The child may still be under construction, so only its QObject part is used.
    if (Event->type() == QEvent::ChildAdded)
        static_cast<QChildEvent*>(Event)->child()->installEventFilter(this);
    else if (Event->type() == QEvent::KeyRelease && OnKeyUp) {
        auto* K = static_cast<QKeyEvent*>(Event);
        OnKeyUp(K->key(), K->modifiers());
    }
    // The event is passed on, so OnKeyUp observes keys without taking them from the page.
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

// Returns at once and Done runs later, so Done must not hold references to the caller's local
// variables.
void THtmlView::PageText(const std::function<void(const QString&)>& Done) const {
    FView->page()->toPlainText(Done);
}

QWidget* THtmlView::ViewWidget() const {
    return FView;
}

void THtmlView::RunJavaScript(const QString& Script, const std::function<void(const QVariant&)>& Done) {
    // World 0 is the page's own script world, so Script sees the page's variables. Without Done no
    // result is asked for.
    if (Done)
        FView->page()->runJavaScript(Script, 0, Done);
    else
        FView->page()->runJavaScript(Script);
}

void THtmlView::Print(QPrinter* Printer, const std::function<void(bool)>& Done) {
    // The handle is shared because the lambda is created before connect returns its value.
    // Disconnecting through it makes each handler fire once; otherwise a later print would call an
    // old Done again.
    auto Once = std::make_shared<QMetaObject::Connection>();
    // Printing to a PDF file keeps the page's text; a printer gets the engine's pictures of the pages.
    if (Printer->outputFormat() == QPrinter::PdfFormat && !Printer->outputFileName().isEmpty()) {
        *Once =
            connect(FView->page(), &QWebEnginePage::pdfPrintingFinished, this, [Once, Done](const QString&, bool Ok) {
                QObject::disconnect(*Once);
                if (Done) Done(Ok);
            });
        FView->page()->printToPdf(Printer->outputFileName(), Printer->pageLayout(), Printer->pageRanges());
        return;
    }
    *Once = connect(FView, &QWebEngineView::printFinished, this, [Once, Done](bool Ok) {
        QObject::disconnect(*Once);
        if (Done) Done(Ok);
    });
    FView->print(Printer);
}

// The level is stored as requested and read back unchanged by ZoomLevel. Qt accepts factors from
// 0.25 to 5, so level 8 (about 4.3) still fits and level 9 (about 5.16) doesn't.
void THtmlView::SetZoomLevel(double Level) {
    FZoomLevel = Level;
    FView->setZoomFactor(std::pow(1.2, Level));
}

double THtmlView::ZoomLevel() const {
    return FZoomLevel;
}

// Affects requests made from now on; a page already shown stays, so call this before loading.
void THtmlView::RestrictTo(const QString& Folder) {
    FGuard->SetFolder(Folder);
}
