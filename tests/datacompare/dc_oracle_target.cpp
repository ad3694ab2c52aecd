/*
 * Builds two small Oracle schemas in memory, without a server, for tests that need a target model.
 * Each function assembles its schema under a unique_ptr, so it is freed if a step throws, and
 * releases it at the end; the caller then owns the returned pointer and must delete it.
 */
#include "tests/datacompare/dc_oracle_target.h"

#include "tests/support/oracle_model_builder.h"

TSchema* NewOracleTargetWithKeyAndTrigger() {
    std::unique_ptr<TOracleSchema> Schema = OraModel::NewSchema();
    TOracleTable* Emp = OraModel::AddTable(*Schema, QStringLiteral("SCOTT"), QStringLiteral("EMP"));
    TOracleTable* Dept = OraModel::AddTable(*Schema, QStringLiteral("SCOTT"), QStringLiteral("DEPT"));
    // The key refers to its table twice, by pointer and by owner and name, and the two must agree.
    auto* K = OraModel::NewItem<TOracleForeignKey>(Emp->ForeignKeys());
    K->KeyName = QStringLiteral("FK_EMP_DEPT");
    K->FKTable = Emp;
    K->RefTable = Dept;
    K->RefTableOwner = QStringLiteral("SCOTT");
    K->RefTableName = QStringLiteral("DEPT");
    // Fills both column lists of the key in one go: c1 on EMP and ID on DEPT. The lists correspond
    // by position, so they need the same length.
    for (auto [List, Name] : {std::pair{K->Columns(), "c1"}, std::pair{K->References(), "ID"}}) {
        auto* C = new TConstraintCol;
        C->ColName = QString::fromLatin1(Name);
        List->Add(C);
    }
    auto* Tr = OraModel::NewItem<TOracleTrigger>(Emp->Triggers());
    // When no item comes back for the trigger list, one is made and added here, so Tr is set from
    // this point on.
    if (!Tr) {
        Tr = new TOracleTrigger;
        Emp->Triggers()->Add(Tr);
    }
    Tr->WriteOwner(QStringLiteral("SCOTT"));
    Tr->WriteName(QStringLiteral("EMP_BIU"));
    Tr->Enabled = true;
    // c0 is the compare key: its index stays; c1's goes off during the data.
    OraModel::AddIndex(Emp, QStringLiteral("IX_EMP_C0"), itIndex, {QStringLiteral("c0")});
    OraModel::AddIndex(Emp, QStringLiteral("IX_EMP_C1"), itIndex, {QStringLiteral("c1")});
    return Schema.release();
}

TSchema* NewOracleOrdersForMapping() {
    std::unique_ptr<TOracleSchema> S = OraModel::NewSchema();
    TOracleTable* t = OraModel::AddTable(*S, QStringLiteral("HR"), QStringLiteral("ORDERS"));
    OraModel::AddColumn(t, QStringLiteral("ID"), QStringLiteral("NUMBER"), false);
    OraModel::AddColumn(t, QStringLiteral("NOTE"), QStringLiteral("VARCHAR2(20)"));
    OraModel::AddColumn(t, QStringLiteral("PIC"), QStringLiteral("BLOB"));
    // The base name alone does not tell that the type has a time zone; SizeType carries it in
    // full.
    OraModel::AddColumn(t, QStringLiteral("AT"), QStringLiteral("TIMESTAMP"))->SizeType =
        QStringLiteral("TIMESTAMP(6) WITH TIME ZONE");
    // Two separate flags hide a column, HiddenColumn here and Hidden on the next one, so that both
    // ways are covered.
    OraModel::AddColumn(t, QStringLiteral("SYS_NC00005$"), QStringLiteral("NUMBER"))->HiddenColumn = true;
    OraModel::AddColumn(t, QStringLiteral("SYS_NC00006$"), QStringLiteral("NUMBER"))->Hidden = true;
    // Has to follow the last AddColumn, otherwise later columns would keep a base type.
    for (int i = 0; i < t->Columns()->Count(); ++i)
        t->Columns()->Item<TOracleColumn>(i)->BaseType.clear();
    OraModel::AddKey(t, QStringLiteral("ORDERS_PK"), ctPrimary, {QStringLiteral("ID")});
    return S.release();
}
