/*
 * Builds the T-SQL that removes transactional replication from a database and adds it back, as
 * calls to the sp_ replication procedures. The data comes from the publisher information of the
 * source or target schema, chosen by UseTarget. The methods for subscriptions and articles replace
 * the manager's pre, main and post scripts and return only the main text, so warnings and
 * follow-up calls must be read from the other two lists. Dropping articles runs the dropping of
 * subscriptions first. The agent and link methods instead append to the main script and return an
 * empty string.
 */
#include "sqlserver/sync/sql_script_manager.h"

#include "core/base/sql_literals.h"
#include "core/model/base_list.h"
#include "schema/sqlserver/sqlserver_replication.h"
#include "schema/sqlserver/sqlserver_schema.h"

namespace {

// Escapes a value for use inside a T-SQL literal. The surrounding N'...' stands in the callers'
// format strings, so the result must not be used without it.
QString Lit(const QString& Value) {
    return EscapeQuotes(Value, false);
}

// Compares names without regard to case, so "Sales" and "SALES" count as one publication when
// repeated rows are skipped.
bool Same(const QString& A, const QString& B) {
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// The publisher information of a schema that publishes, else null.
const TSQLRepPublish* PublisherOf(const TSchema* Schema) {
    // The cast also turns a null schema or one of another kind into null. The result can still be
    // null for a publisher whose information was not filled. The schema keeps ownership, so the
    // pointer must not outlive it.
    const auto* S = dynamic_cast<const TSQLSvrBaseSchema*>(Schema);
    return S && S->FIsPublisher ? S->FPublisherInfo.get() : nullptr;
}

// Copies the pointers of the matching items and keeps their order, on which the skipping of
// neighbouring duplicates below relies. A null list gives an empty vector, and items of another
// class are left out.
template <class T> std::vector<T*> ItemsOf(const TBaseList* List) {
    std::vector<T*> Result;
    for (int i = 0; List && i < List->Count(); ++i)
        if (auto* Item = dynamic_cast<T*>(List->Items(i))) Result.push_back(Item);
    return Result;
}

const char* const DropWarning[] = {
    "-- *** WARNING ******************************************************************************",
    "--     This script will remove the replication functionality from your database.",
    "--     Replication may be a critical process and removal may affect other systems and users.",
    "--     Make backups and ensure you understand the outcomes before proceeding.",
    "-- ******************************************************************************************",
    "",
};

// Goes to the pre-script, so a caller that shows only the returned text does not show it.
const char* const AddWarning[] = {
    "-- *** EXPERIMENTAL ***",
    "-- This script will add the published article(s) and subscription(s) back to your database",
    "-- In some cases login information, specifically a password must be added to this script",
    "-- Passwords are sent to SQL Server unencrypted. In this case we recommend using an encrypted connection",
    "",
    "-- Run the drop script in the query tab to the left of this tab. Then perform your schema compare and sync",
    "-- When finished run this script.",
    "",
};

// Empties the manager's three lists and answers the publisher information; without it the main script gets the
// note NotPublisher.
const TSQLRepPublish* StartReplication(TSQLScriptManager& M, const TSchema* Schema, const char* NotPublisher) {
    // The lists are emptied before the publisher is checked, so a call that fails leaves just the
    // note and no text of an earlier script. Callers must return at once on null.
    M.PreScript().clear();
    M.Script().clear();
    M.PostScript().clear();
    const TSQLRepPublish* Info = PublisherOf(Schema);
    if (!Info) M.Script() << QLatin1String(NotPublisher);
    return Info;
}

const char* const NotConfigured =
    "-- This database is not configured for replication or set as a replication publisher";

} // namespace

// Drops by publication and not by row: with 'all' for both article and subscriber, one call covers
// every subscription of a publication. The returned string is empty when there is nothing to drop,
// and the reason is then left in the main script as a comment.
QString TSQLScriptManager::DescribeDropSubs(bool UseTarget) {
    const TSQLRepPublish* Info = StartReplication(*this, UseTarget ? FTargetSchema : FSchema,
                                                  "-- This database is not a publisher for replication");
    if (!Info) return QString();
    const auto Subs = ItemsOf<TSQLRepSubs>(Info->ReadSubscriptions());
    if (Subs.empty()) {
        FScript << QStringLiteral("-- No Subscriptions found to remove");
        return QString();
    }
    // Only the row written last is compared, so the rows of one publication must stand together.
    // Rows P1, P1, P2 give two calls.
    const TSQLRepSubs* Previous = nullptr;
    for (const TSQLRepSubs* Sub : Subs) {
        if (Previous && Same(Previous->PubName, Sub->PubName)) continue;
        FScript << QStringLiteral(
                       "EXEC sp_dropsubscription @publication = N'%1', @article = N'all', @subscriber=N'all';")
                       .arg(Lit(Sub->PubName));
        Previous = Sub;
    }
    // Added after the checks above, so a database without subscriptions does not get the warning
    // from here.
    for (const char* Line : DropWarning)
        FPreScript << QLatin1String(Line);
    FScript << QStringLiteral("GO") << QString();
    return JoinLines(FScript);
}

QString TSQLScriptManager::DescribeDropArticles(bool UseTarget) {
    const TSQLRepPublish* Info = StartReplication(*this, UseTarget ? FTargetSchema : FSchema, NotConfigured);
    if (!Info) return QString();
    const auto Articles = ItemsOf<TSQLRepArticle>(Info->ReadArticles());
    if (Articles.empty()) {
        FScript << QStringLiteral("-- No articles found to remove");
        return QString();
    }
    // Articles with subscriptions cannot be dropped: the subscriptions go first.
    const QString Subs = DescribeDropSubs(UseTarget);
    // DescribeDropSubs has emptied and refilled the lists itself. Rebuilding the main script from
    // its result keeps the drop calls, but not its note that no subscriptions were found, because
    // it returns an empty string in that case.
    FScript = SplitLines(Subs);
    // Dropping an article can invalidate an existing snapshot, and the server raises an error for
    // this unless @force_invalidate_snapshot is 1. Each article has its own GO, so each call is a
    // batch of its own.
    for (const TSQLRepArticle* A : Articles)
        FScript << QStringLiteral("EXEC sp_droparticle @publication = N'%1',").arg(Lit(A->PubName))
                << QStringLiteral("                    @article = N'%1', ").arg(Lit(A->ArtName))
                << QStringLiteral("                    @force_invalidate_snapshot=1;") << QStringLiteral("GO")
                << QString();
    return JoinLines(FScript);
}

QString TSQLScriptManager::DescribeCreateArticles(bool UseTarget) {
    const TSQLRepPublish* Info = PublisherOf(UseTarget ? FTargetSchema : FSchema);
    if (!Info) {
        FScript << QStringLiteral("-- This database is not a publisher for replication");
        return QString();
    }
    // Cleared only after the publisher check. Without a publisher the note is added to whatever
    // the main script already holds.
    FPreScript.clear();
    FScript.clear();
    FPostScript.clear();
    const auto Articles = ItemsOf<TSQLRepArticle>(Info->ReadArticles());
    if (Articles.empty()) {
        FScript << QStringLiteral("-- No articles found to add");
        return QString();
    }
    for (const char* Line : AddWarning)
        FPreScript << QLatin1String(Line);
    // As wide as "EXEC sp_addarticle ", so the parameters line up under the first one.
    const QString In(19, u' ');
    for (const TSQLRepArticle* A : Articles) {
        // Each article is one statement built line by line. Every parameter line ends in a comma,
        // and only the identity range part at the end closes with a semicolon. New or optional
        // parameters have to be added before that part.
        FScript << QStringLiteral("EXEC sp_addarticle @publication = N'%1',").arg(Lit(A->PubName));
        FScript << In + QStringLiteral("@article = N'%1',").arg(Lit(A->ArtName));
        FScript << In + QStringLiteral("@source_owner = N'%1',").arg(Lit(A->Source_Table_Schema));
        FScript << In + QStringLiteral("@source_object = N'%1',").arg(Lit(A->Source_Table));
        FScript << In + QStringLiteral("@destination_table = N'%1',").arg(Lit(A->Dest_Table));
        FScript << In + QStringLiteral("@destination_owner = N'%1',").arg(Lit(A->Dest_Owner));
        FScript << In + QStringLiteral("@type = N'%1',").arg(Lit(A->CalcType()));
        // An empty value is left out instead of being sent as an empty literal, so the server
        // applies its own default. The three command parameters below follow the same rule.
        if (!A->Creation_Script.isEmpty())
            FScript << In + QStringLiteral("@creation_script = N'%1',").arg(Lit(A->Creation_Script));
        FScript << In + QStringLiteral("@pre_creation_cmd = N'%1',").arg(Lit(A->PreCreateCmdName()));
        // Written as a binary constant without quotes. SchemaOptionsStr has to supply the
        // hexadecimal digits only, since the 0x prefix is already in the format.
        FScript << In + QStringLiteral("@schema_option = 0x%1,").arg(A->SchemaOptionsStr());
        if (!A->Ins_Cmd.isEmpty()) FScript << In + QStringLiteral("@ins_cmd = N'%1',").arg(Lit(A->Ins_Cmd));
        if (!A->Del_Cmd.isEmpty()) FScript << In + QStringLiteral("@del_cmd = N'%1',").arg(Lit(A->Del_Cmd));
        if (!A->Upd_Cmd.isEmpty()) FScript << In + QStringLiteral("@upd_cmd = N'%1',").arg(Lit(A->Upd_Cmd));
        FScript << In + QStringLiteral("@force_invalidate_snapshot = 1,");
        // For a status of 0 or 1 the parameter is omitted. What is written is the result of
        // CalcStatus and not the stored number.
        if (A->Status > 1) FScript << In + QStringLiteral("@status = %1,").arg(A->CalcStatus());
        if (A->AType == 1 || A->AType == 3 || A->AType == 5 || A->AType == 7)
            FScript << In + QStringLiteral("@vertical_partition = N'%1',")
                                .arg(A->Vertical_Partition ? QStringLiteral("true") : QStringLiteral("false"));
        // With option 1 the statement goes on with both range sizes and ends at @threshold. With
        // any other value the option itself is the last parameter, so the semicolon moves up to
        // it.
        if (A->Ident_Range_Option == 1)
            FScript << In + QStringLiteral("@identityrangemanagementoption = N'%1',").arg(A->IdentRangeOptionAsStr())
                    << In + QStringLiteral("@pub_identity_range = %1,").arg(A->PubID_Range)
                    << In + QStringLiteral("@identity_range = %1,").arg(A->IDent_Range)
                    << In + QStringLiteral("@threshold = %1;").arg(A->Threshold);
        else
            FScript << In + QStringLiteral("@identityrangemanagementoption = N'%1';").arg(A->IdentRangeOptionAsStr());
        FScript << QString();
    }
    // One GO closes the batch of all articles. The semicolons above separate the calls within it.
    FScript << QStringLiteral("GO") << QString();
    return JoinLines(FScript);
}

// Writes one sp_addsubscription call for each combination of publication, subscriber and
// destination database, and puts the calls that start the data flow into the post-script. Like the
// drop, it compares neighbours only, so equal rows must follow each other.
QString TSQLScriptManager::DescribeCreateSubs(bool UseTarget) {
    const TSQLRepPublish* Info = StartReplication(*this, UseTarget ? FTargetSchema : FSchema, NotConfigured);
    if (!Info) return QString();
    const auto Subs = ItemsOf<TSQLRepSubs>(Info->ReadSubscriptions());
    if (Subs.empty()) {
        FScript << QStringLiteral("-- No Subscriptions found to Add");
        return QString();
    }
    const TSQLRepSubs* Previous = nullptr;
    for (const TSQLRepSubs* Sub : Subs) {
        // One subscription covers all articles of its publication in one subscriber's database; another
        // publication or another subscriber needs its own.
        if (Previous && Same(Previous->Dest_DB, Sub->Dest_DB) && Same(Previous->PubName, Sub->PubName) &&
            Same(Previous->SubName, Sub->SubName))
            continue;
        // The values go into a single arg call, which replaces all markers in one pass. With
        // chained calls, a name that contains "%2" would be taken for a marker and filled with the
        // next value.
        FScript << QStringLiteral("EXEC sp_addsubscription @publication = N'%1',\r\n"
                                  "                        @subscriber=N'%2',\r\n"
                                  "                        @destination_db = N'%3',\r\n"
                                  "                        @subscription_type = N'%4',\r\n"
                                  "                        @sync_type = N'%5',\r\n"
                                  "                        @article = N'all',\r\n"
                                  "                        @update_mode = N'%6';\r\n")
                       .arg(Lit(Sub->PubName), Lit(Sub->SubName), Lit(Sub->Dest_DB), Sub->SubTypeName(),
                            Sub->Sync_Type == 1 ? QStringLiteral("automatic") : QStringLiteral("none"),
                            Sub->Update_ModeAsStr())
                << QStringLiteral("GO") << QString();
        // Runs once per publication, not per subscription, because @subscriber is 'all' and a
        // snapshot belongs to the publication. Two subscribers of P1 give two sp_addsubscription
        // calls but one restart. In the post-script it comes after all subscriptions have been
        // added.
        if (!Previous || !Same(Previous->PubName, Sub->PubName))
            FPostScript
                << QStringLiteral(
                       "EXEC sp_reinitsubscription @publication = N'%1', @subscriber=N'all', @invalidate_snapshot=1;")
                       .arg(Lit(Sub->PubName))
                << QStringLiteral("GO") << QString()
                << QStringLiteral("EXEC sp_startpublication_snapshot @publication = N'%1';").arg(Lit(Sub->PubName))
                << QStringLiteral("GO") << QString();
        // Reached only for rows that were written. A skipped row equals Previous in all three
        // names, so nothing is lost by keeping the older one.
        Previous = Sub;
    }
    return JoinLines(FScript);
}

// Appends the agent call for one subscription to the main script without clearing it, so it can
// follow text that is already there. Nothing is written for null, for a Sub_Type other than 0 and
// 2, or without a positive freq_type. The empty return value says nothing about whether text was
// added.
QString TSQLScriptManager::DescribeCreateAddAgent(TSchema* ASchema, TSQLRepSubs* Subs) {
    Q_UNUSED(ASchema);
    if (!Subs || (Subs->Sub_Type != 0 && Subs->Sub_Type != 2) || Subs->freq_type <= 0) return QString();
    // Matches the width of "EXEC sp_addpushsubscription_agent ", as in DescribeCreateArticles.
    const QString In(34, u' ');
    FScript << QStringLiteral("EXEC sp_addpushsubscription_agent @publication = N'%1',").arg(Lit(Subs->PubName));
    FScript << In + QStringLiteral("@subscriber = N'%1',").arg(Lit(Subs->SubName));
    FScript << In + QStringLiteral("@subscriber_db = N'%1',").arg(Lit(Subs->Dest_DB));
    FScript << In + QStringLiteral("@subscriber_security_mode = %1,").arg(Subs->SecMode);
    // Passwords are never known here: the user fills them in.
    if (Subs->SecMode != 1)
        FScript << In + QStringLiteral("@subscriber_login = N'%1',").arg(Lit(Subs->Login_name))
                << In + QStringLiteral("@subscriber_password = N'<YOUR PASSWORD>',");
    // Without a job login both job lines are left out, so no placeholder remains for the user to
    // fill in.
    if (!Subs->Job_Login_name.isEmpty())
        FScript << In + QStringLiteral("@job_login = N'%1',").arg(Lit(Subs->Job_Login_name))
                << In + QStringLiteral("@job_password = N'<YOUR PASSWORD>',");
    // The table order is the order in the script. Each form needs exactly one %1 and a comma at
    // its end, because the statement goes on until @dts_package_location.
    const std::pair<const char*, int> Numbers[] = {
        {"@frequency_type = %1,", Subs->freq_type},
        {"@frequency_interval = %1,", Subs->freq_int},
        {"@frequency_relative_interval = %1,", Subs->freq_rel_int},
        {"@frequency_recurrence_factor = %1,", Subs->freq_rec_fact},
        {"@frequency_subday = %1,", Subs->freq_subday},
        {"@frequency_subday_interval = %1,", Subs->freq_subday_int},
        {"@active_start_time_of_day = %1,", Subs->freq_act_start_day},
        {"@active_end_time_of_day = %1,", Subs->freq_act_end_day},
        {"@active_start_date = %1,", Subs->freq_act_start_date},
        {"@active_end_date = %1,", Subs->freq_act_end_date},
    };
    for (const auto& [Form, Value] : Numbers)
        FScript << In + QString::fromLatin1(Form).arg(Value);
    FScript << In + QStringLiteral("@dts_package_location = N'%1';").arg(Subs->DTS_PackLocAsStr());
    FScript << QStringLiteral("GO") << QString();
    return QString();
}

// Appends the call that links a subscription to its publication, and always returns an empty
// string. It writes nothing if the schema is not a publisher, the subscription is null or GetPub
// finds no publication for it.
QString TSQLScriptManager::DescribeCreateSPLink(TSchema* ASchema, TSQLRepSubs* Sub) {
    const TSQLRepPublish* Info = PublisherOf(ASchema);
    // A publication found here implies that ASchema is not null, since PublisherOf gives null for
    // a null schema. The server and database names below can therefore be read without another
    // test.
    const TSQLRepPubs* Pub = Info && Sub ? Info->GetPub(Sub) : nullptr;
    if (!Pub) return QString();
    // The publisher is the publishing server, not the publication.
    FScript << QStringLiteral("EXEC sp_link_publication @publisher = N'%1',").arg(Lit(ASchema->ServerName))
            << QStringLiteral("                         @publication = N'%1',").arg(Lit(Pub->PubName))
            << QStringLiteral("                         @publisher_db = N'%1',").arg(Lit(ASchema->DatabaseName))
            << QStringLiteral("                         @security_mode = 1;") << QStringLiteral("GO") << QString();
    return QString();
}
