#pragma once

// The embedded browser view of help and report tabs.

#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

class QPrinter;
class QVariant;
class QWebEngineView;
class THtmlGuard;

// Browser switches the engine reads at start-up: no GPU on an offscreen display, and no sandbox only where it
// cannot work (running as root). Call before the application object exists.
void PrepareHtmlViews();

class THtmlView : public QWidget {
    Q_OBJECT
public:
    explicit THtmlView(QWidget* Parent = nullptr);

    // Makes the browser; throws when it cannot be made.
    using TFactory = std::function<QWebEngineView*(QWidget* Parent)>;
    static TFactory& Factory();

    void LoadUrl(const QUrl& Url);
    // An embedded page under the address "about:blank".
    void LoadHtml(const QString& Html);
    bool CanGoBack() const;
    void Back();
    void Reload();
    QWebEngineView* View() const { return FView; }
    // The browser as a widget, for what sends it events.
    QWidget* ViewWidget() const;
    QString Title() const;
    QUrl Url() const;
    // The page's text, handed to Done when the page gives it.
    void PageText(const std::function<void(const QString&)>& Done) const;
    // Runs Script in the main frame; Done gets its result.
    void RunJavaScript(const QString& Script, const std::function<void(const QVariant&)>& Done = {});
    // Prints the page to Printer, which must live until Done is called with the outcome.
    void Print(QPrinter* Printer, const std::function<void(bool Ok)>& Done);
    // Zoom levels as steps of 1.2: 0 is 100%, -1 83%, 1 120%.
    void SetZoomLevel(double Level);
    double ZoomLevel() const;
    // From now on the page reaches only about:blank, embedded pages and files inside Folder (also for what the
    // page loads itself); http and https links go to OpenExternal, everything else is refused.
    void RestrictTo(const QString& Folder);
    // The user's browser by default.
    std::function<void(const QUrl&)> OpenExternal;

    std::function<void()> OnLoadStart;
    std::function<void(bool Ok)> OnLoadEnd;
    std::function<void(int Key, Qt::KeyboardModifiers Mods)> OnKeyUp;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QWebEngineView* FView = nullptr;
    std::shared_ptr<THtmlGuard> FGuard;
    double FZoomLevel = 0;
};
