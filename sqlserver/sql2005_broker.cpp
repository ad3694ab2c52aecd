// Service Broker objects: message types, contracts and the families after them.

#include "sqlserver/sql2005_load.h"

#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"

#include <memory>

namespace {

// With both flags false the answer is sbTarget, because only the initiator flag is tested once the
// pair is ruled out. True and false give sbInitiator.
TSentBy SentByOf(bool Initiator, bool Target) {
    if (Initiator && Target) return sbAny;
    return Initiator ? sbInitiator : sbTarget;
}

// Shipped broker objects stay out unless system objects are loaded; the object filter then joins the WHERE line.
void AddShippedLine(TSQLFamilyQuery& F, bool LoadSystem, const QString& Line) {
    // With system objects loaded the query gets no WHERE line here, so FilterPrefix has to keep
    // its default " WHERE ".
    if (LoadSystem) return;
    F.Lines << Line;
    // The added line already opens the WHERE clause; a second WHERE from the object filter would
    // be a syntax error.
    F.FilterPrefix = QStringLiteral(" AND ");
}

} // namespace

bool TSQL2005Load::FetchMessageTypes() {
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    // Without a SQL Server schema there is no list to fill; true lets the load go on.
    if (!S) return true;
    TSQLFamilyQuery F;
    F.Code = 3163;
    F.FamilyName = QStringLiteral("MessageType");
    F.AlertName = QStringLiteral("Message Types");
    F.ProgressText = QStringLiteral("Loading Message Types");
    // The count includes shipped types, so the progress total can exceed the number of rows read.
    F.CountSQL = QStringLiteral("Select Count(*) From sys.service_message_types WITH (NOLOCK)");
    // The reader picks columns by position, so this order must match indexes 0 to 5. The left
    // joins keep a type that has no owner or no XML schema collection.
    F.Lines = {QStringLiteral("Select m.message_type_id, m.name, dp.name as owner,"),
               QStringLiteral("m.validation, x.name as collection_name, s.name as collection_owner"),
               QStringLiteral("From sys.service_message_types m WITH (NOLOCK)"),
               QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)"),
               QStringLiteral("On m.principal_id = dp.principal_id"),
               QStringLiteral("Left Outer Join sys.xml_schema_collections x WITH (NOLOCK)"),
               QStringLiteral("On m.xml_collection_id = x.xml_collection_id"),
               QStringLiteral("Left Join sys.schemas s WITH (NOLOCK)"),
               QStringLiteral("On x.schema_id = s.schema_id")};
    // Has to follow the assignment to Lines, which would replace the added line. Id 14 is left
    // out, 15 is kept.
    AddShippedLine(F, LoadSystemDatabases(), QStringLiteral("Where m.message_type_id > 14"));
    F.FilterName = QStringLiteral("m.name");
    F.FilterOwner = QStringLiteral("dp.name");
    F.OrderBy = QStringLiteral("Order By m.name");
    // A caught failure still files its alert but answers true.
    F.FailResult = true;
    QString Validation;
    return RunFamily(F, [&] {
        auto Type = std::make_unique<TMessageType>();
        Type->ID = ColInt(0);
        Type->WriteName(
            TextOr(1, Type->ReadName(), esBad, QStringLiteral("Name is Null for MessageType ID %1").arg(Type->ID)));
        Type->Principal = TextOr(2, Type->Principal, esIgnore, QString());
        Validation = TextOr(3, Validation, esBad, QStringLiteral("vtype is Null in %1").arg(Type->ReadName()));
        // Only the first letter counts, in either case: "x" gives vtXML. Empty text becomes a null
        // character, since at(0) needs a character to read, and reaches the default branch, which
        // leaves the type's Validation as constructed.
        switch (Validation.isEmpty() ? u'\0' : Validation.at(0).toUpper().unicode()) {
        case 'E':
            Type->Validation = vtEmpty;
            break;
        case 'N':
            Type->Validation = vtNone;
            break;
        case 'X':
            Type->Validation = vtXML;
            break;
        default:
            break;
        }
        Type->CollectionName = TextOr(4, Type->CollectionName, esIgnore, QString());
        Type->CollectionOwner = TextOr(5, Type->CollectionOwner, esIgnore, QString());
        // Ownership leaves the unique_ptr only here, so a type whose reading throws is freed and
        // never listed.
        S->ReadMessageTypes()->Add(Type.release());
    });
}

bool TSQL2005Load::FetchContracts() {
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    if (!S) return true;
    TSQLFamilyQuery F;
    F.Code = 3164;
    F.FamilyName = QStringLiteral("Contract");
    F.AlertName = QStringLiteral("Contracts");
    F.ProgressText = QStringLiteral("Loading Contracts");
    // Counts contracts rather than joined rows, matching a reader that runs once per contract.
    F.CountSQL = QStringLiteral("Select Count(*) From sys.service_contracts WITH (NOLOCK)");
    // One row per contract and message type. The inner joins drop a contract that has no message
    // usages.
    F.Lines = {QStringLiteral("Select sc.service_contract_id, sc.name, dp.name as owner,"),
               QStringLiteral("mt.name as message_name, mu.is_sent_by_initiator, mu.is_sent_by_target"),
               QStringLiteral("From sys.service_contracts sc WITH (NOLOCK)"),
               QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)"),
               QStringLiteral("On sc.principal_id = dp.principal_id"),
               QStringLiteral("Inner Join sys.service_contract_message_usages mu WITH (NOLOCK)"),
               QStringLiteral("On sc.service_contract_id = mu.service_contract_id"),
               QStringLiteral("Inner Join sys.service_message_types mt WITH (NOLOCK)"),
               QStringLiteral("On mu.message_type_id = mt.message_type_id")};
    AddShippedLine(F, LoadSystemDatabases(), QStringLiteral("Where sc.service_contract_id > 6"));
    F.FilterName = QStringLiteral("sc.name");
    F.FilterOwner = QStringLiteral("dp.name");
    // Sorting by contract name first keeps the rows of one contract together, which the grouping
    // loop in the reader relies on.
    F.OrderBy = QStringLiteral("Order By sc.name, mt.name");
    F.FailResult = true;
    // The reader stops on the next contract's first row; a further move by the frame would skip
    // it.
    F.ReaderMoves = true;
    return RunFamily(F, [&] {
        auto Contract = std::make_unique<TContract>();
        Contract->ID = ColInt(0);
        Contract->WriteName(TextOr(1, Contract->ReadName(), esBad, QStringLiteral("Name is Null in ")));
        Contract->Principal = TextOr(2, Contract->Principal, esIgnore, QString());
        TDbQuery* Query = Q();
        // Eof is tested first so that no column is read past the last row. With ids 7, 7, 8 the
        // first call takes two messages and leaves the query on 8.
        while (!Query->Eof() && ColInt(0) == Contract->ID) {
            auto Message = std::make_unique<TContractMessage>();
            Message->WriteName(TextOr(3, Message->ReadName(), esIgnore, QString()));
            Message->SentBy = SentByOf(ColBool(4), ColBool(5));
            Contract->ReadMessages()->Add(Message.release());
            Query->Next();
        }
        // Filed only once its messages are complete, so a failure midway leaves no partial
        // contract in the list.
        S->ReadContracts()->Add(Contract.release());
    });
}
