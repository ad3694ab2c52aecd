#include "schema/sqlserver/sqlserver_replication.h"

#include "schema/sqlserver/sqlserver_rules.h"

QString TSQLRepArticle::CalcType() const {
    switch (AType) {
    case 3:
        return QStringLiteral("logbased manualfilter");
    case 5:
        return QStringLiteral("logbased manualview");
    case 7:
        return QStringLiteral("logbased manualboth");
    case 8:
        return QStringLiteral("proc exec");
    case 24:
        return QStringLiteral("serializable proc exec");
    case 32:
        return QStringLiteral("proc schema only");
    case 64:
        return QStringLiteral("view schema only");
    case 96:
        return QStringLiteral("aggregate schema only");
    case 128:
        return QStringLiteral("func schema only");
    case 257:
        return QStringLiteral("indexed view logbased");
    case 259:
        return QStringLiteral("indexed view logbased manualfilter");
    case 261:
        return QStringLiteral("indexed view logbased manualview");
    case 263:
        return QStringLiteral("indexed view logbased manualboth");
    case 320:
        return QStringLiteral("indexed view schema only");
    default:
        return QStringLiteral("logbased");
    }
}

QString TSQLRepArticle::PreCreateCmdName() const {
    switch (Pre_Creation_Cmd) {
    case 1:
        return QStringLiteral("drop");
    case 2:
        return QStringLiteral("delete");
    case 3:
        return QStringLiteral("truncate");
    default:
        return QString();
    }
}

QString TSQLRepArticle::IdentRangeOptionAsStr() const {
    switch (Ident_Range_Option) {
    case 1:
        return QStringLiteral("auto");
    case 2:
        return QStringLiteral("manual");
    default:
        return QStringLiteral("none");
    }
}

QString TSQLRepArticle::SchemaOptionsStr() const {
    return BytesToHex(Schema_Option);
}

TSQLRepPublish::TSQLRepPublish()
    : FPubs(std::make_unique<TBaseList>(QStringLiteral("Pubs"), TSQLRepPubs::StaticClass())),
      FArticles(std::make_unique<TBaseList>(QStringLiteral("Articles"), TSQLRepArticle::StaticClass())),
      FSubscriptions(std::make_unique<TBaseList>(QStringLiteral("Subscriptions"), TSQLRepSubs::StaticClass())) {}

TSQLRepPubs* TSQLRepPublish::AddPubs() {
    auto* Item = new TSQLRepPubs();
    FPubs->Add(Item);
    return Item;
}

TSQLRepArticle* TSQLRepPublish::AddArticle() {
    auto* Item = new TSQLRepArticle();
    FArticles->Add(Item);
    return Item;
}

TSQLRepSubs* TSQLRepPublish::AddSubscription() {
    auto* Item = new TSQLRepSubs();
    FSubscriptions->Add(Item);
    return Item;
}

TSQLRepPubs* TSQLRepPublish::GetPub(const TSQLRepSubs* Sub) const {
    if (!Sub) return nullptr;
    for (TPersistent* Item : *FPubs) {
        auto* Pub = dynamic_cast<TSQLRepPubs*>(Item);
        if (Pub && Pub->PubName.compare(Sub->PubName, Qt::CaseInsensitive) == 0) return Pub;
    }
    return nullptr;
}

bool TSQLRepPublish::IsPullPublish(const QString& PName) const {
    for (TPersistent* Item : *FSubscriptions) {
        auto* Sub = dynamic_cast<TSQLRepSubs*>(Item);
        if (Sub && Sub->PubName.compare(PName, Qt::CaseInsensitive) == 0) return Sub->Sub_Type == 1;
    }
    return false;
}
