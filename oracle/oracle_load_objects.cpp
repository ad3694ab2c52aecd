/*
 * Fills the Oracle schema model from the server's catalog views with synonyms, sequences, database
 * links, materialized views and materialized view logs. These loaders share one path: build a
 * select, open it with OpenCatalog, read each row by column position through a TOracleRead, and
 * add an object to the matching list of the schema. The column numbers in a loop must therefore
 * follow its select list exactly. Materialized views and logs also pull their storage table out of
 * the schema's table list, so the tables have to be loaded before them. Errors that reach a
 * loader's outer catch become the result of FamilyFailed, while a family switched off through
 * IsStopLoad counts as success.
 */
#include "oracle/oracle_load.h"

#include "core/base/errors.h"
#include "core/model/base_list.h"
#include "core/settings/base_connection.h"
#include "oracle/oracle_physical_connect.h"
#include "platform/dac/db_query.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/oracle/oracle_table.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace {

const QString KSynonyms = QStringLiteral("Loading Synonyms");
const QString KSequences = QStringLiteral("Loading Sequences");
const QString KMViews = QStringLiteral("Loading Materialized Views");
const QString KMViewLogs = QStringLiteral("Loading Materialized View Logs");

// The first loaded table of that name leaves the table list: its materialized view or log holds it.
TBaseTable* TakeTable(TOracleSchema* S, const QString& Name) {
    // The search is linear and compares ReadName(), while the removal below goes by DisplayName().
    // The list must already hold the loaded tables; when no entry matches, the result is null and
    // the list stays untouched.
    TBaseList* Tables = S->Tables();
    for (int I = 0; I < Tables->Count(); ++I) {
        auto* T = dynamic_cast<TOracleTable*>(Tables->Items(I));
        // The cast gives null for an entry that is not a TOracleTable, and such entries are passed
        // over.
        if (!T || T->ReadName() != Name) continue;
        // out of the list and its name index, without freeing it
        const bool Owns = Tables->OwnsObjects;
        // Ownership is switched off only for the removal and then put back to its earlier value.
        // With it left on, an owning list could free the table that is about to be returned.
        Tables->OwnsObjects = false;
        Tables->RemoveByDict(T->DisplayName(), false);
        Tables->OwnsObjects = Owns;
        // The removal above goes by name; if this very object is still in the list afterwards, it
        // is taken out by pointer, so that it does not stay there as well as in its new holder.
        if (Tables->IndexOf(T) >= 0) Tables->Extract(T);
        return T;
    }
    return nullptr;
}

// Strips white space at the end only, line breaks included; leading space and the inner layout of
// the text stay. A text of nothing but spaces becomes empty.
QString TrimmedRight(QString Text) {
    qsizetype N = Text.size();
    while (N > 0 && (Text.at(N - 1).isSpace()))
        --N;
    Text.truncate(N);
    return Text;
}

// The server's DDL of a link may carry the link's password, in clear or encoded: it is kept as the placeholder
// the server itself writes from 11.2 on.
QString WithoutLinkSecret(const QString& Ddl) {
    // The order of the alternatives matters: the VALUES form has to be tried first. Otherwise the
    // second one would take the word VALUES itself for an unquoted password and leave the quoted
    // text after it in place. A password in double quotes may contain spaces, an unquoted one ends
    // at the first space or single quote.
    static const QRegularExpression KSecret(
        QStringLiteral("(IDENTIFIED\\s+BY\\s+VALUES\\s+)'[^']*'|(IDENTIFIED\\s+BY\\s+)(\"[^\"]*\"|[^\\s']+)"),
        QRegularExpression::CaseInsensitiveOption);
    QString Out;
    qsizetype Last = 0;
    for (const QRegularExpressionMatch& M : KSecret.globalMatch(Ddl)) {
        Out += Ddl.mid(Last, M.capturedStart() - Last);
        // Group 1 is filled only for the VALUES form, which already has the keyword; the other
        // form gets it added. So both IDENTIFIED BY "abc" and IDENTIFIED BY VALUES 'abc' end up as
        // IDENTIFIED BY VALUES ':1'.
        Out += (M.capturedLength(1) > 0 ? M.captured(1) : M.captured(2) + QStringLiteral("VALUES ")) +
               QStringLiteral("':1'");
        Last = M.capturedEnd();
    }
    // Adds what follows the last match; with no match Last is still 0 and the DDL comes back
    // unchanged.
    return Out + Ddl.mid(Last);
}

// PUBLIC is a reserved word, yet as the owner of a synonym or link it names no schema: kept bare, as the
// PUBLIC forms of the statements write it.
QString OwnerOf(const TOracleRead& R, int I) {
    return R.Str(I) == u"PUBLIC" ? QStringLiteral("PUBLIC") : R.Name(I);
}

} // namespace

bool TOracleLoad::LoadSynonyms() {
    // A family that is switched off is skipped with true, because false would read as an
    // interrupted or failed load.
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Synonym"))) return true;
    try {
        TOracleSchema* S = OracleSchema();
        QStringList L{QStringLiteral("Select s.synonym_name, s.owner, s.table_owner,"),
                      QStringLiteral("s.table_name, s.db_link"), QStringLiteral("From sys.all_synonyms s")};
        const QString Filter =
            ObjFilter(QStringLiteral("s.synonym_name"), QStringLiteral("s.owner"), QStringLiteral(" WHERE "));
        if (!Filter.isEmpty()) L << Filter;
        L << QStringLiteral("Order By s.synonym_name, s.owner");
        TDbQuery& Q = OpenCatalog(L);
        const TOracleRead R{*this, Q};
        int Row = 0;
        int Total = 500;
        for (; !Q.Eof(); Q.Next()) {
            // A true answer from RowProgress ends the load at once with false; the objects added
            // so far remain in the schema.
            if (RowProgress(KSynonyms, ++Row, Total, false)) return false;
            // Name, owner and both parts of the target are required, so a row lacking one is
            // dropped before an object is created. The link in column 4 is optional.
            if (R.IsNull(0) || R.IsNull(1) || R.IsNull(2) || R.IsNull(3)) continue;
            auto* Syn = new TOracleSynonym;
            Syn->UseOraName = true;
            Syn->WriteName(R.Name(0));
            Syn->WriteOwner(OwnerOf(R, 1));
            Syn->ID = Syn->OraID();
            // Builds the target as owner.table, with @link added for a remote one: HR, EMP and
            // SALES give HR.EMP@SALES where R.Name leaves the names as they are.
            Syn->Reference = R.Name(2) + u'.' + R.Name(3);
            if (!R.IsNull(4)) Syn->Reference += u'@' + R.Str(4);
            S->Synonyms()->Add(Syn);
        }
        return !CancelProcess(KSynonyms, 100, 100);
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("Load Synonyms"));
    }
}

bool TOracleLoad::LoadSequences() {
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Sequence"))) return true;
    try {
        TOracleSchema* S = OracleSchema();
        // The limits are built as text by repeating the digit 9: from svo11i on, a minus with 27
        // nines and 28 nines; on older servers, a minus with 26 nines and 27 nines.
        const bool Wide = PhysicalConnect->ServerVersion() >= svo11i;
        const QString Lower = u'-' + QString(Wide ? 27 : 26, u'9');
        const QString Upper = QString(Wide ? 28 : 27, u'9');
        QStringList L{QStringLiteral("Select s.sequence_name, s.sequence_owner, s.increment_by,"),
                      QStringLiteral("cast(s.min_value as varchar2(30)), cast(s.max_value as varchar2(30)),"),
                      QStringLiteral("s.cycle_flag, s.cache_size, s.order_flag,"), QStringLiteral("s.last_number"),
                      QStringLiteral("From sys.all_sequences s")};
        const QString Filter =
            ObjFilter(QStringLiteral("s.sequence_name"), QStringLiteral("s.sequence_owner"), QStringLiteral(" WHERE "));
        if (!Filter.isEmpty()) L << Filter;
        L << QStringLiteral("Order By s.sequence_name, s.sequence_owner");
        TDbQuery& Q = OpenCatalog(L);
        const TOracleRead R{*this, Q};
        int Row = 0;
        int Total = 500;
        for (; !Q.Eof(); Q.Next()) {
            if (RowProgress(KSequences, ++Row, Total, false)) return false;
            auto* Seq = new TOracleSequence;
            Seq->UseOraName = true;
            Seq->WriteName(R.Name(0, QStringLiteral("Sequence name is null")));
            Seq->WriteOwner(R.Name(1, QStringLiteral("Sequence owner is null")));
            Seq->ID = Seq->OraID();
            Seq->IncValue = R.Str(2, QStringLiteral("Increment is null"), Seq->IncValue);
            Seq->MinValue = R.Str(3, QStringLiteral("Min value is null"), Lower);
            Seq->MaxValue = R.Str(4, QStringLiteral("Max value is null"), Upper);
            Seq->Cycle = R.Str(5, QStringLiteral("Cycle is null")) == u"Y";
            Seq->Cache = R.Str(6, QStringLiteral("Cache is null"));
            Seq->Order = R.Str(7, QStringLiteral("Order is null")) == u"Y";
            Seq->LastNumber = R.Str(8, QStringLiteral("Last number is null"));
            // Sequences are added under their display name, unlike the synonyms, which go in with
            // a plain Add.
            S->Sequences()->AddDict(Seq->DisplayName(), Seq);
        }
        return !CancelProcess(KSequences, 100, 100);
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("Load Sequences"));
    }
}

bool TOracleLoad::LoadDBLinks() {
    try {
        TOracleSchema* S = OracleSchema();
        QStringList L;
        // With the DBA role the links of other owners are read too, narrowed by the owner filter.
        // Otherwise only the user's own links are listed; that view has no owner column, so a null
        // stands in its place and the column numbers in the loop fit both selects.
        if (S->DBARole) {
            L << QStringLiteral("Select d.owner, d.db_link, d.username, d.host,")
              << QStringLiteral("(Select DBMS_METADATA.GET_DDL('DB_LINK', d.db_link, d.owner) From Dual) as Definition")
              << QStringLiteral("From sys.all_db_links d");
            const QString Filter = ObjFilter(QString(), QStringLiteral("d.owner"), QStringLiteral("WHERE "));
            if (!Filter.isEmpty()) L << Filter;
            L << QStringLiteral("Order by d.db_link, d.owner");
        } else {
            L << QStringLiteral("Select null as owner, d.db_link, d.username, d.host,")
              << QStringLiteral("(Select DBMS_METADATA.GET_DDL('DB_LINK', d.db_link) From Dual) as Definition")
              << QStringLiteral("From sys.user_db_links d") << QStringLiteral("Order by d.db_link");
        }
        // Upper case is how Oracle stores an unquoted user name. Without connection info the name
        // stays empty.
        const QString Me =
            PhysicalConnect->ConnectInfo() ? PhysicalConnect->ConnectInfo()->ReadUserName().toUpper() : QString();
        TDbQuery& Q = OpenCatalog(L);
        const TOracleRead R{*this, Q};
        int Row = 0;
        int Total = 500;
        for (; !Q.Eof(); Q.Next()) {
            if (RowProgress(QStringLiteral("Loading DB Link"), ++Row, Total, false)) return false;
            auto* Link = new TOracleDBLink;
            Link->UseOraName = true;
            Link->WriteName(R.Name(1, QStringLiteral("DB link name is null")));
            // A null owner comes from the select on the user's own links, so the connected user is
            // the owner there.
            Link->WriteOwner(R.IsNull(0) ? QuoteOracleName(Me) : OwnerOf(R, 0));
            Link->User = R.Str(2);
            Link->Host = R.Str(3);
            Link->HasExtDef = true;
            // The password is replaced before the DDL reaches the model, so whatever later shows
            // or saves Definition gets the placeholder. Keep every assignment of link DDL behind
            // this call.
            Link->Definition = WithoutLinkSecret(R.Str(4, QStringLiteral("DB link ddl is null")));
            S->DBLinks()->Add(Link);
        }
        return !CancelProcess(QStringLiteral("Loading DB Links"), 100, 100);
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("Load DB Links"));
    }
}

bool TOracleLoad::LoadMaterializedViews() {
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Materialized View"))) return true;
    try {
        TOracleSchema* S = OracleSchema();
        // Two columns are called refresh_method: number 7 from all_mviews tells how the view is
        // refreshed, number 13 from all_snapshots whether by primary key or rowid. The inner join
        // means that a view without a matching snapshot row is not loaded.
        QStringList L{QStringLiteral("Select mv.owner, mv.mview_name, mv.container_name, mv.query,"),
                      QStringLiteral("mv.updatable, mv.rewrite_enabled, mv.refresh_mode,"),
                      QStringLiteral("mv.refresh_method, mv.build_mode, mv.use_no_index,"),
                      QStringLiteral("mv.compile_state, mv.master_rollback_seg, mv.master_link,"),
                      QStringLiteral("sp.refresh_method, sp.next, sp.start_with"),
                      QStringLiteral("From all_mviews mv"),
                      QStringLiteral("Inner Join sys.all_snapshots sp"),
                      QStringLiteral("On mv.owner = sp.owner"),
                      QStringLiteral("And mv.mview_name = sp.name")};
        const QString Filter =
            ObjFilter(QStringLiteral("mv.mview_name"), QStringLiteral("mv.owner"), QStringLiteral(" WHERE "));
        if (!Filter.isEmpty()) L << Filter;
        L << QStringLiteral("Order by mv.mview_name, mv.owner");
        TDbQuery& Q = OpenCatalog(L);
        const TOracleRead R{*this, Q};
        int Row = 0;
        int Total = 500;
        for (; !Q.Eof(); Q.Next()) {
            if (RowProgress(KMViews, ++Row, Total, false)) return false;
            // Held by a unique_ptr until the very end, so that a skipped row or an exception on
            // the way frees the half-filled view.
            auto View = std::make_unique<TOracleMaterializedView>();
            View->UseOraName = true;
            View->WriteName(R.Name(1, QStringLiteral("Materialized view name is null")));
            View->WriteOwner(R.Name(0, QStringLiteral("Materialized view owner is null")));
            View->ID = View->OraID();
            View->Updatable = R.Is(4, "Y");
            View->RewriteEnabled = R.Is(5, "Y");
            const QString Mode = R.Str(6);
            // Each of these chains ends in a catch-all: a text that is not listed falls to the
            // last value, here rmNever, and further down rmOff, bmPrebuilt, mvError and miOther.
            View->RefreshMode = Mode == u"DEMAND" ? rmDemand : Mode == u"COMMIT" ? rmCommit : rmNever;
            const QString Method = R.Str(7);
            View->RefreshMethod = Method == u"COMPLETE" ? rmComplete
                                  : Method == u"FORCE"  ? rmForce
                                  : Method == u"FAST"   ? rmFast
                                                        : rmOff;
            const QString Build = R.Str(8, QString(), QStringLiteral("IMMEDIATE"));
            View->BuildMode = Build == u"IMMEDIATE" ? bmImmediate : Build == u"DEFERRED" ? bmDeferred : bmPrebuilt;
            View->NoUseIndex = R.Is(9, "Y");
            const QString State = R.Str(10, QString(), QStringLiteral("VALID"));
            View->State = State == u"VALID" ? mvValid : State == u"NEEDS_COMPILE" ? mvNeedsCompile : mvError;
            View->MasterRollback = R.Str(11);
            View->MasterLink = R.Str(12);
            const QString Kind = R.Str(13);
            View->IndexType = Kind == u"PRIMARY KEY" ? miPrimaryKey : Kind == u"ROWID" ? miRowID : miOther;
            View->NextRefresh = R.Str(14);
            View->StartRefresh = R.Str(15);
            View->HasExtDef = true;
            TBaseTable* Container = TakeTable(S, R.Name(2));
            // Without its container table the view is not added at all; the unique_ptr frees it
            // and the loop goes on with the next row.
            if (!Container) continue;
            View->WriteContainer(Container);
            // The trailing space is cut first so that the semicolon directly follows the query
            // text instead of landing on a line of its own.
            View->Definition = TrimmedRight(R.Str(3, QStringLiteral("Materialized view definition is null"))) + u';';
            S->MaterializedViews()->Add(View.release());
        }
        return !CancelProcess(KMViews, 100, 100);
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("Load Materialized views"));
    }
}

bool TOracleLoad::LoadMaterializedViewLogs() {
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Materialized View Log"))) return true;
    try {
        TOracleSchema* S = OracleSchema();
        // Servers before svo11_2i are not asked for the commit SCN and purge columns. Nulls under
        // the same aliases take their places, so positions 8 and 10 to 12 mean the same on every
        // version.
        const bool Before112 = PhysicalConnect->ServerVersion() < svo11_2i;
        QStringList L{QStringLiteral("SELECT ml.log_owner, ml.master, ml.log_table, ml.rowids,"),
                      QStringLiteral("ml.primary_key, ml.object_id, ml.sequence, ml.include_new_values,")};
        L << (Before112 ? QStringLiteral("null as commit_scn_based,") : QStringLiteral("ml.commit_scn_based,"));
        L << QStringLiteral("ml.filter_columns,");
        L << (Before112 ? QStringLiteral("null as purge_asynchronous, null as purge_start, null as purge_interval")
                        : QStringLiteral("ml.purge_asynchronous, ml.purge_start, ml.purge_interval"));
        L << QStringLiteral("FROM sys.all_mview_logs ml");
        const QString Filter = ObjFilter(QString(), QStringLiteral("ml.log_owner"), QStringLiteral(" WHERE "));
        if (!Filter.isEmpty()) L << Filter;
        L << QStringLiteral("Order by ml.master, ml.log_owner");
        TDbQuery& Q = OpenCatalog(L);
        const TOracleRead R{*this, Q};
        int Row = 0;
        int Total = 500;
        for (; !Q.Eof(); Q.Next()) {
            if (RowProgress(KMViewLogs, ++Row, Total, false)) return false;
            auto Log = std::make_unique<TOracleMaterializedViewLog>();
            Log->UseOraName = true;
            // The log goes by the name of its master table; the table that stores the log rows is
            // column 2 and is looked up further down.
            Log->WriteName(R.Name(1, QStringLiteral("Materialized view log name is null")));
            Log->WriteOwner(R.Name(0, QStringLiteral("Materialized view log owner is null")));
            Log->RowId = R.Is(3, "YES");
            Log->PrimaryKey = R.Is(4, "YES");
            Log->ObjectId = R.Is(5, "YES");
            Log->Sequence = R.Is(6, "YES");
            Log->IncludeNewValues = R.Is(7, "YES");
            Log->CommitSCN = R.Is(8, "YES");
            Log->FilterColumns = R.Is(9, "YES");
            Log->PurgeAsynchronous = R.Is(10, "YES");
            if (!R.IsNull(11)) {
                // The inner try limits a date that cannot be read to this one field: it is logged
                // and left empty, and the log is still loaded. Without it the exception would
                // reach the outer catch and end the whole family.
                try {
                    const double Days = Q.Field(11).AsDateTime();
                    // The value counts days from 1899-12-30, with the time as a fraction: 1.5
                    // gives 1899-12-31 12:00:00. Half a millisecond is added away from zero
                    // because the cast to qint64 truncates, which together rounds to the nearest
                    // millisecond. UTC keeps daylight saving shifts out of the sum.
                    Log->PurgeStart = QDateTime(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc())
                                          .addMSecs(qint64(Days * 86400000.0 + (Days < 0 ? -0.5 : 0.5)))
                                          .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
                } catch (const std::exception& E) {
                    LogSkipped("reading a log's purge start", E);
                    Log->PurgeStart.clear();
                }
            }
            Log->PurgeInterval = R.Str(12);
            Log->HasExtDef = true;
            TBaseTable* Table = TakeTable(S, R.Name(2));
            // As with the views, a log whose table is not in the list is dropped, and the release
            // below happens only once the table is attached.
            if (!Table) continue;
            Log->WriteLogTable(Table);
            S->MaterializedViewLogs()->Add(Log.release());
        }
        return !CancelProcess(KMViewLogs, 100, 100);
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("Load MVLs"));
    }
}

// Neither this method nor the two after it runs a query; each reports full progress and returns
// false only when CancelProcess answers true.
bool TOracleLoad::LoadIndexTypes() {
    return !CancelProcess(QStringLiteral("Loading Load Index Types"), 100, 100);
}

bool TOracleLoad::LoadTransformations() {
    return !CancelProcess(QStringLiteral("Loading Transformations"), 100, 100);
}

bool TOracleLoad::LoadOperators() {
    return !CancelProcess(QStringLiteral("Loading Operators"), 100, 100);
}
