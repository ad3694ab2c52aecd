#include "sqlserver/script/sql_assembly_script.h"

#include "core/base/sql_literals.h"
#include "core/model/base_list.h"
#include "core/model/base_schema.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/script/sql_writer_support.h"

using namespace SqlWriterSupport;

namespace {

bool TrustLevel(const TSchema* Target) {
    return Target && (Target->SchemaLevel() == 2017 || Target->SchemaLevel() == 2019);
}

// A file name as the AS clause takes it: brackets gone, quotes doubled.
QString FileLiteral(const QString& Name) {
    return EscapeQuotes(QString(Name).remove(u'[').remove(u']'), false);
}

const QString InternalFailure = QStringLiteral("-- ** Internal failure to locate Assembly details **  This may occur "
                                               "when using an old snapshot. Assembly %1. Alter not scripted.");

} // namespace

QString TSQLSvrAssemblyScript::PermissionSet(const TAssembly* A) const {
    switch (A->Access) {
    case alExternal:
        return QStringLiteral("WITH PERMISSION_SET = EXTERNAL_ACCESS");
    case alUnsafe:
        return QStringLiteral("WITH PERMISSION_SET = UNSAFE");
    default:
        return QStringLiteral("WITH PERMISSION_SET = SAFE");
    }
}

QString TSQLSvrAssemblyScript::Guard(const TAssembly* A, bool IsCreate) {
    return DescribeIfExists(A->ReadName(), IsCreate, 6, QString());
}

void TSQLSvrAssemblyScript::AddFile(const TAssembly* A, const QString& FileName, const QString& Content) {
    if (const QString G = Guard(A, false); !G.isEmpty()) AddStr(G);
    AddStr(QStringLiteral("ALTER ASSEMBLY %1").arg(QuoteName(A->ReadName())));
    AddStr(QStringLiteral("ADD FILE FROM 0x%1").arg(Content));
    AddStr(QStringLiteral("AS '%1'").arg(FileLiteral(FileName)), teGO);
}

bool TSQLSvrAssemblyScript::Describe() {
    const TScriptOptions* S = Options() ? Options()->ReadScriptOptions() : nullptr;
    if (GenScriptMode == gsmScripter && ReadTargetSchema() && S && S->ForceTrustedAssemblies() &&
        TrustLevel(ReadTargetSchema()))
        return DescribeWithTrust();
    return DescribeCreate(false);
}

bool TSQLSvrAssemblyScript::DescribeWithTrust() {
    return DescribeCreate(true);
}

bool TSQLSvrAssemblyScript::TargetTrusts(const TAssembly* A) const {
    const auto* Target = dynamic_cast<const TBaseSchema*>(ReadTargetSchema());
    if (!Target) return false;
    const TBaseObject* Found = Target->FindAnyObject(A, true, QString());
    if (!Found) return false;
    const auto* Other = dynamic_cast<const TAssembly*>(Found);
    return !Other || Other->FHasTrustedListing;
}

void TSQLSvrAssemblyScript::AddTrustBlock(const TAssembly* A, const QString& Content) {
    if (ShowHints) AddStr(QStringLiteral("-- Force the following Assembly to be Trusted "));
    AddStr(QStringLiteral("DECLARE @ClrValue varbinary(max) = 0x%1;").arg(Content));
    AddStr(QStringLiteral("DECLARE @HashValue varbinary(64);"));
    AddStr(QStringLiteral("SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);"));
    AddStr(QStringLiteral("SELECT @HashValue;"));
    AddStr(QStringLiteral("IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)"));
    const QString Description =
        A->FClr_Name.isEmpty()
            ? A->ReadName() +
                  QStringLiteral(", version=0.0.0.0, culture=neutral, publickeytoken=null, processorarchitecture=msil")
            : A->FClr_Name;
    AddStr(QStringLiteral("   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'%1';")
               .arg(EscapeQuotes(Description, false)),
           teGO);
}

bool TSQLSvrAssemblyScript::DescribeCreate(bool WithTrust) {
    ClearAllScript();
    auto* A = dynamic_cast<TAssembly*>(ReadScriptObject());
    if (!A) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Assembly"));
    const QString Name = QuoteName(A->ReadName());
    for (int i = 0; A->ReadFiles() && i < A->ReadFiles()->Count(); ++i) {
        auto* F = dynamic_cast<TAssemblyFile*>(A->ReadFiles()->Items(i));
        if (!F) continue;
        if (F->ID != 1) {
            AddFile(A, F->ReadName(), F->Content);
            continue;
        }
        if (ShowHints) AddStr(QStringLiteral("-- %1").arg(A->FClr_Name));
        DoShowPrint(QStringLiteral("%1 Assembly").arg(A->DisplayName()), false);
        if (WithTrust && !TargetTrusts(A) && TrustLevel(ReadTargetSchema())) AddTrustBlock(A, F->Content);
        if (const QString G = Guard(A, true); !G.isEmpty()) AddStr(G);
        AddStr(QStringLiteral("CREATE ASSEMBLY %1").arg(Name));
        if (WantsAuthorization(Options(), A))
            AddStr(QStringLiteral("AUTHORIZATION %1").arg(QuoteName(MapValue(A->Principal, true))));
        AddStr(QStringLiteral("FROM 0x%1").arg(F->Content));
        AddStr(PermissionSet(A), teGO);
    }
    if (!A->Visible) AddStr(QStringLiteral("ALTER ASSEMBLY %1 WITH VISIBILITY = OFF").arg(Name), teGO);
    if (ShowProperties) DescribePermissions();
    if (ShowExtended && Want_ExtProperties()) DescribeExtendedProperties(A->ReadProperties());
    return true;
}

QString TSQLSvrAssemblyScript::Describe_AlterAuth() {
    ClearAllScript();
    auto* A = dynamic_cast<TAssembly*>(ReadScriptObject());
    if (!A) return QString();
    DoShowPrint(QStringLiteral("Alter %1 Assembly Authorization").arg(A->DisplayName()), true);
    QString Text;
    if (WantsAuthorization(Options(), A))
        Text = QStringLiteral("ALTER AUTHORIZATION ON ASSEMBLY::%1 TO %2")
                   .arg(QuoteName(A->ReadName()), QuoteName(MapValue(A->Principal, true)));
    if (!Text.isEmpty()) AddStr(Text, teGO);
    return Text;
}

TAssembly* TSQLSvrAssemblyScript::AssemblyOfFile(TSchema* In) {
    ClearAllScript();
    auto* File = dynamic_cast<TAssemblyFile*>(ReadScriptObject());
    auto* Schema = dynamic_cast<TSQL2005Schema*>(In);
    if (!File || !Schema) return nullptr;
    TAssembly* A = Schema->GetAssemblyFromFileID(File->ParentID);
    // A snapshot of an older version may hold files without their assembly.
    if (!A) AddStr(InternalFailure.arg(File->ReadName()));
    return A;
}

bool TSQLSvrAssemblyScript::Describe_AlterFile() {
    TAssembly* A = AssemblyOfFile(ReadSchema());
    if (!A) return false;
    auto* File = dynamic_cast<TAssemblyFile*>(ReadScriptObject());
    const QString Name = QuoteName(A->ReadName());
    auto GuardedAlter = [&] {
        if (const QString G = Guard(A, false); !G.isEmpty()) AddStr(G);
        AddStr(QStringLiteral("ALTER ASSEMBLY %1").arg(Name));
    };
    const int Count = A->ReadFiles() ? A->ReadFiles()->Count() : 0;
    if (Count == 1) {
        DoShowPrint(QStringLiteral("%1 Assembly").arg(A->DisplayName()), false);
        GuardedAlter();
        AddStr(QStringLiteral("FROM 0x%1").arg(File->Content));
        AddStr(PermissionSet(A), teGO);
        return true;
    }
    // One changed file of several: the server takes the files only as a whole set again.
    DoShowPrint(QStringLiteral("Drop and Recreate %1 Assembly files").arg(A->DisplayName()), true);
    GuardedAlter();
    AddStr(QStringLiteral("  DROP FILE ALL"), teGO);
    for (int i = 0; i < Count; ++i) {
        auto* F = dynamic_cast<TAssemblyFile*>(A->ReadFiles()->Items(i));
        if (!F) continue;
        if (F->ID != 1) {
            AddFile(A, F->ReadName(), F->Content);
            continue;
        }
        if (ShowHints) AddStr(QStringLiteral("-- %1").arg(A->FClr_Name));
        DoShowPrint(QStringLiteral("Rebuild %1 Assembly").arg(A->DisplayName()), true);
        GuardedAlter();
        AddStr(QStringLiteral("FROM 0x%1").arg(F->Content), teGO);
    }
    if (!A->Visible) {
        if (const QString G = Guard(A, false); !G.isEmpty()) AddStr(G);
        AddStr(QStringLiteral("ALTER ASSEMBLY %1 WITH VISIBILITY = OFF").arg(Name), teGO);
    }
    return true;
}

bool TSQLSvrAssemblyScript::Decribe_DropFile() {
    TAssembly* A = AssemblyOfFile(ReadTargetSchema());
    if (!A) return false;
    auto* File = dynamic_cast<TAssemblyFile*>(ReadScriptObject());
    DoShowPrint(QStringLiteral("Drop Assembly file from %1").arg(A->DisplayName()), true);
    if (const QString G = Guard(A, false); !G.isEmpty()) AddStr(G);
    AddStr(QStringLiteral("ALTER ASSEMBLY %1").arg(QuoteName(A->ReadName())));
    AddStr(QStringLiteral("  DROP FILE '%1'").arg(EscapeQuotes(File->ReadName(), false)), teGO);
    return true;
}
