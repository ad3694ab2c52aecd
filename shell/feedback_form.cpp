#include "shell/feedback_form.h"

#include "core/base/usage_trace.h"
#include "core/project/message_bus.h"
#include "core/project/message_ids.h"
#include "core/settings/system_settings.h"
#include "shell/web/web_access.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

TfGeneral::TfGeneral(TSystemSettings* Settings, QWidget* Parent) : QWidget(Parent), FSettings(Settings) {
    setObjectName(QStringLiteral("fGeneral"));
    setWindowTitle(QStringLiteral("General"));
    pFeedbackPanel = new QWidget(this);
    pFeedbackPanel->setObjectName(QStringLiteral("pFeedbackPanel"));
    pFeedbackPanel->resize(420, 420);
    auto* Title = new QLabel(QStringLiteral("Feedback"), pFeedbackPanel);
    QFont F = Title->font();
    F.setBold(true);
    Title->setFont(F);
    lPrivacy = new QLabel(QStringLiteral("<a href=\"privacy\">Privacy Information</a>"), pFeedbackPanel);
    lPrivacy->setObjectName(QStringLiteral("lPrivacy"));
    connect(lPrivacy, &QLabel::linkActivated, this, [this] {
        if (!PrivacyPage.isEmpty()) QDesktopServices::openUrl(QUrl::fromUserInput(PrivacyPage));
    });
    auto* Intro = new QLabel(QStringLiteral("Your feedback is invaluable to us for product improvement. If asked we "
                                            "will do our best to contact you."),
                             pFeedbackPanel);
    Intro->setWordWrap(true);
    iScreenCap = new QLabel(pFeedbackPanel);
    iScreenCap->setObjectName(QStringLiteral("iScreenCap"));
    iScreenCap->setFixedSize(120, 80);
    iScreenCap->setScaledContents(true);
    rbThought = new QRadioButton(QStringLiteral("Thoughts.."), pFeedbackPanel);
    rbImprove = new QRadioButton(QStringLiteral("Improvement"), pFeedbackPanel);
    rbBug = new QRadioButton(QStringLiteral("Report a bug"), pFeedbackPanel);
    rbWasFeature = new QRadioButton(QStringLiteral("Feature was in V5"), pFeedbackPanel);
    rbThought->setChecked(true);
    eComment = new QTextEdit(pFeedbackPanel);
    eComment->setObjectName(QStringLiteral("eComment"));
    eEmail = new QLineEdit(pFeedbackPanel);
    eEmail->setObjectName(QStringLiteral("eEmail"));
    cbScreenCap = new QCheckBox(QStringLiteral("Include Screen Capture"), pFeedbackPanel);
    cbContact = new QCheckBox(QStringLiteral("Please contact me"), pFeedbackPanel);
    bSend = new QPushButton(QStringLiteral("Send"), pFeedbackPanel);
    bSend->setObjectName(QStringLiteral("bSend"));
    connect(bSend, &QPushButton::clicked, this, &TfGeneral::bSendClick);

    auto* Main = new QVBoxLayout(pFeedbackPanel);
    auto* Head = new QHBoxLayout;
    Head->addWidget(Title);
    Head->addStretch(1);
    Head->addWidget(lPrivacy);
    Main->addLayout(Head);
    Main->addWidget(Intro);
    auto* Kinds = new QHBoxLayout;
    auto* Radios = new QVBoxLayout;
    for (QRadioButton* R : {rbThought, rbImprove, rbBug, rbWasFeature})
        Radios->addWidget(R);
    Kinds->addLayout(Radios, 1);
    Kinds->addWidget(iScreenCap);
    Main->addLayout(Kinds);
    Main->addWidget(eComment, 1);
    Main->addWidget(eEmail);
    Main->addWidget(cbScreenCap);
    Main->addWidget(cbContact);
    Main->addWidget(bSend, 0, Qt::AlignRight);
}

TfGeneral::~TfGeneral() = default;

void TfGeneral::LoadFeedback(const QImage& Picture) {
    AddTrace(6805);
    if (FListMade) {
        for (const auto& R : FFeedbackList)
            if (!R->Sent) {
                FFeedback = R.get();
                break;
            }
    } else {
        FListMade = true;
        auto R = std::make_unique<TFeedbackData>();
        R->AllowContact = FSettings && FSettings->ReadFBContactAllowed();
        R->Email = FSettings ? FSettings->ReadFBEmail() : QString();
        cbContact->setChecked(R->AllowContact);
        eEmail->setText(R->Email);
        FFeedback = R.get();
        FFeedbackList.push_back(std::move(R));
    }
    FJpeg.clear();
    QBuffer Buffer(&FJpeg);
    Buffer.open(QIODevice::WriteOnly);
    Picture.save(&Buffer, "JPG", 10);
    iScreenCap->setPixmap(QPixmap::fromImage(Picture));
}

void TfGeneral::bSendClick() {
    AddTrace(6801);
    if (!FFeedback) return;
    if (eComment->toPlainText().trimmed().isEmpty()) {
        if (ShowNote) ShowNote(QStringLiteral("Please enter some feedback"), 10000);
        return;
    }
    FFeedback->Comment = eComment->toPlainText();
    FFeedback->Email = eEmail->text();
    FFeedback->AllowContact = cbContact->isChecked();
    FFeedback->SendImage = cbScreenCap->isChecked();
    FFeedback->Sent = false;
    FFeedback->FeedBackType = rbThought->isChecked()      ? 1
                              : rbImprove->isChecked()    ? 2
                              : rbBug->isChecked()        ? 3
                              : rbWasFeature->isChecked() ? 4
                                                          : 0;
    FFeedback->ScreenCap.clear();
    if (cbScreenCap->isChecked()) FFeedback->ScreenCap = QString::fromLatin1(FJpeg.toHex());
    PostToAllForms(MakeMessageRec(ZM_SendFeedback, 0, 0));
    eComment->clear();
    rbThought->setChecked(true);
    cbScreenCap->setChecked(false);
    cbContact->setChecked(false);
    if (ClosePanel) ClosePanel();
}

void TfGeneral::pFeedbackPanelClose() {
    if (!FSettings) return;
    FSettings->WriteFBContactAllowed(cbContact->isChecked());
    FSettings->WriteFBEmail(eEmail->text());
}
