#include "sqlserver/script/sql_other_script.h"

#include "core/base/sql_literals.h"
#include "core/model/base_list.h"
#include "core/model/catalog.h"
#include "core/options/options.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/script/sql_writer_support.h"

using namespace SqlWriterSupport;

// ---- XML schema collections

bool TSQLSvrXMLSchemaCollectionScript::Describe() {
    ClearAllScript();
    auto* X = dynamic_cast<TXMLSchemaCollection*>(ReadScriptObject());
    if (!X) return false;
    if (ShowHints) AddStr(QStringLiteral("-- XML Schema Collection"));
    DoShowPrint(QStringLiteral("%1 XML Schema Collection").arg(PrintObjectName(X)), false);
    if (const QString G = DescribeIfExists(X->ReadName(), true, 5, MapValue(X->ReadOwner(), true)); !G.isEmpty())
        AddStr(G);
    AddStr(QStringLiteral("CREATE XML SCHEMA COLLECTION %1 AS").arg(ScriptObjectName(X)));
    if (!X->XMLDef.isEmpty()) AddStr(X->XMLDef);
    AddStr(QStringLiteral("N'%1'").arg(EscapeQuotes(X->Content, false)), teGO);
    if (WantsAuthorization(Options(), X))
        AddStr(QStringLiteral("ALTER AUTHORIZATION ON XML Schema Collection::%1 To %2")
                   .arg(QuoteName(X->ReadName()), QuoteName(MapValue(X->Principal, true))),
               teGO);
    if (ShowProperties) DescribePermissions();
    if (ShowExtended && Want_ExtProperties()) DescribeExtendedProperties(X->Properties());
    return true;
}

QString TSQLSvrXMLSchemaCollectionScript::Describe_AlterAuth() {
    ClearAllScript();
    auto* X = dynamic_cast<TXMLSchemaCollection*>(ReadScriptObject());
    if (!WantsAuthorization(Options(), X)) return QString();
    DoShowPrint(QStringLiteral("Alter %1 XML Schema Collection Authorization").arg(PrintObjectName(X)), true);
    const QString Text = QStringLiteral("ALTER AUTHORIZATION ON XML Schema Collection::%1 TO %2")
                             .arg(QuoteName(X->ReadName()), QuoteName(MapValue(X->Principal, true)));
    AddStr(Text, teGO);
    return Text;
}

// ---- synonyms

bool TSQLSvrSynonymScript::Describe() {
    ClearAllScript();
    auto* S = dynamic_cast<TSQLSynonym*>(ReadScriptObject());
    if (!S) return false;
    if (S->Reference.isEmpty()) {
        // Left without comment marks so that running the script stops here.
        AddStr(QStringLiteral("SYNONYM %1 does not have a reference object").arg(ScriptObjectName(S)));
        AddStr(QStringLiteral("The script is not valid"));
        return true;
    }
    if (ShowHints) AddStr(QStringLiteral("-- Synonym"));
    DoShowPrint(QStringLiteral("%1 Synonym").arg(PrintObjectName(S)), false);
    if (const QString G = DescribeIfExists(ScriptObjectName(S), true, 0, QString()); !G.isEmpty()) AddStr(G);
    AddStr(QStringLiteral("CREATE SYNONYM %1 FOR").arg(ScriptObjectName(S)));
    QString Reference = S->Reference;
    const TSQLSvrCompareOptions* C = CompareOptionsOf(Options());
    if (GenScriptAs == 2006 || GenScriptAs == 2013 || (C && C->IgnoreDatabaseNameInSynonyms())) {
        const QStringList Parts = Reference.split(u'.');
        if (Parts.size() > 2) Reference = Parts.mid(Parts.size() - 2).join(u'.');
    }
    if (GenScriptMode == gsmDisplay && Reference != S->Reference)
        Reference += QStringLiteral(" -- Modified from ") + S->Reference;
    AddStr(Reference, teGO);
    if (ShowExtended && Want_ExtProperties()) DescribeExtendedProperties(S->Properties());
    return true;
}

// ---- sequences

namespace {

QString SequenceType(const TSQLSvrScript& W, const TSequence* S) {
    if (S->UserType.compare(QStringLiteral("sys"), Qt::CaseInsensitive) == 0) {
        if (QStringLiteral(",decimal,float,money,numeric,smallmoney,real,")
                .contains(u',' + S->SysType.toLower() + u','))
            return QStringLiteral("AS %1(%2)").arg(S->SysType, S->Size);
        return QStringLiteral("AS %1").arg(S->SysType);
    }
    if (S->UserType.compare(S->SysType, Qt::CaseInsensitive) == 0) return QStringLiteral("AS ") + S->SysType;
    return QStringLiteral("AS ") + W.QualifyName(S->UserType, S->SysType);
}

QString CacheText(const TSequence* S) {
    if (!S->isCached) return QStringLiteral("NO CACHE");
    return S->CacheSize >= 1 ? QStringLiteral("CACHE %1").arg(S->CacheSize) : QStringLiteral("CACHE");
}

} // namespace

bool TSQLSvrSequenceScript::Describe() {
    ClearAllScript();
    auto* S = dynamic_cast<TSequence*>(ReadScriptObject());
    if (!S) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Sequence"));
    DoShowPrint(QStringLiteral("%1 Sequence").arg(PrintObjectName(S)), false);
    if (const QString G = DescribeIfExists(ScriptObjectName(S), true, 0, QString()); !G.isEmpty()) AddStr(G);
    AddStr(QStringLiteral("CREATE SEQUENCE %1").arg(ScriptObjectName(S)));
    AddStr(SequenceType(*this, S));
    AddStr(QStringLiteral("START WITH %1").arg(S->StartValue));
    AddStr(QStringLiteral("INCREMENT BY %1").arg(S->Increment));
    AddStr(QStringLiteral("MINVALUE %1").arg(S->Minimum));
    AddStr(QStringLiteral("MAXVALUE %1").arg(S->Maximum));
    AddStr(S->isCycling ? QStringLiteral("CYCLE") : QStringLiteral("NO CYCLE"));
    AddStr(CacheText(S));
    AddGo(nullptr);
    if (ShowExtended && Want_ExtProperties()) DescribeExtendedProperties(S->Properties());
    DescribePermissions();
    return true;
}

bool TSQLSvrSequenceScript::DescribeAlter(TBasicObject* SchemaTargetObject, int SpecialAction) {
    Q_UNUSED(SpecialAction);
    ClearAllScript();
    auto* S = dynamic_cast<TSequence*>(ReadScriptObject());
    auto* T = dynamic_cast<TSequence*>(SchemaTargetObject);
    if (!S || !T) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Sequence"));
    DoShowPrint(QStringLiteral("%1 Sequence").arg(PrintObjectName(S)), false);
    if (const QString G = DescribeIfExists(ScriptObjectName(S), false, 0, QString()); !G.isEmpty()) AddStr(G);
    AddStr(QStringLiteral("ALTER SEQUENCE %1").arg(ScriptObjectName(S)));
    // A changed start value arrives here with the other options: none of them may be lost.
    if (S->StartValue != T->StartValue) AddStr(QStringLiteral("RESTART WITH %1").arg(S->StartValue));
    if (S->Increment != T->Increment) AddStr(QStringLiteral("INCREMENT BY %1").arg(S->Increment));
    if (S->Minimum != T->Minimum) AddStr(QStringLiteral("MINVALUE %1").arg(S->Minimum));
    if (S->Maximum != T->Maximum) AddStr(QStringLiteral("MAXVALUE %1").arg(S->Maximum));
    if (S->isCycling != T->isCycling) AddStr(S->isCycling ? QStringLiteral("CYCLE") : QStringLiteral("NO CYCLE"));
    if (CacheText(S) != CacheText(T)) AddStr(CacheText(S));
    AddGo(nullptr);
    return true;
}

// ---- plan guides

bool TSQLSvrPlanGuideScript::Describe() {
    ClearAllScript();
    auto* P = dynamic_cast<TSQLPlanGuide*>(ReadScriptObject());
    if (!P) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Plan Guide"));
    DoShowPrint(QStringLiteral("%1 Plan Guide").arg(P->DisplayName()), false);
    AddStr(P->Definition.trimmed(), teGO);
    if (ShowExtended && Want_ExtProperties()) DescribeExtendedProperties(P->ReadProperties());
    return true;
}

// ---- diagrams

bool TSQLSvrDiagramScript::Describe() {
    ClearAllScript();
    auto* D = dynamic_cast<TDiagram*>(ReadScriptObject());
    if (!D) return false;
    auto* Target = dynamic_cast<TSQLSvrBaseSchema*>(ReadTargetSchema());
    if (GenScriptMode == gsmScripter && Target && !Target->HasSysDiagrams) {
        DoShowPrint(QStringLiteral("System Diagram Table to support %1").arg(D->DisplayName()), false);
        if (const QString G = DescribeIfExists(QStringLiteral("[dbo].[sysdiagrams]"), true, 0, QString()); !G.isEmpty())
            AddStr(G);
        for (const char* Line : {"CREATE TABLE [dbo].[sysdiagrams] (", "  [name] [sysname] NOT NULL,",
                                 "  [principal_id] [int] NOT NULL,", "  [diagram_id] [int] IDENTITY (1, 1) NOT NULL,",
                                 "  [version] [int] NULL,", "  [definition] [varbinary] (max) NULL,",
                                 "  PRIMARY KEY CLUSTERED ([diagram_id])  WITH (IGNORE_DUP_KEY = OFF)"})
            AddStr(QLatin1String(Line));
        AddStr(QStringLiteral(")"), teGO);
        AddStr(QStringLiteral("ALTER TABLE [dbo].[sysdiagrams] ADD CONSTRAINT [UK_principal_name] UNIQUE NONCLUSTERED "
                              "([principal_id], [name]) WITH (IGNORE_DUP_KEY = OFF)"),
               teGO);
        AddStr(QStringLiteral("exec sys.sp_addextendedproperty @name=N'microsoft_database_tools_support', @value=1, "
                              "@level0type=N'SCHEMA', @level0name=N'dbo', @level1type=N'TABLE', "
                              "@level1name=N'sysdiagrams'"),
               teGO);
        AddStr(QStringLiteral("exec sp_MS_marksystemobject N'dbo.sysdiagrams'"), teGO);
        // One table per script, however many diagrams follow.
        if (AsFinalScript) Target->HasSysDiagrams = true;
    }
    DoShowPrint(QStringLiteral("%1 Diagram").arg(D->DisplayName()), false);
    AddStr(QStringLiteral("IF EXISTS (SELECT name FROM sysobjects WHERE name = N'sysdiagrams')"));
    AddStr(QStringLiteral("INSERT INTO"));
    AddStr(QStringLiteral(" dbo.sysdiagrams (name, principal_id, version, definition)"));
    AddStr(QStringLiteral(" VALUES (N'%1',%2,%3,0x%4)")
               .arg(EscapeQuotes(D->ReadName(), false), D->Principal.isEmpty() ? QStringLiteral("1") : D->Principal,
                    D->Version.isEmpty() ? QStringLiteral("NULL") : D->Version, D->SchemaData));
    return true;
}

bool TSQLSvrDiagramScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
    auto* D = dynamic_cast<TDiagram*>(SchemaTargetObject);
    if (!D) return false;
    const TSchema* KindSchema = ReadSchema() ? ReadSchema() : ReadTargetSchema();
    const QString Kind = KindSchema ? KindSchema->CvtObjectType(D->ObjectType, false, true) : QString();
    DoShowPrint(QStringLiteral("Dropping %1 %2").arg(Kind, ScriptObjectName(D)), true);
    if (const QString G = DescribeIfExists(QStringLiteral("[dbo].[sysdiagrams]"), false, 0, QString()); !G.isEmpty())
        AddStr(G);
    AddStr(QStringLiteral("DELETE FROM dbo.sysdiagrams WHERE diagram_id = %1").arg(D->ID), teGO);
    return true;
}

// ---- database properties

bool TSQLSvrDBScript::Describe() {
    ClearAllScript();
    auto* P = dynamic_cast<TSQLDatabaseProperties*>(ReadScriptObject());
    if (!P) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Database Properties"));
    DoShowPrint(QStringLiteral("%1 Database Properties").arg(P->DisplayName()), false);
    TValueScope<bool> Hints(ShowHints, false);
    TValueScope<bool> Prints(ShowPrint, false);
    if (Want_ExtProperties()) DescribeExtendedProperties(P->Properties());
    return true;
}

bool TSQLSvrDBScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
    ClearAllScript();
    auto* P = dynamic_cast<TDatabaseProperties*>(SchemaTargetObject);
    if (!P) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Database Properties"));
    DoShowPrint(QStringLiteral("Dropping Database Properties"), true);
    TValueScope<bool> Hints(ShowHints, false);
    for (int i = 0; P->Properties() && i < P->Properties()->Count(); ++i)
        if (auto* Prop = dynamic_cast<TExtendedProperty*>(P->Properties()->Items(i)))
            DescribeDropExtendedProperty(Prop);
    return true;
}
