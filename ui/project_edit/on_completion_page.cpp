#include "ui/project_edit/on_completion_page.h"

#include "core/persist/property_walk.h"
#include "core/project/base_project.h"
#include "core/project/on_completion.h"
#include "core/project/project_list.h"
#include "core/project/project_types.h"
#include "shell/on_completion.h"
#include "widgets/drop_down.h"
#include "widgets/notes.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const char* const Macros[][2] = {
    {"%P - Project File Name - MyProject (no extension)", "%P"},
    {"%A - Server + Database Name Source ", "%A"},
    {"%B - Server + Database Name Target ", "%B"},
    {"%1 - Random up to 4 digit Number - 795", "%1"},
    {"%D - Timestamp Day - 01", "%D"},
    {"%M - Timestamp Month - 12", "%M"},
    {"%Y - Timestamp Year - 2017", "%Y"},
    {"%H - Timestamp Hour - 14", "%H"},
    {"%N - Timestamp minutes - 23", "%N"},
    {"%S - Timestamp seconds 00", "%S"},
    {"%Z - Timestamp milliseconds 000", "%Z"},
    {"----------------------------------------------------------", ""},
    {"%F\\ - SQL Zelvo configured data folder", "%F"},
    {"%O\\ - My Documents folder", "%O"},
    {"%R\\ - SQL Zelvo configured reports folder", "%R"},
    {"%T\\ - SQL Zelvo configured scripts folder", "%T"},
};

QListWidget* MacroList(QWidget* Parent, QLineEdit* Target) {
    auto* L = new QListWidget(Parent);
    for (const auto& M : Macros) {
        auto* I = new QListWidgetItem(QString::fromLatin1(M[0]), L);
        I->setData(Qt::UserRole, QString::fromLatin1(M[1]));
    }
    QObject::connect(L, &QListWidget::itemClicked, L, [Target](QListWidgetItem* I) {
        const QString Code = I->data(Qt::UserRole).toString();
        if (!Code.isEmpty()) Target->insert(Code);
    });
    return L;
}

QComboBox* ErrorCombo(QWidget* Parent) {
    auto* C = new QComboBox(Parent);
    C->addItems({QStringLiteral("Not Set"), QStringLiteral("Continue if possible"), QStringLiteral("Stop")});
    return C;
}

QPushButton* Button(QWidget* Parent, const char* Name, const QString& Text, const QString& Hint) {
    auto* B = new QPushButton(Text, Parent);
    B->setObjectName(QLatin1String(Name));
    B->setToolTip(Hint);
    return B;
}

const char* const RowMime = "application/x-zelvo-oncompletion-row";

} // namespace

// The action grid's model: one row per action, the name and the details text.
class TCompletionModel : public QAbstractItemModel {
public:
    explicit TCompletionModel(TfOnCompletion* Page) : QAbstractItemModel(Page), FPage(Page) {}
    void Refresh() {
        beginResetModel();
        endResetModel();
    }
    // The page is going: the grid may still lay itself out while the page's children are deleted.
    void Detach() {
        beginResetModel();
        FPage = nullptr;
        endResetModel();
    }
    QModelIndex index(int Row, int Column, const QModelIndex& Parent) const override {
        if (Parent.isValid() || Row < 0 || Row >= rowCount({}) || Column < 0 || Column > 1) return {};
        return createIndex(Row, Column);
    }
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    int rowCount(const QModelIndex& Parent) const override {
        TOnCompletion* L = FPage ? FPage->List() : nullptr;
        return Parent.isValid() || !L ? 0 : L->Count();
    }
    int columnCount(const QModelIndex&) const override { return 2; }
    QVariant data(const QModelIndex& Index, int Role) const override {
        TOnCompletion* L = FPage ? FPage->List() : nullptr;
        if (!L || !Index.isValid() || Index.row() >= L->Count() || Role != Qt::DisplayRole) return {};
        TCompleteItem* Item = L->GetItem(Index.row());
        return Index.column() == 0 ? CompletionActionName(Item->ActionID) : CompletionDetailText(*Item);
    }
    QVariant headerData(int Section, Qt::Orientation O, int Role) const override {
        if (O == Qt::Horizontal && Role == Qt::DisplayRole)
            return Section == 0 ? QStringLiteral("Action") : QStringLiteral("Details");
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& Index) const override {
        Qt::ItemFlags F = Qt::ItemIsDropEnabled;
        if (Index.isValid()) F |= Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
        return F;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return {QString::fromLatin1(RowMime)}; }
    QMimeData* mimeData(const QModelIndexList& Indexes) const override {
        auto* M = new QMimeData;
        M->setData(QString::fromLatin1(RowMime), QByteArray::number(Indexes.isEmpty() ? -1 : Indexes.first().row()));
        return M;
    }

private:
    TfOnCompletion* FPage;
};

namespace {

// The grid moves rows itself: the model's contents are the project's list, not a copy the view may rearrange.
class TCompleteGrid : public QTreeView {
public:
    TCompleteGrid(TfOnCompletion* Page, QWidget* Parent) : QTreeView(Parent), FPage(Page) {
        header()->setStretchLastSection(true);
    }

protected:
    void resizeEvent(QResizeEvent* Event) override {
        QTreeView::resizeEvent(Event);
        header()->resizeSection(0, viewport()->width() / 4);
    }
    void dropEvent(QDropEvent* Event) override {
        const int From = Event->mimeData()->data(QString::fromLatin1(RowMime)).toInt();
        QModelIndex At = indexAt(Event->position().toPoint());
        const int To = At.isValid() ? At.row() : model()->rowCount() - 1;
        Event->setDropAction(Qt::CopyAction);
        Event->accept();
        FPage->MoveRow(From, To);
    }

private:
    TfOnCompletion* FPage;
};

} // namespace

TfOnCompletion::TfOnCompletion(QWidget* Parent) : TEditPage(Parent) {
    setObjectName(QStringLiteral("fOnCompletion"));
    setWindowTitle(QStringLiteral("On Completion"));
    setToolTip(QStringLiteral("Execute these features after running the project"));
    auto* Main = new QVBoxLayout(this);
    auto* Top = new QHBoxLayout();
    cbActive = new QCheckBox(QStringLiteral("On Completion Active"), this);
    cbActive->setToolTip(QStringLiteral("Enable On Completion"));
    Top->addWidget(cbActive);
    Top->addStretch();
    cbLogAction = new QComboBox(this);
    cbLogAction->setObjectName(QStringLiteral("cbLogAction"));
    cbLogAction->addItems({QStringLiteral("No Log File"), QStringLiteral("Create/Overwrite Log File"),
                           QStringLiteral("Create/Append Log File")});
    cbLogAction->setPlaceholderText(QStringLiteral("Log Action"));
    bLogFolder = Button(this, "bLogFolder", QStringLiteral("Log File..."), QString());
    Top->addWidget(cbLogAction);
    Top->addWidget(bLogFolder);
    Main->addLayout(Top);

    auto* Actions = new QHBoxLayout();
    cbType = new QComboBox(this);
    cbType->setObjectName(QStringLiteral("cbType"));
    cbType->setPlaceholderText(QStringLiteral("Select an action"));
    cbType->setMinimumWidth(240);
    Actions->addWidget(cbType);
    bAddObj = Button(this, "bAddObj", QStringLiteral("Add"), QStringLiteral("Add new action to completion list"));
    bOvrObj = Button(this, "bOvrObj", QStringLiteral("Replace"),
                     QStringLiteral("Overwrite current row with selected action"));
    bDelRowObj = Button(this, "bDelRowObj", QStringLiteral("Delete Row"), QStringLiteral("Remove selected row"));
    bDelAllObj =
        Button(this, "bDelAllObj", QStringLiteral("Remove All"), QStringLiteral("Remove all on completion events"));
    bReSort =
        Button(this, "bReSort", QStringLiteral("Re-Sort List"), QStringLiteral("Sort the list into common sequence"));
    for (QPushButton* B : {bAddObj, bOvrObj, bDelRowObj, bDelAllObj, bReSort})
        Actions->addWidget(B);
    Actions->addStretch();
    bReSort->hide();
    Main->addLayout(Actions);

    FModel = new TCompletionModel(this);
    auto* Grid = new TCompleteGrid(this, this);
    VTComplete = Grid;
    VTComplete->setObjectName(QStringLiteral("VTComplete"));
    VTComplete->setModel(FModel);
    VTComplete->setRootIsDecorated(false);
    VTComplete->setSelectionBehavior(QAbstractItemView::SelectRows);
    VTComplete->setDragDropMode(QAbstractItemView::InternalMove);
    VTComplete->setDragEnabled(true);
    VTComplete->setAcceptDrops(true);
    VTComplete->setDropIndicatorShown(true);
    VTComplete->setAlternatingRowColors(true);
    Main->addWidget(VTComplete, 1);

    DropPanel = new TDropDownPanel(this);
    DropPanel->FFocusOnClose = false;
    dpEditText = new TDropPanel(this);
    dpEditText->setObjectName(QStringLiteral("dpEditText"));
    dpEditText->setFrameShape(QFrame::StyledPanel);
    auto* DL = new QVBoxLayout(dpEditText);
    lTxtTitle = new QLabel(dpEditText);
    QFont TF = lTxtTitle->font();
    TF.setBold(true);
    lTxtTitle->setFont(TF);
    DL->addWidget(lTxtTitle);
    pStack = new QStackedWidget(dpEditText);
    DL->addWidget(pStack, 1);
    pStack->addWidget(pFile = BuildFilePanel());
    pStack->addWidget(pEmail = BuildEmailPanel());
    pStack->addWidget(pProject = BuildProjectPanel());
    pStack->addWidget(pBulkExport = BuildBulkPanel());
    pStack->addWidget(pExecScript = BuildScriptPanel());
    dpEditText->hide();
    DropPanel->FOnClose = [this](bool) {
        if (!FClosing) WriteBack();
    };

    connect(cbActive, &QCheckBox::clicked, this, [this](bool On) {
        if (List()) List()->Active = On;
    });
    connect(cbLogAction, &QComboBox::activated, this, [this](int I) { SetLogAction(I); });
    connect(bLogFolder, &QPushButton::clicked, this, [this] { ShowLogInfo(); });
    connect(bAddObj, &QPushButton::clicked, this, [this] { AddAction(); });
    connect(bOvrObj, &QPushButton::clicked, this, [this] { ReplaceAction(); });
    connect(bDelRowObj, &QPushButton::clicked, this, [this] { DeleteRow(); });
    connect(bDelAllObj, &QPushButton::clicked, this, [this] { RemoveAll(); });
    connect(bReSort, &QPushButton::clicked, this, [this] { FinalReorder(); });
    connect(VTComplete, &QTreeView::clicked, this, [this](const QModelIndex& I) {
        if (I.column() == 1) ChangeValue(I.row());
    });
    // Its notes say why an action does not fit the list.
    Note = [this](const QString& Msg) { ShowNoteMsg(this, Msg, QPixmap(), 10000, true, nkWarning); };
}

TfOnCompletion::~TfOnCompletion() {
    FClosing = true;
    if (FModel) FModel->Detach();
}

QWidget* TfOnCompletion::BuildFilePanel() {
    auto* P = new QWidget;
    P->setObjectName(QStringLiteral("pFile"));
    auto* L = new QVBoxLayout(P);
    L->addWidget(new QLabel(QStringLiteral("File Name:"), P));
    eFileName = new QLineEdit(P);
    eFileName->setObjectName(QStringLiteral("eFileName"));
    L->addWidget(eFileName);
    lbRandom = MacroList(P, eFileName);
    lbRandom->setObjectName(QStringLiteral("lbRandom"));
    L->addWidget(lbRandom, 1);
    L->addWidget(new QLabel(QStringLiteral("Example: %P-%Y-%M-%D-%R = MyProj-2013-12-25-007"), P));
    L->addWidget(new QLabel(QStringLiteral("Scripts have automatic .sql extension and reports .html"), P));
    pReport = new QWidget(P);
    auto* RL = new QHBoxLayout(pReport);
    RL->setContentsMargins(0, 0, 0, 0);
    RL->addWidget(new QLabel(QStringLiteral("Report:"), pReport));
    cbReport = new QComboBox(pReport);
    cbReport->setObjectName(QStringLiteral("cbReport"));
    RL->addWidget(cbReport, 1);
    cbHideTab = new QCheckBox(QStringLiteral("Hide Tab"), pReport);
    RL->addWidget(cbHideTab);
    L->addWidget(pReport);
    pFileError = new QWidget(P);
    auto* EL = new QHBoxLayout(pFileError);
    EL->setContentsMargins(0, 0, 0, 0);
    EL->addWidget(new QLabel(QStringLiteral("On Error:"), pFileError));
    cbOnError = ErrorCombo(pFileError);
    EL->addWidget(cbOnError, 1);
    EL->addWidget(new QLabel(QStringLiteral("Threshold:"), pFileError));
    seThreshold = new QSpinBox(pFileError);
    seThreshold->setRange(0, 1000000);
    EL->addWidget(seThreshold);
    L->addWidget(pFileError);
    return P;
}

QWidget* TfOnCompletion::BuildEmailPanel() {
    auto* P = new QWidget;
    P->setObjectName(QStringLiteral("pEmail"));
    auto* G = new QGridLayout(P);
    cbTo = new QComboBox(P);
    cbTo->addItems({QStringLiteral("To"), QStringLiteral("CC"), QStringLiteral("BCC")});
    eAddress = new QLineEdit(P);
    eAddress->setObjectName(QStringLiteral("eAddress"));
    G->addWidget(cbTo, 0, 0);
    G->addWidget(eAddress, 0, 1, 1, 3);
    G->addWidget(new QLabel(QStringLiteral("Subject:"), P), 1, 0);
    eSubject = new QLineEdit(P);
    G->addWidget(eSubject, 1, 1, 1, 3);
    G->addWidget(new QLabel(QStringLiteral("Body:"), P), 2, 0, Qt::AlignTop);
    mBody = new QPlainTextEdit(P);
    mBody->setMaximumHeight(80);
    G->addWidget(mBody, 2, 1, 1, 3);
    cbRunState = new QComboBox(P);
    cbRunState->addItems({QStringLiteral("Always Send Email"), QStringLiteral("Send when Command Line"),
                          QStringLiteral("Send only when using GUI")});
    G->addWidget(cbRunState, 3, 1);
    cbEmailOnDiff = new QCheckBox(QStringLiteral("Only Email on difference"), P);
    G->addWidget(cbEmailOnDiff, 3, 2, 1, 2);
    G->addWidget(new QLabel(QStringLiteral("Attach:"), P), 4, 0);
    cbAttach = new QComboBox(P);
    cbAttach->setObjectName(QStringLiteral("cbAttach"));
    cbAttach->setEditable(true);
    cbAttach->setInsertPolicy(QComboBox::NoInsert);
    G->addWidget(cbAttach, 4, 1);
    bAttachAdd = Button(P, "bAttachAdd", QStringLiteral("Add"), QString());
    bAttachRemove = Button(P, "bAttachRemove", QStringLiteral("Remove"), QString());
    G->addWidget(bAttachAdd, 4, 2);
    G->addWidget(bAttachRemove, 4, 3);
    lbAttach = new QListWidget(P);
    lbAttach->setObjectName(QStringLiteral("lbAttach"));
    lbAttach->setMaximumHeight(70);
    G->addWidget(lbAttach, 5, 1, 1, 3);
    bAttachAdd->setEnabled(false);
    connect(cbTo, &QComboBox::activated, this, [this](int Kind) {
        StoreAddress();
        FAddressKind = Kind;
        eAddress->setText(Kind == 0 ? FHoldTo : Kind == 1 ? fHoldCC : FHoldBCC);
    });
    connect(eAddress, &QLineEdit::editingFinished, this, [this] { StoreAddress(); });
    connect(cbAttach, &QComboBox::editTextChanged, this,
            [this](const QString& T) { bAttachAdd->setEnabled(!T.isEmpty()); });
    connect(bAttachAdd, &QPushButton::clicked, this, [this] { AddAttachment(); });
    connect(bAttachRemove, &QPushButton::clicked, this, [this] { delete lbAttach->currentItem(); });
    return P;
}

QWidget* TfOnCompletion::BuildProjectPanel() {
    auto* P = new QWidget;
    P->setObjectName(QStringLiteral("pProject"));
    auto* L = new QVBoxLayout(P);
    lbProjects = new QListWidget(P);
    lbProjects->setObjectName(QStringLiteral("lbProjects"));
    L->addWidget(lbProjects, 1);
    auto* EL = new QHBoxLayout();
    EL->addWidget(new QLabel(QStringLiteral("On Error:"), P));
    cbProjectOnError = ErrorCombo(P);
    EL->addWidget(cbProjectOnError, 1);
    EL->addWidget(new QLabel(QStringLiteral("Threshold:"), P));
    seProjectThreshold = new QSpinBox(P);
    seProjectThreshold->setRange(0, 1000000);
    EL->addWidget(seProjectThreshold);
    L->addLayout(EL);
    return P;
}

QWidget* TfOnCompletion::BuildBulkPanel() {
    auto* P = new QWidget;
    P->setObjectName(QStringLiteral("pBulkExport"));
    auto* L = new QVBoxLayout(P);
    L->addWidget(new QLabel(QStringLiteral("Export Folder:"), P));
    eFolder = new QLineEdit(P);
    eFolder->setObjectName(QStringLiteral("eFolder"));
    L->addWidget(eFolder);
    lbExportRandom = MacroList(P, eFolder);
    L->addWidget(lbExportRandom, 1);
    cbBulkStyle = new QComboBox(P);
    L->addWidget(cbBulkStyle);
    cbSideBySide = new QCheckBox(QStringLiteral("Use Side by Side style"), P);
    cbSideBySide->setToolTip(
        QStringLiteral("Places different data on a single line with source and target columns side by side."));
    cbHtml = new QCheckBox(QStringLiteral("Save as HTML"), P);
    cbHtml->setToolTip(QStringLiteral("Save results in HTML format\r\nDefault is CSV format"));
    L->addWidget(cbSideBySide);
    L->addWidget(cbHtml);
    return P;
}

QWidget* TfOnCompletion::BuildScriptPanel() {
    auto* P = new QWidget;
    P->setObjectName(QStringLiteral("pExecScript"));
    auto* L = new QVBoxLayout(P);
    auto* WL = new QHBoxLayout();
    WL->addWidget(new QLabel(QStringLiteral("Wait For Script:"), P));
    eWait = new QLineEdit(QStringLiteral("0"), P);
    eWait->setObjectName(QStringLiteral("eWait"));
    eWait->setToolTip(QStringLiteral("Number of seconds to wait for the script to complete.\r\n0 = Unlimited\r\n-1 = "
                                     "Don't wait. SQL Zelvo might terminate before receiving a return result."));
    WL->addWidget(eWait);
    cbHashState = new QComboBox(P);
    cbHashState->addItems({QStringLiteral("Always Hash and Verify"), QStringLiteral("Ignore Hash")});
    WL->addWidget(cbHashState, 1);
    L->addLayout(WL);
    mScript = new QPlainTextEdit(P);
    mScript->setObjectName(QStringLiteral("mScript"));
    L->addWidget(mScript, 1);
    cbExecOnSrc = new QCheckBox(QStringLiteral("Execute On Source"), P);
    cbExecOnSrc->setToolTip(
        QStringLiteral("Execute the script on the source connection.\r\nThe default is to run on target connection. "));
    cbExecAlways = new QCheckBox(QStringLiteral("Always Execute"), P);
    cbExecAlways->setToolTip(QStringLiteral(
        "Execute the script regardless of script errors.\r\nExecuting the deployment script is not mandatory "
        "\r\nhowever if a script has been run then a check \r\nfor errors is made and you can switch off always "
        "\r\nexecute to prevent this script from running."));
    L->addWidget(cbExecOnSrc);
    L->addWidget(cbExecAlways);
    return P;
}

TOnCompletion* TfOnCompletion::List() const {
    return FProject ? FProject->OnCompletion() : nullptr;
}

void TfOnCompletion::ShowNote(const QString& Msg) {
    LastNote = Msg;
    if (Note) Note(Msg);
}

void TfOnCompletion::Load(const TEditPageContext& Context) {
    Load(Context.Project, Context.Item);
}

void TfOnCompletion::Load(TBaseProject* AProject, TProjectListItem* ACurPMItem) {
    FProject = AProject;
    CurPMItem = ACurPMItem;
    PPForm = window();
    cbType->clear();
    for (int Id : CompletionChoices(FProject))
        cbType->addItem(CompletionChoiceName(Id, FProject), Id);
    cbType->setCurrentIndex(-1);
    ValidateOnCom();
    TOnCompletion* L = List();
    cbActive->setChecked(L && L->Active);
    cbLogAction->setCurrentIndex(L ? LogComboIndex(*L) : 0);
    SetLogHint();
    Refresh();
}

void TfOnCompletion::GoSetFocus() {
    if (cbActive->isVisible() && cbActive->isEnabled()) cbActive->setFocus();
}

void TfOnCompletion::ValidateOnCom() {
    TOnCompletion* L = List();
    if (!L) return;
    for (int i = L->Count() - 1; i >= 0; --i)
        if (L->GetItem(i)->ActionID == -1) L->Delete(i);
}

void TfOnCompletion::Refresh() {
    const int Row = FocusedRow();
    FModel->Refresh();
    if (Row >= 0 && Row < FModel->rowCount({})) VTComplete->setCurrentIndex(FModel->index(Row, 0, {}));
    bReSort->setVisible(SuggestReSort());
}

bool TfOnCompletion::SuggestReSort() const {
    return List() && ::SuggestReSort(*List());
}

void TfOnCompletion::FinalReorder() {
    if (!List()) return;
    ::FinalReorder(*List());
    Refresh();
    bReSort->hide();
}

void TfOnCompletion::SetLogHint() {
    bLogFolder->setToolTip(List() ? LogHint(*List()) : QString());
}

bool TfOnCompletion::SelectAction(int ActionID) {
    const int At = cbType->findData(ActionID);
    cbType->setCurrentIndex(At);
    return At >= 0;
}

int TfOnCompletion::FocusedRow() const {
    const QModelIndex I = VTComplete->currentIndex();
    return I.isValid() ? I.row() : -1;
}

void TfOnCompletion::AddAction() {
    TOnCompletion* L = List();
    if (!L || cbType->currentIndex() < 0) return;
    const int Id = cbType->currentData().toInt();
    if (const QString N = CompatibilityNote(*L, Id); !N.isEmpty()) return ShowNote(N);
    L->Add()->ActionID = Id;
    Refresh();
    VTComplete->setCurrentIndex(FModel->index(L->Count() - 1, 0, {}));
}

void TfOnCompletion::ReplaceAction() {
    TOnCompletion* L = List();
    const int Row = FocusedRow();
    if (!L || cbType->currentIndex() < 0 || Row < 0) return;
    const int Id = cbType->currentData().toInt();
    if (const QString N = CompatibilityNote(*L, Id); !N.isEmpty()) return ShowNote(N);
    L->GetItem(Row)->ActionID = Id;
    Refresh();
}

void TfOnCompletion::DeleteRow() {
    TOnCompletion* L = List();
    const int Row = FocusedRow();
    if (!L || Row < 0) return;
    L->Delete(Row);
    Refresh();
}

void TfOnCompletion::RemoveAll() {
    if (!List()) return;
    List()->Clear();
    Refresh();
}

void TfOnCompletion::MoveRow(int From, int To) {
    TOnCompletion* L = List();
    if (!L || From == To || From < 0 || To < 0 || From >= L->Count() || To >= L->Count()) return;
    AFixList.push_back(std::make_unique<TAFix>(TAFix{From, To}));
    L->Move(From, To);
    for (const auto& Fix : AFixList)
        ApplyAFix(*L, *Fix);
    AFixList.clear();
    Refresh();
    VTComplete->setCurrentIndex(FModel->index(To, 0, {}));
}

void TfOnCompletion::SetLogAction(int Index) {
    if (!List()) return;
    cbLogAction->setCurrentIndex(Index);
    ApplyLogCombo(*List(), Index);
}

void TfOnCompletion::SetPrintList(int Mode, int OldValue) {
    cbReport->clear();
    if (Mode == 3) {
        cbReport->addItem(QStringLiteral("Schema Compare Summary"), int(paCompSchema));
        cbReport->addItem(QStringLiteral("Schema Compare Details"), int(paCoSchemaDetail));
        cbReport->addItem(QStringLiteral("Schema Source Details"), int(paSchemaSrc));
        cbReport->addItem(QStringLiteral("Schema Target Details"), int(paSchemaTgt));
        int At = 0;
        if (OldValue == paSchemaSrc)
            At = 2;
        else if (OldValue == paCoSchemaDetail || OldValue == paData)
            At = 1;
        else if (OldValue == paSchemaTgt)
            At = 3;
        cbReport->setCurrentIndex(At);
    } else if (Mode == 4) {
        cbReport->addItem(QStringLiteral("Schema Tree"), int(paSchemaSrc));
        cbReport->setCurrentIndex(0);
    } else if (Mode == 5) {
        cbReport->addItem(QStringLiteral("Data Compare"), int(paData));
        cbReport->addItem(QStringLiteral("Data Compare Details"), int(paDataDetail));
        cbReport->setCurrentIndex(OldValue == paDataDetail ? 1 : 0);
    }
}

void TfOnCompletion::SetBulkList(int OldValue) {
    cbBulkStyle->clear();
    cbBulkStyle->addItems({QStringLiteral("All Rows (includes equal)"), QStringLiteral("All Not Equal Rows"),
                           QStringLiteral("All In Source Rows "), QStringLiteral("All Different Rows "),
                           QStringLiteral("All In Target Rows")});
    cbBulkStyle->setCurrentIndex(OldValue >= 0 && OldValue < cbBulkStyle->count() ? OldValue : 0);
}

void TfOnCompletion::SetCommaText(QListWidget* AList, const QString& Value) {
    AList->clear();
    AList->addItems(::SetCommaText(Value));
}

void TfOnCompletion::ShowTextEdit(const QString& Title, QWidget* Panel, QWidget* At) {
    lTxtTitle->setText(Title);
    pStack->setCurrentWidget(Panel);
    dpEditText->resize(Panel == pFile && FLogPanel ? QSize(497, 227) : QSize(560, 380));
    if (At == VTComplete) {
        const QRect R = VTComplete->visualRect(VTComplete->currentIndex());
        const QPoint P = VTComplete->viewport()->mapToGlobal(R.bottomLeft());
        DropPanel->ShowPop(P.x(), P.y(), dpEditText, true);
    } else {
        DropPanel->ShowPop(At, dpEditText, true);
    }
}

void TfOnCompletion::ChangeValue(int Row) {
    TOnCompletion* L = List();
    if (!L || Row < 0 || Row >= L->Count()) return;
    TCompleteItem* Item = L->GetItem(Row);
    const int Id = Item->ActionID;
    if (Id == 0 || Id == 2 || Id == 13 || Id == 99 || Id > 15) return;
    VTComplete->setCurrentIndex(FModel->index(Row, 1, {}));
    FEditing = Item;
    FLogPanel = false;
    auto SetError = [&](QComboBox* C, QSpinBox* S) {
        C->setCurrentIndex(Item->ErrorAction == caNotDefined ? -1 : int(Item->ErrorAction));
        S->setValue(Item->ErrorThreshold);
    };
    if (Id == 1 || Id == 10 || Id == 11 || Id == 12 || Id == 3 || Id == 4 || Id == 5) {
        const bool Report = Id >= 3 && Id <= 5;
        eFileName->setText(Item->ItemName);
        pReport->setVisible(Report);
        pFileError->setVisible(true);
        cbHideTab->setVisible(Report);
        if (Report) {
            SetPrintList(Id, int(Item->PrintAction));
            cbHideTab->setChecked(Item->HideTab);
        }
        SetError(cbOnError, seThreshold);
        ShowTextEdit(Report ? QStringLiteral("Report Details") : QStringLiteral("Set filename"), pFile, VTComplete);
    } else if (Id == 6 || Id == 7) {
        FHoldTo = Item->EmailTo;
        fHoldCC = Item->EmailCC;
        FHoldBCC = Item->EmailBCC;
        FAddressKind = 0;
        cbTo->setCurrentIndex(0);
        eAddress->setText(FHoldTo);
        eSubject->setText(Item->Subject);
        mBody->setPlainText(Id == 7 && Item->Body.isEmpty() ? QStringLiteral("<Will Insert Log Here>") : Item->Body);
        cbRunState->setCurrentIndex(Item->RunState >= 0 && Item->RunState <= 2 ? Item->RunState : 0);
        cbEmailOnDiff->setChecked(Item->EmailOnDiff);
        lbAttach->clear();
        lbAttach->addItems(FromCommaText(Item->AttachmentList));
        FillAttachments();
        ShowTextEdit(QStringLiteral("Email Details"), pEmail, VTComplete);
    } else if (Id == 8 || Id == 9) {
        auto* PL = CurPMItem ? dynamic_cast<TProjectList*>(CurPMItem->Collection()) : nullptr;
        SetCommaText(lbProjects, PL ? PL->GetProjectCommaList(CurPMItem->ProjectName) : QString());
        const auto Found = lbProjects->findItems(Item->ItemName, Qt::MatchExactly);
        if (!Found.isEmpty()) lbProjects->setCurrentItem(Found.first());
        SetError(cbProjectOnError, seProjectThreshold);
        ShowTextEdit(QStringLiteral("Set Next Project"), pProject, VTComplete);
    } else if (Id == 14) {
        eFolder->setText(Item->ItemName);
        cbSideBySide->setChecked(Item->BulkExportMode == 1 || Item->BulkExportMode == 17);
        cbHtml->setChecked(Item->BulkExportMode > 15);
        SetBulkList(Item->BulkExportStyle);
        ShowTextEdit(QStringLiteral("Bulk Export Details"), pBulkExport, VTComplete);
    } else if (Id == 15) {
        mScript->setPlainText(Item->ExecScript);
        cbExecOnSrc->setChecked(Item->ExecScriptOnSrc);
        cbHashState->setCurrentIndex(Item->ExecScriptState >= 0 && Item->ExecScriptState <= 1 ? Item->ExecScriptState
                                                                                              : 0);
        eWait->setText(QString::number(Item->ExecScriptWait));
        cbExecAlways->setChecked(Item->ExecAlways);
        ShowTextEdit(QStringLiteral("Exec Script Details"), pExecScript, VTComplete);
    }
}

void TfOnCompletion::ShowLogInfo() {
    if (!List()) return;
    FEditing = nullptr;
    FLogPanel = true;
    eFileName->setText(List()->LogFileName);
    pReport->hide();
    pFileError->hide();
    ShowTextEdit(QStringLiteral("Log File"), pFile, bLogFolder);
}

void TfOnCompletion::StoreAddress() {
    const QString T = eAddress->text();
    if (FAddressKind == 0)
        FHoldTo = T;
    else if (FAddressKind == 1)
        fHoldCC = T;
    else
        FHoldBCC = T;
}

void TfOnCompletion::FillAttachments() {
    cbAttach->clear();
    if (!List()) return;
    for (const TAttachChoice& C : AttachmentChoices(*List(), cbLogAction->currentIndex() > 0))
        cbAttach->addItem(C.Text, C.ItemID);
    cbAttach->setCurrentIndex(-1);
    cbAttach->setEditText(QString());
}

void TfOnCompletion::AddAttachment() {
    // Only an entry picked from the list names something the run produces; a typed path is not taken.
    const int At = cbAttach->findText(cbAttach->currentText(), Qt::MatchExactly);
    if (At >= 0 && List())
        lbAttach->addItem(AttachmentEntry(*List(), cbAttach->itemText(At), cbAttach->itemData(At).toInt()));
    cbAttach->setEditText(QString());
}

void TfOnCompletion::CloseDetails() {
    if (DropPanel->isVisible())
        DropPanel->ClosePop(true, false);
    else
        WriteBack();
}

void TfOnCompletion::WriteBack() {
    TOnCompletion* L = List();
    if (!L) return;
    TCompleteItem* Item = FEditing;
    FEditing = nullptr;
    if (FLogPanel) {
        FLogPanel = false;
        L->LogFileName = CleanFileName(eFileName->text(), true, false);
        SetLogHint();
        return;
    }
    if (!Item || L->IndexOf(Item) < 0) return;
    const int Id = Item->ActionID;
    if (Id == 6 || Id == 7) {
        StoreAddress();
        Item->EmailTo = FHoldTo;
        Item->EmailCC = fHoldCC;
        Item->EmailBCC = FHoldBCC;
        Item->Subject = eSubject->text();
        Item->Body = mBody->toPlainText();
        Item->EmailOnDiff = cbEmailOnDiff->isChecked();
        QStringList Entries;
        for (int i = 0; i < lbAttach->count(); ++i)
            Entries << lbAttach->item(i)->text();
        Item->AttachmentList = ToCommaText(Entries);
        Item->RunState = qMax(0, cbRunState->currentIndex());
    } else if (Id == 1 || Id == 10 || Id == 11 || Id == 12 || (Id >= 3 && Id <= 5)) {
        Item->ItemName = CleanFileName(eFileName->text(), true, false);
        if (Id >= 3 && Id <= 5) {
            Item->HideTab = cbHideTab->isChecked();
            if (cbReport->currentIndex() >= 0) Item->PrintAction = TCompPrintAction(cbReport->currentData().toInt());
        }
        if (cbOnError->currentIndex() >= 0) Item->ErrorAction = TCompErrorAction(cbOnError->currentIndex());
        Item->ErrorThreshold = seThreshold->value();
    } else if (Id == 8 || Id == 9) {
        if (lbProjects->currentItem()) Item->ItemName = lbProjects->currentItem()->text();
        if (cbProjectOnError->currentIndex() >= 0)
            Item->ErrorAction = TCompErrorAction(cbProjectOnError->currentIndex());
        Item->ErrorThreshold = seProjectThreshold->value();
    } else if (Id == 14) {
        if (cbBulkStyle->currentIndex() >= 0) Item->BulkExportStyle = cbBulkStyle->currentIndex();
        Item->ItemName = CleanFileName(eFolder->text(), true, false);
        Item->BulkExportMode = BulkExportModeOf(cbSideBySide->isChecked(), cbHtml->isChecked());
    } else if (Id == 15) {
        Item->ExecScript = mScript->toPlainText();
        Item->ExecScriptState = qMax(0, cbHashState->currentIndex());
        Item->ExecScriptHash = Item->GetHashScript();
        Item->ExecScriptOnSrc = cbExecOnSrc->isChecked();
        Item->ExecAlways = cbExecAlways->isChecked();
        Item->ExecScriptWait = WaitSeconds(eWait->text());
    }
    Refresh();
}

QStringList TfOnCompletion::GridRows() const {
    QStringList Rows;
    for (int i = 0; i < FModel->rowCount({}); ++i)
        Rows << FModel->index(i, 0, {}).data().toString() + u'\t' + FModel->index(i, 1, {}).data().toString();
    return Rows;
}

QStringList TfOnCompletion::ChoiceNames() const {
    QStringList Names;
    for (int i = 0; i < cbType->count(); ++i)
        Names << cbType->itemText(i);
    return Names;
}

void RegisterOnCompletionPage() {
    RegisterEditPage(etOnCompletion, [](QWidget* Parent) -> TEditPage* { return new TfOnCompletion(Parent); });
}
