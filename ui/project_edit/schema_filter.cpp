#include "ui/project_edit/schema_filter.h"

#include "core/project/base_project.h"
#include "core/project/project_list.h"
#include "jobs/control_unit.h"
#include "jobs/load_thread.h"
#include "ui/project_edit/project_edit_rules.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfSchemaFilter::TfSchemaFilter(QWidget* Parent) : TEditPage(Parent), TJobCaller(QStringLiteral("fSchemaFilter")) {
    setObjectName(QStringLiteral("fSchemaFilter"));
    auto* Main = new QVBoxLayout(this);
    Main->addWidget(new QLabel(
        QStringLiteral("Choose Schema to include when loading the database objects. Checked schema are included."),
        this));
    lCaption = new QLabel(QStringLiteral("Filter schema display"), this);
    Main->addWidget(lCaption);
    auto* Row = new QHBoxLayout();
    cbFilter = new QCheckBox(QStringLiteral("Filter Schema"), this);
    cbFilter->setToolTip(QStringLiteral("Only load schema from the checked list"));
    bRefresh = new QPushButton(QStringLiteral("Refresh"), this);
    bRefresh->setToolTip(QStringLiteral("Reload the schema list"));
    bDeSelectAll = new QPushButton(QStringLiteral("Deselect All"), this);
    bDeSelectAll->setToolTip(QStringLiteral("Deselect all items"));
    Row->addWidget(cbFilter);
    Row->addStretch();
    Row->addWidget(bRefresh);
    Row->addWidget(bDeSelectAll);
    Main->addLayout(Row);
    lbSchemaList = new QListWidget(this);
    lbSchemaList->setObjectName(QStringLiteral("lbSchemaList"));
    Main->addWidget(lbSchemaList, 1);
    pAction = new QFrame(lbSchemaList);
    pAction->setFrameShape(QFrame::StyledPanel);
    pAction->setAutoFillBackground(true);
    auto* AL = new QVBoxLayout(pAction);
    lAction = new QLabel(QStringLiteral("Check Filter Schema for list"), pAction);
    lAction->setAlignment(Qt::AlignCenter);
    lAction->setWordWrap(true);
    AL->addWidget(lAction);
    pAction->setGeometry(20, 20, 360, 60);
    bRefresh->setEnabled(false);
    bDeSelectAll->setEnabled(false);

    Publish(QStringLiteral("GetSchemaConnectComplete"),
            TLoadComplete([this](int ItemID, TPersistent* NewItem, TConnectSide Side, TRunStatus Status,
                                 const QString& Msg, TErrorState ES) {
                std::unique_ptr<TPersistent> Owned(NewItem);
                const auto* Names = dynamic_cast<const TTextResult*>(NewItem);
                GetSchemaConnectComplete(ItemID, Names ? Names->Lines.join(u',') : QString(), int(ES), Msg,
                                         Status == rsOK ? csOK : csError, Side);
            }));
    connect(lbSchemaList, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
        if (!FFilling) RebuildFilter();
    });
    connect(cbFilter, &QCheckBox::clicked, this, &TfSchemaFilter::FilterClicked);
    connect(bDeSelectAll, &QPushButton::clicked, this, [this] {
        FFilling = true;
        for (int i = 0; i < lbSchemaList->count(); ++i)
            lbSchemaList->item(i)->setCheckState(Qt::Unchecked);
        FFilling = false;
        RebuildFilter();
    });
    connect(bRefresh, &QPushButton::clicked, this, [this] {
        // A request that never came back does not block a new one.
        FFetching = false;
        EmptyList();
        NowShow();
    });
}

TfSchemaFilter::~TfSchemaFilter() {
    SetDestroying();
}

void TfSchemaFilter::ShowAction(const QString& Text) {
    lAction->setText(Text);
    pAction->show();
    pAction->raise();
}

void TfSchemaFilter::EmptyList() {
    FFilling = true;
    lbSchemaList->clear();
    FFilling = false;
}

void TfSchemaFilter::Load(const TEditPageContext& Context) {
    FProjectListItem = Context.Item;
    ShowAction(lAction->text());
    if (Context.Source)
        SourceConnect = Context.Source;
    else {
        SourceConnect = nullptr;
        EmptyList();
    }
}

void TfSchemaFilter::SetFilterChecked(bool Value) {
    cbFilter->setChecked(Value);
    bRefresh->setEnabled(Value);
    bDeSelectAll->setEnabled(Value);
}

void TfSchemaFilter::NowShow() {
    if (!SourceConnect) return;
    if (SourceConnect->ReadHasConnectChanged()) {
        EmptyList();
        SourceConnect->WriteHasConnectChanged(false);
        FConnectChanged = false;
        FFetching = false;
    }
    if (SourceConnect->ReadServerName().trimmed().isEmpty()) {
        ShowAction(QStringLiteral("Server not defined - Cannot load"));
        return;
    }
    if (cbFilter->isChecked() && lbSchemaList->count() == 0) {
        ShowAction(QStringLiteral("Loading..."));
        bRefresh->setEnabled(true);
        bDeSelectAll->setEnabled(true);
        lCaption->setText(QStringLiteral("Schema List - Retrieving list from server"));
        // One request at a time: a second show while the answer is on its way asks nothing more.
        if (ControlUnitCommand() && !FFetching) {
            FFetching = ControlUnitCommand()(taLoadSchemaNames, FProjectListItem, SourceConnect, this, nullptr,
                                             {MakeEventRec(etiSchemaList, QStringLiteral("GetSchemaConnectComplete"))});
        }
    } else if (lbSchemaList->count() > 0) {
        pAction->hide();
    }
}

void TfSchemaFilter::GoSetFocus() {
    if (cbFilter->isEnabled() && cbFilter->isVisible()) cbFilter->setFocus();
}

void TfSchemaFilter::GetSchemaConnectComplete(int, const QString& NewItem, int, const QString& Msg,
                                              TConnectStatus Status, TConnectSide) {
    FFetching = false;
    lCaption->setText(QStringLiteral("Schema List"));
    if (Status != csOK) {
        ShowAction(Msg);
        return;
    }
    pAction->hide();
    const QStringList Names = StrictCommaList(NewItem);
    const QList<bool> Checks =
        SourceConnect ? SchemaFilterChecks(Names, SourceConnect->SchemaToInclude(), SourceConnect->ReadUserName())
                      : QList<bool>(Names.size(), false);
    FFilling = true;
    lbSchemaList->clear();
    for (qsizetype i = 0; i < Names.size(); ++i) {
        auto* It = new QListWidgetItem(Names[i], lbSchemaList);
        It->setFlags(It->flags() | Qt::ItemIsUserCheckable);
        It->setCheckState(Checks[i] ? Qt::Checked : Qt::Unchecked);
    }
    FFilling = false;
    RebuildFilter();
}

void TfSchemaFilter::RebuildFilter() {
    if (!SourceConnect) return;
    QStringList Names;
    QList<bool> Checked;
    for (int i = 0; i < lbSchemaList->count(); ++i) {
        Names << lbSchemaList->item(i)->text();
        Checked << (lbSchemaList->item(i)->checkState() == Qt::Checked);
    }
    SourceConnect->WriteSchemaToInclude(SchemaFilterText(Names, Checked));
}

void TfSchemaFilter::FilterClicked(bool On) {
    auto* View = FProjectListItem ? dynamic_cast<TSchemaViewProject*>(FProjectListItem->EditProject.get()) : nullptr;
    if (!View || !SourceConnect) return;
    View->SchemaFilterActive = On;
    bRefresh->setEnabled(On);
    bDeSelectAll->setEnabled(On);
    if (On) {
        if (lbSchemaList->count() > 0) RebuildFilter();
        NowShow();
    } else {
        ShowAction(QStringLiteral("Check Filter Schema for list"));
        SourceConnect->WriteSchemaToInclude(QString());
    }
}
