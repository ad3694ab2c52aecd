/*
 * Decides whether an object passes the user's filter and keeps such filters in files. The list
 * takes the values of one object, picks the value each item asks for and lets the item test it
 * with its operator, then joins the outcomes from left to right. Regular expressions are compiled
 * by the item on first use and kept until the pattern or its letter-case rule changes; a pattern
 * that fails to compile leaves its message in the owning list. Evaluation also writes the list's
 * ForceRegEx into the items, so it changes them. Import adds to the items already there, while
 * Assign replaces them.
 */
#include "core/settings/filter_list.h"

#include "core/base/errors.h"
#include "core/base/text_rules.h"
#include "core/persist/base_xml.h"

void AssignFilterCompareValues(const TFilterCompareValues& Source, TFilterCompareValues& Dest) {
    Dest.ObjectType = Source.ObjectType;
    Dest.Name = Source.Name;
    Dest.ObjectName = Source.ObjectName;
    Dest.SchemaName = Source.SchemaName;
    Dest.Data = Source.Data;
    Dest.Result = Source.Result;
    Dest.Active = Source.Active;
}

QString TFilterItem::TestValue() const {
    QString T = IgnoreCase ? LowerCase(Value) : Value;
    if (IgnoreSpaces) T.remove(QLatin1Char(' '));
    return T;
}

// Index counts from 1: with "0100" only index 2 gives true. An index outside 1 to 4, or past the
// end of a shorter text, gives false.
bool TFilterItem::GetResultFilter(int Index) const {
    return Index >= 1 && Index <= 4 && Index <= ResultFilterItems.size() &&
           ResultFilterItems.at(Index - 1) == QLatin1Char('1');
}

void TFilterItem::SetResultFilter(int Index, bool On) {
    if (Index < 1 || Index > 4) return;
    // Pads a short text so that the write below stays inside it: "1" with Index 3 grows to "100"
    // and then becomes "101".
    while (ResultFilterItems.size() < Index)
        ResultFilterItems += QLatin1Char('0');
    ResultFilterItems[Index - 1] = On ? QLatin1Char('1') : QLatin1Char('0');
}

bool TFilterItem::HasResultFilters() const {
    for (int I = 1; I <= 4; ++I)
        if (GetResultFilter(I)) return true;
    return false;
}

// The pattern as the user wrote it: lower-casing or dropping blanks would change what it means ("\D" is not
// "\d"). A pattern that does not compile matches nothing and is reported through the list.
bool TFilterItem::MatchRegEx(const QString& Subject) const {
    const QRegularExpression::PatternOptions Options =
        IgnoreCase ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption;
    // This local reference keeps the expression alive once the lock is released, even if another
    // thread replaces FRegEx meanwhile, so matching need not hold the lock.
    std::shared_ptr<const QRegularExpression> RegEx;
    {
        std::lock_guard Guard(FRegExLock);
        // Value and the options together are the cache key. An invalid pattern is kept as well, so
        // it is not compiled again on each call.
        if (!FRegEx || FRegEx->pattern() != Value || FRegEx->patternOptions() != Options) {
            auto Made = std::make_shared<QRegularExpression>(Value, Options);
            Made->optimize();
            FRegEx = std::move(Made);
        }
        RegEx = FRegEx;
    }
    if (!RegEx->isValid()) {
        // An item outside a TFilterList gives a null cast: still no match, but no message either.
        if (auto* List = dynamic_cast<TFilterList*>(Collection()))
            List->RegExError = QStringLiteral("The regular expression \"%1\" is not valid: %2 (at offset %3)")
                                   .arg(Value, RegEx->errorString())
                                   .arg(RegEx->patternErrorOffset());
        return false;
    }
    return RegEx->match(Subject).hasMatch();
}

bool TFilterItem::EvalItem(const QString& SearchValue) const {
    const QString T = TestValue();
    // An empty test value matches nothing, even for the negated operators; without this,
    // foContains would accept every text. A Value of one blank with IgnoreSpaces ends here too.
    if (T.isEmpty()) return false;
    // Only these four operators switch to pattern matching. Their negated forms and the list
    // operators go on comparing text.
    if (ForceRegEx && (FilterOperator == foContains || FilterOperator == foStartsWith || FilterOperator == foEndsWith ||
                       FilterOperator == foEqual))
        return MatchRegEx(SearchValue);
    const QString S = IgnoreCase ? LowerCase(SearchValue) : SearchValue;
    // The added commas make whole entries match: "a,bc" becomes ",a,bc,", which contains ",bc,"
    // but not ",b,". An empty S is in no list, so foNotInList is true for it.
    auto InList = [&] {
        return !S.isEmpty() &&
               (QLatin1Char(',') + T + QLatin1Char(',')).contains(QLatin1Char(',') + S + QLatin1Char(','));
    };
    switch (FilterOperator) {
    case foContains:
        return S.contains(T);
    case foStartsWith:
        return S.startsWith(T);
    case foEndsWith:
        return S.endsWith(T);
    case foEqual:
        return S == T;
    case foNotContains:
        return !S.contains(T);
    case foNotStartsWith:
        return !S.startsWith(T);
    case foNotEndsWith:
        return !S.endsWith(T);
    case foNotEqual:
        return S != T;
    case foRegEx:
        return MatchRegEx(SearchValue);
    case foInList:
        return InList();
    case foNotInList:
        return !InList();
    }
    return false;
}

void TFilterItem::Assign(const TPersistent* Source) {
    const auto* S = As<TFilterItem>(Source);
    if (!S) return TCollectionItem::Assign(Source);
    FilterOperator = S->FilterOperator;
    FilterObject = S->FilterObject;
    Value = S->Value;
    IgnoreCase = S->IgnoreCase;
    IgnoreSpaces = S->IgnoreSpaces;
    RowAction = S->RowAction;
    ApplyTo = S->ApplyTo;
    SystemFilter = S->SystemFilter;
    ResultFilterItems = S->ResultFilterItems;
}

void TFilterList::Assign(const TPersistent* Source) {
    const auto* S = As<TFilterList>(Source);
    if (!S) return TBaseCollection::Assign(Source);
    // The old items go before the new ones are copied, so Source must be a different list.
    Clear();
    for (int I = 0; I < S->Count(); ++I)
        Add()->Assign(S->GetItem(I));
    FilterAction = S->FilterAction;
    PreSelectAction = S->PreSelectAction;
    PostSelectAction = S->PostSelectAction;
    Persist = S->Persist;
    GlobalCaseSensitive = S->GlobalCaseSensitive;
}

// Puts back only the three actions; the items, Persist and the regular expression and case flags
// keep their values.
void TFilterList::Reset() {
    FilterAction = faInclude;
    PreSelectAction = saNone;
    PostSelectAction = saNone;
}

void TFilterList::EmptySearchValues(TFilterCompareValues& Values) {
    Values = TFilterCompareValues();
}

bool TFilterList::HasDataFilter() const {
    for (int I = 0; I < Count(); ++I)
        if (GetItem(I)->FilterObject == fioData) return true;
    return false;
}

bool TFilterList::HasObjectTypeFilter() const {
    for (int I = 0; I < Count(); ++I)
        if (GetItem(I)->FilterObject == fioObjectType) return true;
    return false;
}

// An empty list accepts everything. Otherwise each item's outcome replaces the one before, and the
// RowAction of the following item decides whether to stop early. There is no operator precedence:
// for A AND B OR C, a false A ends with false without looking at C, whereas for A OR B AND C a
// true A ends with true.
bool TFilterList::Eval(const TFilterCompareValues& Values) {
    bool Result = Count() == 0;
    for (int I = 0; I < Count(); ++I) {
        TFilterItem* F = GetItem(I);
        const TFilterItem* Next = I + 1 < Count() ? GetItem(I + 1) : nullptr;
        // An empty ApplyTo or an empty object type lifts the restriction. On a mismatch the item
        // counts as false and the AND/OR step at the end of the loop is passed over.
        if (!F->ApplyTo.isEmpty() && !Values.ObjectType.isEmpty() && F->ApplyTo != Values.ObjectType) {
            Result = false;
            continue;
        }
        // With ObjectTypeOnly set, the other items leave Result unchanged, so a non-empty list
        // without an object type item gives false.
        if (Values.ObjectTypeOnly && F->FilterObject != fioObjectType) continue;
        F->ForceRegEx = ForceRegEx;
        // With other operators a data item is tested against the object and schema names instead
        // of Data, and a hit on either accepts the object at once, without looking at later items.
        if (F->FilterObject == fioData && F->FilterOperator != foContains && F->FilterOperator != foRegEx) {
            if (F->EvalItem(Values.ObjectName) || F->EvalItem(Values.SchemaName)) return true;
            if (Next && Next->RowAction == fraAnd) {
                Result = false;
                continue;
            }
            return false;
        }
        switch (F->FilterObject) {
        case fioObjectType:
            // Switched off for this one test, so that foContains or foEqual compares the object
            // type as text even when the list forces patterns.
            F->ForceRegEx = false;
            Result = F->EvalItem(Values.ObjectType);
            F->ForceRegEx = ForceRegEx;
            break;
        case fioObject:
            Result = F->EvalItem(Values.Name);
            break;
        case fioObjectName:
            Result = F->EvalItem(Values.ObjectName);
            break;
        case fioSchemaName:
            Result = F->EvalItem(Values.SchemaName);
            break;
        case fioData:
            Result = F->EvalItem(Values.Data);
            break;
        case fioResult:
            if (F->SystemFilter) {
                // Each flag admits the result of its own number, and flag 1 admits 5 as well:
                // "1000" accepts 1 and 5. The operator matters only as foNotInList, which turns
                // the answer round.
                const int R = Values.Result;
                Result = (F->GetResultFilter(1) && (R == 1 || R == 5)) || (F->GetResultFilter(2) && R == 2) ||
                         (F->GetResultFilter(3) && R == 3) || (F->GetResultFilter(4) && R == 4);
                if (F->FilterOperator == foNotInList) Result = !Result;
            } else if (!F->Value.isEmpty()) {
                bool Ok = false;
                // The number in Value uses another numbering than Values.Result and is translated
                // first: 0 becomes 3, 1 becomes 4 and 3 becomes 1, while others such as 2 stay. A
                // Value of "3" therefore accepts Result 1. Text that is not a number leaves Result
                // as the previous items set it.
                int Code = F->Value.trimmed().toInt(&Ok);
                if (Ok) {
                    switch (Code) {
                    case 0:
                        Code = 3;
                        break;
                    case 1:
                        Code = 4;
                        break;
                    case 3:
                        Code = 1;
                        break;
                    default:
                        break;
                    }
                    Result = Code == Values.Result;
                }
            }
            break;
        }
        if (Next) {
            // The link is stored on the later item, so it is read from Next; the RowAction of the
            // first item is not consulted. With neither AND nor OR, the next tested item simply
            // overwrites Result.
            if (!Result && Next->RowAction == fraAnd) return false;
            if (Result && Next->RowAction == fraOr) return true;
        }
    }
    return Result;
}

bool TFilterList::ExportList(const QString& FileName, QObject*) const {
    if (FileName.isEmpty()) throw EZelvoError(QStringLiteral("Cannot Save Filter with empty filename"));
    TBaseXML Xml;
    Xml.NewDocument();
    // ImportList looks for Filter below the document element, so this nesting has to stay in step
    // with it.
    pugi::xml_node Filter = Xml.IX().append_child("Filters").append_child("Filter");
    if (Xml.CollectionItemSave(QStringLiteral("FilterList"), QStringLiteral("FilterItem"), this, Filter))
        Xml.SaveToFile(FileName);
    return true;
}

bool TFilterList::ImportList(const QString& FileName, QObject*) {
    TBaseXML Xml;
    if (FileName.isEmpty() || !Xml.LoadFile(FileName)) throw EZelvoError(QStringLiteral("unknown file"));
    const pugi::xml_node Root = Xml.IX().document_element();
    const pugi::xml_node Filter = Xml.GetNode(Root, u"Filter", false);
    if (Filter) {
        // Reads items placed directly under Filter. next_sibling also returns nodes of other
        // names, hence the name check, which ignores case.
        for (pugi::xml_node Item = Xml.GetNode(Filter, u"FilterItem", false); Item; Item = Item.next_sibling()) {
            if (QString::fromUtf8(Item.name()).compare(QLatin1String("FilterItem"), Qt::CaseInsensitive) != 0) continue;
            Xml.ObjectLoad(Item, Add());
        }
    }
    // The other accepted layout is a FilterList node, loaded into this list as a whole; the return
    // value reports on this node alone.
    const pugi::xml_node ListNode = Xml.GetNode(Root, u"FilterList", true);
    if (!ListNode) return false;
    return Xml.ObjectLoad(ListNode, this);
}
