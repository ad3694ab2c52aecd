#include "ui/project_edit/project_options_tree.h"

#include "core/options/options.h"

#include <QMetaEnum>

namespace {

bool IsUpper(QChar C) {
    return C >= u'A' && C <= u'Z';
}

struct TEnumText {
    const char* Name;
    const char* Display;
    int Ordinal;
};

constexpr TEnumText EnumTexts[] = {
    {"True", "Yes", 1},
    {"False", "No", 0},
    {"oiNone", "None", 0},
    {"oiHeader", "Header Only", 1},
    {"oiAll", "All", 2},
    {"scColumnPos", "Column Position", 0},
    {"scColumnName", "Column Name", 1},
};

const TEnumText* FindDisplay(const QString& Display) {
    for (const TEnumText& Each : EnumTexts)
        if (Display == QLatin1String(Each.Display)) return &Each;
    return nullptr;
}

const TPropInfo& PropOf(const TOptionNode& Node) {
    return Node.Data.SourceItem->ClassType()->Props().at(size_t(Node.Data.PropPos));
}

// A linked list holds entries "Name," and "Name!,": an entry counts only from its start, so that a name is never
// found inside a longer one.
bool HasLink(const QString& List, const QString& Entry) {
    qsizetype From = 0;
    while ((From = List.indexOf(Entry, From, Qt::CaseInsensitive)) >= 0) {
        if (From == 0 || List.at(From - 1) == u',') return true;
        ++From;
    }
    return false;
}

template <class F> void Walk(TOptionNode& Node, const F& Visit) {
    for (auto& Child : Node.Children) {
        Visit(*Child);
        Walk(*Child, Visit);
    }
}

} // namespace

int TOptionNode::Row() const {
    if (!Parent) return 0;
    for (size_t i = 0; i < Parent->Children.size(); ++i)
        if (Parent->Children[i].get() == this) return int(i);
    return 0;
}

QString OptionCaption(const QString& Name) {
    if (Name.isEmpty()) return Name;
    QString Result(Name.at(0));
    bool InCapitals = true;
    for (qsizetype i = 1; i < Name.size(); ++i) {
        const QChar C = Name.at(i);
        const bool HasNext = i + 1 < Name.size();
        const QChar N = HasNext ? Name.at(i + 1) : QChar();
        if (C == u'_') {
            if (N == u'_')
                Result += u'_';
            else if (HasNext && !IsUpper(N))
                Result += u' ';
            InCapitals = false;
        } else if (IsUpper(C) && !InCapitals) {
            Result += u' ';
            Result += C;
            InCapitals = HasNext && IsUpper(N);
        } else {
            Result += C;
            if (HasNext && !IsUpper(N)) InCapitals = false;
        }
    }
    return Result;
}

QString EnumDisplayText(const QString& ValueName) {
    for (const TEnumText& Each : EnumTexts)
        if (ValueName == QLatin1String(Each.Name)) return QString::fromLatin1(Each.Display);
    return ValueName;
}

QString NextEnumText(const QString& Text) {
    static const QStringList Cycles[] = {
        {"Yes", "No"}, {"None", "Header Only", "All"}, {"Column Position", "Column Name"}};
    for (const QStringList& Cycle : Cycles)
        if (const qsizetype At = Cycle.indexOf(Text); At >= 0) return Cycle.at((At + 1) % Cycle.size());
    return Text;
}

void TOptionTree::Clear() {
    FRoot.Children.clear();
    FPropsCount = 0;
}

void TOptionTree::Build(TOptions* Options) {
    Clear();
    if (Options) BuildObject(Options, Options, &FRoot);
}

void TOptionTree::BuildObject(TOptions* Options, TBaseOptions* Obj, TOptionNode* Parent) {
    const int PropsID = FPropsCount++;
    const std::vector<TPropInfo>& Props = Obj->ClassType()->Props();
    for (size_t i = 0; i < Props.size(); ++i) {
        const TPropInfo& P = Props[i];
        if (!P.Stored() || P.Name() == QLatin1String("OptionsType")) continue;
        auto Node = std::make_unique<TOptionNode>();
        Node->Parent = Parent;
        TOptionDisplay& D = Node->Data;
        D.Name = P.Name();
        D.Kind = P.Kind();
        D.HoldPropsID = PropsID;
        D.PropPos = int(i);
        D.SourceItem = Obj;
        if (P.Kind() == TPropKind::Object) {
            auto* Child = dynamic_cast<TBaseOptions*>(P.GetObject(Obj));
            if (!Child || !Options->ThisOptionAllowed(P.Name())) continue;
            Node->Group = true;
            TOptionNode* Raw = Node.get();
            Parent->Children.push_back(std::move(Node));
            BuildObject(Options, Child, Raw);
            continue;
        }
        D.HelpText = Obj->GetHelpData(D.Name);
        D.OptionsList = Obj->GetOptionsList(D.Name);
        D.LinkedList = Obj->GetHelpLinkedData(D.Name);
        switch (P.Kind()) {
        case TPropKind::Integer:
        case TPropKind::Int64:
            D.IntResult = int(P.GetOrd(Obj));
            break;
        case TPropKind::Boolean:
            D.StrResult = EnumDisplayText(P.GetOrd(Obj) ? QStringLiteral("True") : QStringLiteral("False"));
            break;
        case TPropKind::Enumeration:
            D.StrResult = EnumDisplayText(QString::fromLatin1(P.EnumType().valueToKey(int(P.GetOrd(Obj)))));
            break;
        case TPropKind::Text:
            D.StrResult = P.GetText(Obj);
            break;
        default:
            continue; // nothing the page can edit
        }
        Parent->Children.push_back(std::move(Node));
    }
}

TOptionNode* TOptionTree::Find(const QString& Name) {
    TOptionNode* Found = nullptr;
    Walk(FRoot, [&](TOptionNode& N) {
        if (!Found && N.Data.Name == Name) Found = &N;
    });
    return Found;
}

QString TOptionTree::ValueText(const TOptionNode& Node) {
    if (Node.Group) return QString();
    switch (Node.Data.Kind) {
    case TPropKind::Integer:
    case TPropKind::Int64:
        return Node.Data.OptionsList.isEmpty()
                   ? QString::number(Node.Data.IntResult)
                   : TBaseOptions::GetOptionsValue(Node.Data.IntResult, Node.Data.OptionsList);
    default:
        return Node.Data.StrResult;
    }
}

bool TOptionTree::WriteBack(TOptionNode& Node, bool FollowLinks) {
    if (Node.Group || !Node.Data.SourceItem) return false;
    const TPropInfo& P = PropOf(Node);
    TBaseOptions* Obj = Node.Data.SourceItem;
    switch (Node.Data.Kind) {
    case TPropKind::Integer:
    case TPropKind::Int64:
        P.SetOrd(Obj, Node.Data.IntResult);
        return false;
    case TPropKind::Boolean:
    case TPropKind::Enumeration:
        if (const TEnumText* T = FindDisplay(Node.Data.StrResult)) {
            P.SetOrd(Obj, T->Ordinal);
            if (FollowLinks && !Node.Data.LinkedList.isEmpty()) return ApplyLinks(Node, T->Ordinal > 0);
        } else if (Node.Data.Kind == TPropKind::Enumeration) {
            bool OK = false;
            const int V = P.EnumType().keyToValue(Node.Data.StrResult.toLatin1().constData(), &OK);
            if (OK) P.SetOrd(Obj, V);
        }
        return false;
    case TPropKind::Text:
        P.SetText(Obj, Node.Data.StrResult);
        return false;
    default:
        return false;
    }
}

bool TOptionTree::ApplyLinks(const TOptionNode& Changed, bool On) {
    bool Any = false;
    Walk(FRoot, [&](TOptionNode& N) {
        if (&N == &Changed || N.Group) return;
        const QString& V = N.Data.StrResult;
        if (V != QLatin1String("Yes") && V != QLatin1String("No")) return;
        QString Want;
        if (On && HasLink(Changed.Data.LinkedList, N.Data.Name + u','))
            Want = QStringLiteral("Yes");
        else if (!On && HasLink(Changed.Data.LinkedList, N.Data.Name + QStringLiteral("!,")))
            Want = QStringLiteral("No");
        if (Want.isEmpty() || Want == V) return;
        N.Data.StrResult = Want;
        WriteBack(N, false);
        Any = true;
    });
    return Any;
}

void TOptionTree::Cycle(TOptionNode& Node) {
    Node.Data.StrResult = NextEnumText(Node.Data.StrResult);
    WriteBack(Node, true);
}

bool TOptionTree::ChangeByText(TOptionNode& Node, const QString& Text) {
    if (Node.Group) return false;
    if (Node.Data.Kind == TPropKind::Integer || Node.Data.Kind == TPropKind::Int64) {
        bool OK = false;
        const int V = Text.trimmed().toInt(&OK);
        if (!OK) return false;
        Node.Data.IntResult = V;
    } else if (Node.Data.Kind == TPropKind::Text) {
        Node.Data.StrResult = Text;
    } else {
        return false;
    }
    WriteBack(Node, true);
    return true;
}

bool TOptionTree::Choose(TOptionNode& Node, const QString& Choice) {
    const QStringList Items = Node.Data.OptionsList.split(u',');
    const qsizetype At = Items.indexOf(Choice);
    if (At < 0) return false;
    Node.Data.IntResult = int(At);
    WriteBack(Node, true);
    return true;
}

void TOptionTree::ApplyFilter(const QString& Text) {
    Walk(FRoot, [&](TOptionNode& N) {
        N.Filtered = !Text.isEmpty() && !OptionCaption(N.Data.Name).contains(Text, Qt::CaseInsensitive);
    });
    // A group stays in sight while one of its options does, or the option could not be reached.
    Walk(FRoot, [&](TOptionNode& N) {
        if (N.Filtered) return;
        for (TOptionNode* Up = N.Parent; Up && Up != &FRoot; Up = Up->Parent)
            Up->Filtered = false;
    });
}
