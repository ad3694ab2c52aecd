/*
 * Builds the T-SQL that creates, alters, drops, enables or refreshes the code modules of a SQL
 * Server database. A writer casts its bound object to the model type it expects, then chooses
 * between alter text, the stored definition and, for CLR routines, text assembled from metadata.
 * GenScriptMode steers the rest: scripter mode hands view indexes and triggers on as separate
 * scripts, while other modes write dependents in place or leave them out. CLR procedures and
 * functions are collected in a second writer, whose lines are guarded and copied back as the last
 * step.
 */
#include "sqlserver/script/sql_code_script.h"

#include "compare/script_manager.h"
#include "compare/script_steps.h"
#include "core/base/shared_routines.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/general_definition.h"
#include "core/options/compare_options.h"
#include "core/options/table_options.h"
#include "core/sql/def_convert.h"
#include "schema/mapper/map_parser.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/script/sql_column_script.h"
#include "sqlserver/script/sql_object_support.h"

#include <memory>

using namespace SqlObjectText;

namespace {

// The commas at both ends allow a whole-word search: SELF is looked up as ",SELF," and found,
// while a user called SEL gives ",SEL," and is not.
const QString ExecuteAsKeywords = QStringLiteral(",OWNER,SELF,CALLER,");

// False, with an alert naming the object, for a module the server keeps encrypted and the loader could not read:
// its empty text would be run in place of the object, and a re-creation would then lose it.
bool DefinitionReadable(TSQLSvrScript& W, const TComplexDefinition* Def) {
    // An encrypted module whose text was loaded after all passes, and so does an unencrypted one
    // with empty text. Text made of white space alone counts as unread.
    if (!Def->Encrypted || !Def->Definition.trimmed().isEmpty()) return true;
    W.AddAlert(
        esBad, QStringLiteral("Encrypted definition not readable"),
        CommentText(QStringLiteral("The definition of %1 is encrypted and could not be read; it is not scripted.")
                        .arg(W.PrintObjectName(Def))),
        int(Def->ObjectType), Def->DisplayName(), false);
    return false;
}

// Without its closing line breaks when the writer clears them, so they stay out of an sp_executesql literal too.
QString EndTrimmed(const TSQLSvrScript& W, QString Text) {
    if (!W.ClearEndingCRLF) return Text;
    // Breaks go one character at a time in any mix, so "END\r\n\r\n" becomes "END". A blank before
    // the break stops the loop: "END \r\n" keeps its space.
    while (Text.endsWith(u'\n') || Text.endsWith(u'\r'))
        Text.chop(1);
    return Text;
}

// The definition, converted in compare mode.
QString DefinitionText(TSQLSvrScript& W, const TComplexDefinition* Def) {
    if (W.GenScriptMode != gsmCompare) return Def->Definition;
    return W.ConvertDefinition(ctSqlSvr, Def->Definition, Def->ReadName(), false, nullptr, W.StripStyle(),
                               W.FHasCreate);
}

bool WantProperties(const TSQLSvrScript& W) {
    return W.ShowExtended && W.Want_ExtProperties();
}

// Permissions, properties and the authorization of a routine outside scripter mode.
void DescribeRoutineDependents(TSQLSvrScript& W, TComplexDefinition* Def) {
    // Call this after the routine's own statement, since grants, properties and ownership refer to
    // an object that must exist by then.
    if (W.GenScriptMode == gsmScripter) return;
    if (W.ShowProperties) W.DescribePermissions();
    if (WantProperties(W)) W.DescribeExtendedProperties(Def->Properties());
    if (W.GenScriptAs != 2000 && W.GenScriptAs != 2006) W.Describe_AlterAuth();
}

QString ExecuteAsText(const QString& ExecuteAs) {
    // A keyword goes out bare, because quoting CALLER would turn it into a user's name. Other
    // values are taken as user names and written as a literal: app_user gives WITH EXECUTE AS
    // N'app_user'.
    if (ExecuteAsKeywords.contains(u',' + ExecuteAs + u',', Qt::CaseInsensitive) && !ExecuteAs.isEmpty())
        return QStringLiteral("WITH EXECUTE AS ") + ExecuteAs;
    return QStringLiteral("WITH EXECUTE AS N'") + Lit(ExecuteAs) + u'\'';
}

// The parts that are set, with dots only between them.
QString ExternalName(const TSQLSvrScript& W, const QString& Assembly, const QString& Class, const QString& Method) {
    // Empty parts are dropped before joining, so an aggregate with assembly and class but no
    // method gets two quoted names and one dot. If all three are empty the result is empty, and
    // the callers then leave out the EXTERNAL NAME clause.
    QStringList Parts;
    for (const QString& P : {Assembly, Class, Method})
        if (!P.isEmpty()) Parts << W.QuoteName(P);
    return Parts.join(u'.');
}

// A helper writer for the same object with this writer's settings.
template <class T> std::unique_ptr<T> HelperFor(TSQLSvrScript& W, TBasicObject* Object) {
    // The helper is given the same schemas, options, mode and alert list as W. ShowHints,
    // ShowPrint and AsAlter are not assigned here, so a caller that needs them sets them itself.
    // The helper receives W's address and must not outlive it.
    auto Helper = std::make_unique<T>();
    Helper->Bind(W.ReadSchema(), W.ScriptMgr(), W.MapList(), Object, W.ReadTargetSchema());
    Helper->WriteOptions(W.Options());
    Helper->SetItems(&W);
    Helper->GenScriptMode = W.GenScriptMode;
    Helper->GenScriptAs = W.GenScriptAs;
    Helper->WithGO = W.WithGO;
    Helper->UseAlertList(W.Alerts());
    return Helper;
}

// The CLR writer's statement through the guard, its lines appended to W.
void FinishCLRStatement(TSQLSvrScript& W, TBaseObject* Routine, TSQLSvrCLRScript& CLR) {
    // The guard needs the whole statement as one text, so the collected lines are joined, wrapped
    // and put back as the sole content of CLR's buffer. Nothing can join the statement after this,
    // which is why both DescribeExternalName methods call it last.
    const QString Text = W.Describe_IfE_Def(Routine, CLR.ScriptAsText().trimmed(), 0);
    CLR.Script().clear();
    CLR.TBaseScript::AddStr(Text);
    if (W.WithGO && W.GenScriptMode != gsmCompare) CLR.Script().append(QStringLiteral("GO"));
    W.AddStrs(CLR.Script());
}

} // namespace

// ---- views

bool TSQLSvrViewScript::Describe() {
    ClearAllScript();
    auto* View = dynamic_cast<TSQLView*>(FScriptObject);
    if (!View || !DefinitionReadable(*this, View)) return false;
    // With TrueAlter an ALTER is written, passing 1 when schema binding is to be removed. With
    // Remove_SchemaBound but no TrueAlter the view is dropped. With AsAlter alone neither branch
    // applies and the full create text is written.
    if (AsAlter && TrueAlter) {
        DescribeAlter(View, Remove_SchemaBound ? 1 : 0);
    } else if (AsAlter && Remove_SchemaBound) {
        TSQLSvrScript::DescribeDrop(View);
    } else {
        if (ShowHints && IncludeAddionalObjects) AddStr(QStringLiteral("-- View"));
        DoShowPrint(QStringLiteral("%1 View").arg(PrintObjectName(View)), false);
        CheckSets(View, true);
        QString Text = DefinitionText(*this, View);
        if (SpecialFeature == 1 && !Text.isEmpty() && GenScriptMode == gsmCompare) {
            const std::unique_ptr<TDefConvert> Converter = CreateDefConvert(ltSQLServer);
            Converter->IgnoreTopBracket = true;
            Text = Converter->StripTopBrackets(Text);
        }
        if (const TBaseCompareOptions* C = CompareOpts(FOptions); C && C->IgnoreCRLF()) {
            // For "\r\n\r\nCREATE VIEW" Start stops at 4 and the text begins at CREATE. Spaces and
            // tabs are not skipped, and text of line breaks alone ends up empty.
            qsizetype Start = 0;
            while (Start < Text.size() && (Text[Start] == u'\r' || Text[Start] == u'\n'))
                ++Start;
            Text = Text.mid(Start);
        }
        AddRow(Describe_IfE_Def(View, EndTrimmed(*this, Text), 0), ClearEndingCRLF, GenScriptMode == gsmCompare, false);
    }
    if (IncludeAddionalObjects && GenScriptMode != gsmCompare) {
        // Scripter mode passes each index and trigger to NewCreateScript with the view as parent,
        // apart from the view's own text. Display mode puts the index text right behind the view,
        // and compare mode enters neither path.
        if (GenScriptMode == gsmScripter) {
            if (TBaseList* ViewIndexes = View->ReadIndexList())
                for (TPersistent* I : *ViewIndexes)
                    NewCreateScript(dynamic_cast<TBasicObject*>(I), View, tdCreateViewIndex);
            if (TBaseList* Triggers = View->ReadTriggerList())
                for (TPersistent* T : *Triggers)
                    NewCreateScript(dynamic_cast<TBasicObject*>(T), View, tdCreateViewTrigger);
        } else {
            DescribeIndexes();
            AddStrs(Indexes);
        }
    }
    if (GenScriptMode != gsmScripter) {
        if (ShowExtended && IncludeAddionalObjects && Want_ExtProperties())
            DescribeExtendedProperties(View->Properties());
        if (ShowProperties && IncludeAddionalObjects) DescribePermissions();
    }
    CheckSets(View, false);
    return true;
}

// With DoClear false the refresh is appended to what the writer already holds. sp_refreshview
// updates a view's stored metadata after the objects beneath it have changed.
bool TSQLSvrViewScript::DescribeRefreshView(bool DoClear) {
    if (DoClear) ClearAllScript();
    auto* View = dynamic_cast<TSQLView*>(FScriptObject);
    if (!View) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Refresh View"));
    DoShowPrint(QStringLiteral("%1 Refresh View").arg(PrintObjectName(View)), false);
    AddStr(QStringLiteral("exec sp_refreshview '") + Lit(ScriptObjectName(View)) + u'\'', teGO);
    return true;
}

bool TSQLSvr2005ViewScript::Describe() {
    // Both switches are turned off so that the base writes no properties or permissions, which are
    // to follow the triggers here. They are restored before the result is tested, so a failed
    // Describe leaves the writer's settings as they were.
    const bool Extended = ShowExtended;
    const bool Props = ShowProperties;
    ShowExtended = false;
    ShowProperties = false;
    const bool Done = TSQLSvrViewScript::Describe();
    ShowExtended = Extended;
    ShowProperties = Props;
    if (!Done) return false;
    // Needs no null test: the base returns true only after the same cast has succeeded.
    auto* View = dynamic_cast<TSQLView*>(FScriptObject);
    if (GenScriptMode == gsmDisplay && IncludeAddionalObjects)
        if (TBaseList* Triggers = View->ReadTriggerList())
            for (TPersistent* T : *Triggers) {
                auto* Trigger = dynamic_cast<TSQLTrigger*>(T);
                if (!Trigger) continue;
                auto Writer = HelperFor<TSQLSvrTriggerScript>(*this, Trigger);
                // HelperFor does not carry these two switches over. A trigger whose Describe
                // returns false, for instance because its encrypted text was unreadable, adds
                // nothing to the view.
                Writer->ShowHints = ShowHints;
                Writer->ShowPrint = ShowPrint;
                if (Writer->Describe()) AddAllStrs(Writer.get(), true, false);
            }
    if (GenScriptMode != gsmScripter) {
        if (ShowExtended && Want_ExtProperties()) DescribeExtendedProperties(View->Properties());
        if (ShowProperties && IncludeAddionalObjects) DescribePermissions();
        if (GenScriptAs != 2000 && GenScriptAs != 2006) Describe_AlterAuth();
    }
    return true;
}

// ---- CLR routine headers

bool TSQLSvrCLRScript::DescribeParameters(TBaseList* Params, bool FromSP) {
    std::vector<TSQLParamColumn*> List;
    if (Params)
        for (TPersistent* P : *Params)
            if (auto* Param = dynamic_cast<TSQLParamColumn*>(P)) List.push_back(Param);
    bool Closed = false;
    const TBaseTableOptions* TableOptions = FOptions ? FOptions->ReadTableOptions() : nullptr;
    for (size_t I = 0; I < List.size(); ++I) {
        TSQLParamColumn* P = List[I];
        const bool IsReturn = !FromSP && P->ReturnParam;
        QString Name = P->ColName;
        if (IsReturn) {
            Name = QStringLiteral("RETURNS");
            // When the return value comes first, no argument has closed the bracket opened by the
            // header. The text so far is taken back, trimmed and closed, so "CREATE FUNCTION f ("
            // becomes "CREATE FUNCTION f ()", and the buffer is rebuilt from it before RETURNS is
            // added.
            if (!Closed) {
                QString Text = ScriptAsText();
                while (!Text.isEmpty() && Text.back().isSpace())
                    Text.chop(1);
                FScript = SplitLines(Text + u')');
                Closed = true;
            }
        }
        QString Line = ISpaces() + Name + u' ';
        if (!P->UDTOwner.isEmpty())
            Line += MapOwner(P->UDTOwner, true, false, false) + QuoteName(P->DataType()) + u' ';
        else
            Line += QuoteName(P->DataType()) + u' ';
        // SQL Server records max as a size of -1, so -1 gives (max), 50 gives (50), and an empty
        // size writes no brackets.
        if (P->Size() == QLatin1String("-1"))
            Line += QStringLiteral("(max)");
        else if (!P->Size().isEmpty())
            Line += u'(' + P->Size() + u')';
        if (!P->DefaultValue.isEmpty() && !(TableOptions && TableOptions->IgnoreDefaults()))
            Line += u' ' + P->DefaultValue;
        auto TrimRight = [](QString& S) {
            while (!S.isEmpty() && S.back().isSpace())
                S.chop(1);
        };
        if (FromSP && P->ReturnParam) {
            TrimRight(Line);
            Line += QStringLiteral(" OUTPUT");
        }
        // READONLY belongs to table-valued parameters, which arrived with SQL Server 2008; older
        // servers reject the word.
        if (GenScriptAs > 2005 && P->IsReadOnly) {
            TrimRight(Line);
            Line += QStringLiteral(" READONLY");
        }
        TrimRight(Line);
        // Procedures list parameters without brackets, so a comma after all but the last is
        // enough. Functions look one entry ahead: for @a, @b and a return entry, @a gets a comma,
        // @b sees the return entry next and gets the closing bracket, and RETURNS then finds
        // Closed already set.
        if (FromSP) {
            if (I + 1 < List.size()) Line += u',';
        } else if (!IsReturn) {
            const bool NextIsArgument = I + 1 < List.size() && !List[I + 1]->ReturnParam;
            if (NextIsArgument) {
                Line += u',';
            } else {
                Line += u')';
                Closed = true;
            }
        }
        TBaseScript::AddStr(Line);
    }
    // Without entries the loop never ran, and the bracket opened by the function or aggregate
    // header is still open. A procedure header opens none.
    if (!FromSP && List.empty()) TBaseScript::AddStr(QStringLiteral(")"));
    return true;
}

bool TSQLSvrCLRScript::DescribeTableColumns(TBaseList* Columns) {
    if (!Columns || Columns->Count() == 0) return true;
    TBaseScript::AddStr(QStringLiteral("RETURNS TABLE ("));
    bool First = true;
    for (TPersistent* C : *Columns) {
        auto* Column = dynamic_cast<TBasicObject*>(C);
        if (!Column) continue;
        auto Writer = HelperFor<TSQLSvrColumnScript>(*this, Column);
        Writer->Describe();
        const QString Line = Writer->ScriptAsSingleLine().trimmed();
        // The comma is added to the previous line once another column is known to follow, so
        // skipped entries and the last column leave none dangling. First keeps it off the RETURNS
        // TABLE line.
        if (!First && !FScript.isEmpty()) FScript.last() += u',';
        TBaseScript::AddStr(ISpaces() + Line);
        First = false;
    }
    TBaseScript::AddStr(QStringLiteral(")"));
    return true;
}

// ---- procedures

bool TSQLSvrSPScript::Describe() {
    ClearAllScript();
    auto* Proc = dynamic_cast<TSQLStoredProcedure*>(FScriptObject);
    if (!Proc || !DefinitionReadable(*this, Proc)) return false;
    // This test comes before AsAlter, so a CLR procedure is written as a full CREATE even when an
    // alter was asked for.
    if (dynamic_cast<TSQL2005StoredProcedure*>(Proc) && Proc->ProcedureType == ptCLR) {
        DescribeCLRProcedure(Proc);
    } else if (AsAlter) {
        DescribeAlter(Proc, 0);
        if (IncludeAddionalObjects && Proc->ReadNumberedProcedures() && Proc->ReadNumberedProcedures()->Count() > 0)
            DescribeNumberedProcs();
    } else {
        if (ShowHints) AddStr(QStringLiteral("-- Procedure"));
        DoShowPrint(QStringLiteral("%1 procedure").arg(PrintObjectName(Proc)), false);
        CheckSets(Proc, true);
        const bool Numbered = Proc->ProcedureType == ptNumbered;
        const bool HasMembers = Proc->ReadNumberedProcedures() && Proc->ReadNumberedProcedures()->Count() > 0;
        // A ptNumbered procedure is written as stored, without the existence guard, and its
        // members follow as further statements. Display mode adds members for other procedures
        // that have them too, scripter mode for ptNumbered alone. Compare mode writes just the
        // procedure's own converted text.
        switch (GenScriptMode) {
        case gsmScripter:
            if (Numbered) {
                AddRow(Proc->Definition, ClearEndingCRLF, false, false);
                if (IncludeAddionalObjects) DescribeNumberedProcs();
            } else {
                AddRow(Describe_IfE_Def(Proc, EndTrimmed(*this, Proc->Definition), 0), ClearEndingCRLF, false, false);
            }
            break;
        case gsmDisplay:
            AddRow(Numbered ? Proc->Definition : Describe_IfE_Def(Proc, Proc->Definition, 0), ClearEndingCRLF, false,
                   false);
            if (IncludeAddionalObjects && HasMembers) DescribeNumberedProcs();
            break;
        case gsmCompare:
            AddRow(DefinitionText(*this, Proc), ClearEndingCRLF, true, false);
            break;
        }
    }
    DescribeRoutineDependents(*this, Proc);
    CheckSets(Proc, false);
    // SQL Server refuses DDL on natively compiled procedures inside a user transaction, so the
    // script manager's flag is raised. Targets of 2013 and below are left alone because the
    // feature starts with 2014.
    if (auto* Native = dynamic_cast<TSQL2014StoredProcedure*>(Proc);
        Native && Native->NativeCompile && GenScriptAs > 2013)
        if (FScriptMgr) FScriptMgr->StopTransaction = true;
    return true;
}

bool TSQLSvrSPScript::DescribeNumberedProcs() {
    auto* Proc = dynamic_cast<TSQLStoredProcedure*>(FScriptObject);
    if (!Proc) return false;
    TBaseList* Members = Proc->ReadNumberedProcedures();
    if (!Members) return true;
    const TSQLSvrCompareOptions* C = SQLCompareOpts(FOptions);
    for (TPersistent* Item : *Members) {
        auto* Member = dynamic_cast<TBaseDefinition*>(Item);
        if (!Member) continue;
        QString Text = Member->Definition;
        // When owners are ignored and must not change, the original definition is converted under
        // the parent's name; otherwise the mapped text is used. The switch to ALTER works on that
        // result. In other modes, or without mapped text, a member keeps its definition as stored.
        if (!Member->MappedDef().isEmpty() && GenScriptMode == gsmScripter) {
            if (C && C->IgnoreOwners() && C->No_Owner_Change())
                Text = ConvertDefinition(ctSqlSvr, Member->Definition, Proc->ReadName(), false, nullptr, StripStyle(),
                                         FHasCreate);
            else
                Text = Member->MappedDef();
            if (AsAlter) Text = CreateDefConvert(ltSQLServer)->ChangeToAlter(Text, false);
        }
        AddRow(Text, ClearEndingCRLF, false, false);
    }
    return true;
}

bool TSQLSvrSPScript::DescribeCLRProcedure(TBaseObject* Routine) {
    auto* Proc = dynamic_cast<TSQL2005StoredProcedure*>(Routine);
    if (!Proc) return false;
    if (ShowHints) AddStr(QStringLiteral("-- CLR Procedure"));
    DoShowPrint(QStringLiteral("%1 CLR Procedure").arg(PrintObjectName(Proc)), false);
    CheckSets(Proc, true);
    auto CLR = HelperFor<TSQLSvrCLRScript>(*this, Proc);
    // The order is fixed: the header opens the statement, the parameters follow, and
    // DescribeExternalName adds the assembly reference and moves everything into this writer.
    // Without that last call the statement would stay in the helper and be lost with it.
    CLR->TBaseScript::AddStr(QStringLiteral("CREATE PROCEDURE %1 ").arg(ScriptObjectName(Proc)));
    CLR->DescribeParameters(Proc->ReadParams(), true);
    DescribeExternalName(Proc, CLR.get());
    return true;
}

bool TSQLSvrSPScript::DescribeExternalName(TBaseObject* Routine, TSQLSvrCLRScript* CLRWriter) {
    auto* Proc = dynamic_cast<TSQL2005StoredProcedure*>(Routine);
    if (!Proc || !CLRWriter) return false;
    if (!Proc->ExecuteAs.trimmed().isEmpty()) CLRWriter->TBaseScript::AddStr(ExecuteAsText(Proc->ExecuteAs));
    const QString Name = ExternalName(*this, Proc->Assembly, Proc->AssemblyClass, Proc->AssemblyMethod);
    if (!Name.isEmpty()) {
        CLRWriter->TBaseScript::AddStr(QStringLiteral("AS"));
        CLRWriter->TBaseScript::AddStr(QStringLiteral("EXTERNAL NAME ") + Name);
    }
    FinishCLRStatement(*this, Proc, *CLRWriter);
    return true;
}

bool TSQLSvrSPScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
    auto* Proc = dynamic_cast<TSQLStoredProcedure*>(SchemaTargetObject);
    if (!Proc) return TSQLSvrScript::DescribeDrop(SchemaTargetObject);
    ClearAllScript();
    TOwnerOverride Override(*this);
    const QString Name = StoredObjectName(Proc);
    // A natively compiled procedure cannot be dropped inside a transaction either, and here the
    // flag is raised whatever the target version. The IsMemType count goes up by one and is not
    // lowered in this method.
    if (auto* Native = dynamic_cast<TSQL2014StoredProcedure*>(Proc); Native && Native->NativeCompile) {
        if (FScriptMgr) FScriptMgr->StopTransaction = true;
        WriteIsMemType(IsMemType() + 1);
    }
    // The type word comes from FSchema, or from FTargetSchema when that is null. It is printed as
    // it stands and upper-cased for the statement.
    const TSchema* KindSchema = FSchema ? FSchema : FTargetSchema;
    const QString Kind = KindSchema ? KindSchema->CvtObjectType(Proc->ObjectType, false, true) : QString();
    DoShowPrint(QStringLiteral("Dropping %1 %2").arg(Kind, PrintObjectName(Proc)), true);
    QString Guard = DescribeIfExists(ScriptObjectName(Proc), false, 0, QString());
    if (!Guard.isEmpty()) Guard += CRLF;
    AddStr(Guard + QStringLiteral("DROP ") + Kind.toUpper() + u' ' + Name, teGO);
    return true;
}

// ---- functions

bool TSQLSvrFuncScript::Describe() {
    ClearAllScript();
    auto* Func = dynamic_cast<TSQLUserFunction*>(FScriptObject);
    if (!Func || !DefinitionReadable(*this, Func)) return false;
    const bool Is2005 = dynamic_cast<TSQL2005UserFunction*>(Func) != nullptr;
    // The three T-SQL kinds share one path through the stored definition. The CLR kinds are
    // assembled from metadata, so they need the 2005 model class; they do not look at AsAlter and
    // are written as CREATE.
    switch (Func->FunctionType) {
    case ftInline:
    case ftScalar:
    case ftTable:
        if (AsAlter) {
            DescribeAlter(Func, 0);
        } else {
            if (ShowHints) AddStr(QStringLiteral("-- Function"));
            DoShowPrint(QStringLiteral("%1 Function").arg(PrintObjectName(Func)), false);
            CheckSets(Func, true);
            AddRow(Describe_IfE_Def(Func, EndTrimmed(*this, DefinitionText(*this, Func)), 0), ClearEndingCRLF, false,
                   false);
        }
        break;
    case ftCLRScalar:
        if (Is2005) DescribeCLRScalarFunction(Func);
        break;
    case ftCLRTable:
        if (Is2005) DescribeCLRTableFunction(Func);
        break;
    case ftAggregate:
        if (Is2005) DescribeAggregate(Func);
        break;
    }
    DescribeRoutineDependents(*this, Func);
    CheckSets(Func, false);
    return true;
}

// Print and Header each carry a %1 for the object's name. Header must end in an open bracket,
// which DescribeParameters closes. Columns come after the parameters because RETURNS TABLE has to
// follow the closed argument list.
bool TSQLSvrFuncScript::DescribeCLRFunction(TBaseObject* Routine, const QString& Hint, const QString& Print,
                                            const QString& Header, bool WithColumns) {
    auto* Func = dynamic_cast<TSQL2005UserFunction*>(Routine);
    if (!Func) return false;
    if (ShowHints) AddStr(Hint);
    DoShowPrint(Print.arg(PrintObjectName(Func)), false);
    CheckSets(Func, true);
    auto CLR = HelperFor<TSQLSvrCLRScript>(*this, Func);
    CLR->TBaseScript::AddStr(Header.arg(ScriptObjectName(Func)));
    CLR->DescribeParameters(Func->ReadParams(), false);
    if (WithColumns) CLR->DescribeTableColumns(Func->ReadColumns());
    DescribeExternalName(Func, CLR.get());
    return true;
}

bool TSQLSvrFuncScript::DescribeCLRScalarFunction(TBaseObject* Routine) {
    return DescribeCLRFunction(Routine, QStringLiteral("-- User Defined CLR Scalar Type"),
                               QStringLiteral("%1 CLR Scalar Type"), QStringLiteral("CREATE FUNCTION %1 ("), false);
}

bool TSQLSvrFuncScript::DescribeCLRTableFunction(TBaseObject* Routine) {
    return DescribeCLRFunction(Routine, QStringLiteral("-- User Defined Function"), QStringLiteral("%1 function"),
                               QStringLiteral("CREATE FUNCTION %1 ("), true);
}

bool TSQLSvrFuncScript::DescribeAggregate(TBaseObject* Routine) {
    return DescribeCLRFunction(Routine, QStringLiteral("-- User Defined Aggregate"), QStringLiteral("%1 Aggregate"),
                               QStringLiteral("CREATE AGGREGATE %1 ("), false);
}

bool TSQLSvrFuncScript::DescribeExternalName(TBaseObject* Routine, TSQLSvrCLRScript* CLRWriter) {
    auto* Func = dynamic_cast<TSQL2005UserFunction*>(Routine);
    if (!Func || !CLRWriter) return false;
    const bool Aggregate = Func->FunctionType == ftAggregate;
    // T-SQL allows an aggregate neither a WITH clause nor AS before EXTERNAL NAME. For other
    // functions the null option joins the same WITH list: CALLER with NullOnNullInput gives WITH
    // EXECUTE AS CALLER, RETURNS NULL ON NULL INPUT.
    if (!Aggregate) {
        QString Text = ExecuteAsText(Func->ExecuteAs);
        if (Func->NullOnNullInput) Text += QStringLiteral(", RETURNS NULL ON NULL INPUT");
        CLRWriter->TBaseScript::AddStr(Text);
    }
    const QString Name = ExternalName(*this, Func->Assembly, Func->AssemblyClass, Func->AssemblyMethod);
    if (!Name.isEmpty()) {
        if (!Aggregate) CLRWriter->TBaseScript::AddStr(QStringLiteral("AS"));
        CLRWriter->TBaseScript::AddStr(QStringLiteral("EXTERNAL NAME ") + Name);
    }
    FinishCLRStatement(*this, Func, *CLRWriter);
    return true;
}

bool TSQLSvrFuncScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
    ClearAllScript();
    auto* Func = dynamic_cast<TSQLUserFunction*>(SchemaTargetObject);
    if (!Func) return false;
    // DROP FUNCTION does not accept an aggregate. DescribeDropAggregate does not clear the script
    // itself and relies on the clearing above.
    if (Func->FunctionType == ftAggregate) return DescribeDropAggregate(Func);
    return TSQLSvrScript::DescribeDrop(Func);
}

bool TSQLSvrFuncScript::DescribeDropAggregate(TBaseObject* Routine) {
    if (!Routine) return false;
    TOwnerOverride Override(*this);
    DoShowPrint(QStringLiteral("Drop Aggregate %1").arg(PrintObjectName(Routine)), true);
    QString Guard = DescribeIfExists(ScriptObjectName(Routine), false, 0, QString());
    if (!Guard.isEmpty()) Guard += CRLF;
    AddStr(Guard + QStringLiteral("DROP AGGREGATE %1").arg(StoredObjectName(Routine)), teGO);
    return true;
}

// ---- triggers

bool TSQLSvrTriggerScript::Describe() {
    ClearAllScript();
    auto* Trigger = dynamic_cast<TSQLTrigger*>(FScriptObject);
    if (!Trigger) return false;
    const TBaseCompareOptions* C = CompareOpts(FOptions);
    // The option that ignores triggers stops scripter mode alone; display and compare text are
    // still built.
    if (GenScriptMode == gsmScripter && C && C->IgnoreTriggers()) return false;
    if (!DefinitionReadable(*this, Trigger)) return false;
    CheckSets(Trigger, true);
    if (AsAlter) {
        DescribeAlter(Trigger, 0);
    } else {
        if (ShowHints) AddStr(QStringLiteral("-- Trigger"));
        DoShowPrint(QStringLiteral("Trigger for %1").arg(PrintObjectName(Trigger)), false);
        // A CLR trigger is assembled from metadata when it has an execution context or no stored
        // text. One with a definition and no ExecuteAs is written from that definition, like a
        // T-SQL trigger.
        if (Trigger->TriggerType == ttCLR && (!Trigger->ExecuteAs.isEmpty() || Trigger->Definition.isEmpty())) {
            DescribeCLRTrigger(Trigger);
        } else {
            QString Text = DefinitionText(*this, Trigger);
            qsizetype Start = 0;
            while (Start < Text.size() && Text[Start].isSpace())
                ++Start;
            AddRow(Describe_IfE_Def(Trigger, EndTrimmed(*this, Text.mid(Start)), 0), ClearEndingCRLF, false, false);
        }
    }
    // Disabled state and firing order are not part of CREATE TRIGGER, so they need statements of
    // their own after it, and compare text omits them. DescribeDisable gets false because clearing
    // here would wipe out the trigger just written.
    if (GenScriptMode != gsmCompare) {
        if (!Trigger->Enabled) DescribeDisable(false);
        DescribeFirstLast();
    }
    if (GenScriptMode == gsmScripter) {
        NewCreateScript(Trigger, nullptr, tdCreateExtProps);
        NewCreateScript(Trigger, nullptr, tdCreatePerms);
    } else if (WantProperties(*this)) {
        DescribeExtendedProperties(Trigger->Properties());
    }
    CheckSets(Trigger, false);
    return true;
}

bool TSQLSvrTriggerScript::DescribeCLRTrigger(TSQLTrigger* Trigger) {
    if (!Trigger) return false;
    QStringList Lines;
    Lines << QStringLiteral("CREATE TRIGGER %1 ").arg(QuoteName(Trigger->ReadName()));
    // An empty OwnerName marks a database trigger; otherwise it names the table or view the
    // trigger sits on.
    if (Trigger->OwnerName.isEmpty())
        Lines << QStringLiteral("ON DATABASE");
    else
        Lines << QStringLiteral("ON ") + MapOwner(Trigger->OwnerOwner, true, false, false) +
                     QuoteName(Trigger->OwnerName);
    Lines << ExecuteAsText(Trigger->ExecuteAs);
    Lines << (Trigger->IsInsteadOf ? QStringLiteral("INSTEAD OF ") : QStringLiteral("AFTER ")) +
                 Trigger->TriggerTypeName();
    const QString Name = ExternalName(*this, Trigger->Assembly, Trigger->AssemblyClass, Trigger->AssemblyMethod);
    if (!Name.isEmpty()) Lines << QStringLiteral("AS") << QStringLiteral("EXTERNAL NAME ") + Name;
    TBaseScript::AddStr(Describe_IfE_Def(Trigger, Lines.join(CRLF), 0));
    if (WithGO && GenScriptMode != gsmCompare) AddGo(nullptr);
    return true;
}

bool TSQLSvrTriggerScript::DescribeState(bool Enable) {
    auto* Trigger = dynamic_cast<TSQLTrigger*>(FScriptObject);
    if (!Trigger) return false;
    const QString Verb = Enable ? QStringLiteral("ENABLE") : QStringLiteral("DISABLE");
    DoShowPrint(QStringLiteral("%1 Trigger %2")
                    .arg(Enable ? QStringLiteral("Enable") : QStringLiteral("Disable"), PrintObjectName(Trigger)),
                true);
    // A database trigger is addressed with ON DATABASE and gets no guard in either direction. For
    // other triggers ENABLE is guarded and DISABLE is written bare.
    if (Trigger->TriggerOwner == toDB) {
        AddStr(QStringLiteral("%1 TRIGGER %2 ON DATABASE").arg(Verb, ScriptObjectName(Trigger)), teGO);
        return true;
    }
    QString Guard = Enable ? DescribeIfExists(ScriptObjectName(Trigger), false, 0, QString()) : QString();
    if (!Guard.isEmpty()) Guard += CRLF;
    AddStr(Guard + QStringLiteral("%1 TRIGGER %2 ON %3%4")
                       .arg(Verb, ScriptObjectName(Trigger), MapOwner(Trigger->OwnerOwner, true, false, false),
                            QuoteName(Trigger->OwnerName)),
           teGO);
    return true;
}

bool TSQLSvrTriggerScript::DescribeDisable(bool WithClear) {
    if (WithClear) ClearAllScript();
    return DescribeState(false);
}

bool TSQLSvrTriggerScript::DescribeEnable() {
    ClearAllScript();
    return DescribeState(true);
}

bool TSQLSvrTriggerScript::DescribeFirstLast() {
    auto* Trigger = dynamic_cast<TSQLTrigger*>(FScriptObject);
    const TBaseCompareOptions* C = CompareOpts(FOptions);
    if (!Trigger || (C && C->IgnoreDML_TriggerOrder())) return false;
    // First wins if both flags are set. A trigger without a fixed place needs no statement, and
    // SQL Server allows no order on INSTEAD OF triggers; both cases return true with nothing
    // written, whereas the option that ignores the order returns false.
    const QString Order = Trigger->FIsFirst  ? QStringLiteral("first")
                          : Trigger->FIsLast ? QStringLiteral("last")
                                             : QStringLiteral("none");
    if (Order == QLatin1String("none") || Trigger->IsInsteadOf) return true;
    DoShowPrint(QStringLiteral("Set Trigger Order to %1 for %2").arg(PrintObjectName(Trigger), Order), true);
    AddStr(QStringLiteral("sp_settriggerorder @triggername = '%1', @order = '%2', @stmttype = '%3'  ")
               .arg(Lit(ScriptObjectName(Trigger)), Order, Trigger->TriggerTypeName()),
           teGO);
    return true;
}

bool TSQLSvrTriggerScript::DescribeDrop(TBasicObject*) {
    ClearAllScript();
    // The argument is unnamed and unused: the trigger dropped is the bound FScriptObject, so the
    // writer must be bound to it before the call.
    auto* Trigger = dynamic_cast<TSQLTrigger*>(FScriptObject);
    if (!Trigger) return false;
    DoShowPrint(QStringLiteral("Drop Trigger %1").arg(PrintObjectName(Trigger)), true);
    // DROP TRIGGER finds a database trigger only with ON DATABASE. This path returns before the
    // owner override and the guard.
    if (Trigger->TriggerOwner == toDB) {
        AddStr(QStringLiteral("DROP TRIGGER %1 ON DATABASE").arg(ScriptObjectName(Trigger)), teGO);
        return true;
    }
    TOwnerOverride Override(*this);
    QString Guard = DescribeIfExists(ScriptObjectName(Trigger), false, 0, QString());
    if (!Guard.isEmpty()) Guard += CRLF;
    AddStr(Guard + QStringLiteral("DROP TRIGGER %1").arg(StoredObjectName(Trigger)), teGO);
    return true;
}

// ---- rules and defaults

namespace {

// The create text of a rule or default; the guard tests the name within its schema, as sys.objects keeps them.
void DescribeRuleOrDefault(TSQLSvrScript& W, TSQLDefinition* Def, bool IsDefault) {
    if (W.ShowHints) W.AddStr(IsDefault ? QStringLiteral("-- Default") : QStringLiteral("-- Rule"));
    if (IsDefault) W.DoShowPrint(QStringLiteral("%1 Default").arg(W.PrintObjectName(Def)), false);
    QString Text = DefinitionText(W, Def);
    Text = IsDefault ? Text.trimmed() : EndTrimmed(W, Text);
    const QString Owner = W.MapValue(Def->ReadOwner(), true);
    // CREATE RULE and CREATE DEFAULT must stand alone in their batch and cannot sit under an IF.
    // With a guard the text is therefore run through sp_executesql, which gives it a batch of its
    // own.
    QString Out = Text;
    // Empty outside scripter mode and without existence checks.
    if (const QString Guard = W.DescribeIfExists(Def->ReadName(), true, 2, Owner); !Guard.isEmpty())
        Out = Guard + CRLF + QStringLiteral("exec sp_executesql N'") + Lit(Text) + u'\'';
    W.AddRow(Out, W.ClearEndingCRLF, false, false);
}

} // namespace

bool TSQLSvrRuleScript::Describe() {
    ClearAllScript();
    auto* Rule = dynamic_cast<TSQLRule*>(FScriptObject);
    if (!Rule) return false;
    if (AsAlter) {
        DescribeAlter(Rule, 0);
    } else {
        DescribeRuleOrDefault(*this, Rule, false);
    }
    if (GenScriptMode != gsmScripter) {
        if (ShowProperties) DescribePermissions();
        if (WantProperties(*this)) DescribeExtendedProperties(Rule->Properties());
    }
    return true;
}

bool TSQLSvrRuleScript::DropBindings(TBasicObject* SchemaTargetObject) {
    // Without an argument the writer's own rule is used. The search covers the target schema,
    // because SQL Server does not drop a rule while a column or type is still bound to it.
    auto* Rule = dynamic_cast<TSQLRule*>(SchemaTargetObject ? SchemaTargetObject : FScriptObject);
    auto* Target = dynamic_cast<TBaseSchema*>(FTargetSchema);
    if (!Rule || !Target) return false;
    const TBaseCompareOptions* C = CompareOpts(FOptions);
    // Case is ignored when the options say so and also when there are no compare options. Both
    // sides are folded, so a column bound to DBO.R1 then matches rule dbo.r1.
    const bool Fold = !C || C->IgnoreObjectNameCase();
    const QString Name = LowerCaseIf(Rule->ReadName(), Fold);
    const QString Owner = LowerCaseIf(Rule->ReadOwner(), Fold);
    if (TBaseList* Tables = Target->Tables())
        for (TPersistent* T : *Tables) {
            auto* Table = dynamic_cast<TBaseTable*>(T);
            if (!Table || !Table->Columns()) continue;
            for (TPersistent* Col : *Table->Columns()) {
                auto* Column = dynamic_cast<TSQLBaseColumn*>(Col);
                // Name and owner must both match, as two schemas may hold rules of the same name.
                // Each bound column yields its own drop step with its table as parent.
                if (Column && LowerCaseIf(Column->RuleName, Fold) == Name &&
                    LowerCaseIf(Column->RuleOwner, Fold) == Owner)
                    NewDropScript(Column, Table, tdDropRule);
            }
        }
    // User-defined types can carry a rule as well; their step gets a null parent. A rule bound
    // nowhere still returns true.
    if (TBaseList* Types = Target->UDTs())
        for (TPersistent* T : *Types) {
            auto* Type = dynamic_cast<TUDT*>(T);
            if (Type && LowerCaseIf(Type->RuleName, Fold) == Name && LowerCaseIf(Type->RuleOwner, Fold) == Owner)
                NewDropScript(Type, nullptr, tdDropRule);
        }
    return true;
}

bool TSQLSvrDefaultScript::Describe() {
    ClearAllScript();
    // Ignored defaults count as done: the result is true with an empty script, so true does not
    // mean that there is text.
    if (const TBaseTableOptions* T = FOptions ? FOptions->ReadTableOptions() : nullptr; T && T->IgnoreDefaults())
        return true;
    auto* Default = dynamic_cast<TSQLDefault*>(FScriptObject);
    if (!Default) return false;
    if (AsAlter)
        DescribeAlter(Default, 0);
    else
        DescribeRuleOrDefault(*this, Default, true);
    if (ShowProperties) DescribePermissions();
    if (WantProperties(*this)) DescribeExtendedProperties(Default->Properties());
    return true;
}
