/*
 * Compares one source object with one target object, property by property, and records the
 * differences in a tree of TCompareResult. CompareObjects asks for a plan that FindPlan builds for
 * the two classes, the mode and the list of excluded names, then walks the planned properties.
 * Values equal in raw form are passed over where the rules allow it; other texts go through
 * Normalise, which removes what the options tell it to ignore. Nested objects come back to
 * CompareObjects, and lists go to CompareColumns, CompareKeyList or CompareSubList. A false result
 * from any of these ends the walk at once and is handed up to the caller.
 */
#include "compare/compare_engine.h"

#include "core/base/shared_routines.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/definition.h"
#include "core/options/options.h"
#include "core/project/message_bus.h"
#include "core/settings/base_connection.h"
#include "core/settings/map_list.h"
#include "core/sql/def_convert.h"
#include "schema/mapper/data_map_list.h"
#include "schema/mapper/map_parser.h"
#include "schema/mapper/number_brackets.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_index.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace {

// A property name is listed when it occurs followed by a comma anywhere in the list.
bool Listed(const QString& List, const QString& Name) {
    // The text before the hit is not looked at, so "Name" is also found at the end of "ColName,".
    const qsizetype N = Name.size();
    for (qsizetype At = List.indexOf(Name); At >= 0; At = List.indexOf(Name, At + 1))
        if (At + N < List.size() && List.at(At + N) == u',') return true;
    return false;
}

// The closing comma belongs to the list: Listed would miss the last name without it. These
// properties hold SQL expressions, in which Normalise may drop the brackets or quotes around
// names.
const QString& ExpressionProps() {
    static const QString L = QStringLiteral("CheckClause,DefaultValue,ComputedValue,FilterDefinition,Reference,");
    return L;
}

// For these properties Normalise folds case by the name option instead of the value option.
const QString& NameProps() {
    static const QString L = QStringLiteral(
        "ColName,Name,Owner,DatabaseName,Column,ActionName,User,DefaultName,RuleName,RuleOwner,DefaultOwner,"
        "CollectionName,CollectionOwner,UDTOwner,ConstraintName,IndexName,KeyName,");
    return L;
}

// Widths known at each call, so that no library call is made for a few bytes.
bool SameBytes(const void* A, const void* B, quint8 Width) {
    switch (Width) {
    case 1:
        return std::memcmp(A, B, 1) == 0;
    case 2:
        return std::memcmp(A, B, 2) == 0;
    case 4:
        return std::memcmp(A, B, 4) == 0;
    default:
        return std::memcmp(A, B, Width) == 0;
    }
}

// The index of the bracket closing the one at Open, skipping quoted text; -1 when it is not closed.
qsizetype MatchingClose(const QString& S, qsizetype Open) {
    // Open has to stand on an opening bracket outside quoted text. For (a')'b) the bracket at 3 is
    // quoted and passed over, so the result is 6.
    int Depth = 0;
    bool Quoted = false;
    for (qsizetype I = Open; I < S.size(); ++I) {
        const QChar C = S.at(I);
        // A doubled quote inside a literal flips the state twice and so leaves it as it was.
        if (C == u'\'') Quoted = !Quoted;
        if (Quoted) continue;
        if (C == u'(')
            ++Depth;
        else if (C == u')' && --Depth == 0)
            return I;
    }
    return -1;
}

// Takes digits and dots with at least one digit. A sign does not pass, so (-1) keeps its brackets,
// where dropping them could join the minus to an operator in front.
bool IsLoneNumber(QStringView S) {
    if (S.isEmpty()) return false;
    bool Digit = false;
    for (QChar C : S) {
        if (C.isDigit())
            Digit = true;
        else if (C != u'.')
            return false;
    }
    return Digit;
}

// Accepts 'abc' and N'abc' as one literal. The text 'a'+'b' also begins and ends with a quote but
// is refused at its second quote.
bool IsLoneLiteral(QStringView S) {
    if (S.startsWith(u'N') || S.startsWith(u'n')) S = S.mid(1);
    if (S.size() < 2 || S.front() != u'\'' || S.back() != u'\'') return false;
    for (qsizetype I = 1; I + 1 < S.size(); ++I)
        if (S.at(I) == u'\'') {
            // A quote inside has to be doubled, as in 'it''s', and the pair is stepped over
            // together. The bound keeps the closing quote from being taken as the second half of
            // such a pair.
            if (I + 2 < S.size() && S.at(I + 1) == u'\'')
                ++I;
            else
                return false;
        }
    return true;
}

// Drops the brackets that carry no meaning: pairs around the whole text and around a lone number or quoted
// literal. Brackets that group operators stay, so (a+b)*c never equals a+(b*c).
QString WithoutRedundantBrackets(QString S) {
    S.remove(u'\r');
    S.remove(u'\n');
    // Peels a pair only when the first bracket closes at the very end: ((a+b)) becomes a+b, while
    // (a)+(b) stays, since its first bracket closes earlier.
    while (S.size() >= 2 && S.front() == u'(' && MatchingClose(S, 0) == S.size() - 1)
        S = S.mid(1, S.size() - 2);
    bool Changed = true;
    // Each pass removes one pair and starts again, because the positions found before no longer
    // hold. a+((1)) becomes a+(1) and then a+1. The text gets shorter with each change, so the
    // loop ends.
    while (Changed) {
        Changed = false;
        bool Quoted = false;
        for (qsizetype I = 0; I < S.size(); ++I) {
            if (S.at(I) == u'\'') Quoted = !Quoted;
            if (Quoted || S.at(I) != u'(') continue;
            const qsizetype Close = MatchingClose(S, I);
            // A bracket that is not closed ends the search with Changed still false, so the text
            // is returned as it stands.
            if (Close < 0) break;
            const QStringView Inner = QStringView(S).mid(I + 1, Close - I - 1);
            if (IsLoneNumber(Inner) || IsLoneLiteral(Inner)) {
                // The closing bracket goes first; removing the opening one would move Close by
                // one.
                S.remove(Close, 1);
                S.remove(I, 1);
                Changed = true;
                break;
            }
        }
    }
    return S;
}

} // namespace

// ValuesDiffer casts this number to TCvtType, so the values have to agree with that enumeration. A
// missing schema gives 0, like the kinds not listed.
int TCompareEngine::ConvertFromKind() const {
    if (!FSourceSchema) return 0;
    switch (FSourceSchema->SchemaType()) {
    case ltMySQL:
        return 1;
    case ltOracle:
        return 2;
    default:
        return 0;
    }
}

// Gathers what depends on the schemas as a whole, so that CompareObjects can take it from FRun
// during a run and need not work it out for each pair.
TCompareEngine::TRunFacts TCompareEngine::RunFactsNow() const {
    TRunFacts F;
    F.Log = LogResults();
    F.OracleTarget = FTargetSchema && FTargetSchema->SchemaType() == ltOracle;
    if (!FSourceSchema || !FTargetSchema) return F;
    const int S = FSourceSchema->SchemaLevel(), T = FTargetSchema->SchemaLevel();
    // A source of level 2005 against a target of level 2000 gives CvtTo2000, the reverse gives
    // CvtTo2005, and two equal levels give no mode. The texts are static because only their
    // address is kept in the facts.
    if (S > 2000 && T == 2000) {
        static const QString To2000 = QStringLiteral("CvtTo2000");
        F.EmptyListMode = &To2000;
    } else if (S == 2000 && T > 2000) {
        static const QString To2005 = QStringLiteral("CvtTo2005");
        F.EmptyListMode = &To2005;
    }
    // A negative OriginalSchemaLevel counts as not set, and the present source level is used
    // instead.
    F.ChecksWithoutMode = T == (FSourceSchema->OriginalSchemaLevel >= 0 ? FSourceSchema->OriginalSchemaLevel : S);
    return F;
}

// Returns a reference to ListName itself, to a text named by the facts or to a static empty one,
// so ListName has to live as long as the result is used.
const QString& TCompareEngine::CompareMode(const QString& ListName, const TRunFacts& Facts) {
    if (ListName.isEmpty()) return Facts.EmptyListMode ? *Facts.EmptyListMode : ListName;
    static constexpr QStringView CheckConstraints = u"CheckConstraints";
    // Without this mode Normalise skips its check clause forms, which ask for the list name
    // CheckConstraints. The sizes are compared first to turn most names away cheaply.
    if (Facts.ChecksWithoutMode && ListName.size() == CheckConstraints.size() && ListName == CheckConstraints) {
        static const QString None;
        return None;
    }
    return ListName;
}

// Works out once per property what Normalise would otherwise look up by name for each value.
TCompareEngine::TNormFlags TCompareEngine::NormFlagsOf(const QString& PropName, bool IsTarget) const {
    const TSchema* Side = IsTarget ? FTargetSchema : FSourceSchema;
    const QString& CachedOwners = IsTarget ? FTgtOwnerList : FSrcOwnerList;
    const QString& CachedGroups = IsTarget ? FTgtFileGroupList : FSrcFileGroupList;
    // The list kept in the engine comes first, and the schema is asked only when that one is
    // empty. With neither, the list is empty and the flag stays false.
    const QString OwnerList = !CachedOwners.isEmpty() || !Side ? CachedOwners : Side->OwnerNameList();
    const QString GroupList = !CachedGroups.isEmpty() || !Side ? CachedGroups : Side->FileGroupName();
    TNormFlags F;
    F.Special = PropName == u"DataType"        ? spDataType
                : PropName == u"DefaultValue"  ? spDefaultValue
                : PropName == u"ComputedValue" ? spComputedValue
                : PropName == u"CheckClause"   ? spCheckClause
                : PropName == u"Reference"     ? spReference
                : PropName == u"Definition"    ? spDefinition
                                               : spNone;
    F.NameProp = Listed(NameProps(), PropName);
    F.OwnerProp = Listed(OwnerList, PropName);
    F.ExpressionProp = Listed(ExpressionProps(), PropName);
    F.FileGroupProp = Listed(GroupList, PropName);
    return F;
}

// For callers that have only the property name; the flags are worked out at each call.
// CompareObjects goes straight to Normalise with the flags held in its plan.
QString TCompareEngine::NormaliseValue(const QString& Value, const QString& PropName, const QString& ListName,
                                       const TBasicObject* Obj, bool AIgnoreValueCase, bool AIgnoreNameCase,
                                       bool AIgnoreSpaces, bool AIgnoreSqBracket, bool AIgnoreTabs, bool AIgnoreCRLF,
                                       bool IsTarget) const {
    return Normalise(Value, ListName, Obj, NormFlagsOf(PropName, IsTarget), AIgnoreValueCase, AIgnoreNameCase,
                     AIgnoreSpaces, AIgnoreSqBracket, AIgnoreTabs, AIgnoreCRLF, IsTarget);
}

// Brings a value into the form in which the two sides are compared. The order of steps counts:
// mapping sees the text before blanks or brackets are dropped, the expression forms work on the
// reduced text unless noted, and case is folded last so that it also covers what the earlier steps
// put in.
QString TCompareEngine::Normalise(const QString& Value, const QString& ListName, const TBasicObject* Obj,
                                  const TNormFlags& Flags, bool AIgnoreValueCase, bool AIgnoreNameCase,
                                  bool AIgnoreSpaces, bool AIgnoreSqBracket, bool AIgnoreTabs, bool AIgnoreCRLF,
                                  bool IsTarget) const {
    if (Value.isEmpty()) return QString();
    // The kind of the target decides for both sides, since source and target texts have to go
    // through the same rules to be comparable. SQL Server stands in when there is no target
    // schema.
    const TLoadType Kind = FTargetSchema ? FTargetSchema->SchemaType() : ltSQLServer;

    // Both type names become empty, so varchar against nvarchar counts as equal when string types
    // are ignored.
    if (Flags.Special == spDataType)
        if (const TBaseTableOptions* T = TableOptionsOf(); T && T->Ignore_Str_Types())
            if (Value.compare(u"varchar", Qt::CaseInsensitive) == 0 ||
                Value.compare(u"nvarchar", Qt::CaseInsensitive) == 0)
                return QString();

    QString V = Value;
    // Quotes go before the owner lookup below, which therefore gets the bare name.
    if (Kind == ltOracle) V.remove(u'"');
    if (FMappingActive && Flags.OwnerProp) {
        V = FMapList->MappedValue(V, AIgnoreNameCase);
    } else if (Kind == ltOracle && !IsTarget && Flags.FileGroupProp) {
        // Only source values are replaced, by what MapTablespaces stored. An empty mapped value
        // leaves the object's own tablespace in force.
        if (Obj && !Obj->MappedTablespace.isEmpty()) V = Obj->MappedTablespace;
    }
    // A tab becomes a blank and is not removed, so words stay apart: a tab between a and b equals
    // a blank there. If blanks are ignored too, it disappears below.
    if (AIgnoreTabs) V.replace(u'\t', u' ');
    if (AIgnoreCRLF) {
        // Only the line feed leaves a blank, so a Windows line end and a lone line feed both turn
        // into one blank.
        V.replace(u'\n', u' ');
        V.remove(u'\r');
    }
    // Kept because computed columns are rebuilt further down from the text that still has its
    // blanks and brackets.
    const QString AfterWhiteSpace = V;

    QString Result;
    const bool Expression = AIgnoreSqBracket && Flags.ExpressionProp;
    if (AIgnoreTabs || AIgnoreSpaces || AIgnoreCRLF || Expression) {
        // At most three entries are used: the blank with two square brackets, or the blank with a
        // double quote and a carriage return.
        char16_t Drop[4] = {};
        int DropCount = 0;
        if (AIgnoreSpaces) Drop[DropCount++] = u' ';
        if (Expression && Kind == ltSQLServer) {
            Drop[DropCount++] = u'[';
            Drop[DropCount++] = u']';
        } else if (Expression && Kind == ltOracle) {
            Drop[DropCount++] = u'"';
        }
        // For Oracle the carriage return is dropped whenever this branch is entered, even if line
        // breaks are not ignored.
        if (Kind == ltOracle) Drop[DropCount++] = u'\r';
        auto Dropped = [&](QChar C) {
            for (int I = 0; I < DropCount; ++I)
                if (C.unicode() == Drop[I]) return true;
            return false;
        };
        // Most values hold nothing to drop: they are kept as they are, unshared work avoided.
        if (std::none_of(V.cbegin(), V.cend(), Dropped)) {
            Result = V;
        } else {
            Result.reserve(V.size());
            bool Quoted = false;
            for (QChar C : std::as_const(V)) {
                const bool Drops = Dropped(C);
                // Text in quotes is kept whole: with blanks and brackets to drop, a [b] 'c d'
                // becomes ab'c d'. A double quote that is itself to be dropped opens no quoted
                // text, as it would otherwise shield what follows.
                if ((C == u'\'' || C == u'"') && !Drops) Quoted = !Quoted;
                if (Quoted || !Drops) Result += C;
            }
        }
    } else {
        Result = V;
    }

    const bool Source = !IsTarget;
    // The expression forms; the cheap tests of the property come before the class tests.
    const TSpecialProp Sp = Flags.Special;
    const bool DefaultOrComputed = Sp == spDefaultValue || Sp == spComputedValue;
    // With this option only the last parts of the synonym's reference are compared, so a differing
    // database in front does not count.
    if (Sp == spReference && ListName == u"Synonyms" && As<TSQLSvrCompareOptions>(CompareOptionsOf()) &&
        CompareOptionsOf()->IgnoreDatabaseNameInSynonyms()) {
        Result = LastTwoNameParts(Result);
    } else if (Sp == spCheckClause && ListName == u"CheckConstraints" && As<TSQL2000Constraint>(Obj)) {
        Result = StripAndWrapNumberBrackets(Result, true);
    } else if (Sp == spCheckClause && ListName == u"CheckConstraints" && As<TConstraint>(Obj)) {
        Result = StripNumberBrackets(Result, true);
    } else if (DefaultOrComputed && Source && ListName == u"CvtTo2000" && As<TSQL2005Column>(Obj) &&
               (Sp == spComputedValue || !Result.startsWith(u'['))) {
        Result = StripAndWrapNumberBrackets(Result, true);
    } else if (DefaultOrComputed && Source && ListName == u"CvtTo2005" && As<TSQL2000Column>(Obj) &&
               !Result.startsWith(u'[')) {
        QString Out;
        Result = AddNumberBrackets(Result, false, false, Out, false);
    } else if (Sp == spComputedValue && (As<TSQL2005Column>(Obj) || As<TSQLAzureColumn>(Obj))) {
        // Starts again from the text saved before characters were dropped, so Result's reduced
        // form is discarded here.
        Result = StripNumberBrackets(AfterWhiteSpace, true);
    }
    return LowerCaseIf(Result, Flags.NameProp ? AIgnoreNameCase : AIgnoreValueCase);
}

// Used for default and computed values, where the same expression may be written in different
// ways. The texts arrive already normalised and are taken by value because the function mapping
// may rewrite them.
bool TCompareEngine::ValuesDiffer(QString SourceText, QString TargetText) {
    if (FMappingActive && FSourceSchema && FSourceSchema->FuncMapList &&
        (!SourceText.isEmpty() || !TargetText.isEmpty())) {
        TDataMapList* Map = FSourceSchema->FuncMapList;
        const QStringList Schemas =
            As<TBaseSchema>(FSourceSchema) ? As<TBaseSchema>(FSourceSchema)->GetSchemaList() : QStringList();
        // Both texts are converted from the kind of the source schema, the target text included,
        // so that mapped functions meet in one spelling. The case option is applied again to the
        // converted text.
        const auto From = TCvtType(ConvertFromKind());
        SourceText =
            LowerCaseIf(FMapParser->ConvertForMap(SourceText, From, false, Map->MapNames(), &Schemas), IgnoreValueCase);
        TargetText =
            LowerCaseIf(FMapParser->ConvertForMap(TargetText, From, false, Map->MapNames(), &Schemas), IgnoreValueCase);
    }
    // The cheap test settles the equal texts; brackets are worked on only when it fails. (0)
    // against ((0)) both come down to 0 and count as equal.
    if (SourceText == TargetText) return false;
    return WithoutRedundantBrackets(SourceText) != WithoutRedundantBrackets(TargetText);
}

bool TCompareEngine::IsTableRecreate(const QString& ItemName, const QString& ValueSource,
                                     const QString& ValueTarget) const {
    // Applies when the source connection is SQL Server; with no connection the answer is false.
    // int against timestamp gives true, int against bigint false.
    if (!FSourceCon || FSourceCon->LoadType() != ltSQLServer) return false;
    if (ItemName != u"DataType" && ItemName != u"BaseType") return false;
    // Only a change from or to timestamp: an empty type is no timestamp.
    return ValueSource.compare(u"timestamp", Qt::CaseInsensitive) == 0 ||
           ValueTarget.compare(u"timestamp", Qt::CaseInsensitive) == 0;
}

// Called through Differs, so it looks at a source object only once one of its properties has been
// found different.
void TCompareEngine::ConversionAlerts(const TBasicObject* Source) {
    auto Counted = [this](int& Counter, const QString& From, const QString& To, const char* One, const char* Many) {
        // Counts 0 to 9 give ten single alerts, count 10 gives one summary, and later changes add
        // to the counter without an alert.
        if (Counter < 10)
            AddSourceAlert(QString::fromLatin1(One).arg(From, To));
        else if (Counter == 10)
            AddSourceAlert(QString::fromLatin1(Many).arg(From, To));
        ++Counter;
    };
    if (const auto* Col = As<TColumn>(Source)) {
        // A prefix is enough, so an original varchar(20) that now reads varchar is not reported as
        // converted.
        if (!Col->OrgDataType.isEmpty() && !Col->OrgDataType.startsWith(Col->DataType()))
            Counted(DataTypeChangeWarns, Col->OrgDataType, Col->DataType(),
                    "Data Type %1 was converted to %2 during object conversion",
                    "Many Data Types such as %1 to %2 have been converted");
        if (!Col->OrgDefaultValue.isEmpty() && Col->OrgDefaultValue != Col->DefaultValue)
            Counted(DefaultChangeWarns, Col->OrgDefaultValue, Col->DefaultValue,
                    "Default %1 was converted to %2 during object conversion",
                    "Many Defaults such as %1 to %2 have been converted");
    }
    // The counter is raised with the first alert, so further renamed objects add none while it
    // stays above 0.
    if (Source->NameFixed && FConverted && HasFixedName == 0) {
        ++HasFixedName;
        AddSourceAlert(QStringLiteral("Source Object Name changed. Server rules limit the object name size."));
    }
}

const TCompareEngine::TComparePlan& TCompareEngine::FindPlan(const TBasicObject* S, const TBasicObject* /*T*/,
                                                             TClassRef SC, TClassRef TC, const QString& Mode,
                                                             const QString& NoCompare, TPlanHit* Set) {
    // Only a shared text is kept: one made for this call alone never comes again at its address.
    auto Remember = [&](const TComparePlan& Plan) -> const TComparePlan& {
        if (!NoCompare.isDetached()) {
            // The newest hit moves to the front and the former first one to the second place; an
            // older second one is lost. The entry holds the plan's address, so FPlans has to keep
            // its plans in place while Set is in use.
            Set[1] = std::move(Set[0]);
            Set[0] = {SC, TC, Mode, NoCompare, &Plan};
        }
        return Plan;
    };
    // A stored plan keeps the answers that the options and the schema lists gave when it was
    // built. A later change to them has no effect on plans already in FPlans.
    auto& ForClasses = FPlans[TPlanKey{SC, TC, Mode}];
    const auto Found = ForClasses.find(NoCompare);
    if (Found != ForClasses.end()) return Remember(Found->second);
    TComparePlan Plan;
    Plan.SourceIsColumn = As<TColumn>(S) != nullptr;
    const bool SameClass = SC == TC;
    const bool ConversionMode = Mode.startsWith(u"CvtTo");
    const std::vector<TPropInfo>& PS = SC->Props();
    const std::vector<TPropInfo>& PT = TC->Props();
    // Properties are matched by position, and a position counts only when name and kind agree.
    // Where the lists of two classes run apart, the positions that disagree are not compared.
    for (size_t I = 0; I < PS.size() && I < PT.size(); ++I) {
        const TPropInfo& P = PS[I];
        const TPropInfo& Q = PT[I];
        if (!P.Stored() || !Q.Stored() || P.Kind() != Q.Kind() || P.Name().compare(Q.Name(), Qt::CaseInsensitive) != 0)
            continue;
        // The excluded names are written with a blank in front and a comma behind, so " ColName,"
        // does not exclude Name.
        if (NoCompare.contains(u' ' + P.Name() + u',')) continue;
        if (FOptions && !FOptions->AllowCompare(P.Name(), Q.Name(), Mode)) continue;
        TPropPlan Prop{int(I), NormFlagsOf(P.Name(), false), NormFlagsOf(Q.Name(), true)};
        const TNormFlags &A = Prop.Src, &B = Prop.Tgt;
        // These three properties reach forms in Normalise that depend on the class of the object
        // or on a conversion mode. Equal raw texts could therefore end up different, and SameRules
        // holds only for one class outside such a mode.
        const bool ClassRule =
            A.Special == spDefaultValue || A.Special == spComputedValue || A.Special == spCheckClause;
        Prop.SameRules = A.NameProp == B.NameProp && A.OwnerProp == B.OwnerProp &&
                         A.ExpressionProp == B.ExpressionProp && (!ClassRule || (SameClass && !ConversionMode));
        // Both sides read in place: equal ordinal bytes are equal values (one encoding per type); equal texts are
        // equal only under the same rules (the loop asks the tablespace's).
        // Floats stay with the general path: their bytes and their equality differ for zeros and NaN.
        if (P.MemberAt() && Q.MemberAt()) {
            const TPropKind K = P.Kind();
            const bool Ordinal = K == TPropKind::Integer || K == TPropKind::Int64 || K == TPropKind::Boolean ||
                                 K == TPropKind::Enumeration;
            const bool Text = K == TPropKind::Text && A.Special != spDefinition && Prop.SameRules;
            // Ordinals have to have the same width on both sides, or their bytes could not be laid
            // against each other. Properties that fail the test keep a null SourceAt and take the
            // general path.
            if (Text || (Ordinal && P.ValueSize() == Q.ValueSize() && P.ValueSize() <= 8)) {
                // Zero marks a text, which the loop then reads as QString; any other value is the
                // number of bytes to compare.
                Prop.Bytes = Text ? 0 : quint8(P.ValueSize());
                Prop.SourceAt = P.MemberAt();
                Prop.TargetAt = Q.MemberAt();
            }
        }
        // The first object property counts twice and later ones once, so three of them give 4.
        // CompareObjects uses the number as the size to reserve for its result groups.
        if (P.Kind() == TPropKind::Object) Plan.Groups += Plan.Groups == 0 ? 2 : 1;
        Plan.Props.push_back(Prop);
    }
    return Remember(ForClasses.emplace(NoCompare, std::move(Plan)).first->second);
}

// The outcome is written to Result; the return value only says whether comparing may go on. False
// comes from a closing program or a nested compare that stopped, and for an exception the answer
// of Failed is returned.
bool TCompareEngine::CompareObjects(TCompareResult* Result, const QString& ListName) {
    try {
        // Live is filled only outside a run. It has to be a local of the whole function, because
        // Facts refers to it until the end.
        const TRunFacts Live = FRun ? TRunFacts{} : RunFactsNow();
        const TRunFacts& Facts = FRun ? *FRun : Live;
        const QString& Mode = CompareMode(ListName, Facts);
        TBasicObject* S = Result->Source;
        TBasicObject* T = Result->Target;
        // An object present only in the source is marked deleted, one only in the target added,
        // and both are selected. When neither exists, Result stays untouched.
        if (!S || !T) {
            if (S || T) {
                Result->Status = S ? osDeleted : osAdded;
                Result->WriteSelected(true);
            }
            return true;
        }
        const QString NoCompare = S->NoCompareList();
        const TClassRef SC = S->ClassType(), TC = T->ClassType();
        const std::vector<TPropInfo>& PS = SC->Props();
        const std::vector<TPropInfo>& PT = TC->Props();
        const TComparePlan& ClassPlan = PlanFor(S, T, SC, TC, Mode, NoCompare);
        // What Differs reads and writes, in one place: its closure is made for every pair, mostly unused.
        struct TPairState {
            bool Changed = false, RecreateFlag = false;
            const bool Log, SourceIsColumn;
            QString LastList;
        } Pair{false, false, Facts.Log, ClassPlan.SourceIsColumn, QString()};
        bool &Changed = Pair.Changed, &RecreateFlag = Pair.RecreateFlag;
        QString& LastList = Pair.LastList;
        const bool Log = Pair.Log, SourceIsColumn = Pair.SourceIsColumn;

        // The new result hangs in a group of its own below Result and points back to it; the
        // caller still has to set its sides.
        auto NewSubResult = [Result]() {
            auto* Group = new TCompareResultGroup;
            Result->Properties()->Add(Group);
            auto* R = new TCompareResult;
            R->ResultParent = Result;
            Group->Results()->Add(R);
            return R;
        };
        // Common end for property differences: it marks the pair as changed, logs, and adds the
        // name with a closing comma to ModFieldsList.
        auto Differs = [this, &Pair, Result, S](const TPropInfo& P, const TPropInfo& Q, const QString& Vs,
                                                const QString& Vt) {
            Pair.Changed = true;
            if (Pair.Log) SaveLogData(&P, &Q, Pair.LastList, Vs, Vt);
            Result->ModFieldsList += P.Name() + u',';
            // Once set the flag stays, so one change from or to timestamp is enough however many
            // columns' properties follow.
            if (!Pair.RecreateFlag && Pair.SourceIsColumn) Pair.RecreateFlag = IsTableRecreate(P.Name(), Vs, Vt);
            ConversionAlerts(S);
        };
        // Equal raw texts stay equal when both sides go through the same rules (see TPropPlan::SameRules) and no
        // source-only tablespace applies.
        const bool OracleTarget = Facts.OracleTarget;
        auto SameRules = [OracleTarget](const TPropPlan& Plan) {
            return Plan.SameRules && !(OracleTarget && Plan.Src.FileGroupProp);
        };
        // Norm reads its flags through this pointer, so it has to be set to the plan of the
        // property before Norm is called.
        const TPropPlan* Current = nullptr;
        auto Norm = [&](const QString& V, const QString& M, const TBasicObject* Obj, bool Tgt) {
            return Normalise(V, M, Obj, Tgt ? Current->Tgt : Current->Src, IgnoreValueCase, IgnoreNameCase,
                             IgnoreSpaces, IgnoreSqBracket, IgnoreTabs, IgnoreCRLF, Tgt);
        };

        // Asked once per object: its properties take no time worth stopping within, nested lists ask again.
        if (ProgramClosing()) return false;
        // Both sides read as compared while their properties are: set once, as nothing runs between two
        // properties and no nested compare meets this pair's own objects.
        S->IsComparing = T->IsComparing = true;
        // The destructor clears the marks on each way out, including the early returns below and
        // exceptions.
        struct TReset {
            TBasicObject *A, *B;
            ~TReset() { A->IsComparing = B->IsComparing = false; }
        } Reset{S, T};
        for (const TPropPlan& Plan : ClassPlan.Props) {
            // Equality here settles the property at once. Inequality settles nothing for texts,
            // since Abc and abc may still be equal after Normalise, so those go on to the switch.
            if (Plan.SourceAt) {
                const char* VS = static_cast<const char*>(Plan.SourceAt(S));
                const char* VT = static_cast<const char*>(Plan.TargetAt(T));
                if (Plan.Bytes
                        ? SameBytes(VS, VT, Plan.Bytes)
                        : SameChars(*reinterpret_cast<const QString*>(VS), *reinterpret_cast<const QString*>(VT)) &&
                              SameRules(Plan))
                    continue;
            }
            Current = &Plan;
            const TPropInfo& P = PS[size_t(Plan.Index)];
            const TPropInfo& Q = PT[size_t(Plan.Index)];
            const QString& Name = P.Name();

            switch (P.Kind()) {
            case TPropKind::Object: {
                TPersistent* Vs = P.GetObject(S);
                TPersistent* Vt = Q.GetObject(T);
                if (!Vs && !Vt) break;
                // One block for the groups of all the pair's lists.
                if (Result->Properties()->Count() == 0) Result->Properties()->Reserve(ClassPlan.Groups);
                auto* SL = FAsList(Vs);
                auto* TL = FAsList(Vt);
                // With one side missing, the whole nested part is recorded as added or deleted:
                // the compare below gets a null on that side and marks what it finds.
                if (!Vs || !Vt) {
                    TCompareResult* R = NewSubResult();
                    if (SL || TL) {
                        LastList = Name;
                        if (!CompareSubList(SL, TL, Changed, R)) return false;
                    } else if (As<TBasicObject>(Vs ? Vs : Vt)) {
                        (Vs ? R->Source : R->Target) = As<TBasicObject>(Vs ? Vs : Vt);
                        if (!CompareObjects(R, Mode)) return false;
                        Changed = true;
                        if (Log) SaveLogData(&P, &Q, LastList, QString(), QString());
                    }
                    break;
                }
                if (SL && TL) {
                    LastList = Name;
                    const QString& LN = SL->ListName;
                    static constexpr QStringView Columns = u"Columns", Indexes = u"Indexes",
                                                 Constraints = u"Constraints", Checks = u"CheckConstraints",
                                                 ForeignKeys = u"Foreign Keys";
                    // The name of the source list chooses the way of comparing. Columns stand
                    // apart because their order matters as well as their content.
                    if (LN == Columns) {
                        bool PositionDiffers = false, NameDiffers = false, HasColumnDiff = false;
                        if (!CompareColumns(SL, TL, PositionDiffers, NameDiffers, RecreateFlag, HasColumnDiff, Result))
                            return false;
                        // An order difference counts as a change when column order is to be
                        // preserved or the names differ too. With the same names it is first noted
                        // as osColOrderDiffers, which the end of the walk replaces by osModified
                        // if anything has changed.
                        if (PositionDiffers) {
                            if (const TBaseTableOptions* TO = TableOptionsOf(); TO && TO->PreserveColumnOrder())
                                Changed = true;
                            if (NameDiffers)
                                Changed = true;
                            else
                                Result->Status = osColOrderDiffers;
                            if (auto* Table = As<TBaseColumnObject>(S)) {
                                Table->MustRecreate = RecreateFlag;
                                // HasColDiff is kept once it is set, while MustRecreate is
                                // overwritten with the present state.
                                if (!Table->HasColDiff) Table->HasColDiff = HasColumnDiff;
                            }
                            if (!Result->ColumnModified) Result->ColumnModified = Changed;
                        }
                        break;
                    }
                    bool* Flag = &Result->SubPropertyModified;
                    // A local flag, so that a change in this list can be told from changes found
                    // in earlier properties.
                    bool SubChanged = false;
                    bool Ok;
                    if (LN == Indexes || LN == Constraints || LN == Checks || LN == ForeignKeys) {
                        Flag = LN == Indexes       ? &Result->IndexModified
                               : LN == Constraints ? &Result->ConstraintModified
                               : LN == Checks      ? &Result->CheckConstraintModified
                                                   : &Result->FKModified;
                        Ok = CompareKeyList(SL, TL, LN, SubChanged, Result);
                    } else {
                        Ok = CompareSubList(SL, TL, SubChanged, Result);
                    }
                    if (!Ok) return false;
                    // The pair's flag and Changed are set together. A further list under the same
                    // flag finds it set and is not logged again.
                    if (SubChanged && !*Flag) {
                        Changed = *Flag = true;
                        if (Log) SaveLogData(&P, &Q, LN, QString(), QString());
                    }
                    break;
                }
                auto* BS = As<TBasicObject>(Vs);
                auto* BT = As<TBasicObject>(Vt);
                if (!BS || !BT) break;
                TCompareResult* R = NewSubResult();
                R->Source = BS;
                R->Target = BT;
                // An inactive object counts as missing: active only in the source means deleted,
                // only in the target added. Two inactive objects are left without a comparison.
                const bool SA = BS->ReadActive(), TA = BT->ReadActive();
                if (SA && TA) {
                    if (!CompareObjects(R, Mode)) return false;
                    if (R->Status != osSame) {
                        Changed = true;
                        Result->ModFieldsList += Name + u',';
                    }
                } else if (SA || TA) {
                    Changed = true;
                    R->Status = SA ? osDeleted : osAdded;
                }
                if (Changed && Log) SaveLogData(&P, &Q, LastList, QString(), QString());
                break;
            }
            case TPropKind::Text: {
                if (Plan.Src.Special == spDefinition) {
                    const auto* DS = As<TBaseDefinition>(S);
                    const auto* DT = As<TBaseDefinition>(T);
                    // Definitions are compared only when the source has HasExtDef set and both
                    // sides are definition objects; otherwise the property is passed over.
                    if (!DS || !DS->HasExtDef || !DT) break;
                    // The mapped definition is preferred on both sides, and the plain text serves
                    // when there is none.
                    const QString Ts = DS->MappedDef().isEmpty() ? DS->Definition : DS->MappedDef();
                    const QString Tt = DT->MappedDef().isEmpty() ? DT->Definition : DT->MappedDef();
                    Result->DefinitionModified = FSrcDefConvert->CompareConvert(Ts, Tt);
                    if (!Changed) {
                        Changed = Result->DefinitionModified;
                        if (Changed && Log) SaveLogData(&P, &Q, LastList, Ts, Tt);
                    }
                    break;
                }
                // The buffers have to outlive RawS and RawT, which may refer to them when TextOf
                // has to build the text.
                QString BufS, BufT;
                const QString& RawS = P.TextOf(S, BufS);
                const QString& RawT = Q.TextOf(T, BufT);
                // Repeats the raw shortcut for texts that could not be read in place.
                if (SameChars(RawS, RawT) && SameRules(Plan)) break;
                const QString Vs = Norm(RawS, Mode, S, false);
                const QString Vt = Norm(RawT, Mode, T, true);
                // Defaults and computed values may differ in redundant brackets and still be
                // equal; other texts have to agree exactly once normalised.
                const bool Differ = Plan.Src.Special == spDefaultValue || Plan.Src.Special == spComputedValue
                                        ? ValuesDiffer(Vs, Vt)
                                        : Vs != Vt;
                if (Differ) Differs(P, Q, Vs, Vt);
                break;
            }
            case TPropKind::StringList: {
                // Joined into one text, so the line break option applies to lists too: with it
                // set, the lines a and b equal the single line "a b". The order of the lines
                // counts.
                const QString Vs = Norm(P.Get(S).toStringList().join(QStringLiteral("\r\n")), Mode, S, false);
                const QString Vt = Norm(Q.Get(T).toStringList().join(QStringLiteral("\r\n")), Mode, T, true);
                if (Vs != Vt) Differs(P, Q, Vs, Vt);
                break;
            }
            case TPropKind::Integer:
            case TPropKind::Int64:
                if (P.GetOrd(S) != Q.GetOrd(T)) Differs(P, Q, QString(), QString());
                break;
            case TPropKind::Boolean:
            case TPropKind::Enumeration: {
                const qint64 A = P.GetOrd(S), B = Q.GetOrd(T);
                if (A != B)
                    Differs(P, Q, A == 1 ? QStringLiteral("true") : QStringLiteral("false"),
                            B == 1 ? QStringLiteral("true") : QStringLiteral("false"));
                break;
            }
            case TPropKind::Float:
                // An exact comparison without tolerance: 0.0 equals -0.0, and NaN differs even
                // from NaN.
                if (P.GetFloat(S) != Q.GetFloat(T)) Differs(P, Q, QString(), QString());
                break;
            case TPropKind::Variant: {
                bool Differ = false;
                QString Ts, Tt;
                // Caught here, so one value that cannot be read marks this property as different
                // and the remaining properties are still compared.
                try {
                    const QVariant A = P.Get(S), B = Q.Get(T);
                    // Two strings are normalised first. Other values have to agree in type as
                    // well, so the number 1 as int differs from 1 as a 64-bit integer.
                    if (A.typeId() == QMetaType::QString && B.typeId() == QMetaType::QString) {
                        Ts = Norm(A.toString(), LastList, S, false);
                        Tt = Norm(B.toString(), LastList, T, true);
                        Differ = Ts != Tt;
                    } else {
                        Differ = A.typeId() != B.typeId() || A != B;
                    }
                } catch (...) {
                    // a value that cannot be read is no proof of equality
                    Differ = true;
                    AddSourceAlert(QStringLiteral("Comparing %1 failed on %2 (%3): it is shown as different.")
                                       .arg(S->DisplayName(), Name, ExceptionText(std::current_exception())));
                }
                if (Differ) Differs(P, Q, Ts, Tt);
                break;
            }
            case TPropKind::IntList:
                // Compared element by element, so the same numbers in another order count as a
                // difference.
                if (P.Get(S).value<QList<qint32>>() != Q.Get(T).value<QList<qint32>>())
                    Differs(P, Q, QString(), QString());
                break;
            case TPropKind::Other:
                // Of the remaining types only byte arrays are compared; a property of another type
                // does not mark a difference.
                if (P.Meta().metaType().id() == QMetaType::QByteArray &&
                    P.Get(S).toByteArray() != Q.Get(T).toByteArray())
                    Differs(P, Q, QString(), QString());
                break;
            // Set properties are left out of the comparison on purpose of this branch alone: a
            // difference in them does not change the status.
            case TPropKind::Set:
                break;
            }
        }
        // Comes after the walk, so osModified replaces an osColOrderDiffers set on the way. A pair
        // that differs in column order alone keeps that status and is not selected.
        if (Changed) Result->Status = osModified;
        Result->WriteSelected(Changed);
        // For a column that has not changed, and for other objects, ForceTableRecreate keeps the
        // value it had.
        if (SourceIsColumn && Changed) Result->ForceTableRecreate = RecreateFlag;
        return true;
    } catch (const std::exception&) {
        return Failed(std::current_exception());
    }
}
