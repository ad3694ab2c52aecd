#include "shell/master_form.h"

#include "core/base/errors.h"
#include "core/base/usage_trace.h"
#include "core/project/closing_flags.h"
#include "core/project/message_ids.h"
#include "core/project/process_events.h"
#include "core/project/project_list.h"
#include "core/project/save_queue.h"
#include "core/settings/project_groups.h"
#include "core/settings/system_settings.h"
#include "shell/error_form.h"
#include "shell/feedback_form.h"
#include "shell/project_manager_form.h"
#include "shell/reg_details.h"
#include "shell/small_forms.h"
#include "shell/sys_settings_form.h"
#include "shell/tab_manager.h"
#include "shell/user_prompt.h"
#include "shell/web/web_access.h"
#include "shell/window_placement.h"
#include "widgets/control_helpers.h"
#include "widgets/dimmer.h"
#include "widgets/drop_down.h"
#include "widgets/img_mgr.h"
#include "widgets/msg_dialog.h"
#include "widgets/new_button.h"
#include "widgets/notes.h"
#include "widgets/tab_painter.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>

namespace {

constexpr int CTabRowHeight = 33;

void ToStdErr(const QString& Text) {
    std::fprintf(stderr, "%s\n", Text.toLocal8Bit().constData());
}

TNewButton* MakeButton(QWidget* Parent, const QString& Name, const QString& Picture, const QString& Hint) {
    auto* B = new TNewButton(QString(), Parent);
    B->setObjectName(Name);
    B->SetGlyph(TfImgMgr::Instance().Picture(Picture));
    B->SetAutoShowGray(true);
    B->setToolTip(Hint);
    B->setFixedSize(26, 24);
    B->setFocusPolicy(Qt::NoFocus);
    return B;
}

TGroupColor Flat(const QColor& Face, const QColor& Border) {
    return TGroupColor(Face, Face, Face, Face, 0, Border);
}

} // namespace

TfMaster::TfMaster(IUserPrompt* Prompt, QWidget* Parent)
    : QWidget(Parent), TMessageReceiver(QStringLiteral("fMaster")), FPrompt(Prompt),
      FErrorHandler(TErrorHandlerHooks{}) {
    AddTrace(101);
    setObjectName(QStringLiteral("fMaster"));
    setWindowTitle(QStringLiteral("SQL Zelvo"));
    setMinimumSize(875, 650);
    SetThreadClosing(false);
    SetThreadCloseRequested(false);
    SetProgramClosing(false);
    // Edited projects wait here for the project manager's background saver.
    FOwnsSaveQueue = !SaveQueue();
    CreateSaveQueue();

    gpTabPanel = new QFrame(this);
    gpTabPanel->setObjectName(QStringLiteral("gpTabPanel"));
    gpTabPanel->setFixedHeight(CTabRowHeight);
    gpTabPanel->setStyleSheet(QStringLiteral(
        "#gpTabPanel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f8fc, stop:0.5 #dbe7f5, "
        "stop:0.51 #c9daef, stop:1 #b7cbe6); border-bottom: 1px solid #7f9db9; }"));
    tbMaster = new TTabBarPainter(gpTabPanel);
    tbMaster->setObjectName(QStringLiteral("tbMaster"));
    tbMaster->SetBarHeight(CTabRowHeight);
    tbMaster->SetShowCloseButtons(true);
    tbMaster->SetCloseImage(TfImgMgr::Instance().Picture(QStringLiteral("Close")));
    // Green for running projects, orange for running scripts.
    tbMaster->SetTabStateColor(Flat(QColor(120, 200, 110), QColor(40, 130, 40)));
    tbMaster->SetTabState2Color(Flat(QColor(250, 175, 90), QColor(190, 110, 30)));
    bOptions = MakeButton(gpTabPanel, QStringLiteral("bOptions"), QStringLiteral("Options"), QStringLiteral("Options"));
    bHelp = MakeButton(gpTabPanel, QStringLiteral("bHelp"), QStringLiteral("Help"), QStringLiteral("Help"));
    bFeedback = MakeButton(gpTabPanel, QStringLiteral("bFeedback"), QStringLiteral("Feedback"),
                           QStringLiteral("Provide us with feedback"));
    bOptions->setEnabled(false);
    bHelp->setEnabled(false);
    auto* Row = new QHBoxLayout(gpTabPanel);
    Row->setContentsMargins(8, 0, 6, 0);
    Row->setSpacing(4);
    Row->addWidget(tbMaster, 1, Qt::AlignBottom);
    Row->addWidget(bOptions);
    Row->addWidget(bHelp);
    Row->addWidget(bFeedback);

    pAppOptions = new QMenu(this);
    pAppOptions->setObjectName(QStringLiteral("pAppOptions"));
    for (const char* Item : {"Preferences", "Bulk Project Tools", "-", "Check for Updates", "-", "Release Notes",
                             "About", "-", "Move to Default Screen"}) {
        const QString Text = QLatin1String(Item);
        if (Text == QLatin1String("-")) {
            pAppOptions->addSeparator();
            continue;
        }
        pAppOptions->addAction(Text, this, [this, Text]() {
            if (Text == QLatin1String("Move to Default Screen")) {
                bool Moved = true;
                PlaceFormOnMonitor(this, Moved, MonitorUnderMouse());
                return;
            }
            if (Text == QLatin1String("Preferences")) {
                ShowSysSettings();
                return;
            }
            if (Text == QLatin1String("Check for Updates")) {
                CheckForUpdates();
                return;
            }
            if (Text == QLatin1String("Release Notes")) {
                ShowReleaseNotes();
                return;
            }
            if (Text == QLatin1String("About")) {
                ShowAbout();
                return;
            }
            if (Text == QLatin1String("Bulk Project Tools")) {
                AddTrace(178);
                // Every tab closes first: each tab holding work is asked about before any closes.
                if (!AskBeforeClosingAll(QStringLiteral("Bulk Project Tools closes every open tab."),
                                         QStringLiteral("Close them and open the tools?")))
                    return;
                if (CloseAllTabs()) {
                    if (FTabMgr) FTabMgr->ForgetCloseAnswers();
                    return;
                }
                TProjectManagerForm* PM = FTabMgr ? FTabMgr->ProjectManager() : nullptr;
                if (PM) PM->ShowBulkTools();
            }
        });
    }

    pBasePanel = new QFrame(this);
    pBasePanel->setObjectName(QStringLiteral("pBasePanel"));
    auto* BaseLayout = new QVBoxLayout(pBasePanel);
    BaseLayout->setContentsMargins(0, 0, 0, 0);
    FTabHost = new QStackedWidget(pBasePanel);
    FBaseCaption = new QLabel(FTabHost);
    FBaseCaption->setAlignment(Qt::AlignCenter);
    FTabHost->addWidget(FBaseCaption);
    BaseLayout->addWidget(FTabHost);

    auto* Main = new QVBoxLayout(this);
    Main->setContentsMargins(0, 0, 0, 0);
    Main->setSpacing(0);
    Main->addWidget(gpTabPanel);
    Main->addWidget(pBasePanel, 1);

    SetNoteMainForm(this, gpTabPanel);

    TabListTimer = new QTimer(this);
    TabListTimer->setInterval(15);
    connect(TabListTimer, &QTimer::timeout, this, &TfMaster::TabListTimerTick);

    connect(bOptions, &QPushButton::clicked, this, &TfMaster::bOptionsClick);
    connect(bHelp, &QPushButton::clicked, this, &TfMaster::bHelpClick);
    connect(bFeedback, &QPushButton::clicked, this, &TfMaster::bFeedbackClick);
    connect(tbMaster, &QTabBar::currentChanged, this, &TfMaster::tbMasterTabSelected);
    connect(tbMaster, &QTabBar::tabCloseRequested, this, [this](int Index) {
        if (tbMasterTabCloseQuery(Index)) tbMasterTabClosed(Index);
    });
    connect(tbMaster, &QTabBar::tabMoved, this, [this](int From, int To) {
        // The project manager tab stays first.
        if (FReverting || (From != 0 && To != 0)) return;
        FReverting = true;
        tbMaster->moveTab(To, From);
        FReverting = false;
    });
    qApp->installEventFilter(this);

    TErrorHandlerHooks H;
    H.Now = [] { return NowAsDays(); };
    H.Closing = [this] { return FDestroying || ThreadClosing(); };
    H.ShowBox = [this](const QString& Text) {
        if (QuietMode() || !FPrompt)
            ToStdErr(Text);
        else
            FPrompt->ShowMessage(Text);
    };
    // The handler's notes are errors (the clipboard's).
    H.ShowNote = [this](const QString& Text, int Ms) { ShowNote(Text, Ms, nkError); };
    H.HaveReporter = [this] { return FRegDetail != nullptr; };
    H.SendError = [this](const QString& Msg, int ID, bool Contact, const QString& Email) {
        if (FRegDetail) FRegDetail->SendError(Msg, ID, Contact, Email);
    };
    H.ShowErrorForm = [this](const QString& Text) {
        if (QuietMode()) {
            ToStdErr(Text);
            SetReportingError(false);
            return;
        }
        auto* Form = new TfError;
        Form->RegDetail = FRegDetail.get();
        Form->OnErrDone = [this](TfError* F) {
            FErrorHandler.ErrorFormDone(F->mError->toPlainText(), F->cbTell->isChecked(), F->eEmail->text());
            F->close();
        };
        Form->Load(Text);
        Form->show();
    };
    H.SetNextCheck = [this](double Now) {
        if (FSettings) FSettings->WriteNextCheck(Now);
    };
    H.Terminate = [this](int Code) { Terminate(Code); };
    FErrorHandler = TErrorHandler(std::move(H));
}

TfMaster::~TfMaster() {
    AddTrace(102);
    FDestroying = true;
    SetDestroying();
    qApp->removeEventFilter(this);
    TabListTimer->stop();
    // An open settings dialog still names the application details.
    qDeleteAll(findChildren<TfSysSettings*>());
    if (NoteMainForm() == this) SetNoteMainForm(nullptr);
    FTabMgr.reset();
    // The tab forms, the project manager among them, read the settings while they go.
    delete pBasePanel;
    pBasePanel = nullptr;
    // The project manager has written what was queued.
    if (FOwnsSaveQueue) FreeSaveQueue();
    FRegDetail.reset();
    FSettings.reset();
}

void TfMaster::BaseConfig(std::unique_ptr<TSystemSettings> Settings, std::unique_ptr<TRegDetails> RegDetail) {
    AddTrace(132);
    FSettings = std::move(Settings);
    FRegDetail = std::move(RegDetail);
    try {
        if (FRegDetail) {
            FRegDetail->LoadFolderDetails();
            // A settings file read later replaces them.
            FRegDetail->WriteDefaultFolders(*FSettings);
        }
        const QScreen* S = screen() ? screen() : QGuiApplication::primaryScreen();
        if (S) FSettings->MBounds = DefaultBounds(S->availableGeometry());
    } catch (const std::exception&) {
        PostSilentError(QStringLiteral("Program Folders"), std::current_exception());
    }
    SetHideTransitions(FSettings->ReadHideTrans());
}

void TfMaster::SetTabManager(std::unique_ptr<TTabManager> Manager) {
    FTabMgr = std::move(Manager);
    if (!FTabMgr) return;
    FTabMgr->SetMainTabBar(tbMaster);
    FTabMgr->SetTabHost(FTabHost);
    FTabMgr->SetMasterActionMan(this);
    FTabMgr->Terminate = [this](int Code) { Terminate(Code); };
    FTabMgr->CloseAllTabs = [this] { return CloseAllTabs(); };
    FTabMgr->RequestClose = [this](int Code) { return RequestClose(Code); };
    FTabMgr->ShowNote = [this](const QString& Text, int Ms, TNoteKind Kind) { ShowNote(Text, Ms, Kind); };
    FTabMgr->MakerAddress = [this](const QString& Name) {
        return FRegDetail ? FRegDetail->MakerAddress(Name) : QString();
    };
}

void TfMaster::ShowMainWindow() {
    AddTrace(107);
    if (!FSettings) {
        show();
        return;
    }
    bool Moved = true;
    PlaceFormOnMonitor(this, Moved, FSettings->ReadMonitorPlacement());
    setGeometry(StoredBoundsRect(FSettings->MBounds, FSettings->ReadMonitorPlacement(), ScreenMonitors(), geometry()));
    // The restored geometry is set before maximising, so a later restore lands there.
    if (FSettings->ReadIsMaximised())
        showMaximized();
    else
        show();
}

void TfMaster::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    // Offscreen and some window managers never activate a window: the first show stands for the first activation.
    if (!FirstTimeActions) return;
    AddTrace(116);
    SetBaseCaption(QStringLiteral("Preparing Project Manager..."));
    PostToSelf(ZM_StartUp);
    FirstTimeActions = false;
}

void TfMaster::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    AddTrace(104);
    if (!FirstTimeActions) PostToAllForms(MakeMessageRec(ZM_MainResized, 0, 0));
}

void TfMaster::PostToSelf(int Msg, qintptr WParam, qintptr LParam) {
    QMetaObject::invokeMethod(
        this,
        [this, Msg, WParam, LParam]() {
            TMessageRec M = MakeMessageRec(Msg, WParam, LParam);
            HandleMessage(M);
        },
        Qt::QueuedConnection);
}

void TfMaster::HandleMessage(TMessageRec& Message) {
    if (FDestroying) return;
    try {
        switch (Message.Msg) {
        case ZM_SaveSettings:
            SaveSystemSettings(Message.WParam);
            break;
        case ZM_StartUp:
            SZStartUp();
            break;
        case ZM_StartProjectMgr:
            StartProjectMgr();
            break;
        case ZM_ShowAlerts:
            ShowAlerts();
            break;
        case ZM_SendFeedback:
            AddTrace(120);
            SendFeedback();
            break;
        case ZM_ShowNote:
            ShowNote(Message.Text, 12000);
            break;
        case ZM_WebReturned:
            AddTrace(128);
            WebReturned(Message);
            break;
        case ZM_BetaDone:
            AddTrace(133);
            break;
        case ZM_Error:
            if (Message.Error) FErrorHandler.HandleErr(*Message.Error);
            break;
        case ZM_ClearErrTab:
            if (FTabMgr) FTabMgr->ClearKillList();
            break;
        case ZM_ChangeAppEv:
            break;
        case ZM_CloseAllTabs:
            CloseAllTabs();
            break;
        default:
            break;
        }
    } catch (const std::exception&) {
        FErrorHandler.GenericError(ExceptionText(std::current_exception()));
    }
}

void TfMaster::HandleError(const QString& Text) {
    FErrorHandler.GenericError(Text);
}

void TfMaster::SetBaseCaption(const QString& Text) {
    FBaseCaption->setText(Text);
}

QString TfMaster::BaseCaption() const {
    return FBaseCaption->text();
}

void TfMaster::ShowNote(const QString& Text, int Ms, TNoteKind Kind) {
    if (QuietMode()) return;
    FShownNotes.append(Text);
    ShowNoteMsg(this, Text, QPixmap(), Ms, true, Kind);
}

void TfMaster::ShowAlert(const QString& Text, TNoteKind Kind) {
    if (QuietMode())
        ToStdErr(Text);
    else
        ShowNote(Text, 10000, Kind);
}

TfSysSettings* TfMaster::ShowSysSettings() {
    auto* Dialog = new TfSysSettings(FSettings.get(), FPrompt, this);
    Dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Its notes are the folders it could not use.
    Dialog->ShowNote = [this](const QString& Text, int Ms) { ShowNote(Text, Ms, nkError); };
    Dialog->Load(FRegDetail.get());
    Dialog->setWindowModality(Qt::WindowModal);
    Dialog->show();
    return Dialog;
}

void TfMaster::CheckForUpdates() {
    if (!FRegDetail || !FRegDetail->WebServiceConfigured()) {
        ShowNote(QStringLiteral("Check for updates is not set up: no web service is configured"), 10000, nkInfo);
        return;
    }
    FVersionCheckPending = FRegDetail->SendVersionCheck(this) || FVersionCheckPending;
}

void TfMaster::StartBackgroundUpdateCheck() {
    AddTrace(147);
    if (!FRegDetail || !FRegDetail->WebServiceConfigured()) return;
    FRunningBackgroundCheck = true;
    if (FRegDetail->SendVersionCheck(this))
        FVersionCheckPending = true;
    else
        FRunningBackgroundCheck = false;
    FSettings->WriteNextCheck(std::floor(NowAsDays()) + 1);
}

void TfMaster::WebReturned(const TMessageRec& Message) {
    if (Message.WParam == -watFeedback || Message.WParam == watFeedback) {
        ShowNote(Message.Text, 10000, Message.WParam < 0 ? nkError : nkResult);
        bFeedback->setToolTip(QStringLiteral("Provide us with feedback"));
        return;
    }
    if ((Message.WParam != watVerCheck && Message.WParam != -watVerCheck) || !FVersionCheckPending) return;
    if (Message.WParam < 0) {
        ShowNote(QStringLiteral("Check for updates failed. Try visiting ") + FRegDetail->WebServiceAddress(), 10000,
                 nkError);
    } else {
        QString Msg;
        TRegDetails::IsNewVersionAvailable(Message.Text, Msg);
        if (!FRunningBackgroundCheck || !Msg.startsWith(QLatin1String("confirmed this is the latest version."))) {
            if (FRunningBackgroundCheck) FSettings->WriteNextCheck(std::floor(NowAsDays()) + 7);
            Msg = QStringLiteral("Just received the latest update info and \r\n") + Msg;
            Msg.replace(QRegularExpression(QStringLiteral("<br>"), QRegularExpression::CaseInsensitiveOption),
                        QStringLiteral("\r\n"));
            ShowNote(Msg, 10000, nkInfo);
        }
    }
    FVersionCheckPending = false;
    FRunningBackgroundCheck = false;
}

void TfMaster::Terminate(int Code) {
    FExitCode = Code;
    FForceClose = true;
    if (isVisible()) {
        close();
        return;
    }
    // A hidden window gets no close event of its own.
    if (FClosed) return;
    FClosed = true;
    SetProgramClosing(true);
    SetThreadClosing(true);
    if (OnClosed) OnClosed(FExitCode);
}

void TfMaster::SaveSystemSettings(qintptr WParam) {
    AddTrace(117);
    if (FirstTimeActions || !FSettings) return;
    if (WParam == 99) return;
    const QRect R = isMaximized() ? normalGeometry() : geometry();
    FSettings->WriteIsMaximised(isMaximized());
    FSettings->MBounds = {R.left(), R.top(), R.width(), R.height()};
    FSettings->WriteMonitorPlacement(MonitorOfWidget(this));
    FSettings->Save();
    if (WParam != 1 && WParam != 2) return;
    // The project folder changed: the open tabs belong to the old one.
    TProjectManagerForm* PM = FTabMgr ? FTabMgr->ProjectManager() : nullptr;
    if (!PM) return;
    if (CloseOtherTabs()) {
        ShowNote(QStringLiteral("One or more tabs is still open and cannot be closed at the moment. The System "
                                "Settings change has not been automatically refreshed. Restart SQL Zelvo."),
                 10000, nkWarning);
        return;
    }
    PM->ResetProjectList();
    PM->LoadList(IncludeTrailingPathDelimiter(FSettings->ReadProjectFolder()) + FSettings->ReadProjectListFilename());
    if (WParam == 1 && FPrompt &&
        FPrompt->Confirm(QStringLiteral("Update the project list to use your new project folder path ?")))
        PM->ChangePathforProjectList();
}

bool TfMaster::CloseOtherTabs() {
    QList<int> Refused;
    int Index = tbMaster->count() - 1;
    while (Index >= 1) {
        const int ID = TTabManager::IDOf(tbMaster, Index);
        if (Refused.contains(ID)) {
            --Index;
        } else if (tbMasterTabCloseQuery(Index)) {
            tbMasterTabClosed(Index);
            // Closing a tab can close its associated tabs: start again from the last.
            Index = tbMaster->count() - 1;
        } else {
            Refused.append(ID);
            --Index;
        }
    }
    return !Refused.isEmpty();
}

void TfMaster::SZStartUp() {
    AddTrace(118);
    const QString Folder = FSettings->ReadProjectFolder();
    if (!QDir(Folder).exists()) {
        if (!QDir().mkpath(Folder)) {
            const QString Why = QStringLiteral("The project files folder %1 cannot be created.").arg(Folder);
            // A quiet run without its home has nothing to run and nobody to ask: it ends now and says why.
            if (AutomationMode() && QuietMode()) {
                ToStdErr(Why);
                Terminate(-1);
                return;
            }
            throw EZelvoError(Why);
        }
        // A first start makes it: that is news, not an error.
        if (FTabMgr) FTabMgr->AddStartupAlert(QStringLiteral("Created the project folder %1").arg(Folder), nkInfo);
    }
    // Reports and scripts go below it; a report cannot be written without its folder.
    for (const QString& Output : {FSettings->ReadReportfolder(), FSettings->ReadScriptfolder()})
        if (!Output.isEmpty()) QDir().mkpath(Output);
    // The machine settings name the folder from the first start on, as the configurator would have.
    if (FRegDetail && !FRegDetail->StoreFileName().isEmpty() && !FRegDetail->RecordProjectFolder(Folder) && FTabMgr)
        FTabMgr->AddStartupAlert(
            QStringLiteral("The machine settings %1 cannot be written").arg(FRegDetail->StoreFileName()), nkWarning);
    repaint();
    FTimerEnabled = true;
    PostToSelf(ZM_StartProjectMgr);
    if (FSettings->ReadShowStartupNotice() && !AutomationMode()) {
        if (FSettings->ReadStartupMsgState() <= 0) {
            FSettings->WriteAutoJumpToRun(FPrompt->Confirm(QStringLiteral(
                "A new global option is available to auto switch to the new running project tab.\r\nThis feature "
                "can be configured in Global Options/Preferences.\r\n\r\nSwitch this feature on ?")));
            FSettings->WriteStartupMsgState(1);
            // Kept as given: a window started meanwhile does not ask again.
            FSettings->SaveValues({QStringLiteral("AutoJumpToRun"), QStringLiteral("StartupMsgState")});
        }
        if (FSettings->ReadStartupMsgState() == 1) {
            FSettings->WriteAllowTabMove(FPrompt->Confirm(QStringLiteral(
                "An option is available to allow dragging tabs to a new position.\r\nThis feature can be "
                "configured in Global Options/Preferences.\r\n\r\nSwitch this feature on ?")));
            FSettings->WriteStartupMsgState(2);
            FSettings->SaveValues({QStringLiteral("AllowTabMove"), QStringLiteral("StartupMsgState")});
        }
        FSettings->WriteShowStartupNotice(false);
        FSettings->SaveValues({QStringLiteral("ShowStartupNotice")});
    }
    tbMaster->setMovable(FSettings->ReadAllowTabMove());
}

void TfMaster::StartProjectMgr() {
    if (FStartedPM || !FTabMgr) return;
    FStartedPM = true;
    bOptions->setEnabled(true);
    bHelp->setEnabled(true);
    if (FSettings->ReadAutoUpdateCheck() && NowAsDays() > FSettings->ReadNextCheck() && !AutomationMode())
        StartBackgroundUpdateCheck();
    TProjectManagerForm* PM = FTabMgr->CreateProjectManagerTab();
    if (PM) {
        PM->ShowNote = [this](const QString& Text, int Ms, TNoteKind Kind) { ShowNote(Text, Ms, Kind); };
        PM->ShowAtClose = [this](const QString& Text) {
            if (FPrompt) FPrompt->ShowMessage(Text);
        };
        PM->Terminate = [this](int Code) { Terminate(Code); };
        PM->SendEmail = [this, PM](const TEmail& Email) {
            if (FRegDetail && FSettings) FRegDetail->SendEmail(PM, Email, *FSettings);
        };
    }
    LastSelTab = 0;
    PushTabHistory(0);
    FSelectedIndex = tbMaster->currentIndex();
    SetBaseCaption(QString());
    PostToSelf(ZM_ShowAlerts);
}

void TfMaster::ShowAlerts() {
    AddTrace(119);
    CheckLowRes(true);
    if (FTabMgr) FTabMgr->ShowStartupAlerts([this](const QString& Text, TNoteKind Kind) { ShowAlert(Text, Kind); });
    setWindowTitle(TRegDetails::GetProductName(false).replace(QLatin1String("&&"), QLatin1String("&")));
    TProjectManagerForm* PM = FTabMgr ? FTabMgr->ProjectManager() : nullptr;
    if (!PM) return;
    if (AutomationMode()) {
        if (IsKeyDown(Qt::Key_Home)) {
            // Held Home skips the runs; a hidden run would then wait for ever.
            if (QuietMode()) {
                ToStdErr(QStringLiteral("The Home key was held down: the command-line runs were not started."));
                Terminate(-1);
                return;
            }
        } else {
            PM->GoCmdLine();
        }
        if (QuietMode()) return;
    } else if (PM->ProjectCount() == 0) {
        PM->NewProject();
    }
    PM->LocateLastActive();
}

bool TfMaster::LowColourCheck(int Depth, TSystemSettings* Settings) {
    if (!Settings || Depth > 23 || Settings->NoWarnColor()) return false;
    Settings->WriteNoWarnColor(true);
    return true;
}

bool TfMaster::CheckLowRes(bool WithMsg) {
    AddTrace(139);
    const QScreen* S = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!S || !LowColourCheck(S->depth(), FSettings.get())) return false;
    if (WithMsg)
        ShowNote(QStringLiteral("The current display adapter color setting is not supported. SQL Zelvo will run "
                                "however the graphics will not display as intended"),
                 13000, nkWarning);
    return true;
}

void TfMaster::bOptionsClick() {
    AddTrace(136);
    if (!FTabSelActive || !bOptions->isEnabled()) return;
    pAppOptions->popup(bOptions->mapToGlobal(QPoint(bOptions->width() / 2, bOptions->height())));
}

void TfMaster::bHelpClick() {
    AddTrace(135);
    if (!FTabSelActive || !bHelp->isEnabled()) return;
    PostToProjectManager(MakeMessageRec(ZM_OpenHelp, 0, 0));
}

void TfMaster::bFeedbackClick() {
    AddTrace(134);
    if (!FFeedback) {
        FFeedback = new TfGeneral(FSettings.get(), this);
        FFeedback->hide();
        FFeedback->ShowNote = [this](const QString& Text, int Ms) { ShowNote(Text, Ms, nkWarning); };
        if (FRegDetail) FFeedback->PrivacyPage = FRegDetail->MakerAddress(QStringLiteral("Privacy Page"));
        FFeedbackDrop = new TDropDownPanel(this);
        FFeedbackDrop->setObjectName(QStringLiteral("FBDropDown"));
        FFeedback->ClosePanel = [this] { FFeedbackDrop->ClosePop(true, false); };
        FFeedbackDrop->FOnClose = [this](bool) { FFeedback->pFeedbackPanelClose(); };
    }
    FFeedback->LoadFeedback(grab().toImage());
    FFeedbackDrop->ShowPop(bFeedback, FFeedback->pFeedbackPanel, true);
    FFeedback->eComment->setFocus();
}

void TfMaster::SendFeedback() {
    if (!FFeedback || ProgramClosing() || !FRegDetail) return;
    for (const auto& R : FFeedback->FeedbackList()) {
        if (R->Sent) continue;
        FRegDetail->SendFeedback(
            *R,
            [this](QObject*, qint64 Total, qint64 Current, bool&) {
                if (Total != 0 && Current < Total)
                    bFeedback->setToolTip(QStringLiteral("Sent %1% of feedback data")
                                              .arg(double(Current) / double(Total) * 100, 0, 'f', 0));
            },
            this);
        R->Sent = true;
    }
}

int TfMaster::ShowReleaseNotes() {
    auto* Dialog = new TfReleaseNotes(this);
    Dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    Dialog->Load();
    FTabSelActive = false;
    const int Result = ShowDimModal(QStringLiteral("other"), this, pBasePanel, Dialog);
    FTabSelActive = true;
    delete Dialog;
    return Result;
}

int TfMaster::ShowAbout() {
    AddTrace(130);
    auto* Dialog =
        new TfStartUp(FRegDetail ? FRegDetail->MakerAddress(QStringLiteral("Support Site")) : QString(), this);
    Dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    Dialog->lProductName->setText(TRegDetails::GetProductName(true));
    Dialog->lVersion->setText(TRegDetails::AppVersion());
    FTabSelActive = false;
    const int Result = ShowDimModal(QStringLiteral("startup"), this, pBasePanel, Dialog);
    FTabSelActive = true;
    delete Dialog;
    return Result;
}

int TfMaster::SelectedID() const {
    const int Index = tbMaster->currentIndex();
    return Index < 0 ? -1 : TTabManager::IDOf(tbMaster, Index);
}

void TfMaster::SelectTabID(int ID) {
    if (!FTabMgr) return;
    const int Index = FTabMgr->IndexOfID(ID);
    if (Index >= 0) tbMaster->setCurrentIndex(Index);
}

void TfMaster::PushTabHistory(int ID) {
    if (ID < 0) return;
    FTabHistory.removeAll(ID);
    FTabHistory.prepend(ID);
}

void TfMaster::tbMasterTabSelected(int Index) {
    AddTrace(111);
    if (FReverting || Index < 0) return;
    TabSelecting = false;
    if (ProgramClosing() || ThreadClosing()) return;
    if ((FNoSelect || IsDimModalActive(QString())) && FSelectedIndex >= 0 && FSelectedIndex < tbMaster->count() &&
        FSelectedIndex != Index) {
        // A tab close is under way, or a hosted form waits over a tab: the selection is refused.
        FReverting = true;
        tbMaster->setCurrentIndex(FSelectedIndex);
        FReverting = false;
        return;
    }
    FSelectedIndex = Index;
    try {
        const int ID = TTabManager::IDOf(tbMaster, Index);
        if (FForceTabChange) {
            TabListTimerTick();
        } else {
            TabListLocked = true;
            InternalTabList.append(ID);
            if (FTimerEnabled && !TabListTimer->isActive()) TabListTimer->start();
            if (!FLockTabHistory) PushTabHistory(ID);
        }
    } catch (const std::exception& E) {
        LogSkipped("queuing a tab change", E);
        AddTrace(148);
    }
    TabListLocked = false;
    FForceTabChange = false;
}

void TfMaster::TabListTimerTick() {
    if (FDestroying || ProgramClosing() || TabSelecting || TabListLocked || !FTabMgr) return;
    if (!InternalTabList.isEmpty()) {
        InternalTabList.removeFirst();
        return;
    }
    TabListTimer->stop();
    SetBaseCaption(QStringLiteral("Preparing tab..."));
    const int ID = SelectedID();
    FTabMgr->UpdateTabDetail(LastSelTab, ID);
    LastSelTab = ID;
    SetBaseCaption(QString());
}

bool TfMaster::tbMasterTabCloseQuery(int Index) {
    AddTrace(110);
    if (!FTabSelActive || !FTabMgr) return false;
    try {
        const int ID = TTabManager::IDOf(tbMaster, Index);
        if (ID == 0 && !ThreadCloseRequested()) return false;
        const bool Allowed = FTabMgr->RequestCloseTab(Index);
        if (Allowed) {
            if (!FNoSelect) FNoSelect = true;
            tbMaster->setTabEnabled(Index, false);
        } else if (const TTabItem* Item = FTabMgr->ItemAt(Index); Item && Item->ProjectItem) {
            TMessageRec M = MakeMessageRec(ZM_GotoTab, -int(Item->TabType), Item->ProjectItem->ID);
            SendToProjectManager(M);
        }
        return Allowed;
    } catch (const std::exception&) {
        PostSilentError(QStringLiteral("On Tab Close"), std::current_exception());
        return false;
    }
}

void TfMaster::tbMasterTabClosed(int Index) {
    AddTrace(109);
    try {
        const int ID = TTabManager::IDOf(tbMaster, Index);
        if (LastSelTab == ID) LastSelTab = -1;
        FForceTabChange = true;
        FTabMgr->RemoveFromKillList(ID);
        FTabHistory.removeAll(ID);
        // The removal selects a neighbour, which is processed at once (FForceTabChange) while FNoSelect still holds
        // for other selections; so the flag is cleared first.
        FNoSelect = false;
        // The tabs that go with the closing one close first (each selects its own associate as it goes); then the
        // tab that belongs with this one takes the selection.
        FTabMgr->CloseAssociate(ID);
        FForceTabChange = true;
        FTabMgr->SelectAssociate(ID);
        QCoreApplication::processEvents();
        FForceTabChange = true;
        FTabMgr->InternalCloseTab(FTabMgr->IndexOfID(ID));
        FSelectedIndex = tbMaster->currentIndex();
        FForceTabChange = false;
    } catch (const std::exception&) {
        PostSilentError(QStringLiteral("On Tab Closed"), std::current_exception());
    }
}

bool TfMaster::CloseAllTabs() {
    for (int Pass = 0; Pass < 100 && tbMaster->count() > 1; ++Pass) {
        const int Last = tbMaster->count() - 1;
        if (tbMasterTabCloseQuery(Last)) {
            tbMasterTabClosed(Last);
        } else {
            tbMaster->setCurrentIndex(Last);
            return true;
        }
        QCoreApplication::processEvents();
    }
    return false;
}

void TfMaster::CycleTabs(bool Forward) {
    if (ProgramClosing() || TabListLocked || FTabHistory.size() < 2 || tbMaster->count() < 2) return;
    FLockTabHistory = true;
    const int Current = tbMaster->currentIndex();
    if (!FSettings || !FSettings->ReadTabHistoryAsLastFocus()) {
        const int N = tbMaster->count();
        tbMaster->setCurrentIndex(Forward ? (Current + 1) % N : (Current - 1 + N) % N);
    } else {
        const int SelectedTab = SelectedID();
        const int N = int(FTabHistory.size());
        if (Forward) {
            for (int Step = 0; Step < N; ++Step) {
                FTabHistoryID = (FTabHistoryID + 1) % N;
                if (FTabHistory[FTabHistoryID] != SelectedTab) break;
            }
        } else {
            FTabHistoryID = (FTabHistoryID - 1 + N) % N;
        }
        SelectTabID(FTabHistory[FTabHistoryID]);
    }
    FLockTabHistory = false;
}

bool TfMaster::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() != QEvent::KeyPress && Event->type() != QEvent::KeyRelease) return false;
    auto* W = qobject_cast<QWidget*>(Watched);
    if (!W || W->window() != this) return false;
    auto* K = static_cast<QKeyEvent*>(Event);
    // An unhandled key travels up to the window and passes the filter once per widget: handle it once.
    const TSeenKey Seen{K, K->timestamp(), K->key(), int(K->type())};
    if (Seen == FLastSeenKey) return false;
    FLastSeenKey = Seen;
    if (Event->type() == QEvent::KeyPress)
        FormKeyDown(K);
    else
        FormKeyUp(K);
    const bool Handled = FKeyHandled;
    FKeyHandled = false;
    return Handled;
}

void TfMaster::FormKeyDown(QKeyEvent* Event) {
    AddTrace(103);
    const Qt::KeyboardModifiers M = Event->modifiers();
    const int Key = Event->key();
    if (Key == Qt::Key_Control) FCtrlDown = true;
    bool Handled = true;
    if ((Key == Qt::Key_Tab || Key == Qt::Key_Backtab) && M.testFlag(Qt::ControlModifier)) {
        CycleTabs(Key == Qt::Key_Tab && !M.testFlag(Qt::ShiftModifier));
    } else if (M == Qt::AltModifier && Key >= Qt::Key_0 && Key <= Qt::Key_9) {
        const int Position = Key - Qt::Key_0;
        if (Position < tbMaster->count())
            tbMaster->setCurrentIndex(Position);
        else
            Handled = false;
    } else if (M == Qt::ControlModifier && (Key == Qt::Key_W || Key == Qt::Key_F4)) {
        const int Index = tbMaster->currentIndex();
        if (Index > 0 && tbMasterTabCloseQuery(Index)) tbMasterTabClosed(Index);
    } else if (M == Qt::NoModifier && Key == Qt::Key_F10) {
        bOptionsClick();
    } else if (M == Qt::NoModifier && Key == Qt::Key_F1) {
        bHelpClick();
    } else if (M == Qt::NoModifier && Key == Qt::Key_F11) {
        bFeedbackClick();
    } else if ((M == Qt::NoModifier && Key == Qt::Key_F4) || (M == Qt::ControlModifier && Key == Qt::Key_D)) {
        const TTabItem* Item = FTabMgr ? FTabMgr->ItemAt(tbMaster->currentIndex()) : nullptr;
        auto* R = Item ? dynamic_cast<TMessageReceiver*>(Item->Form) : nullptr;
        const bool Display = Key == Qt::Key_D;
        // The display panel belongs to schema compare projects only.
        if (R && (!Display || (Item->ProjectItem && Item->ProjectItem->ProjectType == ptSchemaCompare))) {
            // The key closes its own panel when that one is down.
            if (HideDropPanels(Item->Form)
                    .contains(Display ? QStringLiteral("bDisplayOptions") : QStringLiteral("bFilter"))) {
                FKeyHandled = true;
                return;
            }
            TMessageRec Msg = MakeMessageRec(Display ? ZM_DisplayOptions : ZM_FilterPanel, 0,
                                             Item->ProjectItem ? Item->ProjectItem->ID : -1);
            R->HandleMessage(Msg);
        } else {
            Handled = !Display;
        }
    } else {
        Handled = false;
    }
    FKeyHandled = Handled;
}

QStringList TfMaster::HideDropPanels(QWidget* Form) {
    QStringList Closed;
    if (!Form) return Closed;
    for (TPanelDropButton* B : Form->findChildren<TPanelDropButton*>())
        if (B->IsPanelVisible()) {
            B->HidePanel();
            Closed << B->objectName();
        }
    return Closed;
}

void TfMaster::FormKeyUp(QKeyEvent* Event) {
    const int Key = Event->key();
    const bool CtrlReleased = Key == Qt::Key_Control;
    if (CtrlReleased) FCtrlDown = false;
    const bool TabWithoutCtrl = Key == Qt::Key_Tab && !Event->modifiers().testFlag(Qt::ControlModifier);
    if ((TabWithoutCtrl || (CtrlReleased && FLastKey == Qt::Key_Tab)) && !ProgramClosing()) {
        PushTabHistory(SelectedID());
        FTabHistoryID = 0;
    }
    FLastKey = Key;
    FKeyHandled = false;
}

bool TfMaster::AskBeforeClosingAll(const QString& Lead, const QString& Ending) {
    return !FTabMgr || FTabMgr->AskBeforeClosingAll([&](const QStringList& Held) {
        return FPrompt &&
               FPrompt->Confirm(
                   QStringLiteral("%1 These tabs hold work that is not saved or not run:\r\n\r\n%2\r\n\r\n%3")
                       .arg(Lead, Held.join(QStringLiteral("\r\n")), Ending));
    });
}

bool TfMaster::FormCloseQuery() {
    AddTrace(106);
    // A quiet run or an exit code end the program whatever the tabs say.
    const bool Forced = FForceClose || (AutomationMode() && QuietMode());
    // A request made while the tabs are being asked is answered by their answers.
    if (TriedShutDown && !Forced) return false;
    TriedShutDown = true;
    SaveSystemSettings(0);
    QCoreApplication::processEvents();
    SetThreadCloseRequested(true);
    // The questions come while the program still runs as before: what arrives meanwhile is handled, and Cancel
    // leaves every tab open.
    const auto CallOff = [this] {
        // A forced close that came while a question waited has ended the program already.
        if (FClosed) return false;
        TriedShutDown = false;
        SetProgramClosing(false);
        SetThreadCloseRequested(false);
        SetBaseCaption(QString());
        if (FTabMgr) FTabMgr->ForgetCloseAnswers();
        return false;
    };
    if (!Forced && !AskBeforeClosingAll(QStringLiteral("SQL Zelvo closes every open tab as it exits."),
                                        QStringLiteral("Close them and exit?")))
        return CallOff();
    // Only a close that goes ahead leaves the tab the user was on: a No to any question keeps the window as it was.
    if (tbMaster->count() > 0) tbMaster->setCurrentIndex(0);
    SetProgramClosing(true);
    SetBaseCaption(QStringLiteral("Closing Application..."));
    if (Forced) {
        SetThreadClosing(true);
        return true;
    }
    // A tab that refuses now (it could not be asked before) keeps the program open, and the next request asks again.
    if (CloseAllTabs()) return CallOff();
    return true;
}

void TfMaster::FormClose() {
    AddTrace(105);
    SetThreadClosing(true);
    SetBaseCaption(QStringLiteral("Closing Application..."));
    if (TProjectManagerForm* PM = FTabMgr ? FTabMgr->ProjectManager() : nullptr) PM->CloseSave();
    if (FTabMgr) {
        FTabMgr->ClearUnseenTabs();
        if (const TTabItem* First = FTabMgr->ItemAt(0); First && First->Form) First->Form->hide();
    }
    QCoreApplication::processEvents();
    if (FTabMgr && tbMaster->count() == 1) FTabMgr->InternalCloseTab(0);
}

bool TfMaster::RequestClose(int Code) {
    if (FClosed) return true;
    const int Was = FExitCode;
    FExitCode = Code;
    if (isVisible()) {
        close();
    } else if (FormCloseQuery()) {
        FormClose();
        FClosed = true;
        if (OnClosed) OnClosed(FExitCode);
    }
    if (!FClosed) FExitCode = Was;
    return FClosed;
}

void TfMaster::closeEvent(QCloseEvent* Event) {
    if (FClosed) {
        Event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        Event->ignore();
        return;
    }
    FormClose();
    FClosed = true;
    Event->accept();
    if (OnClosed) OnClosed(FExitCode);
}
