/*
 * Adjusts SQL Server indexes, constraints and full-text indexes while they are copied from an
 * Oracle, MySQL or other SQL Server object. TransStr and TransInt take one property value with its
 * name and source object and return the value for the target, sometimes changing other fields on
 * the way. SetTableView then makes the corrections that need the table, and in TSQL2008Index it
 * uses the schema pointer that TransInt stored. AbortCopy is raised where the source has no usable
 * counterpart. Overrides of the index classes call their parent first, so a subclass refines a
 * result that is already partly converted.
 */
#include "schema/sqlserver/sqlserver_index.h"

#include "core/model/server_kind.h"

#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/constraint.h"
#include "schema/mapper/data_map_list.h"
#include "schema/sqlserver/sqlserver_rules.h"
#include "schema/sqlserver/sqlserver_table.h"

namespace {

// Lowercasing both sides makes names that differ only in case compare as equal. The order follows
// the user's locale, so it can vary between machines.
int CompareLocale(const QString& A, const QString& B) {
    return QString::localeAwareCompare(A.toLower(), B.toLower());
}

bool IsColumnStoreOrHash(int Type) {
    return Type == itColumnStore || Type == itClusterColumnStore || Type == itHashIndex;
}

} // namespace

// ---- TSQLXMLPath

QString TSQLXMLPath::NoCompareList() const {
    // The blanks and the comma keep the added name apart from its neighbours when lists of several
    // classes are joined.
    return TBaseObject::NoCompareList() + QStringLiteral(" PathID, ");
}

// ---- TSQLIndex

TSQLIndex::TSQLIndex()
    : FXMLPaths(std::make_unique<TBaseList>(QStringLiteral("XMLPaths"), TSQLXMLPath::StaticClass())) {
    // Makes the inherited list hold TConstraintCol items, the class that
    // TSQL2008Index::SetTableView casts to when it reads ColName.
    Columns()->ChangeStoreClass(TConstraintCol::StaticClass());
}

QString TSQLIndex::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                            TDataMapList* FuncMapList) {
    QString Result = TIndex::TransStr(Value, PropName, ObjClass, FuncMapList);
    // MySQL calls the primary key index of each table PRIMARY, which can't serve as a constraint
    // name for several tables of one SQL Server schema. The value is replaced by a pattern, and
    // NeedsNameFixup records that the final name is still to be made.
    if (IsMySQLModel(ObjClass) && PropName == QLatin1String("IndexName") &&
        Value.toUpper() == QLatin1String("PRIMARY")) {
        Result = QStringLiteral("PK_%%%%");
        NeedsNameFixup = true;
    }
    return Result;
}

int TSQLIndex::TransInt(int Value, const QString& PropName, const TPersistent* ObjClass, TDataMapList* FuncMapList) {
    int Result = TIndex::TransInt(Value, PropName, ObjClass, FuncMapList);
    if (IsOracleModel(ObjClass)) {
        if (PropName == QLatin1String("IndexType")) {
            // A function-based index is kept as an ordinary one, and types that follow itFunction
            // in the enum are refused. The test relies on enum order, so a type added after
            // itFunction is refused as well.
            if (Result == itFunction)
                Result = itIndex;
            else if (Result > itFunction)
                AbortCopy = true;
        }
    } else if (IsSQLServerModel(ObjClass)) {
        // This runs for whichever integer property is passed, not for one certain name. It carries
        // the flag over for classes below TSQL2014Index too, which don't publish it as a property.
        if (auto* Source = dynamic_cast<const TSQLIndex*>(ObjClass)) IsPrimaryKey = Source->IsPrimaryKey;
    }
    return Result;
}

// ---- TSQL2005Index

int TSQL2005Index::TransInt(int Value, const QString& PropName, const TPersistent* ObjClass,
                            TDataMapList* FuncMapList) {
    const int Result = TSQLIndex::TransInt(Value, PropName, ObjClass, FuncMapList);
    // Null, MySQL and Oracle sources are finished here; the version rules below concern copies
    // between SQL Server levels.
    if (!ObjClass || IsMySQLModel(ObjClass) || IsOracleModel(ObjClass)) return Result;
    if (PropName == QLatin1String("IndexType") &&
        IndexLevelFromClassName(ClassName()) < IndexLevelFromClassName(ObjClass->ClassName())) {
        // For a source below TSQL2014Index the XML subtype counts as 0, so the tests on E can't
        // reject it.
        auto* Source2014 = dynamic_cast<const TSQL2014Index*>(ObjClass);
        const int E = Source2014 ? Source2014->XML_Index_Type : 0;
        int T = Value;
        if (auto* Source = dynamic_cast<const TIndex*>(ObjClass)) T = Source->IndexType;
        // The order of these casts matters: TSQL2012Index and TSQLAZIndex derive from
        // TSQL2008Index and would be caught by its branch if it came first. For example, an
        // itColumnStore index passes into a TSQL2012Index but is refused for a plain
        // TSQL2008Index.
        if (dynamic_cast<TSQL2012Index*>(this)) {
            if (E > 1 || T == itClusterColumnStore || T == itHashIndex) AbortCopy = true;
        } else if (dynamic_cast<TSQLAZIndex*>(this)) {
            if (E > 1 || T == itPXML || T == itXML || IsColumnStoreOrHash(T)) AbortCopy = true;
        } else if (dynamic_cast<TSQL2008Index*>(this)) {
            if (E > 1 || IsColumnStoreOrHash(T)) AbortCopy = true;
        } else if (E > 0 || T == itSpatial || IsColumnStoreOrHash(T)) {
            AbortCopy = true;
        }
    } else if (PropName == QLatin1String("IndexID")) {
        // The string list can't travel as an integer value, so it rides along with IndexID. Names
        // are appended, which relies on IndexID passing once per target and on Included starting
        // empty.
        if (auto* Source = dynamic_cast<const TSQL2005Index*>(ObjClass)) Included += Source->Included;
    }
    return Result;
}

QString TSQL2005Index::DisplayIncColumns() const {
    QStringList Names;
    for (const QString& Name : Included)
        Names << SQLBracketName(Name);
    return Names.join(QStringLiteral(", "));
}

bool TSQL2005Index::FixUpSnapshot() {
    // A secondary XML index names its primary one, so an XML index without such a name is taken as
    // the primary itself. TSQL2008Index::SetTableView makes the opposite correction.
    if (IndexType == itXML && XMLPrimaryIndex.isEmpty()) IndexType = itPXML;
    return true;
}

int TSQL2005Index::SortIndex(const TPersistent* Item1, const TPersistent* Item2) {
    auto* I1 = dynamic_cast<const TSQL2005Index*>(Item1);
    auto* I2 = dynamic_cast<const TSQL2005Index*>(Item2);
    if (I1 && I2) {
        const bool Both2014 = dynamic_cast<const TSQL2014Index*>(I1) && dynamic_cast<const TSQL2014Index*>(I2);
        // Builds the leading sort key. A primary XML index ranks as 15, a hash index as 0 and
        // others by their enum value. Outside the 2014 case a primary XML index gives "15  0", and
        // a secondary one with a type gets 5 as its second number.
        const auto TypeKey = [Both2014](const TSQL2005Index* I) {
            int Rank = I->IndexType;
            if (I->IndexType == itPXML)
                Rank = 15;
            else if (I->IndexType == itHashIndex)
                Rank = 0;
            int Sub = 0;
            if (Both2014)
                Sub = I->XML_Index_Type;
            else if (I->IndexType == itXML && !I->XMLSecondaryType.isEmpty())
                Sub = 5;
            return QString::asprintf("%2d %2d", Rank, Sub);
        };
        const int First = CompareLocale(TypeKey(I1), TypeKey(I2));
        if (First != 0) return First;
        // Within one type, clustered indexes come first, then unique ones, then the name decides.
        // A clustered unique index IX gives "0 0 IX", a plain one "1 1 IX".
        const auto NameKey = [](const TSQL2005Index* I) {
            return QStringLiteral("%1 %2 %3").arg(I->IsClustered ? "0" : "1", I->IsUnique ? "0" : "1", I->IndexName());
        };
        return CompareLocale(NameKey(I1), NameKey(I2));
    }
    return TIndex::SortIndex(Item1, Item2);
}

// ---- TSQL2008Index

TSQL2008Index::TSQL2008Index()
    : FPartitions(std::make_unique<TBaseList>(QStringLiteral("Index Partitions"), TSQLTablePartition::StaticClass())) {}

void TSQL2008Index::Assign(const TPersistent* Source) {
    // Goes straight to TBasicObject::Assign, past overrides in the classes between.
    TBasicObject::Assign(Source);
}

int TSQL2008Index::TransInt(int Value, const QString& PropName, const TPersistent* ObjClass,
                            TDataMapList* FuncMapList) {
    int Result = TSQL2005Index::TransInt(Value, PropName, ObjClass, FuncMapList);
    // Clustered column store and hash indexes of a 2014 or later source fall back to itIndex when
    // the classes differ. An AbortCopy raised by the parent call stays set.
    if (ObjClass && ObjClass->ClassType() != ClassType() && dynamic_cast<const TSQL2014Index*>(ObjClass) &&
        PropName == QLatin1String("IndexType") && (Value == itClusterColumnStore || Value == itHashIndex))
        Result = itIndex;
    // SetTableView gets no FuncMapList, so the owner schema is remembered here for its alert. A
    // failed cast leaves null, and the alert is then skipped.
    if (IsMySQLModel(ObjClass) && FuncMapList) FTmpSchema = dynamic_cast<TBaseSchema*>(FuncMapList->OwnerSchema());
    return Result;
}

void TSQL2008Index::SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) {
    TSQL2005Index::SetTableView(TableViewObject, OriginalObject);
    if (!TableViewObject || !OriginalObject) return;
    // SQL Server counts an unpartitioned index as having one partition numbered 1, so an index on
    // a 2008 table gets that entry if it has none. Statistics are left without.
    if (dynamic_cast<TSQL2008Table*>(TableViewObject) && !Statistic && FPartitions->Count() == 0) {
        auto Part = std::make_unique<TSQLTablePartition>();
        Part->Partition = 1;
        FPartitions->AddItem(Part.release());
    }
    if (IndexType == itPXML && !XMLPrimaryIndex.isEmpty()) IndexType = itXML;
    auto* Table = dynamic_cast<TBaseTable*>(TableViewObject);
    // A geometry index in SQL Server needs a bounding box, which a MySQL spatial index doesn't
    // supply, so defaults are filled in and a warning is added.
    if (IsMySQLModel(OriginalObject) && IndexType == itSpatial && Table) {
        if (FTmpSchema)
            FTmpSchema->SchemaAlerts()->AddAlert(
                esWarning, QStringLiteral("Conversion"),
                QStringLiteral("Spatial Index from MySQL for Table %1 does not have enough infomation for transfer. "
                               "The required defaults have been guessed.")
                    .arg(Table->DisplayName()),
                -1, QString(), false);
        for (int I = 0; I < Table->Columns()->Count(); ++I) {
            auto* Col = dynamic_cast<TColumn*>(Table->Columns()->Items(I));
            if (!Col) continue;
            bool InIndex = false;
            for (int J = 0; J < Columns()->Count(); ++J) {
                auto* IdxCol = dynamic_cast<TConstraintCol*>(Columns()->Items(J));
                if (IdxCol && IdxCol->ColName.compare(Col->ColName, Qt::CaseInsensitive) == 0) InIndex = true;
            }
            if (!InIndex) continue;
            // The loop goes on after a match, so with several spatial columns the last one sets
            // SpatialIndexType. The box minimums keep their values, by default giving a box from
            // (0, 0) to (500, 200).
            if (Col->DataType().compare(QLatin1String("geometry"), Qt::CaseInsensitive) == 0) {
                SpatialIndexType = siGeometry;
                CellsPerObject = 16;
                BoxXMax = 500.0;
                BoxYMax = 200.0;
                FLvl1Grid = FLvl2Grid = FLvl3Grid = FLvl4Grid = glMedium;
            } else if (Col->DataType().compare(QLatin1String("geography"), Qt::CaseInsensitive) == 0) {
                SpatialIndexType = siGeography;
                CellsPerObject = 16;
            }
        }
        // SQL Server accepts a spatial index only on a table with a clustered primary key, so the
        // first primary key index found is made clustered.
        for (int I = 0; I < Table->Indexes()->Count(); ++I) {
            auto* Idx = dynamic_cast<TIndex*>(Table->Indexes()->Items(I));
            if (Idx && Idx->IsPK()) {
                Idx->IsClustered = true;
                break;
            }
        }
    }
}

// ---- TSQL2014Index

QString TSQL2014Index::NoCompareList() const {
    return TSQL2012Index::NoCompareList() + QStringLiteral(" XML_Path_ID, XML_Second_ID, ");
}

bool TSQL2014Index::IsPK() const {
    return TSQL2012Index::IsPK() || IsPrimaryKey;
}

// ---- TSQLAZ12Index

void TSQLAZ12Index::SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) {
    TSQL2008Index::SetTableView(TableViewObject, OriginalObject);
    auto* Source = dynamic_cast<const TSQL2008Index*>(OriginalObject);
    if (!Source && !dynamic_cast<const TIndex*>(OriginalObject)) return;
    auto* SourceIndex = dynamic_cast<const TIndex*>(OriginalObject);
    // SourceIndex can't be null after the check above. An index whose InTableView is null fails
    // the table cast too, so its column store or hash type is refused.
    if (!dynamic_cast<TSQLAzure12MTable*>(SourceIndex->InTableView) && IsColumnStoreOrHash(SourceIndex->IndexType))
        AbortCopy = true;
}

// ---- TSQLBaseConstraint

void TSQLBaseConstraint::SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) {
    TConstraint::SetTableView(TableViewObject, OriginalObject);
    if (!TableViewObject || !OriginalObject || !IsOracleModel(OriginalObject) ||
        !dynamic_cast<const TConstraint*>(OriginalObject))
        return;
    if (ConstraintType == ctPrimary) {
        // The table turns the key into a clustered index instead.
        ConstraintType = ctConverted;
        AbortCopy = true;
    } else if (ConstraintType == ctCheck && !CheckClause.contains(QLatin1Char('('))) {
        // T-SQL wants the condition of a check in parentheses: AGE > 0 becomes (AGE > 0).
        CheckClause = QLatin1Char('(') + CheckClause + QLatin1Char(')');
    }
}

QString TSQL2005Constraint::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                                     TDataMapList*) {
    auto* Source = dynamic_cast<const TConstraint*>(ObjClass);
    if (Source && IsOracleModel(ObjClass) && Source->ConstraintType == ctCheck &&
        PropName == QLatin1String("CheckClause") && Value.contains(QLatin1String("is not null"), Qt::CaseInsensitive)) {
        // A NOT NULL check becomes the column's nullability instead.
        AbortCopy = true;
        return RemoveQuotes(Value);
    }
    return Value;
}

// ---- full-text

int TSQLFullTextColumn::SortFTColumn(const TPersistent* Item1, const TPersistent* Item2) {
    auto* C1 = dynamic_cast<const TSQLFullTextColumn*>(Item1);
    auto* C2 = dynamic_cast<const TSQLFullTextColumn*>(Item2);
    // Returning 0 treats foreign items as equal instead of reading through a null pointer.
    if (!C1 || !C2) return 0;
    return CompareLocale(C1->ColName, C2->ColName);
}

TSQLFullTextIndex::TSQLFullTextIndex() {
    FullTextColumns()->ChangeStoreClass(TSQLFullTextColumn::StaticClass());
}

QString TSQLFullTextIndex::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                                    TDataMapList* FuncMapList) {
    QString Result = TFullTextIndex::TransStr(Value, PropName, ObjClass, FuncMapList);
    // MySQL has no full-text catalogs, so a marker takes the place of the empty name; other
    // sources without a catalog are refused. With a null ObjClass the value stays empty.
    if (PropName == QLatin1String("Catalog") && Value.isEmpty() && ObjClass) {
        if (ObjClass->ClassName() == QLatin1String("TMySQLFullTextIndex"))
            Result = CvtFromMySQLCatalog;
        else
            AbortCopy = true;
    }
    return Result;
}
