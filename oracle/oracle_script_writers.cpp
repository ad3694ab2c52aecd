/*
 * Turns the schema object held in FScriptObject into Oracle statements, gathered piece by piece in
 * FScript. Kinds with stored source text go through WriteCode, which in compare mode also stores a
 * converted text on the object for the comparison; the other kinds build their statement from the
 * object's fields. DescribeName supplies the statement heads, chosen by a style number, 0 being
 * the create form. Describe starts by emptying the script, while the role grant methods append to
 * what is there. A false result from Describe means that the object is of another class or that
 * the options leave its kind out.
 */
#include "oracle/oracle_script_writers.h"

#include "core/base/sql_literals.h"
#include "core/model/base_schema.h"
#include "core/model/catalog.h"
#include "core/model/column.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_security.h"

namespace {

// Strips white space, line breaks included, from the front alone; QString::trimmed would also cut
// the end of a definition. For example "\r\n  P1 AS " becomes "P1 AS ".
QString TrimLeft(const QString& S) {
    qsizetype N = 0;
    while (N < S.size() && S.at(N).isSpace())
        ++N;
    return S.mid(N);
}

} // namespace

// ---- code kinds

QString TOracleCodeScript::MainText() const {
    // The break stands between entries, not after the last one: the entries A and B give "A\r\nB".
    return FScript.join(QStringLiteral("\r\n"));
}

// Shared path of the code kinds. It expects a cleared script and an object already checked by the
// caller, and its result is true in every mode. In compare mode it has a second effect: the
// object's mapped definition is replaced.
bool TOracleCodeScript::WriteCode(TBaseDefinition* Obj, const TCodeKind& Kind, const QString& TableName) {
    if (ShowHints && FIncludeAddionalObjects) AddStr(Kind.Hint, teNo);
    DoShowPrint(Kind.Print.arg(QualifiedName(Obj)), false);
    // TmpMappedDef is a member, not a local: without TakeMapped it is passed on below with
    // whatever it holds at this point.
    if (Kind.TakeMapped) TmpMappedDef = Obj->MappedDef();
    DescribeDefinition(Obj->Definition, Obj->ReadName(), true, TableName, Kind.Head, Kind.AddSlash, TmpMappedDef,
                       Obj->ReadOwner());
    // Display and scripter modes end here, so they leave the object's mapped definition as it was.
    if (GenScriptMode != gsmCompare) return true;
    // The compare text carries its kind word, so that a procedure and a function of one text differ.
    QString Carried = TrimLeft(MainText());
    // Three cases: an ordinary word goes in front and the script shrinks to that single entry;
    // "VIEW " goes into the mapped text while the script keeps its lines; an empty word changes
    // neither. With "PROCEDURE " a script of " P1 AS ..." becomes "PROCEDURE P1 AS ...".
    if (!Kind.Word.isEmpty() && Kind.Word != u"VIEW ") {
        Carried = Kind.Word + Carried;
        FScript = QStringList{Carried};
    } else if (Kind.Word == u"VIEW ") {
        Carried = Kind.Word + Carried;
    }
    // The converter call needs this argument, but its value is not used afterwards.
    bool HasCreate = false;
    // The converted text goes to the object alone; FScript keeps the form it got above. The second
    // trim removes white space that the conversion may leave at the front.
    Obj->WriteMappedDef(TrimLeft(OraConvertDefinition(ctOracle, Carried, QString(), false, HasCreate, StripStyle(),
                                                      false, Obj->ReadOwner(), Obj->ReadName())));
    return true;
}

// T is the model class the writer accepts. On a mismatch the result is false and the script is
// already empty, so no text of an earlier object remains. The table name is passed empty, which is
// why triggers call WriteCode themselves.
template <class T> bool TOracleCodeScript::DescribeCode(const TCodeKind& Kind) {
    ClearAllScript();
    auto* Obj = dynamic_cast<T*>(FScriptObject);
    if (!Obj) return false;
    return WriteCode(Obj, Kind, QString());
}

namespace {

// The space at the end lets the text that follows be joined on directly.
const QString KCreateOrReplace = QStringLiteral("CREATE OR REPLACE ");

} // namespace

bool TOracleSPScript::Describe() {
    return DescribeCode<TOracleStoredProcedure>(
        {QStringLiteral("-- Procedure"), QStringLiteral("%1 Procedure"), QStringLiteral("PROCEDURE ")});
}

// Style 0 is the one head a procedure has; for other styles the empty string means that there is
// none.
QString TOracleSPScript::DescribeName(int Style) const {
    return Style == 0 ? KCreateOrReplace : QString();
}

bool TOracleFuncScript::Describe() {
    return DescribeCode<TOracleUserFunction>(
        {QStringLiteral("-- Function"), QStringLiteral("%1 Function"), QStringLiteral("FUNCTION ")});
}

QString TOracleFuncScript::DescribeName(int Style) const {
    return Style == 0 ? KCreateOrReplace : QString();
}

bool TOraclePackageScript::Describe() {
    return DescribeCode<TOraclePackage>(
        {QStringLiteral("-- Package"), QStringLiteral("%1 Package"), QStringLiteral("PACKAGE ")});
}

QString TOraclePackageScript::DescribeName(int Style) const {
    return Style == 0 ? KCreateOrReplace : QString();
}

bool TOraclePackageBodyScript::Describe() {
    return DescribeCode<TOraclePackageBody>(
        {QStringLiteral("-- Package Body"), QStringLiteral("%1 Package Body"), QStringLiteral("PACKAGE BODY ")});
}

QString TOraclePackageBodyScript::DescribeName(int Style) const {
    return Style == 0 ? KCreateOrReplace : QString();
}

// ---- triggers

bool TOracleTriggerScript::Describe() {
    // Cleared before the class check, so a failed call leaves an empty script.
    ClearAllScript();
    auto* Trigger = dynamic_cast<TOracleTrigger*>(FScriptObject);
    if (!Trigger) return false;
    // OwnerName fills the table name argument that DescribeCode leaves empty. The state statement
    // further down is skipped in compare mode, so whether the trigger is enabled does not show in
    // its compare text.
    WriteCode(Trigger, {QStringLiteral("-- Trigger"), QStringLiteral("%1 Trigger"), QStringLiteral("TRIGGER ")},
              Trigger->OwnerName);
    // a synchronisation script makes a disabled trigger disabled, too
    if ((GenScriptMode == gsmDisplay || GenScriptMode == gsmScripter) && !Trigger->Enabled)
        DescribeDoDisable(true, false);
    return true;
}

// Style 1 is an unfinished statement ending in a space: DescribeDoDisable adds the ENABLE or
// DISABLE word.
QString TOracleTriggerScript::DescribeName(int Style) const {
    if (Style == 0) return KCreateOrReplace;
    if (Style == 1) return QStringLiteral("ALTER TRIGGER %1 ").arg(QualifiedName(FScriptObject));
    return QString();
}

// Active set to true writes DISABLE, false writes ENABLE. Describe calls this with WithClear
// false, because clearing would wipe the CREATE statement it has just written.
bool TOracleTriggerScript::DescribeDoDisable(bool Active, bool WithClear) {
    if (WithClear) ClearAllScript();
    if (!dynamic_cast<TOracleTrigger*>(FScriptObject)) return false;
    AddStr(DescribeName(1) + (Active ? QStringLiteral("DISABLE") : QStringLiteral("ENABLE")), teSemi);
    return true;
}

// The argument is ignored: the trigger dropped is the writer's own FScriptObject.
bool TOracleTriggerScript::DescribeDrop(TBasicObject*) {
    ClearAllScript();
    if (!dynamic_cast<TOracleTrigger*>(FScriptObject)) return false;
    DoShowPrint(QStringLiteral("Drop Trigger %1").arg(QualifiedName(FScriptObject)), true);
    AddStr(QStringLiteral("DROP TRIGGER %1").arg(QualifiedName(FScriptObject)), teSemi);
    return true;
}

// ---- user-defined types

bool TOracleUDTScript::Describe() {
    ClearAllScript();
    auto* Type = dynamic_cast<TOracleUDT*>(FScriptObject);
    if (!Type) return false;
    WriteCode(
        Type,
        {QStringLiteral("-- Type (User Defined)"), QStringLiteral("%1 Type(User Defined)"), QStringLiteral("TYPE ")},
        QString());
    // A type without a body is complete with its declaration. Its MappedTypeBody is not touched
    // here, in compare mode either.
    if (Type->TypeBody.isEmpty()) return true;
    // WriteCode has handled the declaration; the switch deals with the body, which has a mapped
    // text of its own.
    switch (GenScriptMode) {
    case gsmDisplay:
        TmpMappedDef = Type->MappedTypeBody;
        DescribeDefinition(Type->TypeBody, Type->ReadName(), true, QString(), -1, true, TmpMappedDef,
                           Type->ReadOwner());
        break;
    case gsmScripter:
        // The member still holds the declaration's mapping from WriteCode and must be replaced
        // before the body is written.
        TmpMappedDef = Type->MappedTypeBody;
        // A mapped body is written with head 3, the style for which DescribeName gives "CREATE OR
        // REPLACE TYPE BODY ". Without one the stored body is written with -1, a style for which
        // DescribeName gives nothing.
        if (!TmpMappedDef.isEmpty())
            DescribeDefinition(Type->TypeBody, Type->ReadName(), true, QString(), 3, true, TmpMappedDef,
                               Type->ReadOwner());
        else
            DescribeDefinition(Type->TypeBody, Type->ReadName(), true, QString(), -1, true, QString(),
                               Type->ReadOwner());
        break;
    case gsmCompare: {
        // The body is compared apart: its mapped text is kept on the type, the compare text is the declaration.
        const QStringList Kept = FScript;
        // Declaration and body share the one FScript buffer. Without this clear MainText would
        // return both, and the declaration would end up in the mapped body.
        ClearAllScript();
        DescribeDefinition(Type->TypeBody, Type->ReadName(), true, QString(), -1, true, QString(), Type->ReadOwner());
        bool HasCreate = false;
        // Takes the same conversion and trim as WriteCode, so body and declaration are compared in
        // the same form.
        Type->MappedTypeBody = TrimLeft(OraConvertDefinition(ctOracle, MainText(), QString(), false, HasCreate,
                                                             StripStyle(), false, Type->ReadOwner(), Type->ReadName()));
        // Puts the declaration back, so the caller finds the "TYPE ..." text that WriteCode left.
        ClearAllScript();
        FScript = Kept;
        break;
    }
    }
    return true;
}

QString TOracleUDTScript::DescribeName(int Style) const {
    if (Style == 0) return KCreateOrReplace;
    if (Style == 3) return QStringLiteral("CREATE OR REPLACE TYPE BODY ");
    return QString();
}

// Unlike the trigger's drop, this one takes the type from its argument and appends to the script
// instead of clearing it. The caller decides what stands before it.
bool TOracleUDTScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
    auto* Obj = dynamic_cast<TBaseObject*>(SchemaTargetObject);
    if (!Obj) return false;
    // The kind word serves the progress message alone; the DROP statement does not depend on it,
    // so a missing schema is no failure.
    const QString Kind = FSchema ? FSchema->CvtObjectType(Obj->ObjectType, false, true) : QString();
    DoShowPrint(QStringLiteral("Dropping %1 %2").arg(Kind, QualifiedName(Obj)), true);
    AddStr(QStringLiteral("DROP TYPE %1").arg(QualifiedName(Obj)), teSemiCRLF);
    return true;
}

// ---- views

bool TOracleViewScript::Describe() {
    ClearAllScript();
    auto* View = dynamic_cast<TOracleView*>(FScriptObject);
    if (!View) return false;
    WriteCode(View, {QStringLiteral("-- View"), QStringLiteral("%1 View"), QString(), false, false}, QString());
    // The terminator is added as a step of its own after WriteCode. In compare mode the mapped
    // text has been stored by then, so the terminator does not get into it.
    AddStr(QString(), tePreSemi);
    if (!FIncludeAddionalObjects || GenScriptMode == gsmCompare) return true;
    // Scripter mode hands each index to NewScript as a separate item and stops. Display mode goes
    // on to put indexes, comments, permissions and triggers into this one text.
    if (GenScriptMode == gsmScripter) {
        for (TPersistent* Item : *View->Indexes())
            if (auto* Index = dynamic_cast<TBasicObject*>(Item))
                NewScript(Index, View, nullptr, nullptr, tdNone, tdCreateViewIndex, false);
        return true;
    }
    // Has to run before the loop, which copies the lines it collects in FIndexes.
    DescribeIndexes();
    for (const QString& Line : FIndexes)
        AddStr(Line, teNo);
    if (FShowComments) DescribeExtProperties(View->Properties());
    if (FShowPermissions) DescribePermissions(View->Permissions());
    // Not tied to the comment and permission switches above: triggers follow whenever display mode
    // gets this far.
    GenEmbeddedTrigger(View);
    return true;
}

// Builds the whole head from the view's model, up to and including the AS line; the query follows
// on a new line.
QString TOracleViewScript::DescribeName(int Style) const {
    const auto* View = dynamic_cast<const TOracleView*>(FScriptObject);
    if (Style != 0 || !View) return QString();
    QStringList Names;
    for (TPersistent* Item : *View->Columns())
        if (auto* Col = dynamic_cast<TBaseColumn*>(Item)) Names << LeftBracket() + Col->ColName + RightBracket();
    // Two columns ID and NAME give one pair of parentheses with both bracketed names, parted by a
    // comma. With no columns the list is left out altogether, since empty parentheses are not
    // valid SQL.
    const QString Columns = Names.isEmpty() ? QString() : u'(' + Names.join(QStringLiteral(", ")) + u')';
    QString Head;
    // A view over an object type takes its columns from that type, so the column list is not
    // written in this branch.
    if (!View->TypeName.isEmpty()) {
        Head = QStringLiteral("CREATE OR REPLACE FORCE VIEW %1").arg(QualifiedName(View)) + FOraCRLF +
               QStringLiteral("OF %1%2").arg(MapOwner(View->TypeOwner), View->TypeName) + FOraCRLF;
        // The two clauses exclude each other in Oracle: a view under a superview takes its object
        // identifier from there. If both fields are filled, the identifier text wins.
        if (!View->OIDText.isEmpty())
            Head += QStringLiteral("WITH OBJECT IDENTIFIER (%1)").arg(View->OIDText) + FOraCRLF;
        else if (!View->Superview.isEmpty())
            Head += QStringLiteral("UNDER %1").arg(View->Superview) + FOraCRLF;
    } else {
        // FORCE lets Oracle create the view even when an object it reads does not exist yet, so
        // the order of statements matters less.
        Head = QStringLiteral("CREATE OR REPLACE FORCE VIEW %1 %2").arg(QualifiedName(View), Columns) + FOraCRLF;
    }
    return Head + QStringLiteral("AS") + FOraCRLF;
}

// ---- materialized views

bool TOracleMaterialViewScript::Describe() {
    ClearAllScript();
    auto* View = dynamic_cast<TOracleMaterializedView*>(FScriptObject);
    if (!View) return false;
    // ALTER MATERIALIZED VIEW cannot carry the query: the head stays CREATE also for an alter.
    WriteCode(View,
              {QStringLiteral("-- Materialized View"), QStringLiteral("%1 Materialized View"), QStringLiteral("VIEW "),
               false, false},
              QString());
    // Added after WriteCode for the same reason as for plain views: the stored compare text stays
    // without it.
    AddStr(QString(), tePreSemi);
    return true;
}

QString TOracleMaterialViewScript::DescribeName(int Style) const {
    const auto* View = dynamic_cast<const TOracleMaterializedView*>(FScriptObject);
    if (!View) return QString();
    // No space at the end here: DescribeAlter puts the clauses on lines of their own.
    if (Style == 1) return QStringLiteral("ALTER MATERIALIZED VIEW %1").arg(QualifiedName(View));
    if (Style != 0) return QString();
    QString Head = QStringLiteral("CREATE MATERIALIZED VIEW %1").arg(QualifiedName(View)) + FOraCRLF;
    if (View->BuildMode == bmPrebuilt) Head += QStringLiteral("ON PREBUILT TABLE") + FOraCRLF;
    if (View->NoUseIndex) Head += QStringLiteral("USING NO INDEX") + FOraCRLF;
    // The refresh clause stands before FOR UPDATE, as the statement's grammar has it.
    QString Refresh;
    // With rmForce the refresh mode selects the words; the other methods are written by their own
    // name. So rmForce with rmCommit gives "REFRESH ON COMMIT", and rmFast gives "REFRESH FAST".
    if (View->RefreshMethod == rmForce) {
        switch (View->RefreshMode) {
        case rmDemand:
            Refresh = QStringLiteral("REFRESH ON DEMAND");
            break;
        case rmCommit:
            Refresh = QStringLiteral("REFRESH ON COMMIT");
            break;
        case rmNever:
            Refresh = QStringLiteral("NEVER REFRESH");
            break;
        }
    } else {
        switch (View->RefreshMethod) {
        case rmComplete:
            Refresh = QStringLiteral("REFRESH COMPLETE");
            break;
        case rmFast:
            Refresh = QStringLiteral("REFRESH FAST");
            break;
        case rmOff:
            Refresh = QStringLiteral("NEVER REFRESH");
            break;
        // Dealt with by the outer branch; listed so that the switch names this value as well.
        case rmForce:
            break;
        }
    }
    if (!Refresh.isEmpty()) Head += Refresh + FOraCRLF;
    if (View->Updatable) Head += QStringLiteral("FOR UPDATE") + FOraCRLF;
    if (View->RewriteEnabled) Head += QStringLiteral("ENABLE QUERY REWRITE") + FOraCRLF;
    // Ends in a space instead of a line break: the query starts on the same line.
    return Head + QStringLiteral("AS ");
}

// FScriptObject holds the wanted state and TgtView the present one. Clauses are written just where
// the two differ, with the wanted value.
bool TOracleMaterialViewScript::DescribeAlter(TOracleMaterializedView* TgtView) {
    ClearAllScript();
    auto* View = dynamic_cast<TOracleMaterializedView*>(FScriptObject);
    if (!View || !TgtView) return false;
    if (ShowHints && FIncludeAddionalObjects) AddStr(QStringLiteral("-- Materialized View"), teNo);
    DoShowPrint(QStringLiteral("%1 Materialized View").arg(QualifiedName(View)), false);
    AddStr(DescribeName(1), teNo);
    // The refresh clause comes before the rewrite clause, and names the mode with the method: a change of mode
    // alone is a change too.
    if (View->RefreshMethod != TgtView->RefreshMethod || View->RefreshMode != TgtView->RefreshMode) {
        QString Line;
        // Either field can switch refreshing off, so both are tested before a method is named.
        if (View->RefreshMethod == rmOff || View->RefreshMode == rmNever) {
            Line = QStringLiteral("NEVER REFRESH");
        } else {
            switch (View->RefreshMethod) {
            case rmComplete:
                Line = QStringLiteral("REFRESH COMPLETE");
                break;
            case rmFast:
                Line = QStringLiteral("REFRESH FAST");
                break;
            // rmOff was caught above, which leaves rmForce for this branch.
            default:
                Line = QStringLiteral("REFRESH FORCE");
                break;
            }
            // The mode is always spelled out here. A change from rmFast with rmDemand to rmFast
            // with rmCommit gives "REFRESH FAST ON COMMIT".
            Line += View->RefreshMode == rmCommit ? QStringLiteral(" ON COMMIT") : QStringLiteral(" ON DEMAND");
        }
        AddStr(Line, teNo);
    }
    // Switching off needs its own words in an ALTER, whereas the create head simply leaves the
    // clause out.
    if (View->RewriteEnabled != TgtView->RewriteEnabled)
        AddStr(View->RewriteEnabled ? QStringLiteral("ENABLE QUERY REWRITE") : QStringLiteral("DISABLE QUERY REWRITE"),
               teNo);
    // Which clause comes last depends on the differences found, so the semicolon is joined to the
    // last line once they are all in place.
    if (!FScript.isEmpty()) FScript.last() += u';';
    return false;
}

// ---- synonyms, sequences, schemas, users, links, collections, tablespaces

bool TOracleSynonymScript::Describe() {
    ClearAllScript();
    auto* Synonym = dynamic_cast<TOracleSynonym*>(FScriptObject);
    if (!Synonym) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Synonym"), teNo);
    DoShowPrint(QStringLiteral("%1 Synonym").arg(QualifiedName(Synonym)), false);
    // A synonym without a reference still returns true; two message lines take the place of the
    // statement.
    if (!Synonym->Reference.isEmpty()) {
        AddStr(QStringLiteral("%1FOR %2").arg(DescribeName(0), Synonym->Reference), teSemi);
    } else {
        AddStr(QStringLiteral("SYNONYM %1 does not have a reference object").arg(QualifiedName(Synonym)), teNo);
        AddStr(QStringLiteral("The script is not valid"), teNo);
    }
    return true;
}

QString TOracleSynonymScript::DescribeName(int Style) const {
    if (Style != 0) return QString();
    // PUBLIC is no schema: a public synonym has a statement of its own.
    if (IsPublicSynonym(FScriptObject))
        return QStringLiteral("CREATE OR REPLACE PUBLIC SYNONYM %1 ").arg(QualifiedName(FScriptObject, true));
    return QStringLiteral("CREATE OR REPLACE SYNONYM %1 ").arg(QualifiedName(FScriptObject));
}

bool TOracleSequenceScript::Describe() {
    ClearAllScript();
    auto* Sequence = dynamic_cast<TOracleSequence*>(FScriptObject);
    if (!Sequence) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Sequence"), teNo);
    DoShowPrint(QStringLiteral("%1 Sequence").arg(QualifiedName(Sequence)), false);
    AddStr(DescribeName(0), teNo);
    // The new sequence starts at LastNumber, so it goes on from where the source stands. The
    // values are handled as strings, so large numbers lose no digits.
    AddStr(QStringLiteral("INCREMENT BY %1 START WITH %2").arg(Sequence->IncValue, Sequence->LastNumber), teNo);
    // "NA" marks a bound that is not set. MinValue "1" with MaxValue "NA" gives the line "MINVALUE
    // 1"; with both "NA" no line is written.
    QString Bounds;
    if (Sequence->MinValue != u"NA") Bounds += QStringLiteral(" MINVALUE %1").arg(Sequence->MinValue);
    if (Sequence->MaxValue != u"NA") Bounds += QStringLiteral(" MAXVALUE %1").arg(Sequence->MaxValue);
    if (!Bounds.isEmpty()) AddStr(TrimLeft(Bounds), teNo);
    // A cache of "0" must become NOCACHE, because Oracle rejects CACHE 0. Cache "20" without cycle
    // and order gives "CACHE 20 NOCYCLE NOORDER".
    QString Cache =
        Sequence->Cache != u"0" ? QStringLiteral("CACHE %1").arg(Sequence->Cache) : QStringLiteral("NOCACHE");
    Cache += Sequence->Cycle ? QStringLiteral(" CYCLE") : QStringLiteral(" NOCYCLE");
    Cache += Sequence->Order ? QStringLiteral(" ORDER") : QStringLiteral(" NOORDER");
    AddStr(Cache, teNo);
    // The compare text goes without the terminator.
    if (GenScriptMode != gsmCompare) AddStr(FOraCRLF, tePreSemi);
    return true;
}

QString TOracleSequenceScript::DescribeName(int Style) const {
    return Style == 0 ? QStringLiteral("CREATE SEQUENCE %1 ").arg(QualifiedName(FScriptObject)) : QString();
}

bool TOraDBSchemaScript::Describe() {
    ClearAllScript();
    auto* Schema = dynamic_cast<TOraDBSchema*>(FScriptObject);
    if (!Schema) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Schema"), teNo);
    DoShowPrint(QStringLiteral("%1 Schema").arg(Schema->SchemaName), false);
    AddStr(QStringLiteral("CREATE SCHEMA %1%2%3").arg(LeftBracket(), Schema->SchemaName, RightBracket()), teNo);
    return true;
}

bool TOracleUserScript::Describe() {
    ClearAllScript();
    auto* User = dynamic_cast<TOracleUser*>(FScriptObject);
    // Clearing comes first, so an ignored user leaves an empty script as well as a false result.
    if (!User || OraCompareFlag(&TOraCompareOptions::IgnoreUsers)) return false;
    if (ShowHints) AddStr(QStringLiteral("-- User"), teNo);
    DoShowPrint(QStringLiteral("%1 User").arg(QualifiedName(User)), false);
    QString Text = DescribeName(0) + FOraCRLF;
    // The field holds either a marker word or a stored value. The markers have to be tested first,
    // or EXTERNAL would be written as if it were a password hash.
    if (User->Password == u"EXTERNAL") {
        Text += QStringLiteral("IDENTIFIED EXTERNALLY");
    } else if (User->Password == u"GLOBAL") {
        Text += QStringLiteral("IDENTIFIED GLOBALLY AS '") + EscapeQuotes(User->ExternalName, false) + u'\'';
    } else if (User->Password == OraclePlaceholderPassword()) {
        // The dictionary gave no password: the user is made with the site's placeholder, to be changed.
        Text += QStringLiteral("IDENTIFIED BY \"") + OraclePlaceholderPassword() + u'"';
        AddAlert(esWarning, QStringLiteral("User Password"),
                 QStringLiteral("User %1 is created with a placeholder password; set its password after the script "
                                "has run")
                     .arg(User->DisplayName()),
                 int(User->ObjectType), User->DisplayName(), false);
    } else {
        // BY VALUES takes the stored hash as it is, so the user keeps the present password.
        Text += QStringLiteral("IDENTIFIED BY VALUES '") + EscapeQuotes(User->Password, false) + u'\'';
    }
    // Despite their names, both fields supply tablespace names here.
    if (!User->DefaultSchema.isEmpty()) Text += FOraCRLF + QStringLiteral("DEFAULT TABLESPACE ") + User->DefaultSchema;
    if (!User->TempSchema.isEmpty()) Text += FOraCRLF + QStringLiteral("TEMPORARY TABLESPACE ") + User->TempSchema;
    // The semicolon is part of the text, hence teNo: another terminator would end an empty
    // statement.
    AddStr(Text + u';', teNo);
    return true;
}

// Kept apart from Describe and without clearing, so the grants can be placed once users and roles
// exist. Ignoring either users or roles turns them off.
bool TOracleUserScript::DescribeGrantedRoles() {
    auto* User = dynamic_cast<TOracleUser*>(FScriptObject);
    if (!User || OraCompareFlag(&TOraCompareOptions::IgnoreUsers) || OraCompareFlag(&TOraCompareOptions::IgnoreRoles))
        return false;
    return DescribeRoleGrants(User, User->AssignedRoles(), true);
}

QString TOracleUserScript::DescribeName(int Style) const {
    return Style == 0 ? QStringLiteral("CREATE USER %1 ").arg(QualifiedName(FScriptObject)) : QString();
}

bool TOracleRoleScript::Describe() {
    ClearAllScript();
    auto* Role = dynamic_cast<TOracleRole*>(FScriptObject);
    if (!Role || OraCompareFlag(&TOraCompareOptions::IgnoreRoles)) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Role"), teNo);
    DoShowPrint(QStringLiteral("%1 Role").arg(QualifiedName(Role)), false);
    // Cuts the space at the end of the head, as the clauses below bring their own leading space. A
    // role without a password then reads "CREATE ROLE X;".
    QString Text = DescribeName(0).trimmed();
    if (Role->Password == u"EXTERNAL") {
        Text += QStringLiteral(" IDENTIFIED EXTERNALLY");
    } else if (Role->Password == u"GLOBAL") {
        Text += QStringLiteral(" IDENTIFIED GLOBALLY");
    } else if (!Role->Password.isEmpty()) {
        // The dictionary keeps only a hash, which a role cannot be created from: the placeholder keeps the role
        // guarded until its password is set.
        Text += QStringLiteral(" IDENTIFIED BY \"") + OraclePlaceholderPassword() + u'"';
        AddAlert(esWarning, QStringLiteral("Role Password"),
                 QStringLiteral("Role %1 is created with a placeholder password; set its password after the script "
                                "has run")
                     .arg(Role->DisplayName()),
                 int(Role->ObjectType), Role->DisplayName(), false);
    }
    AddStr(Text + u';', teNo);
    return true;
}

// Granted A as a default role and B as a non-default one, a user gets two GRANT statements and
// then ALTER USER with ALL EXCEPT B. That order is needed, because Oracle accepts a role in this
// clause only once it has been granted. Roles as grantees pass WithDefaultRoles false, since ALTER
// USER applies to users.
bool TOracleScript::DescribeRoleGrants(const TBasicObject* Grantee, const TBaseList* Roles, bool WithDefaultRoles) {
    if (!Grantee || !Roles) return false;
    // Collected first, so that the message is not printed when no usable entry is found. Entries
    // of another class or with an empty role name are skipped.
    QList<const TOracleAssignedRole*> Granted;
    QStringList NotDefault;
    for (TPersistent* Item : *Roles)
        if (auto* A = dynamic_cast<const TOracleAssignedRole*>(Item); A && !A->Role.isEmpty()) {
            Granted << A;
            if (!A->Default) NotDefault << LeftBracket() + A->Role + RightBracket();
        }
    if (Granted.isEmpty()) return false;
    DoShowPrint(QStringLiteral("Granting Roles to %1").arg(QualifiedName(Grantee)), true);
    for (const TOracleAssignedRole* A : Granted)
        AddStr(QStringLiteral("GRANT %1%2%3 TO %4%5")
                   .arg(LeftBracket(), A->Role, RightBracket(), QualifiedName(Grantee),
                        A->AdminOption ? QStringLiteral(" WITH ADMIN OPTION") : QString()),
               teSemi);
    // a granted role is enabled at log-on unless the user's default roles leave it out
    if (WithDefaultRoles && !NotDefault.isEmpty())
        AddStr(QStringLiteral("ALTER USER %1 DEFAULT ROLE ALL EXCEPT %2")
                   .arg(QualifiedName(Grantee), NotDefault.join(QStringLiteral(", "))),
               teSemi);
    return true;
}

// Brings one role assignment from the Target state to the Source state. A null Source means that
// the role is to go, a null Target that it is new; with both null there is nothing to name.
bool TOracleScript::DescribeRoleGrantChange(const TBasicObject* Grantee, const TOracleAssignedRole* Source,
                                            const TOracleAssignedRole* Target) {
    if (!Grantee || (!Source && !Target)) return false;
    const TOracleAssignedRole* Named = Source ? Source : Target;
    if (Named->Role.isEmpty()) return false;
    const QString Role = LeftBracket() + Named->Role + RightBracket();
    const QString To = QualifiedName(Grantee);
    // Oracle takes an admin option away only with the role itself
    const bool Revoke = !Source || (Target && Target->AdminOption && !Source->AdminOption);
    // A target with the admin option and a source without it sets both flags: the role is revoked
    // and granted again plain. The other way round a GRANT with the option is enough. Equal
    // options leave both flags false.
    const bool Grant = Source && (!Target || Source->AdminOption != Target->AdminOption);
    if (!Revoke && !Grant) return false;
    DoShowPrint(Grant ? QStringLiteral("Granting Roles to %1").arg(To)
                      : QStringLiteral("Revoking Roles from %1").arg(To),
                !Grant);
    // The revoke must come first; after the grant it would take the role away again.
    if (Revoke) AddStr(QStringLiteral("REVOKE %1 FROM %2").arg(Role, To), teSemi);
    if (Grant)
        AddStr(QStringLiteral("GRANT %1 TO %2%3")
                   .arg(Role, To, Source->AdminOption ? QStringLiteral(" WITH ADMIN OPTION") : QString()),
               teSemi);
    return true;
}

bool TOracleRoleScript::DescribeGrantedRoles() {
    auto* Role = dynamic_cast<TOracleRole*>(FScriptObject);
    if (!Role || OraCompareFlag(&TOraCompareOptions::IgnoreRoles)) return false;
    return DescribeRoleGrants(Role, Role->AssignedRoles(), false);
}

QString TOracleRoleScript::DescribeName(int Style) const {
    return Style == 0 ? QStringLiteral("CREATE ROLE %1 ").arg(QualifiedName(FScriptObject)) : QString();
}

bool TOracleDBLinkScript::Describe() {
    ClearAllScript();
    auto* Link = dynamic_cast<TOracleDBLink*>(FScriptObject);
    if (!Link) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Database Link"), teNo);
    DoShowPrint(QStringLiteral("%1 DB Link").arg(QualifiedName(Link)), false);
    QString Text = DescribeName(0) + FOraCRLF;
    // The host stands inside a quoted literal, so its quotes are escaped. With no host the
    // statement ends after the link name.
    if (!Link->Host.isEmpty()) Text += QStringLiteral("USING '%1'").arg(EscapeQuotes(Link->Host, false));
    AddStr(Text + u';', teNo);
    return true;
}

QString TOracleDBLinkScript::DescribeName(int Style) const {
    const auto* Link = dynamic_cast<const TOracleDBLink*>(FScriptObject);
    if (Style != 0 || !Link) return QString();
    // The name is written without an owner: Oracle creates a link in the current user's schema and
    // would read a prefix with a dot as part of the link name.
    return QStringLiteral("CREATE DATABASE LINK %1%2%3 ").arg(LeftBracket(), Link->ReadName(), RightBracket());
}

bool TOracleXMLSchemaCollectionScript::Describe() {
    ClearAllScript();
    auto* Collection = dynamic_cast<TOraXMLSchemaCollection*>(FScriptObject);
    if (!Collection) return false;
    if (ShowHints) AddStr(QStringLiteral("-- XML Schema Collection"), teNo);
    DoShowPrint(QStringLiteral("%1 XML Schema Collection").arg(QualifiedName(Collection)), false);
    AddStr(QStringLiteral("CREATE XML SCHEMA COLLECTION %1 AS").arg(QualifiedName(Collection)), teNo);
    if (!Collection->XMLDef.isEmpty()) AddStr(Collection->XMLDef, teNo);
    // The content goes into a quoted literal, so its quotes have to be escaped or the literal
    // would end early.
    AddStr(QStringLiteral("N'%1'").arg(EscapeQuotes(Collection->Content, false)), teSemi);
    return true;
}

// Writes nothing for this kind: the result is true with an empty script, so true alone does not
// promise any text.
bool TOracleCatalogScript::Describe() {
    ClearAllScript();
    return true;
}
