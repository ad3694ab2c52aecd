/*
 * Writes the CREATE statements for partition functions, partition schemes and file tables. The two
 * partition writers clear the script, check the object's type, collect their list, then write
 * guard, statement and extended properties in that order. The file table writer leaves its text to
 * the table writer it derives from and changes only the statement head.
 */
#include "sqlserver/script/sql_storage_script.h"

#include "core/model/base_list.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/script/sql_column_script.h"

// ---- partition functions and schemes

bool TSQLSvrPartitionFunctionScript::Describe() {
    ClearAllScript();
    auto* F = dynamic_cast<TPartitionFunction*>(ReadScriptObject());
    if (!F) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Partition Function"));
    DoShowPrint(QStringLiteral("%1 Partition Function").arg(F->DisplayName()), false);
    QString Types;
    for (int i = 0; F->ReadParams() && i < F->ReadParams()->Count(); ++i) {
        auto* P = dynamic_cast<TColumn*>(F->ReadParams()->Items(i));
        // Skipped before the comma is added, so the type list stays well formed.
        if (!P) continue;
        std::unique_ptr<TSQLSvrColumnScript> W =
            GenScriptAs >= 2005
                ? std::make_unique<TSQLSvr2005ColumnScript>(ReadSchema(), ScriptMgr(), MapList(), P, ReadTargetSchema())
                : std::make_unique<TSQLSvrColumnScript>(ReadSchema(), ScriptMgr(), MapList(), P, ReadTargetSchema());
        // Hands this writer's settings to the column writer before it is asked for the type text.
        W->SetItems(this);
        if (!Types.isEmpty()) Types += u',';
        const bool Collated = !P->Collation.isEmpty();
        const QString Type = W->DescribeDataType(Collated).trimmed();
        // The trim removes the blank that the pattern puts before the first type. An int followed
        // by a collated nvarchar(50) grows from "int" to "int," and then to "int, nvarchar(50)
        // COLLATE" with the collation name.
        Types = (Collated ? QStringLiteral("%1 %2 COLLATE %3").arg(Types, Type, P->Collation)
                          : QStringLiteral("%1 %2").arg(Types, Type))
                    .trimmed();
    }
    QString Guard = DescribeIfExists(F->ReadName(), true, 14, QString());
    if (!Guard.isEmpty()) AddStr(Guard);
    AddStr(QStringLiteral("CREATE PARTITION FUNCTION %1 (%2)").arg(QuoteName(F->ReadName()), Types));
    AddStr(F->RightBoundary ? QStringLiteral("AS RANGE RIGHT") : QStringLiteral("AS RANGE LEFT"));
    AddStr(QStringLiteral("FOR VALUES (%1)").arg(F->RangeList), teGO);
    if (ShowExtended && Want_ExtProperties()) DescribeExtendedProperties(F->ReadProperties());
    return true;
}

bool TSQLSvrPartitionSchemeScript::Describe() {
    ClearAllScript();
    auto* S = dynamic_cast<TPartitionScheme*>(ReadScriptObject());
    if (!S) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Partition Scheme"));
    DoShowPrint(QStringLiteral("%1 Partition Scheme").arg(S->DisplayName()), false);
    QStringList Groups;
    // Order matters, since the server assigns partitions to the groups in the order listed. Blank
    // entries are dropped: "FG1, FG2,," gives two groups.
    for (const QString& G : S->FileGroups.split(u',', Qt::SkipEmptyParts))
        if (!G.trimmed().isEmpty()) Groups << QuoteName(G.trimmed());
    if (Groups.isEmpty()) Groups << QStringLiteral("PRIMARY");
    QString Guard = DescribeIfExists(S->ReadName(), true, 13, QString());
    if (!Guard.isEmpty()) AddStr(Guard);
    AddStr(QStringLiteral("CREATE PARTITION SCHEME %1").arg(QuoteName(S->ReadName())));
    AddStr(QStringLiteral("AS PARTITION %1").arg(QuoteName(S->FunctionName)));
    AddStr(QStringLiteral("TO (%1)").arg(Groups.join(QStringLiteral(", "))), teGO);
    if (ShowExtended && Want_ExtProperties()) DescribeExtendedProperties(S->ReadProperties());
    return true;
}

// ---- file tables

bool TSQLSvrFileTableScript::Describe() {
    // The type is checked before clearing, so an object of another kind leaves the script as it
    // was. DescribeFileTable does not clear by itself.
    if (!dynamic_cast<TSQLFileTable*>(ReadScriptObject())) return false;
    ClearAllScript();
    return DescribeFileTable();
}

QString TSQLSvrFileTableScript::DescribeName(int Style, bool WantIfThenTest) {
    // The base writes a create head for style 5; a file table has none.
    if (Style == 5) return QString();
    return TSQLSvr2008TableScript::DescribeName(Style, WantIfThenTest);
}
