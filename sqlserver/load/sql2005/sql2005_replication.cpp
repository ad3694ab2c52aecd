// What a publishing database replicates: its active publications, their articles and their subscriptions with the
// subscriber's schedule, read through the replication procedures.

#include "core/base/errors.h"
#include "sqlserver/load/sql2005_load.h"

#include "core/base/sql_literals.h"
#include "platform/dac/db_error.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_replication.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/connect/sql_physical_connect.h"

#include <QSet>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// A procedure call naming one publication or subscriber; the name comes from the server and stays a literal.
QString HelpCall(const char* Call, const QString& Name) {
    return QLatin1String(Call) + QStringLiteral("=N'") + EscapeQuotes(Name, false) + u'\'';
}

// Values of the procedures' rows: NULL reads as 0, false or empty text.
int Int(const TDbQuery& R, int N) {
    return R.Field(N).AsInteger();
}
bool Bool(const TDbQuery& R, int N) {
    return R.Field(N).AsBoolean();
}
QString Text(const TDbQuery& R, int N) {
    return R.Field(N).AsString();
}

// A row of sp_helppublication.
void ReadPublication(const TDbQuery& R, TSQLRepPubs& Pub) {
    Pub.PubName = Text(R, 1);
    Pub.Status = Int(R, 3);
    Pub.RepFreq = Int(R, 5);
    Pub.SyncMeth = Int(R, 6);
    Pub.Description = Text(R, 7);
    Pub.Allow_Push = Bool(R, 10);
    Pub.Allow_Pull = Bool(R, 11);
}

// A row of sp_helparticle for the publication Pub, whose pubid is PubID.
void ReadArticle(const TDbQuery& R, const TSQLRepPubs& Pub, int PubID, TSQLRepArticle& A) {
    A.ID = Int(R, 0);
    A.PubID = PubID;
    A.PubName = Pub.PubName;
    A.ArtName = Text(R, 1);
    A.ABaseObject = Text(R, 2);
    A.Dest_Table = Text(R, 3);
    A.AType = Int(R, 5);
    A.Status = Int(R, 6);
    A.Filter = Text(R, 7);
    A.Description = Text(R, 8);
    A.Ins_Cmd = Text(R, 9);
    A.Upd_Cmd = Text(R, 10);
    A.Del_Cmd = Text(R, 11);
    A.Creation_Script = Text(R, 12);
    A.Vertical_Partition = Bool(R, 13);
    A.Pre_Creation_Cmd = Int(R, 14);
    A.Filter_Clause = Text(R, 15);
    A.Schema_Option = R.Field(16).AsBytes();
    A.Dest_Owner = Text(R, 17);
    A.Source_Table_Schema = Text(R, 18);
    A.Source_Table = Text(R, 19);
    A.AutoID_Range = Bool(R, 24);
    A.PubID_Range = Int(R, 25);
    A.IDent_Range = R.Field(26).AsInt64();
    A.Threshold = R.Field(27).AsInt64();
    A.Ident_Range_Option = Int(R, 28);
    A.Fire_Triggers_On_Snapshot = Bool(R, 29);
}

// A row of sp_helpsubscription.
void ReadSubscription(const TDbQuery& R, TSQLRepSubs& Sub) {
    Sub.SubName = Text(R, 0);
    Sub.PubName = Text(R, 1);
    Sub.ArticleName = Text(R, 2);
    Sub.Dest_DB = Text(R, 3);
    Sub.Status = Int(R, 4);
    Sub.Sync_Type = Int(R, 5);
    Sub.Sub_Type = Int(R, 6);
    Sub.Full_Sub = Bool(R, 7);
    Sub.SrvName = Text(R, 8);
    Sub.Update_Mode = Int(R, 9);
    Sub.Loopback = Bool(R, 11);
    Sub.DTS_Package_Loc = Int(R, 15);
    Sub.SecMode = Int(R, 16);
    Sub.Login_name = Text(R, 17);
    Sub.Job_Login_name = Text(R, 19);
}

// The schedule columns of a row of sp_helpsubscriberinfo.
void ReadSchedule(const TDbQuery& R, TSQLRepSubs& Sub) {
    Sub.freq_type = Int(R, 8);
    Sub.freq_int = Int(R, 9);
    Sub.freq_rel_int = Int(R, 10);
    Sub.freq_rec_fact = Int(R, 11);
    Sub.freq_subday = Int(R, 12);
    Sub.freq_subday_int = Int(R, 13);
    Sub.freq_act_start_day = Int(R, 14);
    Sub.freq_act_end_day = Int(R, 15);
    Sub.freq_act_start_date = Int(R, 16);
    Sub.freq_act_end_date = Int(R, 17);
}

} // namespace

bool TSQL2005Load::FetchReplication() {
    Trace(3190);
    auto* S = dynamic_cast<TSQLSvrBaseSchema*>(Schema());
    if (!S || !S->FIsPublisher || !S->FPublisherInfo || !PhysicalConnect) return true;
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Publisher Articles"))) return true;
    TSQLRepPublish& Info = *S->FPublisherInfo;
    bool Result = true;
    int Total = 0;

    const auto LoadPublications = [&] {
        std::unique_ptr<TDbQuery> Articles = NewQuery();
        TDbQuery* Pubs = OpenQ({QStringLiteral("exec sp_helppublication")});
        for (int Counter = 1; !Pubs->Eof(); Pubs->Next()) {
            if (Counter % 2 == 0 && CancelProcess(QStringLiteral("Loading Articles"), Counter, Total)) {
                Result = false;
                break;
            }
            ++Counter;
            // Inactive publications are left out with their articles and subscriptions.
            if (Int(*Pubs, 3) != 1) continue;
            TSQLRepPubs* Pub = Info.AddPubs();
            ReadPublication(*Pubs, *Pub);
            const int PubID = Int(*Pubs, 0);
            OpenQuery(*Articles, {HelpCall("exec sp_helparticle @publication", Pub->PubName)});
            for (; !Articles->Eof(); Articles->Next())
                ReadArticle(*Articles, *Pub, PubID, *Info.AddArticle());
            Articles->Close();
        }
        Pubs->Close();
    };

    const auto LoadSubscriberInfo = [&](TDbQuery& Subscriber, TSQLRepSubs& Sub) {
        // A subscriber the distributor cannot describe keeps a zero schedule.
        try {
            OpenQuery(Subscriber, {HelpCall("exec sp_helpsubscriberinfo @subscriber", Sub.SubName)});
            if (!Subscriber.Eof()) ReadSchedule(Subscriber, Sub);
        } catch (const EDbError& E) {
            // the zero schedule stands
            LogSkipped("reading the subscriber schedule", E);
        }
        CloseQuietly(&Subscriber);
    };

    const auto LoadSubscriptions = [&] {
        std::unique_ptr<TDbQuery> Subscriber = NewQuery();
        for (int I = 0; I < Info.ReadPubs()->Count(); ++I) {
            const auto* Pub = Info.ReadPubs()->Item<TSQLRepPubs>(I);
            // The procedure answers a row per article: one subscription per destination database of the
            // publication. Another publication to the same database is a subscription of its own.
            QSet<QString> Taken;
            TDbQuery* Rows = OpenQ({HelpCall("exec sp_helpsubscription @publication", Pub->PubName)});
            for (int Counter = 1; !Rows->Eof(); Rows->Next()) {
                if (Counter % 2 == 0 && CancelProcess(QStringLiteral("Loading Subscriptions"), Counter, Total)) {
                    Result = false;
                    break;
                }
                ++Counter;
                const QString Database = Text(*Rows, 3).toLower();
                if (Taken.contains(Database)) continue;
                TSQLRepSubs* Sub = Info.AddSubscription();
                ReadSubscription(*Rows, *Sub);
                LoadSubscriberInfo(*Subscriber, *Sub);
                Taken.insert(Database);
            }
            Rows->Close();
        }
    };

    try {
        TDbQuery* Count = OpenQ({QStringLiteral("Select Count(*) From sysextendedarticlesview WITH (NOLOCK)")});
        const qint64 Articles = Count->Eof() ? 0 : Count->Field(0).AsInt64();
        Count->Close();
        if (Articles > 0) {
            Total = int(std::min<qint64>(Articles, INT_MAX));
            LoadPublications();
            LoadSubscriptions();
        }
    } catch (const std::exception& E) {
        // What was read stays; replication never fails the load.
        LogSkipped("reading replication", E);
    }
    CloseQ();
    return Result;
}
