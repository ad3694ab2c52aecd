#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class TAlertList;
class TDropPanel;
class TGradPanel;

// The alerts of a load, compare or script run: one row per alert with its severity picture, the critical and
// warning counts that also filter, copy to the clipboard and an optional close picture. The form itself is never
// shown: a host attaches dpAlerts to its "Alerts" button.
class TfAlerts : public QWidget {
    Q_OBJECT
public:
    explicit TfAlerts(QWidget* Parent = nullptr);
    ~TfAlerts() override;

    // Copies and shows the alerts; with only TgtAList the new alerts join those held.
    void Load(const TAlertList* SrcAList, const TAlertList* TgtAList);
    void SetOnCloseDisplay(std::function<void()> Handler) { FOnCloseDisplay = std::move(Handler); }
    void SetShowTitle(bool Value) { ShowTitle = Value; }
    void lCriticalClick();
    void lWarningClick();
    void iCopyClick();
    // The shown rows' texts, top to bottom.
    QStringList VisibleTexts() const;

    std::unique_ptr<TAlertList> AlertList;
    int Critical = 0, Warning = 0, ColDrops = 0;
    bool IsCriticalFiltered = false, IsWarningFilter = false;
    bool ShowTitle = true;

    TDropPanel* dpAlerts;
    TGradPanel* pTop;
    QLabel* lTitle;
    QLabel* iCritical;
    QLabel* lCritical;
    QLabel* iWarning;
    QLabel* lWarning;
    QLabel* iCopy;
    QLabel* iClose;
    QListWidget* vtAlerts;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void UpdateLabels();
    void ApplyFilter();

    std::function<void()> FOnCloseDisplay;
};
