#include "ui/compare/compare_result_model.h"

#include "core/model/base_object.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/schema.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_table.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <algorithm>

void TResultRecords::Clear() {
    GroupList.clear();
    ResultList.clear();
    Children.clear();
    HasResults = false;
    Total = TotalSame = TotalDiff = TotalNIT = TotalNIS = 0;
}

TResult* TResultRecords::Child(int GroupID, int ID) const {
    if (GroupID < 0 || size_t(GroupID) >= Children.size()) return nullptr;
    const auto& Rows = Children[size_t(GroupID)];
    return ID >= 0 && size_t(ID) < Rows.size() ? Rows[size_t(ID)] : nullptr;
}

namespace {

bool IsSystemSchema(const TBasicObject* Object) {
    const auto* S = dynamic_cast<const TDBSchema*>(Object);
    return S && S->SystemObject;
}

void DropSystemSchemaResults(TCompareResults* Results) {
    for (TPersistent* G : *Results->ResultGroups()) {
        auto* Group = dynamic_cast<TCompareResultGroup*>(G);
        if (!Group) continue;
        TBaseList* List = Group->Results();
        for (int I = List->Count() - 1; I >= 0; --I) {
            const auto* R = dynamic_cast<const TCompareResult*>(List->Items(I));
            if (R && (IsSystemSchema(R->Source) || IsSystemSchema(R->Target))) List->Delete(I);
        }
    }
}

// Exactly one side of a modified pair of SQL Server 2016 tables is system-versioned.
int SpecialOf(const TCompareResult& R) {
    if (R.Status != osModified) return 0;
    const auto* S = dynamic_cast<const TSQL2016Table*>(R.Source);
    const auto* T = dynamic_cast<const TSQL2016Table*>(R.Target);
    return S && T && ((S->TemporalType == 1) != (T->TemporalType == 1)) ? 1 : 0;
}

void FillSide(const TBasicObject* Object, QString& Name, QString& Owner, double& Modified) {
    if (const auto* B = dynamic_cast<const TBaseObject*>(Object)) {
        Name = B->OraName();
        Owner = B->ReadOwner();
        Modified = B->Modified;
    } else if (Object) {
        Name = Object->DisplayName();
    }
}

int TypeOf(const TBasicObject* Object) {
    const auto* B = dynamic_cast<const TBaseObject*>(Object);
    return B ? int(B->ObjectType) : -1;
}

std::unique_ptr<TResult> MakeRow(TCompareResult* R, int GroupID, int ID, bool NotSupported) {
    auto Row = std::make_unique<TResult>();
    Row->ID = ID;
    Row->GroupID = GroupID;
    Row->NotSupported = NotSupported;
    FillSide(R->Source, Row->SourceName, Row->SourceOwner, Row->SrcModified);
    FillSide(R->Target, Row->TargetName, Row->TargetOwner, Row->TgtModified);
    Row->TypeImgID = R->Source ? TypeOf(R->Source) : TypeOf(R->Target);
    Row->Selected = R->Status != osSame && R->Status != osColOrderDiffers && !NotSupported;
    Row->Special = SpecialOf(*R);
    Row->StateImgID = int(R->Status);
    Row->PropertyList = R->Properties();
    Row->Visible = true;
    Row->CResult = R;
    return Row;
}

// The results of one compare group as rows of GroupID; IDs from FirstID on. Returns the type of the first row.
int AddGroupResults(TResultRecords& Records, TCompareResultGroup* Group, int GroupID, int FirstID) {
    int TypeID = -1;
    bool First = true;
    int Position = 0;
    for (TPersistent* P : *Group->Results()) {
        auto* R = dynamic_cast<TCompareResult*>(P);
        if (!R) continue;
        auto Row = MakeRow(R, GroupID, FirstID + Position++, Group->NotSupportedGroup);
        if (First) TypeID = Row->TypeImgID;
        First = false;
        if (GroupID >= 0) Records.Children[size_t(GroupID)].push_back(Row.get());
        Records.ResultList.push_back(std::move(Row));
    }
    return TypeID;
}

} // namespace

void FillResultLists(TCompareResults* Results, TGroupStyle Style, TResultRecords& Records) {
    Records.Clear();
    Records.Style = Style;
    if (!Results || !Results->ResultGroups()) return;
    Records.HasResults = true;
    DropSystemSchemaResults(Results);
    std::vector<TCompareResultGroup*> Counted, NotSupported;
    for (TPersistent* P : *Results->ResultGroups()) {
        auto* G = dynamic_cast<TCompareResultGroup*>(P);
        if (!G || G->GetResultCount() == 0) continue;
        if (G->NotSupportedGroup) {
            NotSupported.push_back(G);
            continue;
        }
        G->CalcTotals();
        Records.Total += G->TotalSame + G->TotalDifferent;
        Records.TotalDiff += G->TotalModified;
        Records.TotalNIT += G->TotalNotInTarget;
        Records.TotalNIS += G->TotalNotInSource;
        Records.TotalSame += G->TotalSame;
        Counted.push_back(G);
    }
    const auto NewGroup = [&Records](const QString& Name, int Type) {
        auto G = std::make_unique<TResultGroup>();
        G->GroupID = int(Records.GroupList.size());
        G->GroupName = Name;
        G->GroupType = Type;
        TResultGroup* Raw = G.get();
        Records.GroupList.push_back(std::move(G));
        Records.Children.emplace_back();
        return Raw;
    };
    switch (Style) {
    case gsNone:
        for (TCompareResultGroup* G : Counted)
            AddGroupResults(Records, G, -1, 0);
        break;
    case gsObjects: {
        for (TCompareResultGroup* G : Counted) {
            TResultGroup* Row = NewGroup(G->ObjectType, 0);
            Row->Children = G->GetResultCount();
            Row->Total = G->TotalSame + G->TotalDifferent;
            Row->NotInSource = G->TotalNotInSource;
            Row->NotInTarget = G->TotalNotInTarget;
            Row->Different = G->TotalModified;
            Row->Same = G->TotalSame;
            G->ObjectTypeID = AddGroupResults(Records, G, Row->GroupID, 0);
            Row->GroupObjectType = G->ObjectTypeID;
        }
        // All groups the target cannot take share one row; IDs run on across them.
        if (!NotSupported.empty()) {
            TResultGroup* Row = NewGroup(QStringLiteral("Not Supported Objects"), 0);
            Row->NotSupported = true;
            for (TCompareResultGroup* G : NotSupported) {
                const int TypeID = AddGroupResults(Records, G, Row->GroupID, Row->Children);
                G->ObjectTypeID = TypeID;
                Row->Children += G->GetResultCount();
            }
            Row->Total = Row->Children;
        }
        break;
    }
    case gsDifferences: {
        static const char* const Names[] = {"Not in Target", "Different", "Not in Source", "Same", "Not Supported"};
        for (const char* N : Names)
            NewGroup(QString::fromLatin1(N), 1);
        Records.GroupList[4]->NotSupported = true;
        for (TPersistent* P : *Results->ResultGroups()) {
            auto* G = dynamic_cast<TCompareResultGroup*>(P);
            if (!G || G->GetResultCount() == 0) continue;
            for (TPersistent* Item : *G->Results()) {
                auto* R = dynamic_cast<TCompareResult*>(Item);
                if (!R) continue;
                int Target = 3;
                if (G->NotSupportedGroup)
                    Target = 4;
                else if (R->Status == osDeleted)
                    Target = 0;
                else if (R->Status == osModified)
                    Target = 1;
                else if (R->Status == osAdded)
                    Target = 2;
                TResultGroup* Row = Records.GroupList[size_t(Target)].get();
                auto Rec = MakeRow(R, Target, Row->Children, G->NotSupportedGroup);
                ++Row->Children;
                ++Row->Total;
                Records.Children[size_t(Target)].push_back(Rec.get());
                Records.ResultList.push_back(std::move(Rec));
            }
        }
        if (NotSupported.empty()) {
            Records.GroupList.pop_back();
            Records.Children.pop_back();
        }
        break;
    }
    }
}

QString ModifiedText(double Days) {
    if (Days == 0) return QString();
    const QDate D = QDate(1899, 12, 30).addDays(qint64(Days));
    return QStringLiteral("Modified: ") + D.toString(QStringLiteral("yyyy-MM-dd"));
}

QString AutoMapHint(const TBaseTable* Table, bool StopAutoMap) {
    QString Hint = StopAutoMap ? QStringLiteral("Auto Map is Disabled\r\nTable contains auto mapped columns")
                               : QStringLiteral("Table contains auto mapped columns");
    if (Table && Table->Columns())
        for (TPersistent* P : *Table->Columns()) {
            const auto* C = dynamic_cast<const TColumn*>(P);
            if (!C) continue;
            if (C->IsRecreate) {
                Hint = StopAutoMap ? QStringLiteral("Table will be recreated - Auto Map is Disabled\r\nSome data may "
                                                    "not be copied.")
                                   : QStringLiteral("Table will be recreated using mapped column(s)");
                break;
            }
            if (C->IsSchemaMapped) Hint += QStringLiteral("\r\n%1 maps to %2").arg(C->ColName, C->ReverseName);
        }
    return Hint + (StopAutoMap ? QStringLiteral("\r\nClick to enable") : QStringLiteral("\r\nClick to disable"));
}

namespace {
const TBaseTable* MappedSourceTable(const TResult& Row) {
    if (!Row.CResult) return nullptr;
    const auto* T = dynamic_cast<const TBaseTable*>(Row.CResult->Source);
    return T && T->IsSchemaMapped() ? T : nullptr;
}
} // namespace

QString ResultHint(const TResult& Row, int Column, bool Reversed, bool DependOn) {
    const int Status = Row.StateImgID;
    if (Column == rcStatus) {
        if (Row.Special == 1)
            return QStringLiteral(
                "Temporal Table difference detected. The script may appear the same however the table will be "
                "changed.");
        switch (Status) {
        case osSame:
            return QStringLiteral("Source and Target are the same");
        case osAdded:
            return Reversed ? QStringLiteral("Object in Source and will be DROPPED")
                            : QStringLiteral("Object found in Target only - it will be dropped");
        case osDeleted:
            return Reversed ? QStringLiteral("Object Not in Source - it will be Created in Source")
                            : QStringLiteral("Object found in Source only - it will be created");
        case osModified:
            if (Reversed) return QStringLiteral("Object found in both - Source will be altered");
            if (const TBaseTable* T = MappedSourceTable(Row)) return AutoMapHint(T, Row.CResult->StopAutoMap);
            if (Row.CResult && Row.CResult->ForceDropCreate)
                return QStringLiteral("Object found in both: This object will be Dropped and Recreated - Any data is "
                                      "copied to new table");
            return QStringLiteral("Object found in both: it will be altered or drop/created");
        case osColOrderDiffers:
            return QStringLiteral("Source and Target the same.\r\nHowever the order of columns is different\r\nSee "
                                  "Project options, Preserve Column order to change.");
        default:
            return QString();
        }
    }
    if (Column == rcSelect) {
        if (Row.Selected) {
            if (Status == osDeleted) return QStringLiteral("Generate script to deploy object changes");
            if (Status == osAdded) return QStringLiteral("Generate script to drop the object");
            return QStringLiteral("Generate script to change the object");
        }
        if (Status == osSame || Status == osColOrderDiffers) return QString();
        return DependOn ? QStringLiteral("Object deployment ignored unless a dependent object")
                        : QStringLiteral("Object deployment ignored");
    }
    return QString();
}

QString ColumnTitle(int Column, bool Reversed) {
    switch (Column) {
    case rcType:
        return QStringLiteral("Type");
    case rcSourceOwner:
        return Reversed ? QStringLiteral("Target Owner") : QStringLiteral("Source Owner");
    case rcSourceName:
        return Reversed ? QStringLiteral("Target Name") : QStringLiteral("Source Name");
    case rcTargetOwner:
        return Reversed ? QStringLiteral("Source Owner") : QStringLiteral("Target Owner");
    case rcTargetName:
        return Reversed ? QStringLiteral("Source Name") : QStringLiteral("Target Name");
    default:
        return QString();
    }
}

QList<int> ParseColumnWidths(const QString& Widths, int Count) {
    QList<int> Result(Count, 0);
    const QStringList Parts = Widths.split(u',');
    for (int I = 0; I < Count && I < Parts.size(); ++I) {
        if (I == Parts.size() - 1 && Parts[I].isEmpty()) break; // the comma after the last width
        bool Ok = false;
        const int W = Parts[I].trimmed().toInt(&Ok);
        Result[I] = Ok ? W : 10;
    }
    return Result;
}

QList<int> ParseColumnOrder(const QString& Order, int Count) {
    QList<int> Result;
    for (int I = 0; I < Count; ++I)
        Result.append(I);
    if (Order.size() != Count) return Result;
    for (int I = 0; I < Count; ++I) {
        const int D = Order[I].digitValue();
        if (D >= 0 && D < Count) Result[I] = D;
    }
    return Result;
}

QList<int> ParseTabsOrder(const QString& Order, int TabCount) {
    QList<int> Result;
    for (int P = 0; P < TabCount; ++P) {
        int ID = P;
        if (Order.size() >= P + 1)
            for (int I = 0; I < Order.size(); ++I)
                if (Order[I].digitValue() == P) {
                    ID = I;
                    break;
                }
        Result.append(ID);
    }
    return Result;
}

QList<int> EvenColumnWidths(int ClientWidth, int TypeWidth, int SourceOwnerWidth, int TargetOwnerWidth) {
    const int X = ClientWidth - 20;
    QList<int> W(rcColumnCount, 0);
    W[rcSourceName] = W[rcTargetName] = int(X * 0.28);
    W[rcSourceOwner] = SourceOwnerWidth >= 0 ? SourceOwnerWidth : int(X * 0.15);
    W[rcTargetOwner] = TargetOwnerWidth >= 0 ? TargetOwnerWidth : int(X * 0.15);
    W[rcType] = NarrowResultTree(ClientWidth) ? 40 : TypeWidth;
    W[rcStatus] = W[rcSelect] = 40;
    int Total = 0;
    for (int V : W)
        Total += V;
    if (Total < ClientWidth) {
        const int Half = (ClientWidth - Total) / 2;
        W[rcSourceName] += Half;
        W[rcTargetName] += Half;
    } else if (Total > ClientWidth) {
        // A narrow empty owner column keeps its width.
        QList<int> Give{rcSourceName, rcTargetName};
        if (SourceOwnerWidth < 0) Give.append(rcSourceOwner);
        if (TargetOwnerWidth < 0) Give.append(rcTargetOwner);
        const int Share = (Total - ClientWidth) / int(Give.size());
        for (int C : Give)
            W[C] -= Share;
    }
    return W;
}

Qt::Alignment NextAlignment(Qt::Alignment Current) {
    if (Current & Qt::AlignHCenter) return Qt::AlignRight;
    if (Current & Qt::AlignRight) return Qt::AlignLeft;
    return Qt::AlignHCenter;
}

QChar AlignLetter(Qt::Alignment Align) {
    if (Align & Qt::AlignHCenter) return u'C';
    if (Align & Qt::AlignRight) return u'R';
    return u'L';
}

Qt::Alignment AlignFromLetter(QChar Letter, Qt::Alignment Default) {
    switch (Letter.toUpper().unicode()) {
    case 'L':
        return Qt::AlignLeft;
    case 'R':
        return Qt::AlignRight;
    case 'C':
        return Qt::AlignHCenter;
    default:
        return Default;
    }
}

int OtherToolState(int W, bool AlertsVisible, bool LogVisible) {
    const int Visible = int(AlertsVisible) + int(LogVisible);
    if (Visible == 2) {
        if (W < 880) return 7;
        if (W < 976) return 3;
        if (W < 980) return 2;
        if (W < 1000) return 1;
        return 0;
    }
    if (Visible == 1) {
        if (W < 910) return 6;
        if (W < 960) return 4;
        return 0;
    }
    return W < 886 ? 6 : 0;
}

bool CompactDependButtons(int W, bool AlertsVisible, bool LogVisible) {
    const int Visible = int(AlertsVisible) + int(LogVisible);
    return (Visible == 2 && W < 1058) || (Visible == 1 && W < 1038) || W < 1008;
}

// ---- the model ----

TCompareResultModel::TCompareResultModel(QObject* Parent) : QAbstractItemModel(Parent) {
    for (auto& A : FAlign)
        A = Qt::AlignLeft;
    FAlign[rcType] = FAlign[rcStatus] = FAlign[rcSelect] = Qt::AlignHCenter;
}

void TCompareResultModel::SetRecords(const TResultRecords* Records, const TSchema* Source, const TSchema* Target) {
    beginResetModel();
    FRecords = Records;
    FSource = Source;
    FTarget = Target;
    Build();
    endResetModel();
}

void TCompareResultModel::Reset() {
    beginResetModel();
    Build();
    endResetModel();
}

void TCompareResultModel::Build() {
    FRows.clear();
    FGroupRow.clear();
    if (!FRecords) return;
    if (!Grouped()) {
        FRows.emplace_back();
        FRows[0].reserve(FRecords->ResultList.size());
        for (const auto& R : FRecords->ResultList)
            if (R->Visible) FRows[0].push_back(R.get());
    } else {
        FRows.resize(FRecords->GroupList.size());
        FGroupRow.resize(FRecords->GroupList.size());
        for (size_t G = 0; G < FRecords->GroupList.size(); ++G) {
            FGroupRow[G] = int(G);
            const auto& Children = FRecords->Children[G];
            FRows[G].reserve(Children.size());
            for (TResult* R : Children)
                if (R->Visible) FRows[G].push_back(R);
        }
    }
    SortRows();
}

void TCompareResultModel::SetShowModDate(bool Value) {
    if (FShowModDate == Value) return;
    FShowModDate = Value;
    if (rowCount() > 0) Reset();
}

void TCompareResultModel::SetReversed(bool Value) {
    FReversed = Value;
    emit headerDataChanged(Qt::Horizontal, 0, rcColumnCount - 1);
}

void TCompareResultModel::SetAlignment(int Column, Qt::Alignment Align) {
    if (Column < 0 || Column >= rcColumnCount) return;
    FAlign[size_t(Column)] = Align;
    emit headerDataChanged(Qt::Horizontal, Column, Column);
    if (rowCount() > 0) emit layoutChanged();
}

int TCompareResultModel::ColumnOfCode(int Code) {
    switch (Code) {
    case 8:
        return rcSourceName;
    case 9:
        return rcTargetName;
    default:
        return Code >= 1 && Code <= 7 ? Code - 1 : -1;
    }
}

TResult* TCompareResultModel::RecordAt(const QModelIndex& Index) const {
    return Index.isValid() && Index.internalId() != 0 ? static_cast<TResult*>(Index.internalPointer()) : nullptr;
}

QString GroupSelectionSummary(const std::vector<TResult*>& Children) {
    if (Children.empty()) return QStringLiteral("No Objects");
    int Differing = 0, Checked = 0;
    for (const TResult* R : Children) {
        const int Status = R->CResult ? int(R->CResult->Status) : R->StateImgID;
        Differing += Status != osSame;
        Checked += R->Selected;
    }
    if (Differing == 0) return QString();
    if (Checked == Differing) return QStringLiteral("(All %1 Selected)").arg(Checked);
    if (Checked == 0) return QStringLiteral("(None Selected of %1)").arg(Differing);
    return QStringLiteral("(%1 Selected of %2)").arg(Checked).arg(Differing);
}

QString GroupRowText(const TResultGroup& Group, int Visible, const QString& Summary) {
    const int Filtered = Group.Total - Visible;
    if (Filtered < 1) return QStringLiteral("%1 %2 %3").arg(Group.Total).arg(Group.GroupName, Summary).trimmed();
    const QString Word = Filtered == 1 ? QStringLiteral("object") : QStringLiteral("objects");
    if (Group.GroupType == 0)
        return QStringLiteral("%1 %2 - Filtered %3 %4 %5")
            .arg(Group.Total)
            .arg(Group.GroupName)
            .arg(Filtered)
            .arg(Word, Summary)
            .trimmed();
    return QStringLiteral("%1 %2 (Filtered %3 %4: %5)")
        .arg(Group.Total)
        .arg(Group.GroupName)
        .arg(Filtered)
        .arg(Word, Summary);
}

bool GroupShowsChecks(const TResultGroup& Group) {
    if (Group.GroupType == 1) return Group.GroupID != 3 && Group.GroupID != 4;
    return !Group.NotSupported;
}

QString TCompareResultModel::GroupText(int Group) const {
    if (!FRecords || Group < 0 || size_t(Group) >= FRecords->GroupList.size()) return QString();
    const TResultGroup& G = *FRecords->GroupList[size_t(Group)];
    const int Visible = size_t(Group) < FRows.size() ? int(FRows[size_t(Group)].size()) : 0;
    return GroupRowText(G, Visible, GroupSelectionSummary(FRecords->Children[size_t(Group)]));
}

TResultGroup* TCompareResultModel::GroupAt(const QModelIndex& Index) const {
    if (!Index.isValid() || Index.internalId() != 0 || !FRecords) return nullptr;
    return Index.row() < int(FRecords->GroupList.size()) ? FRecords->GroupList[size_t(Index.row())].get() : nullptr;
}

QModelIndex TCompareResultModel::IndexOf(const TResult* Row, int Column) const {
    if (!Row || FRows.empty()) return {};
    const size_t G = Grouped() ? size_t(Row->GroupID) : 0;
    if (G >= FRows.size()) return {};
    const auto It = std::find(FRows[G].begin(), FRows[G].end(), Row);
    if (It == FRows[G].end()) return {};
    return createIndex(int(It - FRows[G].begin()), Column, const_cast<TResult*>(Row));
}

QModelIndex TCompareResultModel::FirstResultRow() const {
    for (const auto& Rows : FRows)
        if (!Rows.empty()) return IndexOf(Rows.front());
    return {};
}

QModelIndex TCompareResultModel::index(int Row, int Column, const QModelIndex& Parent) const {
    if (!FRecords || Row < 0 || Column < 0 || Column >= rcColumnCount) return {};
    if (!Parent.isValid()) {
        if (Grouped()) return Row < int(FRows.size()) ? createIndex(Row, Column, quintptr(0)) : QModelIndex();
        return !FRows.empty() && Row < int(FRows[0].size()) ? createIndex(Row, Column, FRows[0][size_t(Row)])
                                                            : QModelIndex();
    }
    if (!Grouped() || Parent.internalId() != 0 || Parent.row() >= int(FRows.size())) return {};
    const auto& Rows = FRows[size_t(Parent.row())];
    return Row < int(Rows.size()) ? createIndex(Row, Column, Rows[size_t(Row)]) : QModelIndex();
}

QModelIndex TCompareResultModel::parent(const QModelIndex& Child) const {
    const TResult* R = RecordAt(Child);
    if (!R || !Grouped() || R->GroupID < 0 || size_t(R->GroupID) >= FGroupRow.size()) return {};
    return createIndex(FGroupRow[size_t(R->GroupID)], 0, quintptr(0));
}

int TCompareResultModel::rowCount(const QModelIndex& Parent) const {
    if (!FRecords || FRows.empty()) return 0;
    if (!Parent.isValid()) return Grouped() ? int(FRows.size()) : int(FRows[0].size());
    if (Parent.column() > 0 || !Grouped() || Parent.internalId() != 0) return 0;
    return Parent.row() < int(FRows.size()) ? int(FRows[size_t(Parent.row())].size()) : 0;
}

int TCompareResultModel::columnCount(const QModelIndex&) const {
    return rcColumnCount;
}

QString TCompareResultModel::TypeText(const TResult& Row) const {
    const TSchema* S = FSource ? FSource : FTarget;
    if (Row.TypeImgID < 0) return QString();
    return S ? S->CvtObjectType(TObjectType(Row.TypeImgID), false, true) : QString();
}

QString TCompareResultModel::CellText(const TResult& Row, int Column) const {
    switch (Column) {
    case rcType:
        return TypeText(Row);
    case rcSourceOwner:
        return Row.SourceOwner;
    case rcSourceName:
        return FShowModDate && Row.SrcModified != 0
                   ? Row.SourceName + QStringLiteral("\r\n") + ModifiedText(Row.SrcModified)
                   : Row.SourceName;
    case rcTargetOwner:
        return Row.TargetOwner;
    case rcTargetName:
        return FShowModDate && Row.TgtModified != 0
                   ? Row.TargetName + QStringLiteral("\r\n") + ModifiedText(Row.TgtModified)
                   : Row.TargetName;
    default:
        return QString();
    }
}

QVariant TCompareResultModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid()) return {};
    if (const TResultGroup* G = GroupAt(Index)) {
        switch (Role) {
        case Qt::DisplayRole:
            return Index.column() == 0 ? QVariant(GroupText(Index.row())) : QVariant();
        case GroupRole:
            return QVariant::fromValue(static_cast<void*>(const_cast<TResultGroup*>(G)));
        default:
            return {};
        }
    }
    const TResult* R = RecordAt(Index);
    if (!R) return {};
    const int C = Index.column();
    switch (Role) {
    case Qt::DisplayRole:
        return CellText(*R, C);
    case Qt::ToolTipRole: {
        const QString H = ResultHint(*R, C, FReversed, FDependOn);
        return H.isEmpty() ? QVariant() : QVariant(H);
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(FAlign[size_t(C)] | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (FGrayOwners && (C == rcSourceOwner || C == rcTargetOwner)) return QColor(Qt::gray);
        return {};
    case RecordRole:
        return QVariant::fromValue(static_cast<void*>(const_cast<TResult*>(R)));
    case StatusRole:
        return R->StateImgID;
    case SelectedRole:
        return R->Selected;
    case SelectableRole:
        return R->StateImgID != osSame && R->StateImgID != osColOrderDiffers && !R->NotSupported;
    case SecondLineRole:
        if (!FShowModDate) return {};
        if (C == rcSourceName) return ModifiedText(R->SrcModified);
        if (C == rcTargetName) return ModifiedText(R->TgtModified);
        return {};
    default:
        return {};
    }
}

QVariant TCompareResultModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation != Qt::Horizontal || Section < 0 || Section >= rcColumnCount) return {};
    if (Role == Qt::DisplayRole) return ColumnTitle(Section, FReversed);
    if (Role == Qt::TextAlignmentRole) return QVariant::fromValue(FAlign[size_t(Section)] | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags TCompareResultModel::flags(const QModelIndex& Index) const {
    if (!Index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool TCompareResultModel::Less(const TResult* A, const TResult* B) const {
    const int Column = ColumnOfCode(FSortCode);
    if (FSortCode == 8) return A->SrcModified < B->SrcModified;
    if (FSortCode == 9) return A->TgtModified < B->TgtModified;
    if (Column == rcStatus)
        return QString::number(A->StateImgID).compare(QString::number(B->StateImgID), Qt::CaseInsensitive) < 0;
    if (Column == rcSelect)
        return QString(A->Selected ? "Yes" : "No").compare(QString(B->Selected ? "Yes" : "No"), Qt::CaseInsensitive) <
               0;
    if (Column == rcSourceOwner) return A->SourceOwner.compare(B->SourceOwner, Qt::CaseInsensitive) < 0;
    if (Column == rcSourceName) return A->SourceName.compare(B->SourceName, Qt::CaseInsensitive) < 0;
    if (Column == rcTargetOwner) return A->TargetOwner.compare(B->TargetOwner, Qt::CaseInsensitive) < 0;
    if (Column == rcTargetName) return A->TargetName.compare(B->TargetName, Qt::CaseInsensitive) < 0;
    return CellText(*A, Column).compare(CellText(*B, Column), Qt::CaseInsensitive) < 0;
}

void TCompareResultModel::SortRows() {
    if (FSortCode <= 0 || ColumnOfCode(FSortCode) < 0) return;
    for (auto& Rows : FRows) {
        if (FSortDesc)
            std::stable_sort(Rows.begin(), Rows.end(),
                             [this](const TResult* A, const TResult* B) { return Less(B, A); });
        else
            std::stable_sort(Rows.begin(), Rows.end(),
                             [this](const TResult* A, const TResult* B) { return Less(A, B); });
    }
}

void TCompareResultModel::SortByCode(int Code, bool Descending) {
    emit layoutAboutToBeChanged();
    const QModelIndexList Before = persistentIndexList();
    QList<TResult*> Rows;
    for (const QModelIndex& I : Before)
        Rows.append(RecordAt(I));
    FSortCode = Code;
    FSortDesc = Descending;
    if (Code <= 0) {
        Build();
    } else {
        SortRows();
    }
    QModelIndexList After;
    for (int I = 0; I < Before.size(); ++I) {
        if (!Rows[I]) {
            After.append(Before[I]);
            continue;
        }
        const QModelIndex N = IndexOf(Rows[I], Before[I].column());
        After.append(N);
    }
    changePersistentIndexList(Before, After);
    emit layoutChanged();
}

void TCompareResultModel::sort(int Column, Qt::SortOrder Order) {
    SortByCode(Column < 0 ? 0 : CodeOfColumn(Column), Order == Qt::DescendingOrder);
}
