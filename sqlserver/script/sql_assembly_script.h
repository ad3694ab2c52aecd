#pragma once

#include "sqlserver/script/sql_script.h"

class TAssembly;

// CLR assemblies: creation from their files' bytes, trust on 2017 and later, file changes and owner changes.
class TSQLSvrAssemblyScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrAssemblyScript)

public:
    using TSQLSvrScript::TSQLSvrScript;

    // Describe always starts from empty sections.
    bool FNeedClear = true;

    bool Describe() override;
    QString Describe_AlterAuth() override;
    bool DescribeWithTrust();
    bool Describe_AlterFile();
    bool Decribe_DropFile();

private:
    // The assembly of the writer's file in the schema In; null, after a note in the script, when it has none.
    TAssembly* AssemblyOfFile(TSchema* In);
    bool DescribeCreate(bool WithTrust);
    bool TargetTrusts(const TAssembly* A) const;
    void AddTrustBlock(const TAssembly* A, const QString& Content);
    QString PermissionSet(const TAssembly* A) const;
    QString Guard(const TAssembly* A, bool IsCreate);
    void AddFile(const TAssembly* A, const QString& FileName, const QString& Content);
};
