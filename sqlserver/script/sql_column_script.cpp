/*
 * Turns one table column into T-SQL: its definition line, the ALTER COLUMN form, default and rule
 * statements, and the expression that reads it in a select list. The describing methods return
 * fragments that are joined in the order name, type, extras, default, while statements that have
 * to stand alone are added to the script directly and leave an empty fragment behind. Both writer
 * classes reach the column through one cached cast, which Bind resets before a writer serves
 * another object. The 2005 writer replaces the type, the extras and the select expression, and
 * shares the defaults, bindings and naming with its base.
 */
#include "sqlserver/script/sql_column_script.h"

#include "core/base/errors.h"
#include "core/base/sql_literals.h"
#include "core/base/text_rules.h"
#include "core/meta/type_test.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/general_definition.h"
#include "core/options/options.h"
#include "core/options/table_options.h"
#include "core/settings/map_list.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"

#include <algorithm>

namespace {

// Value stands between two commas of List; asked for every column text, so nothing is allocated.
// Type names compared by length first: only a name of the same length is compared at all.
template <size_t N> bool InSet(const QLatin1String (&Set)[N], const QString& Value) {
    // The comparison is exact, so "nvarchar" is found but "NVARCHAR" is not; type names have to
    // arrive in lower case.
    for (const QLatin1String& Entry : Set)
        if (Entry.size() == Value.size() && Entry == Value) return true;
    return false;
}

constexpr QLatin1String CharacterTypes[] = {QLatin1String("ntext"), QLatin1String("nchar"), QLatin1String("nvarchar"),
                                            QLatin1String("char"),  QLatin1String("text"),  QLatin1String("varchar")};
constexpr QLatin1String SizedTypes[] = {QLatin1String("ntext"),  QLatin1String("nchar"),   QLatin1String("nvarchar"),
                                        QLatin1String("binary"), QLatin1String("char"),    QLatin1String("varbinary"),
                                        QLatin1String("text"),   QLatin1String("varchar"), QLatin1String("decimal"),
                                        QLatin1String("numeric")};
// Kept apart from the sized types because the 2005 writer takes their precision from Scale and not
// from the size text.
constexpr QLatin1String PrecisionTimeTypes[] = {QLatin1String("datetime2"), QLatin1String("datetimeoffset"),
                                                QLatin1String("time")};
constexpr QLatin1String MaxTypes[] = {QLatin1String("nvarchar"), QLatin1String("varbinary"), QLatin1String("varchar")};
// nvarchar is missing here because it is handled on its own: it takes two bytes per character, so
// its largest 2000-level size is 4000 and not 8000.
constexpr QLatin1String MaxTypes2000[] = {QLatin1String("varchar"), QLatin1String("varbinary")};
constexpr QLatin1String ToStringTypes[] = {QLatin1String("hierarchyid"), QLatin1String("geometry"),
                                           QLatin1String("geography")};

bool Is2005Column(const TColumn* C) {
    return dynamic_cast<const TSQL2005Column*>(C) || dynamic_cast<const TSQLAzureColumn*>(C);
}

// A key column of one of the table's indexes.
bool IsIndexKeyColumn(const TColumn* C) {
    if (!C->InTable || !C->InTable->Indexes()) return false;
    const TBaseList* Indexes = C->InTable->Indexes();
    for (int i = 0; i < Indexes->Count(); ++i) {
        const auto* Index = dynamic_cast<const TIndex*>(Indexes->Items(i));
        if (!Index || !Index->Columns()) continue;
        for (int k = 0; k < Index->Columns()->Count(); ++k) {
            const auto* Key = dynamic_cast<const TBaseColumn*>(Index->Columns()->Items(k));
            if (Key && Key->ColName.compare(C->ColName, Qt::CaseInsensitive) == 0) return true;
        }
    }
    return false;
}

// The type name and size text a definition uses: the base type's when asked or when the column has no type name.
// Referred to, not copied: every column's type passes here.
struct TTypeAndSize {
    // Both references point into the column, so the pair must not outlive it or be kept across a
    // change to it. DataType(), Size() and BaseSize() must hand out references to stored text: a
    // string returned by value would be gone before the caller reads it.
    const QString& Type;
    const QString& Size;
};

TTypeAndSize TypeAndSize(const TColumn* C, bool ForceWithBaseType) {
    // Type and size are chosen together. A column with data type "Phone" and base type "varchar"
    // normally gives "Phone" with Size(), and "varchar" with BaseSize() when the base type is
    // forced. With an empty base type the data type stands in, still paired with BaseSize().
    if (ForceWithBaseType || C->DataType().isEmpty())
        return {C->BaseType.isEmpty() ? C->DataType() : C->BaseType, C->BaseSize()};
    return {C->DataType(), C->Size()};
}

// Name followed by " (size)", or by MaxText for the size -1, made in one allocation: every column's type passes here.
QString WithSize(const QString& Name, const QString& Size, QLatin1String MaxText) {
    if (Size == QLatin1String("-1")) {
        QString Result;
        Result.reserve(Name.size() + MaxText.size());
        Result += Name;
        Result += MaxText;
        return Result;
    }
    // The 3 covers the blank and the two brackets: "[varchar]" has 9 characters and "50" has 2, so
    // 14 are filled for "[varchar] (50)". The buffer starts uninitialized, so the length and the
    // writes below have to change together.
    QString Result(Name.size() + Size.size() + 3, Qt::Uninitialized);
    QChar* Out = std::copy(Name.cbegin(), Name.cend(), Result.data());
    *Out++ = u' ';
    *Out++ = u'(';
    Out = std::copy(Size.cbegin(), Size.cend(), Out);
    *Out = u')';
    return Result;
}

} // namespace

const TBaseTableOptions* WriterTableOptions(const TBaseScript* Writer) {
    // Callers test the result as T && T->..., so a writer without options ignores nothing.
    return Writer && Writer->Options() ? Writer->Options()->ReadTableOptions() : nullptr;
}

QString TrimLeftText(const QString& Value) {
    qsizetype i = 0;
    // Everything up to U+0020 goes, which takes in tabs, line breaks and NUL, while a no-break
    // space (U+00A0) stays. Text made only of blanks comes back empty.
    while (i < Value.size() && Value.at(i) <= u' ')
        ++i;
    return Value.mid(i);
}

QString TrimRightText(const QString& Value) {
    qsizetype n = Value.size();
    while (n > 0 && Value.at(n - 1) <= u' ')
        --n;
    return Value.left(n);
}

void TSQLSvrColumnScript::Bind(TSchema* ASchema, TScriptManager* ScriptMgr, TMapList* AMapList,
                               TBasicObject* AScriptObject, TSchema* ATargetSchema) {
    // For a null script object CastColumn returns at once, because FCastOf is null as well, so the
    // cached column has to be cleared here too. The per-type results may stay: they hold for a
    // class and not for one object.
    FCastOf = nullptr;
    FColumn = nullptr;
    FIs2005 = false;
    TSQLSvrScript::Bind(ASchema, ScriptMgr, AMapList, AScriptObject, ATargetSchema);
}

void TSQLSvrColumnScript::CastColumn() const {
    TBasicObject* Object = ReadScriptObject();
    if (FCastOf == Object) return;
    FCastOf = Object;
    const std::type_info* Type = Object ? &typeid(*Object) : nullptr;
    if (!Type || Type != FCastType) {
        const TColumn* C = dynamic_cast<const TColumn*>(Object);
        FCastType = Type;
        FTypeIsColumn = C != nullptr;
        FTypeIs2005 = C && Is2005Column(C);
    }
    // The static_cast is valid because dynamic_cast succeeded earlier for an object of exactly
    // this dynamic type.
    FColumn = FTypeIsColumn ? static_cast<TColumn*>(Object) : nullptr;
    FIs2005 = FTypeIs2005;
}

TColumn* TSQLSvrColumnScript::Column() const {
    CastColumn();
    return FColumn;
}

bool TSQLSvrColumnScript::Is2005() const {
    CastColumn();
    return FIs2005;
}

QString TSQLSvrColumnScript::ColumnTableText(bool Escape) const {
    const TColumn* C = Column();
    if (!C || !C->InTable) return QStringLiteral("undefined");
    const QString Owner = MapOwner(C->InTable->ReadOwner(), false, false, false);
    const QString Name = FDoingRecreate && !TempTableName.isEmpty() ? TempTableName : C->InTable->ReadName();
    if (!Escape) return Owner + QuoteName(Name);
    // The escaped form goes inside an N'...' literal, so quotes are doubled in the owner and in
    // the name: a table named it's becomes [it''s].
    return EscapeQuotes(Owner, false) + QuoteName(EscapeQuotes(Name, false));
}

bool TSQLSvrColumnScript::IsCharacterType() const {
    const TColumn* C = Column();
    // Looks at DataType() and not at the base type, so a column declared with a user type name
    // outside the list gets no COLLATE clause from the methods that ask here.
    return C && InSet(CharacterTypes, C->DataType());
}

QString TSQLSvrColumnScript::MapExpression(const QString& Text) {
    if (MapList() && MapList()->ReadActive() && GenScriptMode != gsmDisplay) return AdjustForMapping(Text);
    return Text;
}

bool TSQLSvrColumnScript::Describe() {
    if (!Column()) return false;
    ClearAllScript();
    QString Definition = DescribeColName(false) + DescribeDataType(false) + DescribeAdditional(false, false);
    // Bindings can only be made once the table exists, so statements added by these two calls go
    // to the post section. An inline default is returned instead and joins the definition line.
    CurrentSetMode = ttPost;
    try {
        Definition += DescribeDefault(FDoingRecreate ? 3 : 1);
        DescribeRule();
    } catch (...) {
        // Without this reset an exception would leave later text of this writer in the post
        // section.
        CurrentSetMode = ttStd;
        throw;
    }
    CurrentSetMode = ttStd;
    AddStr(Definition, teNo);
    return true;
}

QString TSQLSvrColumnScript::DescribeColName(bool AsSelect) {
    const TColumn* C = Column();
    if (!C) return QString();
    if (AsSelect) return CastColToString();
    return (AsAlter ? QString() : ISpaces()) + QuoteName(C->ColName) + u' ';
}

QString TSQLSvrColumnScript::CastColToString() {
    const TColumn* C = Column();
    if (!C) return QString();
    const QString Name = QuoteName(C->ColName);
    return IndentSpaces > 0 ? ISpaces() + Name : Name;
}

QString TSQLSvrColumnScript::DescribeDataType(bool ForceWithBaseType) {
    const TColumn* C = Column();
    if (!C) return QString();
    if (C->Computed) return QStringLiteral("AS ") + MapExpression(C->ComputedValue);
    const auto [Type, Size] = TypeAndSize(C, ForceWithBaseType);
    QString Result = QuoteName(Type);
    // Size "50" turns nvarchar into "[nvarchar] (50)" and "-1" into "[nvarchar] (4000)"; an empty
    // size leaves the bare name.
    if (!Size.isEmpty() && (InSet(SizedTypes, Type) || InSet(PrecisionTimeTypes, Type))) {
        // The 2000 level has no max types: -1 reads as the largest size.
        return WithSize(Result, Size,
                        Type == QLatin1String("nvarchar") ? QLatin1String(" (4000)")
                        : InSet(MaxTypes2000, Type)       ? QLatin1String(" (8000)")
                                                          : QLatin1String(" (-1)"));
    }
    return Result;
}

// The fragments start with a blank so they can follow the type and each other. ForAlter leaves out
// IDENTITY, NOT FOR REPLICATION and ROWGUIDCOL, which are no part of a new type in ALTER COLUMN.
QString TSQLSvrColumnScript::DescribeAdditional(bool IgnoreNull, bool ForAlter) {
    const TColumn* C = Column();
    if (!C || C->Computed) return QString();
    const TBaseTableOptions* T = WriterTableOptions(this);
    QString Result;
    if (IsCharacterType() && !(T && T->IgnoreCollation()) && !C->Collation.isEmpty()) {
        // Only the display mode leaves out a collation equal to the database's. A script names it
        // even then, and so does the display when there is no schema to compare with.
        const bool Differs =
            GenScriptMode != gsmDisplay || !ReadSchema() || C->Collation != ReadSchema()->DatabaseCollation();
        if (Differs) Result += QStringLiteral(" COLLATE ") + C->Collation;
    }
    if (!ForAlter && C->Identity) Result += QStringLiteral(" IDENTITY ") + C->IdentitySettings;
    if (!ForAlter && !(T && T->IgnoreReplicationSettings()) && C->NotForReplication && GenScriptAs != 2006 &&
        GenScriptAs != 2013)
        Result += QStringLiteral(" NOT FOR REPLICATION");
    if (!ForAlter && C->GUIDCol && GenScriptAs != 2006) Result += QStringLiteral(" ROWGUIDCOL");
    if (!IgnoreNull) Result += C->Nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL");
    return Result;
}

QString TSQLSvrColumnScript::DescribeAsAlter() {
    if (!Column()) return QString();
    // No default is added: ALTER COLUMN accepts none, and a default is changed through its own
    // statement.
    return DescribeColName(false) + DescribeDataType(false) + DescribeAdditional(false, true);
}

QString TSQLSvrColumnScript::DescribeDefault(int Mode) {
    TColumn* C = Column();
    if (!C) return QString();
    // A value that starts with "[" names a bound default object, while an expression looks like
    // "(0)". An empty value comes this way too and ends at the first test of
    // DescribeLegacyDefault.
    if (C->DefaultValue.isEmpty() || C->DefaultValue.startsWith(u'[')) {
        DescribeLegacyDefault(Mode == 2);
        return QString();
    }
    const TBaseTableOptions* T = WriterTableOptions(this);
    // Tested after the bindings, which follow IgnoreBindings and not this option.
    if (T && T->IgnoreDefaults()) return QString();
    const QString DefaultName = C->ReadDefaultName();
    // A column that already exists can only get its default through ALTER TABLE, so the text is
    // added as a statement and the inline fragment stays empty.
    if (AsAlter || Mode == 2) {
        const QString Table = ColumnTableText(false);
        DoShowPrint(QStringLiteral("Default %1").arg(DefaultName), false);
        QString Text;
        if (DefaultName.isEmpty() || FNoNameConstraint) {
            Text = QStringLiteral("ALTER TABLE %1 ADD DEFAULT %2 FOR %3")
                       .arg(Table, MapExpression(C->DefaultValue), QuoteName(C->ColName));
        } else {
            const QString Guard = DescribeIfExists(DefaultName, true, 2, QString());
            if (!Guard.isEmpty()) AddStr(Guard, teNo);
            // All values go into one arg call, which replaces the markers in a single pass: a "%1"
            // inside the default expression is then left alone.
            Text = QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 DEFAULT %3 FOR %4")
                       .arg(Table, QuoteName(DefaultName), MapExpression(C->DefaultValue), QuoteName(C->ColName));
        }
        AddStr(Text, teGO);
        return QString();
    }
    const auto* C2005 = dynamic_cast<const TSQLColumn*>(C);
    // The name is dropped when comparing if default names are ignored, and for 2005 and Azure
    // columns in any mode if the name was made by the system and such names are ignored.
    const bool Unnamed = DefaultName.isEmpty() || FNoNameConstraint ||
                         (T && T->IgnoreDefaultNames() && GenScriptMode == gsmCompare) ||
                         (T && T->IgnoreSystemDefaultNames() && Is2005Column(C) && C2005 && C2005->DefaultNameIsSys);
    if (Unnamed) return QStringLiteral(" DEFAULT ") + C->DefaultValue;
    // Constraint names are unique within a schema, so a staging copy that repeated the name would
    // collide with the table that still carries it.
    if (StopAdvancedAdditional && FDoingRecreate) return QString();
    return QStringLiteral(" CONSTRAINT %1 DEFAULT %2").arg(QuoteName(DefaultName), MapExpression(C->DefaultValue));
}

QString TSQLSvrColumnScript::DescribeLegacyDefault(bool Force) {
    TColumn* C = Column();
    if (!C || !C->DefaultValue.startsWith(u'[')) return QString();
    const TBaseTableOptions* T = WriterTableOptions(this);
    if ((T && T->IgnoreBindings()) || GenScriptAs == 2006) return QString();
    // Azure SQL Database v12 has no sp_bindefault either.
    if (GenScriptAs == 2013) {
        AddAlert(esWarning, QStringLiteral("Default Binding Skipped"),
                 QStringLiteral("Azure SQL Database cannot bind the default %1 to %2; the binding is left out")
                     .arg(GetAName(C, true), C->ColName),
                 -1, C->ColName, false);
        return QString();
    }
    if (GenScriptMode == gsmScripter && !Force) {
        NewCreateScript(C, C->InTable, tdBindDefault);
        return QString();
    }
    // A forced binding goes to the main section. Otherwise it has to follow the statement that
    // creates the table, so it goes to the post section.
    const TToStringList To = Force ? ttStd : ttPost;
    if (ShowHints && !DefaultHintDone) {
        AddStr(QStringLiteral("-- Legacy Defaults"), teNo, To);
        DefaultHintDone = true;
    }
    const TToStringList Was = CurrentSetMode;
    // DoShowPrint has no section argument, so the current section is switched around it to keep
    // the message beside its statement.
    CurrentSetMode = To;
    DoShowPrint(QStringLiteral("Legacy default binding %1").arg(GetAName(C, true)), false);
    CurrentSetMode = Was;
    // Both arguments are N'...' literals: every part has its quotes doubled.
    const QString Text = QStringLiteral("exec sp_bindefault N'%1', N'%2.%3'")
                             .arg(EscapeQuotes(GetAName(C, true), false), ColumnTableText(true),
                                  QuoteName(EscapeQuotes(C->ColName, false)));
    // For a default named zero on column Qty this reads: exec sp_bindefault N'[dbo].[zero]',
    // N'[dbo].[Orders].[Qty]'.
    AddStr(Text, teGO, To);
    return QString();
}

bool TSQLSvrColumnScript::DescribeRule() {
    TColumn* C = Column();
    if (!C || C->RuleName.isEmpty()) return true;
    const TBaseTableOptions* T = WriterTableOptions(this);
    if ((T && T->IgnoreBindings()) || GenScriptAs == 2006 || GenScriptAs == 2013) return true;
    if (ShowHints && !FDefaultRuleDone) {
        AddStr(QStringLiteral("-- Legacy Rules"), teNo);
        FDefaultRuleDone = true;
    }
    DoShowPrint(QStringLiteral("Legacy Rule %1").arg(GetAName(C, false)), false);
    // No section is given, so the statement follows CurrentSetMode, which Describe has set to the
    // post section.
    AddStr(QStringLiteral("exec sp_bindrule N'%1', N'%2.%3'")
               .arg(EscapeQuotes(GetAName(C, false), false), ColumnTableText(true),
                    QuoteName(EscapeQuotes(C->ColName, false))),
           teGO);
    return true;
}

QString TSQLSvrColumnScript::GetAName(TColumn* CItem, bool AsDefault) {
    if (!CItem) return QString();
    const QString Owner = AsDefault ? CItem->ReadDefaultOwner() : CItem->RuleOwner;
    QString Name = AsDefault ? CItem->ReadDefaultName() : CItem->RuleName;
    // A bound default object without a stored name is known by its bracketed name in the default value.
    if (AsDefault && Name.isEmpty()) return CItem->DefaultValue;
    if (!Owner.trimmed().isEmpty()) return MapOwner(Owner, false, false, false) + QuoteName(Name);
    return QuoteName(Name);
}

QString TSQLSvrColumnScript::DescribeBaseDataType() {
    const TColumn* C = Column();
    // Only the display shows what lies behind a user type, for example " { varchar(20) }"; a
    // negative UDTType marks a column without one.
    if (!C || GenScriptMode != gsmDisplay || C->Computed || C->UDTType < 0) return QString();
    if (InSet(SizedTypes, C->BaseType)) return QStringLiteral(" { %1(%2) }").arg(C->BaseType, C->BaseSize());
    return QStringLiteral(" { %1 }").arg(C->BaseType);
}

bool TSQLSvrColumnScript::GetDependentItems(QStringList& ADependList, bool) {
    const TColumn* C = Column();
    if (!C) return true;
    // The list is appended to and not cleared. A computed column adds its whole expression, not
    // the names found in it.
    if (C->UDTType >= 0 && C->UDT && !C->UDT->DisplayName().isEmpty()) ADependList.append(C->UDT->DisplayName());
    if (C->Computed && !C->ComputedValue.isEmpty()) ADependList.append(C->ComputedValue);
    if (!C->ReadDefaultName().isEmpty())
        ADependList.append(MapOwner(C->ReadDefaultOwner(), false, true, false) + C->ReadDefaultName());
    else if (!C->DefaultValue.isEmpty())
        ADependList.append(C->DefaultValue);
    if (!C->RuleName.isEmpty()) ADependList.append(MapOwner(C->RuleOwner, false, true, false) + C->RuleName);
    return true;
}

// --- 2005 and later ---

QString TSQLSvr2005ColumnScript::CastColToString() {
    const TColumn* C = Column();
    if (!Is2005()) return TSQLSvrColumnScript::CastColToString();
    // the quoted name only where a cast is written; the plain text is the base class's
    const auto Name = [&] { return QuoteName(C->ColName); };
    // asked for every column of a data compare: the class test is cached per type
    thread_local TTypeTest<TSQL2008Column> Is2008;
    // A column set is XML, so it is cast to nvarchar(max) to be read as text, and the alias keeps
    // its column name.
    if (Is2008(C) && static_cast<const TSQL2008Column*>(C)->IsColumnSet) {
        const QString N = Name();
        return QStringLiteral("CAST(%1%2 AS nvarchar(max)) AS %3").arg(ISpaces(), N, N);
    }
    const bool ClrType = C->UDTType >= 0 && C->UDT && C->UDT->UDTType == utCLRType;
    // CLR values are binary, so they are read through ToString(). The built-in ones are found by
    // type name, user ones by the kind of their user type.
    if (ClrType || InSet(ToStringTypes, C->DataType())) {
        const QString N = Name();
        return QStringLiteral("%1%2.ToString() AS %3").arg(ISpaces(), N, N);
    }
    // an ASCII name lowers only A-Z, so it is compared in place ignoring case
    const bool Ascii =
        std::all_of(C->BaseType.begin(), C->BaseType.end(), [](QChar Ch) { return Ch.unicode() < 0x80; });
    const auto Is = [&](QStringView Word) {
        return Ascii ? SameText(C->BaseType, Word) : C->BaseType.toLower() == Word;
    };
    // varchar(50) has room to spare: the longest of the three, datetimeoffset(7), prints 34
    // characters.
    if (Is(u"time") || Is(u"datetime2") || Is(u"datetimeoffset")) {
        const QString N = Name();
        return QStringLiteral("%1CAST(%2 as varchar(%3)) AS %4").arg(ISpaces(), N).arg(50).arg(N);
    }
    return TSQLSvrColumnScript::CastColToString();
}

QString TSQLSvr2005ColumnScript::DescribeDataType(bool ForceWithBaseType) {
    const TColumn* C = Column();
    if (!C) return QString();
    if (C->Computed) return QStringLiteral("AS ") + MapExpression(C->ComputedValue);
    const auto [Type, Size] = TypeAndSize(C, ForceWithBaseType);
    QString Result;
    // A user type is written with its schema. Forcing the base type skips this, because the schema
    // belongs to the user type and not to varchar or int.
    if (Is2005() && !C->UDTOwner.isEmpty() && !ForceWithBaseType)
        Result = MapOwner(C->UDTOwner, false, false, false) + QuoteName(C->DataType());
    else
        Result = QuoteName(Type);
    if (InSet(PrecisionTimeTypes, Type)) {
        // 7 is the server's own default precision, so it is left out: Scale 3 gives "[time] (3)"
        // and Scale 7 gives "[time]".
        if (C->Scale != 7) Result += QStringLiteral(" (%1)").arg(C->Scale);
    } else if (!Size.isEmpty() && InSet(SizedTypes, Type)) {
        Result = WithSize(Result, Size, InSet(MaxTypes, Type) ? QLatin1String(" (max)") : QLatin1String(" (-1)"));
    }
    return Result;
}

QString TSQLSvr2005ColumnScript::DescribeAdditional(bool IgnoreNull, bool ForAlter) {
    const TColumn* C = Column();
    if (!dynamic_cast<const TSQLBaseColumn*>(C)) return QString();
    QString Result;
    try {
        const auto* C2005 = dynamic_cast<const TSQLColumn*>(C);
        const auto* C2008 = dynamic_cast<const TSQL2008Column*>(C);
        const TBaseTableOptions* T = WriterTableOptions(this);
        if (C->Computed) {
            // T-SQL takes NOT NULL on a computed column only after PERSISTED, so the two are
            // written together.
            if (Is2005Column(C) && C2005 && C2005->Persisted) {
                Result += QStringLiteral(" PERSISTED");
                if (!C->Nullable && !IgnoreNull) Result += QStringLiteral(" NOT NULL");
            }
            return Result;
        }
        // A column set takes no further parts, so it returns here without collation or
        // nullability.
        if (C2008 && C2008->IsColumnSet && GenScriptAs != 2006)
            return QStringLiteral(" COLUMN_SET FOR ALL_SPARSE_COLUMNS");
        if (!ForAlter && C2008 && C2008->IsFilestream && GenScriptAs != 2006 && GenScriptAs != 2013)
            Result += QStringLiteral(" FILESTREAM");
        // The collection belongs to the type and has to come ahead of the clauses below, as in
        // [xml] (CONTENT [dbo].[Orders]).
        if (C2005 && C2005->CollectionID != 0 && C->DataType() == QLatin1String("xml") && GenScriptAs != 2006)
            Result += (C2005->IsXMLDocument ? QStringLiteral(" (DOCUMENT ") : QStringLiteral(" (CONTENT ")) +
                      MapOwner(C2005->CollectionOwner, false, false, false) + QuoteName(C2005->CollectionName) + u')';
        if (IsCharacterType()) {
            const auto* Table2008 = dynamic_cast<const TSQL2008Table*>(C->InTable);
            const bool IgnoreCollation = T && T->IgnoreCollation();
            // The plain case: the column's own collation, unless collations are ignored. Only a
            // 2008-or-later table with collations ignored goes on to the exception below.
            if (!Table2008 || !IgnoreCollation) {
                if (!C->Collation.isEmpty() && !IgnoreCollation) Result += QStringLiteral(" COLLATE ") + C->Collation;
            } else if ((Table2008->IsMemoryOpt || Table2008->TemporalType == 2) && IsIndexKeyColumn(C)) {
                // These tables need the collation of a key column written even when collations are ignored.
                const auto* Target = dynamic_cast<const TSQL2005Schema*>(ReadTargetSchema());
                if (Target && !Target->DatabaseCollation().isEmpty())
                    Result += QStringLiteral(" COLLATE ") + Target->DatabaseCollation();
                else if (!C->Collation.isEmpty())
                    Result += QStringLiteral(" COLLATE ") + C->Collation;
            }
        }
        if (C2008 && C2008->IsSparse) Result += QStringLiteral(" SPARSE");
        if (C2008 && C2008->IsMasked && !C2008->MaskFunction.isEmpty())
            Result += QStringLiteral(" MASKED WITH (FUNCTION='%1')").arg(EscapeQuotes(C2008->MaskFunction, false));
        if (!ForAlter && C->Identity) Result += QStringLiteral(" IDENTITY ") + C->IdentitySettings;
        if (!ForAlter && !(T && T->IgnoreReplicationSettings()) && C->NotForReplication && GenScriptAs != 2006)
            Result += QStringLiteral(" NOT FOR REPLICATION");
        if (!StopAdvancedAdditional && C2008) {
            // 1 marks the start column of the period and 2 its end; other values write nothing,
            // and HIDDEN is written only with one of these two.
            if (C2008->GenAlwaysType == 1 || C2008->GenAlwaysType == 2) {
                Result += C2008->GenAlwaysType == 1 ? QStringLiteral(" GENERATED ALWAYS AS ROW START")
                                                    : QStringLiteral(" GENERATED ALWAYS AS ROW END");
                if (C2008->IsHidden) Result += QStringLiteral(" HIDDEN");
            }
        }
        // StopEncCode holds back only this clause; StopAdvancedAdditional holds back the period
        // parts above as well. EncType 1 is deterministic and every other value counts as
        // randomized.
        if (!StopAdvancedAdditional && !StopEncCode && C2008 && !C2008->EncName.isEmpty())
            Result += QStringLiteral(" ENCRYPTED WITH (COLUMN_ENCRYPTION_KEY=%1,ENCRYPTION_TYPE=%2,ALGORITHM='%3')")
                          .arg(QuoteName(C2008->ColEncKey),
                               C2008->EncType == 1 ? QStringLiteral("DETERMINISTIC") : QStringLiteral("RANDOMIZED"),
                               C2008->EncName);
        if (!IgnoreNull) Result += C->Nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL");
        if (!ForAlter && C->GUIDCol && GenScriptAs != 2006) Result += QStringLiteral(" ROWGUIDCOL");
    } catch (const std::exception& E) {
        // What was built so far stands.
        LogSkipped("describing the column's extras", E);
    }
    return Result;
}

bool TSQLSvr2005ColumnScript::GetDependentItems(QStringList& ADependList, bool IgnoreFK) {
    // The base class adds its items first; this adds the XML schema collection, which has to exist
    // before the column can use it.
    TSQLSvrColumnScript::GetDependentItems(ADependList, IgnoreFK);
    const auto* C = dynamic_cast<const TSQL2005Column*>(Column());
    if (C && C->DataType() == QLatin1String("xml") && C->CollectionID != 0 && !C->CollectionName.isEmpty())
        ADependList.append(MapOwner(C->CollectionOwner, false, false, false) + C->CollectionName);
    return true;
}
