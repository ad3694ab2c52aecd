// The family loaders of TMySQLLoad: one catalog query each, rows attached to the tables as they stream by.

#include "mysql/mysql_load.h"

#include "core/base/shared_routines.h"
#include "core/settings/base_connection.h"
#include "mysql/mysql_definer_rights.h"
#include "mysql/mysql_physical_connect.h"
#include "mysql/mysql_script_writers.h"
#include "platform/dac/db_query.h"
#include "schema/mysql/mysql_code.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/mysql/mysql_table.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <climits>

namespace {

// List must start and end with a comma, as the callers' lists do: date is sought with a comma on
// each side and so does not match inside datetime, while an item at either end is still found.
bool InCommaText(const QString& List, const QString& Item) {
    return List.contains(u',' + Item + u',');
}

// A catalog size that does not fit (longtext reports 4294967295) is held as the largest int.
int ClampedInt(const TDbField& F) {
    // NULL counts as 0. The value is read as 64 bits and only then cut, so 4294967295 becomes
    // 2147483647 and does not wrap to -1.
    if (F.IsNull()) return 0;
    const qint64 Value = F.AsInt64();
    return Value > INT_MAX ? INT_MAX : Value < INT_MIN ? INT_MIN : int(Value);
}

// Compares exact upper-case words. Other text, also the empty text that a NULL rule became,
// returns Current, so the key keeps the action it was constructed with.
TReferentialAction RuleAction(const QString& Rule, TReferentialAction Current) {
    if (Rule == u"NO ACTION") return raNone;
    if (Rule == u"CASCADE") return raCascade;
    if (Rule == u"SET NULL") return raSetNull;
    if (Rule == u"SET DEFAULT") return raSetDefault;
    if (Rule == u"RESTRICT") return raRestrict;
    return Current;
}

TCheckOption CheckOptionOf(const QString& Text) {
    if (Text.compare(u"CASCADED", Qt::CaseInsensitive) == 0) return coCascaded;
    if (Text.compare(u"LOCAL", Qt::CaseInsensitive) == 0) return coLocal;
    return coNone;
}

} // namespace

// HasDefault tells a missing default from an empty one: a NULL in the catalog gives an empty text
// with HasDefault false, while an empty varchar default on an older server gives a quoted text
// with HasDefault true. It is reset first, so each return leaves it set.
QString MySQLColumnDefault(const QVariant& CatalogDefault, const QString& BaseType, bool SQLText, bool& HasDefault) {
    HasDefault = false;
    if (!CatalogDefault.isValid() || CatalogDefault.isNull()) return QString();
    const QString Default = CatalogDefault.toString();
    // A server that sends SQL text quotes its literals, so a string default of NULL arrives as
    // 'NULL' with its quotes and is kept as a default.
    if (SQLText) {
        // already SQL: 'abc', b'1', (1 + 2), current_timestamp(); the bare word NULL is no default
        if (Default == u"NULL") return QString();
        HasDefault = true;
        return Default;
    }
    HasDefault = true;
    const QString Base = BaseType.toLower();
    // Date kinds are quoted unless the text contains current: 2020-01-01 becomes '2020-01-01',
    // CURRENT_TIMESTAMP stays bare. Text kinds are quoted whatever they say, so a varchar default
    // spelled CURRENT_TIMESTAMP stays a string. Other types are left as given, so an int default 5
    // stays 5.
    const bool Quote =
        InCommaText(QStringLiteral(",datetime,date,time,timestamp,year,"), Base)
            ? !Default.toLower().contains(QStringLiteral("current"))
            : InCommaText(QStringLiteral(",char,varchar,tinytext,text,mediumtext,longtext,enum,set,"), Base);
    return Quote ? u'\'' + MySQLLiteralBody(Default) + u'\'' : Default;
}

// Creates the table objects that the later families attach to. When IsStopLoad holds for tables it
// returns true with nothing read: the load goes on, the callers pass over the columns if the table
// list is empty, and rows of later families find no table.
bool TMySQLLoad::LoadTables() {
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Table"))) return true;
    TMySQLSchema* S = MySQLSchema();
    try {
        // system-versioned tables and sequences are read only to say that they are not compared
        TDbQuery& Q = OpenCatalog({QStringLiteral("Select TABLE_NAME, ENGINE, AUTO_INCREMENT, TABLE_COLLATION, "
                                                  "TABLE_COMMENT, TABLE_TYPE"),
                                   QStringLiteral("FROM INFORMATION_SCHEMA.TABLES"),
                                   QStringLiteral("WHERE TABLE_TYPE IN ('BASE TABLE', 'SYSTEM VERSIONED', 'SEQUENCE') "
                                                  "AND TABLE_SCHEMA = ?") +
                                       ObjFilter(QStringLiteral("TABLE_NAME")),
                                   QStringLiteral("Order By TABLE_NAME")});
        for (int Row = 1; !Q.Eof(); Q.Next(), ++Row) {
            if (CancelProcess(QStringLiteral("Loading Tables"), Row, 10000)) return false;
            // A row without a name or an engine makes no table and gives no alert; its columns,
            // indexes and keys are then passed over as well, because FindTable does not find it.
            if (Q.Field(0).IsNull() || Q.Field(1).IsNull()) continue;
            const QString Name = Q.Field(0).AsString();
            const QString Type = Q.Field(5).AsString();
            if (Type == u"SYSTEM VERSIONED") {
                AddAlert(QStringLiteral("The system-versioned table is not loaded, so it is not compared"), esWarning,
                         Name);
                continue;
            }
            if (Type == u"SEQUENCE") {
                AddAlert(QStringLiteral("The sequence is not loaded, so it is not compared"), esWarning, Name);
                continue;
            }
            auto* Table = new TMySQLTable;
            Table->ID = GID++;
            Table->WriteName(Name);
            if (UseOwner()) Table->WriteOwner(DatabaseName());
            Table->Engine = Q.Field(1).AsString();
            Table->AutoInc = Q.Field(2).IsNull() ? -1 : Q.Field(2).AsInt64();
            if (!Q.Field(3).IsNull()) {
                Table->BaseCollation = Q.Field(3).AsString();
                // The character set is the part of the collation before the first underscore:
                // utf8mb4_general_ci gives utf8mb4. A collation with no underscore, such as
                // binary, leaves BaseCharSet as it was.
                const qsizetype Cut = Table->BaseCollation.indexOf(u'_');
                if (Cut >= 0) Table->BaseCharSet = Table->BaseCollation.left(Cut);
            }
            Table->FTableComment = Text(Q, 4);
            Table->ParentSchema = S;
            // The dictionary key is DisplayName, so name and owner must be written before this
            // line; FindTable builds the same key from the database name and the table name.
            S->Tables()->AddDict(Table->DisplayName(), Table);
        }
        Q.Close();
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("Tables"));
    }
    return true;
}

// Looks among the loaded tables for names with a rebuild prefix, finds the table each one belongs
// to and has its rows counted. HoldsColumnsOf compares the columns of both tables, so LoadColumns
// must have run. A failed count does not end the load.
void TMySQLLoad::ReadRebuildLeftovers() {
    TMySQLSchema* S = MySQLSchema();
    const QString Prefixes[] = {TMySQLTableScript::RecreateTableName(QString()),
                                TMySQLTableScript::RetiredTableName(QString())};
    std::vector<TMySQLTable*> Leftovers;
    for (TPersistent* Item : *S->Tables())
        if (auto* T = dynamic_cast<TMySQLTable*>(Item))
            for (const QString& Prefix : Prefixes)
                if (T->ReadName().startsWith(Prefix, Qt::CaseInsensitive)) Leftovers.push_back(T);
    if (Leftovers.empty()) return;
    // -1 means unknown: no row, a NULL or a failed query. It has to differ from 0, which is a real
    // count of no rows.
    const auto Number = [&](const QString& Sql) -> qint64 {
        try {
            TDbQuery& Q = OpenCatalog({Sql}, 0);
            const qint64 N = Q.Eof() || Q.Field(0).IsNull() ? -1 : Q.Field(0).AsInt64();
            Q.Close();
            return N;
        } catch (const std::exception& E) {
            LogSkipped("counting the rows of a table a rebuild left", E);
            return -1;
        }
    };
    const auto Ref = [&](const QString& Name) {
        return MySQLBackQuoted(DatabaseName()) + u'.' + MySQLBackQuoted(Name);
    };
    for (TMySQLTable* L : Leftovers) {
        const QString Name = L->ReadName();
        // a long name ends in a hash: its table is found by the names it would give
        QString Base = Name.mid(Prefixes[0].size());
        // Other loaded tables are run through both name functions to see which one would give this
        // leftover's name. That also finds a table whose long name was shortened, where cutting
        // off the prefix does not give its name back; the cut-off name is kept when none matches.
        for (TPersistent* Item : *S->Tables())
            if (auto* T = dynamic_cast<TMySQLTable*>(Item);
                T && T != L &&
                (TMySQLTableScript::RecreateTableName(T->ReadName()).compare(Name, Qt::CaseInsensitive) == 0 ||
                 TMySQLTableScript::RetiredTableName(T->ReadName()).compare(Name, Qt::CaseInsensitive) == 0))
                Base = T->ReadName();
        TMySQLTable* Own = FindTable(Base);
        if (Own == L) Own = nullptr;
        // a name cut to fit ends in the start of a digest of the whole name: the compare finds the source's table by it
        static const QRegularExpression Cut(QStringLiteral("_([0-9a-f]{8})$"));
        // Kept only when no loaded table fits and the name fills MySQL's limit of 64 characters. A
        // shorter name is taken as uncut, so an ending such as _0123abcd then counts as part of
        // the name itself.
        if (const QRegularExpressionMatch M = Cut.match(Name); !Own && Name.size() == 64 && M.hasMatch())
            L->FRebuildDigest = M.captured(1);
        // a table of the user's that merely has such a name is left as any other
        if (Own && !L->HoldsColumnsOf(*Own)) continue;
        L->FRebuildOf = Own ? Own->ReadName() : Base;
        // Number runs the queries passed with it: the rows in the leftover, whether the own table
        // has a row, and how many leftover rows the own table lacks. The last two are empty texts
        // when there is no own table. EXISTS can stop at the first row, where a count would go
        // through the table.
        MeasureRebuildLeftover(
            *L, Own, Number, QStringLiteral("SELECT COUNT(*) FROM %1").arg(Ref(Name)),
            Own ? QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(Ref(Own->ReadName())) : QString(),
            Own ? QStringLiteral("SELECT COUNT(*) FROM %1 zelvo_l WHERE %2")
                      .arg(Ref(Name), TMySQLTableScript::RowMissingFrom(*Own, *L, Ref(Own->ReadName())))
                : QString());
        // where the table is missing, the compare tells whether the source's could have made it
        if (Own) AlertInterruptedRebuild(*L, Name);
    }
}

// Makes one pass over the columns of the whole database and hangs each on its table. The fields
// are read by index, so the numbers below follow the SELECT list; GENERATION_EXPRESSION comes
// last, as 14, because it is asked for only at times and must not shift the others.
bool TMySQLLoad::LoadColumns() {
    TMySQLSchema* S = MySQLSchema();
    const bool Generated = HasGeneratedColumns();
    const bool SQLDefaults = ReportsDefaultsAsSQL();
    try {
        QString Where = QStringLiteral("FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = ?");
        if (PhysicalConnect->ColFilterList.Count() > 0)
            Where += QStringLiteral(" AND ") + PhysicalConnect->GetColFilterQuery(QStringLiteral("COLUMN_NAME"));
        TDbQuery& Q = OpenCatalog(
            {QStringLiteral("SELECT COLUMN_NAME, TABLE_NAME, ORDINAL_POSITION, DATA_TYPE,"),
             QStringLiteral("CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION, NUMERIC_SCALE, COLLATION_NAME,"),
             QStringLiteral("IS_NULLABLE, COLUMN_DEFAULT, EXTRA, COLUMN_TYPE, COLUMN_COMMENT, CHARACTER_SET_NAME") +
                 (Generated ? QStringLiteral(", GENERATION_EXPRESSION") : QString()),
             Where, QStringLiteral("ORDER BY TABLE_NAME, ORDINAL_POSITION")});
        const int Total = S->Tables()->Count();
        QString LastTable;
        bool First = true;
        TMySQLTable* Table = nullptr;
        for (; !Q.Eof(); Q.Next()) {
            if (CancelProcess(QStringLiteral("Loading Columns"), 0, Total)) return false;
            const QString TableName = Text(Q, 1, QStringLiteral("Column Table Name is null"));
            // Rows are ordered by table, so FindTable is called once per run of equal names and
            // not once per column; Table stays null through the rows of a table that is not
            // loaded.
            if (First || TableName != LastTable) {
                First = false;
                LastTable = TableName;
                Table = FindTable(TableName);
            }
            // The catalog also lists the columns of views, which have no table here, and of the
            // tables LoadTables passed over.
            if (!Table) continue;
            auto* Col = new TMySQLColumn;
            Col->InTable = Table;
            // Added before its fields are read, so a read that throws leaves the column in its
            // table's list and not as a loose pointer.
            Table->Columns()->Add(Col);
            Col->ColPos = Q.Field(2).IsNull() ? 0 : Q.Field(2).AsInteger();
            if (Q.Field(2).IsNull()) NullCheck(QVariant(), 0, esBad, QStringLiteral("Column Position is null"));
            Col->ColName = Text(Q, 0, QStringLiteral("Column Name is null"));
            // Field 11 is the full type, such as int(10) unsigned, and field 3 the bare one, int.
            // IsUnsigned looks in the full type, so that has to be written first.
            Col->WriteDataType(Text(Q, 11, QStringLiteral("Column Datatype is null")));
            Col->IsUnsigned = Col->DataType().contains(QStringLiteral("unsigned"), Qt::CaseInsensitive);
            Col->BaseType = Text(Q, 3, QStringLiteral("Column Datatype is null"));
            Col->Precision = ClampedInt(Q.Field(5));
            Col->Scale = ClampedInt(Q.Field(6));
            Col->SetRawSize(ClampedInt(Q.Field(4)));
            Col->Computed = false;
            Col->Collation = Text(Q, 7);
            Col->CharSetName = Text(Q, 13);
            Col->Extra = Text(Q, 10);
            Col->Comment = Text(Q, 12);
            Col->Nullable = Text(Q, 8) == u"YES";
            Col->Identity = Col->ExtraHas(QStringLiteral("auto_increment"));
            // generated columns carry their expression, so a changed expression is a difference
            if (Generated && Col->Extra.contains(QStringLiteral("GENERATED"), Qt::CaseInsensitive) &&
                !Q.Field(14).IsNull()) {
                Col->Computed = true;
                Col->ComputedValue = Q.Field(14).AsString();
            }
            // BaseType must be set by now, as it decides the quoting. The value goes in as a
            // variant because HasDefault depends on telling NULL from an empty text.
            Col->DefaultValue = MySQLColumnDefault(Q.Field(9).AsVariant(), Col->BaseType, SQLDefaults, Col->HasDefault);
            Table->SetTextFileGroup(QString());
        }
        Q.Close();
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("Columns"));
    }
    return true;
}

bool TMySQLLoad::LoadCheckConstraints() {
    if (!HasCheckConstraints()) return true;
    try {
        TDbQuery& Q = OpenCatalog({QStringLiteral("SELECT TABLE_NAME, CONSTRAINT_NAME, CHECK_CLAUSE"),
                                   QStringLiteral("FROM INFORMATION_SCHEMA.CHECK_CONSTRAINTS"),
                                   QStringLiteral("WHERE CONSTRAINT_SCHEMA = ?"),
                                   QStringLiteral("ORDER BY TABLE_NAME, CONSTRAINT_NAME")});
        for (; !Q.Eof(); Q.Next()) {
            TMySQLTable* Table = FindTable(Text(Q, 0));
            if (!Table) continue;
            auto* Check = new TMySQLConstraint;
            Check->ConstraintType = ctCheck;
            Check->ConstraintName = Text(Q, 1, QStringLiteral("Check Constraint Name is null"));
            Check->CheckClause = Text(Q, 2);
            Check->InTable = Table;
            Table->CheckConstraints()->Add(Check);
        }
        Q.Close();
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("Check Constraints"));
    }
    return true;
}

// Works in two passes over the one query object. The first reads the views from the catalog; the
// second asks SHOW CREATE VIEW for those whose definition came back empty. A view for which that
// gives no text either is removed from the schema.
bool TMySQLLoad::LoadViews() {
    if (PhysicalConnect->IsStopLoad(QStringLiteral("View"))) return true;
    TMySQLSchema* S = MySQLSchema();
    try {
        TDbQuery& Q =
            OpenCatalog({QStringLiteral("SELECT TABLE_NAME, VIEW_DEFINITION, CHECK_OPTION, IS_UPDATABLE, DEFINER, "
                                        "SECURITY_TYPE"),
                         QStringLiteral("FROM INFORMATION_SCHEMA.VIEWS"),
                         QStringLiteral("WHERE TABLE_SCHEMA = ?") + ObjFilter(QStringLiteral("TABLE_NAME")),
                         QStringLiteral("ORDER BY TABLE_NAME")});
        for (int Row = 1; !Q.Eof(); Q.Next(), ++Row) {
            if (CancelProcess(QStringLiteral("Loading Views"), Row, 10000)) return false;
            auto* View = new TMySQLView;
            View->ID = GID++;
            View->WriteName(Text(Q, 0, QStringLiteral("View name is null")));
            if (UseOwner()) View->WriteOwner(DatabaseName());
            View->Definition = Text(Q, 1, QStringLiteral("Table definition is null"));
            View->CheckOption = CheckOptionOf(Text(Q, 2));
            View->HasExtDef = true;
            View->ParentSchema = S;
            S->Views()->AddDict(View->DisplayName(), View);
        }
        Q.Close();
        // the server hides the definition from users without rights on the view
        std::vector<TMySQLView*> Hidden;
        // The hidden views are gathered first, since Remove changes the list and must not run
        // during a walk over it.
        for (TPersistent* Item : *S->Views())
            if (auto* View = dynamic_cast<TMySQLView*>(Item); View && View->Definition.isEmpty())
                Hidden.push_back(View);
        for (TMySQLView* View : Hidden) {
            // This is the same query object as Q, so the catalog result has to be finished by now.
            // The name carries no database and is looked up in the connection's current one.
            TDbQuery& Show = OpenCatalog({QStringLiteral("SHOW CREATE VIEW ") + MySQLBackQuoted(View->ReadName())}, 0);
            if (!Show.Eof() && Show.FieldCount() > 1 && !Show.Field(1).IsNull())
                View->Definition = LFToCRLF(Show.Field(1).AsString());
            else
                S->Views()->Remove(View);
            Show.Close();
        }
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("Views"));
    }
    return true;
}

bool TMySQLLoad::LoadProcedures() {
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Stored Procedure"))) return true;
    return LoadRoutines(false);
}

bool TMySQLLoad::LoadFunctions() {
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Function"))) return true;
    return LoadRoutines(true);
}

// Serves both kinds: Functions chooses the list, the class and the word in the SQL. The names are
// read first and each routine's text then takes a statement of its own, because the two steps
// share one query object and cannot be interleaved.
bool TMySQLLoad::LoadRoutines(bool Functions) {
    TMySQLSchema* S = MySQLSchema();
    TBaseList* List = Functions ? S->Functions() : S->Procedures();
    const QString Kind = Functions ? QStringLiteral("FUNCTION") : QStringLiteral("PROCEDURE");
    try {
        TDbQuery& Q = OpenCatalog(
            {QStringLiteral("SELECT ROUTINE_NAME"), QStringLiteral("FROM INFORMATION_SCHEMA.ROUTINES"),
             QStringLiteral("WHERE ROUTINE_SCHEMA = ?"),
             QStringLiteral("AND ROUTINE_TYPE = '%1'").arg(Kind) + ObjFilter(QStringLiteral("ROUTINE_NAME")),
             QStringLiteral("ORDER BY ROUTINE_NAME")});
        for (int Row = 1; !Q.Eof(); Q.Next(), ++Row) {
            if (CancelProcess(Functions ? QStringLiteral("Loading Functions") : QStringLiteral("Loading Procedures"),
                              Row, 10000))
                return false;
            TComplexDefinition* Routine = Functions ? static_cast<TComplexDefinition*>(new TMySQLUserFunction)
                                                    : static_cast<TComplexDefinition*>(new TMySQLStoredProcedure);
            Routine->ID = GID++;
            Routine->WriteName(Text(
                Q, 0, Functions ? QStringLiteral("Function name is null") : QStringLiteral("Procedure name is null")));
            if (UseOwner()) Routine->WriteOwner(DatabaseName());
            List->AddDict(Routine->DisplayName(), Routine);
        }
        Q.Close();
        std::vector<TComplexDefinition*> Routines;
        for (TPersistent* Item : *List)
            if (auto* Routine = dynamic_cast<TComplexDefinition*>(Item)) Routines.push_back(Routine);
        for (TComplexDefinition* Routine : Routines) {
            TDbQuery& Show =
                OpenCatalog({QStringLiteral("SHOW CREATE %1 ").arg(Kind) + MySQLBackQuoted(Routine->ReadName())}, 0);
            // without rights on the routine the text is NULL: it cannot be compared, so it is left out
            if (!Show.Eof() && Show.FieldCount() > 2 && !Show.Field(2).IsNull()) {
                Routine->Definition = LFToCRLF(Show.Field(2).AsString());
                Routine->HasExtDef = true;
                // SHOW CREATE PROCEDURE and SHOW CREATE FUNCTION give name, sql_mode and create
                // text as their first fields. The mode belongs to the text, as it changes how the
                // server parses the body: under ANSI_QUOTES, double quotes mark a name and not a
                // string.
                const QString Mode = Show.Field(1).IsNull() ? QString() : Show.Field(1).AsString();
                if (auto* P = dynamic_cast<TMySQLStoredProcedure*>(Routine)) P->SqlMode = Mode;
                if (auto* F = dynamic_cast<TMySQLUserFunction*>(Routine)) F->SqlMode = Mode;
            } else {
                List->Remove(Routine);
            }
            Show.Close();
        }
    } catch (const std::exception& E) {
        return FamilyFailed(E, Functions ? QStringLiteral("My SQL Load Funcs") : QStringLiteral("Procedures"));
    }
    return true;
}

// Reads the triggers, gives each to its table and, with CreateStatements, reads the login's rights
// and each whole statement in a second pass. The tables must be loaded first, or the triggers are
// dropped. A failed catalog query ends the family, while one unreadable create statement gives
// only an alert.
bool TMySQLLoad::LoadTriggers(bool CreateStatements) {
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Trigger"))) return true;
    TDbQuery* Q = nullptr;
    try {
        // Both '?' take the database name, hence the 2 at the end. Q is a pointer because the rows
        // are read in a second try block, outside this one.
        Q = &OpenCatalog({QStringLiteral("SELECT TRIGGER_NAME, EVENT_OBJECT_TABLE, ACTION_STATEMENT, ACTION_TIMING, "
                                         "EVENT_MANIPULATION, SQL_MODE, ACTION_ORDER, DEFINER"),
                          QStringLiteral("FROM INFORMATION_SCHEMA.TRIGGERS"),
                          // the server narrows its scan by the table's database, not the trigger's
                          QStringLiteral("WHERE TRIGGER_SCHEMA = ? AND EVENT_OBJECT_SCHEMA = ?") +
                              ObjFilter(QStringLiteral("TRIGGER_NAME")),
                          QStringLiteral("ORDER BY TRIGGER_NAME")},
                         2);
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("Triggers"));
    }
    std::vector<TMySQLTrigger*> Loaded;
    try {
        for (int Row = 1; !Q->Eof(); Q->Next(), ++Row) {
            if (CancelProcess(QStringLiteral("Loading Triggers"), Row, 10000)) return false;
            auto* Trigger = new TMySQLTrigger;
            Trigger->ID = GID++;
            Trigger->WriteName(Text(*Q, 0, QStringLiteral("Trigger name is null")));
            if (UseOwner()) Trigger->WriteOwner(DatabaseName());
            Trigger->OwnerName = Text(*Q, 1, QStringLiteral("Trigger table name is null"));
            if (!Q->Field(2).IsNull()) Trigger->Definition = LFToCRLF(Q->Field(2).AsString());
            Trigger->TriggerBefore = Text(*Q, 3, QString(), QStringLiteral("BEFORE")) == u"BEFORE";
            Trigger->TriggerEvent = Text(*Q, 4, QStringLiteral("Trigger event is null"));
            Trigger->SqlMode = Text(*Q, 5);
            Trigger->ActionOrder = Q->Field(6).IsNull() ? 0 : int(Q->Field(6).AsInt64());
            Trigger->Definer = Text(*Q, 7);
            // the body is compared like a routine's text
            Trigger->HasExtDef = true;
            // The trigger belongs to the called method from here on: after false it is already
            // deleted and must not be touched.
            if (AddTriggerToTable(Trigger)) Loaded.push_back(Trigger);
        }
        Q->Close();
        // The whole statement with its definer, as the server keeps it: a data script that takes the trigger off
        // brings it back by it. One round trip each, so only the data compare's load reads them.
        if (!CreateStatements) return true;
        if (!Loaded.empty()) ReadDefinerRights(Loaded);
        for (TMySQLTrigger* Trigger : Loaded) {
            // The inner try takes EZelvoError only and goes on with the next trigger; another
            // std::exception reaches the outer handler and ends the family with false.
            try {
                TDbQuery& Show =
                    OpenCatalog({QStringLiteral("SHOW CREATE TRIGGER ") + MySQLBackQuoted(Trigger->ReadName())}, 0);
                // SHOW CREATE TRIGGER gives name, sql_mode, statement, client character set and
                // connection collation as fields 0 to 4. The statement keeps the line ends it came
                // with, unlike Definition, which went through LFToCRLF; a NULL leaves
                // CreateStatement unset.
                if (!Show.Eof() && Show.FieldCount() > 2 && !Show.Field(2).IsNull())
                    Trigger->CreateStatement = Show.Field(2).AsString();
                if (!Show.Eof() && Show.FieldCount() > 4) {
                    Trigger->CharacterSetClient = Show.Field(3).IsNull() ? QString() : Show.Field(3).AsString();
                    Trigger->CollationConnection = Show.Field(4).IsNull() ? QString() : Show.Field(4).AsString();
                }
                Show.Close();
            } catch (const EZelvoError& E) {
                // The trigger is still compared by its body; only a data script cannot take it off.
                AddAlert(QStringLiteral("The create statement of trigger %1 could not be read: %2")
                             .arg(Trigger->ReadName(), E.Message()),
                         esBad, QStringLiteral("Triggers"));
            }
        }
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("Triggers"));
    }
    return true;
}

// SHOW GRANTS lists the login's grants with those of its active role. A grant on *.* of ALL or of one of the
// privileges that allow CREATE DEFINER of another account lets the login re-create a trigger as it was; from MySQL
// 8.0.16 on, one whose definer holds SYSTEM_USER only with SYSTEM_USER too.
void TMySQLLoad::ReadDefinerRights(const std::vector<TMySQLTrigger*>& Triggers) {
    // Goes from the login outward: its account, its own grants and, only if these make it
    // necessary, the grants of the other definers. An account or grants that cannot be read give a
    // warning and leave their field in the schema untouched.
    TMySQLSchema* S = MySQLSchema();
    S->DefinerPrivilege = PhysicalConnect->IsMariaDB()                      ? QStringLiteral("SUPER or SET USER")
                          : PhysicalConnect->ServerVersionNumber() >= 80000 ? QStringLiteral("SET_USER_ID or SUPER")
                                                                            : QStringLiteral("SUPER");
    // Copies the first column of the rows and closes the query, so the next statement can run
    // while the earlier answer is still in use.
    const auto Lines = [this](const QString& Sql) {
        QStringList Read;
        for (TDbQuery& Q = OpenCatalog({Sql}, 0); !Q.Eof(); Q.Next())
            Read << Text(Q, 0);
        PhysicalConnect->Q()->Close();
        return Read;
    };
    // Read on its own: rights that cannot be read still leave the login's own triggers to the script.
    try {
        const QStringList Who = Lines(QStringLiteral("SELECT CURRENT_USER()"));
        if (!Who.isEmpty()) S->LoginUser = Who.first();
    } catch (const EZelvoError& E) {
        AddAlert(QStringLiteral("The login's account could not be read: %1").arg(E.Message()), esWarning,
                 QStringLiteral("Triggers"));
    }
    TDefinerRights Rights;
    try {
        Rights = ReadDefinerGrants(Lines(QStringLiteral("SHOW GRANTS")));
    } catch (const EZelvoError& E) {
        // Unknown rights count as none: a data script then takes off only the login's own triggers.
        AddAlert(QStringLiteral("The privileges of the login could not be read: %1").arg(E.Message()), esWarning,
                 QStringLiteral("Triggers"));
        return;
    }
    S->CanSetDefiner = Rights.CanSetDefiner;
    // The other definers matter only when the login may name them but lacks SYSTEM_USER on a
    // server that asks for it. MySQL 8.0.15, as 80015, ends here, and so does MariaDB, with
    // nothing added to SystemUserDefiners.
    if (!Rights.CanSetDefiner || Rights.HasSystemUser ||
        !HasSystemUserRule(PhysicalConnect->IsMariaDB(), PhysicalConnect->ServerVersionNumber()))
        return;
    // Each definer is asked once, whatever it answered, however many triggers it has.
    QSet<QString> Asked;
    for (const TMySQLTrigger* Trigger : Triggers) {
        const QString& Definer = Trigger->Definer;
        // The last @ divides user and host, since a user name may itself hold one: a@b@h gives
        // user a@b and host h.
        const qsizetype At = Definer.lastIndexOf(u'@');
        if (At < 0 || Definer == S->LoginUser || Asked.contains(Definer)) continue;
        Asked.insert(Definer);
        bool Holds = true;
        try {
            Holds = DefinerHoldsSystemUser(
                Lines(QStringLiteral("SHOW GRANTS FOR %1@%2")
                          .arg(MySQLBackQuoted(Definer.left(At)), MySQLBackQuoted(Definer.mid(At + 1)))));
        } catch (const EZelvoError& E) {
            // A definer the login cannot see may hold it.
            LogSkipped("reading the grants of a trigger's definer", E);
        }
        if (Holds) S->SystemUserDefiners << Definer;
    }
}

bool TMySQLLoad::AddTriggerToTable(TMySQLTrigger* Trigger) {
    // Takes ownership at once, so a trigger whose table is missing, or whose lookup throws, is
    // deleted on return; release hands it over to the table's list.
    std::unique_ptr<TMySQLTrigger> Owned(Trigger);
    try {
        // a trigger of a table that is not loaded is dropped with it
        if (TMySQLTable* Table = FindTable(Trigger->OwnerName)) {
            Trigger->OwnerFound = true;
            Table->Triggers()->Add(Owned.release());
            return true;
        }
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Map Triggers"));
    }
    return false;
}

// By exact name through the table dictionary: large schemas attach their rows without a walk per table.
TMySQLTable* TMySQLLoad::FindTable(const QString& Name) const {
    const TBaseList* Tables = MySQLSchema()->Tables();
    // Must equal the DisplayName that LoadTables used as the key: db.t with owners on, t without.
    const QString Key = UseOwner() ? DatabaseName() + u'.' + Name : Name;
    // The real name is compared again because a dictionary hit can be another table: one whose
    // name starts with a blank is shown without it, so a search for t could meet that one. The
    // walk below is then the second chance, and null means the table is not loaded.
    if (auto* Table = dynamic_cast<TMySQLTable*>(Tables->GetDict(Key)); Table && Table->ReadName() == Name)
        return Table;
    // display names lose leading blanks; the rare table whose name has them is found by a walk
    for (TPersistent* Item : *Tables)
        if (auto* Table = dynamic_cast<TMySQLTable*>(Item); Table && Table->ReadName() == Name) return Table;
    return nullptr;
}

bool TMySQLLoad::LoadIndexes() {
    TMySQLSchema* S = MySQLSchema();
    // Decides whether field 8 exists. Both readers repeat the same version test, so the three must
    // stay alike, or a reader asks for a field that was not selected.
    const bool Comments = S->SchemaVersion >= svMy55;
    try {
        // COLLATION is 'D' for a descending key part where the server keeps one, 'A' or NULL elsewhere
        TDbQuery& Q = OpenCatalog({QStringLiteral("SELECT INDEX_NAME, TABLE_NAME, COLUMN_NAME,"),
                                   QStringLiteral("SEQ_IN_INDEX, NON_UNIQUE, INDEX_TYPE, SUB_PART, COLLATION") +
                                       (Comments ? QStringLiteral(", INDEX_COMMENT") : QString()),
                                   QStringLiteral("FROM INFORMATION_SCHEMA.STATISTICS WHERE TABLE_SCHEMA = ?"),
                                   QStringLiteral("ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX")});
        // Rows find their table by exact name: the server's name order is not the client's, and a merge by
        // order would pass over the indexes of tables that sort differently.
        int Position = 0;
        QString LastTable;
        bool First = true;
        TMySQLTable* Table = nullptr;
        // The loop itself moves on only past rows without a table; otherwise the reader called
        // below does it. Each reader must therefore consume at least one row, or the loop would
        // not end.
        while (!Q.Eof()) {
            const QString TableName = Text(Q, 1, QStringLiteral("Index Table Name is null"));
            if (First || TableName != LastTable) {
                First = false;
                LastTable = TableName;
                Table = FindTable(TableName);
                if (Table && CancelProcess(QStringLiteral("Loading Indexes"), Position++, 1)) return false;
            }
            if (!Table) {
                Q.Next();
                continue;
            }
            const QString Style = Text(Q, 5, QStringLiteral("Index Type is null"));
            if (Style == u"FULLTEXT") {
                auto* Index = new TMySQLFullTextIndex;
                Index->InTable = Table;
                Table->FullTextIndexes()->Add(Index);
                ReadFullTextIndex(Q, Table, Index);
            } else {
                auto* Index = new TMySQLIndex;
                Index->InTableView = Table;
                Table->Indexes()->Add(Index);
                ReadIndex(Q, Table, Index);
            }
        }
        Q.Close();
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("Indexes"));
    }
    return true;
}

// The key parts of one index; a SPATIAL key's SUB_PART is the server's own, not a prefix the user gave.
void TMySQLLoad::ReadIndex(TDbQuery& Q, TMySQLTable* Table, TMySQLIndex* Index) {
    const bool Comments = MySQLSchema()->SchemaVersion >= svMy55;
    Index->WriteIndexName(Text(Q, 0, QStringLiteral("Index Name is null")));
    Index->IndexStyle = Text(Q, 5);
    // MySQL reserves the name PRIMARY for the primary key, so the name settles it first; the style
    // is looked at only for other indexes.
    Index->IndexType = Index->IndexName() == u"PRIMARY"  ? itPrimary
                       : Index->IndexStyle == u"SPATIAL" ? itSpatial
                                                         : itIndex;
    // NON_UNIQUE is 0 for a unique index; a NULL is taken as 0 and so gives unique too.
    Index->IsUnique = (Q.Field(4).IsNull() ? 0 : Q.Field(4).AsInteger()) == 0;
    if (Comments) Index->Comment = Text(Q, 8);
    // Name and table are both compared: if tables a and b have only a primary key, the PRIMARY
    // rows of a are followed directly by those of b. When the loop ends, the cursor stands on the
    // first row of the next index, where LoadIndexes goes on.
    while (!Q.Eof() && Text(Q, 0) == Index->IndexName() && Text(Q, 1) == Table->ReadName()) {
        auto* Col = new TMySQLConstraintCol;
        Index->Columns()->Add(Col);
        Col->ColName = Text(Q, 2, QStringLiteral("Index Column Name is null"));
        Col->ColPos = Q.Field(3).IsNull() ? 0 : Q.Field(3).AsInteger();
        if (Q.Field(3).IsNull()) NullCheck(QVariant(), 0, esBad, QStringLiteral("Index Column Position is null"));
        // SUB_PART is the prefix length, for example 10 for name(10); NULL, meaning the whole
        // column, gives an empty Size.
        if (Index->IndexType != itSpatial) Col->Size = Text(Q, 6);
        if (Text(Q, 7) == u"D") Col->SortDir = sdDesc;
        Q.Next();
    }
}

void TMySQLLoad::ReadFullTextIndex(TDbQuery& Q, TMySQLTable* Table, TMySQLFullTextIndex* Index) {
    const bool Comments = MySQLSchema()->SchemaVersion >= svMy55;
    Index->IndexName = Text(Q, 0, QStringLiteral("Index Name is null"));
    Index->OwnerName = Table->ReadName();
    Index->IndexStyle = Text(Q, 5);
    if (Comments) Index->Comment = Text(Q, 8);
    while (!Q.Eof() && Text(Q, 0) == Index->IndexName && Text(Q, 1) == Table->ReadName()) {
        auto* Col = new TMySQLFullTextColumn;
        Index->FullTextColumns()->Add(Col);
        Col->ColName = Text(Q, 2, QStringLiteral("Index Column Name is null"));
        Col->ColPos = Q.Field(3).IsNull() ? 0 : Q.Field(3).AsInteger();
        Col->Size = Text(Q, 6);
        Col->FullTextIndex = Index;
        Q.Next();
    }
}

// Reads the rules into a hash, then walks the key columns and builds one key at a time. A key is
// added to its table only when its rule and its target table are found. Tables and columns must be
// loaded first, as the parts are taken from the loaded columns.
bool TMySQLLoad::LoadForeignKeys() {
    TMySQLSchema* S = MySQLSchema();
    if (S->SchemaVersion < svMy55) return true;
    TDbQuery* Q = nullptr;
    try {
        // The rules and the columns are read apart and matched here: the server joins the two catalog views
        // row by row, which takes minutes at tens of thousands of keys.
        struct TRules {
            QString Update, Delete;
        };
        QHash<QString, TRules> Rules;
        // The zero character keeps the two names apart: without it, table ab with key c and table
        // a with key bc would share one entry.
        auto RuleKey = [](const QString& Table, const QString& Key) { return Table + QChar(0) + Key; };
        Q = &OpenCatalog({QStringLiteral("select CONSTRAINT_NAME, TABLE_NAME, UPDATE_RULE, DELETE_RULE"),
                          QStringLiteral("from INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS"),
                          QStringLiteral("where CONSTRAINT_SCHEMA = ?")});
        for (; !Q->Eof(); Q->Next())
            Rules.insert(RuleKey(Text(*Q, 1), Text(*Q, 0)), {Text(*Q, 2), Text(*Q, 3)});
        // only the referencing columns: a unique key of the same name must not add its own
        Q = &OpenCatalog({QStringLiteral("select CONSTRAINT_NAME, TABLE_NAME, REFERENCED_TABLE_NAME"),
                          QStringLiteral(",COLUMN_NAME, ORDINAL_POSITION, POSITION_IN_UNIQUE_CONSTRAINT"),
                          QStringLiteral(",REFERENCED_TABLE_SCHEMA, REFERENCED_COLUMN_NAME"),
                          QStringLiteral("from INFORMATION_SCHEMA.KEY_COLUMN_USAGE"),
                          QStringLiteral("where CONSTRAINT_SCHEMA = ? and TABLE_SCHEMA = ? and "
                                         "REFERENCED_TABLE_NAME is not null"),
                          QStringLiteral("order by TABLE_NAME, CONSTRAINT_NAME, ORDINAL_POSITION")},
                         2);
        const QString SchemaToInclude = ConnectInfo ? ConnectInfo->SchemaToInclude() : QString();
        while (!Q->Eof()) {
            const QString TableName = Text(*Q, 1);
            TMySQLTable* Table = FindTable(TableName);
            if (!Table) {
                Q->Next();
                continue;
            }
            while (!Q->Eof() && Text(*Q, 1) == TableName) {
                const QString KeyName = Text(*Q, 0, QStringLiteral("KeyName is Null in ") + TableName);
                // Tests the row under the cursor anew at each call, so it turns false once the
                // cursor has passed the key's last row. It serves both to read the parts and to
                // skip the rows of a key that is given up.
                auto SameKey = [&] { return !Q->Eof() && Text(*Q, 1) == TableName && Text(*Q, 0) == KeyName; };
                const auto Rule = Rules.constFind(RuleKey(TableName, KeyName));
                if (Rule == Rules.cend()) {
                    // a key column without its key: the key went between the two reads
                    while (SameKey())
                        Q->Next();
                    continue;
                }
                // Owned here until the release below, so a key given up on the way is deleted at
                // the continue.
                auto Key = std::make_unique<TMySQLForeignKey>();
                Key->KeyName = KeyName;
                Key->FKTable = Table;
                Key->UpdateAction = RuleAction(Rule->Update, Key->UpdateAction);
                Key->DeleteAction = RuleAction(Rule->Delete, Key->DeleteAction);
                Key->FKIndex.clear();
                Key->NotTrusted = false;
                Key->NotReplicatedFK = false;
                Key->Disabled = false;
                Key->RefTableID = -1;
                const QString RefName = Text(*Q, 2);
                // a key into another database must not take a local table of the same name
                const bool Local = Text(*Q, 6).compare(DatabaseName(), Qt::CaseInsensitive) == 0;
                // A target in another database gives null and goes the same way as a missing
                // table: an alert, the key's rows skipped, no key added.
                Key->RefTable = Local ? FindTable(RefName) : nullptr;
                if (!Key->RefTable) {
                    if (!SchemaToInclude.isEmpty())
                        AddAlert(QStringLiteral("Foreign Key Reference %1 has possibly been excluded due to Schema "
                                                "filter. This FK is ignored.")
                                     .arg(KeyName),
                                 esWarning, KeyName);
                    else
                        AddAlert(QStringLiteral("The reference table could not be located for the ") + KeyName +
                                     QStringLiteral(" foreign key"),
                                 esBad, QStringLiteral("Foreign Key"));
                    // These rows have to be passed, or the loop would meet the same key again
                    // without end.
                    while (SameKey())
                        Q->Next();
                    continue;
                }
                Key->RefTableID = Key->RefTable->ID;
                // The referencing and the referenced column are looked up separately, and one that
                // is not found adds no part on its side. The names are taken from the loaded
                // columns, so they have those columns' spelling; the positions come from fields 4
                // and 5, with NULL held as 0.
                for (; SameKey(); Q->Next()) {
                    if (TColumn* Col = Table->GetAColumn(Text(*Q, 3), false)) {
                        auto* Part = new TMySQLConstraintCol;
                        Key->Columns()->Add(Part);
                        Part->ColName = Col->ColName;
                        Part->ColPos = Q->Field(4).IsNull() ? 0 : Q->Field(4).AsInteger();
                    }
                    if (TColumn* Col = Key->RefTable->GetAColumn(Text(*Q, 7), false)) {
                        auto* Part = new TMySQLConstraintCol;
                        Key->References()->Add(Part);
                        Part->ColName = Col->ColName;
                        Part->ColPos = Q->Field(5).IsNull() ? 0 : Q->Field(5).AsInteger();
                    }
                }
                Table->ForeignKeys()->Add(Key.release());
            }
        }
        Q->Close();
    } catch (const std::exception& E) {
        // a foreign key that cannot be read does not end the load
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Foreign Key"));
        if (Q) Q->Close();
    }
    return true;
}
