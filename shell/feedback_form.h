#pragma once

// The feedback panel that drops down from the main window's Feedback button.

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class TFeedbackData;
class TSystemSettings;

class TfGeneral : public QWidget {
    Q_OBJECT
public:
    explicit TfGeneral(TSystemSettings* Settings, QWidget* Parent = nullptr);
    ~TfGeneral() override;

    // Prepares the panel with a picture of the main window.
    void LoadFeedback(const QImage& Picture);
    void bSendClick();
    // Closing the panel keeps the contact choice and address in the settings.
    void pFeedbackPanelClose();

    const std::vector<std::unique_ptr<TFeedbackData>>& FeedbackList() const { return FFeedbackList; }
    TFeedbackData* Feedback() const { return FFeedback; }
    QByteArray OriginalJpeg() const { return FJpeg; }

    QWidget* pFeedbackPanel;
    QLabel* lPrivacy;
    QLabel* iScreenCap;
    QRadioButton *rbThought, *rbImprove, *rbBug, *rbWasFeature;
    QTextEdit* eComment;
    QLineEdit* eEmail;
    QCheckBox *cbScreenCap, *cbContact;
    QPushButton* bSend;

    std::function<void(const QString&, int)> ShowNote;
    // Closes the drop-down that shows the panel.
    std::function<void()> ClosePanel;
    QString PrivacyPage;

private:
    TSystemSettings* FSettings;
    std::vector<std::unique_ptr<TFeedbackData>> FFeedbackList;
    TFeedbackData* FFeedback = nullptr;
    QByteArray FJpeg;
    bool FListMade = false;
};
