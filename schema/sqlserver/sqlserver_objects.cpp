/*
 * Sets up the lists inside the SQL Server catalog objects and gives them their object types. It
 * also names the properties left out of comparison, converts a service's contracts to and from
 * text, and sorts stoplists. Store classes are chosen in the constructors, before a list can
 * receive items.
 */
#include "schema/sqlserver/sqlserver_objects.h"

#include "schema/sqlserver/sqlserver_column.h"

TContractMessage::TContractMessage() {
    FPermissions->ChangeStoreClass(TSQLPermission::StaticClass());
}

TContract::TContract()
    : FMessages(std::make_unique<TBaseList>(QStringLiteral("Messages"), TContractMessage::StaticClass())) {
    ObjectType = otContract;
}

QString TContract::NoCompareList() const {
    return TBaseDefinition::NoCompareList() + QStringLiteral(" Messages, ");
}

QString TService::ReadContracts() const {
    // The names A and B give "A\r\nB\r\n", and an empty list gives an empty string. WriteContracts
    // reverses this.
    QString Result;
    for (const QString& Name : FContracts)
        Result += Name + QStringLiteral("\r\n");
    return Result;
}

void TService::WriteContracts(const QString& Value) {
    FContracts.clear();
    QString Text = Value;
    // The pair must be folded first; replacing the single "\r" before it would make two breaks out
    // of one and add empty names.
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // "A\nB\n" splits into A, B and an empty last part, which is dropped below. Empty text splits
    // into one empty part and so ends as an empty list.
    FContracts = Text.split(QLatin1Char('\n'));
    // The text ends with a line break: no name follows it.
    if (!FContracts.isEmpty() && FContracts.last().isEmpty()) FContracts.removeLast();
}

QString TRoute::NoCompareList() const {
    return TBaseDefinition::NoCompareList() + QStringLiteral(" Lifetime, Definition, ");
}

TEventNotification::TEventNotification() {
    ObjectType = otEventNotification;
    Permissions()->ChangeStoreClass(TSQL2005Permission::StaticClass());
}

TPartitionFunction::TPartitionFunction()
    : FParams(std::make_unique<TBaseList>(QStringLiteral("Partition Function Param"), TSQLParamColumn::StaticClass())) {
    ObjectType = otPartitionFunction;
}

QString TPartitionScheme::NoCompareList() const {
    return TBaseDefinition::NoCompareList() + QStringLiteral(" FileGroups, ");
}

TSQLFileSpace::TSQLFileSpace() {
    FPermissions->ChangeStoreClass(TSQLPermission::StaticClass());
}

TSQLStoplist::TSQLStoplist()
    : FAddedStopwords(std::make_unique<TBaseList>(QStringLiteral("Added Stopword"), TSQLStopword::StaticClass())),
      FDeletedStopwords(std::make_unique<TBaseList>(QStringLiteral("Deleted Stopword"), TSQLStopword::StaticClass())) {
    ObjectType = otStoplist;
}

void TSQLStoplist::SortWords() {
    const auto Compare = [](const TPersistent* Item1, const TPersistent* Item2) {
        auto* W1 = dynamic_cast<const TSQLStopword*>(Item1);
        auto* W2 = dynamic_cast<const TSQLStopword*>(Item2);
        if (!W1 || !W2) return 0;
        const auto Key = [](const TSQLStopword* W) {
            // Word "The" with language 1033 gives "1033 the". Ids are compared as text, so 1033
            // comes before 9.
            return QStringLiteral("%1 %2").arg(W->LanguageID).arg(W->Word).toLower();
        };
        return QString::localeAwareCompare(Key(W1), Key(W2));
    };
    FAddedStopwords->Sort(Compare);
    FDeletedStopwords->Sort(Compare);
}

TSearchPropertyList::TSearchPropertyList()
    : FSearchProperties(
          std::make_unique<TBaseList>(QStringLiteral("Search Properties"), TSearchPropertyItem::StaticClass())) {
    ObjectType = otSearchPropertyList;
    FPermissions->ChangeStoreClass(TSQLPermission::StaticClass());
}

QString TDBSchema::NoCompareList() const {
    return TBaseDefinition::NoCompareList() + QStringLiteral(" Name, ");
}

TDiagram::TDiagram() {
    ObjectType = otDiagram;
    FPermissions->ChangeStoreClass(TSQLPermission::StaticClass());
}
