// What the 2005+ families share: the family frame, the option predicates, the system-object clause and the
// notice of a family failure.

#include "sqlserver/load/sql2005_load.h"

#include "core/options/options.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/connect/sql_physical_connect.h"

namespace {

// Null both without options and when the options hold no table set. The predicates below read that
// null as nothing being ignored, so a Want answers true and an Ignores false.
const TBaseTableOptions* TableOptionsOf(const TOptions* Options) {
    return Options ? Options->ReadTableOptions() : nullptr;
}

// dynamic_cast also gives null for table options of another class, so the SQL Server switches
// count as off there.
const TCustomSQLSvrTableOptions* SQLTableOptionsOf(const TOptions* Options) {
    return dynamic_cast<const TCustomSQLSvrTableOptions*>(TableOptionsOf(Options));
}

} // namespace

void TSQL2005Load::ThreadShowMsg(const QString& Msg) {
    // An unattended run must not wait for anyone to close a box.
    if (const TLoadNoticeHook Hook = LoadNoticeHook()) Hook(QStringLiteral("Alert"), Msg);
}

bool TSQL2005Load::WantCheckConstraints() const {
    const TBaseTableOptions* T = TableOptionsOf(LoadOptions);
    return !T || !T->IgnoreCheckConstraints();
}

// Either flag is enough to answer false, while WantAnyIndexesAndConstraints looks at the "all"
// flag alone: with just IgnoreIndexesAndConstraints set, this one is false and that one true.
bool TSQL2005Load::WantIndexesAndConstraints() const {
    const TBaseTableOptions* T = TableOptionsOf(LoadOptions);
    return !T || !(T->IgnoreIndexesAndConstraints() || T->IgnoreAllIndexesAndConstraints());
}

bool TSQL2005Load::WantForeignKeys() const {
    const TBaseTableOptions* T = TableOptionsOf(LoadOptions);
    return !T || !T->IgnoreForeignKeys();
}

bool TSQL2005Load::WantAnyIndexesAndConstraints() const {
    const TBaseTableOptions* T = TableOptionsOf(LoadOptions);
    return !T || !T->IgnoreAllIndexesAndConstraints();
}

// Not the opposite of WantIndexesAndConstraints: with only IgnoreAllIndexesAndConstraints set,
// both answer false.
bool TSQL2005Load::IgnoresIndexesAndConstraints() const {
    const TBaseTableOptions* T = TableOptionsOf(LoadOptions);
    return T && T->IgnoreIndexesAndConstraints();
}

bool TSQL2005Load::IgnoresDataCompression() const {
    const TCustomSQLSvrTableOptions* T = SQLTableOptionsOf(LoadOptions);
    return T && T->IgnoreDataCompression();
}

bool TSQL2005Load::IgnoresFileGroups() const {
    const TCustomSQLSvrTableOptions* T = SQLTableOptionsOf(LoadOptions);
    return T && T->IgnoreFileGroups();
}

void TSQL2005Load::AddSystemObjectFilter(const QString& Alias) {
    Q()->SQL() << SystemObjectClause(Alias);
}

// The text starts with And, so it must follow a condition in an open WHERE. The CASE turns a
// system object into 1 and the comparison with 0 drops it: a row with is_ms_shipped = 0 that
// carries the tools property still becomes 1 and is left out.
QStringList TSQL2005Load::SystemObjectClause(const QString& Alias) const {
    if (LoadSystemDatabases()) return {};
    QStringList SQL;
    SQL << QStringLiteral("And CAST(Case When ") + Alias + QStringLiteral(".is_ms_shipped = 1 Then 1");
    const auto* S = dynamic_cast<const TSQLSvrBaseSchema*>(Schema());
    // This short form ends the CASE after the shipped test, so sys.extended_properties is not
    // queried. A schema of another class fails the cast and gets the long form.
    if (S && S->FIgnoreExtendedProperties) {
        SQL << QStringLiteral("Else 0 end AS bit) = 0");
        return SQL;
    }
    SQL << QStringLiteral("When (Select major_id From sys.extended_properties WITH (NOLOCK) Where major_id = ") +
               Alias + QStringLiteral(".object_id And minor_id = 0 And class = 1 ")
        << QStringLiteral("And name = N'microsoft_database_tools_support') IS Not Null Then 1 Else 0 End AS bit) = 0");
    return SQL;
}

bool TSQL2005Load::RunFamily(const TSQLFamilyQuery& F, const std::function<void()>& ReadObject) {
    return RunFamilyFrame(
        F.Code, F.FamilyName, F.AlertName,
        [&] {
            int Total = F.Total;
            if (!F.CountSQL.isEmpty()) {
                TDbQuery* Count = OpenQ({F.CountSQL});
                // A count that comes back without a row counts nothing.
                Total = Count->Eof() ? 0 : ColInt(0);
                Count->Close();
                // Nothing to load is a success, and the main query is not opened.
                if (Total == 0) return true;
            }
            QStringList Lines = F.Lines;
            if (!F.FilterName.isEmpty()) AddObjectFilter(Lines, F.FilterName, F.FilterOwner, F.FilterPrefix);
            Lines << F.AfterFilter;
            if (!F.OrderBy.isEmpty()) Lines << F.OrderBy;
            TDbQuery* Query = OpenQ(Lines);
            // Counts objects, not rows. With five objects, starting at 1 reports before the second
            // and fourth, starting at 0 before the first, third and fifth.
            for (int Counter = F.ProgressAtEvenIndex ? 0 : 1; !Query->Eof(); ++Counter) {
                if (!F.ProgressText.isEmpty() && Counter % 2 == 0 && CancelProcess(F.ProgressText, Counter, Total))
                    return false;
                ReadObject();
                // With ReaderMoves set, ReadObject must advance the query on each call, or this
                // loop does not end.
                if (!F.ReaderMoves) Query->Next();
            }
            // A stop seen at this last report answers false although all rows were read.
            return !(F.FinalProgress && CancelProcess(F.ProgressText, Total, Total));
        },
        F.FailState, F.FailResult, F.FailAlert);
}
