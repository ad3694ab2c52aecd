#pragma once

#include <QByteArray>
#include <memory>

#include "core/model/base_list.h"
#include "core/model/basic_object.h"

// Replication description of a published or subscribed database.

class TSQLRepPubs : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TSQLRepPubs)
    Q_PROPERTY(QString PubName MEMBER PubName)
    Q_PROPERTY(int Status MEMBER Status)
    Q_PROPERTY(int RepFreq MEMBER RepFreq)
    Q_PROPERTY(int SyncMeth MEMBER SyncMeth)
    Q_PROPERTY(QString Description MEMBER Description)
    Q_PROPERTY(bool Allow_Push MEMBER Allow_Push)
    Q_PROPERTY(bool Allow_Pull MEMBER Allow_Pull)
    Q_PROPERTY(bool Has_Subs MEMBER Has_Subs)
    ZELVO_MEMBERS(TSQLRepPubs, TBasicObject, PubName, Status, RepFreq, SyncMeth, Description, Allow_Push, Allow_Pull,
                  Has_Subs)

public:
    QString PubName;
    int Status = 0;
    int RepFreq = 0;
    int SyncMeth = 0;
    QString Description;
    bool Allow_Push = false;
    bool Allow_Pull = false;
    bool Has_Subs = false;
};

class TSQLRepArticle : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TSQLRepArticle)
    Q_PROPERTY(int ID MEMBER ID)
    Q_PROPERTY(QString ArtName MEMBER ArtName)
    Q_PROPERTY(QString ABaseObject MEMBER ABaseObject)
    Q_PROPERTY(QString Source_Table MEMBER Source_Table)
    Q_PROPERTY(QString Source_Table_Schema MEMBER Source_Table_Schema)
    Q_PROPERTY(QString Dest_Table MEMBER Dest_Table)
    Q_PROPERTY(int AType MEMBER AType)
    Q_PROPERTY(int Status MEMBER Status)
    Q_PROPERTY(QString Filter MEMBER Filter)
    Q_PROPERTY(QString Filter_Clause MEMBER Filter_Clause)
    Q_PROPERTY(QString Description MEMBER Description)
    Q_PROPERTY(QString Ins_Cmd MEMBER Ins_Cmd)
    Q_PROPERTY(QString Upd_Cmd MEMBER Upd_Cmd)
    Q_PROPERTY(QString Del_Cmd MEMBER Del_Cmd)
    Q_PROPERTY(QString Creation_Script MEMBER Creation_Script)
    Q_PROPERTY(bool Vertical_Partition MEMBER Vertical_Partition)
    Q_PROPERTY(int Pre_Creation_Cmd MEMBER Pre_Creation_Cmd)
    Q_PROPERTY(QByteArray Schema_Option MEMBER Schema_Option)
    Q_PROPERTY(int PubID MEMBER PubID)
    Q_PROPERTY(QString PubName MEMBER PubName)
    Q_PROPERTY(QString Dest_Owner MEMBER Dest_Owner)
    Q_PROPERTY(bool AutoID_Range MEMBER AutoID_Range)
    Q_PROPERTY(int PubID_Range MEMBER PubID_Range)
    Q_PROPERTY(qint64 IDent_Range MEMBER IDent_Range)
    Q_PROPERTY(qint64 Threshold MEMBER Threshold)
    Q_PROPERTY(int Ident_Range_Option MEMBER Ident_Range_Option)
    Q_PROPERTY(bool Fire_Triggers_On_Snapshot MEMBER Fire_Triggers_On_Snapshot)
    ZELVO_MEMBERS(TSQLRepArticle, TBasicObject, ID, ArtName, ABaseObject, Source_Table, Source_Table_Schema, Dest_Table,
                  AType, Status, Filter, Filter_Clause, Description, Ins_Cmd, Upd_Cmd, Del_Cmd, Creation_Script,
                  Vertical_Partition, Pre_Creation_Cmd, PubID, PubName, Dest_Owner, AutoID_Range, PubID_Range,
                  IDent_Range, Threshold, Ident_Range_Option, Fire_Triggers_On_Snapshot)

public:
    int ID = 0;
    QString ArtName;
    QString ABaseObject;
    QString Source_Table;
    QString Source_Table_Schema;
    QString Dest_Table;
    int AType = 0;
    int Status = 0;
    QString Filter;
    QString Filter_Clause;
    QString Description;
    QString Ins_Cmd;
    QString Upd_Cmd;
    QString Del_Cmd;
    QString Creation_Script;
    bool Vertical_Partition = false;
    int Pre_Creation_Cmd = 0;
    QByteArray Schema_Option;
    int PubID = 0;
    QString PubName;
    QString Dest_Owner;
    bool AutoID_Range = false;
    int PubID_Range = 0;
    qint64 IDent_Range = 0;
    qint64 Threshold = 0;
    int Ident_Range_Option = 0;
    bool Fire_Triggers_On_Snapshot = false;
    QString FDest_Table_Schema;

    QString CalcType() const;
    int CalcStatus() const { return Status % 2 != 0 ? Status - 1 : 0; }
    QString PreCreateCmdName() const;
    QString IdentRangeOptionAsStr() const;
    QString SchemaOptionsStr() const;
};

class TSQLRepSubs : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TSQLRepSubs)
    Q_PROPERTY(QString SubName MEMBER SubName)
    Q_PROPERTY(QString ArticleName MEMBER ArticleName)
    Q_PROPERTY(QString PubName MEMBER PubName)
    Q_PROPERTY(QString Dest_DB MEMBER Dest_DB)
    Q_PROPERTY(int Status MEMBER Status)
    Q_PROPERTY(int Sync_Type MEMBER Sync_Type)
    Q_PROPERTY(int Sub_Type MEMBER Sub_Type)
    Q_PROPERTY(bool Full_Sub MEMBER Full_Sub)
    Q_PROPERTY(int Update_Mode MEMBER Update_Mode)
    Q_PROPERTY(bool Loopback MEMBER Loopback)
    Q_PROPERTY(QString SrvName MEMBER SrvName)
    Q_PROPERTY(int SecMode MEMBER SecMode)
    Q_PROPERTY(QString Login_name MEMBER Login_name)
    Q_PROPERTY(QString Job_Login_name MEMBER Job_Login_name)
    Q_PROPERTY(int freq_type MEMBER freq_type)
    Q_PROPERTY(int freq_int MEMBER freq_int)
    Q_PROPERTY(int freq_rel_int MEMBER freq_rel_int)
    Q_PROPERTY(int freq_rec_fact MEMBER freq_rec_fact)
    Q_PROPERTY(int freq_subday MEMBER freq_subday)
    Q_PROPERTY(int freq_subday_int MEMBER freq_subday_int)
    Q_PROPERTY(int freq_act_start_day MEMBER freq_act_start_day)
    Q_PROPERTY(int freq_act_end_day MEMBER freq_act_end_day)
    Q_PROPERTY(int freq_act_start_date MEMBER freq_act_start_date)
    Q_PROPERTY(int freq_act_end_date MEMBER freq_act_end_date)
    Q_PROPERTY(int freq_type2 MEMBER freq_type2)
    Q_PROPERTY(int DTS_Package_Loc MEMBER DTS_Package_Loc)
    ZELVO_MEMBERS(TSQLRepSubs, TBasicObject, SubName, ArticleName, PubName, Dest_DB, Status, Sync_Type, Sub_Type,
                  Full_Sub, Update_Mode, Loopback, SrvName, SecMode, Login_name, Job_Login_name, freq_type, freq_int,
                  freq_rel_int, freq_rec_fact, freq_subday, freq_subday_int, freq_act_start_day, freq_act_end_day,
                  freq_act_start_date, freq_act_end_date, freq_type2, DTS_Package_Loc)

public:
    QString SubName;
    QString ArticleName;
    QString PubName;
    QString Dest_DB;
    int Status = 0;
    int Sync_Type = 0;
    int Sub_Type = 0;
    bool Full_Sub = false;
    int Update_Mode = 0;
    bool Loopback = false;
    QString SrvName;
    int SecMode = 0;
    QString Login_name;
    QString Job_Login_name;
    int freq_type = 0;
    int freq_int = 0;
    int freq_rel_int = 0;
    int freq_rec_fact = 0;
    int freq_subday = 0;
    int freq_subday_int = 0;
    int freq_act_start_day = 0;
    int freq_act_end_day = 0;
    int freq_act_start_date = 0;
    int freq_act_end_date = 0;
    int freq_type2 = 0;
    int DTS_Package_Loc = 0;

    QString SubTypeName() const { return Sub_Type == 1 ? QStringLiteral("Pull") : QStringLiteral("Push"); }
    QString Update_ModeAsStr() const {
        return Update_Mode == 1 ? QStringLiteral("failover") : QStringLiteral("read only");
    }
    QString DTS_PackLocAsStr() const {
        return DTS_Package_Loc == 1 ? QStringLiteral("subscriber") : QStringLiteral("distributor");
    }
};

class TSQLRepPublish : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TSQLRepPublish)
    Q_PROPERTY(TBaseList* Pubs READ ReadPubs)
    Q_PROPERTY(TBaseList* Articles READ ReadArticles)
    Q_PROPERTY(TBaseList* Subscriptions READ ReadSubscriptions)

public:
    TSQLRepPublish();

    TBaseList* ReadPubs() const { return FPubs.get(); }
    TBaseList* ReadArticles() const { return FArticles.get(); }
    TBaseList* ReadSubscriptions() const { return FSubscriptions.get(); }

    TSQLRepPubs* AddPubs();
    TSQLRepArticle* AddArticle();
    TSQLRepSubs* AddSubscription();
    void ClearPubs() { FPubs->Clear(); }
    void ClearArticles() { FArticles->Clear(); }
    void ClearSubscriptions() { FSubscriptions->Clear(); }
    TSQLRepPubs* GetPub(const TSQLRepSubs* Sub) const;
    bool IsPullPublish(const QString& PName) const;

private:
    std::unique_ptr<TBaseList> FPubs;
    std::unique_ptr<TBaseList> FArticles;
    std::unique_ptr<TBaseList> FSubscriptions;
};
