/*
 * Scripts full-text catalogs, full-text indexes, stoplists and search property lists: creating,
 * changing and dropping them. Catalogs and indexes come in two syntaxes, the sp_fulltext
 * procedures of SQL Server 2000 and the FULLTEXT statements of 2005 and later; a catalog picks one
 * for each object, while indexes have a class for each. Statements go to the section that
 * CurrentSetMode names, so a method that switches it must do so before adding lines.
 * DescribeIfExists supplies the guards: its second argument is true for creating an object and
 * false for changing or dropping one, and an empty guard adds no line.
 */
#include "sqlserver/script/sql_fulltext_script.h"

#include "compare/script_manager.h"
#include "core/base/errors.h"
#include "core/base/sql_literals.h"
#include "core/model/base_list.h"
#include "core/model/base_table.h"
#include "core/model/catalog.h"
#include "core/options/options.h"
#include "core/options/table_options.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/script/sql_column_script.h"
#include "sqlserver/script/sql_writer_support.h"

using namespace SqlWriterSupport;

namespace {

// Doubles the quotes for text placed inside '...'; the quotes around it come from the statement
// text. A name such as it's becomes it''s.
QString Lit(const QString& Value) {
    return EscapeQuotes(Value, false);
}

bool IgnoresFullText(const TOptions* Options) {
    const TBaseCompareOptions* C = Options ? Options->ReadCompareOptions() : nullptr;
    return C && C->IgnoreFullTextIndexes();
}

bool IgnoresFileGroups(const TBaseScript* W) {
    const TBaseTableOptions* T = WriterTableOptions(W);
    return T && T->IgnoreFileGroups();
}

// Sets the writer's section back to the main one at the end of a scope.
struct TBackToStd {
    TBaseScript& W;
    // Being a destructor, it also runs on early returns and exceptions. It sets the main section
    // whatever was current before, so it suits only methods that may lose the caller's choice.
    ~TBackToStd() { W.CurrentSetMode = ttStd; }
};

TSQLFullTextIndex* FirstFullTextIndex(const TBaseTable* T) {
    // A table can have only one full-text index, so the first entry is the whole answer. A null
    // table or list gives null.
    if (!T || !T->FullTextIndexes() || T->FullTextIndexes()->Count() == 0) return nullptr;
    return dynamic_cast<TSQLFullTextIndex*>(T->FullTextIndexes()->Items(0));
}

// The index of a table, or of a view of the kinds that carry one.
TSQLFullTextIndex* IndexOf(TBasicObject* Object, bool WithAzure12View) {
    // The order matters: the view classes that can carry an index are tested before TSQLView,
    // which ends the search for the remaining views before the table cast is reached.
    if (auto* V = dynamic_cast<TSQL2008View*>(Object)) return V->ReadFullTextIndex();
    if (auto* V = dynamic_cast<TSQLAzure12View*>(Object)) return WithAzure12View ? V->ReadFullTextIndex() : nullptr;
    if (dynamic_cast<TSQLView*>(Object)) return nullptr;
    return FirstFullTextIndex(dynamic_cast<TBaseTable*>(Object));
}

} // namespace

// ---- full-text catalogs

namespace {

bool Uses2005Catalog(const TSQLSvrScript& W, const TBasicObject* Obj) {
    // The object's class decides, except that a full script for a level above 2000 uses the newer
    // syntax for any catalog.
    return dynamic_cast<const TSQLCatalog*>(Obj) || (W.GenScriptMode == gsmScripter && W.GenScriptAs > 2000);
}

QString Rebuild2000(const TCatalog* C) {
    return QStringLiteral("exec sp_fulltext_catalog N'%1', 'rebuild'").arg(Lit(C->ReadName()));
}

} // namespace

bool TSQLSvrCatalogScript::Describe() {
    ClearAllScript();
    auto* C = dynamic_cast<TCatalog*>(ReadScriptObject());
    if (!C) return false;
    const QString Name = C->ReadName();
    if (ShowHints) AddStr(QStringLiteral("-- Full-Text Catalog"));
    DoShowPrint(QStringLiteral("%1 Full-Text Catalog").arg(C->DisplayName()), false);
    if (!Uses2005Catalog(*this, C)) {
        // The catalog exists: creating it again would fail.
        if (AsAlter) {
            AddStr(Rebuild2000(C), teGO);
            return true;
        }
        // A full script may run on a database where full-text search is still off. The IF and the
        // exec are one statement over two lines, so the batch ends only after the second.
        if (GenScriptMode == gsmScripter) {
            AddStr(QStringLiteral("IF (SELECT DATABASEPROPERTY(DB_NAME(), 'IsFullTextEnabled')) <> 1"));
            AddStr(QStringLiteral("   exec sp_fulltext_database 'enable'"), teGO);
        }
        AddStr(QStringLiteral("exec sp_fulltext_catalog N'%1', 'create'").arg(Lit(Name)), teGO);
        return false;
    }
    // The sense of the guard turns with AsAlter: a create needs the catalog to be missing, a
    // rebuild needs it to be there.
    QString Guard = DescribeIfExists(Name, !AsAlter, 3, QString());
    if (!Guard.isEmpty()) AddStr(Guard);
    if (AsAlter) {
        AddStr(QStringLiteral("ALTER FULLTEXT CATALOG %1").arg(QuoteName(Name)));
        AddStr(QStringLiteral("REBUILD"));
    } else {
        AddStr(QStringLiteral("CREATE FULLTEXT CATALOG %1").arg(QuoteName(Name)));
        if (!IgnoresFileGroups(this) && !C->GetFileGroup().isEmpty() && dynamic_cast<TSQL2005Schema*>(ReadSchema()))
            AddStr(QStringLiteral("ON FILEGROUP %1").arg(QuoteName(C->GetFileGroup())));
        // Written as an SQL comment, so the stored path can be read in the script but has no
        // effect.
        if (!C->Path.isEmpty()) AddStr(QStringLiteral("--  IN PATH N'%1'").arg(Lit(C->Path)));
    }
    AddStr(C->AccentSensitive ? QStringLiteral("WITH ACCENT_SENSITIVITY = ON")
                              : QStringLiteral("WITH ACCENT_SENSITIVITY = OFF"));
    // REBUILD takes no AS DEFAULT: the server refuses the two in one statement.
    if (C->Default && !AsAlter) AddStr(QStringLiteral("AS DEFAULT"));
    if (WantsAuthorization(Options(), C) && !AsAlter)
        AddStr(QStringLiteral("AUTHORIZATION %1").arg(QuoteName(MapValue(C->Principal, true))));
    AddGo(nullptr);
    if (ShowProperties && !AsAlter) DescribePermissions();
    return true;
}

// Unlike Describe with AsAlter, this writes the rebuild alone, with no hint or message and
// whatever the catalog's class.
bool TSQLSvrCatalogScript::DescribeRebuild2000() {
    ClearAllScript();
    auto* C = dynamic_cast<TCatalog*>(ReadScriptObject());
    if (!C) return false;
    AddStr(Rebuild2000(C), teGO);
    return true;
}

bool TSQLSvrCatalogScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
    auto* Obj = dynamic_cast<TBaseObject*>(SchemaTargetObject);
    if (!Obj) return false;
    TOwnerOverride Override(*this);
    // The source schema names the kind if there is one, otherwise the target's; the name is used
    // only in the message.
    const TSchema* KindSchema = ReadSchema() ? ReadSchema() : ReadTargetSchema();
    const QString Kind = KindSchema ? KindSchema->CvtObjectType(Obj->ObjectType, false, true) : QString();
    DoShowPrint(QStringLiteral("Dropping %1 %2").arg(Kind, ScriptObjectName(Obj)), true);
    if (Uses2005Catalog(*this, Obj)) {
        QString Guard = DescribeIfExists(Obj->ReadName(), false, 3, QString());
        if (!Guard.isEmpty()) AddStr(Guard);
        AddStr(QStringLiteral("DROP FULLTEXT CATALOG %1").arg(StoredObjectName(Obj)));
    } else {
        AddStr(QStringLiteral("exec sp_fulltext_catalog N'%1', 'drop'").arg(Lit(Obj->ReadName())));
    }
    AddGo(nullptr);
    return true;
}

// ---- SQL Server 2000 full-text indexes

bool TSQLSvrFullTextScript::Describe() {
    ClearAllScript();
    auto* T = dynamic_cast<TSQLTable*>(ReadScriptObject());
    if (!ReadScriptObject() || GenScriptAs == 2006 || IgnoresFullText(Options())) return false;
    TSQLFullTextIndex* F = FirstFullTextIndex(T);
    // F is null when the script object is no table, so T needs no test of its own afterwards.
    if (!F) return false;
    // Written into the section the caller chose, which then goes back to the main one.
    TBackToStd Back{*this};
    // An index without a catalog cannot be registered; it counts as done with nothing written.
    if (F->Catalog.isEmpty()) return true;
    if (ShowHints) AddStr(QStringLiteral("-- Full Text Indexes"));
    DoShowPrint(QStringLiteral("Full Text Index %1").arg(PrintObjectName(T)), false);
    const QString Table = Lit(ScriptObjectName(T));
    // The table has to be registered with its catalog and unique key index before
    // sp_fulltext_column accepts a column of it.
    AddStr(QStringLiteral("exec sp_fulltext_table N'%1', 'CREATE', N'%2', N'%3'")
               .arg(Table, Lit(F->Catalog), Lit(F->UniqueIndex)),
           teGO);
    for (int i = 0; F->FullTextColumns() && i < F->FullTextColumns()->Count(); ++i) {
        auto* C = dynamic_cast<TSQLFullTextColumn*>(F->FullTextColumns()->Items(i));
        if (!C) continue;
        // The language goes in as a bare number with its comma in front. With language 1033 and
        // type column Ext the call ends in 'ADD', 1033, N'Ext'; without a type column it ends
        // after 1033.
        const QString Language = QStringLiteral(", %1").arg(C->Language);
        if (!C->TypeCol.isEmpty())
            AddStr(QStringLiteral("exec sp_fulltext_column N'%1', N'%2', 'ADD'%3, N'%4'")
                       .arg(Table, Lit(C->ColName), Language, Lit(C->TypeCol)),
                   teGO);
        else
            AddStr(
                QStringLiteral("exec sp_fulltext_column N'%1', N'%2', 'ADD'%3").arg(Table, Lit(C->ColName), Language),
                teGO);
    }
    return true;
}

bool TSQLSvrFullTextScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
    ClearAllScript();
    auto* T = dynamic_cast<TSQLTable*>(SchemaTargetObject);
    TSQLFullTextIndex* F = FirstFullTextIndex(T);
    if (!F) return false;
    const QString Table = StoredObjectName(T);
    DoShowPrint(QStringLiteral("Dropping FullText Index %1").arg(Table), true);
    // Reverse of the creation: columns are taken out first and the table's registration goes last.
    for (int i = 0; F->FullTextColumns() && i < F->FullTextColumns()->Count(); ++i)
        if (auto* C = dynamic_cast<TFullTextColumn*>(F->FullTextColumns()->Items(i)))
            AddStr(QStringLiteral("exec sp_fulltext_column N'%1', N'%2', 'DROP'").arg(Lit(Table), Lit(C->ColName)),
                   teGO);
    AddStr(QStringLiteral("exec sp_fulltext_table N'%1', 'DROP'").arg(Lit(Table)), teGO);
    return true;
}

bool TSQLSvrFullTextScript::DescribeFTColAdd(TBasicObject* SchemaTargetObject, TBasicObject* FTable) {
    ClearAllScript();
    auto* C = dynamic_cast<TFullTextColumn*>(SchemaTargetObject);
    auto* T = dynamic_cast<TBaseObject*>(FTable);
    // A wrong kind of object is no failure here: nothing is written and the result is true.
    if (!C || !T) return true;
    DoShowPrint(QStringLiteral("FullText Index Column %1").arg(C->DisplayName()), false);
    AddStr(QStringLiteral("exec sp_fulltext_column N'%1',N'%2', 'ADD'").arg(Lit(ScriptObjectName(T)), Lit(C->ColName)),
           teGO);
    return true;
}

bool TSQLSvrFullTextScript::DescribeFTColDrop(TBasicObject* SchemaTargetObject, TBasicObject* FTable) {
    ClearAllScript();
    auto* C = dynamic_cast<TFullTextColumn*>(SchemaTargetObject);
    auto* T = dynamic_cast<TBaseObject*>(FTable);
    if (!C || !T) return true;
    DoShowPrint(QStringLiteral("Dropping FullText Index Column %1").arg(C->DisplayName()), true);
    AddStr(QStringLiteral("exec sp_fulltext_column N'%1',N'%2', 'DROP'").arg(Lit(StoredObjectName(T)), Lit(C->ColName)),
           teGO);
    return true;
}

bool TSQLSvrFullTextScript::DescribeAlter(int Mode) {
    Q_UNUSED(Mode);
    return true;
}

// ---- SQL Server 2005 and later full-text indexes

bool TSQLSvr2005FullTextScript::Allowed() const {
    // Level 2006 and the option to ignore full-text indexes both switch the create and change
    // scripts off.
    return ReadScriptObject() && GenScriptAs != 2006 && !IgnoresFullText(Options());
}

void TSQLSvr2005FullTextScript::StopTransaction() {
    // Full-text DDL is refused inside a user transaction, so the script manager is told to stop
    // using one. Without a manager there is nothing to tell.
    if (ScriptMgr()) ScriptMgr()->StopTransaction = true;
}

bool TSQLSvr2005FullTextScript::Describe() {
    // The clearing matters for the step near the end, which takes the whole post-transaction
    // section as the text of this one statement.
    ClearAllScript();
    if (!Allowed()) return false;
    StopTransaction();
    CurrentSetMode = ttTranPost;
    TBackToStd Back{*this};
    auto* Obj = dynamic_cast<TBaseObject*>(ReadScriptObject());
    TSQLFullTextIndex* F = IndexOf(ReadScriptObject(), true);
    if (!Obj || !F || F->Catalog.isEmpty()) return false;
    const int Count = F->FullTextColumns() ? F->FullTextColumns()->Count() : 0;
    AddStr(QStringLiteral("CREATE FULLTEXT INDEX ON %1 %2")
               .arg(ScriptObjectName(Obj), Count > 0 ? QStringLiteral("(") : QString()));
    if (Count > 0) {
        for (int i = 0; i < Count; ++i) {
            auto* C = dynamic_cast<TSQLFullTextColumn*>(F->FullTextColumns()->Items(i));
            if (!C) continue;
            const QString Semantics = C->Semantics ? QStringLiteral(" STATISTICAL_SEMANTICS") : QString();
            // A comma follows each column but the last: with three columns i = 0 and 1 get one, i
            // = 2 does not.
            const QString Comma = i + 1 < Count ? QStringLiteral(", ") : QString();
            if (!C->TypeCol.isEmpty())
                AddStr(QStringLiteral("%1%2 TYPE COLUMN %3 LANGUAGE %4%5%6")
                           .arg(ISpaces(), QuoteName(C->ColName), QuoteName(C->TypeCol))
                           .arg(C->Language)
                           .arg(Semantics, Comma));
            else
                AddStr(QStringLiteral("%1%2 LANGUAGE %3%4%5")
                           .arg(ISpaces(), QuoteName(C->ColName))
                           .arg(C->Language)
                           .arg(Semantics, Comma));
        }
        AddStr(QStringLiteral(")"));
    }
    // AltUniqueIndex, when set, replaces the stored key index name.
    AddStr(QStringLiteral("KEY INDEX %1").arg(QuoteName(AltUniqueIndex.isEmpty() ? F->UniqueIndex : AltUniqueIndex)));
    auto* F8 = dynamic_cast<TSQL2008FullTextIndex*>(F);
    auto* F12 = dynamic_cast<TSQL2012FullTextIndex*>(F);
    // FILEGROUP needs the bracketed form with the catalog inside; otherwise the catalog is named
    // alone.
    if (!IgnoresFileGroups(this) && F8 && GenScriptAs > 2007 && !F8->GetFileGroup().isEmpty())
        AddStr(
            QStringLiteral("       ON (%1, FILEGROUP %2)").arg(QuoteName(F->Catalog), QuoteName(F8->GetFileGroup())));
    else
        AddStr(QStringLiteral("       ON %1").arg(QuoteName(F->Catalog)));
    QString Opts = F->TrackChanges == tcManual ? QStringLiteral("CHANGE_TRACKING MANUAL")
                   : F->TrackChanges == tcAuto ? QStringLiteral("CHANGE_TRACKING AUTO")
                                               : QStringLiteral("CHANGE_TRACKING OFF");
    if (F8 && GenScriptAs > 2007) {
        // A named stoplist wins over the off flag. With neither, nothing is written and the server
        // attaches its system stoplist.
        if (!F8->Stoplist.isEmpty())
            Opts += QStringLiteral(", STOPLIST = %1").arg(QuoteName(F8->Stoplist));
        else if (F8->StopListOff)
            Opts += QStringLiteral(", STOPLIST OFF");
    }
    if (F12 && GenScriptAs > 2008 && GenScriptMode == gsmScripter && !F12->SearchPropertyList.isEmpty())
        Opts += QStringLiteral(", SEARCH PROPERTY LIST = %1").arg(QuoteName(F12->SearchPropertyList));
    // For example WITH (CHANGE_TRACKING AUTO, STOPLIST = [Words]). Outside a full script, or at
    // lower levels, the same options stand without brackets.
    AddStr(GenScriptMode == gsmScripter && GenScriptAs > 2007 ? QStringLiteral("WITH (%1) ").arg(Opts)
                                                              : QStringLiteral("WITH %1 ").arg(Opts));
    // The statement is built in the section first and then taken back as one text, because the
    // guard has to wrap all of it. chopped(2) removes the line break at its end.
    const QString Text = JoinLines(PostTransScript()).chopped(2);
    const QString Wrapped = Describe_IfE_Def(Obj, Text, 9);
    // Emptied before the wrapped text is added, or the statement would stand in the section twice;
    // it also lets the hint and message come first.
    PostTransScript().clear();
    if (ShowHints) AddStr(QStringLiteral("-- Full Text Indexes"));
    DoShowPrint(QStringLiteral("%1 Full Text Index").arg(PrintObjectName(Obj)), false);
    AddStr(Wrapped);
    AddGo(nullptr);
    // The state is set in a statement of its own after the batch that creates the index, and it is
    // written for active and inactive indexes alike.
    AddStr(QStringLiteral("ALTER FULLTEXT INDEX ON %1 %2")
               .arg(ScriptObjectName(Obj), F->Active ? QStringLiteral("ENABLE") : QStringLiteral("DISABLE")),
           teGO);
    return true;
}

// Unlike Describe, this leaves earlier text in the section, so it can follow statements already
// written.
bool TSQLSvr2005FullTextScript::DescribeAlter(int Mode) {
    if (!Allowed()) return false;
    TValueScope<TToStringList> Section(CurrentSetMode, ttTranPost);
    StopTransaction();
    auto* Obj = dynamic_cast<TBaseObject*>(ReadScriptObject());
    TSQLFullTextIndex* F = IndexOf(ReadScriptObject(), false);
    // Mode 1 is the only one that writes text; for others true means there was nothing to do.
    if (!Obj || !F || Mode != 1) return true;
    DoShowPrint(QStringLiteral("Changing FullText Index on %1").arg(PrintObjectName(Obj)), true);
    QString Guard = DescribeIfExists(ScriptObjectName(Obj), false, 9, QString());
    // Guard and statement are joined into one text, the guard on its own line directly above what
    // it governs.
    if (!Guard.isEmpty()) Guard += QStringLiteral("\r\n");
    AddStr(Guard + QStringLiteral("ALTER FULLTEXT INDEX ON %1 %2")
                       .arg(ScriptObjectName(Obj), F->Active ? QStringLiteral("ENABLE") : QStringLiteral("DISABLE")),
           teGO);
    return true;
}

bool TSQLSvr2005FullTextScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
    try {
        StopTransaction();
        auto* T = dynamic_cast<TBaseObject*>(SchemaTargetObject);
        if (!T) return false;
        TOwnerOverride Override(*this);
        DoShowPrint(QStringLiteral("Dropping FullText Index %1").arg(PrintObjectName(T)), true);
        QString Guard = DescribeIfExists(ScriptObjectName(T), false, 9, QString());
        if (!Guard.isEmpty()) AddStr(Guard);
        AddStr(QStringLiteral("DROP FULLTEXT INDEX ON %1").arg(StoredObjectName(T)), teGO);
        return true;
    } catch (const std::exception& E) {
        // Standard exceptions end here: the drop is logged as skipped and reported as false, and
        // lines already added stay.
        LogSkipped("scripting a full-text drop", E);
        return false;
    }
}

bool TSQLSvr2005FullTextScript::DescribeFTColAdd(TBasicObject* SchemaTargetObject, TBasicObject* FTable) {
    StopTransaction();
    auto* C = dynamic_cast<TSQLFullTextColumn*>(SchemaTargetObject);
    auto* T = dynamic_cast<TBaseObject*>(FTable);
    // Unlike in the 2000 class, a wrong kind of object is reported as false here, after
    // StopTransaction has already taken effect.
    if (!C || !T) return false;
    DoShowPrint(QStringLiteral("FullText Index Column %1").arg(C->DisplayName()), false);
    QString Guard = DescribeIfExists(ScriptObjectName(T), false, 9, QString());
    if (!Guard.isEmpty()) AddStr(Guard);
    AddStr(QStringLiteral("ALTER FULLTEXT INDEX ON %1").arg(ScriptObjectName(T)));
    // This local hides the Options() method for the rest of the function. The parts are in the
    // order the statement wants: type column, language, semantics, as in ADD ([Body] TYPE COLUMN
    // [Ext] LANGUAGE 1033 STATISTICAL_SEMANTICS).
    QString Options;
    if (!C->TypeCol.isEmpty()) Options += QStringLiteral(" TYPE COLUMN %1").arg(BracketName(C->TypeCol));
    Options += QStringLiteral(" LANGUAGE %1").arg(C->Language);
    if (C->Semantics) Options += QStringLiteral(" STATISTICAL_SEMANTICS");
    AddStr(QStringLiteral("   ADD (%1%2)").arg(BracketName(C->ColName), Options), teGO);
    return true;
}

bool TSQLSvr2005FullTextScript::DescribeFTColDrop(TBasicObject* SchemaTargetObject, TBasicObject* FTable) {
    StopTransaction();
    auto* C = dynamic_cast<TFullTextColumn*>(SchemaTargetObject);
    auto* T = dynamic_cast<TBaseObject*>(FTable);
    if (!C || !T) return false;
    DoShowPrint(QStringLiteral("Dropping FullText Index Column %1").arg(C->DisplayName()), true);
    QString Guard = DescribeIfExists(ScriptObjectName(T), false, 9, QString());
    if (!Guard.isEmpty()) AddStr(Guard);
    AddStr(QStringLiteral("ALTER FULLTEXT INDEX ON %1 DROP (%2)").arg(ScriptObjectName(T), BracketName(C->ColName)),
           teGO);
    return true;
}

bool TSQLSvr2005FullTextScript::DescribeStopSearchList() {
    // Search property lists exist from SQL Server 2012 on, so lower levels have nothing to detach.
    if (!ReadScriptObject() || GenScriptAs < 2012 || IgnoresFullText(Options())) return false;
    StopTransaction();
    auto* Obj = dynamic_cast<TBaseObject*>(ReadScriptObject());
    if (!Obj) return false;
    DoShowPrint(QStringLiteral("Stopping FullText Index %1 Search List").arg(PrintObjectName(Obj)), true);
    QString Guard = DescribeIfExists(ScriptObjectName(Obj), false, 9, QString());
    if (!Guard.isEmpty()) AddStr(Guard);
    // The server refuses to drop a property list that an index still uses, so this statement has
    // to run before such a drop.
    AddStr(QStringLiteral("ALTER FULLTEXT INDEX ON %1 SET SEARCH PROPERTY LIST OFF").arg(ScriptObjectName(Obj)), teGO);
    return true;
}

// ---- stoplists

bool TSQLSvrStopListScript::DescribeStopword(TSQLStopword* Word) {
    if (!Word) return false;
    // OwnerName holds the stoplist the word belongs to; Dropped picks the verb.
    AddStr(QStringLiteral("ALTER FULLTEXT STOPLIST %1 %2 N'%3' LANGUAGE %4")
               .arg(QuoteName(Word->OwnerName), Word->Dropped ? QStringLiteral("DROP") : QStringLiteral("ADD"),
                    Lit(Word->Word))
               .arg(Word->LanguageID),
           teSemiGo);
    return true;
}

bool TSQLSvrStopListScript::Describe() {
    if (auto* Word = dynamic_cast<TSQLStopword*>(ReadScriptObject())) return DescribeStopword(Word);
    auto* S = dynamic_cast<TSQLStoplist*>(ReadScriptObject());
    if (!S || IgnoresFullText(Options())) return false;
    TValueScope<TToStringList> Section(CurrentSetMode, ttTranPost);
    if (ShowHints) AddStr(QStringLiteral("-- Full Text StopList"));
    DoShowPrint(QStringLiteral("%1 Stoplist").arg(S->DisplayName()), false);
    QString Guard = DescribeIfExists(S->ReadName(), true, 10, QString());
    if (!Guard.isEmpty()) AddStr(Guard);
    // The lines are gathered first so that the terminator lands on the last one, whichever
    // optional parts are present. With both the system list and an owner there are three lines and
    // the third gets it; with neither, the CREATE line does.
    QStringList Lines{QStringLiteral("CREATE FULLTEXT STOPLIST %1").arg(QuoteName(S->ReadName()))};
    if (S->UseSystemList) Lines << QStringLiteral("FROM SYSTEM STOPLIST");
    if (WantsAuthorization(Options(), S))
        Lines << QStringLiteral("AUTHORIZATION %1").arg(QuoteName(MapValue(S->Principal, true)));
    for (int i = 0; i < Lines.size(); ++i)
        AddStr(Lines.at(i), i + 1 == Lines.size() && WithGO ? teSemiGo : teNo);
    const int Added = S->ReadAddedStopwords() ? S->ReadAddedStopwords()->Count() : 0;
    const int Deleted = S->ReadDeletedStopwords() ? S->ReadDeletedStopwords()->Count() : 0;
    if (ShowHints && Added + Deleted > 0) AddStr(QStringLiteral("-- Full Text StopWords"));
    DoShowPrint(QStringLiteral("%1 StopWords").arg(S->DisplayName()), false);
    auto Words = [this, S](TBaseList* List, const char* Verb) {
        for (int i = 0; List && i < List->Count(); ++i)
            if (auto* W = dynamic_cast<TSQLStopword*>(List->Items(i)))
                AddStr(QStringLiteral("ALTER FULLTEXT STOPLIST %1 %2 N'%3' LANGUAGE %4")
                           .arg(QuoteName(S->ReadName()), QLatin1String(Verb), Lit(W->Word))
                           .arg(W->LanguageID),
                       teSemiGo);
    };
    // These run after the CREATE batch because they alter the list it makes. In a list copied from
    // the system stoplist the drops take out words that came with the copy.
    Words(S->ReadAddedStopwords(), "ADD");
    Words(S->ReadDeletedStopwords(), "DROP");
    return true;
}

bool TSQLSvrStopListScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
    auto* Obj = dynamic_cast<TBaseObject*>(SchemaTargetObject);
    if (!Obj) return false;
    CurrentSetMode = ttTranPre;
    const TSchema* KindSchema = ReadSchema() ? ReadSchema() : ReadTargetSchema();
    // Unlike in the catalog drop, this name becomes part of the DROP statement, in upper case.
    const QString Kind = KindSchema ? KindSchema->CvtObjectType(Obj->ObjectType, false, true) : QString();
    DoShowPrint(QStringLiteral("Dropping %1 %2").arg(Kind, ScriptObjectName(Obj)), true);
    TOwnerOverride Override(*this);
    QString Guard = DescribeIfExists(Obj->ReadName(), false, 10, QString());
    if (!Guard.isEmpty()) AddStr(Guard);
    // Both stoplists and search property lists can be dropped here; they end in a semicolon as
    // well as GO, other objects in GO alone.
    const bool Semi = dynamic_cast<TSQLStoplist*>(Obj) || dynamic_cast<TSearchPropertyList*>(Obj);
    AddStr(QStringLiteral("DROP %1 %2").arg(Kind.toUpper(), ScriptObjectName(Obj)), Semi ? teSemiGo : teGO);
    return true;
}

QString TSQLSvrStopListScript::Describe_AlterAuth() {
    const TSQLSvrCompareOptions* C = CompareOptionsOf(Options());
    auto* Obj = dynamic_cast<TBaseObject*>(ReadScriptObject());
    // A compare script leaves the owner alone; so nothing is written either for an object without
    // a principal, or when the options are missing or ignore authorization.
    if (!C || C->IgnoreAuthorization() || !Obj || GenScriptMode == gsmCompare || Obj->Principal.isEmpty())
        return QString();
    if (ShowHints) AddStr(QStringLiteral("-- Alter Authorization"));
    DoShowPrint(QStringLiteral("Alter %1 StopList Authorization").arg(PrintObjectName(Obj)), false);
    AddStr(QStringLiteral("ALTER AUTHORIZATION ON STOPLIST::%1 TO %2")
               .arg(QuoteName(Obj->ReadName()), QuoteName(MapValue(Obj->Principal, true))),
           teGO);
    // The statement is already in the script, so the returned text is empty.
    return QString();
}

// ---- search property lists

bool TSQLSvrSearchPropertyListScript::Describe() {
    ClearAllScript();
    auto* L = dynamic_cast<TSearchPropertyList*>(ReadScriptObject());
    if (!L || IgnoresFullText(Options())) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Search Property List"));
    DoShowPrint(QStringLiteral("%1 Search Property List").arg(L->DisplayName()), false);
    QString Guard = DescribeIfExists(L->ReadName(), true, 7, L->ReadOwner());
    if (!Guard.isEmpty()) AddStr(Guard);
    QStringList Lines{QStringLiteral("CREATE SEARCH PROPERTY LIST %1").arg(QuoteName(L->ReadName()))};
    if (WantsAuthorization(Options(), L))
        Lines << QStringLiteral("AUTHORIZATION %1").arg(QuoteName(MapValue(L->Principal, true)));
    // As with stoplists, the terminator goes on the last line only, and only when WithGO is set.
    for (int i = 0; i < Lines.size(); ++i)
        AddStr(Lines.at(i), i + 1 == Lines.size() && WithGO ? teSemiGo : teNo);
    // Each property is added by its own ALTER after the list exists; an item of another class is
    // turned away in DescribeProperties.
    for (int i = 0; L->ReadSearchProperties() && i < L->ReadSearchProperties()->Count(); ++i)
        DescribeProperties(dynamic_cast<TBasicObject*>(L->ReadSearchProperties()->Items(i)), L);
    return true;
}

bool TSQLSvrSearchPropertyListScript::DescribeProperties(TBasicObject* Item, TBasicObject* ItemObject) {
    auto* P = dynamic_cast<TSearchPropertyItem*>(Item);
    auto* L = dynamic_cast<TBaseObject*>(ItemObject);
    if (!P || !L || IgnoresFullText(Options()) || GenScriptAs <= 2011) return false;
    // The stored GUID may come in braces; the statement gets it without.
    const QString Guid = QString(P->PropertySetGUID).remove(u'{').remove(u'}');
    const QString In = ISpaces() + ISpaces();
    if (ShowHints) AddStr(QStringLiteral("-- Search Property List Item"));
    DoShowPrint(QStringLiteral("%1 Search Property List Item").arg(L->DisplayName()), false);
    QString Guard = DescribeIfExists(L->ReadName(), false, 7, L->ReadOwner());
    if (!Guard.isEmpty()) AddStr(Guard);
    AddStr(QStringLiteral("ALTER SEARCH PROPERTY LIST %1").arg(QuoteName(L->ReadName())));
    AddStr(QStringLiteral("ADD '%1'").arg(Lit(P->ReadName())));
    AddStr(QStringLiteral("WITH  ("));
    AddStr(QStringLiteral("%1PROPERTY_SET_GUID = '%2',").arg(In, Lit(Guid)));
    // The description is optional and stands last, so the comma after PROPERTY_INT_ID is written
    // only when it follows.
    const bool Described = !P->Description.isEmpty();
    AddStr(QStringLiteral("%1PROPERTY_INT_ID = %2%3").arg(In).arg(P->PropertyIntID).arg(Described ? "," : ""));
    if (Described) AddStr(QStringLiteral("%1PROPERTY_DESCRIPTION = N'%2'").arg(In, Lit(P->Description)));
    AddStr(In + QStringLiteral(")"), teSemiGo);
    return true;
}

bool TSQLSvrSearchPropertyListScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
    auto* Obj = dynamic_cast<TBaseObject*>(SchemaTargetObject);
    if (!Obj || IgnoresFullText(Options())) return false;
    // Set before the message, so message, guard and statement all land in the section that comes
    // ahead of the transaction.
    CurrentSetMode = ttTranPre;
    TOwnerOverride Override(*this);
    DoShowPrint(QStringLiteral("Dropping Search Property List %1").arg(PrintObjectName(Obj)), true);
    QString Guard = DescribeIfExists(Obj->ReadName(), false, 7, Obj->ReadOwner());
    if (!Guard.isEmpty()) AddStr(Guard);
    AddStr(QStringLiteral("DROP SEARCH PROPERTY LIST %1").arg(QuoteName(Obj->ReadName())), teSemiGo);
    return true;
}
