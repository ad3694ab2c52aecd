#pragma once

// Fakes of the server kinds and a caller that records what reaches it, for the control unit and load thread tests.

#include "connect/base_load.h"
#include "connect/base_physical_connect.h"
#include "connect/load_kinds.h"
#include "core/model/alert_list.h"
#include "core/model/base_schema.h"
#include "core/model/schema.h"
#include "core/settings/base_connection.h"
#include "jobs/control_unit.h"
#include "jobs/job_caller.h"
#include "jobs/load_thread.h"
#include "startup/startup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>

// How the fake server of a kind behaves; shared by every fake physical connection and loader of that kind.
struct TFakeServer {
    bool OpenOK = true;
    QString OpenError = QStringLiteral("Login failed");
    // Open waits until the worker is stopped, then fails.
    bool BlockInOpen = false;
    TSQLServerVersion Version = sv19;
    bool LoadOK = true;
    bool LoadGivesSchema = true;
    QString LoadError;
    QStringList LoadAlerts;
    QString DatabaseList = QStringLiteral("alpha,beta");
    // Loader classes made, in order.
    QStringList LoadersMade;
    QMutex Lock;
};

class TFakePhysicalConnect : public TBasePhysicalConnect {
public:
    explicit TFakePhysicalConnect(TFakeServer& S) : FServer(S) {}
    bool ReadIsSupported() const override { return true; }
    bool OpenConnection(TBaseConnection* Connect) override {
        SetConnection(Connect);
        FErrorMsg.clear();
        if (FServer.BlockInOpen) {
            while (!StopDataLoad() && !StopLoad())
                QThread::msleep(2);
            FErrorMsg = QStringLiteral("Cancelled by user");
            return false;
        }
        if (!FServer.OpenOK) FErrorMsg = FServer.OpenError;
        return FServer.OpenOK;
    }
    bool CloseConnection() override { return true; }

private:
    TFakeServer& FServer;
};

// Schemas of the fake loaders still alive.
inline std::atomic<int> GLiveSchemas{0};

class TCountedSchema : public TBaseSchema {
public:
    TCountedSchema() { ++GLiveSchemas; }
    ~TCountedSchema() override { --GLiveSchemas; }
};

class TFakeLoad : public TLoad {
public:
    TFakeLoad(TBasePhysicalConnect* P, TFakeServer& S) : TLoad(P), FServer(S) {}
    bool LoadSchema() override { return Run(); }
    bool LoadDataSchema() override { return Run(); }

private:
    bool Run() {
        if (OnProcess) OnProcess(QStringLiteral("Loading tables"), 1, 2, rsProgress);
        for (const QString& a : FServer.LoadAlerts)
            AddAlert(a, esWarning, QStringLiteral("t1"));
        if (!FServer.LoadError.isEmpty()) WriteErrorMsg(FServer.LoadError);
        if (FServer.LoadOK && FServer.LoadGivesSchema) {
            auto s = std::make_unique<TCountedSchema>();
            s->DatabaseName = PhysicalConnect->ConnectInfo()->ReadDatabase();
            WriteSchema(std::move(s));
        }
        return FServer.LoadOK;
    }
    TFakeServer& FServer;
};

// Puts fakes in place of a server kind for the life of the object.
class TFakeKind {
public:
    explicit TFakeKind(TLoadType Kind) : FKind(Kind) {
        TLoadKind k;
        k.CreatePhysicalConnect = [this] { return std::make_unique<TFakePhysicalConnect>(Server); };
        k.LoaderClass = [this, Kind](TBasePhysicalConnect&) {
            return Kind == ltSQLServer ? SQLServerLoaderClass(Server.Version) : QStringLiteral("TMySQLLoad");
        };
        k.CreateLoad = [this](TBasePhysicalConnect& P, const QString& Class) {
            QMutexLocker guard(&Server.Lock);
            Server.LoadersMade << Class;
            return std::unique_ptr<TLoad>(std::make_unique<TFakeLoad>(&P, Server));
        };
        k.DatabaseList = [this](TBasePhysicalConnect&) { return Server.DatabaseList; };
        k.ServerList = [](TBasePhysicalConnect&) { return QStringLiteral("srv1,srv2"); };
        k.ServerDefaults = [](TBasePhysicalConnect&) { return QStringLiteral("C:\\data\\"); };
        RegisterLoadKind(Kind, std::move(k));
    }
    ~TFakeKind() { UnregisterLoadKind(FKind); }

    TFakeServer Server;

private:
    TLoadType FKind;
};

// One call that reached the caller.
struct TCallRec {
    QString Method;
    int ProjectItemID = -1;
    TConnectSide Side = csiSource;
    TRunStatus Status = rsUnknown;
    TConnectStatus ConnectStatus = csUnknown;
    QString Msg;
    TErrorState ErrorState = esNone;
    bool OnMainThread = false;
};

class TRecordingCaller : public TJobCaller {
public:
    TRecordingCaller() : TJobCaller(QStringLiteral("fTestCaller")) {}
    ~TRecordingCaller() override { qDeleteAll(Owned); }
    void HandleMessage(TMessageRec&) override {}

    // Publishes a TLoadComplete method that records and keeps the handed object.
    void PublishLoadComplete(const QString& Name) {
        Publish(Name, TLoadComplete([this, Name](int ID, TPersistent* Item, TConnectSide Side, TRunStatus Status,
                                                 const QString& Msg, TErrorState ES) {
                    Record({Name, ID, Side, Status, csUnknown, Msg, ES, OnMain()});
                    Items << Item;
                    if (Item) Owned << Item;
                }));
    }
    void PublishLoadMessage(const QString& Name) {
        Publish(Name,
                TLoadMessage([this, Name](int ID, TConnectSide Side, TRunStatus Status, const QString& Msg, int, int) {
                    Record({Name, ID, Side, Status, csUnknown, Msg, esNone, OnMain()});
                }));
    }
    void PublishDBEvent(const QString& Name) {
        Publish(Name, TDBEvent([this, Name](TPersistent*, const QString& List, TConnectStatus Status) {
                    Record({Name, -1, csiSource, rsUnknown, Status, List, esNone, OnMain()});
                }));
    }
    int CountOf(const QString& Method) const {
        int n = 0;
        for (const TCallRec& c : Calls)
            n += c.Method == Method;
        return n;
    }
    QList<TCallRec> Of(const QString& Method) const {
        QList<TCallRec> out;
        for (const TCallRec& c : Calls)
            if (c.Method == Method) out << c;
        return out;
    }

    QList<TCallRec> Calls;
    QList<TPersistent*> Items;
    QList<TPersistent*> Owned;

private:
    static bool OnMain() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }
    void Record(const TCallRec& C) { Calls << C; }
};

// Serves the main thread's event loop until Done holds or the time is up; answers Done.
inline bool PumpUntil(const std::function<bool()>& Done, int Ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!Done()) {
        if (t.elapsed() > Ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Every worker of the unit has ended and its end was handled.
inline bool AllEnded(const TControlUnit& CU) {
    for (int i = 0; i < CU.Count(); ++i)
        if (!CU.Thread(i)->Finished() || CU.Thread(i)->Connection()) return false;
    return true;
}

inline std::unique_ptr<TSQLConnection> SqlSide(const QString& Db, bool Target = false) {
    auto c = std::make_unique<TSQLConnection>();
    c->WriteServerName(QStringLiteral("fake"));
    c->WriteDatabase(Db);
    c->IsTarget = Target;
    return c;
}

inline QVector<TEventRec> SchemaRunEvents() {
    return {MakeEventRec(etiLoadSchema, QStringLiteral("LoadSchemaProcess")),
            MakeEventRec(etiLoadMessage, QStringLiteral("LoadMessage"))};
}
