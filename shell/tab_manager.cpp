#include "shell/tab_manager.h"

#include "core/base/usage_trace.h"
#include "core/project/message_ids.h"
#include "shell/project_manager_form.h"
#include "ui/common/tab_painter.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QVariantMap>

TTabManager::TTabManager(TSystemSettings* Settings, QObject* Owner) : QObject(Owner), FSettings(Settings) {}

TTabManager::~TTabManager() = default;

int TTabManager::AddTab(const QString& Caption, std::unique_ptr<TTabItem> Item, int Tag) {
    if (!FTabBar) return -1;
    if (FHost && Item->Form) FHost->addWidget(Item->Form);
    const int Index = FTabBar->addTab(Caption);
    FTabBar->setTabData(Index, QVariantMap{{QStringLiteral("ID"), Item->ID}, {QStringLiteral("Tag"), Tag}});
    if (Tag == CProjectMgrTag) FTabBar->setTabButton(Index, QTabBar::RightSide, nullptr);
    // The painter sizes tabs by their tags.
    if (auto* Painter = qobject_cast<TTabBarPainter*>(FTabBar)) Painter->Relayout();
    FItems.push_back(std::move(Item));
    return Index;
}

TfProjectManager* TTabManager::CreateProjectManagerTab() {
    AddTrace(2001);
    if (FProjectManager) return FProjectManager;
    auto Item = std::make_unique<TTabItem>();
    Item->ID = 0;
    Item->TabKind = CProjectMgrKind;
    FProjectManager = new TfProjectManager(this, FSettings);
    Item->Form = FProjectManager;
    const int Index = AddTab(QStringLiteral("Project Manager"), std::move(Item), CProjectMgrTag);
    if (FTabBar && FTabBar->count() > 1) FTabBar->moveTab(Index, 0);
    if (FHost) FHost->setCurrentWidget(FProjectManager);
    return FProjectManager;
}

int TTabManager::OpenStubTab(const QString& Caption) {
    AddTrace(2002);
    if (!FTabBar) return -1;
    for (int I = 0; I < FTabBar->count(); ++I)
        if (FTabBar->tabText(I) == Caption && TagOf(FTabBar, I) != CProjectMgrTag) {
            FTabBar->setCurrentIndex(I);
            return I;
        }
    auto Item = std::make_unique<TTabItem>();
    Item->ID = FNextID++;
    Item->TabKind = CStubKind;
    auto* Page = new QLabel(Caption + QStringLiteral(" is not built yet."));
    Page->setAlignment(Qt::AlignCenter);
    Page->setObjectName(QStringLiteral("StubTab"));
    Item->Form = Page;
    const int Index = AddTab(Caption, std::move(Item), 0);
    FTabBar->setCurrentIndex(Index);
    return Index;
}

TTabItem* TTabManager::ItemAt(int Index) const {
    if (!FTabBar || Index < 0 || Index >= FTabBar->count()) return nullptr;
    const int ID = IDOf(FTabBar, Index);
    for (const auto& I : FItems)
        if (I->ID == ID) return I.get();
    return nullptr;
}

int TTabManager::IndexOfID(int ID) const {
    if (!FTabBar) return -1;
    for (int I = 0; I < FTabBar->count(); ++I)
        if (IDOf(FTabBar, I) == ID) return I;
    return -1;
}

int TTabManager::TagOf(const QTabBar* TabBar, int Index) {
    return TabBar->tabData(Index).toMap().value(QStringLiteral("Tag")).toInt();
}

int TTabManager::IDOf(const QTabBar* TabBar, int Index) {
    return TabBar->tabData(Index).toMap().value(QStringLiteral("ID"), -1).toInt();
}

bool TTabManager::RequestCloseTab(int Index) {
    const TTabItem* Item = ItemAt(Index);
    return !Item || !Item->CanClose || Item->CanClose();
}

void TTabManager::InternalCloseTab(int Index) {
    TTabItem* Item = ItemAt(Index);
    if (!Item) return;
    FTabBar->removeTab(Index);
    if (Item->Form) {
        if (Item->Form == FProjectManager) FProjectManager = nullptr;
        Item->Form->deleteLater();
    }
    for (auto It = FItems.begin(); It != FItems.end(); ++It)
        if (It->get() == Item) {
            FItems.erase(It);
            break;
        }
}

void TTabManager::UpdateTabDetail(int /*FromID*/, int ToID) {
    ++FUpdateCount;
    const int Index = IndexOfID(ToID);
    const TTabItem* Item = ItemAt(Index);
    if (!Item || !Item->Form) return;
    if (FHost) FHost->setCurrentWidget(Item->Form);
    // The tab's form takes the focus.
    if (auto* Receiver = dynamic_cast<TMessageReceiver*>(Item->Form)) {
        TMessageRec M = MakeMessageRec(ZM_TabActivated, 0, 0);
        Receiver->HandleMessage(M);
    }
}

void TTabManager::ShowStartupAlerts(const std::function<void(const QString&)>& Show) {
    for (const QString& A : FStartupAlerts) {
        FShownAlerts.append(A);
        if (Show) Show(A);
    }
    FStartupAlerts.clear();
}
