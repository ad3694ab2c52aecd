/*
 * Builds an Oracle schema load that runs without a server: a TOracleLoad works over a scripted
 * connection whose answers are fixture text. TOracleScene holds the settings, the connection and
 * the load; a test constructs it, adds answers or the level's recorded fixtures, then runs the
 * load and looks at the schema and the alerts. The row tables supply a default for every column of
 * a catalog query, so a test names only the values it changes. TOracleFamilyLoad wraps a scene for
 * queries whose text is not known beforehand and repeats the load to learn it. Fixtures and golden
 * statement lists are found below the folder named by ZELVO_TEST_DATA.
 */
#pragma once

#include "core/model/alert_list.h"
#include "core/settings/base_connection.h"
#include "oracle/oracle_load.h"
#include "oracle/oracle_physical_connect.h"
#include "platform/dac/scripted_connection.h"
#include "schema/mapper/mapper_registration.h"
#include "schema/oracle/oracle_registration.h"
#include "schema/oracle/oracle_schema.h"

#include <QFile>
#include <QMap>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

// The server levels whose dictionary texts differ, as their fixture folders are named, with a version text each.
struct TOracleLevel {
    const char* Folder;
    const char* Version;
};
inline const std::vector<TOracleLevel>& OracleLevels() {
    // A static inside an inline function is one object for the whole program, built on the first
    // call, so the returned reference stays valid until exit. The levels run from oldest to
    // newest.
    static const std::vector<TOracleLevel> KLevels = {{"8i", "8.1.7.0.0"},    {"9i", "9.2.0.8.0"},
                                                      {"10g", "10.2.0.5.0"},  {"11_1", "11.1.0.7.0"},
                                                      {"11_2", "11.2.0.4.0"}, {"12", "12.2.0.1.0"}};
    return KLevels;
}

// With Name "12/full.fixture" this gives oracle/load/12/full.fixture below the folder in the
// variable. When the variable is not set the prefix is empty and the path starts at the root, so
// opening the file normally fails.
inline QString OracleDataPath(const QString& Name) {
    return qEnvironmentVariable("ZELVO_TEST_DATA") + QStringLiteral("/oracle/load/") + Name;
}

// The statements of a level's full load as the reviewed golden lists them, one a line.
inline QStringList OracleLoadStatements(const QString& Level, bool ForData = false, bool Privileged = false) {
    // The two flags pick one of four files: level 11_2 with both set reads
    // 11_2/statements_data_privileged.txt, and with neither 11_2/statements_schema.txt.
    QFile F(OracleDataPath(Level +
                           (ForData ? QStringLiteral("/statements_data") : QStringLiteral("/statements_schema")) +
                           (Privileged ? QStringLiteral("_privileged.txt") : QStringLiteral(".txt"))));
    // A file that cannot be opened gives an empty list and no error here; TOracleScene::Statement
    // then returns its "no statement begins with" text.
    if (!F.open(QIODevice::ReadOnly)) return {};
    // The file is opened without text translation, so it needs bare line feeds: a carriage return
    // would stay at the end of each statement and become part of it.
    return QString::fromUtf8(F.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// A row of a catalog query in fixture syntax: every column in order with a default, some replaced by name.
struct TCatalogRow {
    // The order matters: Row and Specs both walk this vector, which is what keeps the nth value
    // under the nth column.
    std::vector<std::pair<QString, QString>> Columns; // "name Kind ..." and the value
    // Values is keyed by the bare column name, and each value replaces the default as it stands,
    // fixture quotes included, for example {"owner", "\"HR\""}. A key that matches no column is
    // ignored, so a misspelt name silently leaves the default in place.
    QString Row(const QMap<QString, QString>& Values) const {
        QStringList Out;
        // The section call cuts "pct_free FmtBcd" down to "pct_free", the key to look up; the kind
        // after the blank is needed only by Specs.
        for (const auto& [Column, Default] : Columns)
            Out << Values.value(Column.section(u' ', 0, 0), Default);
        return Out.join(u' ');
    }
    QStringList Specs() const {
        QStringList Out;
        for (const auto& C : Columns)
            Out << C.first;
        return Out;
    }
};

// The table query's columns, defaulting to a plain heap table SCOTT.T of a 12c server.
inline const TCatalogRow& TableRows() {
    // Quoting follows the column's kind and not the look of the value: initial_extent is a
    // WideString and keeps its quotes around digits, while pct_free is an FmtBcd and stands bare.
    // NULL is bare for both.
    static const TCatalogRow K{{{"table_name WideString", "\"T\""},
                                {"owner WideString", "\"SCOTT\""},
                                {"comments WideString", "NULL"},
                                {"tablespace WideString", "\"DATA_TS\""},
                                {"cluster_owner WideString", "NULL"},
                                {"cluster_name WideString", "NULL"},
                                {"iot_type WideString", "NULL"},
                                {"iot_name WideString", "NULL"},
                                {"pct_free FmtBcd", "10"},
                                {"pct_used FmtBcd", "40"},
                                {"ini_trans FmtBcd", "1"},
                                {"max_trans FmtBcd", "255"},
                                {"initial_extent WideString", "\"65536\""},
                                {"next_extent WideString", "\"1048576\""},
                                {"min_extents WideString", "\"1\""},
                                {"max_extents WideString", "\"2147483645\""},
                                {"pct_increase WideString", "NULL"},
                                {"freelists FmtBcd", "1"},
                                {"freelist_groups FmtBcd", "1"},
                                {"logging WideString", "\"YES\""},
                                {"degree WideString", "\"1\""},
                                {"instances WideString", "\"1\""},
                                {"cache WideString", "\"N\""},
                                {"table_lock WideString", "\"ENABLED\""},
                                {"table_type_owner WideString", "NULL"},
                                {"table_type WideString", "NULL"},
                                {"temporary WideString", "\"N\""},
                                {"duration WideString", "NULL"},
                                {"secondary WideString", "\"N\""},
                                {"nested WideString", "\"NO\""},
                                {"read_only WideString", "\"NO\""},
                                {"buffer_pool WideString", "\"DEFAULT\""},
                                {"flash_cache WideString", "\"DEFAULT\""},
                                {"cell_flash_cache WideString", "\"DEFAULT\""},
                                {"row_movement WideString", "\"DISABLED\""},
                                {"dependencies WideString", "\"DISABLED\""},
                                {"compression WideString", "\"DISABLED\""},
                                {"compress_for WideString", "NULL"},
                                {"partitioning_type WideString", "NULL"},
                                {"subpartitioning_type WideString", "NULL"},
                                {"partition_count FmtBcd", "NULL"},
                                {"def_subpartition_count FmtBcd", "NULL"},
                                {"ref_ptn_constraint_name WideString", "NULL"},
                                {"interval WideString", "NULL"},
                                {"parent_table_name WideString", "NULL"},
                                {"parent_table_column WideString", "NULL"},
                                {"return_type WideString", "NULL"},
                                {"qtype WideString", "NULL"},
                                {"partitioned WideString", "\"NO\""}}};
    return K;
}

// The column query's columns, defaulting to a nullable NUMBER column C of SCOTT.T.
inline const TCatalogRow& ColumnRows() {
    // A row describes one column of one table. A table with two columns needs two rows, the second
    // with its own column_id and qualified_col_name, since the defaults would otherwise repeat
    // column C at position 1.
    static const TCatalogRow K{{{"owner WideString", "\"SCOTT\""},
                                {"table_name WideString", "\"T\""},
                                {"column_id FmtBcd", "1"},
                                {"qualified_col_name WideString", "\"C\""},
                                {"data_type_owner WideString", "NULL"},
                                {"data_type WideString", "\"NUMBER\""},
                                {"data_type_mod WideString", "NULL"},
                                {"data_length FmtBcd", "22"},
                                {"data_precision FmtBcd", "NULL"},
                                {"data_scale FmtBcd", "NULL"},
                                {"char_length FmtBcd", "0"},
                                {"char_used WideString", "NULL"},
                                {"nullable WideString", "\"Y\""},
                                {"data_default WideMemo", "NULL"},
                                {"virtual_column WideString", "\"NO\""},
                                {"hidden_column WideString", "\"NO\""},
                                {"nest_table_name WideString", "NULL"},
                                {"nest_return_type WideString", "NULL"},
                                {"substitutable WideString", "NULL"},
                                {"cons_type_owner WideString", "NULL"},
                                {"cons_type_name WideString", "NULL"},
                                {"cons_type_only WideString", "NULL"},
                                {"comments WideString", "NULL"}}};
    return K;
}

// The index query's columns, defaulting to a normal index T_IX of SCOTT.T on column C.
inline const TCatalogRow& IndexRows() {
    // A row joins the index's own values with those of one indexed column. An index on two columns
    // therefore takes two rows that agree on the index values and differ in column_name and
    // column_position, which is 1 by default.
    static const TCatalogRow K{{{"owner WideString", "\"SCOTT\""},
                                {"index_name WideString", "\"T_IX\""},
                                {"index_type WideString", "\"NORMAL\""},
                                {"table_owner WideString", "\"SCOTT\""},
                                {"table_name WideString", "\"T\""},
                                {"table_type WideString", "\"TABLE\""},
                                {"generated WideString", "\"N\""},
                                {"uniqueness WideString", "\"NONUNIQUE\""},
                                {"status WideString", "\"VALID\""},
                                {"compression WideString", "\"DISABLED\""},
                                {"prefix_length FmtBcd", "NULL"},
                                {"tablespace WideString", "\"USERS\""},
                                {"ityp_owner WideString", "NULL"},
                                {"ityp_name WideString", "NULL"},
                                {"parameters WideString", "NULL"},
                                {"include_column FmtBcd", "NULL"},
                                {"col_table_owner WideString", "\"SCOTT\""},
                                {"col_table_name WideString", "\"T\""},
                                {"column_name WideMemo", "\"C\""},
                                {"column_position FmtBcd", "1"},
                                {"descend WideString", "\"ASC\""},
                                {"column_expression WideMemo", "NULL"},
                                {"ini_trans FmtBcd", "2"},
                                {"max_trans FmtBcd", "255"},
                                {"initial_extent WideString", "\"65536\""},
                                {"next_extent WideString", "\"DEFAULT\""},
                                {"min_extents WideString", "\"1\""},
                                {"max_extents WideString", "\"2147483645\""},
                                {"pct_increase WideString", "NULL"},
                                {"pct_free FmtBcd", "10"},
                                {"pct_threshold FmtBcd", "NULL"},
                                {"freelists FmtBcd", "1"},
                                {"freelist_groups FmtBcd", "1"},
                                {"logging WideString", "\"YES\""},
                                {"buffer_pool WideString", "\"DEFAULT\""},
                                {"degree WideString", "\"1\""},
                                {"instances WideString", "\"1\""},
                                {"visibility WideString", "\"VISIBLE\""},
                                {"partitioned WideString", "\"NO\""},
                                {"partitioning_type WideString", "NULL"},
                                {"partition_count FmtBcd", "NULL"},
                                {"subpartitioning_type WideString", "NULL"},
                                {"def_subpartition_count FmtBcd", "NULL"},
                                {"interval WideString", "NULL"},
                                {"locality WideString", "NULL"}}};
    return K;
}

// An Oracle side over a scripted data-access connection: statements are answered by the records a test adds
// and by the level's fixtures; any other statement fails with its text.
struct TOracleScene {
    explicit TOracleScene(QString ALevel = QStringLiteral("12"), TDbScriptMode Mode = TDbScriptMode::Strict)
        : Level(std::move(ALevel)) {
        // These run for every scene, and TOracleFamilyLoad makes several scenes in one test, so
        // both registrations have to bear being repeated.
        RegisterMapperClasses();
        RegisterOracleClasses();
        Settings.WriteServerName(QStringLiteral("h"));
        Settings.WriteServiceName(QStringLiteral("ORCL"));
        Settings.WriteUserName(QStringLiteral("scott"));
        Settings.WritePassword(QStringLiteral("Very-Secret-Word"));
        Settings.SystemSchemaFilter = QStringLiteral("SYS,SYSTEM");
        // The factory captures this, so the scene must stay at its address for as long as the
        // connection may call it; TOracleFamilyLoad keeps its scene behind a unique_ptr.
        Conn = std::make_unique<TOraclePhysicalConnect>([this, Mode](const TDbConnectParams& P) {
            auto Db = std::make_unique<TScriptedDbConnection>(Mode, P);
            // Ownership goes to the caller and only a raw pointer is kept for adding fixtures.
            // Each run of the factory overwrites it, so fixtures added earlier belong to the
            // earlier connection.
            Scripted = Db.get();
            return Db;
        });
        Conn->SetConnection(&Settings);
        Load = std::make_unique<TOracleLoad>(Conn.get());
    }

    // The level's small database; WithVersion false when the test answers the version query itself.
    void UseFull(bool WithVersion = true) {
        // Pass false together with a call to Version, so that the version query is answered by the
        // test's text and not also by the recorded one.
        if (WithVersion) Scripted->LoadFixture(OracleDataPath(Level + QStringLiteral("/version.fixture")));
        Scripted->LoadFixture(OracleDataPath(Level + QStringLiteral("/full.fixture")));
    }

    // The same database read by a user with SELECT ANY DICTIONARY and the DBA role: the privilege answers and the
    // DBA views' records come first.
    void UsePrivileged() {
        Scripted->LoadFixture(OracleDataPath(Level + QStringLiteral("/version.fixture")));
        Scripted->LoadFixture(OracleDataPath(Level + QStringLiteral("/privileged.fixture")));
        Scripted->LoadFixture(OracleDataPath(Level + QStringLiteral("/full.fixture")));
    }

    // The statement of the level's full load that begins with Start.
    QStringList Statement(const QString& Start, bool ForData = false, bool Privileged = false) const {
        // The first match in the golden list wins, so Start has to be long enough to single out
        // one statement. The result is a list of one line because Answer and Fail take a statement
        // as lines. Without a match the returned text is no statement of the load, so under the
        // strict mode the real query stays unanswered and the failure points to it.
        for (const QString& S : OracleLoadStatements(Level, ForData, Privileged))
            if (S.startsWith(Start)) return {S};
        return {QStringLiteral("no statement begins with ") + Start};
    }
    // Writes one fixture block: the words query, columns and rows, each followed by its entries
    // indented by two blanks, then end. Empty Rows still give a valid answer with columns and no
    // rows, which is different from the error that Fail scripts. Add such answers before the
    // level's fixtures, the order in which TOracleFamilyLoad does it.
    void Answer(const QStringList& Statement, const QStringList& Columns, const QStringList& Rows) {
        QString Text = QStringLiteral("query\n");
        for (const QString& Line : Statement)
            Text += QStringLiteral("  ") + Line + u'\n';
        Text += QStringLiteral("columns\n");
        for (const QString& Column : Columns)
            Text += QStringLiteral("  ") + Column + u'\n';
        Text += QStringLiteral("rows\n");
        for (const QString& Row : Rows)
            Text += QStringLiteral("  ") + Row + u'\n';
        Scripted->AddFixture(Text + QStringLiteral("end\n"));
    }
    // Scripts an error in place of a result. Message is put between quotes without escaping, so it
    // must not contain a quote itself; the code is 942 whatever the message says.
    void Fail(const QStringList& Statement, const QString& Message) {
        QString Text = QStringLiteral("query\n");
        for (const QString& Line : Statement)
            Text += QStringLiteral("  ") + Line + u'\n';
        Scripted->AddFixture(Text + QStringLiteral("error Other code=942 \"") + Message + QStringLiteral("\"\nend\n"));
    }
    // Text is given bare, as 10.2.0.5.0, and quoted here. The query is spelled out and not looked
    // up in the golden list, so it has to change together with the load's own version query.
    void Version(const QString& Text) {
        Answer({QStringLiteral("Select version From sys.product_component_version Where Upper(product) Like "
                               "'ORACLE%' Or Upper(product) Like 'PERSONAL ORACLE%'")},
               {QStringLiteral("version WideString")}, {u'"' + Text + u'"'});
    }
    // The table query answered with these rows (of TableRows), the rest of the load from the full fixture.
    void Tables(const QList<QMap<QString, QString>>& Rows) {
        // The statement comes from the schema list of an unprivileged load. For a data load or a
        // privileged one, call Answer with Statement and its flags set. An empty Rows means a
        // database without tables.
        QStringList Out;
        for (const auto& R : Rows)
            Out << TableRows().Row(R);
        Answer(Statement(QStringLiteral("Select tbls.table_name")), TableRows().Specs(), Out);
    }
    // Works as Tables does, for the column query. The defaults belong to SCOTT.T, so a test that
    // renames the table there has to set table_name, and owner if changed, in these rows too.
    void Columns(const QList<QMap<QString, QString>>& Rows) {
        QStringList Out;
        for (const auto& R : Rows)
            Out << ColumnRows().Row(R);
        Answer(Statement(QStringLiteral("Select cols.owner, cols.table_name")), ColumnRows().Specs(), Out);
    }
    // Collects the messages in list order, so a test can compare the whole list at once and notice
    // an alert too many as well as one missing. It is meaningful only after the load has run.
    QStringList Alerts() const {
        QStringList Texts;
        for (int I = 0; I < Load->SchemaAlerts()->Count(); ++I)
            Texts << Load->SchemaAlerts()->AlertItem(I)->Msg;
        return Texts;
    }
    TOracleSchema* Schema() const { return Load->OracleSchema(); }
    // The cast gives null for an object that is not a T as well as for a null from the list, so a
    // null result does not tell the two apart. Check it before use.
    template <class T> T* Find(TBaseList* List, const QString& Key) const {
        return dynamic_cast<T*>(List->GetDict(Key));
    }

    QString Level;
    // Conn is given this object's address, so it is declared first and destroyed last of the three
    // that depend on each other.
    TOracleConnection Settings;
    // Not owned, and null until the factory in the constructor has run; the fixture methods use it
    // without a check.
    TScriptedDbConnection* Scripted = nullptr;
    std::unique_ptr<TOraclePhysicalConnect> Conn;
    // Declared after Conn and therefore destroyed before it, because it was built on Conn's raw
    // pointer.
    std::unique_ptr<TOracleLoad> Load;
};

// One family's answer: the start of its statement, its columns and rows.
struct TFamilyAnswer {
    // Serves both as the prefix that recognises a statement and as the key that leads back to this
    // answer, so each family in a list needs a start of its own.
    QString Start;
    // Not owned; the static tables returned by TableRows, ColumnRows and IndexRows live long
    // enough.
    const TCatalogRow* Kind;
    QList<QMap<QString, QString>> Rows;
};

// A load whose families answer by the start of their statements, whatever filter shapes the rest: each round
// learns the texts the last one asked, until no answered family asks a new one. Unanswered statements read
// empty.
struct TOracleFamilyLoad {
    // The scene of the last round. Each round replaces the one before, so what a test reads
    // through it comes from the load whose answers were most complete.
    std::unique_ptr<TOracleScene> Scene;
    bool Result = false;

    // The first round knows no texts and loads from the fixtures alone, just to see what is asked.
    // The second answers the texts learned, which may lead the load to ask more, and so on. If a
    // start matches anything, at least two rounds run.
    TOracleFamilyLoad(const QString& Level, const QString& Include, const QList<TFamilyAnswer>& Answers,
                      bool Privileged = false) {
        QMap<QString, QString> Known; // statement -> start
        // The bound keeps a load that asks a new text every time from looping forever; after the
        // fifth round its scene and Result stand as they are.
        for (int Round = 0; Round < 5; ++Round) {
            // The lenient mode is what makes learning possible: an unknown statement reads empty,
            // so the load goes on to ask the later ones.
            Scene = std::make_unique<TOracleScene>(Level, TDbScriptMode::Lenient);
            Scene->Settings.WriteSchemaToInclude(Include);
            // The include filter was written after the scene's constructor had connected, so the
            // settings are handed over again. This must come before the answers: should a new
            // connection be made, they have to go to that one.
            Scene->Conn->SetConnection(&Scene->Settings);
            for (auto It = Known.cbegin(); It != Known.cend(); ++It)
                for (const TFamilyAnswer& A : Answers)
                    if (A.Start == It.value()) {
                        QStringList Rows;
                        for (const auto& R : A.Rows)
                            Rows << A.Kind->Row(R);
                        Scene->Answer({It.key()}, A.Kind->Specs(), Rows);
                    }
            if (Privileged)
                Scene->UsePrivileged();
            else
                Scene->UseFull();
            Result = Scene->Load->LoadSchema();
            bool Learned = false;
            for (const QString& Asked : Scene->Scripted->Asked())
                for (const TFamilyAnswer& A : Answers)
                    if (Asked.startsWith(A.Start) && !Known.contains(Asked)) {
                        // The key is the complete text, filter included. If two starts fit one
                        // statement, the first in Answers takes it, since the text is already
                        // known when the second is tried.
                        Known.insert(Asked, A.Start);
                        Learned = true;
                    }
            // Nothing new was asked, so every statement that matches a start already had its
            // answer during this round.
            if (!Learned) return;
        }
    }
    TOracleSchema* Schema() const { return Scene->Schema(); }
    // Gives the complete text of the first matching statement of the last round, so a test can
    // examine the filter behind the start; the result is a null string when none was asked.
    QString Asked(const QString& Start) const {
        for (const QString& A : Scene->Scripted->Asked())
            if (A.startsWith(Start)) return A;
        return QString();
    }
};
