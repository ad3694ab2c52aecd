/*
 * Turns one index, key constraint or statistics object into T-SQL text for the 2005 table writer
 * and its descendants. DescribeIndex is the entry: it selects by index type and PKMode, passes the
 * work to one text method per index form, then appends the disabling statement where needed. Those
 * methods share the helpers for the name part, the option list and the ON clause, and return an
 * empty string when there is nothing to write. The writer's own state steers them throughout:
 * GenScriptAs is compared with server versions, GenerateInlineConstraints suppresses separate
 * statements, and GenScriptMode separates display text from deployable script.
 */
#include "sqlserver/script/sql_table_script.h"

#include "compare/script_manager.h"
#include "core/base/sql_literals.h"
#include "core/model/base_table.h"
#include "core/model/constraint.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/options/table_options.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_table.h"

#include <cmath>

namespace {

// May return null when the writer has no table options. The three Ignores helpers below then
// answer false, so nothing is left out by default.
const TBaseTableOptions* Opts(const TBaseScript* W) {
    return WriterTableOptions(W);
}

bool IgnoresFileGroups(const TBaseScript* W) {
    return Opts(W) && Opts(W)->IgnoreFileGroups();
}

bool IgnoresStatistics(const TBaseScript* W) {
    return Opts(W) && Opts(W)->IgnoreStatistics();
}

bool IgnoresNoRecompute(const TBaseScript* W) {
    return Opts(W) && Opts(W)->IgnoreSTATISTICS__NORECOMPUTE();
}

// glNotSet gives an empty string, which would break a GRIDS list. SpatialIndexText therefore
// checks that a level is set before it prints the name.
QString GridName(TGridLevel Level) {
    switch (Level) {
    case glLow:
        return QStringLiteral("LOW");
    case glMedium:
        return QStringLiteral("MEDIUM");
    case glHigh:
        return QStringLiteral("HIGH");
    default:
        return QString();
    }
}

// Whole numbers without decimals, others with two: xmax=100.50.
QString BoxValue(double Value) {
    return QString::number(Value, 'f', std::floor(Value) == Value ? 0 : 2);
}

// True for an index on a memory-optimized table or table type. The owner is tested through both
// classes because a table type is not a TSQL2008Table; an index with any other owner counts as
// disk-based.
bool IsMemoryTableIndex(const TIndex* Index) {
    if (!dynamic_cast<const TSQL2008Index*>(Index)) return false;
    if (const auto* T8 = dynamic_cast<const TSQL2008Table*>(Index->InTableView)) return T8->IsMemoryOpt;
    if (const auto* Type = dynamic_cast<const TUDTTable*>(Index->InTableView)) return Type->IsMemoryOpt;
    return false;
}

} // namespace

// PKMode selects the kinds written: 0 takes them all, 1 the primary key alone, 2 everything except
// the primary key. Mode 4 takes what can stand inside a table definition: primary key, ordinary
// and hash indexes. Mode 3 takes XML, spatial and columnstore indexes, plus ordinary ones that
// cannot be inlined. Any other value yields an empty string.
QString TSQLSvr2005TableScript::DescribeIndex(TIndex* IItem, const QString& SourceName, const QString& SourceOwner,
                                              bool ForceInline, int PKMode, bool NoNames) {
    if (!IItem || !Want_IndexConstraints(true)) return QString();
    const QString Table = QualifyName(SourceOwner, SourceName);
    const bool PKOnly = Want_PK_Only();
    auto In = [PKMode](std::initializer_list<int> Modes) {
        return std::find(Modes.begin(), Modes.end(), PKMode) != Modes.end();
    };
    QString Result;
    // Records that the type and mode matched, even if the text method returned nothing. The
    // disabling step at the end depends on this and not on Result.
    bool Wanted = false;
    switch (IItem->IndexType) {
    case itPrimary:
        if (In({0, 1, 4})) {
            Wanted = true;
            Result = PrimaryKeyText(IItem, Table, SourceOwner, SourceName, ForceInline, NoNames);
        }
        break;
    case itIndex:
        if (PKOnly) break;
        if (PKMode == 3) {
            Wanted = true;
            const auto* I5 = dynamic_cast<const TSQL2005Index*>(IItem);
            const auto* I8 = dynamic_cast<const TSQL2008Index*>(IItem);
            // Statistics, included columns and a filter have no place in the inline form, so such
            // an index needs its own statement. IndexFormText applies the same three tests when
            // GenerateInlineConstraints is on.
            const bool CannotInline =
                IItem->Statistic || (I5 && !I5->Included.isEmpty()) || (I8 && !I8->FilterDefinition.isEmpty());
            if (!GenerateInlineConstraints && CannotInline)
                Result = IndexFormText(IItem, Table, SourceOwner, SourceName, ForceInline);
        } else if (In({0, 2, 4})) {
            Wanted = true;
            Result = IndexFormText(IItem, Table, SourceOwner, SourceName, ForceInline);
        }
        break;
    case itPXML:
    case itXML:
        if (!PKOnly && In({0, 2, 3})) {
            Wanted = true;
            Result = XMLIndexText(IItem, Table);
        }
        break;
    case itSpatial:
        if (!PKOnly && In({0, 2, 3})) {
            Wanted = true;
            Result = SpatialIndexText(IItem, Table);
        }
        break;
    case itColumnStore:
    case itClusterColumnStore:
        if (!PKOnly && In({0, 2, 3})) {
            Wanted = true;
            Result = ColumnStoreText(IItem, Table);
        }
        break;
    case itHashIndex:
        if (!PKOnly && In({0, 2, 4})) {
            Wanted = true;
            // A hash index exists from SQL Server 2014 on. For GenScriptAs 2012 the same index is
            // written in the ordinary index form, for 2014 as NONCLUSTERED HASH.
            Result = GenScriptAs > 2013 ? HashIndexText(IItem, SourceOwner, SourceName, NoNames)
                                        : IndexFormText(IItem, Table, SourceOwner, SourceName, ForceInline);
        }
        break;
    default:
        break;
    }
    // In mode 3 an ordinary index that can be inlined produces no text here, yet if it is disabled
    // the disabling statement must still be written. With ForceInline the text is part of a table
    // definition, where a second statement cannot stand.
    if (Wanted && !ForceInline && IItem->Disabled) {
        // The batch separator is needed only between a creating statement and the disabling one;
        // with an empty Result there is no batch to close.
        if (!Result.isEmpty() && WithGO) Result += QStringLiteral("\r\nGO") + NoExecStr();
        Result += QStringLiteral("\r\n") + DescribeDisabledIndex(IItem, SourceName, SourceOwner, false, false);
    }
    return Result;
}

// Constraint names are unique within a schema, so a temporary name lets the text run while the
// original constraint still holds its own. The last argument tells NewTempConstraint the kind: 2
// for a primary key, 1 for everything else.
QString TSQLSvr2005TableScript::InlineIndexName(TIndex* IItem, const QString& SourceOwner, const QString& SourceName) {
    if (!FUseTempName) return IItem->IndexName();
    return NewTempConstraint(QualifyName(SourceOwner, SourceName), IItem->IndexName(),
                             IItem->IndexType == itPrimary ? 2 : 1);
}

// Without names the result is just the ON part, as in CREATE INDEX ON [t], which serves for
// comparing or display but does not run. The trailing space is relied on by the callers, which
// append the column list directly.
QString TSQLSvr2005TableScript::IndexNamePart(TIndex* IItem, const QString& Table) {
    if (Want_IndConsNames()) return QStringLiteral("%1 ON %2 ").arg(QuoteName(IItem->IndexName()), Table);
    return QStringLiteral("ON %1 ").arg(Table);
}

// Gives the filegroup or partition scheme. With group PS and partition column Y the text is ON
// [PS] ([Y]); without a partition column it is ON [PS]. An index that is not a TSQL2005Index, or
// has no group, gets no clause.
QString TSQLSvr2005TableScript::IndexOnClause(TIndex* IItem) const {
    const auto* I5 = dynamic_cast<const TSQL2005Index*>(IItem);
    const QString Group = IItem->GetIndexGroup();
    if (!I5 || GenScriptAs == 2006 || IgnoresFileGroups(this) || Group.isEmpty()) return QString();
    if (!I5->PartitionCol.isEmpty())
        return QStringLiteral("ON %1 (%2) ").arg(QuoteName(Group), QuoteName(I5->PartitionCol));
    return QStringLiteral("ON %1 ").arg(QuoteName(Group));
}

// Extends List with the options that differ from the server defaults and returns it without the
// closing parenthesis, which the caller must add. List may already hold text: SpatialIndexText
// passes its opened WITH list so that everything ends up in one pair of parentheses.
QString TSQLSvr2005TableScript::IndexOptionList(TIndex* IItem, bool WithCompression, QString List) {
    // Fill factor, padding, lock and compression options do not apply to memory-optimized tables,
    // so the list goes back unchanged.
    if (IsMemoryTableIndex(IItem)) return List;
    const auto* I5 = dynamic_cast<const TSQL2005Index*>(IItem);
    if (!(Opts(this) && Opts(this)->IgnoreFillFactors()) && GenScriptAs != 2006) {
        // Zero means that no fill factor was set and the server default applies, so nothing is
        // written.
        if (IItem->FillFactor != 0)
            AddIndexOption(QStringLiteral("FILLFACTOR = %1").arg(IItem->FillFactor), List, GenScriptAs);
        if (IItem->PadIndex) AddIndexOption(QStringLiteral("PAD_INDEX = ON"), List, GenScriptAs);
    }
    if (IItem->NoRecompute && !IgnoresNoRecompute(this))
        AddIndexOption(QStringLiteral("STATISTICS_NORECOMPUTE = ON"), List, GenScriptAs);
    if (IItem->IgnoreDupKey) AddIndexOption(QStringLiteral("IGNORE_DUP_KEY = ON"), List, GenScriptAs);
    const auto* CO = dynamic_cast<const TSQLSvrCompareOptions*>(Options() ? Options()->ReadCompareOptions() : nullptr);
    // The lock options are left out for indexes of a table type, whose definition does not accept
    // them. Both are ON by default, so only OFF is ever written.
    if (!(CO && CO->IgnorePageLock_andRowLock()) && I5 && !dynamic_cast<const TUDTTable*>(IItem->InTableView) &&
        GenScriptAs != 2006) {
        if (!I5->AllowRowLocks) AddIndexOption(QStringLiteral("ALLOW_ROW_LOCKS = OFF"), List, GenScriptAs);
        if (!I5->AllowPageLocks) AddIndexOption(QStringLiteral("ALLOW_PAGE_LOCKS = OFF"), List, GenScriptAs);
    }
    const auto* TO = dynamic_cast<const TCustomSQLSvrTableOptions*>(Opts(this));
    if (WithCompression && !(TO && TO->IgnoreDataCompression()) && GenScriptAs != 2006) {
        const QString Compression = DescribeDataCompression(IItem);
        if (!Compression.isEmpty()) AddIndexOption(Compression, List, GenScriptAs);
    }
    return List;
}

// The option list must come before the ON clause, as the T-SQL grammar demands.
// GenerateInlineConstraints drops the ON clause but keeps the options. An empty list writes no
// WITH at all, since empty parentheses would be a syntax error.
QString TSQLSvr2005TableScript::CloseOptions(TIndex* IItem, bool WithCompression, bool WithOnClause) {
    QString Result;
    const QString Options = IndexOptionList(IItem, WithCompression, QString());
    if (!Options.isEmpty()) Result = Options + QStringLiteral(") ");
    if (WithOnClause && !GenerateInlineConstraints) Result += IndexOnClause(IItem);
    return Result;
}

// One body serves two forms. The inline one starts with indentation and continues a table
// definition; the other is a complete ALTER TABLE ... ADD statement with an optional existence
// guard. From the constraint name on, both are built alike.
QString TSQLSvr2005TableScript::PrimaryKeyText(TIndex* IItem, const QString& Table, const QString& SourceOwner,
                                               const QString& SourceName, bool Inline, bool NoNames) {
    QString Result;
    if (Inline || GenerateInlineConstraints || NoNames) {
        Result = ISpaces();
    } else {
        // The guard governs only the statement that directly follows it, so nothing may be
        // inserted between the two.
        const QString Guard = DescribeIfExists(Table, true, 1, IItem->IndexName());
        if (!Guard.isEmpty()) Result = Guard + QStringLiteral("\r\n");
        Result += QStringLiteral("ALTER TABLE %1 ADD ").arg(Table);
    }
    if (!NoNames && Want_IndConsNames()) {
        // A TempIndexName set on the writer wins over both the real name and the one
        // InlineIndexName would generate.
        const QString Name = TempIndexName.isEmpty() ? InlineIndexName(IItem, SourceOwner, SourceName) : TempIndexName;
        Result += QStringLiteral("CONSTRAINT %1 ").arg(QuoteName(Name));
    }
    Result +=
        IItem->IsClustered ? QStringLiteral("PRIMARY KEY CLUSTERED ") : QStringLiteral("PRIMARY KEY NONCLUSTERED ");
    Result += u'(' + IItem->DisplayColumns(nullptr, true, false) + QStringLiteral(") ");
    return Result + CloseOptions(IItem, true, true);
}

// Covers ordinary indexes, unique constraints in inline form, and statistics. The clauses are
// appended in the fixed order of the grammar: key columns, INCLUDE, WHERE, WITH, ON.
QString TSQLSvr2005TableScript::IndexFormText(TIndex* IItem, const QString& Table, const QString& SourceOwner,
                                              const QString& SourceName, bool Inline) {
    if (IItem->Statistic && IgnoresStatistics(this)) return QString();
    // When constraints are generated inline, the separate statement is suppressed here, so a call
    // without Inline returns an empty string.
    if (GenerateInlineConstraints && !Inline) return QString();
    const auto* I5 = dynamic_cast<const TSQL2005Index*>(IItem);
    const auto* I8 = dynamic_cast<const TSQL2008Index*>(IItem);
    // An index converted from a columnstore index keeps its columns in the included list. They are
    // written as key columns below, and HasIncluded stays false so that they do not appear a
    // second time under INCLUDE.
    const bool Converted = I5 && I5->FConvFromColStoreIdx;
    const bool HasIncluded = I5 && !Converted && !I5->Included.isEmpty();
    const bool HasFilter = I8 && !I8->FilterDefinition.isEmpty();
    if (GenerateInlineConstraints && (IItem->Statistic || HasIncluded || HasFilter)) return QString();
    QString Result;
    if (Inline) {
        const bool Names = Want_IndConsNames();
        const QString Name = Names ? QuoteName(InlineIndexName(IItem, SourceOwner, SourceName)) + u' ' : QString();
        // Unnamed (compare display texts): the keyword alone, UNIQUE for a unique index.
        if (IItem->IsUnique)
            Result = ISpaces() + (Names ? QStringLiteral("CONSTRAINT ") + Name : QString()) + QStringLiteral("UNIQUE ");
        else
            Result = ISpaces() + QStringLiteral("INDEX ") + Name;
        Result += IItem->IsClustered ? QStringLiteral("CLUSTERED ") : QStringLiteral("NONCLUSTERED ");
    } else {
        const QString Guard = DescribeIfExists(Table, true, IItem->Statistic ? 23 : 1, IItem->IndexName());
        if (!Guard.isEmpty()) Result = Guard + QStringLiteral("\r\n");
        Result += QStringLiteral("CREATE ");
        if (IItem->Statistic) {
            Result += QStringLiteral("STATISTICS ");
        } else {
            if (IItem->IsUnique) Result += QStringLiteral("UNIQUE ");
            Result += IItem->IsClustered ? QStringLiteral("CLUSTERED ") : QStringLiteral("NONCLUSTERED ");
            Result += QStringLiteral("INDEX ");
        }
        Result += IndexNamePart(IItem, Table);
    }
    Result += u'(' + (Converted ? I5->DisplayIncColumns() : IItem->DisplayColumns(nullptr, true, false)) +
              QStringLiteral(") ");
    if (!Inline) {
        if (HasIncluded && !IItem->Statistic)
            Result += QStringLiteral("INCLUDE (") + I5->DisplayIncColumns() + QStringLiteral(") ");
        if (HasFilter && GenScriptAs > 2005) Result += QStringLiteral("WHERE ") + I8->FilterDefinition + u' ';
    }
    // Statistics take neither index options nor a filegroup. Their only setting here is
    // NORECOMPUTE, written without parentheses, unlike STATISTICS_NORECOMPUTE = ON for an index.
    if (!IItem->Statistic)
        Result += CloseOptions(IItem, true, true);
    else if (IItem->NoRecompute && !IgnoresNoRecompute(this))
        Result += QStringLiteral("WITH NORECOMPUTE ");
    return Result;
}

QString TSQLSvr2005TableScript::XMLIndexText(TIndex* IItem, const QString& Table) {
    const auto* I5 = dynamic_cast<const TSQL2005Index*>(IItem);
    if (GenScriptAs == 2006 || !I5) return QString();
    if (const auto* I14 = dynamic_cast<const TSQL2014Index*>(IItem); I14 && I14->XML_Index_Type > 1)
        return SelectiveXMLIndexText(IItem, Table);
    QString Result;
    const QString Guard = DescribeIfExists(Table, true, 1, IItem->IndexName());
    if (!Guard.isEmpty()) Result = Guard + QStringLiteral("\r\n");
    // A secondary XML index is recognized by the name of the primary one it is built on. It ends
    // in a clause such as USING XML INDEX [P] FOR PATH, so the primary index must already exist
    // when the statement runs.
    const bool Secondary = !I5->XMLPrimaryIndex.isEmpty();
    Result += Secondary ? QStringLiteral("CREATE XML INDEX ") : QStringLiteral("CREATE PRIMARY XML INDEX ");
    Result += IndexNamePart(IItem, Table);
    Result += u'(' + IItem->DisplayColumns(nullptr, true, false) + QStringLiteral(") ");
    if (Secondary)
        Result +=
            QStringLiteral("USING XML INDEX %1 FOR %2 ").arg(QuoteName(I5->XMLPrimaryIndex), I5->XMLSecondaryType);
    // An XML index is stored with its table and its statement has no filegroup clause, hence
    // neither compression nor ON is requested.
    return Result + CloseOptions(IItem, false, false);
}

QString TSQLSvr2005TableScript::SelectiveXMLIndexText(TIndex* IItem, const QString& Table) {
    const auto* I = dynamic_cast<const TSQLIndex*>(IItem);
    QString Result;
    const QString Guard = DescribeIfExists(Table, true, 1, IItem->IndexName());
    if (!Guard.isEmpty()) Result = Guard + QStringLiteral("\r\n");
    Result +=
        I->XML_Index_Type == 2 ? QStringLiteral("CREATE SELECTIVE XML INDEX ") : QStringLiteral("CREATE XML INDEX ");
    Result += IndexNamePart(IItem, Table);
    Result += u'(' + IItem->DisplayColumns(nullptr, true, false) + QStringLiteral(") ");
    const TBaseList* Paths = I->ReadXMLPaths();
    const int PathCount = Paths ? Paths->Count() : 0;
    // Type 3 is the secondary form: it names the selective index it builds on and the first path
    // in the list. The other branch declares the paths themselves, with an optional namespace.
    if (I->XML_Index_Type == 3) {
        Result += QStringLiteral("\r\nUSING XML INDEX %1").arg(QuoteName(I->XML_Second_Name));
        if (PathCount > 0)
            if (const auto* P = dynamic_cast<const TSQLXMLPath*>(Paths->Items(0)))
                Result += QStringLiteral("\r\nFOR (%1)").arg(P->PathName);
    } else {
        if (!I->XML_URI.isEmpty())
            Result += QStringLiteral("\r\nWITH XMLNAMESPACES ('%1' ").arg(EscapeQuotes(I->XML_URI, false));
        if (!I->XML_NS_Prefix.isEmpty()) Result += QStringLiteral(" AS %1").arg(I->XML_NS_Prefix);
        if (!I->XML_URI.isEmpty()) Result += u')';
        Result += QStringLiteral("\r\nFOR ( ");
        for (int i = 0; i < PathCount; ++i) {
            const auto* P = dynamic_cast<const TSQLXMLPath*>(Paths->Items(i));
            if (!P) continue;
            if (i > 0) Result += QStringLiteral("      ");
            Result += QStringLiteral("%1 = '%2'").arg(P->PathName, EscapeQuotes(P->Path, false));
            // PathType 1 maps a path to a SQL type. Precision 10 and scale 2 give AS SQL
            // decimal(10,2), a MaxLen of -1 gives AS SQL nvarchar(max), and types outside the two
            // groups are written without a size.
            if (P->PathType == 1 && !P->DataType.isEmpty()) {
                const QString Type = P->DataType.toLower();
                if (Type == QLatin1String("char") || Type == QLatin1String("varchar") ||
                    Type == QLatin1String("nchar") || Type == QLatin1String("nvarchar") ||
                    Type == QLatin1String("binary") || Type == QLatin1String("varbinary"))
                    Result += P->MaxLen == -1 ? QStringLiteral(" AS SQL %1(max)").arg(P->DataType)
                                              : QStringLiteral(" AS SQL %1(%2)").arg(P->DataType).arg(P->MaxLen);
                else if (Type == QLatin1String("decimal") || Type == QLatin1String("numeric"))
                    Result += QStringLiteral(" AS SQL %1(%2,%3)").arg(P->DataType).arg(P->Precision).arg(P->Scale);
                else
                    Result += QStringLiteral(" AS SQL %1").arg(P->DataType);
            } else if (P->PathType == 0) {
                if (P->IsNode) {
                    // IsSingleton alone is enough to write AS XQUERY, because the SINGLETON
                    // keyword added below needs it in front. With no type, no length and no
                    // singleton flag, the path stands without any AS clause.
                    Result += QStringLiteral(" AS XQUERY 'node()'");
                } else if (!P->XQ_TypeDesc.isEmpty() || P->XQ_MaxLen >= 0 || P->IsSingleton) {
                    Result += QStringLiteral(" AS XQUERY");
                    if (!P->XQ_TypeDesc.isEmpty())
                        Result += QStringLiteral(" '%1'").arg(EscapeQuotes(P->XQ_TypeDesc, false));
                    if (P->XQ_MaxLen >= 0) Result += QStringLiteral(" MAXLENGTH(%1)").arg(P->XQ_MaxLen);
                }
            }
            if (P->IsSingleton) Result = TrimRightText(Result) + QStringLiteral(" SINGLETON");
            if (i + 1 < PathCount) Result += QStringLiteral(",\r\n");
        }
        Result += QStringLiteral("\r\n    )");
    }
    return Result + CloseOptions(IItem, false, false);
}

QString TSQLSvr2005TableScript::SpatialIndexText(TIndex* IItem, const QString& Table) {
    const auto* I8 = dynamic_cast<const TSQL2008Index*>(IItem);
    if (!I8) return QString();
    QString Result;
    const QString Guard = DescribeIfExists(Table, true, 1, IItem->IndexName());
    if (!Guard.isEmpty()) Result = Guard + QStringLiteral("\r\n");
    Result += QStringLiteral("CREATE SPATIAL INDEX ") + IndexNamePart(IItem, Table);
    Result += QStringLiteral("(%1)\r\n").arg(IItem->DisplayColumns(nullptr, true, false));
    QString Options;
    if (I8->SpatialIndexType == siGeometry) {
        Result += QStringLiteral("USING GEOMETRY_GRID ");
        // The box ends in a comma because grids, cells or index options may follow. If none do,
        // the comma is cut off at the end.
        Options = QStringLiteral("WITH (BOUNDING_BOX = (xmin=%1,ymin=%2,xmax=%3,ymax=%4),")
                      .arg(BoxValue(I8->BoxXMin), BoxValue(I8->BoxYMin), BoxValue(I8->BoxXMax), BoxValue(I8->BoxYMax));
    } else {
        Result += QStringLiteral("USING GEOGRAPHY_GRID ");
        Options = QStringLiteral("WITH (");
    }
    const TGridLevel Levels[4] = {I8->FLvl1Grid, I8->FLvl2Grid, I8->FLvl3Grid, I8->FLvl4Grid};
    const bool Display = GenScriptMode == gsmDisplay;
    bool AnyOwn = false;
    bool AllOwn = true;
    for (TGridLevel L : Levels) {
        // MEDIUM is the server default for a grid level, so only LOW and HIGH count as own
        // settings. A script leaves the default out, while display text shows every level that is
        // set.
        const bool Own = L != glNotSet && L != glMedium;
        AnyOwn = AnyOwn || Own;
        AllOwn = AllOwn && Own;
    }
    const int Cells = I8->CellsPerObject;
    if (Display || AnyOwn) {
        // With four own levels the short positional list is used. Otherwise each level is named:
        // LOW, MEDIUM, not set, HIGH becomes LEVEL_1=LOW,LEVEL_4=HIGH in a script, and display
        // text adds LEVEL_2=MEDIUM between them.
        if (AllOwn) {
            Options += QStringLiteral("GRIDS = (%1, %2, %3, %4)")
                           .arg(GridName(Levels[0]), GridName(Levels[1]), GridName(Levels[2]), GridName(Levels[3]));
        } else {
            QStringList Items;
            for (int i = 0; i < 4; ++i) {
                const bool Set = Levels[i] != glNotSet;
                if (Set && (Display || Levels[i] != glMedium))
                    Items.append(QStringLiteral("LEVEL_%1=%2").arg(i + 1).arg(GridName(Levels[i])));
            }
            QString Grids = Items.isEmpty() ? QString() : QStringLiteral("GRIDS = (") + Items.join(u',') + u')';
            if (Display ? Cells > 0 : Cells >= 1)
                Grids += Grids.isEmpty() ? QStringLiteral(" CELLS_PER_OBJECT = %1").arg(Cells)
                                         : QStringLiteral(", CELLS_PER_OBJECT = %1").arg(Cells);
            Options += Grids;
        }
    } else if (Cells > 0) {
        Options += QStringLiteral(" CELLS_PER_OBJECT = %1").arg(Cells);
    }
    Options = IndexOptionList(IItem, false, Options);
    // A bounding box or an opened list with nothing after it must not leave a dangling comma or an empty list.
    if (Options.endsWith(u',')) Options.chop(1);
    if (Options != QLatin1String("WITH (")) Result += Options + QStringLiteral(") ");
    return Result;
}

QString TSQLSvr2005TableScript::ColumnStoreText(TIndex* IItem, const QString& Table) {
    const auto* I5 = dynamic_cast<const TSQL2005Index*>(IItem);
    if (!I5) return QString();
    const QString Comment =
        QStringLiteral("-- ColumnStore is not supported on target platform and cannot be deployed to target\r\n");
    const bool Display = GenScriptMode == gsmDisplay;
    const QString Guard = DescribeIfExists(Table, true, 1, IItem->IndexName());
    QString Result = Guard.isEmpty() ? QString() : Guard + QStringLiteral("\r\n");
    if (IItem->IndexType == itColumnStore) {
        // Nonclustered columnstore indexes start with SQL Server 2012. For an older target a fatal
        // alert is raised, and a script gets only the comment, while display text shows the
        // comment followed by the statement.
        if (GenScriptAs <= 2011) {
            AddAlert(esFatal, QStringLiteral("Not Supported"),
                     QStringLiteral("ColumnStore Index %1 is not supported on target platform").arg(IItem->IndexName()),
                     -1, IItem->IndexName(), false);
            // The guard would govern whatever statement follows the comment: none stands without one.
            if (!Display) return Comment;
            Result += Comment;
        }
        Result += QStringLiteral("CREATE NONCLUSTERED COLUMNSTORE INDEX ") + IndexNamePart(IItem, Table);
        Result += u'(' + I5->DisplayIncColumns() + QStringLiteral(") ");
    } else {
        // The clustered form needs SQL Server 2014. It has no column list, because a clustered
        // columnstore index covers the whole table.
        if (GenScriptAs > 2013) {
            Result += QStringLiteral("CREATE CLUSTERED COLUMNSTORE INDEX ");
        } else {
            if (!Display) return Comment;
            Result += Comment + QStringLiteral("CREATE COLUMNSTORE INDEX ");
        }
        Result += IndexNamePart(IItem, Table);
    }
    return Result + IndexOnClause(IItem);
}

// Writes a fragment for a table definition, with no guard and no CREATE, and handles both a
// primary key and a plain hash index. BUCKET_COUNT is always written, since the server requires it
// for a hash index.
QString TSQLSvr2005TableScript::HashIndexText(TIndex* IItem, const QString&, const QString&, bool NoNames) {
    const auto* I14 = dynamic_cast<const TSQL2014Index*>(IItem);
    if (!I14) return QString();
    const QString Name = QuoteName(TempIndexName.isEmpty() ? IItem->IndexName() : TempIndexName);
    const bool Names = Want_IndConsNames() && !NoNames;
    QString Result = ISpaces();
    if (IItem->IsPK()) {
        if (Names) Result += QStringLiteral("CONSTRAINT %1 ").arg(Name);
        Result += QStringLiteral("PRIMARY KEY ");
    } else {
        Result += QStringLiteral("INDEX ");
        if (Want_IndConsNames()) Result += Name + u' ';
    }
    Result += QStringLiteral("NONCLUSTERED HASH (") + IItem->DisplayColumns(nullptr, true, false) + u')';
    Result += QStringLiteral(" WITH (BUCKET_COUNT = %1)").arg(I14->Bucket_count);
    // A side effect beyond the returned text: memory-optimized tables cannot be created inside a
    // user transaction, so the script manager is told to stop it.
    if (ScriptMgr()) ScriptMgr()->StopTransaction = true;
    return Result;
}
