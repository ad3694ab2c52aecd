/*
 * Finds what depends on a table column or index, such as keys, defaults, rules, constraints,
 * full-text and computed columns, and queues the steps that drop it and put it back.
 * ScriptColumnDependents is the hub: it calls the index, constraint and computed-column methods,
 * and the last of these calls it back for the columns it drops. The steps go to the script manager
 * through NewScript, so these methods do nothing without FScripter. A second set of methods judges
 * whether column data can be carried over and leaves the value or copy expression in the column's
 * TargetName.
 */
#include "sqlserver/sync/sync_engine.h"

#include "compare/script_environment.h"
#include "compare/script_manager.h"
#include "core/base/errors.h"
#include "core/base/shared_routines.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/permission.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_rules.h"
#include "schema/sqlserver/sqlserver_table.h"

#include <QDateTime>

namespace {

// The lists begin and end with a comma and the type is wrapped in commas too, so int does not
// match inside bigint. The search is case-sensitive: types must come in lower case.
bool InList(const char* List, const QString& Type) {
    return QString::fromLatin1(List).contains(u',' + Type + u',');
}

constexpr const char* NumberTypes = ",tinyint,smallint,int,bit,bigint,decimal,float,money,numeric,smallmoney,real,";
constexpr const char* IntegerTypes = ",tinyint,smallint,int,bit,bigint,";
constexpr const char* DecimalTypes = ",decimal,float,money,numeric,smallmoney,real,";
constexpr const char* DateTypes = ",date,datetime,datetime2,datetimeoffset,smalldatetime,time,";
constexpr const char* BinaryTypes = ",binary,image,varbinary,";
constexpr const char* CharTypes = ",char,varchar,nchar,nvarchar,";

QString TypeOf(const TColumn* C) {
    return C->BaseType.isEmpty() ? C->DataType() : C->BaseType;
}

// A raw size of -1 marks the (max) form of varchar and nvarchar.
bool IsMaxText(const TColumn* C) {
    const auto* S = As<TSQLColumn>(C);
    return S && S->RawSize() == -1 && InList(",varchar,nvarchar,", TypeOf(C));
}

// Indexes of such tables belong to the table definition and go with it.
bool IndexesInDefinition(const TBaseObject* Table) {
    const auto* T = As<TSQL2008Table>(Table);
    return T && (T->IsMemoryOpt || T->TemporalType == 2);
}

bool IsXMLIndex(const TIndex* I) {
    return As<TSQL2005Index>(I) && (I->IndexType == itPXML || I->IndexType == itXML);
}

// The cast result is used only after IsXMLIndex has confirmed the class, so X is not null there. A
// filled secondary type is what tells a secondary XML index from a primary one.
bool IsSecondaryXML(const TIndex* I) {
    const auto* X = As<TSQL2005Index>(I);
    return IsXMLIndex(I) && !X->XMLSecondaryType.isEmpty();
}

TBasicObject* FirstOf(const TBaseList* L) {
    return L && L->Count() > 0 ? As<TBasicObject>(L->Items(0)) : nullptr;
}

} // namespace

QString TSQLSvr_MakeScriptEngine::LargeTypeList() {
    return QStringLiteral(",text,ntext,image,,timestamp,");
}

// Tells whether existing target data can go into the source's column type. Computed columns hold
// no data to copy and answer false.
bool TSQLSvr_MakeScriptEngine::ColumnTypesCompatible(TColumn* SrcCol, TColumn* TgtCol) {
    if (!SrcCol || !TgtCol || SrcCol->Computed || TgtCol->Computed) return false;
    const QString S = SrcCol->BaseType;
    const QString T = TgtCol->BaseType;
    if (S == T) return true;
    // This test works one way: a decimal source column accepts an int target's values, but an int
    // source column with a decimal target does not pass.
    if (InList(NumberTypes, S) && InList(IntegerTypes, T)) return true;
    for (const char* Family : {DateTypes, DecimalTypes, BinaryTypes, ",text,ntext,", CharTypes})
        if (InList(Family, S) && InList(Family, T)) return true;
    // What is left is a mix of the text and character families, which passes only when one side is
    // a (max) type: varchar(max) with text does, varchar(50) with text does not.
    if (!InList(",varchar,nvarchar,text,ntext,", S) || !InList(",varchar,nvarchar,char,nchar,text,ntext,", T))
        return false;
    return IsMaxText(SrcCol) || IsMaxText(TgtCol);
}

// Besides answering, this clears Keep on a column set or filestream column and raises a warning
// for each of the two flags that is set. Columns below the 2008 class pass at once.
bool TSQLSvr_MakeScriptEngine::ColumnTransferable(TColumn* Col) {
    auto* C = As<TSQL2008Column>(Col);
    if (!C || (!C->IsColumnSet && !C->IsFilestream)) return true;
    C->Keep = false;
    const QString Table = C->InTable ? C->InTable->DisplayName() : QString();
    for (const auto& [Set, Kind] : {std::pair{C->IsColumnSet, "Column Set"}, std::pair{C->IsFilestream, "Filestream"}})
        if (Set)
            AddAlert(esWarning, QStringLiteral("Cannot transfer type"),
                     QStringLiteral("Recreating %1, \"%2\" is of type %3 and cannot be transferred.")
                         .arg(Table, C->ColName, QString::fromLatin1(Kind)));
    return false;
}

// Puts a filler value for the column's type into TargetName and answers whether it may be used.
// Check the answer first: a generated period column gets a text and still answers false.
bool TSQLSvr_MakeScriptEngine::GenerateColumnDefault(TColumn* Col) {
    if (!Col) return false;
    // Lowered because the list search is case-sensitive.
    const QString Type = TypeOf(Col).toLower();
    bool Result = true;
    if (InList(",bigint,bit,decimal,int,smallint,tinyint,money,numeric,smallmoney,float,real,", Type))
        Col->TargetName = QStringLiteral("0");
    else if (InList(",date,datetime,datetime2,smalldatetime,time,", Type))
        // With the T the literal reads alike under every DATEFORMAT; a datetime read "2026-03-14 09:26:53" as
        // year-day-month on a dmy login.
        Col->TargetName = u'\'' + ScriptNow().toString(QStringLiteral("yyyy-MM-dd'T'hh:mm:ss")) + u'\'';
    else if (InList(BinaryTypes, Type))
        Col->TargetName = QStringLiteral("0x0");
    else if (Type == u"hierarchyid")
        Col->TargetName = QStringLiteral("'/'");
    else if (Type == u"geography" || Type == u"geometry") {
        // There is no simple literal for a spatial type, so an old text is removed and the caller
        // is told there is no value.
        Col->TargetName.clear();
        Result = false;
    } else if (Type == u"uniqueidentifier")
        Col->TargetName = QStringLiteral("newid()");
    else
        Col->TargetName = QStringLiteral("''");
    // Generated-always period columns are filled by the server.
    if ((As<TSQL2016Column>(Col) || As<TSQLAzure12Column>(Col)) &&
        (As<TSQL2008Column>(Col)->GenAlwaysType == 1 || As<TSQL2008Column>(Col)->GenAlwaysType == 2))
        return false;
    return Result;
}

// Leaves the expression that reads the old data in SrcCol->TargetName. It names the target's
// column, because the rows come from the existing table, while the type cast to is the source's.
void TSQLSvr_MakeScriptEngine::ColumnCopyExpression(TColumn* SrcCol, TColumn* TgtCol) {
    if (!SrcCol || !TgtCol) return;
    const QString Table = SrcCol->InTable ? SrcCol->InTable->DisplayName() : QString();
    const auto* SX = As<TSQLColumn>(SrcCol);
    const auto* TX = As<TSQLColumn>(TgtCol);
    if (SX && TX && SX->BaseType == u"xml" && TX->BaseType == u"xml" &&
        (SX->CollectionName != TX->CollectionName || SX->CollectionOwner != TX->CollectionOwner)) {
        // Typed XML must be cast to the source's collection. When the source has none, the column
        // name alone is enough.
        if (!SX->CollectionName.isEmpty() && !SX->CollectionOwner.isEmpty()) {
            AddAlert(esWarning, QStringLiteral("Change of XML Schema Collection "),
                     QStringLiteral("Changing XML Schema Collection may cause loss of data or script failure during "
                                    "data import for %1")
                         .arg(Table));
            SrcCol->TargetName = QStringLiteral("CAST(%1 AS [xml] (CONTENT %2.%3))")
                                     .arg(SQLBracketName(TgtCol->ColName), SQLBracketName(SX->CollectionOwner),
                                          SQLBracketName(SX->CollectionName));
            SrcCol->NonScriptState = 3;
        } else {
            SrcCol->TargetName = SQLBracketName(TgtCol->ColName);
        }
        return;
    }
    // A column in this state keeps the TargetName it already has. The XML case above comes first
    // and is not held back by it.
    if (SrcCol->NonScriptState == 99) return;
    // Only a narrower precision, scale or integer part can lose data or fail the copy; a wider one takes the old
    // values as they are.
    if (!SrcCol->Computed && !TgtCol->Computed && InList(DecimalTypes, SrcCol->BaseType) &&
        InList(DecimalTypes, TgtCol->BaseType) &&
        (SrcCol->Precision < TgtCol->Precision || SrcCol->Scale < TgtCol->Scale ||
         SrcCol->Precision - SrcCol->Scale < TgtCol->Precision - TgtCol->Scale)) {
        // Reached when the source is narrower in one respect. From decimal(10,2) to decimal(10,4)
        // the integer part shrinks from 8 digits to 6, so a Price column becomes CAST([Price] AS
        // [decimal] (10,4)); from decimal(10,4) to decimal(12,4) nothing shrinks and the plain
        // name is used. The CAST to float or real has no scale, as those types accept none.
        const QString Type = SrcCol->BaseType;
        if (Type.compare(u"float", Qt::CaseInsensitive) == 0 || Type.compare(u"real", Qt::CaseInsensitive) == 0)
            SrcCol->TargetName = QStringLiteral("CAST(%1 AS [%2])").arg(SQLBracketName(TgtCol->ColName), Type);
        else
            SrcCol->TargetName = QStringLiteral("CAST(%1 AS [%2] (%3,%4))")
                                     .arg(SQLBracketName(TgtCol->ColName), Type)
                                     .arg(SrcCol->Precision)
                                     .arg(SrcCol->Scale);
        AddAlert(esFatal, QStringLiteral("Change of precision "),
                 QStringLiteral("Recreating %1, \"%2\" has a change of precision and any data may be truncated, lost "
                                "or the script may fail.")
                     .arg(Table, TgtCol->ColName));
        SrcCol->NonScriptState = 0;
        return;
    }
    SrcCol->TargetName = SQLBracketName(TgtCol->ColName);
    SrcCol->NonScriptState = 0;
}

// Compares without regard to case, taking numeric as decimal and real as float.
bool TSQLSvr_MakeScriptEngine::DataTypesMatch(const QString& SrcDataType, const QString& SrcBaseType,
                                              const QString& TgtDataType, const QString& TgtBaseType) {
    auto Norm = [](QString V) {
        V = V.toLower();
        if (V == u"numeric") return QStringLiteral("decimal");
        if (V == u"real") return QStringLiteral("float");
        return V;
    };
    auto Match = [&Norm](const QString& A, const QString& B) {
        return A.compare(B, Qt::CaseInsensitive) == 0 || Norm(A) == Norm(B);
    };
    // Base types decide alone when both are known, even if the data types would say otherwise.
    // Data types are the fallback, and with neither pair complete the answer is no match.
    if (!SrcBaseType.isEmpty() && !TgtBaseType.isEmpty()) return Match(SrcBaseType, TgtBaseType);
    if (!SrcDataType.isEmpty() && !TgtDataType.isEmpty()) return Match(SrcDataType, TgtDataType);
    return false;
}

// Queues an unbind and rebind for the table's columns of user-defined type, looking the type up in
// both schemas by owner and name in lower case.
void TSQLSvr_MakeScriptEngine::ScriptTableColumnTypes(TBaseObject* Table) {
    auto* T = As<TBaseTable>(Table);
    if (!T || !FScripter) return;
    try {
        auto Find = [](const TBaseSchema* Schema, const QString& Key) -> TBaseObject* {
            if (!Schema || !Schema->UDTs()) return nullptr;
            for (TPersistent* P : *Schema->UDTs())
                if (auto* U = As<TBaseObject>(P); U && (U->ReadOwner() + u'.' + U->ReadName()).toLower() == Key)
                    return U;
            return nullptr;
        };
        for (TPersistent* P : *T->Columns()) {
            auto* C = As<TColumn>(P);
            if (!C || C->UDTType == -1) continue;
            const QString Key = (C->UDTOwner + u'.' + C->DataType()).toLower();
            // The type must exist in the target to be unbound there. Its source counterpart may be
            // missing, in which case SU is null in the step.
            if (TBaseObject* TU = Find(TargetBase(), Key)) {
                TBaseObject* SU = Find(SourceBase(), Key);
                FScripter->NewScript(SU, SU, TU, TU, tdUnBindUDT, tdReBind, false);
            }
        }
    } catch (const EZelvoError& E) {
        // A type that cannot be looked up keeps its binding; the rest of the script stands.
        LogSkipped("scripting the column types", E);
    }
}

bool TSQLSvr_MakeScriptEngine::KeyReferencesTable(const TForeignKey* Key, const TBaseObject* Table) {
    return Key && Table && Key->RefTableID == Table->ID;
}

// Queues drops for the extended properties whose owner name is the constraint's name, ignoring
// case. No source object is passed, so nothing here puts them back.
void TSQLSvr_MakeScriptEngine::DropConstraintProperties(TBasicObject* Constraint, TBaseObject* Table) {
    auto* T = As<TBaseTable>(Table);
    const auto* C = As<TConstraint>(Constraint);
    if (!T || !C || !FScripter) return;
    for (TPersistent* P : *T->Properties())
        if (auto* E = As<TExtendedProperty>(P); E && E->OwnerName.compare(C->ConstraintName, Qt::CaseInsensitive) == 0)
            FScripter->NewScript(nullptr, nullptr, E, T, tdDropProperty, tdNone, false);
}

// The name is searched in brackets, so a column id is not found in [OrderId]. With AllKeys an
// existing index counts as using the column without a look at its columns.
bool TSQLSvr_MakeScriptEngine::IndexUsesColumn(const TIndex* X, const TColumn* Col, bool AllKeys) const {
    if (!X) return false;
    if (AllKeys) return true;
    const bool Fold = IgnoreObjectNameCase();
    const QString Bracketed = SQLBracketName(LowerCaseIf(Col->ColName, Fold));
    if (LowerCaseIf(X->DisplayColumns(nullptr, true, true), Fold).contains(Bracketed)) return true;
    const auto* X5 = As<TSQL2005Index>(X);
    return X5 && (LowerCaseIf(X5->DisplayIncColumns(), Fold).contains(Bracketed) ||
                  X5->XMLPrimaryIndex == Col->ColName || X5->XMLSecondaryType == Col->ColName);
}

// Queues the steps for what depends on Col, a column of the target. The order is foreign keys,
// default, computed columns, rule, index drops, index creates, full-text index, and constraints
// last. DropOnly leaves out the create half for keys, defaults, rules and constraints.
void TSQLSvr_MakeScriptEngine::ScriptColumnDependents(TColumn* Col, TColumn* OtherCol, TBaseObject* SourceTable,
                                                      TBaseObject* TargetTable, bool AllKeys, bool DropOnly,
                                                      bool IndexesToo, bool KeepBindings, bool SkipConstraints,
                                                      bool KeepPK, bool, bool ComputedToo) {
    if (!Col || !FScripter) return;
    // The column's own table is preferred; TargetTable serves only when the column does not know
    // its table.
    auto* Table = As<TBaseTable>(Col->InTable ? static_cast<TBaseObject*>(Col->InTable) : TargetTable);
    if (!Table) return;
    TScriptManager* M = FScripter.get();
    const bool Fold = IgnoreObjectNameCase();
    const QString Name = LowerCaseIf(Col->ColName, Fold);
    // To put things back, the source's table and column are needed, so missing ones are looked up
    // by name.
    if (!DropOnly) {
        if (!SourceTable)
            if (const TBaseSchema* Source = SourceBase())
                for (TPersistent* P : *Source->Tables())
                    if (auto* S = As<TBaseTable>(P); S && S->DisplayName() == Table->DisplayName()) {
                        SourceTable = S;
                        break;
                    }
        if (!OtherCol)
            if (auto* S = As<TBaseTable>(SourceTable))
                for (TPersistent* P : *S->Columns())
                    if (auto* C = As<TColumn>(P); C && LowerCaseIf(C->ColName, Fold) == Name) OtherCol = C;
        // With no such column in the source there is nothing to bind to again, so the call turns
        // into a pure drop.
        if (!OtherCol) DropOnly = true;
    }
    auto* Src = As<TBaseTable>(SourceTable);
    for (TPersistent* KP : *Table->ForeignKeys()) {
        auto* K = As<TForeignKey>(KP);
        if (!K) continue;
        for (TPersistent* CP : *K->Columns()) {
            const auto* KC = As<TBasicObject>(CP);
            // Without AllKeys a foreign key is touched only if this column is among its columns.
            if (!AllKeys && (!KC || LowerCaseIf(KC->DisplayName(), Fold) != Name)) continue;
            if (DropOnly)
                M->NewScript(nullptr, SourceTable, K, TargetTable, tdDropRefFK, tdNone, false);
            else
                M->NewScript(FindForeignKeyByName(K, Src), SourceTable, K, TargetTable, tdDropRefFK, tdCreateRefFK,
                             false);
        }
    }
    TColumn* SC = Src ? FindCol(Col, Src) : nullptr;
    if (!Col->DefaultValue.isEmpty()) {
        // A value in brackets is a bound default object and is unbound; otherwise it is a
        // constraint and is dropped. KeepBindings spares the default only while the column itself
        // stays, not under DropOnly.
        const TDescription Drop = Col->DefaultValue.startsWith(u'[') ? tdUnbindDefault : tdDropDefault;
        if (DropOnly)
            M->NewScript(nullptr, SourceTable, Col, TargetTable, Drop, tdNone, false);
        else if (!KeepBindings)
            M->NewScript(SC, SourceTable, Col, TargetTable, Drop, SC ? tdBindDefault : tdNone, false);
    }
    if (ComputedToo) DropComputedColumnsUsing(Col->ColName, Table, true);
    if (!Col->RuleName.isEmpty() && !KeepBindings) {
        // The rule is dropped and created again only where the source column has the same rule. A
        // different rule in the source queues nothing here.
        if (DropOnly || !SC)
            M->NewScript(nullptr, SourceTable, Col, TargetTable, tdDropRule, tdNone, false);
        else if (SC->RuleName == Col->RuleName)
            M->NewScript(SC, SourceTable, Col, TargetTable, tdDropRule, tdCreateRule, false);
    }
    const bool InDefinition = IndexesInDefinition(TargetTable);
    if (DropOnly || IndexesToo) {
        bool PrimaryXMLDone = false;
        for (TPersistent* P : *Table->Indexes()) {
            auto* X = As<TIndex>(P);
            if (!IndexUsesColumn(X, Col, AllKeys)) continue;
            TDescription D = tdDropIndex;
            if (X->IndexType == itPrimary) {
                // SQL Server will not drop a primary key that foreign keys still refer to, so
                // those keys are dealt with before the key's own step is queued.
                if (const TBaseSchema* Target = TargetBase())
                    ScriptReferencingFKs(Target->Tables(), Table, X->IndexName(), 1, false);
                if (KeepPK) {
                    D = tdNone;
                } else if (As<TSQLAzureTable>(Table)) {
                    AddAlert(esBad, QStringLiteral("Cannot Drop PK"),
                             QStringLiteral("Cannot drop Primary Key on Azure Table %1").arg(Table->DisplayName()));
                    D = tdNone;
                } else {
                    D = tdDropPK;
                }
            } else if (IsSecondaryXML(X)) {
                // Dropping a primary XML index takes its secondary indexes with it, so a secondary
                // one met after it gets no drop of its own.
                D = PrimaryXMLDone ? tdNone : tdDropSecXMLIndex;
            } else if (IsXMLIndex(X)) {
                D = tdDropXMLIndex;
                PrimaryXMLDone = true;
            }
            if (InDefinition) D = tdNone;
            // A step without an action queues nothing.
            if (D == tdNone) continue;
            M->NewScript(nullptr, nullptr, X, TargetTable, D, tdNone, false);
            // What rests on the index, such as full-text and XML indexes on a primary key, is
            // handled right after its drop is queued. An index whose step became tdNone does not
            // get here.
            ScriptIndexDependents(X, TargetTable, KeepPK, DropOnly, false, false);
        }
    }
    // Drops are queued from the target's indexes and creates from the source's, without pairing
    // them, so an index that exists on one side gets just that half.
    if ((!DropOnly || IndexesToo) && Src) {
        for (TPersistent* P : *Src->Indexes()) {
            auto* Y = As<TIndex>(P);
            if (!IndexUsesColumn(Y, Col, AllKeys)) continue;
            TDescription C = tdCreateTableItem;
            if (Y->IndexType == itPrimary)
                C = tdCreateTablePK;
            else if (IsSecondaryXML(Y))
                C = SourceHasXMLIndex(Y, Src) ? tdCreateSecXMLIndex : tdNone;
            else if (IsXMLIndex(Y))
                C = tdCreatePXMLIndex;
            if (InDefinition || C == tdNone) continue;
            M->NewScript(Y, SourceTable, nullptr, nullptr, tdNone, C, false);
        }
    }
    // SQL Server allows one full-text index per table, so the first is enough. It must be dropped
    // before a column it covers, and it is created again when the source table has one.
    if (auto* F = As<TFullTextIndex>(FirstOf(Table->FullTextIndexes())))
        for (TPersistent* P : *F->FullTextColumns()) {
            auto* FC = As<TFullTextColumn>(P);
            if (!FC || FC->ColName != Col->ColName) continue;
            TBasicObject* H = Src ? FirstOf(Src->FullTextIndexes()) : nullptr;
            if (!H)
                M->NewScript(nullptr, nullptr, F, Table, tdDropFullTextIndex, tdNone, false);
            else
                M->NewScript(H, Src, F, Table, tdDropFullTextIndex, tdCreateFullTextIndex, false);
        }
    if (!SkipConstraints) {
        ScriptColumnConstraints(Col, Table, SourceTable, DropOnly, true);
        if (auto* TT = As<TBaseObject>(TargetTable)) {
            // Runs after the constraint steps have been queued, and is left out with them under
            // SkipConstraints.
            M->SchemaBoundCheck(TT);
            CheckForSchemaBoundPermDrops();
        }
    }
}

// Queues drops for the computed columns of Table whose expression names the column, with a create
// where the source has the same column. SQL Server refuses to alter or drop a column that a
// computed column uses.
void TSQLSvr_MakeScriptEngine::DropComputedColumnsUsing(const QString& ColName, TBaseObject* Table, bool Cascade) {
    auto* T = As<TBaseTable>(Table);
    auto* S = T ? As<TBaseTable>(SourceTableOf(T)) : nullptr;
    // Without a separate source table there is nothing to compare with, and the method does
    // nothing.
    if (!S || S == T || !FScripter) return;
    const QString Needle = SQLBracketName(ColName.toLower());
    const TBaseSchema* Target = TargetBase();
    auto NamesAny = [](const QString& Text, const TBaseList* List, const TBasicObject* Except) {
        if (!List) return false;
        for (TPersistent* P : *List)
            if (auto* O = As<TBasicObject>(P); O && O != Except) {
                const QString N = As<TColumn>(O)       ? As<TColumn>(O)->ColName
                                  : As<TBaseObject>(O) ? As<TBaseObject>(O)->ReadName()
                                                       : O->DisplayName();
                if (!N.isEmpty() && Text.contains(N, Qt::CaseInsensitive)) return true;
            }
        return false;
    };
    for (TPersistent* P : *T->Columns()) {
        auto* C = As<TColumn>(P);
        if (!C || !C->Computed) continue;
        const QString Value = C->ComputedValue.toLower();
        if (!Value.contains(Needle)) continue;
        // The expression must also name a target function, a type or a column other than C itself.
        // For [price]*(2) the column Price in the table's own list satisfies this; C is left out
        // so that its own name does not count.
        if (!(Target && (NamesAny(Value, Target->Functions(), nullptr) || NamesAny(Value, Target->UDTs(), nullptr))) &&
            !NamesAny(Value, T->Columns(), C))
            continue;
        TColumn* SC = FindCol(C, S);
        if (SC)
            FScripter->NewScript(SC, S, C, T, tdDropComputedColumn, tdCreateColumn, false);
        else
            FScripter->NewScript(nullptr, nullptr, C, T, tdDropComputedColumn, tdNone, false);
        FScripter->NewScript(nullptr, S, nullptr, T, tdNone, tdUpdateTableCreates, false);
        // The computed column may itself be indexed or constrained, so its dependents are queued
        // as well. The last argument is false, which stops the two methods from calling each other
        // further. Without a source column the call is drop-only.
        if (Cascade)
            ScriptColumnDependents(C, nullptr, nullptr, T, false, !SC, SC != nullptr, false, false, false, false,
                                   false);
    }
}

// Handles what rests on a primary key: the full-text index keyed on it, change tracking, and the
// XML and spatial indexes. Other kinds of index return at once.
void TSQLSvr_MakeScriptEngine::ScriptIndexDependents(TIndex* Index, TBaseObject* Table, bool KeepPK, bool DropOnly,
                                                     bool, bool) {
    if (!Index || Index->IndexType != itPrimary || !FScripter) return;
    auto* IT = As<TSQLTable>(Index->InTableView);
    if (!IT) return;
    TScriptManager* M = FScripter.get();
    auto* Src = As<TBaseTable>(SourceTableOf(IT));
    // Holds back the creates of the XML and spatial indexes below; the full-text steps do not look
    // at it.
    const bool NoCreate = KeepPK || DropOnly;
    auto* T = As<TBaseTable>(Table);
    if (const auto* F = As<TSQLFullTextIndex>(FirstOf(IT->FullTextIndexes()));
        F && F->UniqueIndex == Index->IndexName()) {
        // F is the full-text index on the key's own table, G the one on the table passed in. With
        // no usable G there is nothing to drop and F is created; with G, a source index decides
        // between drop-and-create and a plain drop.
        const auto* G = T ? As<TSQLFullTextIndex>(FirstOf(T->FullTextIndexes())) : nullptr;
        TBasicObject* H = Src && Src != IT ? FirstOf(Src->FullTextIndexes()) : nullptr;
        if (!G || G->UniqueIndex.isEmpty())
            M->NewScript(const_cast<TSQLFullTextIndex*>(F), IT, nullptr, nullptr, tdNone, tdCreateFullTextIndex, false);
        else if (H)
            M->NewScript(H, Src, const_cast<TSQLFullTextIndex*>(G), T, tdDropFullTextIndex, tdCreateFullTextIndex,
                         false);
        else
            M->NewScript(nullptr, nullptr, const_cast<TSQLFullTextIndex*>(G), T, tdDropFullTextIndex, tdNone, false);
    }
    // SQL Server does not let the primary key go while change tracking is on for the table.
    if (auto* T8 = As<TSQL2008Table>(Table); T8 && (T8->ChangesTrack || T8->ChangesTrackColumn))
        M->NewScript(T8, T8, T8, T8, tdDropTblChange, tdNone, false);
    bool PrimaryXMLDone = false;
    for (TPersistent* P : *IT->Indexes()) {
        auto* X = As<TIndex>(P);
        if (!X) continue;
        TDescription Drop;
        TDescription Create;
        if (IsSecondaryXML(X)) {
            Drop = tdDropSecXMLIndex;
            Create = tdCreateSecXMLIndex;
            // The primary XML index queued before has already taken this one with it, so only the
            // create half remains, and that only if the source has the index too.
            if (PrimaryXMLDone) {
                if (!SourceHasXMLIndex(X, Src)) continue;
                Drop = tdNone;
            }
        } else if (IsXMLIndex(X)) {
            Drop = tdDropXMLIndex;
            Create = tdCreatePXMLIndex;
            PrimaryXMLDone = true;
        } else if (X->IndexType == itSpatial) {
            Drop = tdDropSpatialIndex;
            Create = tdCreateTableItem;
        } else {
            // Ordinary indexes do not need the primary key and stay as they are.
            continue;
        }
        M->NewScript(X, IT, X, Table, Drop, NoCreate ? tdNone : Create, false);
    }
}

// Queues the steps for the table's constraints and then its check constraints. ByColumn narrows
// both to those that involve Col; DropOnly leaves out the create half. An error ends the work
// early, but steps queued before it remain.
void TSQLSvr_MakeScriptEngine::ScriptColumnConstraints(TColumn* Col, TBaseObject* Table, TBaseObject* SourceTable,
                                                       bool DropOnly, bool ByColumn) {
    auto* T = As<TBaseTable>(Table);
    if (!T || !FScripter) return;
    try {
        TScriptManager* M = FScripter.get();
        const auto* T8 = As<TSQL2008Table>(T);
        auto* Src = As<TBaseTable>(SourceTable);
        for (TPersistent* P : *T->Constraints()) {
            auto* C = As<TConstraint>(P);
            if (!C) continue;
            const QString Cols = C->DisplayColumns(nullptr, true, true);
            // FILESTREAM data needs its ROWGUIDCOL constraint.
            if (C->ConstraintType == ctUnique && T8 && T8->HasFileStream() && T8->FindUniqIdentInCols().contains(Cols))
                continue;
            // Bracketed, so a column named "id" does not take the key on [OrderId] with it.
            const bool OnColumn = Col && Cols.contains(SQLBracketName(Col->ColName));
            if (DropOnly) {
                // A key that stays keeps its properties.
                if (ByColumn && Col && !OnColumn) continue;
                M->NewScript(nullptr, SourceTable, C, T, tdDropConstraint, tdNone, false);
                DropConstraintProperties(C, T);
            } else if (ByColumn && OnColumn) {
                // The source's constraint of the same name supplies the definition to create; SC
                // stays null when there is none.
                TConstraint* SC = nullptr;
                if (Src)
                    for (TPersistent* SP : *Src->Constraints())
                        if (auto* X = As<TConstraint>(SP);
                            X && X->DisplayName().compare(C->DisplayName(), Qt::CaseInsensitive) == 0)
                            SC = X;
                M->NewScript(SC, SourceTable, C, T, tdDropConstraint, tdCreateTableItem, false);
            }
        }
        // The checks below search for the column's name, so without a column the work ends with
        // the keys above.
        if (!Col) return;
        const bool Fold = IgnoreObjectNameCase();
        const QString Needle = SQLBracketName(LowerCaseIf(Col->ColName, Fold));
        for (TPersistent* P : *T->CheckConstraints()) {
            auto* K = As<TConstraint>(P);
            // A check constraint is matched by its clause: ([Qty]>(0)) involves Qty, because the
            // bracketed name occurs in it.
            if (!K || (ByColumn && !LowerCaseIf(K->CheckClause, Fold).contains(Needle))) continue;
            if (DropOnly)
                M->NewScript(nullptr, SourceTable, K, T, tdDropConstraint, tdNone, false);
            else
                M->NewScript(nullptr, SourceTable, K, T, tdDropConstraint, tdCreateTableItem, true);
            DropConstraintProperties(K, T);
        }
    } catch (const EZelvoError& E) {
        // A constraint that cannot be read is left as it stands.
        LogSkipped("scripting the column constraints", E);
    }
}
