/*
 * Scripts user-defined types where table types exist. Describe hands a table type to
 * DescribeTableType and passes other types to the 2005 writer. DescribeTableType has a table
 * writer produce the body between the parentheses, then adds dependents and ownership. Creating a
 * type as memory-optimised, or dropping one, also sets the script manager's StopTransaction and
 * raises the memory type counter.
 */
#include "sqlserver/script/sql_table_type_script.h"

#include "compare/script_manager.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/script/sql_table_script.h"

namespace {

// The static_cast relies on both tested classes deriving from TSQL2005UDT. Null or an object of
// another class gives null, on which Describe returns false.
TSQL2005UDT* VersionedType(TBasicObject* Object) {
    if (dynamic_cast<TSQL2008UDT*>(Object) || dynamic_cast<TSQLAzure12UDT*>(Object))
        return static_cast<TSQL2005UDT*>(Object);
    return nullptr;
}

TUDTTable* TypeTable(TBasicObject* Object) {
    auto* Type = dynamic_cast<TSQLUDT*>(Object);
    return Type ? Type->ReadTable() : nullptr;
}

} // namespace

bool TSQLSvr2008UDTScript::Describe() {
    ClearAllScript();
    if (!FScriptObject) return false;
    TSQL2005UDT* UDT = VersionedType(FScriptObject);
    if (!UDT) return false;
    if (UDT->UDTType == utTableType) return DescribeTableType(UDT);
    TSQLSvr2005UDTScript::Describe();
    return false;
}

bool TSQLSvr2008UDTScript::DescribeTableType(TSQL2005UDT* UDT) {
    ClearAllScript();
    TUDTTable* Table = TypeTable(UDT);
    if (!UDT || !Table) return false;
    if (ShowHints) AddStr(QStringLiteral("-- User Defined Type"));
    DoShowPrint(QStringLiteral("%1 Table Type").arg(UDT->DisplayName()), false);
    const QString Guard = DescribeIfExists(ScriptObjectName(UDT), true, 4, QString());
    if (!Guard.isEmpty()) AddStr(Guard);
    AddStr(QStringLiteral("CREATE TYPE %1 AS TABLE (").arg(ScriptObjectName(UDT)));

    // Every key, index and constraint of a table type stands inline and unnamed.
    auto W = NewSubWriter<TSQLSvr2005TableScript>(Table);
    W->GenerateInlineConstraints = true;
    W->FNoNameConstraint = true;
    W->DescribeCols(Table, false);
    W->DescribeEmbeddedConstraints();
    for (const QString& Line : W->Script())
        AddStr(Line);

    // The target counts as well as the table: with GenScriptAs 2014 a memory-optimised table gets
    // the option, with 2013 it closes with a plain parenthesis.
    if (GenScriptAs > 2013 && Table->IsMemoryOpt) {
        AddStr(QStringLiteral(") WITH (MEMORY_OPTIMIZED = ON)"), teGO);
        // Memory-optimised objects refuse a user transaction.
        if (ScriptMgr()) ScriptMgr()->StopTransaction = true;
        WriteIsMemType(IsMemType() + 1);
    } else {
        AddStr(QStringLiteral(")"), teGO);
    }
    W->GenerateInlineConstraints = false;
    for (const QString& Line : W->Indexes)
        AddStr(Line);
    DescribeTypeDependents(UDT);
    // Describe_AlterAuth works on FUDT and writes nothing while it is null.
    FUDT = UDT;
    Describe_AlterAuth();
    return true;
}

bool TSQLSvr2008UDTScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
    ClearAllScript();
    if (!dynamic_cast<TUDT*>(FScriptObject)) return false;
    // No text is added before the inherited call, because that call clears the script first.
    if (const TUDTTable* Table = TypeTable(FScriptObject); Table && Table->IsMemoryOpt) {
        if (ScriptMgr()) ScriptMgr()->StopTransaction = true;
        WriteIsMemType(IsMemType() + 1);
    }
    return TSQLSvr2005UDTScript::DescribeDrop(SchemaTargetObject);
}
