#include "ui/project_edit/project_options.h"

#include "core/base/errors.h"
#include "core/options/options.h"
#include "core/persist/base_xml.h"
#include "core/persist/object_copy.h"
#include "core/project/base_project.h"
#include "core/project/on_completion.h"
#include "core/settings/base_connection.h"
#include "widgets/drop_down.h"
#include "widgets/msg_dialog.h"
#include "widgets/notes.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const char* const OptionsRoot = "SQLZelvoOptions";

// The in-place combo while one is open.
QComboBox* OpenCombo(QTreeView* VT) {
    for (QComboBox* C : VT->findChildren<QComboBox*>(QStringLiteral("ComboEditLink")))
        if (C->isVisible()) return C;
    return nullptr;
}

} // namespace

// The tree's model over the page's option nodes; a node's address is its internal pointer.
class TOptionTreeModel : public QAbstractItemModel {
public:
    explicit TOptionTreeModel(TOptionTree& Tree, QObject* Parent) : QAbstractItemModel(Parent), FTree(Tree) {}

    TOptionNode* Node(const QModelIndex& Index) const {
        return Index.isValid() ? static_cast<TOptionNode*>(Index.internalPointer()) : &FTree.Root();
    }
    QModelIndex IndexOf(const TOptionNode* N, int Column) const {
        if (!N || N == &FTree.Root()) return {};
        return createIndex(N->Row(), Column, const_cast<TOptionNode*>(N));
    }
    void Rebuilt() {
        beginResetModel();
        endResetModel();
    }
    void Repaint() { RepaintUnder(&FTree.Root()); }

    QModelIndex index(int Row, int Column, const QModelIndex& Parent) const override {
        TOptionNode* P = Node(Parent);
        if (Row < 0 || Column < 0 || Column > 1 || size_t(Row) >= P->Children.size()) return {};
        return createIndex(Row, Column, P->Children[size_t(Row)].get());
    }
    QModelIndex parent(const QModelIndex& Index) const override {
        if (!Index.isValid()) return {};
        return IndexOf(Node(Index)->Parent, 0);
    }
    int rowCount(const QModelIndex& Parent) const override {
        if (Parent.column() > 0) return 0;
        return int(Node(Parent)->Children.size());
    }
    int columnCount(const QModelIndex&) const override { return 2; }
    QVariant data(const QModelIndex& Index, int Role) const override {
        if (!Index.isValid()) return {};
        const TOptionNode* N = Node(Index);
        if (Role == Qt::DisplayRole || Role == Qt::EditRole)
            return Index.column() == 0 ? OptionCaption(N->Data.Name) : TOptionTree::ValueText(*N);
        if (Role == Qt::ToolTipRole && !N->Data.HelpText.isEmpty()) return N->Data.HelpText;
        if (Role == Qt::FontRole && N->Group) {
            QFont F;
            F.setBold(true);
            return F;
        }
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& Index) const override {
        if (!Index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags F = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const TOptionNode* N = Node(Index);
        // Only options with a pick list have an in-place editor, and never on the top level.
        if (Index.column() == 1 && N->Parent != &FTree.Root() && !N->Data.OptionsList.isEmpty())
            F |= Qt::ItemIsEditable;
        return F;
    }
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override {
        if (Orientation == Qt::Horizontal && Role == Qt::DisplayRole)
            return Section == 0 ? QStringLiteral("Option") : QStringLiteral("Value");
        return {};
    }

private:
    void RepaintUnder(TOptionNode* P) {
        if (P->Children.empty()) return;
        const QModelIndex Parent = IndexOf(P, 0);
        emit dataChanged(index(0, 1, Parent), index(int(P->Children.size()) - 1, 1, Parent));
        for (auto& C : P->Children)
            RepaintUnder(C.get());
    }

    TOptionTree& FTree;
};

namespace {

// The combo of options with a pick list: a strict comma list, the chosen position written back with its links.
class TComboEditLink : public QStyledItemDelegate {
public:
    TComboEditLink(TfProjectOptions* Page, TOptionTreeModel* Model)
        : QStyledItemDelegate(Page), FPage(Page), FModel(Model) {}

    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex& Index) const override {
        TOptionNode* N = FModel->Node(Index);
        auto* Combo = new QComboBox(Parent);
        Combo->setObjectName(QStringLiteral("ComboEditLink"));
        Combo->addItems(N->Data.OptionsList.split(u','));
        Combo->setCurrentIndex(N->Data.IntResult);
        connect(Combo, &QComboBox::activated, Combo, [this, N, Combo](int) {
            try {
                FPage->DoOnComboChange(N, Combo->currentText());
            } catch (const std::exception& E) {
                // A choice that cannot be written leaves the option as it was.
                LogSkipped("writing the option choice", E);
            }
        });
        return Combo;
    }
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget* Editor, QAbstractItemModel*, const QModelIndex& Index) const override {
        if (auto* Combo = qobject_cast<QComboBox*>(Editor))
            FPage->DoOnComboChange(FModel->Node(Index), Combo->currentText());
    }
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        QSize S = QStyledItemDelegate::sizeHint(Option, Index);
        S.setHeight(28);
        return S;
    }

private:
    TfProjectOptions* FPage;
    TOptionTreeModel* FModel;
};

} // namespace

TfProjectOptions::TfProjectOptions(QWidget* Parent) : TEditPage(Parent) {
    setObjectName(QStringLiteral("fProjectOptions"));
    auto* Main = new QVBoxLayout(this);
    lCaption = new QLabel(QStringLiteral("Project Options"), this);
    QFont CF = lCaption->font();
    CF.setPointSize(CF.pointSize() + 3);
    CF.setBold(true);
    lCaption->setFont(CF);
    auto* Top = new QHBoxLayout();
    Top->addWidget(lCaption);
    Top->addStretch();
    bFind = new QLineEdit(this);
    bFind->setObjectName(QStringLiteral("bFind"));
    bFind->setPlaceholderText(QStringLiteral("Filter Options"));
    bFind->setToolTip(QStringLiteral("Filter the options list"));
    bFind->setMinimumWidth(220);
    FFindAction =
        bFind->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    Top->addWidget(bFind);
    Main->addLayout(Top);

    FModel = new TOptionTreeModel(FTree, this);
    VT = new QTreeView(this);
    VT->setObjectName(QStringLiteral("VT"));
    VT->setModel(FModel);
    VT->setItemDelegate(new TComboEditLink(this, FModel));
    VT->setSelectionBehavior(QAbstractItemView::SelectRows);
    VT->setEditTriggers(QAbstractItemView::NoEditTriggers);
    VT->setAlternatingRowColors(true);
    VT->setUniformRowHeights(true);
    VT->header()->setStretchLastSection(false);
    VT->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    VT->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    VT->installEventFilter(this);
    Main->addWidget(VT, 1);

    mHelp = new QPlainTextEdit(this);
    mHelp->setObjectName(QStringLiteral("mHelp"));
    mHelp->setReadOnly(true);
    mHelp->setMaximumHeight(90);
    Main->addWidget(mHelp);

    auto* Buttons = new QHBoxLayout();
    auto MakeButton = [&](QPushButton*& B, const char* Name, const QString& Text, const QString& Hint) {
        B = new QPushButton(Text, this);
        B->setObjectName(QLatin1String(Name));
        B->setToolTip(Hint);
        Buttons->addWidget(B);
    };
    MakeButton(bLoadOptions, "bLoadOptions", QStringLiteral("Load Options"),
               QStringLiteral("Load and Replace current options from external file"));
    MakeButton(bSaveOptions, "bSaveOptions", QStringLiteral("Save Options"),
               QStringLiteral("Export Project Options to external file"));
    Buttons->addStretch();
    MakeButton(bRevert, "bRevert", QStringLiteral("Revert"),
               QStringLiteral("Revert  to Global Default (or original) options"));
    MakeButton(
        bMakeDefault, "bMakeDefault", QStringLiteral("Make Global Default"),
        QStringLiteral("Make current options the Global Default options (system-wide). \r\nGlobal default options "
                       "are stored in an XML file in project folders.\r\nDelete the file to cancel the global "
                       "defaults"));
    Main->addLayout(Buttons);

    connect(VT, &QTreeView::clicked, this, [this](const QModelIndex& I) { NodeClicked(I); });
    connect(VT->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& I) {
        mHelp->setPlainText(I.isValid() ? FModel->Node(I)->Data.HelpText : QString());
    });
    connect(bFind, &QLineEdit::returnPressed, this, [this] {
        if (bFind->text().isEmpty()) return;
        FFilterClears = true;
        FFindAction->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
        ApplyFilter(bFind->text());
    });
    connect(FFindAction, &QAction::triggered, this, [this] {
        if (FFilterClears) {
            FFilterClears = false;
            FFindAction->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
            bFind->clear();
        } else {
            FFilterClears = true;
            FFindAction->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
        }
        ApplyFilter(bFind->text());
    });
    connect(bLoadOptions, &QPushButton::clicked, this, [this] { LoadOptions(); });
    connect(bSaveOptions, &QPushButton::clicked, this, [this] { SaveOptions(); });
    connect(bRevert, &QPushButton::clicked, this, [this] { Revert(); });
    connect(bMakeDefault, &QPushButton::clicked, this, [this] { MakeGlobalDefault(); });

    ChooseFile = [this](bool Save) {
        return Save ? QFileDialog::getSaveFileName(this, QStringLiteral("Save Options"), FileName,
                                                   QStringLiteral("XML (*.xml)"))
                    : QFileDialog::getOpenFileName(this, QStringLiteral("Load Options"), FileName,
                                                   QStringLiteral("XML (*.xml)"));
    };
    Ask = [this](const QString& Name, const QString& Title, const QString& Msg) {
        return ShowMsgDlg(Name, PPForm ? PPForm : this, nullptr, Title, Msg, bttYesNo) == mrYes;
    };
    Note = [this](const QString& Msg, TNoteKind Kind) { ShowNoteMsg(this, Msg, QPixmap(), 10000, true, Kind); };
}

TfProjectOptions::~TfProjectOptions() {
    TextEditNode = nullptr;
}

void TfProjectOptions::ShowNote(const QString& Msg, TNoteKind Kind) {
    LastNote = Msg;
    if (Note) Note(Msg, Kind);
}

void TfProjectOptions::Load(const TEditPageContext& Context) {
    if (!FLoaded) Load();
    ActiveProject = Context.Project;
    FProjectListItem = Context.Item;
    PPForm = window();
    SetOptions(ActiveProject ? ActiveProject->ReadOptions() : nullptr);
}

void TfProjectOptions::Load() {
    TextEditNode = nullptr;
    LastOptionType = otNone;
    if (!DropPanel) {
        DropPanel = new TDropDownPanel(this);
        DropPanel->FFocusOnClose = false;
        dpEditText = new TDropPanel(this);
        dpEditText->setObjectName(QStringLiteral("dpEditText"));
        dpEditText->setFrameShape(QFrame::StyledPanel);
        auto* L = new QVBoxLayout(dpEditText);
        lTxtTitle = new QLabel(dpEditText);
        eTxt = new QLineEdit(dpEditText);
        eTxt->setObjectName(QStringLiteral("eTxt"));
        L->addWidget(lTxtTitle);
        L->addWidget(eTxt);
        dpEditText->resize(360, 70);
        dpEditText->hide();
        DropPanel->FOnClose = [this](bool Selected) { CloseTextEdit(Selected); };
        connect(eTxt, &QLineEdit::returnPressed, this, [this] { DropPanel->ClosePop(true, false); });
    }
    FLoaded = true;
    Reset();
}

void TfProjectOptions::SetOptions(TOptions* Value) {
    // Another project's set or another kind starts a new tree.
    if (!FOptions || !Value || Value != FOptions || Value->OptionsType() != LastOptionType) Reset();
    FOptions = Value;
    LastOptionType = Value ? Value->OptionsType() : otNone;
}

void TfProjectOptions::Reset() {
    TextEditNode = nullptr;
    FTree.Clear();
    FModel->Rebuilt();
    mHelp->clear();
    OptwasReset = true;
}

void TfProjectOptions::SyncTimeouts(bool ToConnection) {
    if (!FOptions || !FOptions->LoadOptions() || !ActiveProject) return;
    TBaseConnection* C = ActiveProject->ReadSourceConnection();
    if (!C) return;
    TBaseLoadOptions* L = FOptions->LoadOptions();
    if (ToConnection) {
        C->ConnectionTimeOut = L->ConnectionTimeout();
        C->CommandTimeout = L->CommandTimeout();
    } else {
        L->SetConnectionTimeout(C->ConnectionTimeOut);
        L->SetCommandTimeout(C->CommandTimeout);
    }
}

void TfProjectOptions::BuildTree() {
    FTree.Build(FOptions);
    FModel->Rebuilt();
    if (!bFind->text().isEmpty()) ApplyFilter(bFind->text());
}

void TfProjectOptions::NowShow() {
    SyncTimeouts(false);
    if (FTree.Empty()) BuildTree();
    if (OptwasReset) {
        VT->expandAll();
        OptwasReset = false;
    }
}

void TfProjectOptions::GoSetFocus() {
    if (VT->isVisible() && VT->isEnabled()) VT->setFocus();
}

void TfProjectOptions::Leaving() {
    if (QComboBox* Editor = OpenCombo(VT)) emit VT->itemDelegate()->closeEditor(Editor, QAbstractItemDelegate::NoHint);
    if (DropPanel && DropPanel->isVisible()) DropPanel->ClosePop(false, false);
}

QModelIndex TfProjectOptions::IndexOf(const TOptionNode* Node, int Column) const {
    return FModel->IndexOf(Node, Column);
}

void TfProjectOptions::Repaint() {
    FModel->Repaint();
}

void TfProjectOptions::NodeClicked(const QModelIndex& Index) {
    if (Index.isValid() && Index.column() == 1) ChangeValue(FModel->Node(Index));
}

void TfProjectOptions::ChangeValue(TOptionNode* Node) {
    if (!Node || Node->Group) return;
    switch (Node->Data.Kind) {
    case TPropKind::Integer:
    case TPropKind::Int64:
        if (!Node->Data.OptionsList.isEmpty()) {
            const QModelIndex I = IndexOf(Node, 1);
            VT->setCurrentIndex(I);
            VT->edit(I);
        } else {
            ShowTextEdit(Node);
        }
        return;
    case TPropKind::Boolean:
    case TPropKind::Enumeration:
        FTree.Cycle(*Node);
        break;
    case TPropKind::Text:
        ShowTextEdit(Node);
        return;
    default:
        return;
    }
    SyncTimeouts(true);
    Repaint();
}

void TfProjectOptions::DoOnComboChange(TOptionNode* Node, const QString& Choice) {
    if (!Node || !FTree.Choose(*Node, Choice)) return;
    SyncTimeouts(true);
    Repaint();
}

void TfProjectOptions::ShowTextEdit(TOptionNode* Node) {
    TextEditNode = Node;
    lTxtTitle->setText(QStringLiteral("Edit ") + OptionCaption(Node->Data.Name));
    eTxt->setText(TOptionTree::ValueText(*Node));
    const QRect R = VT->visualRect(IndexOf(Node, 1));
    const QPoint At = VT->viewport()->mapToGlobal(R.bottomLeft());
    DropPanel->ShowPop(At.x(), At.y(), dpEditText, true);
    eTxt->setFocus();
}

void TfProjectOptions::CloseTextEdit(bool Selected) {
    TOptionNode* Node = TextEditNode;
    TextEditNode = nullptr;
    if (!Node || !Selected) return;
    if (FTree.ChangeByText(*Node, eTxt->text())) SyncTimeouts(true);
    Repaint();
}

void TfProjectOptions::ApplyFilter(const QString& Text) {
    FTree.ApplyFilter(Text);
    std::function<void(const TOptionNode&)> Hide = [&](const TOptionNode& P) {
        for (auto& C : P.Children) {
            VT->setRowHidden(C->Row(), IndexOf(&P, 0), C->Filtered);
            Hide(*C);
        }
    };
    Hide(FTree.Root());
}

QStringList TfProjectOptions::VisibleRows() const {
    QStringList Rows;
    std::function<void(const TOptionNode&)> Add = [&](const TOptionNode& P) {
        for (auto& C : P.Children) {
            if (C->Filtered) continue;
            Rows << OptionCaption(C->Data.Name) + u'\t' + TOptionTree::ValueText(*C);
            Add(*C);
        }
    };
    Add(FTree.Root());
    return Rows;
}

void TfProjectOptions::LoadOptions() {
    if (!FOptions || !ChooseFile) return;
    const QString Chosen = ChooseFile(false);
    if (Chosen.isEmpty()) return;
    FileName = Chosen;
    if (!QFileInfo(FileName).absoluteDir().exists()) return;
    try {
        TBaseXML FData;
        if (!FData.LoadFile(FileName)) return;
        const pugi::xml_node Root = FData.Start(QString::fromLatin1(OptionsRoot));
        auto Read = std::make_unique<TOptions>();
        if (!Root || !FData.ObjectLoad(Root, Read.get())) throw std::runtime_error("The file holds no project options");
        if (Read->OptionsType() != FOptions->OptionsType()) {
            ShowNote(QStringLiteral("The options found in ") + FileName +
                         QStringLiteral(" are not the correct type. When loading options for this project they must be "
                                        "configured for ") +
                         FOptions->OptionTypeAsText() + QStringLiteral("\r\n\r\n") +
                         QStringLiteral("The loaded options are ") + Read->OptionTypeAsText(),
                     nkWarning);
            return;
        }
        Reset();
        CopyObjectProperties(Read.get(), FOptions);
        NowShow();
    } catch (const std::exception& E) {
        ShowNote(QString::fromUtf8(E.what()));
    }
}

void TfProjectOptions::SaveOptions() {
    if (!FOptions || !ChooseFile) return;
    const QString Chosen = ChooseFile(true);
    if (Chosen.isEmpty()) return;
    FileName = Chosen;
    if (!QFileInfo(FileName).absoluteDir().exists()) return;
    try {
        TBaseXML FData;
        FData.NewDocument();
        pugi::xml_node Declaration = FData.IX().append_child(pugi::node_declaration);
        Declaration.append_attribute("version") = "1.0";
        Declaration.append_attribute("encoding") = "UTF-8";
        pugi::xml_node Root = FData.IX().append_child(OptionsRoot);
        if (FData.ObjectSave(QString(), FOptions, Root, false)) FData.SaveToFile(FileName);
    } catch (const std::exception& E) {
        ShowNote(QString::fromUtf8(E.what()));
    }
}

void TfProjectOptions::Revert() {
    if (!FOptions) return;
    if (CompletionFolders().ProjectFolder) FOptions->SetExternalFolder(CompletionFolders().ProjectFolder());
    FOptions->LoadDefaults();
    Reset();
    NowShow();
}

void TfProjectOptions::MakeGlobalDefault() {
    if (!FOptions) return;
    if (CompletionFolders().ProjectFolder) FOptions->SetExternalFolder(CompletionFolders().ProjectFolder());
    if (!Ask || !Ask(QStringLiteral("ImportLegacy3"), QStringLiteral("Create New Global Options"),
                     QStringLiteral("Save the current project options as the new Global Default Project Options.<br>"
                                    "All new projects will use these options.")))
        return;
    try {
        if (FOptions->SaveExternalDefaults()) ShowNote(QStringLiteral("Global options have been saved"), nkResult);
    } catch (const std::exception& E) {
        ShowNote(QStringLiteral("Could not save the global options\r\n") + QString::fromUtf8(E.what()));
    }
}

void TfProjectOptions::resizeEvent(QResizeEvent* Event) {
    TEditPage::resizeEvent(Event);
    VT->header()->resizeSection(1, VT->width() * 35 / 100);
}

bool TfProjectOptions::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == VT && Event->type() == QEvent::Resize) VT->header()->resizeSection(1, VT->width() * 35 / 100);
    if (Watched == VT && Event->type() == QEvent::KeyPress && !OpenCombo(VT)) {
        auto* K = static_cast<QKeyEvent*>(Event);
        if (K->key() == Qt::Key_Space && VT->currentIndex().isValid()) {
            ChangeValue(FModel->Node(VT->currentIndex()));
            return true;
        }
    }
    return TEditPage::eventFilter(Watched, Event);
}

void RegisterProjectOptionsPage() {
    RegisterEditPage(etProjectOptions, [](QWidget* Parent) -> TEditPage* { return new TfProjectOptions(Parent); });
}
