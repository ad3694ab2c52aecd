// The 7.0/2000 check constraints, default constraints, computed-column texts, defaults and rules.

#include "sqlserver/load/sql_load.h"

#include "core/base/errors.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_schema.h"

namespace {

// Where Qt treats an ampersand as a shortcut marker, the doubled one is shown as a single
// character.
const QString KProgress = QStringLiteral("Loading Check Constraints, Defaults && Rules");

// One object's text: syscomments keeps a long text in pieces, which are joined here before it is filed.
struct TTextObject {
    int ID = 0;
    QString Name;
    // Kept beside Name because an empty string alone cannot tell a null column from an empty one;
    // Checked turns the flag back into a null.
    bool NameNull = false;
    QString Owner;
    bool OwnerNull = false;
    // For a computed-column text this is the table's own ID, for a constraint its parent table,
    // and 0 for a stand-alone default or rule.
    int ParentID = 0;
    // For a computed-column text, the position of the column, matched against ColPos.
    int Number = 0;
    QString Text;
    bool TextNull = false;
    bool NotTrusted = false;
    bool NotReplicated = false;
    bool Disabled = false;
    // 1 for a stand-alone default or rule, 0 for what belongs to a table. The query sorts by it
    // first, which separates phase 1 from phase 2.
    int TypeOrder = 0;
    QString XType;
    bool System = false;
};

// Returns the first match in list order, or null if no column fits; entries that are not a TColumn
// are skipped.
TColumn* ColumnWhere(TBaseTable* Table, const std::function<bool(const TColumn&)>& Match) {
    for (TPersistent* Item : *Table->Columns())
        if (auto* Col = dynamic_cast<TColumn*>(Item); Col && Match(*Col)) return Col;
    return nullptr;
}

} // namespace

// One query delivers all the texts, and three phases file them. Tables and their columns must
// already be loaded, since texts are attached by table ID, ColPos and DefaultID. Phase 3 has to
// come last, because it looks up the defaults and rules that phase 2 adds.
bool TSQLLoad::FetchConstraints() {
    return RunFamilyFrame(1912, QString(), QStringLiteral("Contstraints, Defaults, Rules"), [this] {
        auto* S = dynamic_cast<TSQLSvrBaseSchema*>(Schema());
        if (!S) throw EZelvoError(QStringLiteral("The schema is not a SQL Server schema"));
        const bool System = LoadSystemDatabases();
        const QString Tables = System ? QStringLiteral("'U', 'S'") : QStringLiteral("'U'");
        const QString DefRule = QStringLiteral("'D','R'");
        // An unfinished OBJECTPROPERTY call on the owning table: the row itself for a table,
        // otherwise its parent. Each use adds the property name and the closing bracket, for
        // example 'IsTable') = 1.
        const QString Parent = QStringLiteral("OBJECTPROPERTY(Case When sysobjects.xtype in (") + Tables +
                               QStringLiteral(") Then sysobjects.id Else sysobjects.parent_obj End, ");
        // ReadObject reads these columns by position, from id at 0 to systemobject at 11, so a
        // column added or moved here changes the numbers there.
        QStringList Lines{
            QStringLiteral("Select sysobjects.id, sysobjects.name as objectname, User_Name(sysobjects.uid) as owner,"),
            QStringLiteral("Case When sysobjects.xtype in (") + Tables +
                QStringLiteral(") Then sysobjects.id Else sysobjects.parent_obj End as parentid,"),
            QStringLiteral("syscomments.number, syscomments.text,"),
            QStringLiteral("OBJECTPROPERTY(sysobjects.id, 'CnstIsNotTrusted') as NotTrusted,"),
            QStringLiteral("OBJECTPROPERTY(sysobjects.id, 'CnstIsNotRepl') as NotReplicated,"),
            QStringLiteral("OBJECTPROPERTY(sysobjects.id, 'CnstIsDisabled') as Disabled,"),
            QStringLiteral("Case When sysobjects.xtype in (") + DefRule +
                QStringLiteral(") And sysobjects.parent_obj = 0 Then 1 Else 0 End as typeorder, xtype,"),
            QStringLiteral("Case When sysobjects.xtype in (") + DefRule +
                QStringLiteral(") And sysobjects.status < 0 Then 1 Else 0 End as systemobject"),
            QStringLiteral("From sysobjects WITH (NOLOCK)"),
            QStringLiteral("Inner Join syscomments WITH (NOLOCK)"),
            QStringLiteral("On syscomments.id = sysobjects.id"),
            QStringLiteral("Where (sysobjects.xtype in (") + DefRule +
                QStringLiteral(") And (sysobjects.parent_obj = 0))"),
            QStringLiteral("Or (") + Parent + QStringLiteral("'IsTable') = 1")};
        // These conditions fall inside the bracket opened after Or, so they restrict only what
        // belongs to a table. Stand-alone system defaults and rules still arrive and are marked
        // through the systemobject column.
        if (!System)
            Lines << QStringLiteral("And ") + Parent + QStringLiteral("'IsMSShipped') = 0")
                  << QStringLiteral("And ") + Parent + QStringLiteral("'IsSystemTable') = 0");
        Lines << QStringLiteral("And ") + Parent + QStringLiteral("'TableIsFake') = 0")
              << QStringLiteral("And sysobjects.xtype in (") + Tables + QStringLiteral(", 'C', ") + DefRule +
                     QStringLiteral("))")
              // The pieces of one text follow each other in order, so they are joined before the object is filed.
              << QStringLiteral("Order by typeorder, parentid, sysobjects.id, syscomments.number, syscomments.colid");
        TDbQuery* Query = OpenQ(Lines);

        // Reads the object at the current row, joining the pieces of its text; Q is left at the next object.
        const auto ReadObject = [&] {
            TTextObject O;
            O.ID = ColInt(0);
            O.NameNull = Query->Field(1).IsNull();
            O.Name = ColText(1);
            O.OwnerNull = Query->Field(2).IsNull();
            O.Owner = ColText(2);
            O.ParentID = ColInt(3);
            O.Number = ColInt(4);
            // Taken from the first piece only; the loop below adds later pieces without changing
            // the flag.
            O.TextNull = Query->Field(5).IsNull();
            O.Text = ColText(5);
            O.NotTrusted = ColInt(6) == 1;
            O.NotReplicated = ColInt(7) == 1;
            O.Disabled = ColInt(8) == 1;
            O.TypeOrder = ColInt(9);
            O.XType = ColText(10).trimmed();
            O.System = ColInt(11) == 1;
            // Number is part of the key because all computed columns of a table share the table's
            // ID. Rows (100, 3, "a"), (100, 3, "b"), (100, 5, "c") give "ab" for column 3, and the
            // next call gives "c" for column 5.
            for (Query->Next(); !Query->Eof() && ColInt(0) == O.ID && ColInt(4) == O.Number; Query->Next())
                O.Text += ColText(5);
            return O;
        };
        const auto Checked = [this](bool IsNull, const QString& Value, const QString& Msg) {
            return NullCheck(IsNull ? QVariant() : QVariant(Value), QString(), esBad, Msg).toString();
        };

        TBaseList* TableList = S->Tables();
        // Have says that O holds an object not yet filed, not that the query has more rows. The
        // cursor is already one object ahead, so the last object is still handled when the query
        // is at its end.
        bool Have = !Query->Eof();
        TTextObject O;
        if (Have) O = ReadObject();
        const auto Advance = [&] {
            Have = !Query->Eof();
            if (Have) O = ReadObject();
        };

        // Phase 1: what belongs to a table, in step with the id-ordered tables.
        for (int I = 0; I < TableList->Count(); ++I) {
            if (I % 10 == 0 && CancelProcess(KProgress, I, TableList->Count())) return false;
            if (!Have) break;
            auto* Table = TableList->Item<TBaseTable>(I);
            if (!Table) throw EZelvoError(QStringLiteral("The table list holds an object that is not a table"));
            const QString TableName = Table->ReadName();
            // Passes over objects of tables that are not in the list: with tables 100 and 300, an
            // object with parent 200 is dropped when 300 comes up. This needs the tables in
            // ascending ID order. The TypeOrder test protects the stand-alone objects, whose
            // parent 0 is below any table ID and which phase 2 still needs.
            while (Have && O.ParentID < Table->ID && O.TypeOrder == 0)
                Advance();
            // Advance sits in the loop header, so the continue for an unmatched default also moves
            // on to the next object.
            for (; Have && O.ParentID == Table->ID; Advance()) {
                if (O.XType == QLatin1String("U") || O.XType == QLatin1String("S")) {
                    if (TColumn* Col = ColumnWhere(Table, [&](const TColumn& C) { return C.ColPos == O.Number; }))
                        Col->ComputedValue =
                            Checked(O.TextNull, O.Text,
                                    QStringLiteral("Computed Value is Null for Constraint in Table %1").arg(TableName));
                } else if (O.XType == QLatin1String("D")) {
                    // A default of a column that was not loaded is passed over.
                    TColumn* Col = ColumnWhere(Table, [&](const TColumn& C) { return C.DefaultID == O.ID; });
                    if (!Col) continue;
                    // The name is written first because the messages for the owner and the value
                    // below quote it.
                    Col->WriteDefaultName(
                        Checked(O.NameNull, O.Name,
                                QStringLiteral("Default Name is Null for Default in Table %1").arg(TableName)));
                    const QString DefaultName = Col->ForceDefaultName();
                    Col->WriteDefaultOwner(Checked(O.OwnerNull, O.Owner,
                                                   QStringLiteral("Default Owner is Null for Default %1 in Table %2")
                                                       .arg(DefaultName, TableName)));
                    Col->DefaultValue = Checked(
                        O.TextNull, O.Text,
                        QStringLiteral("Default Value is Null for Default %1 in Table %2").arg(DefaultName, TableName));
                } else {
                    // Whatever is not U, S or D is filed as a check constraint.
                    auto Check = std::make_unique<TSQL2000Constraint>();
                    Check->InTable = Table;
                    Check->ConstraintName =
                        Checked(O.NameNull, O.Name,
                                QStringLiteral("Constraint Name is Null for Constraint in Table %1").arg(TableName));
                    Check->ConstraintType = ctCheck;
                    // A check constraint has no index behind it, so the index settings get neutral
                    // values.
                    Check->IsClustered = false;
                    Check->FillFactor = 0;
                    Check->SetConstraintGroup(QString());
                    Check->CheckClause = Checked(O.TextNull, O.Text,
                                                 QStringLiteral("Check Clause is Null for Constraint %1 in Table %2")
                                                     .arg(Check->ConstraintName, TableName));
                    Check->NotTrusted = O.NotTrusted;
                    Check->NotReplicated = O.NotReplicated;
                    Check->Disabled = O.Disabled;
                    Table->CheckConstraints()->Add(Check.release());
                }
            }
            // Parent 0 means that the stand-alone objects have been reached. They sort last, so no
            // later table can have anything left to match.
            if (!Have || O.ParentID == 0) break;
        }

        // Phase 2: the stand-alone defaults and rules.
        for (int Counter = TableList->Count(); Have; Advance()) {
            // Objects of tables beyond the last loaded one can still be waiting here; they have
            // type order 0 and are passed over.
            if (O.TypeOrder < 1) continue;
            if (Counter % 10 == 0 && CancelProcess(KProgress, Counter, TableList->Count())) return false;
            ++Counter;
            if (O.ParentID != 0) continue;
            const bool IsDefault = O.XType == QLatin1String("D");
            std::unique_ptr<TSQLDefinition> Object;
            if (IsDefault)
                Object = std::make_unique<TSQLDefault>();
            else
                Object = std::make_unique<TSQLRule>();
            const QString Kind = IsDefault ? QStringLiteral("Default") : QStringLiteral("Rule");
            Object->ID = O.ID;
            // The name goes in before the owner and the definition, whose messages read it back.
            Object->WriteName(Checked(O.NameNull, O.Name,
                                      IsDefault ? QStringLiteral("Name is Null for a Default ")
                                                : QStringLiteral("Name is Null for a Rule  ")));
            Object->WriteOwner(Checked(O.OwnerNull, O.Owner,
                                       QStringLiteral("Owner is Null for %1 %2 ").arg(Kind, Object->ReadName())));
            Object->Definition = Checked(O.TextNull, O.Text,
                                         QStringLiteral("Definition is Null for %1 %2 ").arg(Kind, Object->ReadName()))
                                     .trimmed();
            Object->SystemObject = O.System;
            (IsDefault ? S->ReadDefaults() : S->ReadRules())->Add(Object.release());
        }

        // Phase 3: columns bound to a stand-alone default or rule name it.
        for (TPersistent* Item : *TableList) {
            auto* Table = dynamic_cast<TBaseTable*>(Item);
            if (!Table) continue;
            for (TPersistent* ColItem : *Table->Columns()) {
                auto* Col = dynamic_cast<TColumn*>(ColItem);
                if (!Col) continue;
                // A default filed in phase 1 has already named its column and must not be
                // overwritten. An ID with no matching stand-alone default leaves the column as it
                // was.
                if (Col->DefaultID > 0 && Col->ForceDefaultName().isEmpty()) {
                    if (TBaseObject* Default = ObjectWithID(S->ReadDefaults(), Col->DefaultID)) {
                        Col->WriteDefaultName(Default->ReadName());
                        Col->WriteDefaultOwner(Default->ReadOwner());
                        // The column receives a reference, not the text of the default: owner dbo
                        // and name zero give [dbo].[zero].
                        Col->DefaultValue = QStringLiteral("[%1].[%2]").arg(Default->ReadOwner(), Default->ReadName());
                    }
                }
                // Rules follow the same pattern, but the column takes only name and owner.
                if (Col->RuleID > 0 && Col->RuleName.isEmpty()) {
                    if (TBaseObject* Rule = ObjectWithID(S->ReadRules(), Col->RuleID)) {
                        Col->RuleName = Rule->ReadName();
                        Col->RuleOwner = Rule->ReadOwner();
                    }
                }
            }
        }
        return true;
    });
}
