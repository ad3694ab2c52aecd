#include "ui/project_edit/on_completion_page_rules.h"

#include "core/persist/property_walk.h"
#include "core/project/base_project.h"
#include "core/project/data_compare_project.h"
#include "core/project/on_completion.h"
#include "shell/on_completion.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

bool Holds(const TOnCompletion& List, std::initializer_list<int> Ids) {
    for (int i = 0; i < List.Count(); ++i)
        if (std::find(Ids.begin(), Ids.end(), List.GetItem(i)->ActionID) != Ids.end()) return true;
    return false;
}

// The re-sort key of an id. Execute Synchronize Script sits where the suggestion ranks it, after the snapshots and
// before the e-mails, so that a re-sorted list is never suggested for a re-sort again.
int SortKey(int ActionID) {
    switch (ActionID) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 14:
        return 4;
    case 3:
        return 6;
    case 4:
        return 8;
    case 5:
        return 10;
    case 15:
        return 11;
    case 10:
        return 12;
    case 11:
        return 14;
    case 12:
        return 16;
    case 2:
        return 18;
    case 6:
        return 20;
    case 7:
        return 22;
    case 8:
        return 24;
    case 9:
        return 26;
    case 13:
        return 40;
    case 20:
        return 90;
    case 99:
        return 99;
    default:
        return 100;
    }
}

bool IsViewKind(const TBaseProject* Project) {
    return dynamic_cast<const TSnapProject*>(Project) || dynamic_cast<const TSchemaViewProject*>(Project);
}

} // namespace

QList<int> CompletionChoices(const TBaseProject* Project) {
    QList<int> Ids;
    if (dynamic_cast<const TSnapProject*>(Project))
        Ids = {6, 10};
    else if (dynamic_cast<const TSchemaViewProject*>(Project))
        Ids = {4, 6, 8, 10, 13, 15};
    else if (dynamic_cast<const TDataCompareProject*>(Project))
        Ids = {0, 1, 2, 5, 6, 8, 9, 13, 14, 15};
    else if (dynamic_cast<const TSchemaCompareProject*>(Project))
        Ids = {0, 1, 2, 3, 6, 8, 9, 11, 12, 13, 15};
    Ids << 99;
    return Ids;
}

QString CompletionChoiceName(int ActionID, const TBaseProject* Project) {
    if (ActionID == 8 && IsViewKind(Project)) return QStringLiteral("Run Project after Load");
    return CompletionActionName(ActionID);
}

QString CompatibilityNote(const TOnCompletion& List, int ActionID) {
    if ((ActionID == 20 || ActionID == 99) && Holds(List, {8, 9}))
        return QStringLiteral("Adding a Close SQL Zelvo command when this project finishes is not compatible with "
                              "running another project");
    if ((ActionID == 8 || ActionID == 9) && Holds(List, {20, 99}))
        return QStringLiteral(
            "Adding a Run Project command is not compatible with closing SQL Zelvo when this project finishes");
    return QString();
}

int NewOrder(int ActionID) {
    switch (ActionID) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 14:
        return 2;
    case 3:
        return 3;
    case 4:
        return 4;
    case 5:
        return 5;
    case 10:
    case 15:
        return 6;
    case 11:
        return 7;
    case 12:
        return 8;
    case 2:
        return 9;
    case 6:
        return 10;
    case 7:
        return 11;
    case 8:
        return 12;
    case 9:
        return 13;
    case 13:
        return 20;
    case 20:
        return 90;
    case 99:
        return 99;
    default:
        return 0;
    }
}

bool SuggestReSort(const TOnCompletion& List) {
    int Highest = -1;
    for (int i = 0; i < List.Count(); ++i) {
        const int Rank = NewOrder(List.GetItem(i)->ActionID);
        if (Highest > 8 && Rank < Highest) return true;
        Highest = std::max(Highest, Rank);
    }
    return false;
}

void FinalReorder(TOnCompletion& List) {
    // The items themselves change places, so their OCIDs (what attachments name) go with them.
    std::vector<std::unique_ptr<TCollectionItem>> Items;
    while (List.Count() > 0)
        Items.push_back(List.Extract(0));
    std::stable_sort(Items.begin(), Items.end(), [](const auto& A, const auto& B) {
        return SortKey(static_cast<TCompleteItem*>(A.get())->ActionID) <
               SortKey(static_cast<TCompleteItem*>(B.get())->ActionID);
    });
    for (auto& Each : Items)
        List.AddItem(std::move(Each));
}

void ApplyAFix(TOnCompletion& List, const TAFix& Fix) {
    const QString Old = QStringLiteral("File Item %1:").arg(Fix.OldID);
    const QString New = QStringLiteral("File Item %1:").arg(Fix.NewID);
    for (int i = 0; i < List.Count(); ++i) {
        TCompleteItem* Each = List.GetItem(i);
        if (Each->ActionID != 6 || Each->AttachmentList.isEmpty()) continue;
        QStringList Fixed, Rest;
        for (QString Entry : FromCommaText(Each->AttachmentList)) {
            if (Entry.contains(Old)) {
                Entry.replace(Old, New);
                Fixed << Entry;
            } else {
                Rest << Entry;
            }
        }
        if (!Fixed.isEmpty()) Each->AttachmentList = ToCommaText(Fixed + Rest);
    }
}

QString CompletionDetailText(TCompleteItem& Item) {
    const bool NoName = Item.ItemName.isEmpty();
    switch (Item.ActionID) {
    case 0:
        return QStringLiteral("No Additional Options - Opens new script tab");
    case 1:
        return NoName ? QStringLiteral("Set a file name")
                      : QStringLiteral("Save as example ") + Item.GetSaveName(false);
    case 2:
        return QStringLiteral("No Additional Options - Deploy changes after compare");
    case 3:
    case 4:
    case 5:
        return NoName ? QStringLiteral("Define report options")
                      : QStringLiteral("Save report as ") + Item.GetSaveName(false);
    case 6:
    case 7:
        return Item.EmailTo.isEmpty() ? QStringLiteral("Define email options")
                                      : QStringLiteral("Send email to ") + Item.EmailTo;
    case 8:
    case 9:
        return NoName ? QStringLiteral("Define Next Project ")
                      : QStringLiteral("Next Project ") + Item.GetSaveName(false);
    case 10:
    case 11:
    case 12:
        return NoName ? QStringLiteral("Define Snapshot Name ") : QStringLiteral("Save as ") + Item.GetSaveName(false);
    case 13:
    case 99:
        return QStringLiteral("No other options required");
    case 14:
        return (NoName ? QStringLiteral("Define Bulk Save details ") : QString()) + Item.BulkDetails();
    case 15:
        return (Item.ExecScript.isEmpty() ? QStringLiteral("Define Exec Script details ") : QString()) +
               Item.ExecScript.left(50);
    default:
        return QString();
    }
}

QList<TAttachChoice> AttachmentChoices(const TOnCompletion& List, bool Logging) {
    QList<TAttachChoice> Choices;
    if (Logging)
        Choices << TAttachChoice{List.LogFileName.isEmpty() ? QStringLiteral("Log File: SQLZelvoLog++.txt")
                                                            : QStringLiteral("Log File:") + List.LogFileName,
                                 -2};
    static const QList<int> Attachable{1, 3, 4, 5, 10, 11, 12, 14};
    for (int i = 0; i < List.Count(); ++i) {
        const TCompleteItem* Each = List.GetItem(i);
        if (!Each->ItemName.isEmpty() && Attachable.contains(Each->ActionID))
            Choices << TAttachChoice{QStringLiteral("Item %1: %2").arg(i).arg(Each->ItemName), Each->ID()};
    }
    return Choices;
}

QString AttachmentEntry(const TOnCompletion& List, const QString& Choice, int ItemID) {
    const qsizetype Colon = Choice.indexOf(u':');
    const QString Text = Colon >= 0 ? Choice.mid(Colon + 1) : Choice;
    if (ItemID != -2)
        for (int i = 0; i < List.Count(); ++i)
            if (List.GetItem(i)->ID() == ItemID) return Text + QStringLiteral(" {%1}").arg(List.GetItem(i)->OCID);
    return Text + QStringLiteral("{0}");
}

int LogComboIndex(const TOnCompletion& List) {
    if (List.ActiveLog && List.AppendLog) return 2;
    return List.ActiveLog ? 1 : 0;
}

void ApplyLogCombo(TOnCompletion& List, int Index) {
    List.ActiveLog = Index == 1 || Index == 2;
    if (List.ActiveLog) List.AppendLog = Index == 2;
}

QString LogHint(const TOnCompletion& List) {
    return List.LogFileName.isEmpty() ? QStringLiteral("Log file not set, default SQLZelvoLog.txt will be used.")
                                      : QStringLiteral("Log file:%1").arg(List.LogFileName);
}

int WaitSeconds(const QString& Text) {
    bool OK = false;
    const int V = Text.trimmed().toInt(&OK);
    return OK ? V : 60;
}

int BulkExportModeOf(bool SideBySide, bool Html) {
    return (SideBySide ? 1 : 0) + (Html ? 16 : 0);
}

QStringList SetCommaText(const QString& Value) {
    QStringList Parts = Value.split(u',');
    if (!Parts.isEmpty() && Parts.last().isEmpty()) Parts.removeLast();
    return Parts;
}
