/*
 * Writes the T-SQL that creates, drops and binds alias types, through sp_addtype and sp_droptype
 * in the base writer and CREATE TYPE and DROP TYPE in the 2005 one, which also covers CLR types.
 * Each Describe clears the script, writes the type, then its default and rule bindings, then
 * extended properties and permissions; CLR types skip the bindings. The order matters, since a
 * binding or permission can only name a type that already exists. BindingsWanted is the shared
 * gate for adding and removing bindings.
 */
#include "sqlserver/script/sql_type_script.h"

#include "core/model/general_definition.h"
#include "core/options/table_options.h"
#include "sqlserver/script/sql_object_support.h"

using namespace SqlObjectText;

// Without options the bindings count as wanted, so only an explicit IgnoreBindings or one of the
// two GenScriptAs values turns them off.
bool TSQLSvrUDTScript::BindingsWanted() const {
    const TBaseTableOptions* T = FOptions ? FOptions->ReadTableOptions() : nullptr;
    if (T && T->IgnoreBindings()) return false;
    return GenScriptAs != 2006 && GenScriptAs != 2013;
}

// Default and rule bindings both pass through here, so a type with both raises LastRowsAdded by 2
// beyond what AddStr itself may do to it.
void TSQLSvrUDTScript::AddBindingRow(const QString& Text) {
    // Its own batch also when the bindings go to the post-script.
    AddStr(Text, teGO);
    ++LastRowsAdded;
}

// Used for printed messages and dependency names. The bind statements call MapOwner themselves
// with a different third argument for the default's or rule's owner.
QString TSQLSvrUDTScript::OwnerDot(const QString& Owner) const {
    return MapOwner(Owner, true, true, false);
}

// In scripter mode neither extended properties nor permissions are written. Otherwise each has its
// own switch, and both also need IncludeAddionalObjects.
void TSQLSvrUDTScript::DescribeTypeDependents(TUDT* UDT) {
    if (GenScriptMode == gsmScripter) return;
    if (ShowExtended && IncludeAddionalObjects && Want_ExtProperties()) DescribeExtendedProperties(UDT->Properties());
    if (ShowProperties && IncludeAddionalObjects) DescribePermissions();
}

bool TSQLSvrUDTScript::Describe() {
    ClearAllScript();
    auto* UDT = dynamic_cast<TUDT*>(FScriptObject);
    if (!UDT) return false;
    if (ShowHints) AddStr(QStringLiteral("-- User Defined Type"));
    // A base type with a size must reach sp_addtype as one quoted string: varchar with size 20
    // becomes 'varchar(20)', while int with an empty size becomes 'int'. The multi-argument arg()
    // fills all places in one pass, so a percent sign followed by a digit in a name is not taken
    // for a placeholder.
    QString Text = UDT->Size().isEmpty()
                       ? QStringLiteral("exec sp_addtype N'%1', '%2'").arg(Lit(UDT->ReadName()), Lit(UDT->BaseType))
                       : QStringLiteral("exec sp_addtype N'%1', '%2(%3)'")
                             .arg(Lit(UDT->ReadName()), Lit(UDT->BaseType), Lit(UDT->Size()));
    Text += UDT->Nullable ? QStringLiteral(", 'NULL'") : QStringLiteral(", 'NOT NULL'");
    Text += QStringLiteral(", N'%1'").arg(Lit(MapValue(UDT->ReadOwner(), true)));
    AddRow(Text, ClearEndingCRLF, false, false);
    // Reset after the type statement, so that the count raised by AddBindingRow starts with the
    // bindings.
    LastRowsAdded = 0;
    // Switched only once the type itself is written; from here on, scripter mode puts the bindings
    // in the post section.
    if (GenScriptMode == gsmScripter) CurrentSetMode = ttPost;
    if (GenScriptAs != 2006 && GenScriptAs != 2013) AddDefaultsAndRules(UDT);
    DescribeTypeDependents(UDT);
    return true;
}

void TSQLSvrUDTScript::AddDefaultsAndRules(TUDT* UDT) {
    if (!UDT || !BindingsWanted()) return;
    bool DefaultWritten = false;
    if (!UDT->ReadDefaultName().isEmpty()) {
        if (ShowHints) AddStr(QStringLiteral("-- Legacy Defaults and Rules"));
        DoShowPrint(QStringLiteral("Legacy default binding %1%2")
                        .arg(OwnerDot(UDT->ReadDefaultOwner()), UDT->ReadDefaultName()),
                    false);
        // The default's name is quoted as an identifier first and then passed through Lit for the
        // surrounding string, while the type goes in by bare name. With futureonly, existing
        // columns of the type keep their current default.
        AddBindingRow(QStringLiteral("exec sp_bindefault N'%1%2', N'%3', futureonly")
                          .arg(Lit(MapOwner(UDT->ReadDefaultOwner(), true, false, false)),
                               Lit(QuoteName(UDT->ReadDefaultName())), Lit(UDT->ReadName())));
        DefaultWritten = true;
    }
    if (!UDT->RuleName.isEmpty()) {
        // A type with both bindings gets the single heading written above; this one appears only
        // when the rule stands alone.
        if (ShowHints && !DefaultWritten) AddStr(QStringLiteral("-- Legacy Rules"));
        DoShowPrint(QStringLiteral("Legacy rule binding %1%2").arg(OwnerDot(UDT->RuleOwner), UDT->RuleName), false);
        AddBindingRow(QStringLiteral("exec sp_bindrule N'%1%2', N'%3', futureonly")
                          .arg(Lit(MapOwner(UDT->RuleOwner, true, false, false)), Lit(QuoteName(UDT->RuleName)),
                               Lit(UDT->ReadName())));
    }
}

// Owner and name are used as stored, without MapOwner. For type Phone of owner dbo, GenScriptAs
// 2000 gives N'Phone' and other targets give N'dbo.Phone', futureonly. Without futureonly,
// existing columns of the type that still carry the binding lose it too.
void TSQLSvrUDTScript::RemoveDefaultsAndRules(TUDT* UDT, bool) {
    if (!UDT || !BindingsWanted()) return;
    const QString Name = Lit(UDT->ReadName());
    const QString Owner = Lit(UDT->ReadOwner());
    if (!UDT->ReadDefaultName().isEmpty()) {
        if (GenScriptMode == gsmScripter)
            DoShowPrint(QStringLiteral("Unbinding Default for %1%2").arg(UDT->ReadOwner(), UDT->ReadName()), true);
        AddStr(GenScriptAs == 2000 ? QStringLiteral("exec sp_unbindefault N'%1'").arg(Name)
                                   : QStringLiteral("exec sp_unbindefault N'%1.%2', futureonly").arg(Owner, Name),
               teGO);
    }
    if (!UDT->RuleName.isEmpty()) {
        DoShowPrint(QStringLiteral("Unbinding Rule for %1%2").arg(UDT->ReadOwner(), UDT->ReadName()), true);
        AddStr(GenScriptAs == 2000 ? QStringLiteral("exec sp_unbindrule N'%1'").arg(Name)
                                   : QStringLiteral("exec sp_unbindrule N'%1.%2', futureonly").arg(Owner, Name),
               teGO);
    }
}

bool TSQLSvrUDTScript::DescribeDrop(TBasicObject*) {
    ClearAllScript();
    auto* UDT = dynamic_cast<TUDT*>(FScriptObject);
    if (!UDT) return false;
    DoShowPrint(QStringLiteral("Dropping User Defined Type %1").arg(UDT->ReadName()), true);
    AddStr(QStringLiteral("exec sp_droptype N'%1'").arg(Lit(UDT->ReadName())), teGO);
    return true;
}

// Appends to the caller's list without clearing it. A type with a display name, a default and a
// rule adds three entries; an object that is not a type adds none and still returns true.
bool TSQLSvrUDTScript::GetDependentItems(QStringList& ADependList, bool) {
    auto* UDT = dynamic_cast<TUDT*>(FScriptObject);
    if (!UDT) return true;
    if (!UDT->DisplayName().isEmpty()) ADependList << UDT->DisplayName();
    if (!UDT->ReadDefaultName().isEmpty()) ADependList << OwnerDot(UDT->ReadDefaultOwner()) + UDT->ReadDefaultName();
    if (!UDT->RuleName.isEmpty()) ADependList << OwnerDot(UDT->RuleOwner) + UDT->RuleName;
    return true;
}

// ---- 2005 and later

bool TSQLSvr2005UDTScript::Describe() {
    ClearAllScript();
    auto* UDT = dynamic_cast<TUDT*>(FScriptObject);
    if (!UDT) return false;
    // Must be set before either call to Describe_AlterAuth below, which takes the type from this
    // field and not from a parameter.
    FUDT = UDT;
    const QString Guard = DescribeIfExists(ScriptObjectName(UDT), true, 4, QString());
    if (UDT->UDTType == utCLRType) {
        if (ShowHints) AddStr(QStringLiteral("-- User Defined CLR Type"));
        DoShowPrint(QStringLiteral("%1 CLR Type").arg(UDT->DisplayName()), false);
        // The guard carries no batch end, because an IF and the statement it governs must stand in
        // the same batch.
        if (!Guard.isEmpty()) AddStr(Guard);
        AddStr(QStringLiteral("CREATE TYPE %1").arg(ScriptObjectName(UDT)));
        // Completes the CREATE TYPE begun on the line before, so only this second half ends the
        // batch.
        AddStr(QStringLiteral("EXTERNAL NAME %1.%2").arg(QuoteName(UDT->Assembly), QuoteName(UDT->AssemblyClass)),
               teGO);
        Describe_AlterAuth();
        DescribeTypeDependents(UDT);
        return true;
    }
    if (ShowHints) AddStr(QStringLiteral("-- User Defined Type"));
    DoShowPrint(QStringLiteral("%1 User Defined Type").arg(UDT->DisplayName()), false);
    QString Text = Guard.isEmpty() ? QString() : Guard + CRLF;
    Text += QStringLiteral("CREATE TYPE %1 FROM %2").arg(ScriptObjectName(UDT), QuoteName(UDT->BaseType));
    // A stored size of -1 stands for max: nvarchar with -1 ends in (max), decimal with 10,2 ends
    // in (10,2), and an empty size adds nothing.
    if (UDT->Size() == QLatin1String("-1"))
        Text += QStringLiteral("(max)");
    else if (!UDT->Size().isEmpty())
        Text += u'(' + UDT->Size() + u')';
    Text += UDT->Nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL");
    AddStr(Text, teGO);
    Describe_AlterAuth();
    LastRowsAdded = 0;
    if (GenScriptMode == gsmScripter) CurrentSetMode = ttPost;
    // The value 2013 passes this test, but BindingsWanted still turns it down inside
    // AddDefaultsAndRules.
    if (GenScriptAs != 2006) AddDefaultsAndRules(UDT);
    DescribeTypeDependents(UDT);
    return true;
}

void TSQLSvr2005UDTScript::AddDefaultsAndRules(TUDT* UDT) {
    if (!UDT || !BindingsWanted()) return;
    // Unlike the base version, the type is named together with its mapped owner, and the joined
    // name goes through Lit as a whole.
    const QString TypeName = Lit(OwnerDot(UDT->ReadOwner()) + UDT->ReadName());
    bool DefaultWritten = false;
    if (!UDT->ReadDefaultName().isEmpty()) {
        if (ShowHints) AddStr(QStringLiteral("-- Legacy Defaults and Rules"));
        AddBindingRow(QStringLiteral("exec sp_bindefault N'%1%2', N'%3', futureonly")
                          .arg(Lit(MapOwner(UDT->ReadDefaultOwner(), true, false, false)),
                               Lit(QuoteName(UDT->ReadDefaultName())), TypeName));
        DefaultWritten = true;
    }
    if (!UDT->RuleName.isEmpty()) {
        if (ShowHints && !DefaultWritten) AddStr(QStringLiteral("-- Legacy Rules"));
        AddBindingRow(
            QStringLiteral("exec sp_bindrule N'%1%2', N'%3', futureonly")
                .arg(Lit(MapOwner(UDT->RuleOwner, true, false, false)), Lit(QuoteName(UDT->RuleName)), TypeName));
    }
}

bool TSQLSvr2005UDTScript::DescribeDrop(TBasicObject*) {
    ClearAllScript();
    auto* UDT = dynamic_cast<TUDT*>(FScriptObject);
    if (!UDT) return false;
    // Stays in scope until the method returns, so the message, the guard and the DROP are all
    // built while it is active.
    TOwnerOverride Override(*this);
    DoShowPrint(QStringLiteral("Dropping User Defined Type %1").arg(PrintObjectName(UDT)), true);
    const QString Guard = DescribeIfExists(ScriptObjectName(UDT), false, 4, QString());
    if (!Guard.isEmpty()) AddStr(Guard);
    AddStr(QStringLiteral("DROP TYPE %1").arg(StoredObjectName(UDT)), teGO);
    return true;
}

// Adds the statement to the script and also returns it, without the batch end. The result is
// empty, and nothing is written, when there is no type, no principal, or authorization is ignored.
// Missing compare options also suppress it, whereas BindingsWanted treats missing options as
// consent.
QString TSQLSvr2005UDTScript::Describe_AlterAuth() {
    const TSQLSvrCompareOptions* C = SQLCompareOpts(FOptions);
    if (!FScriptObject || !FUDT || !C || C->IgnoreAuthorization() || FUDT->Principal.isEmpty()) return QString();
    if (ShowHints) AddStr(QStringLiteral("-- Alter Authorization"));
    DoShowPrint(QStringLiteral("Alter %1 Type Authorization").arg(FUDT->DisplayName()), true);
    const QString Guard = DescribeIfExists(ScriptObjectName(FUDT), false, 4, QString());
    QString Text = Guard.isEmpty() ? QString() : Guard + CRLF;
    // The type:: prefix is required, since ALTER AUTHORIZATION otherwise looks the name up as an
    // object. The principal is mapped before it is quoted, so the mapping sees the plain name.
    Text += QStringLiteral("ALTER AUTHORIZATION ON type::%1%2 TO %3")
                .arg(MapOwner(FUDT->ReadOwner(), true, false, false), QuoteName(FUDT->ReadName()),
                     QuoteName(MapValue(FUDT->Principal, true)));
    AddStr(Text, teGO);
    return Text;
}
