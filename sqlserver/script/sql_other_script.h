#pragma once

#include "sqlserver/script/sql_script.h"

// XML schema collections, synonyms, sequences, plan guides, diagrams and the database's own extended properties.

class TSQLSvrXMLSchemaCollectionScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrXMLSchemaCollectionScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
    QString Describe_AlterAuth() override;
};

class TSQLSvrSynonymScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrSynonymScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
};

class TSQLSvrSequenceScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrSequenceScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
    // Every option of the source that differs from the target sequence.
    bool DescribeAlter(TBasicObject* SchemaTargetObject, int SpecialAction) override;
};

class TSQLSvrPlanGuideScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrPlanGuideScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
};

class TSQLSvrDiagramScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrDiagramScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
};

class TSQLSvrDBScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrDBScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
};
