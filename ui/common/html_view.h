#pragma once

// The embedded browser view of help and report tabs.

#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

class QWebEngineView;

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

    std::function<void()> OnLoadStart;
    std::function<void(bool Ok)> OnLoadEnd;
    std::function<void(int Key, Qt::KeyboardModifiers Mods)> OnKeyUp;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QWebEngineView* FView = nullptr;
};
