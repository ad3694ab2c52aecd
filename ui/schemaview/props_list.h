/*
 * Two containers of owned entries with one level of children, read and filled by index. The entry
 * types could nest deeper, but the methods reach the first two levels.
 */
#pragma once

// The content of the details form's property panel: named items with sub-items, and the topic list the form keeps
// beside it.

#include "core/meta/published.h"

#include <QString>

#include <memory>
#include <vector>

class TPropsItem : public TPersistent {
public:
    // Position in the list that holds the entry, set when it is added.
    int FID = 0;
    QString FValue;
    // Index of the parent. It is 0 for a top entry as well, so it does not tell such an entry from
    // a child of entry 0.
    int FParentID = 0;
    std::vector<std::unique_ptr<TPropsItem>> FValueList;
    int FImageIndex = -1;
    QString FName;
};

class TPropsList : public TPersistent {
public:
    // Callers keep positions in this vector, so erasing or inserting in the middle would shift
    // them and leave FID stale.
    std::vector<std::unique_ptr<TPropsItem>> ValueList;

    int AddItem(const QString& Name, const QString& Value, int AImageIndex);
    // -1 when NameID names no item.
    int AddSubItem(int NameID, const QString& Name, const QString& Value, int AImageIndex);
    QString GetItemName(int NameIndex) const;
    QString GetItemValue(int NameIndex) const;
    int GetItemImage(int NameIndex) const;
    QString GetSubName(int NameIndex, int SubIndex) const;
    QString GetSubValue(int NameIndex, int SubIndex) const;
    int CountNames() const { return int(ValueList.size()); }
    int CountSubs(int NameIndex) const;
    // Frees the items together with their children; indices handed out before no longer hold.
    void Clear() { ValueList.clear(); }

private:
    const TPropsItem* Item(int NameIndex) const;
    const TPropsItem* Sub(int NameIndex, int SubIndex) const;
};

class TInfoPropItem : public TPersistent {
public:
    int FID = 0;
    QString FValue;
    int FParentID = 0;
    std::vector<std::unique_ptr<TInfoPropItem>> FValueList;
    int FImageIndex = -1;
};

class TInfoProp : public TPersistent {
public:
    // Positions are the topic IDs, so the order of adding must be kept.
    std::vector<std::unique_ptr<TInfoPropItem>> ValueList;

    int AddTopic(const QString& Value, int AImageIndex);
    // -1 when TopicID names no topic.
    int AddTopicProp(int TopicID, const QString& Value, int AImageIndex);
    QString GetTopic(int TopicID) const;
    QString GetProperty(int TopicID, int PropID) const;
    int CountTopics() const { return int(ValueList.size()); }
    int CountProps(int TopicID) const;
    void Clear() { ValueList.clear(); }
};
