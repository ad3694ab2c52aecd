#include "sqlserver/script/sql_key_script.h"

#include "compare/script_environment.h"
#include "core/base/sql_literals.h"
#include "core/model/base_list.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "sqlserver/script/sql_writer_support.h"

using namespace SqlWriterSupport;

namespace {

const QString BlockOpen = QStringLiteral("/**************************************************");
const QString BlockClose = QStringLiteral("**************************************************/");

TBaseObject* KeyNamed(const TSchema* Schema, const QString& Name) {
    const auto* S = dynamic_cast<const TSQLSvrSchema*>(Schema);
    TBaseList* Keys = S ? S->ReadColEncKeys() : nullptr;
    for (int i = 0; Keys && i < Keys->Count(); ++i)
        if (auto* K = dynamic_cast<TColumnEncKey*>(Keys->Items(i));
            K && K->ReadName().compare(Name, Qt::CaseInsensitive) == 0)
            return K;
    return nullptr;
}

} // namespace

// ---- comment blocks

bool TSQLSvrAsymmetricKeyScript::Describe() {
    auto* K = dynamic_cast<TAsymmetricKey*>(ReadScriptObject());
    if (!K) return false;
    const QString In = ISpaces();
    const QString Name = LeftBracket() + K->ReadName() + RightBracket();
    AddStr(BlockOpen);
    AddStr(QStringLiteral("%1Asymmetric Key        : %2").arg(In, Name));
    AddStr(QStringLiteral("%1Authorization         : %2").arg(In, LeftBracket() + K->Principal + RightBracket()));
    AddStr(QStringLiteral("%1Private key encryption: %2")
               .arg(In, TSQLSvrBaseSchema::CvtEncryptionType(K->EncryptionType)));
    AddStr(QStringLiteral("%1Thumbprint            : %2").arg(In, K->Thumbprint));
    AddStr(
        QStringLiteral("%1Algorithm             : %2").arg(In, TSQLSvrBaseSchema::CvtAlgorithmType(K->AlgorithmType)));
    AddStr(QStringLiteral("%1Key length            : %2").arg(In).arg(K->KeyLength));
    AddStr(QStringLiteral("***** Asymmetric keys cannot be synchronized *****"));
    AddStr(BlockClose);
    return true;
}

bool TSQLSvrSymmetricKeyScript::Describe() {
    auto* K = dynamic_cast<TSymmetricKey*>(ReadScriptObject());
    if (!K) return false;
    const QString In = ISpaces();
    AddStr(BlockOpen);
    AddStr(QStringLiteral("%1Symmetric Key         : %2").arg(In, LeftBracket() + K->ReadName() + RightBracket()));
    AddStr(QStringLiteral("%1Authorization         : %2").arg(In, LeftBracket() + K->Principal + RightBracket()));
    AddStr(
        QStringLiteral("%1Algorithm              : %2").arg(In, TSQLSvrBaseSchema::CvtAlgorithmType(K->AlgorithmType)));
    AddStr(QStringLiteral("%1Key length             : %2").arg(In).arg(K->KeyLength));
    AddStr(QStringLiteral("%1Key GUID               : %2").arg(In, K->KeyGUID));
    const QDateTime Created = DateTimeOfDays(K->Created);
    const QDateTime Modified = DateTimeOfDays(K->Modified);
    if (Created.isValid() && Modified.isValid()) {
        AddStr(QStringLiteral("%1Creation Date          : %2").arg(In, ScriptDateTimeText(Created)));
        AddStr(QStringLiteral("%1Modification Date      : %2").arg(In, ScriptDateTimeText(Modified)));
    } else {
        AddStr(QStringLiteral("** ERROR: Cannot convert date"));
    }
    AddStr(QStringLiteral("****** Symmetric keys cannot be synchronized *****"));
    AddStr(BlockClose);
    return true;
}

bool TSQLSvrCertificateScript::Describe() {
    auto* C = dynamic_cast<TCertificate*>(ReadScriptObject());
    if (!C) return false;
    const QString In = ISpaces();
    auto Date = [](double Days) {
        const QDateTime D = DateTimeOfDays(Days);
        return D.isValid() ? ScriptDateTimeText(D) : QString();
    };
    AddStr(BlockOpen);
    AddStr(QStringLiteral("%1Certificate           : %2").arg(In, LeftBracket() + C->ReadName() + RightBracket()));
    AddStr(QStringLiteral("%1Authorization         : %2").arg(In, LeftBracket() + C->Principal + RightBracket()));
    AddStr(QStringLiteral("%1Private Key Encryption : %2")
               .arg(In, TSQLSvrBaseSchema::CvtEncryptionType(C->EncryptionType)));
    AddStr(QStringLiteral("%1Active for begin dialog: %2")
               .arg(In, C->Active ? QStringLiteral("ON") : QStringLiteral("OFF")));
    AddStr(QStringLiteral("%1Issuer                 : %2").arg(In, C->Issuer));
    AddStr(QStringLiteral("%1Serial Number          : %2").arg(In, C->SerialNumber));
    AddStr(QStringLiteral("%1Subject                : %2").arg(In, C->Subject));
    AddStr(QStringLiteral("%1Start Date             : %2").arg(In, Date(C->StartDate)));
    AddStr(QStringLiteral("%1Expiry Date            : %2").arg(In, Date(C->ExpiryDate)));
    AddStr(QStringLiteral("%1Thumbprint             : %2").arg(In, C->Thumbprint));
    AddStr(QStringLiteral("******* Certificates cannot be synchronized *******"));
    AddStr(QStringLiteral("***************************************************/"));
    return true;
}

// ---- column master and encryption keys

bool TSQLSvrMasterKeyScript::Describe() {
    auto* K = dynamic_cast<TColumnMasterKey*>(ReadScriptObject());
    if (!K) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Column Master Key"));
    DoShowPrint(QStringLiteral("%1 Column Master Key").arg(PrintObjectName(K)), false);
    if (const QString G = DescribeIfExists(K->ReadName(), true, 19, QString()); !G.isEmpty()) AddStr(G);
    AddStr(QStringLiteral("CREATE COLUMN MASTER KEY %1 WITH (").arg(ScriptObjectName(K)));
    AddStr(QStringLiteral("   KEY_STORE_PROVIDER_NAME = N'%1',").arg(EscapeQuotes(K->ProviderName, false)));
    AddStr(QStringLiteral("   KEY_PATH = N'%1'").arg(EscapeQuotes(K->KeyPath, false)));
    AddStr(QStringLiteral(")"), teGO);
    return true;
}

bool TSQLSvrMasterKeyScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
    Q_UNUSED(SchemaTargetObject);
    auto* K = dynamic_cast<TColumnMasterKey*>(ReadScriptObject());
    if (!K) return false;
    TOwnerOverride Override(*this);
    DoShowPrint(QStringLiteral("Drop Column Master Key %1").arg(PrintObjectName(K)), true);
    if (const QString G = DescribeIfExists(ScriptObjectName(K), false, 19, QString()); !G.isEmpty()) AddStr(G);
    AddStr(QStringLiteral("DROP COLUMN MASTER KEY %1").arg(StoredObjectName(K)), teGO);
    return true;
}

bool TSQLSvrColEncKeyScript::Describe() {
    if (auto* V = dynamic_cast<TColumnEncKeyValues*>(ReadScriptObject())) {
        TBaseObject* Key = KeyNamed(ReadSchema(), V->ReadName());
        if (!Key) return false;
        WriteScriptObject(Key);
    }
    auto* K = dynamic_cast<TColumnEncKey*>(ReadScriptObject());
    if (!K) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Column Encryption Key"));
    DoShowPrint(QStringLiteral("%1 Column Encryption Key").arg(PrintObjectName(K)), false);
    if (const QString G = DescribeIfExists(K->ReadName(), true, 20, QString()); !G.isEmpty()) AddStr(G);
    AddStr(QStringLiteral("CREATE COLUMN ENCRYPTION KEY %1").arg(ScriptObjectName(K)));
    AddStr(QStringLiteral("WITH VALUES"));
    const int Count = K->ReadValues() ? K->ReadValues()->Count() : 0;
    for (int i = 0; i < Count; ++i) {
        auto* V = dynamic_cast<TColumnEncKeyValues*>(K->ReadValues()->Items(i));
        if (!V) continue;
        AddStr(QStringLiteral("("));
        AddStr(QStringLiteral("   COLUMN_MASTER_KEY = %1,").arg(BracketName(V->MasterName)));
        AddStr(QStringLiteral("   ALGORITHM         = N'%1',").arg(EscapeQuotes(V->EncName, false)));
        AddStr(QStringLiteral("   ENCRYPTED_VALUE   = %1").arg(V->EncValue));
        if (i + 1 < Count)
            AddStr(QStringLiteral("),"));
        else
            AddStr(QStringLiteral(")"), teGO);
    }
    return true;
}

bool TSQLSvrColEncKeyScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
    auto* Obj = dynamic_cast<TBaseObject*>(SchemaTargetObject);
    if (!Obj || Obj->ReadName().isEmpty() || Obj->DisplayName().isEmpty()) return false;
    const TSchema* KindSchema = ReadSchema() ? ReadSchema() : ReadTargetSchema();
    const QString Kind = KindSchema ? KindSchema->CvtObjectType(Obj->ObjectType, false, true) : QString();
    DoShowPrint(QStringLiteral("Dropping %1 %2").arg(Kind, ScriptObjectName(Obj)), true);
    if (!ReadTargetSchema()) return false;
    if (dynamic_cast<TColumnEncKeyValues*>(Obj)) {
        Obj = KeyNamed(ReadTargetSchema(), Obj->ReadName());
        if (!Obj) return false;
    }
    if (!dynamic_cast<TColumnEncKey*>(Obj)) return false;
    TOwnerOverride Override(*this);
    const QString KeyKind = ReadTargetSchema()->CvtObjectType(Obj->ObjectType, false, true);
    if (const QString G = DescribeIfExists(Obj->ReadName(), false, 20, QString()); !G.isEmpty()) AddStr(G);
    AddStr(QStringLiteral("DROP %1 %2").arg(KeyKind.toUpper(), StoredObjectName(Obj)), teGO);
    return true;
}

// ---- security policies

bool TSQLSecurityPolicyScript::Describe() {
    auto* P = dynamic_cast<TSQLSecurityPolicy*>(ReadScriptObject());
    if (!P) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Security Policy"));
    DoShowPrint(QStringLiteral("%1 Security Policy").arg(PrintObjectName(P)), false);
    if (const QString G = DescribeIfExists(P->ReadName(), true, 21, MapValue(P->ReadOwner(), true)); !G.isEmpty())
        AddStr(G);
    AddStr(QStringLiteral("CREATE SECURITY POLICY %1").arg(ScriptObjectName(P)));
    const int Count = P->ReadPredicates() ? P->ReadPredicates()->Count() : 0;
    for (int i = 0; i < Count; ++i) {
        auto* Pred = dynamic_cast<TSQLSecurityPredicates*>(P->ReadPredicates()->Items(i));
        if (!Pred) continue;
        QString Line = QStringLiteral("%1 ADD %2 PREDICATE %3 ON %4 %5")
                           .arg(ISpaces(), Pred->TypeName(), Pred->PredicateValue,
                                QualifyName(Pred->BoundOwner, Pred->BoundName), Pred->OperName());
        if (i + 1 < Count) {
            while (Line.endsWith(u' '))
                Line.chop(1);
            Line += u',';
        }
        AddStr(Line);
    }
    AddStr(QStringLiteral("WITH (STATE = %1)").arg(P->IsEnabled ? QStringLiteral("ON") : QStringLiteral("OFF")), teGO);
    return true;
}
