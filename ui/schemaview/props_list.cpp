/*
 * Builds and reads two-level lists whose entries are addressed by position. An add returns the
 * index of the new entry, which the caller passes back to hang children below it. Reading with an
 * unknown index gives an empty text, a null pointer or 0 and does not fail. TPropsList and
 * TInfoProp follow the same pattern, the first with a name and a value per entry, the second with
 * a value alone. No method removes a single entry, so an index stays good until Clear.
 */
#include "ui/schemaview/props_list.h"

namespace {
// The size is cast to int so that a negative Index is not turned into a large unsigned number by
// the comparison.
template <class T> bool InRange(const std::vector<T>& List, int Index) {
    return Index >= 0 && Index < int(List.size());
}
} // namespace

int TPropsList::AddItem(const QString& Name, const QString& Value, int AImageIndex) {
    auto Item = std::make_unique<TPropsItem>();
    // Read before the push, so the ID equals the returned index: with 2 items present FID is 2,
    // and after the push the result is 3 - 1 = 2.
    Item->FID = CountNames();
    Item->FName = Name;
    Item->FValue = Value;
    Item->FImageIndex = AImageIndex;
    ValueList.push_back(std::move(Item));
    return CountNames() - 1;
}

int TPropsList::AddSubItem(int NameID, const QString& Name, const QString& Value, int AImageIndex) {
    if (!InRange(ValueList, NameID)) return -1;
    // The reference stays valid through the push below, which grows this child list and not
    // ValueList.
    auto& Subs = ValueList[size_t(NameID)]->FValueList;
    auto Item = std::make_unique<TPropsItem>();
    Item->FID = int(Subs.size());
    Item->FParentID = NameID;
    Item->FName = Name;
    Item->FValue = Value;
    Item->FImageIndex = AImageIndex;
    Subs.push_back(std::move(Item));
    return int(Subs.size()) - 1;
}

// The pointer is borrowed. Further adds do not move the item, as just the owning pointers are
// moved when the vector grows; Clear frees it.
const TPropsItem* TPropsList::Item(int NameIndex) const {
    return InRange(ValueList, NameIndex) ? ValueList[size_t(NameIndex)].get() : nullptr;
}

const TPropsItem* TPropsList::Sub(int NameIndex, int SubIndex) const {
    const TPropsItem* I = Item(NameIndex);
    return I && InRange(I->FValueList, SubIndex) ? I->FValueList[size_t(SubIndex)].get() : nullptr;
}

QString TPropsList::GetItemName(int NameIndex) const {
    const TPropsItem* I = Item(NameIndex);
    return I ? I->FName : QString();
}

QString TPropsList::GetItemValue(int NameIndex) const {
    const TPropsItem* I = Item(NameIndex);
    return I ? I->FValue : QString();
}

// 0 also stands for an unknown index, so the result does not prove that the item exists.
int TPropsList::GetItemImage(int NameIndex) const {
    const TPropsItem* I = Item(NameIndex);
    return I ? I->FImageIndex : 0;
}

QString TPropsList::GetSubName(int NameIndex, int SubIndex) const {
    const TPropsItem* S = Sub(NameIndex, SubIndex);
    return S ? S->FName : QString();
}

QString TPropsList::GetSubValue(int NameIndex, int SubIndex) const {
    const TPropsItem* S = Sub(NameIndex, SubIndex);
    return S ? S->FValue : QString();
}

int TPropsList::CountSubs(int NameIndex) const {
    const TPropsItem* I = Item(NameIndex);
    return I ? int(I->FValueList.size()) : 0;
}

int TInfoProp::AddTopic(const QString& Value, int AImageIndex) {
    auto Item = std::make_unique<TInfoPropItem>();
    // As in AddItem, the count before the push is the index of the new topic.
    Item->FID = CountTopics();
    Item->FValue = Value;
    Item->FImageIndex = AImageIndex;
    ValueList.push_back(std::move(Item));
    return CountTopics() - 1;
}

int TInfoProp::AddTopicProp(int TopicID, const QString& Value, int AImageIndex) {
    if (!InRange(ValueList, TopicID)) return -1;
    auto& Props = ValueList[size_t(TopicID)]->FValueList;
    auto Item = std::make_unique<TInfoPropItem>();
    Item->FID = int(Props.size());
    Item->FParentID = TopicID;
    Item->FValue = Value;
    Item->FImageIndex = AImageIndex;
    Props.push_back(std::move(Item));
    return int(Props.size()) - 1;
}

QString TInfoProp::GetTopic(int TopicID) const {
    return InRange(ValueList, TopicID) ? ValueList[size_t(TopicID)]->FValue : QString();
}

QString TInfoProp::GetProperty(int TopicID, int PropID) const {
    // The topic is checked before its children are touched; the second check then covers PropID
    // within that topic.
    if (!InRange(ValueList, TopicID)) return {};
    const auto& Props = ValueList[size_t(TopicID)]->FValueList;
    return InRange(Props, PropID) ? Props[size_t(PropID)]->FValue : QString();
}

int TInfoProp::CountProps(int TopicID) const {
    return InRange(ValueList, TopicID) ? int(ValueList[size_t(TopicID)]->FValueList.size()) : 0;
}
