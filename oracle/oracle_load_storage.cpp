#include "oracle/oracle_load.h"

#include "core/base/errors.h"
#include "core/model/base_list.h"
#include "core/settings/base_connection.h"
#include "oracle/oracle_physical_connect.h"
#include "platform/dac/db_query.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/oracle/oracle_security.h"
#include "schema/oracle/oracle_table.h"

#include <map>
#include <vector>

namespace {

const QString KTablespaces = QStringLiteral("Loading Tablespaces");
const QString KClusters = QStringLiteral("Loading Clusters");
const QString KLogGroups = QStringLiteral("Loading Log Groups");

QString ClearDefault(const QString& Value) {
    return Value.compare(QLatin1String("DEFAULT"), Qt::CaseInsensitive) == 0 ? QString() : Value;
}

TLogGroupType LogGroupTypeOf(const QString& Text) {
    if (Text == u"PRIMARY KEY LOGGING") return lgPrimaryKey;
    if (Text == u"UNIQUE KEY LOGGING") return lgUniqueKey;
    if (Text == u"FOREIGN KEY LOGGING") return lgForeignKey;
    if (Text == u"ALL COLUMN LOGGING") return lgAllColumns;
    return lgUser;
}

} // namespace

bool TOracleLoad::LoadTablespaces() {
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Catalog"))) return true;
    TOracleSchema* S = OracleSchema();
    if (!S->SelectAnyDictionary && !S->DBARole && !S->SelectCatalogRole) return true;
    try {
        const bool Before10 = PhysicalConnect->ServerVersion() < svo10i;
        QStringList L{QStringLiteral("Select spaces.tablespace_name, spaces.contents,")};
        L << (Before10 ? QStringLiteral("null bigfile,") : QStringLiteral("spaces.bigfile,"));
        L << QStringLiteral("dfiles.file_name, ROUND(dfiles.bytes/1048576) bytes, spaces.block_size, "
                            "dfiles.autoextensible,")
          << QStringLiteral("spaces.logging, spaces.force_logging, spaces.status, spaces.extent_management,")
          << QStringLiteral("spaces.allocation_type, spaces.segment_space_management,");
        L << (Before10 ? QStringLiteral("null as retention,") : QStringLiteral("spaces.retention,"));
        L << QStringLiteral("tfiles.file_name, ROUND(tfiles.bytes/1024000) tfilesbytes, tfiles.autoextensible,");
        L << (Before10 ? QStringLiteral("null as group_name,") : QStringLiteral("groups.group_name,"));
        L << QStringLiteral("ROUND(spaces.initial_extent/1024) extent")
          << QStringLiteral("From sys.dba_tablespaces spaces") << QStringLiteral("Left Join sys.dba_data_files dfiles")
          << QStringLiteral("On spaces.tablespace_name = dfiles.tablespace_name")
          << QStringLiteral("Left Join sys.dba_temp_files tfiles")
          << QStringLiteral("On spaces.tablespace_name = tfiles.tablespace_name");
        if (!Before10)
            L << QStringLiteral("Left Join sys.dba_tablespace_groups groups")
              << QStringLiteral("On spaces.tablespace_name = groups.tablespace_name");
        L << QStringLiteral("Where spaces.tablespace_name NOT IN ('SYSAUX', 'SYSTEM', 'TEMP', 'UNDOTBS1', 'USERS')")
          << QStringLiteral("Order By spaces.tablespace_name");
        TDbQuery& Q = OpenCatalog(L);
        const TOracleRead R{*this, Q};
        int Count = 0;
        int Total = 500;
        while (!Q.Eof()) {
            if (RowProgress(KTablespaces, ++Count, Total, false)) return false;
            auto Space = std::make_unique<TOracleCatalog>();
            const QString Name = R.Str(0, QStringLiteral("Tablespace name is null"));
            Space->WriteName(Name);
            const QString Contents = R.Str(1, QStringLiteral("Tablespace mode is null"));
            Space->CatalogType = Contents == u"PERMANENT"   ? ctPermanent
                                 : Contents == u"TEMPORARY" ? ctTemporary
                                                            : ctUndo;
            Space->BigFile = R.Is(2, "YES");
            Space->BlockSize = R.Int(5, 0);
            Space->Logging = R.Is(7, "LOGGING");
            Space->ForceLogging = R.Is(8, "YES");
            Space->Online = R.Is(9, "ONLINE");
            Space->LocalExtentManagement = R.Is(10, "LOCAL");
            Space->UniformAllocationType = R.Is(11, "UNIFORM");
            Space->AutoSegmentManagement = R.Is(12, "AUTO");
            Space->Retention = R.Is(13, "NOT APPLY");
            Space->Path = R.Str(18);
            Space->TablespaceGroup = R.Str(17);
            for (; !Q.Eof() && R.Str(0) == Name; Q.Next()) {
                auto* File = new TOracleDatafile;
                if (!R.Str(3).isEmpty()) {
                    File->Filename = R.Str(3);
                    File->Bytes = R.Int(4, 0, QStringLiteral("Tablespace filesize is null"));
                    File->AutoExtensible = R.Is(6, "YES");
                } else {
                    File->Filename = R.Str(14, QStringLiteral("Tablespace filename is null"));
                    File->Bytes = R.Int(15, 0, QStringLiteral("Tablespace filesize is null"));
                    File->AutoExtensible = R.Is(16, "YES");
                }
                if (File->Bytes == 0) File->Bytes = 1;
                Space->Files()->Add(File);
            }
            S->Catalogs()->AddDict(Name, Space.release());
        }
        return !CancelProcess(KTablespaces, 100, 100);
    } catch (const std::exception& E) {
        // tablespace details only serve the scripts: the load goes on with what was read
        CloseQuietly(PhysicalConnect->Q());
        AddAlert(ExceptionText(E), esWarning, QStringLiteral("Could not load Tablespace details"));
        return true;
    }
}

bool TOracleLoad::LoadQueues() {
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Queue"))) return true;
    try {
        TOracleSchema* S = OracleSchema();
        QStringList L{QStringLiteral("SELECT q.owner, q.name, q.queue_table, q.queue_type"),
                      QStringLiteral("FROM sys.all_queues q")};
        const QString Filter = ObjFilter(QString(), QStringLiteral("q.owner"), QStringLiteral("WHERE "));
        if (!Filter.isEmpty()) L << Filter;
        L << QStringLiteral("Order by q.owner, q.name");
        TDbQuery& Q = OpenCatalog(L);
        const TOracleRead R{*this, Q};
        for (; !Q.Eof(); Q.Next()) {
            auto Queue = std::make_unique<TOracleQueue>();
            Queue->WriteOwner(R.Name(0));
            Queue->WriteName(R.Name(1));
            Queue->QueueTable = R.Name(2);
            const QString Key = Queue->DisplayName();
            // the second pass meets the queues of the first again
            if (S->Queues()->GetDict(Key)) continue;
            S->Queues()->AddDict(Key, Queue.release());
        }
        return !CancelProcess(QStringLiteral("Loading Queues"), 100, 100);
    } catch (const std::exception& E) {
        CloseQuietly(PhysicalConnect->Q());
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Load Queues"));
        return true;
    }
}

bool TOracleLoad::LoadClusters() {
    std::unique_ptr<TDbQuery> Columns;
    try {
        TOracleSchema* S = OracleSchema();
        const bool Dictionary = S->DBARole || S->SelectAnyDictionary;
        // the server keeps an unquoted user name in upper case, whatever case it was entered in
        const QString Me =
            PhysicalConnect->ConnectInfo() ? PhysicalConnect->ConnectInfo()->ReadUserName().toUpper() : QString();
        QStringList L;
        L << (Dictionary ? QStringLiteral("Select c.owner, c.cluster_name, c.tablespace_name, c.pct_free,")
                         : QStringLiteral("Select null as owner, c.cluster_name, c.tablespace_name, c.pct_free,"));
        L << QStringLiteral("c.pct_used, c.key_size, c.ini_trans, c.max_trans, c.initial_extent,")
          << QStringLiteral("c.next_extent, c.min_extents, c.max_extents, c.pct_increase, c.freelists,")
          << QStringLiteral("c.freelist_groups, c.degree, c.instances, c.cache, c.dependencies,")
          << QStringLiteral("c.single_table, c.buffer_pool,");
        L << (PhysicalConnect->ServerVersion() < svo11_2i
                  ? QStringLiteral("null as flash_cache, null as cell_flash_cache,")
                  : QStringLiteral("c.flash_cache, c.cell_flash_cache,"));
        L << QStringLiteral("c.cluster_type, c.hashkeys, h.hash_expression");
        const QString Filter = ObjFilter(QString(), QStringLiteral("c.owner"), QStringLiteral("WHERE "));
        if (Dictionary) {
            L << QStringLiteral("From sys.dba_clusters c Left Join sys.dba_cluster_hash_expressions h On c.owner = "
                                "h.owner And c.cluster_name = h.cluster_name");
            if (!Filter.isEmpty()) L << Filter;
            L << QStringLiteral("Order by c.cluster_name, c.owner");
        } else {
            L << QStringLiteral("From sys.user_clusters c Left Join sys.user_cluster_hash_expressions h On "
                                "c.cluster_name = h.cluster_name")
              << QStringLiteral("Order by c.cluster_name");
        }
        TDbQuery& Q = OpenCatalog(L);
        Columns = PhysicalConnect->CreateQuery();
        if (Dictionary) {
            Columns->SQL() = QStringList{
                QStringLiteral("Select c.owner, c.cluster_name, c.clu_column_name, c.table_name, c.tab_column_name"),
                QStringLiteral("From sys.dba_clu_columns c")};
            if (!Filter.isEmpty()) Columns->SQL() << Filter;
            Columns->SQL() << QStringLiteral("Order By c.cluster_name, c.owner");
        } else {
            Columns->SQL() = QStringList{
                QStringLiteral(
                    "Select null as owner, c.cluster_name, c.clu_column_name, c.table_name, c.tab_column_name"),
                QStringLiteral("From sys.user_clu_columns c"), QStringLiteral("Order By c.cluster_name")};
        }
        Columns->Open();
        // by key: the server's order need not be ours
        // columns of no loaded cluster are freed with the map
        std::map<QString, std::vector<std::unique_ptr<TOracleClusterColumn>>> ByCluster;
        {
            const TOracleRead C{*this, *Columns};
            for (; !Columns->Eof(); Columns->Next()) {
                const QString Owner = C.IsNull(0) ? Me : C.Str(0);
                const QString Key = Owner + u' ' + C.Str(1, QStringLiteral("Cluster name is null"));
                auto Col = std::make_unique<TOracleClusterColumn>();
                Col->Column = C.Str(2, QStringLiteral("Cluster column is null"));
                Col->TableOwner = Owner;
                Col->TableName = C.Str(3, QStringLiteral("Cluster table name is null"));
                Col->TableColumn = C.Str(4, QStringLiteral("Cluster table column is null"));
                ByCluster[Key].push_back(std::move(Col));
            }
        }
        Columns->Close();
        Columns.reset();
        const TOracleRead R{*this, Q};
        int Row = 0;
        int Total = 500;
        for (; !Q.Eof(); Q.Next()) {
            if (RowProgress(KClusters, ++Row, Total, false)) return false;
            auto Cluster = std::make_unique<TOracleCluster>();
            Cluster->UseOraName = true;
            const QString OwnerText = R.IsNull(0) ? Me : R.Str(0);
            Cluster->WriteOwner(QuoteOracleName(OwnerText));
            const QString NameText = R.Str(1, QStringLiteral("Cluster name is null"));
            Cluster->WriteName(QuoteOracleName(NameText));
            Cluster->SetFileGroup(R.Name(2));
            Cluster->PCTFree = R.Int(3, Cluster->PCTFree);
            Cluster->PCTUsed = R.Int(4, Cluster->PCTUsed);
            Cluster->KeySize = R.Int(5, Cluster->KeySize);
            Cluster->IniTrans = R.Int(6, Cluster->IniTrans);
            Cluster->MaxTrans = R.Int(7, Cluster->MaxTrans);
            Cluster->InitialExtent = ClearDefault(R.Str(8));
            Cluster->NextExtent = ClearDefault(R.Str(9));
            Cluster->MinExtent = ClearDefault(R.Str(10));
            Cluster->MaxExtent = ClearDefault(R.Str(11));
            Cluster->PCTIncrease = ClearDefault(R.Str(12, QString(), Cluster->PCTIncrease));
            Cluster->Freelists = R.Int(13, Cluster->Freelists);
            Cluster->FreelistGroups = R.Int(14, Cluster->FreelistGroups);
            Cluster->Degree = R.Str(15);
            Cluster->Instances = R.Str(16);
            Cluster->Cache = R.Is(17, "Y");
            Cluster->Dependencies = R.Is(18, "ENABLED");
            Cluster->SingleTable = R.Is(19, "Y");
            Cluster->BufferPool = R.Str(20);
            Cluster->FlashCache = R.Str(21);
            Cluster->CellFlashCache = R.Str(22);
            Cluster->HashCluster = R.Str(23, QStringLiteral("Cluster type is null")) == u"HASH";
            Cluster->HashKeys = R.Int(24, 0);
            Cluster->HashExpression = R.Str(25);
            if (const auto It = ByCluster.find(OwnerText + u' ' + NameText); It != ByCluster.end())
                for (auto& Col : It->second)
                    Cluster->ClusterColumns()->Add(Col.release());
            const QString Key = Cluster->DisplayName();
            S->Tables()->AddDict(Key, Cluster.release());
        }
        return !CancelProcess(KClusters, 100, 100);
    } catch (const std::exception& E) {
        CloseQuietly(Columns.get());
        return FamilyFailed(E, QStringLiteral("Load Clusters"));
    }
}

bool TOracleLoad::LoadLogGroups() {
    try {
        TOracleSchema* S = OracleSchema();
        QStringList L{QStringLiteral("Select l.owner, l.table_name, l.log_group_name, l.log_group_type,"),
                      QStringLiteral("l.always, l.generated, c.column_name, c.position, c.logging_property"),
                      QStringLiteral("From sys.all_log_groups l"),
                      QStringLiteral("Left Join sys.all_log_group_columns c"),
                      QStringLiteral("On l.owner = c.owner"),
                      QStringLiteral("And l.table_name = c.table_name"),
                      QStringLiteral("And l.log_group_name = c.log_group_name")};
        const QString Filter = ObjFilter(QString(), QStringLiteral("l.owner"), QStringLiteral("WHERE "));
        if (!Filter.isEmpty()) L << Filter;
        L << QStringLiteral("Order by l.owner, l.table_name, l.log_group_name, c.position");
        TDbQuery& Q = OpenCatalog(L);
        const TOracleRead R{*this, Q};
        const int Tables = S->Tables()->Count();
        int Row = 0;
        TOracleLogGroup* Group = nullptr;
        QString GroupKey;
        for (; !Q.Eof(); Q.Next()) {
            if (Row++ % 10 == 0 && CancelProcess(KLogGroups, Row - 1, std::max(Tables, 1))) return false;
            const QString Owner = R.Name(0, QStringLiteral("Log group owner is null"));
            const QString Table = R.Name(1, QStringLiteral("Log group owner name is null"));
            const QString Name = R.Name(2, QStringLiteral("Log group name is null"));
            const QString Key = Owner + u' ' + Table + u' ' + Name;
            if (!Group || Key != GroupKey) {
                Group = nullptr;
                // by key: the list is sorted by name then owner, the rows by owner then name
                auto* Parent = dynamic_cast<TOracleTable*>(S->Tables()->GetDict(Owner + u'.' + Table));
                if (!Parent) continue;
                auto* G = new TOracleLogGroup;
                G->WriteOwner(Owner);
                G->WriteName(Table);
                G->LogGroup = Name;
                G->LogGroupType = LogGroupTypeOf(R.Str(3, QStringLiteral("Log group type is null")));
                G->Always = R.Is(4, "ALWAYS");
                G->Generated = R.Is(5, "GENERATED NAME");
                Parent->LogGroups()->Add(G);
                Group = G;
                GroupKey = Key;
            }
            if (R.IsNull(6)) continue;
            auto* Col = new TOracleLogColumn;
            Col->ColName = R.Str(6, QStringLiteral("Log column name is null"));
            Col->Position = R.Int(7, 0, QStringLiteral("Log column position is null"));
            Col->Logging = R.Is(8, "LOG");
            Group->LogColumns()->Add(Col);
        }
        return true;
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("Load Log Groups"));
    }
}
