/*
 * Builds the CREATE TABLE text of an Oracle table, with its keys, indexes and ALTER or DROP
 * statements, from a schema model held in memory. The table writer walks the columns and makes a
 * separate column writer for each: column lines go between the brackets, while LOB clauses wait in
 * FPostScript and nested table clauses in FNested until the tail places them after the closing
 * bracket. The steps append to one shared script, so name, columns, inline key, tail and extras
 * must run in that order. Options and the server version decide which clauses appear; one that is
 * left out is mostly an empty string, which lets callers simply join the pieces.
 */
#include "oracle/oracle_table_script.h"

#include "core/base/errors.h"
#include "core/base/sql_literals.h"
#include "core/base/text_rules.h"
#include "core/model/base_schema.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/options/table_options.h"
#include "schema/oracle/oracle_column.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/oracle/oracle_storage.h"
#include "schema/oracle/oracle_table.h"

namespace {

// Cuts whitespace at the end only: " 0 " becomes " 0". A string of nothing but spaces ends as an
// empty one, because N stops at 0.
QString TrimRight(const QString& S) {
    qsizetype N = S.size();
    while (N > 0 && S.at(N - 1).isSpace())
        --N;
    return S.left(N);
}

// Gives null when there are no options at all, so callers test the result before they read a flag.
const TBaseTableOptions* TableOptionsOf(const TOptions* Options) {
    return Options ? Options->ReadTableOptions() : nullptr;
}

// Reads one yes/no option through a member pointer. Without table options the answer is false, so
// an "ignore" option counts as off and the clause is written.
bool TableFlag(const TOptions* Options, bool (TBaseTableOptions::*Flag)() const) {
    const TBaseTableOptions* T = TableOptionsOf(Options);
    return T && (T->*Flag)();
}

} // namespace

// ---- column writer

TOracleColumn* TOracleColumnScript::Column() const {
    // The cast gives null when no object is set or when it is of another type; the methods below
    // test for that before they touch the column.
    return dynamic_cast<TOracleColumn*>(FScriptObject);
}

// The result says whether a column line was written, not whether there is any output. A hidden
// column returns false yet may leave a LOB clause in FPostScript, so the caller has to look at
// both.
bool TOracleColumnScript::Describe() {
    ClearAllScript();
    TOracleColumn* C = Column();
    if (!C) return false;
    if (C->HiddenColumn) {
        if (C->Lob()) DescribeLob();
        return false;
    }
    // An external table takes no NOT NULL before 12.2 (ORA-30657); its rows come from a file, not from inserts.
    const auto* Table = dynamic_cast<const TOracleTable*>(C->InTable);
    // Only the NOT NULL of an external table is held back; a nullable column there still gets its
    // NULL.
    const bool NoNotNull = Table && !Table->ExternalName.isEmpty() && !C->Nullable;
    // The pieces follow Oracle's column syntax: name, type, collation, default, nullability. Each
    // brings its own leading space, apart from the type, which relies on the space that ends the
    // name.
    const QString Line = DescribeColName(false) + DescribeDataType(false) + DescribeCollation() + DescribeDefault() +
                         DescribeAdditional(NoNotNull, false);
    if (C->Lob()) DescribeLob();
    AddStr(Line, teNo, ttStd);
    return true;
}

// What goes into the list is the whole default expression, not the object names inside it. For a
// virtual column that is the expression it is computed from.
bool TOracleColumnScript::GetDependentItems(QStringList& ADependList, bool) {
    const TOracleColumn* C = Column();
    if (C && !C->DefaultValue.isEmpty()) ADependList.append(C->DefaultValue);
    return true;
}

// The two forms end differently: the select form is the bare name, the definition form ends in a
// space so that the type can follow directly.
QString TOracleColumnScript::DescribeColName(bool AsSelect) const {
    if (AsSelect) return CastColToString();
    const TOracleColumn* C = Column();
    return ISpaces() + QuoteOracleName(C ? C->ColName : QString()) + u' ';
}

// A name that contains a double quote is taken as already quoted and gets no further brackets.
QString TOracleColumnScript::CastColToString() const {
    const TOracleColumn* C = Column();
    const QString Name = C ? C->ColName : QString();
    if (Name.contains(u'"')) return ISpaces() + Name;
    return ISpaces() + LeftBracket() + Name + RightBracket();
}

// In gsmScripter mode the script runs on the target, so the target's version counts when there is
// one; otherwise it is the source's. A schema that is not Oracle's, or none, counts as 8.0, which
// turns off the identity and SECUREFILE clauses.
double TOracleColumnScript::ServerVersion() const {
    const TSchema* Schema = GenScriptMode == gsmScripter && FTargetSchema ? FTargetSchema : FSchema;
    const auto* O = dynamic_cast<const TOracleSchema*>(Schema);
    return O ? O->MainServerVersion() : 8.0;
}

// Joins the type name with its length. A Size of 20 with SizeType CHAR gives varchar2(20 CHAR), a
// Size of 10 with no SizeType gives the type followed by (10), and no Size leaves the bare name.
QString TOracleColumnScript::DescribeDataType(bool ForceWithBaseType) const {
    const TOracleColumn* C = Column();
    if (!C) return QString();
    const QString Type = ForceWithBaseType || C->DataType().isEmpty() ? C->BaseType : C->DataType();
    QString Text;
    // A user-defined type is written behind its owner, which goes through MapOwner so that the
    // script can name another schema than the source's.
    if (!C->UDTOwner.isEmpty()) {
        Text = C->UDTOwner.contains(u'"') ? MapOwner(C->UDTOwner, true, true) : MapOwner(C->UDTOwner);
        Text += Type.contains(u'"') ? Type : LeftBracket() + Type + RightBracket();
    } else {
        Text = Type;
    }
    if (!C->Size().isEmpty() && !C->SizeType.isEmpty()) {
        // A timestamp's whole type text, precision and zone included, is its size type.
        if (C->DataType().startsWith(QStringLiteral("timestamp"), Qt::CaseInsensitive))
            Text = C->SizeType;
        else
            Text += QStringLiteral("(%1 %2)").arg(C->Size(), C->SizeType);
    } else if (C->DataType().compare(QStringLiteral("urowid"), Qt::CaseInsensitive) == 0 && C->FRaw > 0) {
        // The length of a urowid comes from FRaw, and this branch is tested before the plain Size.
        // With FRaw at 0 the type falls through to Size.
        Text += QStringLiteral("(%1)").arg(C->FRaw);
    } else if (!C->Size().isEmpty()) {
        Text += QStringLiteral("(%1)").arg(C->Size());
    }
    return Text;
}

QString TOracleColumnScript::DescribeCollation() const {
    const TOracleColumn* C = Column();
    if (!C || C->Collation.isEmpty() || TableFlag(FOptions, &TBaseTableOptions::IgnoreCollation)) return QString();
    return QStringLiteral(" COLLATE ") + C->Collation;
}

// Returns the default as part of the column line, except with AsAlter set: then it writes a
// complete ALTER TABLE statement itself and returns an empty string. That side effect is why it is
// not const.
QString TOracleColumnScript::DescribeDefault() {
    TOracleColumn* C = Column();
    if (!C) return QString();
    const bool IgnoreDefaults = TableFlag(FOptions, &TBaseTableOptions::IgnoreDefaults);
    if (AsAlter) {
        // A virtual column is left out here because its DefaultValue is a generating expression,
        // which a DEFAULT clause cannot take.
        if (C->DefaultValue.isEmpty() || C->VirtualColumn || IgnoreDefaults) return QString();
        AddStr(QStringLiteral("ALTER TABLE %1 MODIFY (%2 DEFAULT %3)")
                   .arg(QualifiedName(C->InTable), QuoteOracleName(C->ColName), TrimRight(C->DefaultValue)),
               teSemi);
        return QString();
    }
    // Tested before IgnoreDefaults, as the expression is the definition of the column and not a
    // default that could be dropped.
    if (C->VirtualColumn) {
        if (C->DefaultValue.isEmpty()) return QString();
        return QStringLiteral(" generated always as (%1)").arg(C->DefaultValue);
    }
    // An identity column's default is its sequence: the identity clause stands in its place.
    if (C->Identity && ServerVersion() >= 12) return QStringLiteral(" GENERATED BY DEFAULT AS IDENTITY");
    // An identity column on a server below 12 also arrives here and is written with its stored
    // default, if it has one.
    if (IgnoreDefaults || C->DefaultValue.isEmpty()) return QString();
    return QStringLiteral(" DEFAULT ") + TrimRight(C->DefaultValue);
}

// Nullability is spelled out both ways, so a nullable column says NULL instead of saying nothing.
// The result is empty only when the caller asks for that or there is no column.
QString TOracleColumnScript::DescribeAdditional(bool IgnoreNull, bool) const {
    const TOracleColumn* C = Column();
    if (!C || IgnoreNull) return QString();
    return C->Nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL");
}

// With AsAlter set, only name, type and collation come back: DescribeDefault puts its own
// statement into the script and the nullability is suppressed.
QString TOracleColumnScript::DescribeAsAlter(bool WithAll, bool IgnoreNull) {
    return DescribeColName(false) + DescribeDataType(false) + DescribeCollation() + DescribeDefault() +
           DescribeAdditional(IgnoreNull || AsAlter, WithAll);
}

QString TOracleColumnScript::DescribeNested() const {
    const TOracleColumn* C = Column();
    if (!C || C->NestTable.isEmpty()) return QString();
    return QStringLiteral("NESTED TABLE %1 STORE AS %2").arg(QuoteOracleName(C->ColName), QName(C->NestTable, true));
}

// The clause belongs after the closing bracket of the column list, so it goes to FPostScript and
// not into the column's line. DescribeTail picks it up from the table writer.
void TOracleColumnScript::DescribeLob() {
    TOracleColumn* C = Column();
    if (!C || !C->Lob()) return;
    // Ignoring attributes drops the whole LOB clause, not just single settings, and leaves the
    // server's defaults in force.
    if (FOptions)
        if (const auto* O = dynamic_cast<const TOraBaseCompareOptions*>(FOptions->ReadCompareOptions());
            O && O->IgnoreAttributes())
            return;
    const TOracleLob* L = C->Lob();
    // The name is quoted even when it is plain, which makes Oracle take its case literally; a name
    // that already carries quotes is used unchanged.
    const QString Name = C->ColName.contains(u'"') ? C->ColName : u'"' + C->ColName + u'"';
    const QString Segment = L->Segment.isEmpty() ? QString() : L->Segment + u' ';
    // The comparison is strict: 11.2 gets SECUREFILE or BASICFILE and the options further down,
    // while exactly 11.0 gets the older form without them.
    const bool Modern = ServerVersion() > 11.0;
    const QString File = L->SecureFile ? QStringLiteral("SECUREFILE ") : QStringLiteral("BASICFILE ");
    QString Text;
    // A VARRAY names its LOB segment after the word LOB.
    if (C->VArray())
        Text = QStringLiteral("VARRAY %1 STORE AS %2LOB %3(").arg(Name, Modern ? File : QString(), Segment);
    else
        Text = QStringLiteral("LOB (%1) STORE AS %2%3(").arg(Name, Modern ? File : QString(), Segment);
    // The bracket opened by the template stays open for the parameters that follow and is closed
    // just before the text is stored.
    Text += FOraCRLF;
    Text += QStringLiteral("  %1 STORAGE IN ROW CHUNK %2")
                .arg(L->InRow ? QStringLiteral("ENABLE") : QStringLiteral("DISABLE"))
                .arg(L->Chunk);
    // A SecureFiles LOB keeps no PCTVERSION: Oracle refuses the clause there.
    if (!(Modern && L->SecureFile)) Text += QStringLiteral(" PCTVERSION %1").arg(L->PCTVersion);
    switch (L->Cache) {
    case lcmYes:
        Text += QStringLiteral(" CACHE");
        break;
    case lcmNo:
        Text += QStringLiteral(" NOCACHE");
        break;
    case lcmCacheReads:
        Text += QStringLiteral(" CACHE READS");
        break;
    }
    if (Modern) {
        // The inner switch hangs on CompressionWanted alone; deduplication and encryption are
        // written whatever it answers.
        if (CompressionWanted()) switch (L->Compression) {
            case lcLow:
                Text += QStringLiteral(" COMPRESS LOW");
                break;
            case lcMedium:
                Text += QStringLiteral(" COMPRESS MEDIUM");
                break;
            case lcHigh:
                Text += QStringLiteral(" COMPRESS HIGH");
                break;
            case lcNo:
                Text += QStringLiteral(" NOCOMPRESS");
                break;
            default:
                break;
            }
        if (L->Deduplication == ldLob) Text += QStringLiteral(" DEDUPLICATE");
        if (L->Deduplication == ldNo) Text += QStringLiteral(" KEEP_DUPLICATES");
        if (L->Encrypt == leYes) Text += QStringLiteral(" ENCRYPT");
    }
    QString Storage;
    DescribeStorage(C->InTable, nullptr, Storage);
    // The line break is added only with a storage text, so an empty one leaves no blank line
    // before the closing bracket.
    if (!Storage.isEmpty()) Text += FOraCRLF + Storage;
    Text += FOraCRLF + u')';
    FPostScript.append(Text);
}

// Oracle has no clause that removes a default, so it is set to NULL instead. The statement goes
// into the script and the returned string is always empty; a column without a default writes
// nothing.
QString TOracleColumnScript::DescribeDropDefault() {
    TOracleColumn* C = Column();
    if (!C || C->DefaultValue.isEmpty()) return QString();
    // Named with its owner: a table of that name of the running user must not change instead.
    AddStr(QStringLiteral("ALTER TABLE %1 MODIFY (%2 DEFAULT NULL)")
               .arg(QualifiedName(C->InTable), QuoteOracleName(C->ColName)),
           teSemi);
    return QString();
}

// ---- table writer: create

TOracleTable* TOracleTableScript::Table() const {
    return dynamic_cast<TOracleTable*>(FScriptObject);
}

// The caller owns the new writer. It works on the same schemas, map list and script manager as the
// table writer.
std::unique_ptr<TOracleColumnScript> TOracleTableScript::NewColumnScript(TColumn* Column) {
    return std::make_unique<TOracleColumnScript>(FSchema, FTargetSchema, Column, FMapList, FScriptMgr);
}

// A column writer is an object of its own and shares no settings with the table writer, so
// options, display switches, alert list and dependency list are handed over here. A setting that
// is added to the table writer and matters for columns must be passed on here too.
std::unique_ptr<TOracleColumnScript> TOracleTableScript::PreparedColumnScript(TColumn* Column) {
    auto W = NewColumnScript(Column);
    W->WriteOptions(FOptions);
    W->SetItems(this);
    W->FShowComments = FShowComments;
    W->FShowPermissions = FShowPermissions;
    W->UseAlertList(Alerts());
    W->WriteDependentList(DependentList());
    return W;
}

// Style 0 leaves its bracket open for the column list; DescribeTail starts with the bracket that
// closes it. A style other than 0, 1 or 2 gives an empty string.
QString TOracleTableScript::DescribeName(int Style) const {
    switch (Style) {
    case 0:
        return QStringLiteral("CREATE TABLE %1 (").arg(QualifiedName(FScriptObject));
    case 1:
        return QStringLiteral("ALTER TABLE %1").arg(QualifiedName(FScriptObject));
    case 2:
        return QStringLiteral("DROP TABLE %1").arg(QualifiedName(FScriptObject));
    default:
        return QString();
    }
}

// An ordinary table gets a DROP statement. A table left over from an interrupted rebuild gets
// either statements that move its rows back or a comment line saying why it stays, and the result
// is true in both cases.
bool TOracleTableScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
    auto* T = dynamic_cast<TOracleTable*>(SchemaTargetObject);
    if (!T) return TOracleScript::DescribeDrop(SchemaTargetObject);
    ClearAllScript();
    if (T->InterruptedRebuild()) {
        // Never dropped: its rows go back into their table, here when it is there, else once it is created.
        TOracleTable* Into = OracleTableNamed(FTargetSchema, T->ReadOwner(), T->FRebuildOf);
        // The order of the tests matters: moving the rows comes first, then a stored reason in
        // FRowsStay, and only then the general messages, which differ by whether the original
        // table exists in the target.
        if (Into && T->RowsGoBack())
            DescribeRowsBack(T, Into);
        else if (!T->FRowsStay.isEmpty())
            AddStr(QStringLiteral("-- %1 is kept, as %2").arg(T->ReadName(), T->FRowsStay), teNo);
        else if (Into)
            AddStr(QStringLiteral("-- %1 holds rows that %2 lacks: it is kept").arg(T->ReadName(), T->FRebuildOf),
                   teNo);
        else
            AddStr(QStringLiteral("-- %1 holds the rows of %2: they go back once it is created")
                       .arg(T->ReadName(), T->FRebuildOf.isEmpty() ? QStringLiteral("its table") : T->FRebuildOf),
                   teNo);
        return true;
    }
    DoShowPrint(QStringLiteral("Dropping Table %1").arg(QualifiedName(T)), true);
    AddStr(QStringLiteral("DROP TABLE %1").arg(QualifiedName(T)), teSemiCRLF);
    return true;
}

bool TOracleTableScript::GetDependentCols(TColumn* Col, QStringList& ADependList) {
    auto W = PreparedColumnScript(Col);
    return W->GetDependentItems(ADependList, false);
}

// Collects the default expressions of all columns. Hidden ones count too, as there is no test for
// them on this path.
bool TOracleTableScript::GetDependentItems(QStringList& ADependList, bool) {
    TOracleTable* T = Table();
    if (!T) return true;
    for (TPersistent* Item : *T->Columns())
        if (auto* C = dynamic_cast<TColumn*>(Item)) GetDependentCols(C, ADependList);
    return true;
}

// Writes one line for each visible column and gathers the clauses that belong after the list. It
// returns false only without a table; a table with no columns gives an empty list and true.
bool TOracleTableScript::DescribeCols(TBaseTable* Table) {
    // FNested is built up by appending, so it must start empty or a second run would repeat the
    // clauses of the first.
    FNested.clear();
    QStringList HeldLobs;
    if (!Table) return false;
    TBaseList* Columns = Table->Columns();
    const int Last = Columns->Count() - 1;
    bool HintDone = false;
    for (int I = 0; I <= Last; ++I) {
        auto* C = dynamic_cast<TOracleColumn*>(Columns->Items(I));
        if (!C) continue;
        auto W = PreparedColumnScript(C);
        W->FDoingRecreate = FDoingReCreate;
        W->AddExistsDrops = AddExistsDrops;
        // Every column has a fresh writer, so the flag that the default hint was already given
        // travels through this local: in before Describe, out again after it.
        W->FDefaultHintDone = HintDone;
        const bool Written = W->Describe();
        if (Written) {
            QString Line = W->ScriptAsSingleLine();
            // The comma goes by position in the list, not by what is written later.
            if (I != Last) Line += u',';
            AddStr(Line, teNo);
        }
        // A hidden LOB column has no line but does have a storage clause, which would be lost if
        // only written columns were passed on.
        if (Written || !W->PostScript().isEmpty()) {
            // During a rebuild the LOB clauses are taken out of the column writer before
            // AddAllStrs runs, and join FPostScript in column order after the loop.
            if (FDoingReCreate) {
                HeldLobs += W->PostScript();
                W->PostScript().clear();
            }
            AddAllStrs(W.get(), false, true);
        }
        if (!Written) continue;
        HintDone = W->FDefaultHintDone;
        const QString Nested = W->DescribeNested();
        if (!Nested.isEmpty()) FNested += (FNested.isEmpty() ? QString() : FOraCRLF) + Nested;
    }
    // A hidden last column leaves the comma of the line before it.
    if (QStringList* Lines = Section(ttNah); Lines && !Lines->isEmpty()) {
        // With columns A, B and a hidden C, the lines written end in "A ...," and "B ...,"; the
        // comma after B is cut here. Spaces behind the comma are trimmed first, else it would not
        // be found.
        QString& Line = Lines->last();
        const QString Kept = TrimRight(Line);
        if (Kept.endsWith(u',')) Line = Kept.chopped(1);
    }
    if (FDoingReCreate) FPostScript += HeldLobs;
    return true;
}

// Three results are possible: empty when compression is not wanted, an explicit NOCOMPRESS, or the
// kind that is set. The explicit form matters because Oracle otherwise applies the default of the
// tablespace.
QString TOracleTableScript::CompressionText(const TOracleTable* T) const {
    if (!CompressionWanted()) return QString();
    if (!T->Compression) return QStringLiteral(" NOCOMPRESS");
    switch (T->CompressFor) {
    case cfBasic:
        return QStringLiteral(" COMPRESS FOR BASIC");
    case cfOLTP:
        return QStringLiteral(" COMPRESS FOR OLTP");
    case cfQueryLow:
        return QStringLiteral(" COMPRESS FOR QUERY LOW");
    case cfQueryHigh:
        return QStringLiteral(" COMPRESS FOR QUERY HIGH");
    case cfArchiveLow:
        return QStringLiteral(" COMPRESS FOR ARCHIVE LOW");
    case cfArchiveHigh:
        return QStringLiteral(" COMPRESS FOR ARCHIVE HIGH");
    case cfDirectLoadOnly:
        return QStringLiteral(" COMPRESS FOR DIRECT_LOAD OPERATIONS");
    case cfForAllOperations:
        return QStringLiteral(" COMPRESS FOR ALL OPERATIONS");
    default:
        // compressed without a named kind (servers before 11 give none): the basic kind, not no clause, which
        // would leave the table uncompressed
        return QStringLiteral(" COMPRESS");
    }
}

// The text starts with a line break, so that it can be appended straight to the tail, or is empty.
// Ignoring tablespaces leaves out the whole partition clause, not only the tablespace names.
QString TOracleTableScript::DescribePartitions(TOracleTable* T) {
    if (OraCompareFlag(&TOraCompareOptions::IgnoreTablespaces) || !T->IsPartitioned) return QString();
    QString Text = FOraCRLF;
    switch (T->PartitionType) {
    case ptRange:
        Text += QStringLiteral("PARTITION BY RANGE");
        break;
    case ptHash:
        Text += QStringLiteral("PARTITION BY HASH");
        break;
    case ptList:
        Text += QStringLiteral("PARTITION BY LIST");
        break;
    case ptSystem:
        Text += QStringLiteral("PARTITION BY SYSTEM");
        break;
    case ptReference:
        Text += QStringLiteral("PARTITION BY REFERENCE (%1)").arg(QuoteOracleName(T->PartitionConstraint));
        break;
    case ptNone:
        // Leaves with an empty string and so also discards the line break already put into Text.
        return QString();
    }
    QStringList Cols;
    // System partitioning has no key columns, and reference partitioning takes its key from the
    // parent table through the named constraint.
    if (T->PartitionType != ptSystem && T->PartitionType != ptReference)
        for (TPersistent* Item : *T->PartitionCols())
            if (auto* C = dynamic_cast<TBaseColumn*>(Item)) Cols << QuoteOracleName(C->ColName);
    if (!Cols.isEmpty()) Text += QStringLiteral(" (") + Cols.join(u',') + u')';
    QStringList Parts;
    bool SubpartitionsLeft = false;
    const bool WithCompression = !TableFlag(FOptions, &TBaseTableOptions::IgnoreDataCompression);
    for (TPersistent* Item : *T->Partitions()) {
        auto* P = dynamic_cast<TOraclePartition*>(Item);
        if (!P) continue;
        // An entry that names a subpartition must not be listed as a partition of its own. It is
        // skipped and only remembered for the warning below.
        if (!P->Subpartition.isEmpty()) {
            SubpartitionsLeft = true;
            continue;
        }
        if (P->SubPartitions() && P->SubPartitions()->Count() > 0) SubpartitionsLeft = true;
        QString Part;
        // Range and list partitions carry their bound: P1 with a high value of 100 becomes
        // PARTITION P1 VALUES LESS THAN (100). The other kinds have no bound and are written by
        // name alone.
        switch (T->PartitionType) {
        case ptRange:
            Part = QStringLiteral("PARTITION %1 VALUES LESS THAN (%2)").arg(P->Partition, P->HighValue);
            break;
        case ptList:
            Part = QStringLiteral("PARTITION %1 VALUES (%2)").arg(P->Partition, P->HighValue);
            break;
        default:
            Part = QStringLiteral("PARTITION %1").arg(P->Partition);
            break;
        }
        if (WithCompression) {
            switch (P->Compression) {
            case lcLow:
            case lcMedium:
            case lcHigh:
            case lcEnabled:
                Part += FOraCRLF + QStringLiteral(" COMPRESS");
                break;
            default:
                Part += FOraCRLF + QStringLiteral(" NOCOMPRESS");
                break;
            }
        }
        Parts << Part;
    }
    // One warning covers the table, however many subpartitions were passed over.
    if (SubpartitionsLeft)
        AddAlert(esWarning, QStringLiteral("Subpartitions"),
                 QStringLiteral("The subpartitions of %1 are not scripted").arg(QualifiedName(T)), -1, QualifiedName(T),
                 false);
    if (!Parts.isEmpty()) Text += FOraCRLF + u'(' + Parts.join(u',' + FOraCRLF) + u')';
    return Text;
}

// Closes the column list and adds the clauses behind it, in one of three forms: external,
// index-organised or ordinary table. The first two return early, so a clause meant for every table
// has to be added in each branch.
void TOracleTableScript::DescribeTail(TOracleTable* T) {
    QString Text = QStringLiteral(")");
    if (!T->ExternalName.isEmpty()) {
        Text += FOraCRLF + QStringLiteral("ORGANIZATION EXTERNAL");
        Text += FOraCRLF + QStringLiteral("(TYPE %1").arg(T->ExternalName);
        Text += FOraCRLF + QStringLiteral(" DEFAULT DIRECTORY %1").arg(T->ExternalDirectory);
        Text += FOraCRLF + QStringLiteral(" ACCESS PARAMETERS (%1%2)").arg(FOraCRLF, T->ExternalAccess);
        if (!T->ExternalLocations.isEmpty()) {
            QStringList Locations;
            for (const QString& L : T->ExternalLocations)
                Locations << u'\'' + EscapeQuotes(L, false) + u'\'';
            Text += FOraCRLF + QStringLiteral(" LOCATION (") + Locations.join(u',') + u')';
        }
        // Closes the bracket opened before TYPE. REJECT LIMIT stands outside it and therefore
        // comes after.
        Text += u')';
        if (!T->ExternalRejectLimit.isEmpty())
            Text += FOraCRLF + QStringLiteral("REJECT LIMIT %1").arg(T->ExternalRejectLimit);
        AddRow(Text, false, true, true);
        return;
    }
    switch (T->IOTType) {
    case itBase:
        Text += QStringLiteral(" ORGANIZATION INDEX");
        break;
    case itOverflow:
        Text += QStringLiteral(" ORGANIZATION INDEX");
        break;
    case itMapping:
        Text += QStringLiteral(" ORGANIZATION INDEX MAPPING");
        break;
    case itOff:
        break;
    }
    if (T->IOTType != itOff) {
        const TOracleConstraint* PK = T->GetPKCons();
        // The physical attributes of an index-organised table are read from its primary key's
        // index. Without a key or its index, these clauses are left out and only the organisation
        // and the partitions remain.
        if (TOracleIndex* I = PK ? PK->Indexed() : nullptr) {
            // The key index's segment attributes come first: after OVERFLOW they would be the overflow's.
            if (WantAttribute(0)) Text += I->Logging ? QStringLiteral(" LOGGING") : QStringLiteral(" NOLOGGING");
            // WantAttribute is asked with 0 for logging, 1 for the tablespace and 2 for PCTFREE
            // and INITRANS, here and for ordinary tables below.
            if (WantAttribute(2)) Text += QStringLiteral(" PCTFREE %1 INITRANS %2").arg(I->PCTFree).arg(I->IniTrans);
            QString Storage;
            DescribeStorage(I, nullptr, Storage);
            if (!Storage.isEmpty()) Text += FOraCRLF + Storage;
            // The key's index holds the rows: its tablespace is the table's when the table names none.
            const QString Space = T->GetFileGroup().isEmpty() ? I->GetIndexGroup() : T->GetFileGroup();
            if (WantAttribute(1) && !I->GetIndexGroup().isEmpty())
                Text +=
                    FOraCRLF + QStringLiteral("  TABLESPACE %1").arg(DefaultScriptTablespace(T->ReadOwner(), Space));
            // Oracle takes 1 to 50; an unknown threshold (0) keeps the server's default.
            if (I->PCTThreshold > 0) Text += QStringLiteral(" PCTTHRESHOLD %1").arg(I->PCTThreshold);
            Text += CompressionText(T);
            bool IsNumber = false;
            // LastColumn is text, and only a number can be looked up as a column id: "3" leads to
            // the column with id 3 and its INCLUDING ... OVERFLOW. Text that is not a number, or
            // an id without a column, adds nothing.
            const int Col = I->LastColumn.toInt(&IsNumber);
            if (IsNumber && T->IOTType != itOverflow)
                if (const TOracleColumn* C = T->GetColByID(Col))
                    Text += QStringLiteral(" INCLUDING %1%2%3 OVERFLOW").arg(LeftBracket(), C->ColName, RightBracket());
        }
        if (T->IOTType == itOverflow) Text += QStringLiteral(" INCLUDING %1 OVERFLOW").arg(T->IOTName);
        // An index-organised table takes no LOB or nested table clauses here.
        FPostScript.clear();
        Text += DescribePartitions(T);
        AddRow(Text, false, true, true);
        return;
    }
    Text += CompressionText(T);
    if (WantAttribute(2)) Text += QStringLiteral(" PCTFREE %1 INITRANS %2").arg(T->PCTFree).arg(T->IniTrans);
    if (WantAttribute(0)) Text += T->Logging ? QStringLiteral(" LOGGING") : QStringLiteral(" NOLOGGING");
    QString Storage;
    DescribeStorage(T, nullptr, Storage);
    if (!Storage.isEmpty()) Text += FOraCRLF + Storage;
    if (WantAttribute(1) && !T->GetFileGroup().isEmpty())
        Text += FOraCRLF +
                QStringLiteral("  TABLESPACE %1").arg(DefaultScriptTablespace(T->ReadOwner(), T->GetFileGroup()));
    // Column storage comes before the partitions: Oracle reads the partition clause last.
    if (!FNested.isEmpty()) Text += FOraCRLF + FNested;
    // The LOB clauses move into the tail and the list is emptied, so they are not written a second
    // time after the statement.
    if (!FPostScript.isEmpty()) {
        Text += FOraCRLF + FPostScript.join(FOraCRLF).trimmed();
        FPostScript.clear();
    }
    Text += DescribePartitions(T);
    AddRow(Text, false, true, true);
}

// Despite the hint text it writes, this goes through every entry of Constraints, unique ones
// included. FSkipPrimary leaves out the primary key when it already stands in the column list.
bool TOracleTableScript::DescribePK() {
    TOracleTable* T = Table();
    if (!T) return false;
    bool First = true;
    for (TPersistent* Item : *T->Constraints()) {
        auto* C = dynamic_cast<TOracleConstraint*>(Item);
        if (!C || (FSkipPrimary && C->ConstraintType == ctPrimary)) continue;
        QString Text;
        DescribeConstraint(C, T, false, Text);
        if (Text.isEmpty()) continue;
        // The heading waits for the first constraint that yields text, so a table whose
        // constraints are all skipped gets no heading.
        if (First) {
            if (ShowHints) AddStr(QStringLiteral("-- Primary Key"), teNo);
            DoShowPrint(QStringLiteral("%1 Primary Key").arg(C->ConstraintName), false);
            First = false;
        }
        AddRow(Text, false, true, true);
    }
    return true;
}

// Collects the statements in FIndexes and does not write them to the script; DescribeTableExtras
// does that. False means that the options rule out indexes.
bool TOracleTableScript::DescribeIndexesWithoutPK() {
    if (const auto* O = dynamic_cast<const TOraTableOptions*>(TableOptionsOf(FOptions));
        O && (O->IgnoreIndexesAndConstraints() || O->IgnoreAllIndexesAndConstraints()))
        return false;
    TOracleTable* T = Table();
    if (!T) return true;
    const qsizetype Before = FIndexes.size();
    for (TPersistent* Item : *T->Indexes()) {
        auto* I = dynamic_cast<TOracleIndex*>(Item);
        // The index of the primary key is left out, as it comes with the key constraint.
        if (!I || I->IndexType == itPrimary) continue;
        QString Text;
        DescribeIndex(I, T, GenerateInlineConstraints, false, 2, false, Text);
        // The semicolon is part of the stored line because the lines are later added with teNo,
        // which asks for no terminator.
        if (!Text.isEmpty()) FIndexes.append(Text + u';');
    }
    // The heading goes in front of the lines added by this call: with 2 lines before and 3 new
    // ones it lands at position 2. Nothing new means no heading.
    if (!GenerateInlineConstraints && ShowHints && FIndexes.size() > Before)
        FIndexes.insert(Before, QStringLiteral("-- Indexes"));
    return true;
}

// With GenerateInlineConstraints set, the checks are written without heading or message, since
// they then stand inside the column list.
bool TOracleTableScript::DescribeCheckConstraints() {
    TOracleTable* T = Table();
    if (!FScriptObject) return false;
    if (!T) return true;
    bool First = true;
    for (TPersistent* Item : *T->CheckConstraints()) {
        QString Text;
        DescribeConstraint(dynamic_cast<TOracleConstraint*>(Item), T, GenerateInlineConstraints, Text);
        if (Text.isEmpty()) continue;
        if (First && !GenerateInlineConstraints) {
            if (ShowHints) AddStr(QStringLiteral("-- Check Constraints"), teNo);
            DoShowPrint(QStringLiteral("Check Constraints for %1").arg(QualifiedName(T)), false);
        }
        First = false;
        AddRow(Text, false, true, true);
    }
    return true;
}

// With DescriptOnly the result is just the constraint clause; otherwise it is a full ALTER TABLE
// ... ADD statement with its terminator. An EZelvoError is logged and turned into false, so that
// DescribeFKs can go on with the next key.
bool TOracleTableScript::DescribeFK(TForeignKey* FItem, bool DescriptOnly) {
    try {
        CurrentSetMode = ttStd;
        auto* K = dynamic_cast<TOracleForeignKey*>(FItem);
        if (!K) return false;
        // The table altered is the key's own when it knows one; the scripted object only stands in
        // for it.
        TBasicObject* Owner = K->FKTable ? static_cast<TBasicObject*>(K->FKTable) : FScriptObject;
        QString Text;
        if (!DescriptOnly) {
            DoShowPrint(QStringLiteral("%1 Foreign Key").arg(K->KeyName), false);
            Text = QStringLiteral("ALTER TABLE %1 ").arg(QualifiedName(Owner)) + QStringLiteral("ADD ");
        }
        Text += QStringLiteral("CONSTRAINT %1 FOREIGN KEY ").arg(QName(K->KeyName, true)) +
                QStringLiteral("(%1) ").arg(DisplayColumns(K->Columns(), true));
        // A referenced table that is present as an object gives its own qualified name. Otherwise
        // the name is put together from the stored owner, mapped, and the stored table name.
        if (K->RefTable)
            Text += QStringLiteral("REFERENCES %1 ").arg(QualifiedName(K->RefTable));
        else
            Text += QStringLiteral("REFERENCES %1%2 ").arg(MapOwner(K->RefTableOwner), QName(K->RefTableName, true));
        Text += QStringLiteral("(%1)").arg(DisplayColumns(K->References(), true));
        if (K->DeleteAction == raCascade) Text += QStringLiteral(" ON DELETE CASCADE");
        if (K->DeleteAction == raSetNull) Text += QStringLiteral(" ON DELETE SET NULL");
        // Deferred counts only together with Deferrable. DEFERRABLE on its own means INITIALLY
        // IMMEDIATE in Oracle.
        if (K->Deferrable)
            Text += K->Deferred ? QStringLiteral(" DEFERRABLE INITIALLY DEFERRED") : QStringLiteral(" DEFERRABLE");
        if (K->Rely) Text += QStringLiteral(" RELY");
        // A disabled key is added disabled: enabled first, rows that break it would refuse the key altogether.
        if (K->Disabled) Text += QStringLiteral(" DISABLE");
        // Independent of DISABLE, so both words can follow each other. NOVALIDATE leaves the
        // existing rows unchecked.
        if (!K->Validated) Text += QStringLiteral(" NOVALIDATE");
        AddStr(Text, DescriptOnly ? teNo : teSemi);
        return true;
    } catch (const EZelvoError& E) {
        LogSkipped("scripting a foreign key", E);
        return false;
    }
}

bool TOracleTableScript::DescribeFKs() {
    TOracleTable* T = Table();
    if (!T) return false;
    if (TableFlag(FOptions, &TBaseTableOptions::IgnoreForeignKeys) &&
        dynamic_cast<const TOraTableOptions*>(TableOptionsOf(FOptions)))
        return true;
    // In this mode each key is passed to NewCreateScript as a piece of its own, and none of it
    // appears in the text of this table.
    if (GenScriptMode == gsmScripter) {
        for (TPersistent* Item : *T->ForeignKeys())
            if (auto* K = dynamic_cast<TBasicObject*>(Item)) NewCreateScript(K, T, tdCreateRefFK);
        return true;
    }
    if (ShowHints && T->ForeignKeys()->Count() > 0) AddStr(FOraCRLF + QStringLiteral("-- Foreign Keys"), teNo);
    for (TPersistent* Item : *T->ForeignKeys())
        DescribeFK(dynamic_cast<TForeignKey*>(Item), false);
    return true;
}

// Adds what follows the CREATE TABLE statement. PKInline tells that the primary key already stands
// in the column list; with CheckPermissionOption false, permissions are written even if the
// compare options ignore them.
void TOracleTableScript::DescribeTableExtras(TOracleTable* T, bool PKInline, bool CheckPermissionOption) {
    // A key written inside the column list is not added again; the unique constraints always follow.
    FSkipPrimary = PKInline;
    DescribePK();
    // Reset at once, so that a later direct call of DescribePK writes the primary key again.
    FSkipPrimary = false;
    DescribeIndexesWithoutPK();
    for (const QString& Line : FIndexes)
        AddStr(Line, teNo);
    // The list is a member and is only appended to, so leaving it filled would repeat these
    // indexes in the next script.
    FIndexes.clear();
    // A gsmScripter run ends here with keys and indexes. Checks, foreign keys, triggers, comments
    // and permissions follow only when the table is being rebuilt or in the other modes.
    if (GenScriptMode == gsmScripter && !FDoingReCreate) return;
    DescribeCheckConstraints();
    DescribeFKs();
    GenEmbeddedTrigger(T);
    if (FShowComments) DescribeExtProperties(T->Properties());
    const TBaseCompareOptions* C = FOptions ? FOptions->ReadCompareOptions() : nullptr;
    if (FShowPermissions && !(CheckPermissionOption && C && C->IgnorePermissions()))
        DescribePermissions(T->Permissions());
}

// Writes the whole table script from an empty start. Only a missing table gives false; a
// tablespace absent from the target raises an alert but leaves the script and the result as they
// are.
bool TOracleTableScript::Describe() {
    ClearAllScript();
    TOracleTable* T = Table();
    if (!T) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Table Structure"), teNo);
    DoShowPrint(QStringLiteral("%1 table").arg(QualifiedName(T)), false);
    AddStr(DescribeName(0), teNo);
    DescribeCols(T);
    // Oracle demands the primary key of an index-organised table inside CREATE TABLE, so it is
    // written before the tail closes the bracket. DescribeTableExtras is then told not to add it
    // again.
    if (T->IOTType != itOff) DescribeNeededInlineConstraints();
    DescribeTail(T);
    DescribeTableExtras(T, T->IOTType != itOff, true);
    if (GenScriptMode != gsmScripter) return true;
    // The counterpart of the kept table in DescribeDrop: when the target lacks this table but
    // holds a leftover of its interrupted rebuild, the rows are moved back after the CREATE
    // statement.
    if (!OracleTableNamed(FTargetSchema, T->ReadOwner(), T->ReadName()))
        if (TOracleTable* Leftover = OracleInterruptedLeftoverOf(FTargetSchema, T)) DescribeRowsBack(Leftover, T);
    // The tablespace check of a synchronisation script.
    QString Space = T->GetFileGroup();
    // The same fallback as in DescribeTail: without a tablespace of its own, an index-organised
    // table is checked by the one of its key's index.
    if (Space.isEmpty() && T->IOTType != itOff)
        if (const TOracleConstraint* PK = T->GetPKCons(); PK && PK->Indexed()) Space = PK->Indexed()->GetIndexGroup();
    const auto* Target = dynamic_cast<const TBaseSchema*>(FTargetSchema);
    const TScriptOptions* S = FOptions ? FOptions->ReadScriptOptions() : nullptr;
    // With no catalogs loaded, every tablespace would look absent, so nothing is checked. The same
    // goes when tablespaces are ignored or mapped automatically.
    if (Space.isEmpty() || !Target || !Target->Catalogs() || Target->Catalogs()->Count() == 0 ||
        OraCompareFlag(&TOraCompareOptions::IgnoreTablespaces) || (S && S->AutoMapTablespaces()))
        return true;
    for (TPersistent* Item : *Target->Catalogs())
        if (auto* C = dynamic_cast<TBaseObject*>(Item); C && SameText(C->ReadName(), Space)) return true;
    AddAlert(esBad, QStringLiteral("No TableSpace"),
             QStringLiteral("Tablespace %1 for %2 not found in Target").arg(Space, QualifiedName(T)), -1,
             QualifiedName(T), false);
    return true;
}

// With AsSelect a new SELECT statement is started; without it the names and the FROM line are
// added to the script as it stands.
bool TOracleTableScript::DescribeColumns(bool AsSelect) {
    TOracleTable* T = Table();
    if (AsSelect) {
        ClearAllScript();
        if (!T) return true;
        AddStr(QStringLiteral("SELECT"), teNo);
    }
    if (!T) return true;
    bool First = true;
    for (TPersistent* Item : *T->Columns()) {
        auto* C = dynamic_cast<TOracleColumn*>(Item);
        if (!C || C->HiddenColumn) continue;
        auto W = PreparedColumnScript(C);
        // The comma is put on the previous name once another visible column turns up, so hidden
        // columns leave none behind. First also guards last(), which needs a name already in the
        // list.
        if (!First) FScript.last() += u',';
        First = false;
        FScript.append(W->DescribeColName(AsSelect));
    }
    AddStr(QStringLiteral("FROM %1").arg(QualifiedName(T)), teNo);
    return true;
}

// Gives the column's definition twice: in Result as a single line, and through AddAllStrs in this
// writer's own script. Describe's answer is not passed on, so a hidden column also returns true.
bool TOracleTableScript::DescribeColumn(TColumn* Col, QString& Result) {
    Result.clear();
    if (!Col) return false;
    auto W = PreparedColumnScript(Col);
    W->Describe();
    AddAllStrs(W.get(), false, false);
    Result = W->ScriptAsSingleLine();
    return true;
}
