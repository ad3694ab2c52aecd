/*
 * Writes calls of sp_addextendedproperty, sp_updateextendedproperty and sp_dropextendedproperty
 * for tables, columns and lists of properties. AddStatement and DescribeDrop each build one call
 * and fill ECVals on the way; in scripter mode ExistenceTest then reads ECVals to put a guard in
 * front. The other Describe methods choose which properties take part. The TSQLSvrScript methods
 * at the end let other writers emit property text: they create a short-lived property writer with
 * the caller's settings, run it and take over its lines with AddAllStrs.
 */
#include "sqlserver/script/sql_property_script.h"

#include "core/base/sql_literals.h"
#include "core/model/base_table.h"
#include "core/model/permission.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "sqlserver/script/sql_object_support.h"

#include <memory>

using namespace SqlObjectText;

namespace {

QString Doubled(const QString& Value) {
    return Lit(Value);
}

// The value as the procedures take it, by the value's SQL type.
QString ValueText(const TExtendedProperty* P) {
    const QString Type = P->PropValueDT.toLower();
    const QString Value = P->PropValue.toString();
    static const QStringList Quoted = {
        QStringLiteral("varchar"), QStringLiteral("datetime"),      QStringLiteral("datetime2"), QStringLiteral("date"),
        QStringLiteral("time"),    QStringLiteral("smalldatetime"), QStringLiteral("char")};
    if (Quoted.contains(Type)) return u'\'' + Doubled(Value) + u'\'';
    if (Type == QLatin1String("nvarchar") || Type == QLatin1String("nchar"))
        return QStringLiteral("N'") + Doubled(Value) + u'\'';
    if (Type == QLatin1String("int") || Type == QLatin1String("bigint") || Type == QLatin1String("float")) return Value;
    // A type outside the lists above is written bare if its text parses as a number: a decimal
    // 12.50 goes out as 12.50, without quotes.
    bool Numeric = false;
    Value.toDouble(&Numeric);
    return Numeric ? Value : QString();
}

} // namespace

bool TSQLSvrPropertyScript::Describe() {
    if (!Want_ExtProperties()) return true;
    // A column gets only its own properties. Any other object is taken for a table, and
    // DescribeTable returns false if it is not one.
    if (dynamic_cast<TSQLBaseColumn*>(FScriptObject)) return DescribeColumnProperty();
    return DescribeTable();
}

bool TSQLSvrPropertyScript::DescribeTable() {
    if (!Want_ExtProperties()) return true;
    auto* Table = dynamic_cast<TBaseTable*>(FScriptObject);
    if (!Table) return false;
    // The table's list also holds the properties of its columns, told apart by OwnerName, so those
    // are written here too. DescribeColumnProperty reads the same list and filters it.
    if (TBaseList* List = Table->Properties())
        for (TPersistent* Item : *List) {
            const auto* P = dynamic_cast<const TExtendedProperty*>(Item);
            if (!P || (IgnoreFKs && P->ForeignKey)) continue;
            WriteOne(P, false);
        }
    return true;
}

bool TSQLSvrPropertyScript::DescribeColumnProperty() {
    if (!Want_ExtProperties()) return true;
    auto* Column = dynamic_cast<TSQLBaseColumn*>(FScriptObject);
    if (!Column) return false;
    // A column outside a table, or in a table without a property list, has nothing to write; that
    // counts as success.
    if (!Column->InTable || !Column->InTable->Properties()) return true;
    for (TPersistent* Item : *Column->InTable->Properties()) {
        const auto* P = dynamic_cast<const TExtendedProperty*>(Item);
        if (!P || P->OwnerName != Column->ColName || (IgnoreFKs && P->ForeignKey)) continue;
        WriteOne(P, false);
    }
    return true;
}

bool TSQLSvrPropertyScript::DescribeAny(TBaseList* PropList) {
    if (!Want_ExtProperties()) return true;
    // A missing or empty list returns false, meaning that nothing was written. The wrappers at the
    // end of the file ignore that result.
    if (!PropList || PropList->Count() == 0) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Extended Properties"));
    DoShowPrint(QStringLiteral("Extended Property"), false);
    for (TPersistent* Item : *PropList) {
        const auto* P = dynamic_cast<const TExtendedProperty*>(Item);
        // Foreign key properties are left out here whatever IgnoreFKs says, unlike in
        // DescribeTable.
        if (!P || P->ForeignKey) continue;
        // The PRINT above speaks for the whole list, so each statement is built with NoPrint true.
        if (WithExecute)
            AddStr(AddStatement(P, true), teGO);
        else
            AddStr(P->PropValue.toString(), teGO);
    }
    return true;
}

bool TSQLSvrPropertyScript::DescribeAnyDrop(TBaseList* PropList) {
    if (!Want_ExtProperties()) return true;
    if (!PropList || PropList->Count() == 0) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Extended Properties"));
    DoShowPrint(QStringLiteral("Dropping Extended Property"), true);
    for (TPersistent* Item : *PropList)
        if (auto* P = dynamic_cast<TExtendedProperty*>(Item)) DescribeDrop(P, true);
    return true;
}

bool TSQLSvrPropertyScript::DescribeProp(TBasicObject* Prop) {
    if (const auto* P = dynamic_cast<const TExtendedProperty*>(Prop); P && Want_ExtProperties()) WriteOne(P, false);
    return true;
}

void TSQLSvrPropertyScript::WriteOne(const TExtendedProperty* P, bool NoPrint) {
    if (WithExecute)
        AddStr(AddStatement(P, NoPrint), teGO);
    else
        AddStr(P->PropValue.toString(), teNo);
}

QString TSQLSvrPropertyScript::ForText(const TExtendedProperty* P) const {
    if (!P->OwnerName.isEmpty()) return QStringLiteral(" for ") + Doubled(MapValue(P->OwnerName, true));
    if (!P->Parent.isEmpty()) return QStringLiteral(" for ") + Doubled(P->Parent);
    return QString();
}

QString TSQLSvrPropertyScript::AddStatement(const TExtendedProperty* P, bool NoPrint) {
    // The statements of one writer share ECVals. Without the clearing, a property that has no
    // parent would be tested with the parent of the one before it.
    for (QString& V : ECVals)
        V.clear();
    if (!NoPrint) DoShowPrint(QStringLiteral("Extended Property") + ForText(P), false);
    // Verb and guard go together: in scripter mode an update runs under IF EXISTS and an add under
    // IF NOT EXISTS. SQL Server raises an error for updating a property that is missing or adding
    // one that is there.
    const QString Verb = QStringLiteral("exec ") + (AsAlter ? QStringLiteral("sp_updateextendedproperty")
                                                            : QStringLiteral("sp_addextendedproperty"));
    QString Text = QStringLiteral("%1 N'%2', %3").arg(Verb, Doubled(P->PropName), ValueText(P));
    ECVals[0] = QStringLiteral("N'") + Doubled(P->PropName) + u'\'';
    if (!P->ParentOwner.isEmpty()) {
        const bool AsUser = GenScriptAs == 2000 && GenScriptMode != gsmCompare;
        Text += (AsUser ? QStringLiteral(", N'User', N'") : QStringLiteral(", N'Schema', N'")) +
                Doubled(MapValue(P->ParentOwner, false)) + u'\'';
        ECVals[1] = QStringLiteral("'Schema'");
        ECVals[2] = QStringLiteral("N'") + Doubled(MapValue(P->ParentOwner, true)) + u'\'';
    }
    if (!P->Parent.isEmpty()) {
        Text += QStringLiteral(", '%1', N'%2'").arg(P->ParentType, Doubled(P->Parent));
        ECVals[3] = u'\'' + P->ParentType + u'\'';
        ECVals[4] = QStringLiteral("N'") + Doubled(P->Parent) + u'\'';
    }
    if (!P->OwnerName.isEmpty()) {
        Text += QStringLiteral(", '%1', N'%2'").arg(P->OwnerType, Doubled(MapValue(P->OwnerName, false)));
        ECVals[5] = u'\'' + P->OwnerType + u'\'';
        ECVals[6] = QStringLiteral("N'") + Doubled(P->OwnerName) + u'\'';
    }
    // This has to come last, since the guard is built from the ECVals entries set above.
    if (GenScriptMode == gsmScripter) Text = ExistenceTest(AsAlter) + CRLF + Text;
    return Text;
}

// Builds the drop call along the lines of AddStatement, with two differences: the names go in as
// stored, without MapValue, and the statement is added to the script here instead of being
// returned. A null item counts as done.
bool TSQLSvrPropertyScript::DescribeDrop(TExtendedProperty* PItem, bool NoPrint) {
    if (!PItem || !Want_ExtProperties()) return true;
    for (QString& V : ECVals)
        V.clear();
    if (!NoPrint) DoShowPrint(QStringLiteral("Dropping Extended Property") + ForText(PItem), true);
    QString Text = QStringLiteral("exec sp_dropextendedproperty N'") + Doubled(PItem->PropName) + u'\'';
    ECVals[0] = QStringLiteral("N'") + Doubled(PItem->PropName) + u'\'';
    if (!PItem->ParentOwner.isEmpty()) {
        const bool AsUser = GenScriptAs == 2000 && GenScriptMode != gsmCompare;
        Text += (AsUser ? QStringLiteral(", 'User', N'") : QStringLiteral(", 'Schema', N'")) +
                Doubled(PItem->ParentOwner) + u'\'';
        ECVals[1] = QStringLiteral("'Schema'");
        ECVals[2] = QStringLiteral("N'") + Doubled(PItem->ParentOwner) + u'\'';
    }
    if (!PItem->Parent.isEmpty()) {
        Text += QStringLiteral(", '%1', N'%2'").arg(PItem->ParentType, Doubled(PItem->Parent));
        ECVals[3] = u'\'' + PItem->ParentType + u'\'';
        ECVals[4] = QStringLiteral("N'") + Doubled(PItem->Parent) + u'\'';
    }
    if (!PItem->OwnerName.isEmpty()) {
        Text += QStringLiteral(", '%1', N'%2'").arg(PItem->OwnerType, Doubled(PItem->OwnerName));
        ECVals[5] = u'\'' + PItem->OwnerType + u'\'';
        ECVals[6] = QStringLiteral("N'") + Doubled(PItem->OwnerName) + u'\'';
    }
    if (GenScriptMode == gsmScripter) Text = ExistenceTest(true) + CRLF + Text;
    AddStr(Text, teGO);
    return true;
}

QString TSQLSvrPropertyScript::ExistenceTest(bool Exists) const {
    // Without a level-1 pair the level-2 pair takes its place.
    static const int Order[] = {0, 1, 2, 3, 4, 5, 6};
    static const int Swapped[] = {0, 1, 2, 5, 6, 3, 4};
    // Take a property Note on schema dbo with no parent, but with the owner pair 'TRIGGER' and
    // N'Audit'. Swapped moves entries 5 and 6 forward, which gives
    // N'Note','Schema',N'dbo','TRIGGER',N'Audit',NULL,NULL. The function expects level 1 to be
    // filled before level 2.
    const int* Use = ECVals[3].isEmpty() && ECVals[4].isEmpty() ? Swapped : Order;
    QStringList Args;
    for (int I = 0; I < 7; ++I)
        Args << (ECVals[Use[I]].isEmpty() ? QStringLiteral("NULL") : ECVals[Use[I]]);
    return (Exists ? QStringLiteral("IF EXISTS (SELECT 1 FROM fn_listextendedproperty(")
                   : QStringLiteral("IF NOT EXISTS (SELECT 1 FROM fn_listextendedproperty(")) +
           Args.join(u',') + QStringLiteral("))");
}

// ---- the writer base's property texts

namespace {

// A property writer for Origin's object with Origin's settings.
std::unique_ptr<TSQLSvrPropertyScript> PropertyWriterFor(TSQLSvrScript& Origin) {
    auto Writer = std::make_unique<TSQLSvrPropertyScript>(Origin.ReadSchema(), Origin.ScriptMgr(), Origin.MapList(),
                                                          Origin.ReadScriptObject(), Origin.ReadTargetSchema());
    // WriteOptions comes before SetItems: it loads brackets and other settings from the options,
    // and SetItems then replaces them with what Origin uses at the moment. In the other order,
    // changes made on Origin itself would be lost.
    Writer->WriteOptions(Origin.Options());
    Writer->SetItems(&Origin);
    Writer->WithExecute = true;
    return Writer;
}

} // namespace

bool TSQLSvrScript::DescribeExtendedProperties(TBaseList* PropList) {
    if (!Want_ExtProperties()) return true;
    auto Writer = PropertyWriterFor(*this);
    Writer->DescribeAny(PropList);
    AddAllStrs(Writer.get(), true, false);
    return true;
}

bool TSQLSvrScript::DescribeExtendedProperty(TExtendedProperty* Prop) {
    if (!Want_ExtProperties()) return true;
    auto Writer = PropertyWriterFor(*this);
    Writer->DescribeProp(Prop);
    AddAllStrs(Writer.get(), true, false);
    return true;
}

bool TSQLSvrScript::DescribeDropExtendedProperty(TExtendedProperty* Prop) {
    if (!Want_ExtProperties()) return true;
    auto Writer = PropertyWriterFor(*this);
    // The caller's set mode is carried over before any text is produced, so that the drop is
    // written under that same mode.
    Writer->CurrentSetMode = CurrentSetMode;
    Writer->DescribeDrop(Prop, false);
    AddAllStrs(Writer.get(), true, false);
    return true;
}

bool TSQLSvrScript::DescribeDropExtProperties(TBaseList* PropList) {
    // Want_ExtProperties is not tested here because DescribeAnyDrop tests it; with properties
    // unwanted it adds no lines.
    auto Writer = PropertyWriterFor(*this);
    Writer->DescribeAnyDrop(PropList);
    AddAllStrs(Writer.get(), true, false);
    return true;
}
