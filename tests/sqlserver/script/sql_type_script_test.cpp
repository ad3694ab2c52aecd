/*
 * Runs the type script writers over alias and CLR types in a range of modes and levels, comparing
 * create, drop and unbinding text with one golden file per row. The writer class depends on the
 * rig's level, and separate writers keep the sections apart. Further tests cover objects that are
 * not types and the list of dependent names.
 */
#include "sqlserver/script/sql_type_script.h"

#include "schema/sqlserver/sqlserver_code.h"
#include "tests/sqlserver/script/object_script_rig.h"
#include "tests/support/golden.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

using namespace ObjectRig;
using namespace SqlModel;

namespace {

TSQLUDT* AddType(TSQLSvrBaseSchema& Schema, const QString& Name, const QString& Base, int RawSize, bool Nullable) {
    auto* T = NewItem<TSQLUDT>(Schema.UDTs());
    T->WriteOwner(QStringLiteral("dbo"));
    T->WriteName(Name);
    T->BaseType = Base;
    T->SetRawSize(RawSize);
    T->Nullable = Nullable;
    return T;
}

// The level's own writer class, as the manager picks it.
std::unique_ptr<TSQLSvrUDTScript> WriterFor(const TRig<TSQLSvrUDTScript>& Rig, TBasicObject* Object) {
    // Level 2000 takes the writer the rig makes. The other levels need the derived class, which is
    // built here and so must be given options, mode, level and the hint and print switches by
    // hand.
    if (Rig.Level == 2000) return Rig.For(Object);
    auto W = std::make_unique<TSQLSvr2005UDTScript>(Rig.Source.get(), nullptr, nullptr, Object, Rig.Target.get());
    W->WriteOptions(Rig.Options.get());
    W->GenScriptMode = Rig.Mode;
    W->GenScriptAs = Rig.Level;
    W->ShowHints = true;
    W->ShowPrint = true;
    return W;
}

} // namespace

class SqlTypeScripts : public ::testing::TestWithParam<TModeLevel> {};

TEST_P(SqlTypeScripts, MatchGolden) {
    TRig<TSQLSvrUDTScript> Rig(GetParam().Mode, GetParam().Version);
    TSQLUDT* Code = AddType(*Rig.Source, QStringLiteral("T"), QStringLiteral("varchar"), 20, false);
    // A raw size of -1 is how SQL Server's catalog marks a max length, here nvarchar(max).
    TSQLUDT* Note = AddType(*Rig.Source, QStringLiteral("Note"), QStringLiteral("nvarchar"), -1, true);
    Note->WriteDefaultOwner(QStringLiteral("dbo"));
    Note->WriteDefaultName(QStringLiteral("DF_Note"));
    Note->RuleOwner = QStringLiteral("dbo");
    Note->RuleName = QStringLiteral("R_Note");
    Note->Principal = QStringLiteral("Sales");
    TSQLUDT* Point = AddType(*Rig.Source, QStringLiteral("Point"), QString(), 0, true);
    // A CLR type is defined by its assembly and class, so it is given no base type or size of its
    // own.
    Point->UDTType = utCLRType;
    Point->Assembly = QStringLiteral("Geo");
    Point->AssemblyClass = QStringLiteral("Geo.Point");

    QString Text;
    for (TSQLUDT* T : {Code, Note, Point}) {
        auto W = WriterFor(Rig, T);
        const bool Ok = W->Describe();
        // The result goes in beside the writer's sections. Text grows in the order create, drop,
        // unbinding, which the golden file has to follow.
        Text += Sections(T->ReadName() + QStringLiteral(" create"), *W, Ok);
    }
    auto Drop = WriterFor(Rig, Note);
    bool Ok = Drop->DescribeDrop(Note);
    Text += Sections(QStringLiteral("Note drop"), *Drop, Ok);
    auto Unbind = WriterFor(Rig, Note);
    // The literal true below stands in the place of a result, since none is taken from this call.
    Unbind->RemoveDefaultsAndRules(Note, false);
    Text += Sections(QStringLiteral("Note unbinding"), *Unbind, true);
    EXPECT_GOLDEN(QStringLiteral("sqlserver"),
                  QStringLiteral("types_%1.sql").arg(QString::fromStdString(GetParam().Name)), Text);
}

INSTANTIATE_TEST_SUITE_P(Modes, SqlTypeScripts, ::testing::ValuesIn(ModeLevels()), RowName);

TEST(SqlTypeScriptsChecks, OtherObjectsAreFalseWithoutText) {
    TRig<TSQLSvrUDTScript> Rig;
    TSQLTable* Orders = AddTable(*Rig.Source, QStringLiteral("dbo"), QStringLiteral("Orders"));
    for (const int Level : {2000, 2016}) {
        // Changing the level on the shared rig makes WriterFor pick the other class: 2000 gives
        // the base writer, 2016 the 2005 one. Both must refuse a table and leave no text.
        Rig.Level = Level;
        auto W = WriterFor(Rig, Orders);
        EXPECT_FALSE(W->Describe());
        EXPECT_FALSE(W->DescribeDrop(Orders));
        EXPECT_TRUE(W->Script().isEmpty());
    }
}

TEST(SqlTypeScriptsChecks, DependentItemsNameTheTypeItsDefaultAndRule) {
    TRig<TSQLSvrUDTScript> Rig;
    TSQLUDT* Note = AddType(*Rig.Source, QStringLiteral("Note"), QStringLiteral("nvarchar"), 10, true);
    Note->WriteDefaultOwner(QStringLiteral("dbo"));
    Note->WriteDefaultName(QStringLiteral("DF_Note"));
    // The rule has another owner than the default, so mixing up the two owners would show. The
    // comparison below also fixes the order: type, default, rule.
    Note->RuleOwner = QStringLiteral("sec");
    Note->RuleName = QStringLiteral("R_Note");
    QStringList List;
    EXPECT_TRUE(Rig.For(Note)->GetDependentItems(List, false));
    EXPECT_EQ(List, (QStringList{Note->DisplayName(), QStringLiteral("dbo.DF_Note"), QStringLiteral("sec.R_Note")}));
}
