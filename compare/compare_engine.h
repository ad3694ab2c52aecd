#pragma once

#include "core/meta/published.h"
#include "core/meta/type_test.h"
#include "core/model/base_list.h"
#include "core/model/compare_results.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <array>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class TBaseConnection;
class TBaseObject;
class TBaseOptions;
class TBaseTableOptions;
class TBaseCompareOptions;
class TDefConvert;
class TForeignKey;
class TTrigger;
class TMapList;
class TMapParser;
class TOptions;
class TPropInfo;
class TSchema;
class TSchemaCompareProject;

// QString equality by one compare of the bytes: most compared texts are short and equal.
inline bool SameChars(const QString& A, const QString& B) {
    const qsizetype N = A.size();
    return N == B.size() && (N == 0 || std::memcmp(A.constData(), B.constData(), size_t(N) * sizeof(QChar)) == 0);
}

// One candidate pair of the matchers; either side may be absent. A plain value: the lists hold them by value.
class TOrderItem {
public:
    TOrderItem() = default;
    TOrderItem(TBasicObject* ASource, TBasicObject* ATarget) : Source(ASource), Target(ATarget) {}

    TBasicObject* Source = nullptr;
    TBasicObject* Target = nullptr;

    // By "name owner" of the present side, ignoring case.
    static int SortOrderItemNameOwner(const TOrderItem* Item1, const TOrderItem* Item2);
    // Indexes by kind and name, constraints by kind and name, foreign keys by name, ignoring case.
    static int SortOrderItemTypeName(const TOrderItem* Item1, const TOrderItem* Item2);
    // What SortOrderItemTypeName compares of one pair, made once for sorting many; a kind and name ("kind name")
    // fits without a heap block.
    struct TTypeNameKey {
        bool Index = false, Constraint = false, ForeignKey = false;
        QVarLengthArray<QChar, 64> IndexText, ConstraintText;
        QString KeyName;
    };
    static TTypeNameKey TypeNameKey(const TOrderItem& Item);
    static int CompareTypeNameKeys(const TTypeNameKey& Key1, const TTypeNameKey& Key2);
};

using TOrderList = std::vector<TOrderItem>;

// Turns the two schemas of a compare project into the project's compare results: pairs the objects of each list,
// compares each pair property by property and files one result group per list. Lives for one compare, on the main
// thread; the results and any replaced schema belong to the project.
class TCompareEngine : public TPersistent {
public:
    // Throws EZelvoError when Project is null.
    explicit TCompareEngine(TSchemaCompareProject* Project);
    ~TCompareEngine() override;

    // The whole compare; false empties the results (ErrorMsg says why when an error ended it).
    bool CompareSchemas();
    void CancelCompare();
    bool ClearResults();

    TSchemaCompareProject* CompareProject() const { return FCompareProject; }
    TOptions* Options() const { return FOptions; }
    TBaseConnection* SourceCon() const { return FSourceCon; }
    TBaseConnection* TargetCon() const { return FTargetCon; }
    TSchema* SourceSchema() const { return FSourceSchema; }
    TSchema* TargetSchema() const { return FTargetSchema; }
    TCompareResults* CompareResults() const;
    bool MappingActive() const { return FMappingActive; }
    const QString& ErrorMsg() const { return FErrorMsg; }
    bool StopConvert() const { return FStopConvert; }
    void SetStopConvert(bool Value) { FStopConvert = Value; }
    TDefConvert* SrcDefConvert() const { return FSrcDefConvert.get(); }
    TDefConvert* TgtDefConvert() const { return FTgtDefConvert.get(); }
    // The working map list of this run: the project's list less the items whose schemas are gone.
    TMapList* MapList() const { return FMapList.get(); }
    const QStringList* LogFile() const { return FLogFile.get(); }

    // Converts the source model to the target's class when the kinds or levels call for it, refills its
    // definitions in the target's dialect and makes it the project's source (the loaded model stays the backup).
    // Throws when the target's kind has no definition manager registered.
    void ConvertSchema();
    // Tables and views of a SQL Server source whose names repeat across its owners.
    int CountDuplicateNames() const;

    // Pairs two object lists; Pairs come back sorted by name and owner. Always true.
    bool MatchObjects(TBaseList* SourceList, TBaseList* TargetList, TOrderList& Pairs);
    bool MatchSchemas(TBaseList* SourceList, TBaseList* TargetList, TOrderList& Pairs);
    bool OwnersMatch(QString SourceOwner, QString TargetOwner, const TMapList* AMapList, bool FoldCase) const;
    QString MappedOwnerOf(const QString& SourceOwner, const TMapList* AMapList, bool FoldCase) const;
    bool SchemaNamesMatch(const QString& SourceName, const QString& TargetName) const;
    bool SchemaOwnerExists(const QString& Name, bool SourceSide) const;
    void ValidateMapList();
    void DoWantOwner(TBaseObject* Sender, QString& AOwner, bool IsTgt);
    void MapTablespaces();
    QString MappedTablespaceOf(const QString& Owner, const QString& Tablespace) const;

    // Compares the two sides of Result and records how they differ; false stops the compare.
    bool CompareObjects(TCompareResult* Result, const QString& ListName);
    QString NormaliseValue(const QString& Value, const QString& PropName, const QString& ListName,
                           const TBasicObject* Obj, bool AIgnoreValueCase, bool AIgnoreNameCase, bool AIgnoreSpaces,
                           bool AIgnoreSqBracket, bool AIgnoreTabs, bool AIgnoreCRLF, bool IsTarget) const;
    bool ValuesDiffer(QString SourceText, QString TargetText);
    bool IsTableRecreate(const QString& ItemName, const QString& ValueSource, const QString& ValueTarget) const;
    // The dialect of the source schema: 0 SQL Server, 1 MySQL, 2 Oracle.
    int ConvertFromKind() const;

    bool CompareColumns(TBaseList* SourceCols, TBaseList* TargetCols, bool& PositionDiffers, bool& NameDiffers,
                        bool& RecreateFlag, bool& HasColumnDiff, TCompareResult* Owner);
    bool CompareSubList(TBaseList* SourceList, TBaseList* TargetList, bool& Changed, TCompareResult* Owner);
    bool CompareKeyList(TBaseList* SourceList, TBaseList* TargetList, const QString& ListName, bool& Changed,
                        TCompareResult* Owner);
    bool MatchIndexesConstraintsAndForeignKeys(TBaseList* SourceList, TBaseList* TargetList, TOrderList& Pairs);
    bool ColumnListsDiffer(const TBaseList* A, const TBaseList* B, bool CheckSortDir) const;

    void SaveLogData(const TPropInfo* PropInfoS, const TPropInfo* PropInfoT, const QString& ListName,
                     const QString& Src, const QString& Tgt);

    // Compare flags of the current run, taken from the compare options by CompareSchemas.
    int DataTypeChangeWarns = 0;
    int HasFixedName = 0;
    int DefaultChangeWarns = 0;
    bool IgnoreValueCase = false;
    bool IgnoreNameCase = false;
    bool IgnoreSqBracket = false;
    bool IgnoreSpaces = false;
    bool IgnoreTabs = false;
    bool IgnoreCRLF = false;
    bool IgnoreMatchName = false;
    bool IgnoreOwners = false;
    bool StripMapQuotes = false;
    // Owners given to objects whose owner is empty while they are matched (a conversion sets them); the
    // substitute stays written in the object.
    bool FSrcEmptyOwnerActive = false;
    QString FSourceEmptyOwner;
    bool FTgtEmptyOwnerActive = false;
    QString FTargetEmptyOwner;

private:
    // Which comma lists a property name stands in, for one side.
    enum TSpecialProp : quint8 {
        spNone,
        spDataType,
        spDefaultValue,
        spComputedValue,
        spCheckClause,
        spReference,
        spDefinition
    };
    struct TNormFlags {
        TSpecialProp Special = spNone;
        bool NameProp = false;
        bool OwnerProp = false;
        bool ExpressionProp = false;
        bool FileGroupProp = false;
        // Equal texts normalise alike under these rules and Other's when no object is given (the file group rule
        // needs one).
        bool SameListsAs(const TNormFlags& Other) const {
            return Special == Other.Special && NameProp == Other.NameProp && OwnerProp == Other.OwnerProp &&
                   ExpressionProp == Other.ExpressionProp;
        }
    };
    // A compared property of a class pair: its position and its list memberships on each side.
    struct TPropPlan {
        int Index = 0;
        TNormFlags Src, Tgt;
        // Both sides go through the same rules: the same list memberships, and no rule that hangs on a class or
        // on the source side (of the pair's classes and mode, which the plan is made for).
        bool SameRules = false;
        // Set when both sides are read in place, each member asked of its object through its class's accessor:
        // equal members need no further look; other values take the general path. Bytes: the width of an
        // ordinal, 0 for a text.
        TPropInfo::TMemberAt SourceAt = nullptr, TargetAt = nullptr;
        quint8 Bytes = 0;
    };
    struct TComparePlan {
        std::vector<TPropPlan> Props;
        // Facts of the source's class: the same for every object of it.
        bool SourceIsColumn = false;
        // The most result groups a pair can make: one per object property, a column list two.
        int Groups = 0;
    };

    TNormFlags NormFlagsOf(const QString& PropName, bool IsTarget) const;
    QString Normalise(const QString& Value, const QString& ListName, const TBasicObject* Obj, const TNormFlags& Flags,
                      bool AIgnoreValueCase, bool AIgnoreNameCase, bool AIgnoreSpaces, bool AIgnoreSqBracket,
                      bool AIgnoreTabs, bool AIgnoreCRLF, bool IsTarget) const;
    // The properties a pair of these classes compares in this mode: the same for every pair of a run, so it is
    // worked out once per class pair, mode and skip list.
    // S and T: a pair of these classes. Asked for every pair: inline.
    const TComparePlan& PlanFor(const TBasicObject* S, const TBasicObject* T, TClassRef SC, TClassRef TC,
                                const QString& Mode, const QString& NoCompare);
    struct TPlanHit;
    // PlanFor past the two slots of last plans its hash names: found or made, and kept in the first of Set (the
    // one there moves to the second, so two plans that take turns keep their places).
    const TComparePlan& FindPlan(const TBasicObject* S, const TBasicObject* T, TClassRef SC, TClassRef TC,
                                 const QString& Mode, const QString& NoCompare, TPlanHit* Set);
    // Keeps the message of the error that ended a step in ErrorMsg; always false.
    bool Failed(std::exception_ptr E);
    bool CompareObjectList(TBaseList* SourceList, TBaseList* TargetList, TBaseList* Groups);
    bool AddNotSupportedGroup(TBaseList* List, bool FromSource);
    bool WalkSchemaLists();
    void AlertIgnoredCategories();
    void ConfirmRebuildLeftovers();
    void TakeCompareOptions();
    void AddSourceAlert(const QString& Text);
    // What CompareObjects asks of the engine's state for every pair. It stays the same through a CompareSchemas
    // run, which takes it once as its walk starts; a call outside a run works it out afresh.
    struct TRunFacts {
        bool Log = false;
        bool OracleTarget = false;
        // The mode of an empty list name (a nested compare); null: the list name itself.
        const QString* EmptyListMode = nullptr;
        // The check-constraint list compares without a mode (the target is at the source's original level).
        bool ChecksWithoutMode = false;
    };
    TRunFacts RunFactsNow() const;
    // The pair's mode text: the list name, or the conversion direction for a nested compare.
    // Either ListName itself or a constant: it lives as long as ListName does.
    static const QString& CompareMode(const QString& ListName, const TRunFacts& Facts);
    bool AlignColumns(TBaseList* S, TBaseList* T, bool ByName, TCompareResultGroup* Results, bool& Differs,
                      bool& RecreateFlag, bool& HasColumnDiff, TCompareResult* Owner);
    void ConversionAlerts(const TBasicObject* Source);
    void InstallOwnerHooks(TBaseList* List, bool IsTarget);
    static void RemoveOwnerHooks(TBaseList* List);
    bool LogResults() const;
    TBaseCompareOptions* CompareOptionsOf() const;
    TBaseTableOptions* TableOptionsOf() const;
    bool ObjectNameCase() const;
    // Builds the converted model of class ClassName; false when the program closed first.
    bool ConvertSchemaTo(const QString& ClassName);

    TSchemaCompareProject* FCompareProject = nullptr;
    TOptions* FOptions = nullptr;
    TBaseConnection* FSourceCon = nullptr;
    TBaseConnection* FTargetCon = nullptr;
    TSchema* FSourceSchema = nullptr;
    TSchema* FTargetSchema = nullptr;
    bool FMappingActive = false;
    QString FErrorMsg;
    std::unique_ptr<QStringList> FLogFile;
    bool FStopConvert = false;
    bool FConverted = false;
    std::unique_ptr<TMapParser> FMapParser;
    std::unique_ptr<TDefConvert> FSrcDefConvert;
    std::unique_ptr<TDefConvert> FTgtDefConvert;
    std::unique_ptr<TMapList> FMapList;
    // Read once per run: the schemas' comma lists of owner and file group properties, and their levels.
    QString FSrcOwnerList, FTgtOwnerList, FSrcFileGroupList, FTgtFileGroupList;
    int FSrcLevel = 0, FTgtLevel = 0, FSrcOriginalLevel = 0;
    struct TTextHash {
        size_t operator()(const QString& Text) const noexcept { return qHash(Text); }
    };
    struct TPlanKey {
        TClassRef Source;
        TClassRef Target;
        QString Mode;
        bool operator==(const TPlanKey&) const = default;
    };
    struct TPlanKeyHash {
        size_t operator()(const TPlanKey& K) const noexcept {
            return qHashMulti(0, quintptr(K.Source), quintptr(K.Target), K.Mode);
        }
    };
    // Node-based maps: a plan stays where it is while nested compares add others. Inner key: the skip list.
    std::unordered_map<TPlanKey, std::unordered_map<QString, TComparePlan, TTextHash>, TPlanKeyHash> FPlans;
    // The plans last found, by the identity of their skip-list text: a class that hands out one shared text is
    // found again without hashing it. Each entry holds its texts, so no other text can come to their address.
    struct TPlanHit {
        TClassRef Source;
        TClassRef Target;
        QString Mode;
        QString NoCompare;
        const TComparePlan* Plan = nullptr;
        bool Holds(TClassRef SC, TClassRef TC, const QString& AMode, const QString& ANoCompare) const {
            return Plan && Source == SC && Target == TC && NoCompare.constData() == ANoCompare.constData() &&
                   NoCompare.size() == ANoCompare.size() && Mode.size() == AMode.size() &&
                   (AMode.isEmpty() || Mode.constData() == AMode.constData() || Mode == AMode);
        }
    };
    // Pairs of slots by the class pair and the text's address.
    std::array<TPlanHit, 64> FPlanHits{};
    // Casts of the walk, each answered once per run of objects of one class (the engine lives on one thread).
    TTypeCast<TBaseList> FAsList;
    TTypeCast<TBasicObject> FAsBasic;
    TTypeCast<TTrigger> FAsTrigger;
    TTypeCast<TForeignKey> FAsForeignKey;
    // The rules of a referenced table's Owner and Name, source and target: made with the plans, cleared with them.
    std::optional<std::array<TNormFlags, 4>> FRefTableFlags;
    // Set while CompareSchemas walks the lists.
    std::optional<TRunFacts> FRun;
};

inline const TCompareEngine::TComparePlan& TCompareEngine::PlanFor(const TBasicObject* S, const TBasicObject* T,
                                                                   TClassRef SC, TClassRef TC, const QString& Mode,
                                                                   const QString& NoCompare) {
    const quint64 Mix = (quint64(quintptr(SC)) * 31 + quint64(quintptr(TC))) * 31 + quintptr(NoCompare.constData());
    static_assert(std::tuple_size_v<decltype(FPlanHits)> == 64, "a pair of slots is the top five bits of the hash");
    TPlanHit* Set = &FPlanHits[((Mix * 0x9E3779B97F4A7C15ull) >> 59) * 2];
    if (Set[0].Holds(SC, TC, Mode, NoCompare)) return *Set[0].Plan;
    if (Set[1].Holds(SC, TC, Mode, NoCompare)) return *Set[1].Plan;
    return FindPlan(S, T, SC, TC, Mode, NoCompare, Set);
}
