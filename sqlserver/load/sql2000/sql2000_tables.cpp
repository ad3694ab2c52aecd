// The 7.0/2000 full-text catalogs, tables and columns.

#include "sqlserver/load/sql_load.h"

#include "core/base/errors.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/catalog.h"
#include "core/model/column.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/connect/sql_physical_connect.h"
#include "sqlserver/load/sql_type_names.h"

namespace {

// The types whose data can live in a separate text file group. FetchColumns uses this to decide
// whether a table keeps that setting.
bool IsLargeType(const QString& BaseType) {
    return BaseType == QLatin1String("text") || BaseType == QLatin1String("ntext") ||
           BaseType == QLatin1String("image");
}

// Looks the id up among the loaded catalogs, so FetchCatalogs has to run before LoadTables. An
// unknown id gives an empty name, not an error.
QString CatalogName(const TBaseSchema* S, int ID) {
    for (TPersistent* Item : *S->Catalogs())
        if (auto* Catalog = dynamic_cast<TCatalog*>(Item); Catalog && Catalog->ID == ID) return Catalog->ReadName();
    return QString();
}

} // namespace

bool TSQLLoad::FetchCatalogs() {
    return RunFamilyFrame(1910, QStringLiteral("Catalog"), QStringLiteral("Catalogs"), [this] {
        auto* S = dynamic_cast<TBaseSchema*>(Schema());
        QStringList Lines{QStringLiteral("Select ftcatid, name"),
                          QStringLiteral("From dbo.sysfulltextcatalogs WITH (NOLOCK)")};
        // This statement has no Where clause yet, so the filter brings its own. The owner argument
        // is empty because the query has no owner column to filter on.
        AddObjectFilter(Lines, QStringLiteral("name"), QString(), QStringLiteral(" WHERE "));
        Lines << QStringLiteral("Order By ftcatid");
        TDbQuery* Query = OpenQ(Lines);
        for (int Counter = 1; !Query->Eof(); ++Counter, Query->Next()) {
            if (Counter % 10 == 0 && CancelProcess(QStringLiteral("Loading Catalogs"), Counter, 10)) break;
            auto Catalog = std::make_unique<TSQLCatalog>();
            Catalog->ID = ColInt(0);
            Catalog->WriteName(
                TextOr(1, QString(), esBad, QStringLiteral("Catalog Name is Null for Catalog ID %1").arg(Catalog->ID)));
            S->Catalogs()->Add(Catalog.release());
        }
        return true;
    });
}

// Loads the tables without their columns. FetchColumns fills those in later and relies on the id
// order set here.
bool TSQLLoad::LoadTables() {
    return RunFamilyFrame(1930, QStringLiteral("Table"), QStringLiteral("Tables"), [this] {
        auto* S = dynamic_cast<TBaseSchema*>(Schema());
        const bool System = LoadSystemDatabases();
        QStringList Lines{
            QStringLiteral("Select sysobjects.id, sysobjects.name, User_Name(sysobjects.uid) as owner,"),
            QStringLiteral("tablegroup.groupname as tablegroup, textimagegroup.groupname as textimagegroup,"),
            QStringLiteral("OBJECTPROPERTY(sysobjects.id, 'TableHasActiveFulltextIndex') as activefulltextindex, "
                           "sysobjects.ftcatid AS catalogid,")};
        // Both branches give the same two columns, so positions 7 and 8 exist either way. Outside
        // system loading the Where clause already excludes such tables, and constant zeros are
        // enough.
        if (System)
            Lines << QStringLiteral("OBJECTPROPERTY(sysobjects.id, 'IsMSShipped') As IsMSShipped,")
                  << QStringLiteral("OBJECTPROPERTY(sysobjects.id, 'IsSystemTable') As IsSystemTable");
        else
            Lines << QStringLiteral("0 As IsMSShipped, 0 As IsSystemTable");
        // In sysindexes, indid 1 is the clustered index and 255 stands for text and image data;
        // their groups give the two file groups. Left joins keep tables that lack either entry,
        // with an empty group name.
        Lines << QStringLiteral("From dbo.sysobjects WITH (NOLOCK)")
              << QStringLiteral("Left Join dbo.sysindexes as sysindexes1 WITH (NOLOCK)")
              << QStringLiteral("On sysobjects.id = sysindexes1.id and sysindexes1.indid = 1")
              << QStringLiteral("Left Join dbo.sysfilegroups as tablegroup WITH (NOLOCK)")
              << QStringLiteral("On sysindexes1.groupid = tablegroup.groupid")
              << QStringLiteral("Left Join dbo.sysindexes as sysindexes2 WITH (NOLOCK)")
              << QStringLiteral("On sysobjects.id = sysindexes2.id and sysindexes2.indid = 255")
              << QStringLiteral("Left Join dbo.sysfilegroups as textimagegroup WITH (NOLOCK)")
              << QStringLiteral("On sysindexes2.groupid = textimagegroup.groupid")
              << QStringLiteral("Where OBJECTPROPERTY(sysobjects.id, 'IsTable') = 1");
        if (!System)
            Lines << QStringLiteral("And OBJECTPROPERTY(sysobjects.id, 'IsMSShipped') = 0")
                  << QStringLiteral("And OBJECTPROPERTY(sysobjects.id, 'IsSystemTable') = 0");
        AddObjectFilter(Lines, QStringLiteral("sysobjects.name"), QStringLiteral("User_Name(sysobjects.uid)"),
                        QStringLiteral(" AND "));
        // The ascending id order is a requirement, not a convenience: FetchColumns walks this list
        // and its own rows side by side and would miss columns if the tables were in another
        // order.
        Lines << QStringLiteral("And OBJECTPROPERTY(sysobjects.id, 'TableIsFake') = 0")
              << QStringLiteral("Order By sysobjects.id");
        TDbQuery* Query = OpenQ(Lines);
        for (int Counter = 1; !Query->Eof(); ++Counter, Query->Next()) {
            // A stop leaves the loop but still returns true, and the tables read so far stay in
            // the schema.
            if (Counter % 10 == 0 && CancelProcess(QStringLiteral("Loading Tables"), Counter, 0)) break;
            auto Table = std::make_unique<TSQL2000Table>();
            Table->ParentSchema = S;
            Table->ID = IntOr(0, -1, esBad, QStringLiteral("Table ID is Null"));
            Table->WriteName(TextOr(1, QString(), esBad, QStringLiteral("Table name is null")));
            Table->WriteOwner(
                TextOr(2, QString(), esBad, QStringLiteral("Owner for Table %1 is null").arg(Table->ReadName())));
            Table->SetFileGroup(ColText(3));
            // Provisional: FetchColumns clears it again for a table in which it finds no text,
            // ntext or image column.
            Table->SetTextFileGroup(ColText(4));
            // Field 5 is 1 when the table has an active full-text index. An index object is then
            // added, with its catalog named only if the row carries a catalog id.
            if (ColInt(5) == 1) {
                auto Index = std::make_unique<TSQLFullTextIndex>();
                Index->Active = true;
                Index->UniqueIndex.clear();
                if (!Query->Field(6).IsNull()) Index->Catalog = CatalogName(S, ColInt(6));
                Table->FullTextIndexes()->Add(Index.release());
            }
            Table->SystemObject = ColInt(7) == 1 || ColInt(8) == 1;
            S->Tables()->Add(Table.release());
        }
        return true;
    });
}

// Merges two sequences sorted by table id, the loaded tables and the column rows, in a single
// pass. Neither side is ever rewound, so both must be in ascending order.
bool TSQLLoad::FetchColumns() {
    return RunFamilyFrame(1911, QString(), QStringLiteral("Columns"), [this] {
        auto* S = dynamic_cast<TBaseSchema*>(Schema());
        TBaseList* Tables = S->Tables();
        if (Tables->Count() == 0) return true;
        const bool System = LoadSystemDatabases();
        QStringList Lines{
            QStringLiteral("Select sysobjects.id, syscolumns.colid, syscolumns.name as columnname,"),
            QStringLiteral("syscolumns.xusertype as datatype,"),
            QStringLiteral("syscolumns.xtype as basetype, syscolumns.length, syscolumns.prec, syscolumns.scale,")};
        // Version 7.0 has no collation per column. The null placeholder keeps the later fields at
        // their positions, so ReadColumn2000 can use the same indexes for all cases.
        if (IgnoreCollationOrder() || ServerVersion() == sv7)
            Lines << QStringLiteral("null as collation,");
        else
            Lines << QStringLiteral("Case When (syscolumns.xusertype = syscolumns.xtype) and (syscolumns.iscomputed "
                                    "<> 1) Then syscolumns.collation Else Null End as collation,");
        // The identity text is built on the server as seed and increment, for example "(1, 1)".
        // The Case has no Else, so other columns get null. The default's owner is given only for a
        // bound default object, and its text only for a default constraint.
        Lines
            << QStringLiteral("syscolumns.isnullable, syscolumns.cdefault as defaultid, syscolumns.domain as ruleid,")
            << QStringLiteral("Case COLUMNPROPERTY(syscolumns.id, syscolumns.name, 'IsIdentity')")
            << QStringLiteral("When 1 Then '(' + Cast(IDENT_SEED('[' + User_Name(sysobjects.uid) + '].[' + "
                              "sysobjects.name + ']') As varchar(30))  + ', ' + Cast(IDENT_INCR('[' + "
                              "User_Name(sysobjects.uid) + '].[' + sysobjects.name + ']') As varchar(30)) + ')' End "
                              "As IdentityValue,")
            << QStringLiteral("COLUMNPROPERTY(syscolumns.id, syscolumns.name, 'IsIdNotForRepl') as NotForReplication,")
            << QStringLiteral(
                   "syscolumns.iscomputed, COLUMNPROPERTY(syscolumns.id, syscolumns.name, 'IsRowGuidCol') AS GuidCol,")
            << QStringLiteral("colDefault.name as DefaultName, Case When (OBJECTPROPERTY(colDefault.id, "
                              "'IsDefaultCnst') <> 0) Then Null Else User_Name(colDefault.uid) End AS DefaultOwner,")
            << QStringLiteral("Case When (OBJECTPROPERTY(colDefault.id, 'IsDefaultCnst') <> 0) Then defaultText.text "
                              "Else Null End AS DefaultText,")
            << QStringLiteral("colRule.name as RuleName, User_Name(colRule.uid) as RuleOwner")
            << QStringLiteral("From dbo.sysobjects WITH (NOLOCK)")
            << QStringLiteral("Inner Join dbo.syscolumns WITH (NOLOCK)")
            << QStringLiteral("On sysobjects.id = syscolumns.id")
            << QStringLiteral("Inner Join dbo.systypes WITH (NOLOCK)")
            << QStringLiteral("On syscolumns.xusertype = systypes.xusertype")
            << QStringLiteral("Left Join dbo.sysobjects colDefault WITH (NOLOCK)")
            << QStringLiteral("On syscolumns.cdefault = colDefault.id")
            << QStringLiteral("Left Join dbo.syscomments defaultText WITH (NOLOCK)")
            // Only the first piece of a long default's text, or the column would come once per piece; the
            // constraint family reads the whole text.
            << QStringLiteral("On syscolumns.cdefault = defaultText.id And defaultText.colid = 1")
            << QStringLiteral("Left Join dbo.sysobjects colRule WITH (NOLOCK)")
            << QStringLiteral("On syscolumns.domain = colRule.id")
            << QStringLiteral("Where OBJECTPROPERTY(sysobjects.id, 'IsTable') = 1");
        // Repeats the system table conditions of LoadTables but not its object filter. Rows of
        // tables that were filtered out there are passed over in the merge below.
        if (!System)
            Lines << QStringLiteral("And OBJECTPROPERTY(sysobjects.id, 'IsMSShipped') = 0")
                  << QStringLiteral("And OBJECTPROPERTY(sysobjects.id, 'IsSystemTable') = 0");
        Lines << QStringLiteral("And OBJECTPROPERTY(sysobjects.id, 'TableIsFake') = 0");
        const QString ColFilter = PhysicalConnect->GetColFilterQuery(QStringLiteral("syscolumns.name"));
        if (!ColFilter.isEmpty()) Lines << QStringLiteral(" AND ") + ColFilter;
        Lines << QStringLiteral("Order By sysobjects.id, syscolumns.colid");
        TDbQuery* Query = OpenQ(Lines);
        for (int I = 0; I < Tables->Count(); ++I) {
            // Checked by table and not by row, so a wide table is finished before a stop takes
            // effect. Columns already added remain.
            if (I % 10 == 0 && CancelProcess(QStringLiteral("Loading Columns"), I, Tables->Count())) return false;
            if (Query->Eof()) break;
            auto* Table = Tables->Item<TBaseTable>(I);
            if (!Table) throw EZelvoError(QStringLiteral("The table list holds an object that is not a table"));
            // Skips rows of tables that are not in the list. With tables 5 and 9 and rows for 5, 7
            // and 9, the row for 7 is passed over when table 9 is reached. A row with a higher id
            // is left waiting for a later table.
            while (!Query->Eof() && ColInt(0) < Table->ID)
                Query->Next();
            bool HasLarge = false;
            for (; !Query->Eof() && ColInt(0) == Table->ID; Query->Next()) {
                auto Col = std::make_unique<TSQL2000Column>();
                ReadColumn2000(*Col, Table->ReadName());
                HasLarge = HasLarge || IsLargeType(Col->BaseType);
                // The back pointer is set while the unique_ptr still holds the column; the next
                // line hands ownership to the table's list.
                Col->InTable = Table;
                Table->Columns()->Add(Col.release());
            }
            // Also looks at columns that were in the table before this run. The loop is not
            // entered when a large column has already been seen.
            for (int C = 0; !HasLarge && C < Table->Columns()->Count(); ++C)
                if (auto* Col = Table->Columns()->Item<TColumn>(C)) HasLarge = IsLargeType(Col->BaseType);
            // A text file group is valid only for a table with a large column, so it is dropped
            // from the others.
            if (!HasLarge) Table->SetTextFileGroup(QString());
        }
        return true;
    });
}

// Fills one column from the current row, without moving the query. Fields are read by position and
// must match the select list in FetchColumns. Table serves only for the alert messages.
void TSQLLoad::ReadColumn2000(TColumn& Col, const QString& Table) {
    Col.ColPos = IntOr(1, 0, esBad, QStringLiteral("Column Position Value is Null for Table %1").arg(Table));
    Col.ColName = TextOr(2, QString(), esBad,
                         QStringLiteral("Column Name at Position %1 is Null for Table %2").arg(Col.ColPos).arg(Table));
    const int UserType = IntOr(
        3, -1, esBad, QStringLiteral("Column Data Type Value for %1 is Null for Table %2").arg(Col.ColName, Table));
    Col.WriteDataType(SQLSystemTypeName(UserType));
    // An empty system name marks a user-defined type, whose id is then kept. For a type with id
    // 257 based on varchar, DataType is empty, UDTType is 257 and BaseType is varchar. For a plain
    // varchar column UDTType is -1.
    Col.UDTType = Col.DataType().isEmpty() ? UserType : -1;
    Col.BaseType = SQLSystemTypeName(
        IntOr(4, -1, esBad,
              QStringLiteral("Column Base Data Type Value for %1 is Null for Table %2").arg(Col.ColName, Table)));
    Col.Precision = ColInt(6);
    Col.Scale = ColInt(7);
    // Has to come after BaseType, Precision and Scale are set, since it tests the first and
    // overrides the other two.
    if (SQLIsCharType(Col.BaseType)) Col.Precision = Col.Scale = 0;
    Col.SetRawSize(ColInt(5));
    Col.Computed = ColInt(14) == 1;
    // Only the computed flag comes from this query; the expression is not among its fields, so it
    // is left empty here.
    Col.ComputedValue.clear();
    Col.Collation = ColText(8);
    Col.Nullable = ColInt(9) == 1;
    Col.DefaultID = ColInt(10);
    // An id of 0 means the column has no default, and the name, owner and value are then not
    // touched. For a default constraint the owner field is null and the value is the constraint's
    // text. For a bound object the value is a quoted name such as [dbo].[Zero].
    if (Col.DefaultID != 0) {
        Col.WriteDefaultName(ColText(16));
        Col.WriteDefaultOwner(ColText(17));
        // A bound default object has no text of its own here: the column names it.
        Col.DefaultValue = Q()->Field(18).IsNull()
                               ? QStringLiteral("[%1].[%2]").arg(Col.ForceDefaultOwner(), Col.ForceDefaultName())
                               : ColText(18);
    }
    Col.RuleID = ColInt(11);
    // Works like the default above: id 0 means no rule is bound, and the name and owner stay as
    // they were.
    if (Col.RuleID != 0) {
        Col.RuleName = ColText(19);
        Col.RuleOwner = ColText(20);
    }
    Col.IdentitySettings = ColText(12);
    // No separate flag is read. Identity follows from the text, which is null, and so empty, for a
    // column that is not an identity.
    Col.Identity = !Col.IdentitySettings.isEmpty();
    Col.NotForReplication = ColInt(13) == 1;
    Col.GUIDCol = ColInt(15) == 1;
}
