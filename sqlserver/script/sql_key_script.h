#pragma once

#include "sqlserver/script/sql_script.h"

// Asymmetric keys, symmetric keys and certificates cannot be moved between databases: their writers show the public
// attributes as a comment block and never a CREATE.
class TSQLSvrAsymmetricKeyScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrAsymmetricKeyScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
};

class TSQLSvrSymmetricKeyScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrSymmetricKeyScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
};

class TSQLSvrCertificateScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrCertificateScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
};

// Always Encrypted column master keys.
class TSQLSvrMasterKeyScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrMasterKeyScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
};

// Column encryption keys; their values arrive already encrypted by the column master key.
class TSQLSvrColEncKeyScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrColEncKeyScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
};

// The values are written with their key.
class TSQLSvrEncKeyValuesScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrEncKeyValuesScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override { return false; }
    bool DescribeDrop(TBasicObject*) override { return false; }
};

// Row-level security policies.
class TSQLSecurityPolicyScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSecurityPolicyScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
};
