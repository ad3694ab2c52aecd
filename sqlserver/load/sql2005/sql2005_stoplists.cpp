// Full-text stoplists with their stopwords, search property lists with their properties, and plan guides.

#include "sqlserver/load/sql2005_load.h"

#include "core/base/errors.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_rules.h"
#include "schema/sqlserver/sqlserver_schema.h"

#include <memory>

namespace {

// A stoplist missing fewer system stopwords than this is kept as the system list with its differences.
constexpr int KSystemListDistance = 7000;

// Counts the system stopwords that a stoplist lacks. A word counts as present only if its language
// matches too, and the binary collation compares by character code, so words differing in case or
// accent are different words. ID is pasted into the SQL unquoted and has to be a number in text
// form.
QStringList MissingSystemWordsCount(const QString& ID) {
    return {QStringLiteral("select count(*) as Total From sys.fulltext_system_stopwords ss"),
            QStringLiteral("where (select count(*) from sys.fulltext_stopwords fs"),
            QStringLiteral("where ss.stopword = fs.stopword collate Latin1_General_BIN and"),
            QStringLiteral("      ss.language_id = fs.language_id and fs.stoplist_id=") + ID + QStringLiteral(") = 0")};
}

// Every word of one stoplist, with the word in field 0 and the language in field 1. The two
// queries below keep the same field order, because one lambda reads all three.
QStringList AllWords(const QString& ID) {
    return {QStringLiteral("select fs.stopword, fs.language_id From sys.fulltext_stopwords fs"),
            QStringLiteral("where fs.stoplist_id =") + ID};
}

// Lists the system words the stoplist lacks. The stoplist ID belongs in the join condition: moved
// to the Where clause it would reject exactly the unmatched rows, whose fs columns are null, and
// the result would be empty.
QStringList MissingSystemWords(const QString& ID) {
    return {QStringLiteral("SELECT ss.stopword, ss.language_id"),
            QStringLiteral("FROM sys.fulltext_system_stopwords ss"),
            QStringLiteral("LEFT JOIN sys.fulltext_stopwords fs"),
            QStringLiteral("ON ss.stopword = fs.stopword collate Latin1_General_BIN and"),
            QStringLiteral("   ss.language_id = fs.language_id and fs.stoplist_id=") + ID,
            QStringLiteral("WHERE fs.stopword is null"),
            QStringLiteral("ORDER BY ss.stopword")};
}

// The reverse direction: words of the stoplist that are not system words. Here the stoplist is the
// left side, so its ID must be in the Where clause; in the join condition it would let words of
// other stoplists through as unmatched.
QStringList WordsBeyondSystem(const QString& ID) {
    return {QStringLiteral("SELECT fs.stopword, fs.language_id FROM sys.fulltext_stopwords fs "),
            QStringLiteral("LEFT JOIN sys.fulltext_system_stopwords ss "),
            QStringLiteral("ON ss.stopword = fs.stopword collate Latin1_General_BIN and"),
            QStringLiteral("   ss.language_id = fs.language_id "),
            QStringLiteral("WHERE ss.stopword is null and fs.stoplist_id =") + ID};
}

} // namespace

// Describes the family in a TSQLFamilyQuery and lets RunFamily call the reader for each stoplist
// row, while Words runs the word queries for that row. A schema class without stoplists returns
// true, as having nothing to load is no failure.
bool TSQL2005Load::FetchStoplists() {
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    if (!S) return true;
    // The stopwords of each stoplist come from a second query beside the stoplist rows.
    std::unique_ptr<TDbQuery> Words;
    try {
        Words = NewQuery();
    } catch (const EZelvoError& E) {
        // Without a second query the stoplists stay out of the load, as before.
        LogSkipped("reading the stoplists", E);
    }
    if (!Words) return true;
    TSQLFamilyQuery F;
    F.Code = 3180;
    F.FamilyName = QStringLiteral("StopList");
    F.AlertName = QStringLiteral("Stop Lists");
    F.ProgressText = QStringLiteral("Loading Stoplists");
    F.CountSQL = QStringLiteral("Select Count(*) From sys.fulltext_stoplists WITH (NOLOCK)");
    F.Lines = {QStringLiteral("Select sl.stoplist_id, sl.name, dp.name as owner, sl.modify_date"),
               QStringLiteral("From sys.fulltext_stoplists sl WITH (NOLOCK)"),
               QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)"),
               QStringLiteral("On sl.principal_id = dp.principal_id")};
    F.FilterName = QStringLiteral("sl.name");
    F.FilterOwner = QStringLiteral("dp.name");
    F.OrderBy = QStringLiteral("Order By sl.name");
    // Reads Words from its current row to the end, so the caller must have opened one of the word
    // queries just before. Dropped marks words taken away from the system list, as opposed to
    // words the stoplist holds itself.
    const auto ReadStopwords = [&](TSQLStoplist& List, TBaseList* Into, bool Dropped) {
        Trace(3179);
        const QString Msg = QStringLiteral("Stoplist word is Null for %1").arg(List.ReadName());
        for (; !Words->Eof(); Words->Next()) {
            auto Word = std::make_unique<TSQLStopword>();
            Word->ID = List.ID;
            const TDbField Text = Words->Field(0);
            // A null word is reported with the name of its stoplist and stored as an empty string;
            // the row is not skipped.
            Word->Word =
                NullCheck(Text.IsNull() ? QVariant() : QVariant(Text.AsString()), QString(), esBad, Msg).toString();
            Word->LanguageID = Words->Field(1).AsInteger();
            Word->Dropped = Dropped;
            Word->OwnerName = List.DisplayName();
            Into->Add(Word.release());
        }
    };
    const bool Result = RunFamily(F, [&] {
        auto List = std::make_unique<TSQLStoplist>();
        List->ID = ColInt(0);
        List->WriteName(
            TextOr(1, List->ReadName(), esBad, QStringLiteral("Name is Null in StopList ID %1").arg(List->ID)));
        List->Principal =
            TextOr(2, List->Principal, esBad, QStringLiteral("Principal is Null in %1").arg(List->ReadName()));
        IfNotNullDateTime(3, List->Modified);
        if (!Q()->Field(0).IsNull()) {
            const QString ID = QString::number(List->ID);
            OpenQuery(*Words, MissingSystemWordsCount(ID));
            // Decides how the stoplist is stored. With 7000 or more system words missing it is
            // kept as a plain list of its own words; with 6999 it becomes the system list plus
            // differences.
            const int Missing = Words->Eof() ? 0 : Words->Field(0).AsInteger();
            if (Missing >= KSystemListDistance) {
                OpenQuery(*Words, AllWords(ID));
                ReadStopwords(*List, List->ReadAddedStopwords(), false);
            } else {
                // The stoplist is then the system list minus the deleted words plus the added
                // ones. One that lacks 3 system words and has 2 of its own gets 3 entries in the
                // deleted list and 2 in the added list.
                List->UseSystemList = true;
                OpenQuery(*Words, MissingSystemWords(ID));
                ReadStopwords(*List, List->ReadDeletedStopwords(), true);
                OpenQuery(*Words, WordsBeyondSystem(ID));
                ReadStopwords(*List, List->ReadAddedStopwords(), false);
            }
            Words->Close();
        }
        // Added only after its words are read, so an exception on the way frees the stoplist and
        // leaves no partial one in the schema.
        S->ReadStoplists()->Add(List.release());
    });
    Words->Close();
    return Result;
}

// Loads lists and their properties from one joined query, so a list with three properties comes
// back as three rows. Only the 2012+ schema class can hold them; other classes return true with
// nothing read.
bool TSQL2005Load::FetchSearchPropertyLists() {
    auto* S = dynamic_cast<TSQL2012Schema*>(Schema());
    if (!S) return true;
    TSQLFamilyQuery F;
    F.Code = 3166;
    F.FamilyName = QStringLiteral("SearchPropertyList");
    F.AlertName = QStringLiteral("Search Property Lists");
    F.ProgressText = QStringLiteral("Loading Search Property Lists");
    F.CountSQL = QStringLiteral("Select Count(*) From sys.registered_search_property_lists WITH (NOLOCK)");
    F.Lines = {QStringLiteral("Select pl.property_list_id, pl.name, dp.name as owner, pl.modify_date,"),
               QStringLiteral("pl.principal_id, rsp.property_id, rsp.property_name, rsp.property_set_guid, "
                              "rsp.property_int_id,"),
               QStringLiteral("rsp.property_description"),
               QStringLiteral("From sys.registered_search_property_lists pl WITH (NOLOCK)"),
               QStringLiteral("left join sys.registered_search_properties rsp with (NOLOCK)"),
               QStringLiteral("on pl.property_list_id = rsp.property_list_id"),
               QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)"),
               QStringLiteral("On pl.principal_id = dp.principal_id")};
    F.FilterName = QStringLiteral("pl.name");
    F.FilterOwner = QStringLiteral("dp.name");
    // Besides the display order, the sort keeps the rows of one list next to each other, which the
    // reader needs to recognise where a list ends.
    F.OrderBy = QStringLiteral("Order By pl.name");
    // One list spans the rows of its properties; a list without any has one row with no property.
    F.ReaderMoves = true;
    return RunFamily(F, [&] {
        auto Owned = std::make_unique<TSearchPropertyList>();
        // The schema takes ownership before the properties are read, so the plain pointer is what
        // the loop goes on with. If a property fails to read, the list stays in the schema with
        // the properties added so far.
        TSearchPropertyList* List = Owned.get();
        List->ID = ColInt(0);
        List->WriteName(ColText(1));
        List->Principal = ColText(2);
        S->ReadSearchPropertyList()->Add(Owned.release());
        // Consumes all rows with this list's ID and stops on the first row of the next list, or at
        // the end.
        for (TDbQuery* Query = Q(); !Query->Eof() && ColInt(0) == List->ID; Query->Next()) {
            // The left join gives a list without properties a single row with a null property_id.
            // The continue still runs the loop's Next, so the query moves on.
            if (Query->Field(5).IsNull()) continue;
            auto Item = std::make_unique<TSearchPropertyItem>();
            Item->ID = ColInt(5);
            Item->WriteName(ColText(6));
            Item->PropertySetGUID =
                TextOr(7, QString(), esBad, QStringLiteral("Property Set GUID is Null in Search Property name"));
            Item->PropertyIntID = ColInt(8);
            // A missing description is ordinary and raises no alert, unlike a missing property set
            // GUID.
            Item->Description = TextOr(9, QString(), esIgnore, QString());
            List->ReadSearchProperties()->Add(Item.release());
        }
    });
}

// Loads one plan guide per row. The reader does not move the query, so ReaderMoves stays unset
// here, in contrast to the search property lists.
bool TSQL2005Load::FetchPlanGuides() {
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    if (!S) return true;
    TSQLFamilyQuery F;
    F.Code = 3181;
    F.FamilyName = QStringLiteral("PlanGuide");
    F.AlertName = QStringLiteral("Plan Guides");
    F.ProgressText = QStringLiteral("Loading Plan Guides");
    F.CountSQL = QStringLiteral("Select Count(*) From sys.plan_guides WITH (NOLOCK)");
    // The object and its schema are left joined, because a guide that is not bound to an object
    // has no match there and must still be returned.
    F.Lines = {QStringLiteral("Select pg.plan_guide_id, pg.name, pg.modify_date,"),
               QStringLiteral("pg.is_disabled, pg.query_text, pg.scope_type,"),
               QStringLiteral("pg.scope_batch, pg.parameters, pg.hints,"),
               QStringLiteral("obj.name as object_name, s.name as object_owner"),
               QStringLiteral("From sys.plan_guides pg WITH (NOLOCK)"),
               QStringLiteral("Left Join sys.objects obj WITH (NOLOCK)"),
               QStringLiteral("On pg.scope_object_id = obj.object_id"),
               QStringLiteral("Left Join sys.schemas s WITH (NOLOCK)"),
               QStringLiteral("On obj.schema_id = s.schema_id")};
    F.FilterName = QStringLiteral("pg.name");
    F.FilterOwner = QStringLiteral("s.name");
    F.OrderBy = QStringLiteral("Order By pg.name");
    return RunFamily(F, [&] {
        auto Guide = std::make_unique<TSQLPlanGuide>();
        Guide->ID = ColInt(0);
        Guide->WriteName(
            TextOr(1, Guide->ReadName(), esBad, QStringLiteral("Name is Null in Plan Guides ID %1").arg(Guide->ID)));
        const QString Name = Guide->ReadName();
        IfNotNullDateTime(2, Guide->Modified);
        Guide->Disabled = BoolOr(3, Guide->Disabled, esBad, QStringLiteral("Disabled is Null in %1").arg(Name));
        Guide->Query = TextOr(4, Guide->Query, esBad, QStringLiteral("Query is Null in %1").arg(Name));
        // A null scope type raises an alert and becomes 0, which falls to the default branch like
        // any unknown number and leaves ScopeType as constructed.
        switch (IntOr(5, 0, esBad, QStringLiteral("ScopeType is Null in %1").arg(Name))) {
        case 1:
            Guide->ScopeType = stObject;
            break;
        case 2:
            Guide->ScopeType = stSQL;
            break;
        case 3:
            Guide->ScopeType = stTemplate;
            break;
        default:
            break;
        }
        Guide->ScopeBatch = TextOr(6, Guide->ScopeBatch, esBad, QStringLiteral("ScopeBatch is Null in %1").arg(Name));
        Guide->Parameters = TextOr(7, Guide->Parameters, esBad, QStringLiteral("Parameters is Null in %1").arg(Name));
        Guide->Hints = TextOr(8, Guide->Hints, esBad, QStringLiteral("Hints is Null in %1").arg(Name));
        // Only guides bound to an object get a ScopeObject. Object P in schema S gives the two
        // names, each passed through SQLBracketName, with a dot between; without a schema name the
        // object stands alone.
        if (!Q()->Field(9).IsNull()) {
            const QString Object = SQLBracketName(TextOr(9, QString(), esIgnore, QString()));
            Guide->ScopeObject = Q()->Field(10).IsNull()
                                     ? Object
                                     : SQLBracketName(TextOr(10, QString(), esIgnore, QString())) + u'.' + Object;
        }
        S->ReadPlanGuides()->Add(Guide.release());
    });
}
