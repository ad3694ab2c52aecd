// Certificates, asymmetric and symmetric keys, Always Encrypted column master and encryption keys, and row-level
// security policies. What they hold (thumbprints, encrypted values) is kept as data; nothing is decrypted.

#include "core/base/errors.h"
#include "sqlserver/load/sql2005_load.h"

#include "core/base/shared_routines.h"
#include "core/base/sql_literals.h"
#include "platform/dac/db_error.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "sqlserver/connect/sql_physical_connect.h"

#include <QHash>

#include <memory>
#include <utility>
#include <vector>

namespace {

// A catalog code column and the values of its codes. A code not listed reads as the fallback, which the
// model has no better value for; the load then warns, naming the code.
struct TKeyCodes {
    // Names the kind of code in the warning, as in "Algorithm code ... has no value of its own".
    const char* What;
    std::vector<std::pair<const char*, int>> Values;
    // A value of the enum the table is for, held as int so that one struct serves both encryption
    // and algorithm codes. The caller casts the result back and must pair the right table with the
    // right enum.
    int Fallback;
    const char* FallbackText;
};

// SK is listed although it equals the fallback: a listed code reads silently, while the same value
// reached through the fallback brings a warning.
const TKeyCodes KEncryptionCodes{"Encryption",
                                 {{"NA", etNone}, {"MK", etMaster}, {"PW", etPassword}, {"SK", etService}},
                                 etService,
                                 "the service master key"};

// "3R" gives atRSA2048 without a message. A code missing here gives atRSA2048 as well, but with a
// warning that names the code and "RSA_2048".
const TKeyCodes KAsymmetricCodes{
    "Algorithm", {{"1R", atRSA512}, {"2R", atRSA1024}, {"3R", atRSA2048}}, atRSA2048, "RSA_2048"};

// Codes are compared whole, so the order is free and "D" does not catch "D3" or "DX".
const TKeyCodes KSymmetricCodes{"Algorithm",
                                {{"R2", atRC2},
                                 {"R4", atRC4},
                                 {"D", atDES},
                                 {"D3", atTripleDES},
                                 {"DX", atDESX},
                                 {"A1", atAES128},
                                 {"A2", atAES192},
                                 {"A3", atAES256}},
                                atAES256,
                                "AES_256"};

// The thumbprint of a certificate or asymmetric key: the bytes, and their text without prefix.
template <class TKey> void ReadThumbprint(const TDbField& Field, TKey& Key) {
    // On NULL both fields stay as the key was built, so bytes and text agree in either case.
    if (Field.IsNull()) return;
    Key.FThumbprintStream = Field.AsBytes();
    Key.Thumbprint = AnsiToHexText(Key.FThumbprintStream);
}

// A date that does not convert leaves Target as it was; NULL is the zero date-time.
void DateOrKeep(const TDbField& Field, double& Target) {
    // NULL and a failed conversion end differently: NULL overwrites Target with 0, a failure
    // leaves the earlier value and is only logged.
    if (Field.IsNull()) {
        Target = 0;
        return;
    }
    // Catches database errors only, so one unreadable date does not cost the whole key. Other
    // exceptions pass on to the caller.
    try {
        Target = Field.AsDateTime();
    } catch (const EDbError& E) {
        // the date stays as it was
        LogSkipped("reading a date", E);
    }
}

// Maps a catalog code to its enum value. "D " is trimmed to "D" and gives atDES; an unlisted code
// gives the table's fallback plus a warning under the key's name. The key is loaded either way.
int KeyCodeValue(TLoad& Load, const TKeyCodes& Codes, const QString& RawCode, const QString& KeyName) {
    // The catalog pads one-letter codes to its char(2) column ("D ").
    const QString Code = RawCode.trimmed();
    for (const auto& [Text, Value] : Codes.Values)
        if (Code == QLatin1String(Text)) return Value;
    // No code at all is a NULL on the first row, which was alerted already.
    if (!Code.isEmpty())
        Load.AddAlert(FormatInvariant(u"%s code %s has no value of its own and reads as %s", QLatin1String(Codes.What),
                                      Code, QLatin1String(Codes.FallbackText)),
                      esWarning, KeyName);
    return Codes.Fallback;
}

} // namespace

// Loads certificates with the pattern the other families here share: a TSQLFamilyQuery describes
// the query, and RunFamily is given a callback that turns the current row into one object. The
// callback does not advance the query itself.
bool TSQL2005Load::FetchCertificates() {
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    // A schema of another class has no place for certificates. That counts as success, so the rest
    // of the load goes on.
    if (!S) return true;
    TSQLFamilyQuery F;
    F.Code = 3175;
    F.FamilyName = QStringLiteral("Certificate");
    F.AlertName = QStringLiteral("Certificates");
    F.ProgressText = QStringLiteral("Loading Certificates");
    // The callback reads by position, so the order here and the numbers there must change
    // together. The left join keeps a certificate whose principal is not found, with a NULL owner.
    F.Lines = {QStringLiteral("Select c.certificate_id, c.name, dp.name as owner,"),
               QStringLiteral("c.pvt_key_encryption_type, c.is_active_for_begin_dialog,"),
               QStringLiteral("c.issuer_name, c.cert_serial_number, c.subject,"),
               QStringLiteral("c.start_date, c.expiry_date, Cast(c.thumbprint as varbinary(max)) as thumbprint"),
               QStringLiteral("From sys.certificates c WITH (NOLOCK)"),
               QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)"),
               QStringLiteral("On c.principal_id = dp.principal_id")};
    F.FilterName = QStringLiteral("c.name");
    F.FilterOwner = QStringLiteral("dp.name");
    F.OrderBy = QStringLiteral("Order By c.name");
    return RunFamily(F, [&] {
        // The unique_ptr owns the object until the last line. If a read throws in between, the
        // half-filled certificate is freed and does not reach the schema.
        auto Certificate = std::make_unique<TCertificate>();
        Certificate->ID = ColInt(0);
        Certificate->WriteName(TextOr(1, Certificate->ReadName(), esBad,
                                      FormatInvariant(u"Name is Null in Certificate ID %d", Certificate->ID)));
        // The name is read before the other fields because their alerts use it to say which
        // certificate they mean.
        const QString Name = Certificate->ReadName();
        // A missing owner passes silently here, whereas the two kinds of keys below report it as
        // bad.
        Certificate->Principal = TextOr(2, Certificate->Principal, esIgnore, QString());
        // a NULL reads as empty, never as the row before's value
        const QString Encryption = TextOr(3, QString(), esBad, FormatInvariant(u"Encryption is Null in %s", Name));
        Certificate->EncryptionType = TEncryptionType(KeyCodeValue(*this, KEncryptionCodes, Encryption, Name));
        Certificate->Active = ColBool(4);
        IfNotNullText(5, Certificate->Issuer);
        // The default passed in is the field's own present value, so a NULL leaves it unchanged
        // and raises an alert.
        Certificate->SerialNumber =
            TextOr(6, Certificate->SerialNumber, esBad, FormatInvariant(u"SerialNumber is Null in %s", Name));
        Certificate->Subject = TextOr(7, Certificate->Subject, esBad, FormatInvariant(u"Subject is Null in %s", Name));
        DateOrKeep(Q()->Field(8), Certificate->StartDate);
        DateOrKeep(Q()->Field(9), Certificate->ExpiryDate);
        ReadThumbprint(Q()->Field(10), *Certificate);
        S->ReadCertificates()->Add(Certificate.release());
    });
}

// Follows FetchCertificates, with a second code table for the algorithm. The length is stored
// separately from field 6 and is not derived from the algorithm code.
bool TSQL2005Load::FetchAsymmetricKeys() {
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    if (!S) return true;
    TSQLFamilyQuery F;
    F.Code = 3176;
    F.FamilyName = QStringLiteral("ASymmetricKey");
    F.AlertName = QStringLiteral("Asymmetric Keys");
    F.ProgressText = QStringLiteral("Loading Asymmetric Keys");
    // The cast gives the thumbprint as plain binary, the form ReadThumbprint takes its bytes in.
    F.Lines = {QStringLiteral("Select a.asymmetric_key_id, a.name, dp.name as owner,"),
               QStringLiteral("a.pvt_key_encryption_type, Cast(a.thumbprint as varbinary(max)) as thumbprint,"),
               QStringLiteral("a.algorithm, a.key_length"),
               QStringLiteral("From sys.asymmetric_keys a WITH (NOLOCK)"),
               QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)"),
               QStringLiteral("On a.principal_id = dp.principal_id")};
    F.FilterName = QStringLiteral("a.name");
    F.FilterOwner = QStringLiteral("dp.name");
    F.OrderBy = QStringLiteral("Order By a.name");
    return RunFamily(F, [&] {
        auto Key = std::make_unique<TAsymmetricKey>();
        Key->ID = ColInt(0);
        Key->WriteName(
            TextOr(1, Key->ReadName(), esBad, FormatInvariant(u"Name is Null in Asymmetric Key ID %d", Key->ID)));
        const QString Name = Key->ReadName();
        // The owner comes from a left join, so a key without a matching principal still loads and
        // is reported.
        Key->Principal = TextOr(2, Key->Principal, esBad, FormatInvariant(u"Principal is Null in %s", Name));
        // a NULL reads as empty, never as the row before's value
        const QString Encryption = TextOr(3, QString(), esBad, FormatInvariant(u"Encryption is Null in %s", Name));
        Key->EncryptionType = TEncryptionType(KeyCodeValue(*this, KEncryptionCodes, Encryption, Name));
        ReadThumbprint(Q()->Field(4), *Key);
        const QString Algorithm = TextOr(5, QString(), esBad, FormatInvariant(u"Algorithm is Null in %s", Name));
        // An empty text from a NULL takes the fallback without a second message, as TextOr has
        // just reported it.
        Key->AlgorithmType = TAlgorithmType(KeyCodeValue(*this, KAsymmetricCodes, Algorithm, Name));
        Key->KeyLength = ColInt(6);
        S->ReadAsymmetricKeys()->Add(Key.release());
    });
}

// Symmetric keys have no thumbprint or private key in this query. They are told apart by name and
// GUID and carry only an algorithm code, so one code table is enough.
bool TSQL2005Load::FetchSymmetricKeys() {
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    if (!S) return true;
    TSQLFamilyQuery F;
    F.Code = 3177;
    F.FamilyName = QStringLiteral("SymmetricKey");
    F.AlertName = QStringLiteral("Symmetric Keys");
    F.ProgressText = QStringLiteral("Loading Symmetric Keys");
    F.Lines = {QStringLiteral("Select s.symmetric_key_id, s.name, dp.name as owner,"),
               QStringLiteral("s.key_algorithm, s.key_length, s.key_guid,"),
               QStringLiteral("s.create_date, s.modify_date"),
               QStringLiteral("From sys.symmetric_keys s WITH (NOLOCK)"),
               QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)"),
               QStringLiteral("On s.principal_id = dp.principal_id")};
    F.FilterName = QStringLiteral("s.name");
    F.FilterOwner = QStringLiteral("dp.name");
    F.OrderBy = QStringLiteral("Order By s.name");
    return RunFamily(F, [&] {
        auto Key = std::make_unique<TSymmetricKey>();
        Key->ID = ColInt(0);
        Key->WriteName(
            TextOr(1, Key->ReadName(), esBad, FormatInvariant(u"Name is Null in Symmetric Key ID %d", Key->ID)));
        const QString Name = Key->ReadName();
        Key->Principal = TextOr(2, Key->Principal, esBad, FormatInvariant(u"Principal is Null in %s", Name));
        const QString Algorithm = TextOr(3, QString(), esBad, FormatInvariant(u"Algorithm is Null in %s", Name));
        // The field is a padded two-character code, so "A3" matches as it stands while "D "
        // depends on the trim in KeyCodeValue.
        Key->AlgorithmType = TAlgorithmType(KeyCodeValue(*this, KSymmetricCodes, Algorithm, Name));
        Key->KeyLength = ColInt(4);
        Key->KeyGUID = TextOr(5, Key->KeyGUID, esBad, FormatInvariant(u"Key GUID is Null in %s", Name));
        DateOrKeep(Q()->Field(6), Key->Created);
        IfNotNullDateTime(7, Key->Modified);
        S->ReadSymmetricKeys()->Add(Key.release());
    });
}

// Runs two queries, master keys first, then encryption keys with their values. The two are linked
// by name only: a value stores its master key's name, not a pointer, so it can be kept even if the
// master keys failed to load.
bool TSQL2005Load::FetchColumnEncryptionKeys() {
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    if (!S || !PhysicalConnect) return true;
    // A stopped load counts as success with nothing read, like a missing schema or connection.
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Encryption Keys"))) return true;
    TSQLFamilyQuery Masters;
    Masters.AlertName = QStringLiteral("Column Master Keys");
    Masters.ProgressText = QStringLiteral("Loading Enc Master Keys");
    Masters.Total = 10;
    Masters.Lines = {QStringLiteral("Select cmk.column_master_key_id, cmk.name, cmk.key_store_provider_name,"),
                     QStringLiteral("cmk.key_path"), QStringLiteral("From sys.column_master_keys cmk WITH (NOLOCK)")};
    Masters.FilterName = QStringLiteral("cmk.name");
    Masters.OrderBy = QStringLiteral("Order By cmk.name");
    // A failed master key query still lets the encryption keys load.
    Masters.FailResult = true;
    const bool MastersRead = RunFamily(Masters, [&] {
        auto Master = std::make_unique<TColumnMasterKey>();
        Master->ID = ColInt(0);
        Master->WriteName(ColText(1));
        Master->ProviderName = ColText(2);
        Master->KeyPath = ColText(3);
        S->ReadColMasterKeys()->Add(Master.release());
    });
    // As a failed query is reported as true through FailResult, a false here has another cause and
    // ends the load before the second query.
    if (!MastersRead) return false;
    TSQLFamilyQuery Keys;
    Keys.AlertName = QStringLiteral("Column Encryption Keys");
    Keys.ProgressText = QStringLiteral("Loading Column Keys");
    Keys.Total = 10;
    // One row per encrypted value, not per key. The inner joins mean that a key without a value,
    // or a value without its master key, gives no row.
    Keys.Lines = {QStringLiteral("Select cek.column_encryption_key_id, cek.name, cekv.encrypted_value,"),
                  QStringLiteral("cekv.encryption_algorithm_name, cmk.name"),
                  QStringLiteral("From sys.column_encryption_keys cek WITH (NOLOCK)"),
                  QStringLiteral("inner join sys.column_encryption_key_values cekv WITH (NOLOCK)"),
                  QStringLiteral("on cek.column_encryption_key_id = cekv.column_encryption_key_id"),
                  QStringLiteral("inner join sys.column_master_keys cmk WITH (NOLOCK)"),
                  QStringLiteral("on cekv.column_master_key_id = cmk.column_master_key_id")};
    Keys.FilterName = QStringLiteral("cek.name");
    // Sorting by key name first is required: it puts the rows of one key next to each other, which
    // the grouping below relies on. Within a key, values follow the master key's name.
    Keys.OrderBy = QStringLiteral("Order By cek.name, cmk.name");
    // The key that the current rows belong to. It is declared outside the callback so that it
    // lasts from row to row, and it does not own the key; the schema's list does.
    TColumnEncKey* Current = nullptr;
    return RunFamily(Keys, [&] {
        const QString Name = ColText(1);
        // A new name starts a new key. Rows K1/M1, K1/M2 and K2/M1 give two keys, K1 with two
        // values and K2 with one.
        if (!Current || Name != Current->ReadName()) {
            auto Key = std::make_unique<TColumnEncKey>();
            Key->ID = ColInt(0);
            Key->WriteName(Name);
            // Taken before release(), which empties the unique_ptr; the object itself stays where
            // it is.
            Current = Key.get();
            S->ReadColEncKeys()->Add(Key.release());
        }
        auto Value = std::make_unique<TColumnEncKeyValues>();
        // The value carries the id and name of its key, having none of its own in the query.
        Value->ID = ColInt(0);
        Value->WriteName(Name);
        // The bytes are stored as a hex literal with the 0x prefix, unlike the thumbprints above,
        // which are kept without it. NULL leaves the text as the value was built.
        if (!Q()->Field(2).IsNull()) {
            const QByteArray Bytes = Q()->Field(2).AsBytes();
            Value->EncValue = QStringLiteral("0x") + BytesToHexText(Bytes, Bytes.size(), true);
        }
        Value->EncName = ColText(3);
        Value->MasterName = ColText(4);
        Current->ReadValues()->Add(Value.release());
    });
}

// Builds policies with their predicates from one joined query. A policy with three predicates
// comes as three rows: the first creates the policy, and each of them adds a predicate.
bool TSQL2005Load::FetchSecurityPolicies() {
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    if (!S) return true;
    TSQLFamilyQuery F;
    F.FamilyName = QStringLiteral("Security Policy");
    F.AlertName = QStringLiteral("Security Policy");
    F.ProgressText = QStringLiteral("Loading Security Policy");
    F.Total = 10;
    // Fields 0 to 7 repeat on each row of a policy and are read once; fields 8 to 12 belong to the
    // predicate. The target's name and schema come through left joins, so a predicate without a
    // matching object keeps its row.
    F.Lines = {QStringLiteral("Select spo.object_id"),
               QStringLiteral(", spo.name"),
               QStringLiteral(", s.name as owner"),
               QStringLiteral(", spo.type"),
               QStringLiteral(", spo.is_enabled"),
               QStringLiteral(", spo.is_not_for_replication"),
               QStringLiteral(", spo.uses_database_collation"),
               QStringLiteral(", spo.is_schema_bound"),
               QStringLiteral(", spr.predicate_definition"),
               QStringLiteral(", spr.predicate_type"),
               QStringLiteral(", spr.operation"),
               QStringLiteral(", o.name as targetname"),
               QStringLiteral(", ss.name as targetowner"),
               QStringLiteral("from sys.security_policies spo WITH (NOLOCK)"),
               QStringLiteral("Left Join sys.schemas s WITH (NOLOCK)"),
               QStringLiteral("On spo.schema_id = s.schema_id"),
               QStringLiteral("left join sys.security_predicates spr WITH (NOLOCK)"),
               QStringLiteral("on spo.object_id = spr.object_id"),
               QStringLiteral("left join sys.objects o WITH (NOLOCK)"),
               QStringLiteral("on o.object_id = spr.target_object_id"),
               QStringLiteral("Left Join sys.schemas ss WITH (NOLOCK)"),
               QStringLiteral("On o.schema_id = ss.schema_id")};
    F.FilterName = QStringLiteral("spo.name");
    F.FilterOwner = QStringLiteral("s.name");
    // Within a policy the predicates are added in the order of their ids.
    F.OrderBy = QStringLiteral("Order By spo.name, spr.security_predicate_id");
    // Same-named policies of two schemas come interleaved in name order: the object id tells them apart.
    QHash<int, TSQLSecurityPolicy*> Policies;
    return RunFamily(F, [&] {
        const int ID = ColInt(0);
        // Looking up a new id inserts a null pointer, which is how a policy's first row is
        // recognized. Policy is a reference into the hash, so the assignment below stores the
        // pointer there, and nothing may be inserted while it is in use. Rows with ids 7, 9, 7
        // give two policies, the first with two predicates.
        TSQLSecurityPolicy*& Policy = Policies[ID];
        if (!Policy) {
            auto Made = std::make_unique<TSQLSecurityPolicy>();
            Made->ID = ID;
            Made->WriteName(ColText(1));
            Made->WriteOwner(ColText(2));
            Made->PolicyType = ColText(3);
            Made->IsEnabled = ColBool(4);
            Made->IsNFR = ColBool(5);
            Made->UsesDBCollation = ColBool(6);
            Made->IsSchemBinding = ColBool(7);
            // The hash only points to the policy; ownership passes to the schema's list on the
            // next line.
            Policy = Made.get();
            S->ReadSecurityPolicy()->Add(Made.release());
        }
        auto Predicate = std::make_unique<TSQLSecurityPredicates>();
        // The catalog keeps the definition in parentheses, so ([rls].[f]([id])) is stored as
        // [rls].[f]([id]).
        Predicate->PredicateValue = StripEnclosing(ColText(8), u'(', u')');
        Predicate->PredicateType = ColInt(9);
        Predicate->PredicteOper = ColInt(10);
        // The table the predicate is applied to, kept by name and schema rather than as a link to
        // the table object.
        Predicate->BoundName = ColText(11);
        Predicate->BoundOwner = ColText(12);
        Policy->ReadPredicates()->Add(Predicate.release());
    });
}
