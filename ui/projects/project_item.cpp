#include "ui/projects/project_item.h"

#include "core/project/project_list.h"
#include "core/settings/project_groups.h"
#include "ui/projects/project_filter.h"
#include "widgets/drop_down.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStaticText>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr TCardFill StdFill{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
constexpr TCardFill StdFavFill{0xF8FCEB, 0xFFFFFF, 0xFFFFFF, 0xF8FCEB};
constexpr TCardFill OnCompFill{0xEFFEF0, 0xBEFAC2, 0xBEFAC2, 0xEFFEF0};
constexpr TCardFill HotFill{0xF2F8FD, 0xF2F8FD, 0xF2F8FD, 0xF2F8FD};
constexpr TCardFill SelectFill{0xB1D8FE, 0x67B6D3, 0x67B6D3, 0xB1D8FE};
constexpr TCardFill SelectedFill{0xB1D8FE, 0xF4FAFD, 0xDFEEF9, 0xB1D8FE, 0.0};
constexpr TCardFill RunFill{0xA7E379, 0xA7E379, 0xA7E379, 0xA7E379};
constexpr TCardFill ScriptFill{0xFBD17B, 0xFCDB98, 0xFCDB98, 0xFCDB98};
constexpr TCardFill GenScriptFill{0xFFEEFC, 0xFFF9FE, 0xFFF9FE, 0xFFEEFC};
constexpr TCardFill ErrorFill{0xFBF3AE, 0xF1F8FE, 0xEBF4FE, 0xFBF3AE};
constexpr TCardFill GroupFill{0xDFF7FF, 0xDFF7FF, 0xDFF7FF, 0x9FE0FF};
constexpr TCardFill GroupHotFill{0xE2EEEF, 0xE2EEEF, 0xE2EEEF, 0xE2EEEF};
constexpr TCardFill GroupSelectFill{0xB8E2FC, 0xB8E2FC, 0xB8E2FC, 0xB8E2FC, 0.0};

// Darker (Factor above 100) or lighter (below) throughout.
TCardFill Shade(const TCardFill& F, int Factor) {
    const auto S = [Factor](QRgb C) {
        return Factor > 100 ? QColor(C).darker(Factor).rgb() : QColor(C).lighter(200 - Factor).rgb();
    };
    return {S(F.Start), S(F.MidTo), S(F.MidFrom), S(F.End), F.Middle};
}

bool IsError(TItemStatus S) {
    return S >= psMissing && S <= psInternalFail;
}

bool ShowsError(const TProjectListItem& Item) {
    return IsError(Item.ItemStatus) || IsError(Item.DataItemStatus) || Item.ItemStatus == psMsg;
}

const char* SourceHint(SettingsTypes::TConnectType Kind, bool Target) {
    switch (Kind) {
    case SettingsTypes::ctSQLServer:
        return Target ? "SQL Server Target" : "SQL Server Source";
    case SettingsTypes::ctOracle:
        return Target ? "Oracle Target" : "Oracle Source";
    case SettingsTypes::ctMySQL:
        return Target ? "MySQL Target" : "MySQL Source";
    case SettingsTypes::ctSnapshot:
        return Target ? "Snapshot Target" : "Snapshot Source";
    case SettingsTypes::ctBackup:
        return Target ? "Backup Target" : "Backup Source";
    case SettingsTypes::ctFolder:
        return Target ? "Folder Target" : "Folder Source";
    }
    return "";
}

QString KindGlyph(SettingsTypes::TConnectType Kind) {
    switch (Kind) {
    case SettingsTypes::ctSQLServer:
        return QStringLiteral("MS");
    case SettingsTypes::ctOracle:
        return QStringLiteral("OR");
    case SettingsTypes::ctMySQL:
        return QStringLiteral("My");
    default:
        // Snapshot, backup and folder share one image.
        return QStringLiteral("\u25A4");
    }
}

QString RunTime(double Days) {
    return QLocale().toString(DaysToDateTime(Days), QLocale::ShortFormat);
}

QPushButton* PanelButton(QWidget* Panel, QVBoxLayout* Box, const QString& Name, const QString& Caption,
                         const QString& Hint, bool Toggle) {
    auto* B = new QPushButton(Caption, Panel);
    B->setObjectName(Name);
    B->setToolTip(Hint);
    B->setCheckable(Toggle);
    B->setAutoExclusive(false);
    B->setFlat(!Toggle);
    B->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 10px;"));
    Box->addWidget(B);
    return B;
}

QLabel* Heading(QWidget* Panel, QVBoxLayout* Box, const QString& Text, bool Title) {
    auto* L = new QLabel(Text, Panel);
    L->setStyleSheet(Title ? QStringLiteral("font-weight: bold; padding: 4px; color: #1E3A5F;")
                           : QStringLiteral("color: #5A6478; padding: 2px 4px;"));
    Box->addWidget(L);
    return L;
}

} // namespace

QString TfProjectItem::GetShortErrMsg(const QString& Alert) {
    QString S = Alert.trimmed();
    S.remove(QLatin1Char('\r'));
    S.replace(QLatin1Char('\n'), QLatin1Char(' '));
    S.replace(QLatin1String("\\n"), QLatin1String(" "));
    S = S.trimmed();
    return S.section(QLatin1Char('|'), 0, 0).trimmed();
}

QString TfProjectItem::BreakUpdMsg(const QString& Msg) {
    return Msg.section(QLatin1Char('|'), 0, 0).trimmed();
}

QLabel* TfProjectItem::Control(QWidget* Card, const QString& Name, const QString& Hint, bool Clicks) {
    auto* L = new QLabel(Card);
    L->setObjectName(Name);
    L->setToolTip(Hint);
    L->setProperty("clicks", Clicks);
    L->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return L;
}

TfProjectItem::TfProjectItem(TProjectList& List, TProjectGroups& Groups, QWidget* Parent)
    : QWidget(Parent), FList(List), FGroups(Groups) {
    setObjectName(QStringLiteral("fProjectItem"));
    hide();
    gpItem = new QWidget(this);
    gpItem->setObjectName(QStringLiteral("gpItem"));
    // Child order is the hit-test order: the buttons come before the texts and the error strip under them.
    iChecked = Control(gpItem, QStringLiteral("iChecked"),
                       QStringLiteral("Remove this project from the selected projects"), true);
    iUnchecked = Control(gpItem, QStringLiteral("iUnchecked"),
                         QStringLiteral("Add this project to the selected projects"), true);
    iChecked->setText(QStringLiteral("\u2611"));
    iUnchecked->setText(QStringLiteral("\u2610"));
    iAlertClose = Control(gpItem, QStringLiteral("iAlertClose"), QStringLiteral("Clear error message"), true);
    iAlertClose->setText(QStringLiteral("\u2716"));
    iFavourite = Control(gpItem, QStringLiteral("iFavourite"), QString(), true);
    iOnComp = Control(gpItem, QStringLiteral("iOnComp"), QStringLiteral("On Completion events active"), true);
    iOnComp->setText(QStringLiteral("\u2691"));
    iRun = Control(gpItem, QStringLiteral("iRun"), QStringLiteral("Run this project"), true);
    iEdit = Control(gpItem, QStringLiteral("iEdit"), QStringLiteral("Edit this project"), true);
    iDelete =
        Control(gpItem, QStringLiteral("iDelete"),
                QStringLiteral("Delete this project from the list\r\nThe file will remain and can be imported."), true);
    iRun->setText(QStringLiteral("\u25B6"));
    iEdit->setText(QStringLiteral("\u270E"));
    iDelete->setText(QStringLiteral("\u2715"));
    const QString LockHint = QStringLiteral(
        "Click to enter password\r\nPassword was not saved with the project and \r\nmaybe required to connect.");
    iSrcLock = Control(gpItem, QStringLiteral("iSrcLock"), LockHint, true);
    iTgtLock = Control(gpItem, QStringLiteral("iTgtLock"), LockHint, true);
    // Painted as a padlock.
    for (QLabel* L : {iSrcLock, iTgtLock})
        L->setProperty("padlock", true);
    lPause = Control(gpItem, QStringLiteral("lPause"),
                     QStringLiteral("Override data compare selection and select tables to skip"), true);
    lPause->setText(QStringLiteral("Skip"));
    QFont Link = lPause->font();
    Link.setUnderline(true);
    lPause->setFont(Link);
    lProject = Control(gpItem, QStringLiteral("lProject"), QString(), false);
    QFont Bold = lProject->font();
    Bold.setBold(true);
    lProject->setFont(Bold);
    lProjectType = Control(gpItem, QStringLiteral("lProjectType"), QString(), false);
    iProjectType = Control(gpItem, QStringLiteral("iProjectType"), QString(), false);
    iSource = Control(gpItem, QStringLiteral("iSource"), QString(), false);
    iTarget = Control(gpItem, QStringLiteral("iTarget"), QString(), false);
    lSourceServerTitle = Control(gpItem, QStringLiteral("lSourceServerTitle"), QString(), false);
    lSourceDatabaseTitle = Control(gpItem, QStringLiteral("lSourceDatabaseTitle"), QString(), false);
    lTargetServerTitle = Control(gpItem, QStringLiteral("lTargetServerTitle"), QString(), false);
    lTargetDatabaseTitle = Control(gpItem, QStringLiteral("lTargetDatabaseTitle"), QString(), false);
    lSourceServer = Control(gpItem, QStringLiteral("lSourceServer"), QString(), false);
    lSourceDatabase = Control(gpItem, QStringLiteral("lSourceDatabase"), QString(), false);
    lTargetServer = Control(gpItem, QStringLiteral("lTargetServer"), QString(), false);
    lTargetDatabase = Control(gpItem, QStringLiteral("lTargetDatabase"), QString(), false);
    lLastRun = Control(gpItem, QStringLiteral("lLastRun"), QString(), false);
    PG = new QProgressBar(gpItem);
    PG->setObjectName(QStringLiteral("PG"));
    PG->setRange(0, 0);
    iError = Control(gpItem, QStringLiteral("iError"), QString(), false);
    lError = Control(gpItem, QStringLiteral("lError"), QString(), false);
    sError = new QWidget(gpItem);
    sError->setObjectName(QStringLiteral("sError"));
    for (QLabel* L : {iSource, iTarget, iProjectType}) {
        QFont F = L->font();
        F.setBold(true);
        F.setPointSize(qMax(6, F.pointSize() - 2));
        L->setFont(F);
        L->setAlignment(Qt::AlignCenter);
    }
    for (QLabel* L : {iChecked, iUnchecked, iAlertClose, iFavourite, iOnComp, iRun, iEdit, iDelete, iSrcLock, iTgtLock,
                      lPause, iError})
        L->setAlignment(Qt::AlignCenter);
    const auto Colour = [](QLabel* L, QRgb C) {
        QPalette P = L->palette();
        P.setColor(QPalette::WindowText, QColor(C));
        L->setPalette(P);
    };
    for (QLabel* L : {lSourceServerTitle, lSourceDatabaseTitle, lTargetServerTitle, lTargetDatabaseTitle, lProjectType})
        Colour(L, 0x6E788C);
    for (QLabel* L : {iRun, iEdit, iDelete, iChecked, iUnchecked, iSource, iTarget, iProjectType})
        Colour(L, 0x3C5A8C);
    for (QLabel* L : {lProject, lSourceServer, lSourceDatabase, lTargetServer, lTargetDatabase, lLastRun})
        Colour(L, 0x1E2A40);
    Colour(lError, 0xA0140A);
    Colour(iError, 0xC0500A);
    Colour(iAlertClose, 0xA0140A);
    Colour(lPause, 0x1E46A0);
    Colour(iSrcLock, 0xB07000);
    Colour(iTgtLock, 0xB07000);
    Colour(iOnComp, 0x2E8B3A);

    gpGroup = new QWidget(this);
    gpGroup->setObjectName(QStringLiteral("gpGroup"));
    iGroupDown = Control(gpGroup, QStringLiteral("iGroupDown"), QString(), true);
    iGroupUp = Control(gpGroup, QStringLiteral("iGroupUp"), QString(), true);
    iGroupDown->setText(QStringLiteral("\u25BE"));
    iGroupUp->setText(QStringLiteral("\u25B8"));
    iGroupFavourite = Control(gpGroup, QStringLiteral("iGroupFavourite"), QString(), true);
    iGroupRun = Control(gpGroup, QStringLiteral("iGroupRun"), QStringLiteral("Run all projects in this group"), true);
    iGroupUnCheck =
        Control(gpGroup, QStringLiteral("iGroupUnCheck"), QStringLiteral("Deselect all projects in this group"), true);
    iGroupCheck =
        Control(gpGroup, QStringLiteral("iGroupCheck"), QStringLiteral("Select all projects in this group"), true);
    iDeleteGroup =
        Control(gpGroup, QStringLiteral("iDeleteGroup"),
                QStringLiteral("Delete this group and optionally delete all projects within the group"), true);
    iGroupRun->setText(QStringLiteral("\u25B6"));
    iGroupUnCheck->setText(QStringLiteral("\u2610"));
    iGroupCheck->setText(QStringLiteral("\u2611"));
    iDeleteGroup->setText(QStringLiteral("\u2715"));
    lPGLabel = Control(gpGroup, QStringLiteral("lPGLabel"), QString(), false);
    lPGLabel->setText(QStringLiteral("Project Group:"));
    lGroupName = Control(gpGroup, QStringLiteral("lGroupName"), QStringLiteral("Click to edit the group name"), true);
    lGroupName->setFont(Bold);
    for (QLabel* L : {iGroupDown, iGroupUp, iGroupFavourite, iGroupRun, iGroupUnCheck, iGroupCheck, iDeleteGroup}) {
        L->setAlignment(Qt::AlignCenter);
        Colour(L, 0x1E4A78);
    }
    Colour(lPGLabel, 0x4A5A70);
    Colour(lGroupName, 0x1E2D46);

    // The filter panel
    dpFilter = new TDropPanel(this);
    dpFilter->setObjectName(QStringLiteral("dpFilter"));
    dpFilter->setFrameShape(QFrame::Box);
    auto* FB = new QVBoxLayout(dpFilter);
    Heading(dpFilter, FB, QStringLiteral("Project Filter"), true);
    Heading(dpFilter, FB, QStringLiteral("Hide Project Types"), false);
    bHideCompare = PanelButton(dpFilter, FB, QStringLiteral("bHideCompare"), QStringLiteral("Schema Compare"),
                               QStringLiteral("Hide Schema Compare projects"), true);
    bHideSchemaView = PanelButton(dpFilter, FB, QStringLiteral("bHideSchemaView"), QStringLiteral("Schema View"),
                                  QStringLiteral("Hide Schema view projects"), true);
    bHideData = PanelButton(dpFilter, FB, QStringLiteral("bHideData"), QStringLiteral("Data Compare"),
                            QStringLiteral("Hide data compare projects"), true);
    Heading(dpFilter, FB, QStringLiteral("Hide Groups"), false);
    bHideGroups = PanelButton(dpFilter, FB, QStringLiteral("bHideGroups"), QStringLiteral("Project Groups ON"),
                              QStringLiteral("Click to display projects ignoring project grouping"), true);
    Heading(dpFilter, FB, QStringLiteral("Reveal"), false);
    bShowChecked = PanelButton(dpFilter, FB, QStringLiteral("bShowChecked"), QStringLiteral("All Checked Projects"),
                               QStringLiteral("Display only checked projects"), true);
    dpFilter->resize(230, 300);
    dpFilter->hide();

    // The sort panel: one choice at a time
    pSort = new TDropPanel(this);
    pSort->setObjectName(QStringLiteral("pSort"));
    pSort->setFrameShape(QFrame::Box);
    auto* SB = new QVBoxLayout(pSort);
    Heading(pSort, SB, QStringLiteral("Project Sort"), true);
    bByRunDateAsc = PanelButton(pSort, SB, QStringLiteral("bByRunDateAsc"), QStringLiteral("By Run Date Oldest First"),
                                QString(), true);
    bByProjNameAsc =
        PanelButton(pSort, SB, QStringLiteral("bByProjNameAsc"), QStringLiteral("By Name Ascending"), QString(), true);
    bByRunDateDec =
        PanelButton(pSort, SB, QStringLiteral("bByRunDateDec"), QStringLiteral("By Run Date Recent First"),
                    QStringLiteral("Projects that have never run to appear\r\nahead of other projects."), true);
    bByProjNameDec =
        PanelButton(pSort, SB, QStringLiteral("bByProjNameDec"), QStringLiteral("By Name Descending"), QString(), true);
    for (QPushButton* B : {bByRunDateAsc, bByProjNameAsc, bByRunDateDec, bByProjNameDec})
        B->setAutoExclusive(true);
    pSort->resize(230, 170);
    pSort->hide();

    // The run history panel
    dpHistory = new TDropPanel(this);
    dpHistory->setObjectName(QStringLiteral("dpHistory"));
    dpHistory->setFrameShape(QFrame::Box);
    auto* HL = new QVBoxLayout(dpHistory);
    auto* HTop = new QHBoxLayout;
    auto* HTitle = new QLabel(QStringLiteral("Project History"), dpHistory);
    HTitle->setStyleSheet(QStringLiteral("font-weight: bold; padding: 4px; color: #1E3A5F;"));
    HTop->addWidget(HTitle);
    HTop->addStretch();
    const auto Small = [this, HTop](const QString& Name, const QString& Caption, const QString& Hint) {
        auto* B = new QPushButton(Caption, dpHistory);
        B->setObjectName(Name);
        B->setToolTip(Hint);
        HTop->addWidget(B);
        return B;
    };
    bLoadHistory = Small(QStringLiteral("bLoadHistory"), QStringLiteral("Load"),
                         QStringLiteral("Load history list\r\nThis will overwrite the current in memory list"));
    bSaveHistory =
        Small(QStringLiteral("bSaveHistory"), QStringLiteral("Save"), QStringLiteral("Save this history list"));
    bClearList = Small(QStringLiteral("bClearList"), QStringLiteral("Clear"), QStringLiteral("Clear the History list"));
    HL->addLayout(HTop);
    vHistory = new QTreeWidget(dpHistory);
    vHistory->setObjectName(QStringLiteral("vHistory"));
    vHistory->setHeaderLabels({QString(), QStringLiteral("Project"), QStringLiteral("Last Run")});
    vHistory->setRootIsDecorated(false);
    vHistory->setColumnWidth(0, 34);
    vHistory->setColumnWidth(1, 360);
    HL->addWidget(vHistory, 1);
    lNoHistory = new QLabel(QStringLiteral("No History"), vHistory->viewport());
    lNoHistory->setObjectName(QStringLiteral("lNoHistory"));
    lNoHistory->setStyleSheet(QStringLiteral("color: grey;"));
    lNoHistory->hide();
    auto* HB = new QHBoxLayout;
    cbAutoExecHistory = new QCheckBox(QStringLiteral("Auto Deploy"), dpHistory);
    cbAutoExecHistory->setObjectName(QStringLiteral("cbAutoExecHistory"));
    cbAutoExecHistory->setToolTip(QStringLiteral("Automatically generate and run any sync script."));
    bRunHistory = new QPushButton(QStringLiteral("Run"), dpHistory);
    bRunHistory->setObjectName(QStringLiteral("bRunHistory"));
    bRunHistory->setToolTip(QStringLiteral("Run selected project."));
    HB->addWidget(cbAutoExecHistory);
    HB->addStretch();
    HB->addWidget(bRunHistory);
    HL->addLayout(HB);
    dpHistory->resize(640, 360);
    dpHistory->hide();
    SetProjectItemSizes(855);
}

int TfProjectItem::CalcNodeHeight(const TProjectListItem& Item) {
    // Anything but a plain state, the open password editor among them, takes a line under the card, so the card
    // stays whole above it.
    const bool Plain = (Item.ItemStatus == psNone || Item.ItemStatus == psLoadDone) &&
                       (Item.DataItemStatus == psNone || Item.DataItemStatus == psDataCompareDone);
    return Plain ? 54 : 84;
}

void TfProjectItem::PlaceSide(QLabel* Image, QLabel* Lock, QLabel* ServerTitle, QLabel* DbTitle, QLabel* Server,
                              QLabel* Db, int Left, int Width) {
    Image->setGeometry(Left, 6, 18, 20);
    Lock->setGeometry(Left, 28, 18, 20);
    const QString ST = FSizes.Titles ? QStringLiteral("Server:") : QString();
    const QString DT = FSizes.Titles ? QStringLiteral("Database:") : QString();
    ServerTitle->setText(ST);
    DbTitle->setText(DT);
    const QFontMetrics FM(ServerTitle->font());
    const int TitleW = qMax(FM.horizontalAdvance(ST), FM.horizontalAdvance(DT)) + (FSizes.Titles ? 6 : 0);
    const int TitleX = Left + 21;
    ServerTitle->setGeometry(TitleX, 6, TitleW, 20);
    DbTitle->setGeometry(TitleX, 28, TitleW, 20);
    const int ValueX = TitleX + TitleW + 5;
    const int ValueW = qMax(10, Left - 5 + Width - ValueX - 5);
    Server->setGeometry(ValueX, 6, ValueW, 20);
    Db->setGeometry(ValueX, 28, ValueW, 20);
}

int TfProjectItem::CardFontSize(int PixelsPerInch) {
    if (PixelsPerInch == 120) return 9;
    return PixelsPerInch < 120 ? 11 : 8;
}

void TfProjectItem::ConfigPageSize(int PixelsPerInch) {
    const int Size = CardFontSize(PixelsPerInch);
    // Texts only: the glyphs standing in for images keep their own sizes.
    for (QLabel* L : {lProject, lProjectType, lSourceServerTitle, lSourceDatabaseTitle, lTargetServerTitle,
                      lTargetDatabaseTitle, lSourceServer, lSourceDatabase, lTargetServer, lTargetDatabase, lLastRun,
                      lError, lPause, lPGLabel, lGroupName}) {
        QFont F = L->font();
        F.setPointSize(Size);
        L->setFont(F);
    }
    const int Top = Size == 8 ? 5 : Size == 9 ? 3 : -1;
    FNameTop = Top >= 0 ? Top : 5;
    FGroupTop = Top >= 0 ? Top : 4;
    FNameHeight = QFontMetrics(lProject->font()).height() + 3;
    FTexts.clear();
    const int W = width();
    FSizes = TProjItemSizes();
    SetProjectItemSizes(W);
}

void TfProjectItem::SetProjectItemSizes(int Width) {
    if (Width == width() && FSizes.Detail != 0) return;
    FSizes = CalcProjItemSizes(Width);
    resize(Width, 84);
    gpItem->setGeometry(0, 0, Width, 84);
    gpGroup->setGeometry(0, 0, Width, GroupHeight);
    const TProjItemSizes& Z = FSizes;
    const int PX = Z.FirstButtons, DX = PX + Z.Project, AX = DX + Z.Detail, BX = AX + Z.Action;
    iChecked->setGeometry(4, 16, 22, 22);
    iUnchecked->setGeometry(4, 16, 22, 22);
    iFavourite->setGeometry(34, 16, 26, 22);
    iOnComp->setGeometry(34, 36, 26, 16);
    iAlertClose->setGeometry(34, 58, 26, 20);
    lProject->setGeometry(PX + 5, FNameTop, Z.Project - 5, FNameHeight);
    lProjectType->setGeometry(PX + 5, 28, Z.Project - 27, 20);
    iProjectType->setGeometry(PX + Z.Project - 22, 28, 20, 20);
    const int Half = Z.Detail / 2;
    PlaceSide(iSource, iSrcLock, lSourceServerTitle, lSourceDatabaseTitle, lSourceServer, lSourceDatabase, DX + 5,
              Half);
    PlaceSide(iTarget, iTgtLock, lTargetServerTitle, lTargetDatabaseTitle, lTargetServer, lTargetDatabase,
              DX + Half + 5, Half);
    lLastRun->setGeometry(AX + 5, 0, Z.Action - 5, 54);
    PG->setGeometry(AX + 5, 30, Z.Action - 50, 10);
    lPause->setGeometry(AX + Z.Action - 42, 24, 40, 20);
    iRun->setGeometry(BX, 16, 28, 22);
    iEdit->setGeometry(BX + 28, 16, 28, 22);
    iDelete->setGeometry(BX + 56, 16, Z.ActionButtons - 56, 22);
    sError->setGeometry(PX, 54, Width - PX, 30);
    iError->setGeometry(PX + 5, 58, 18, 20);
    lError->setGeometry(PX + 27, 58, Width - PX - 32, 20);

    iGroupDown->setGeometry(4, 4, 20, 22);
    iGroupUp->setGeometry(4, 4, 20, 22);
    iGroupFavourite->setGeometry(26, 4, 22, 22);
    const int LabelW = QFontMetrics(lPGLabel->font()).horizontalAdvance(lPGLabel->text()) + 6;
    lPGLabel->setGeometry(52, FGroupTop, LabelW, 22);
    lGroupName->setGeometry(52 + LabelW + 4, FGroupTop, qMax(40, AX - 60 - LabelW - 10), 22);
    iGroupCheck->setGeometry(AX + Z.Action - 56, 4, 28, 22);
    iGroupUnCheck->setGeometry(AX + Z.Action - 28, 4, 28, 22);
    iGroupRun->setGeometry(BX, 4, 28, 22);
    iDeleteGroup->setGeometry(BX + 56, 4, Z.ActionButtons - 56, 22);
}

int TfProjectItem::GetTargetPos() const {
    return lTargetServerTitle->x();
}

void TfProjectItem::ShowSide(bool Target, TProjectListItem& Item) {
    QLabel* Image = Target ? iTarget : iSource;
    QLabel* Lock = Target ? iTgtLock : iSrcLock;
    QLabel* Server = Target ? lTargetServer : lSourceServer;
    QLabel* Db = Target ? lTargetDatabase : lSourceDatabase;
    const SettingsTypes::TConnectType Kind = Target ? Item.TargetType : Item.SourceType;
    const bool NeedsPassword =
        Target ? TProjectCardDelegate::NeedsTargetPassword(Item) : TProjectCardDelegate::NeedsSourcePassword(Item);
    Lock->setVisible(NeedsPassword);
    Image->setText(KindGlyph(Kind));
    Image->setToolTip(QString::fromLatin1(SourceHint(Kind, Target)));
    const QString Value = Target ? Item.Target : Item.Source;
    if (!Value.isEmpty() && Value != QLatin1String(":")) {
        Server->setText(TProjectListItem::ExtractServer(Value));
        Db->setText(TProjectListItem::ExtractDB(Value));
    } else {
        Server->setText(QStringLiteral("No Server Defined"));
        Db->setText(QStringLiteral("No Database Defined"));
    }
    Server->setToolTip(Server->text());
    Db->setToolTip(Db->text());
}

void TfProjectItem::SetLastRun(TProjectListItem& Item) {
    const bool Long = FSizes.Action >= 176;
    QString Text;
    if (Item.GeneratingScript) {
        Text = BreakUpdMsg(Item.UpdateMsg);
    } else if (Item.Scripting || Item.DataScripting) {
        Text = QStringLiteral("Executing script..");
    } else if (Item.Running || Item.DataRunning) {
        if (!Item.UpdateMsg.isEmpty())
            Text = BreakUpdMsg(Item.UpdateMsg);
        else
            Text = (Long ? QStringLiteral("Run Started: ") : QString()) + RunTime(Item.StartedRun);
    } else if (Item.LastRun > 0) {
        Text = (Long ? QStringLiteral("Last Run: ") : QString()) + RunTime(Item.LastRun);
    } else {
        Text = Long ? QStringLiteral("Last Run: Never") : QStringLiteral("Never Run");
    }
    lLastRun->setText(Text);
    lLastRun->setToolTip(Item.UpdateMsg.isEmpty() ? Text : Item.UpdateMsg);
    // Smaller characters until the text fits, never below 10 px.
    QFont F = lLastRun->font();
    int Px = lLastRun->height() < 13 ? lLastRun->height() : 13;
    for (;; --Px) {
        F.setPixelSize(Px);
        if (Px <= 10 || QFontMetrics(F).horizontalAdvance(Text) <= lLastRun->width()) break;
    }
    lLastRun->setFont(F);
}

void TfProjectItem::SetProjectItem(TProjectListItem& Item, const TCardRowState& State) {
    FActive = gpItem;
    const TProjItemSizes& Z = FSizes;
    lProject->setText(Item.ProjectName);
    lProject->setToolTip(Item.ProjectFilename);
    switch (Item.ProjectType) {
    case ptSchemaCompare:
        iProjectType->setText(QStringLiteral("\u21C4"));
        iProjectType->setToolTip(QStringLiteral("Compare the Structure of two databases"));
        break;
    case ptDataCompare:
        iProjectType->setText(QStringLiteral("\u25A6"));
        iProjectType->setToolTip(QStringLiteral("Compare the data of two databases"));
        break;
    default:
        iProjectType->setText(QStringLiteral("\u25CE"));
        iProjectType->setToolTip(QStringLiteral("View the Schema and Data of database"));
        break;
    }
    const bool Favourite = Item.Favourite > 0;
    iFavourite->setText(Favourite ? QStringLiteral("\u2605") : QStringLiteral("\u2606"));
    QPalette FP = iFavourite->palette();
    FP.setColor(QPalette::WindowText, Favourite ? QColor(0xDC, 0xA0, 0) : QColor(0xA8, 0xB0, 0xC0));
    iFavourite->setPalette(FP);
    iFavourite->setToolTip(Favourite ? QStringLiteral("Remove this project from favorites")
                                     : QStringLiteral("Make this project a favorite"));
    iOnComp->setVisible(Item.HasOnCompletion);
    lProjectType->setText((Z.Project > 200 ? QStringLiteral("Project Type: ") : QString()) + Item.ProjectTypeText());

    ShowSide(false, Item);
    const bool WithTarget = Item.ProjectType <= ptDataCompare;
    for (QWidget* W : {static_cast<QWidget*>(iTarget), static_cast<QWidget*>(lTargetServerTitle),
                       static_cast<QWidget*>(lTargetDatabaseTitle), static_cast<QWidget*>(lTargetServer),
                       static_cast<QWidget*>(lTargetDatabase)})
        W->setVisible(WithTarget);
    if (WithTarget) {
        ShowSide(true, Item);
        lSourceServer->resize(lTargetServer->width(), 20);
        lSourceDatabase->resize(lTargetServer->width(), 20);
    } else {
        iTgtLock->hide();
        // The source takes the whole detail zone.
        const int Right = Z.FirstButtons + Z.Project + Z.Detail - 5;
        lSourceServer->resize(Right - lSourceServer->x(), 20);
        lSourceDatabase->resize(Right - lSourceDatabase->x(), 20);
    }

    // The run's progress: the text at the top, the bar under it.
    const bool Busy = Item.Running || Item.DataRunning || Item.GeneratingScript;
    lLastRun->setGeometry(lLastRun->x(), Busy ? 5 : 0, Z.Action - 5, Busy ? 22 : 54);
    PG->setVisible(Busy);
    SetLastRun(Item);

    // The error strip
    const bool Error = ShowsError(Item);
    for (QWidget* W : {static_cast<QWidget*>(lError), static_cast<QWidget*>(iError), static_cast<QWidget*>(sError),
                       static_cast<QWidget*>(iAlertClose)})
        W->setVisible(Error);
    if (Error) {
        iError->setText(Item.ItemStatus == psMsg ? QStringLiteral("\u2139") : QStringLiteral("\u26A0"));
        QString Text = GetShortErrMsg(Item.AlertMsg);
        if (!Item.AlertMsgTarget.isEmpty()) Text += QLatin1Char(' ') + Item.AlertMsgTarget;
        lError->setText(Text);
        static const QRegularExpression Breaks(QStringLiteral("<br>|\\||\\\\n"),
                                               QRegularExpression::CaseInsensitiveOption);
        QString Full = Item.AlertMsg;
        Full.replace(Breaks, QStringLiteral("\n"));
        sError->setToolTip(Full);
        lError->setToolTip(Full);
    }

    // The row's buttons only on the focused row or the row under the mouse.
    const bool Active = State.Focused || State.Hot;
    iRun->setVisible(Active);
    iEdit->setVisible(Active);
    iDelete->setVisible(Active);
    iFavourite->setVisible((Active || Favourite) && !Error);
    lPause->setVisible(Active && Item.DataRunning);
    iChecked->setVisible(Item.Selected);
    iUnchecked->setVisible(!Item.Selected);

    // The fill
    FFullBorder = false;
    FBorder = 0xBAD9FC;
    if (Error) {
        FFill = ErrorFill;
        FFullBorder = true;
        FBorder = 0xF8C17E;
    } else if (Item.GeneratingScript) {
        FFill = Shade(GenScriptFill, State.Focused ? 110 : State.Hot ? 105 : 100);
    } else if (Item.Running || Item.DataRunning) {
        FFill = Shade(RunFill, State.Focused ? 90 : State.Hot ? 95 : 100);
    } else if (Item.Scripting || Item.DataScripting) {
        FFill = Shade(ScriptFill, State.Focused ? 110 : State.Hot ? 105 : 100);
    } else if (!State.Focused && !State.Selected) {
        FFill = State.Hot ? HotFill : Favourite ? StdFavFill : Item.HasOnCompletion ? OnCompFill : StdFill;
        if (State.LastRow) FBorder = 0x9FCBFB;
    } else {
        FFill = State.Focused ? SelectedFill : SelectFill;
        if (State.Hot) FFill = Shade(FFill, 95);
    }
}

void TfProjectItem::SetProjectGroupItem(const TProjectGroup& Group, const TCardRowState& State) {
    FActive = gpGroup;
    const int Count = State.Shown >= 0 ? State.Shown : FList.CountInGroup(Group.GroupID);
    lGroupName->setText(QStringLiteral("%1 (%2)").arg(Group.GroupName).arg(Count));
    const bool Favourite = Group.Favourite > 0;
    iGroupFavourite->setText(Favourite ? QStringLiteral("\u2605") : QStringLiteral("\u2606"));
    iGroupFavourite->setToolTip(Favourite ? QStringLiteral("Remove this group from favorites")
                                          : QStringLiteral("Add this group as a favorite group"));
    iGroupDown->setVisible(State.Expanded);
    iGroupUp->setVisible(!State.Expanded);
    const bool Active = State.Focused || State.Hot;
    for (QLabel* L : {iGroupUnCheck, iGroupCheck, iDeleteGroup, iGroupRun})
        L->setVisible(Active);
    iGroupFavourite->setVisible(Active || Favourite);
    FFill = State.Focused ? GroupSelectFill : State.Hot ? GroupHotFill : GroupFill;
    FBorder = 0x6DAFF8;
    FFullBorder = false;
}

QWidget* TfProjectItem::ControlAt(const QPoint& At) const {
    if (!FActive) return nullptr;
    for (QObject* O : FActive->children()) {
        auto* W = qobject_cast<QWidget*>(O);
        if (W && !W->isHidden() && W->property("clicks").toBool() && W->geometry().contains(At)) return W;
    }
    return nullptr;
}

QString TfProjectItem::HintAt(const QPoint& At) const {
    if (!FActive) return {};
    for (QObject* O : FActive->children()) {
        auto* W = qobject_cast<QWidget*>(O);
        if (W && !W->isHidden() && !W->toolTip().isEmpty() && W->geometry().contains(At)) return W->toolTip();
    }
    return {};
}

void TfProjectItem::PaintCard(QPainter& P, const QRect& Row) const {
    if (!FActive) return;
    P.save();
    P.translate(Row.topLeft());
    const QRect R(0, 0, Row.width(), Row.height());
    QLinearGradient G(R.topLeft(), R.bottomLeft());
    G.setColorAt(0, QColor(FFill.Start));
    G.setColorAt(FFill.Middle, QColor(FFill.MidTo));
    G.setColorAt(qMin(1.0, FFill.Middle + 0.01), QColor(FFill.MidFrom));
    G.setColorAt(1, QColor(FFill.End));
    P.fillRect(R, G);
    if (FFullBorder) {
        P.setPen(QColor(FBorder));
        P.drawRect(R.adjusted(0, 0, -1, -1));
    } else {
        // The bottom line: pale at the edges, stronger in the middle.
        QLinearGradient Line(R.bottomLeft(), R.bottomRight());
        Line.setColorAt(0, QColor(0xEDF5FE));
        Line.setColorAt(0.5, QColor(FBorder));
        Line.setColorAt(1, QColor(0xEDF5FE));
        P.fillRect(QRect(0, R.bottom(), R.width(), 1), Line);
    }
    for (QObject* O : FActive->children()) {
        auto* W = qobject_cast<QWidget*>(O);
        if (!W || W->isHidden() || W->y() >= R.height()) continue;
        if (auto* L = qobject_cast<QLabel*>(W)) {
            if (L->property("padlock").toBool()) {
                const QRect Box = L->geometry();
                const QRect Body(Box.center().x() - 5, Box.center().y() - 1, 10, 8);
                P.setPen(QPen(L->palette().color(QPalette::WindowText), 1.5));
                P.setBrush(Qt::NoBrush);
                P.drawArc(QRect(Body.left() + 2, Body.top() - 6, 6, 10), 0, 180 * 16);
                P.setBrush(L->palette().color(QPalette::WindowText));
                P.drawRect(Body);
                continue;
            }
            if (L->text().isEmpty()) continue;
            const QFont& Font = L->font();
            P.setFont(Font);
            P.setPen(L->palette().color(QPalette::WindowText));
            const QRect Box = L->geometry();
            // Rows repaint with the same texts: each is elided and laid out once per label, size and width.
            const QString Key = QString::number(quintptr(L), 16) + QLatin1Char('|') +
                                QString::number(Font.pixelSize()) + QLatin1Char('|') + QString::number(Box.width()) +
                                QLatin1Char('|') + L->text();
            auto Hit = FTexts.constFind(Key);
            if (Hit == FTexts.constEnd()) {
                if (FTexts.size() > 4000) FTexts.clear();
                const QFontMetrics FM(Font);
                TShownText T;
                T.Text.setText(FM.elidedText(L->text(), Qt::ElideRight, Box.width()));
                T.Text.setTextFormat(Qt::PlainText);
                T.Text.prepare(QTransform(), Font);
                T.Width = FM.horizontalAdvance(T.Text.text());
                T.Height = FM.height();
                Hit = FTexts.insert(Key, T);
            }
            const TShownText& T = *Hit;
            const Qt::Alignment A = L->alignment();
            const int X = A & Qt::AlignHCenter ? Box.left() + (Box.width() - T.Width) / 2
                          : A & Qt::AlignRight ? Box.right() + 1 - T.Width
                                               : Box.left();
            P.drawStaticText(QPoint(X, Box.top() + (Box.height() - T.Height) / 2), T.Text);
        } else if (W == PG) {
            const QRect Box = PG->geometry();
            P.setPen(QColor(0x6A9A50));
            P.setBrush(QColor(0xF4FBEF));
            P.drawRoundedRect(Box.adjusted(0, 0, -1, -1), 3, 3);
            // A busy bar has no value: a moving block shows the run is alive.
            const int Block = Box.width() / 4;
            const int Pos = int(QDateTime::currentMSecsSinceEpoch() / 40 % qMax(1, Box.width() - Block));
            P.fillRect(QRect(Box.left() + 1 + Pos, Box.top() + 2, Block, Box.height() - 4), QColor(0x3C8C28));
        }
    }
    P.restore();
}
