#include "core/model/base_table.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/script/sql_fulltext_script.h"
#include "sqlserver/script/sql_table_script.h"

namespace {

// The column's own index; a column loaded without the link belongs to its table's one index.
TFullTextIndex* IndexOfColumn(TBasicObject* Item, TBasicObject* Object) {
    auto* C = dynamic_cast<TSQLFullTextColumn*>(Item);
    if (!C) return nullptr;
    if (C->FullTextIndex) return C->FullTextIndex;
    auto* T = dynamic_cast<TBaseTable*>(Object);
    return T ? dynamic_cast<TFullTextIndex*>(T->GetFTI()) : nullptr;
}

} // namespace

bool TSQLSvrTableScript::FullTextIgnored() const {
    const TBaseCompareOptions* C = Options() ? Options()->ReadCompareOptions() : nullptr;
    return C && C->IgnoreFullTextIndexes();
}

template <class F> void TSQLSvrTableScript::WithIndexWriter(F&& Write) {
    if (GenScriptMode == gsmScripter && GenScriptAs > 2000 && dynamic_cast<TSQL2000Table*>(ReadScriptObject()))
        WithFullTextWriter<TSQLSvr2005FullTextScript>(ReadScriptObject(), Write);
    else
        WithFullTextWriter<TSQLSvrFullTextScript>(ReadScriptObject(), Write);
}

// --- SQL Server 2000: sp_fulltext_table and sp_fulltext_column ---

bool TSQLSvrTableScript::DescribeFullTextIndex() {
    if (FullTextIgnored()) return false;
    WithIndexWriter([](auto& W) { W.Describe(); });
    return true;
}

bool TSQLSvrTableScript::DescribeFullTextChange(int Mode) {
    if (FullTextIgnored()) return false;
    WithIndexWriter([Mode](auto& W) { W.DescribeAlter(Mode); });
    return true;
}

bool TSQLSvrTableScript::DescribeAddFullTextCol(TBasicObject* Item) {
    TFullTextIndex* Index = IndexOfColumn(Item, ReadScriptObject());
    if (GenScriptAs == 2006 || FullTextIgnored() || !Index) return false;
    WithFullTextWriter<TSQLSvrFullTextScript>(Index, [&](auto& W) { W.DescribeFTColAdd(Item, ReadScriptObject()); });
    return true;
}

bool TSQLSvrTableScript::DescribeDropFullTextCol(TBasicObject* Item) {
    TFullTextIndex* Index = IndexOfColumn(Item, ReadScriptObject());
    if (GenScriptAs == 2006 || FullTextIgnored() || !Index) return false;
    WithFullTextWriter<TSQLSvrFullTextScript>(Index, [&](auto& W) { W.DescribeFTColDrop(Item, ReadScriptObject()); });
    return true;
}

// --- SQL Server 2005 and later: CREATE, ALTER and DROP FULLTEXT INDEX ---

bool TSQLSvr2005TableScript::DescribeFullTextIndex() {
    if (FullTextIgnored()) return false;
    WithFullTextWriter<TSQLSvr2005FullTextScript>(ReadScriptObject(), [](auto& W) { W.Describe(); });
    return true;
}

bool TSQLSvr2005TableScript::DescribeFullTextChange(int Mode) {
    if (FullTextIgnored()) return false;
    WithFullTextWriter<TSQLSvr2005FullTextScript>(ReadScriptObject(), [Mode](auto& W) { W.DescribeAlter(Mode); });
    return true;
}

bool TSQLSvr2005TableScript::DescribeAddFullTextCol(TBasicObject* Item) {
    if (GenScriptAs == 2006 || !dynamic_cast<TSQLFullTextColumn*>(Item)) return false;
    WithFullTextWriter<TSQLSvr2005FullTextScript>(IndexOfColumn(Item, ReadScriptObject()),
                                                  [&](auto& W) { W.DescribeFTColAdd(Item, ReadScriptObject()); });
    return true;
}

bool TSQLSvr2005TableScript::DescribeDropFullTextCol(TBasicObject* Item) {
    if (GenScriptAs == 2006) return false;
    WithFullTextWriter<TSQLSvr2005FullTextScript>(IndexOfColumn(Item, ReadScriptObject()),
                                                  [&](auto& W) { W.DescribeFTColDrop(Item, ReadScriptObject()); });
    return true;
}

bool TSQLSvr2005TableScript::DescribeDropFullTextIndex() {
    if (GenScriptAs == 2006 || FullTextIgnored()) return false;
    WithFullTextWriter<TSQLSvr2005FullTextScript>(ReadScriptObject(),
                                                  [this](auto& W) { W.DescribeDrop(ReadScriptObject()); });
    return true;
}

bool TSQLSvr2005TableScript::DescribeFullTextStop() {
    bool Done = false;
    WithFullTextWriter<TSQLSvr2005FullTextScript>(ReadScriptObject(), [&Done](auto& W) {
        W.CurrentSetMode = ttTranPre;
        Done = W.DescribeStopSearchList();
    });
    return Done;
}

bool TSQLSvr2005TableScript::DescribeFTIWithDepend() {
    TBasicObject* Object = ReadScriptObject();
    if (!Object) return false;
    if (GenScriptMode != gsmScripter) return DescribeFullTextIndex();
    // In a script the index is a step of its own, which its writer places outside the transaction.
    TBasicObject* Index = nullptr;
    if (auto* V = dynamic_cast<TSQL2008View*>(Object))
        Index = V->ReadFullTextIndex();
    else if (auto* T = dynamic_cast<TBaseTable*>(Object))
        Index = T->GetFTI();
    if (Index) NewCreateScript(Index, Object, tdCreateFullTextIndex);
    return true;
}
