#pragma once

// The option tree of the options page without a window: one node per shown option, built from the published
// properties of the option objects, with the display texts, the value cycles and the links between options.

#include "core/meta/published.h"

#include <QString>
#include <memory>
#include <vector>

class TBaseOptions;
class TOptions;

struct TOptionDisplay {
    QString Name;
    QString HelpText;
    bool BoolResult = false;
    int IntResult = 0;
    QString StrResult;
    TPropKind Kind = TPropKind::Other;
    int HoldPropsID = -1;
    int PropPos = -1;
    TBaseOptions* SourceItem = nullptr;
    QString OptionsList;
    QString LinkedList;
};

struct TOptionNode {
    TOptionDisplay Data;
    TOptionNode* Parent = nullptr;
    std::vector<std::unique_ptr<TOptionNode>> Children;
    bool Group = false;
    bool Filtered = false;

    int Row() const;
};

// The property name split into words for the "Option" column: IgnoreCRLF -> "Ignore CRLF".
QString OptionCaption(const QString& Name);

// The display text of an enumeration value name ("True" -> "Yes"); other names stand as they are.
QString EnumDisplayText(const QString& ValueName);
// The next text of a value cycle (Yes/No, None/Header Only/All, Column Position/Column Name); others unchanged.
QString NextEnumText(const QString& Text);

class TOptionTree {
public:
    // Builds the nodes of Options' objects (the set's allowed list decides which objects show).
    void Build(TOptions* Options);
    void Clear();
    bool Empty() const { return FRoot.Children.empty(); }

    TOptionNode& Root() { return FRoot; }
    const TOptionNode& Root() const { return FRoot; }
    // The first node of that property name, depth first; null when none.
    TOptionNode* Find(const QString& Name);
    // The "Value" column text of a node.
    static QString ValueText(const TOptionNode& Node);

    // Writes the node's value into its option object; with FollowLinks the linked Yes/No nodes follow. True when
    // a link changed another option.
    bool WriteBack(TOptionNode& Node, bool FollowLinks);
    // Steps an enumeration to its next text, or takes a number or text; writes back with links. False when
    // nothing changed (a non-number for an integer).
    bool ChangeByText(TOptionNode& Node, const QString& Text);
    void Cycle(TOptionNode& Node);
    // Sets the integer of an option with a pick list to the position of Choice in it.
    bool Choose(TOptionNode& Node, const QString& Choice);

    // Marks every node whose caption does not contain Text (any case); an empty text shows all.
    void ApplyFilter(const QString& Text);

private:
    void BuildObject(TOptions* Options, TBaseOptions* Obj, TOptionNode* Parent);
    bool ApplyLinks(const TOptionNode& Changed, bool On);

    TOptionNode FRoot;
    int FPropsCount = 0;
};
