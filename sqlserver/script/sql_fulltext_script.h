#pragma once

#include "sqlserver/script/sql_script.h"

class TSQLStopword;

// Full-text catalogs, in the 2005 statements or the 2000 system procedures.
class TSQLSvrCatalogScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrCatalogScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
    // A 2000 catalog's rebuild.
    bool DescribeRebuild2000();
};

// The full-text index of a SQL Server 2000 table, through sp_fulltext_table and sp_fulltext_column.
class TSQLSvrFullTextScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrFullTextScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
    virtual bool DescribeFTColDrop(TBasicObject* SchemaTargetObject, TBasicObject* FTable);
    virtual bool DescribeFTColAdd(TBasicObject* SchemaTargetObject, TBasicObject* FTable);
    bool DescribeAlter(int Mode);
    using TSQLSvrScript::DescribeAlter;
};

// The full-text index of a 2005 and later table or view. Full-text statements refuse a user transaction, so every
// text here stops it and lands after the transaction.
class TSQLSvr2005FullTextScript : public TSQLSvrFullTextScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005FullTextScript)

public:
    // A writer starts without the alternative key index a table writer may set.
    using TSQLSvrFullTextScript::TSQLSvrFullTextScript;
    bool Describe() override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
    bool DescribeFTColDrop(TBasicObject* SchemaTargetObject, TBasicObject* FTable) override;
    bool DescribeFTColAdd(TBasicObject* SchemaTargetObject, TBasicObject* FTable) override;
    bool DescribeAlter(int Mode);
    using TSQLSvrScript::DescribeAlter;
    bool DescribeStopSearchList();

private:
    bool Allowed() const;
    void StopTransaction();
};

class TSQLSvrStopListScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrStopListScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
    QString Describe_AlterAuth() override;
    bool DescribeStopword(TSQLStopword* Word);
};

class TSQLSvrSearchPropertyListScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrSearchPropertyListScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
    bool DescribeProperties(TBasicObject* Item, TBasicObject* ItemObject);
};
