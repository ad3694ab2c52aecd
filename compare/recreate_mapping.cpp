#include "compare/sync_engine_base.h"

#include "compare/line_diff.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/options/options.h"
#include "core/options/table_options.h"
#include "core/project/message_bus.h"

#include <QHash>
#include <algorithm>

namespace {

bool IsTimestamp(const TColumn* C) {
    return C->DataType().toLower() == u"timestamp";
}

// The code of one letter: 0 for vowels and everything that is no letter, -1 for H and W, which keep the code
// before them in force.
int SoundexCode(QChar Ch) {
    static const char Codes[] = "01230120022455012623010202";
    const char16_t U = Ch.toUpper().unicode();
    if (U < u'A' || U > u'Z') return 0;
    if (U == u'H' || U == u'W') return -1;
    return Codes[U - u'A'] - '0';
}

// American Soundex of Length characters: the first letter, then digit codes, padded with "0".
QString Soundex(const QString& Text, int Length) {
    if (Text.isEmpty() || Length <= 0) return QString();
    QString Result(Text.at(0).toUpper());
    int Previous = SoundexCode(Text.at(0));
    for (int I = 1; I < Text.size() && Result.size() < Length; ++I) {
        const int Code = SoundexCode(Text.at(I));
        if (Code > 0 && Code != Previous) Result += QChar(u'0' + Code);
        if (Code != -1) Previous = Code;
    }
    while (Result.size() < Length)
        Result += u'0';
    return Result.left(Length);
}

} // namespace

// The working state of one column mapping of a re-created table: which source columns receive old data, and the
// alerts about what changed on the way.
class TRecreateMapping {
public:
    TRecreateMapping(TMakeScriptEngine& Engine, TBaseTable* Src, TBaseTable* Tgt)
        : E(Engine), Table(Src->DisplayName()) {
        for (TPersistent* P : *Src->Columns())
            if (auto* C = As<TColumn>(P)) SrcCols.push_back(C);
        for (TPersistent* P : *Tgt->Columns())
            if (auto* C = As<TColumn>(P)) TgtCols.push_back(C);
    }

    void ByDifference();
    void ByNameAndPosition();

private:
    void Alert(TErrorState Level, const QString& Header, const QString& Text, bool Drop = false) {
        E.AddAlert(Level, Header, Text, -1, QString(), Drop);
    }
    void AlertDropping(const TColumn* Tgt) {
        Alert(esBad, QStringLiteral("Change of Name"),
              QStringLiteral("Recreating %1, DROPPING COLUMN \"%2\" and data may be lost.").arg(Table, Tgt->ColName),
              true);
    }
    void AlertIncompatible(const TColumn* Src, const char* Header, bool Drop) {
        Alert(esBad, QString::fromLatin1(Header),
              QStringLiteral("Recreating %1, \"%2\" has an incompatible data type that cannot be transferred from "
                             "the target.")
                  .arg(Table, Src->ColName),
              Drop);
    }
    void AlertDefaults() {
        if (DefaultMade)
            Alert(esWarning, QStringLiteral("No default value"),
                  QStringLiteral("Recreating %1, one or more columns is NOT NULL with no default value. To assist "
                                 "with scripting a default value has been created.")
                      .arg(Table));
    }
    bool ValidSrc(int I) const { return I >= 0 && I < int(SrcCols.size()); }
    bool ValidTgt(int J) const { return J >= 0 && J < int(TgtCols.size()); }

    void NewSourceColumn(int I);
    void NewSourceColumn(TColumn* C);
    void SameNameColumn(int I, int J);
    void RenamedColumn(int I, int J);
    bool MovedColumn(TChangeKind Kind, int I, int J);
    bool SimilarNames(int I, int J);
    bool CheckCopySize(const TColumn* S, const TColumn* T, bool Strict, bool Warn);
    // The copy puts the old NULLs into a NOT NULL column: the script fails there (the text the column test uses,
    // so a re-creation for another reason says it too, once).
    void CheckNotNull(const TColumn* S, const TColumn* T) {
        if (S->Nullable || !T->Nullable || S->Computed) return;
        Alert(esBad, QString(),
              QStringLiteral("Column %1 in %2 is now Not Null requiring a Table Create. Any NULL values from target "
                             "will fail.")
                  .arg(S->ColName, Table));
    }
    void Keep(TColumn* C) { C->Keep = !C->Computed && !IsTimestamp(C); }
    // A source column after position J carries Name.
    bool SourceAfterHolds(int J, const QString& Name) const {
        for (int K = J + 1; K < int(SrcCols.size()); ++K)
            if (SrcCols[size_t(K)]->ColName == Name) return true;
        return false;
    }

    TMakeScriptEngine& E;
    QString Table;
    std::vector<TColumn*> SrcCols, TgtCols, FinCols;
    std::vector<int> UsedTargets;
    bool DefaultMade = false;
};

void TRecreateMapping::NewSourceColumn(TColumn* C) {
    const TBaseTableOptions* T = E.Options() ? E.Options()->ReadTableOptions() : nullptr;
    if (C->Computed || IsTimestamp(C) || C->Nullable || !C->DefaultValue.isEmpty() ||
        (C->Identity && T && !T->IgnoreIdentitySettings())) {
        C->Keep = false;
        return;
    }
    C->Keep = E.GenerateColumnDefault(C);
    if (C->Keep) DefaultMade = true;
}

void TRecreateMapping::NewSourceColumn(int I) {
    if (ValidSrc(I)) NewSourceColumn(SrcCols[size_t(I)]);
}

bool TRecreateMapping::CheckCopySize(const TColumn* S, const TColumn* T, bool Strict, bool Warn) {
    auto IsMax = [this](const TColumn* C) { return E.UnboundedColumn(C); };
    if (S->RawSize() == T->RawSize() || (IsMax(S) && !IsMax(T))) return true;
    if (Strict && IsMax(T)) return false;
    if (Warn && (IsMax(T) || T->RawSize() >= S->RawSize()))
        Alert(esFatal, QStringLiteral("Change of size "),
              QStringLiteral("Recreating %1 will truncate data for column \"%2\". Data may be lost and/or the script "
                             "may fail.")
                  .arg(Table, S->ColName));
    return true;
}

bool TRecreateMapping::SimilarNames(int I, int J) {
    const TColumn* S = SrcCols[size_t(I)];
    const TColumn* T = TgtCols[size_t(J)];
    const int L = int(std::min(S->ColName.size(), T->ColName.size()));
    const bool Sounds = Soundex(S->ColName.left(L), L) == Soundex(T->ColName.left(L), L);
    if (Sounds)
        Alert(esWarning, QStringLiteral("Change of name"),
              QStringLiteral("Recreating %1, importing data from target column \"%2\" with similar name to source "
                             "\"%3\"")
                  .arg(Table, T->ColName, S->ColName));
    else if (S->ColPos == T->ColPos)
        Alert(esBad, QStringLiteral("Change of name"),
              QStringLiteral("Recreating %1, importing data from target column \"%2\" with different name to source "
                             "\"%3\"")
                  .arg(Table, T->ColName, S->ColName));
    return Sounds || S->ColPos == T->ColPos;
}

void TRecreateMapping::SameNameColumn(int I, int J) {
    if (!ValidSrc(I) || !ValidTgt(J)) return;
    TColumn* S = SrcCols[size_t(I)];
    TColumn* T = TgtCols[size_t(J)];
    if (S->Computed) {
        S->Keep = false;
        return;
    }
    if (E.ColumnTypesCompatible(S, T)) {
        FinCols.push_back(S);
        Keep(S);
        E.ColumnCopyExpression(S, T);
        CheckCopySize(S, T, false, true);
        CheckNotNull(S, T);
        return;
    }
    AlertIncompatible(S, "Change of type", false);
    AlertDropping(T);
    NewSourceColumn(I);
}

void TRecreateMapping::RenamedColumn(int I, int J) {
    if (!ValidSrc(I) || !ValidTgt(J)) return;
    TColumn* S = SrcCols[size_t(I)];
    TColumn* T = TgtCols[size_t(J)];
    if (E.ColumnTypesCompatible(S, T)) {
        if (CheckCopySize(S, T, true, true) && SimilarNames(I, J)) {
            FinCols.push_back(S);
            S->NonScriptState = 0;
            E.ColumnCopyExpression(S, T);
            CheckNotNull(S, T);
        } else {
            NewSourceColumn(I);
            AlertDropping(T);
        }
        return;
    }
    NewSourceColumn(I);
    AlertIncompatible(S, "Change of Name", true);
    if (!T->Computed) AlertDropping(T);
}

bool TRecreateMapping::MovedColumn(TChangeKind Kind, int I, int J) {
    if ((Kind == ckDelete || Kind == ckModify) && ValidSrc(I)) {
        const QString& Name = SrcCols[size_t(I)]->ColName;
        int V = -1;
        if (!ValidTgt(I) || TgtCols[size_t(I)]->ColName != Name)
            for (int K = 0; K < int(TgtCols.size()); ++K)
                if (TgtCols[size_t(K)]->ColName == Name) {
                    V = K;
                    break;
                }
        if (V >= 0) {
            if (Kind == ckModify && ValidTgt(J) && I >= J && !SourceAfterHolds(J, TgtCols[size_t(J)]->ColName) &&
                !TgtCols[size_t(J)]->Computed)
                AlertDropping(TgtCols[size_t(J)]);
            SameNameColumn(I, V);
            if (V != J) UsedTargets.push_back(V);
            return true;
        }
    }
    if (ValidTgt(J)) {
        const QString& Name = TgtCols[size_t(J)]->ColName;
        if (SourceAfterHolds(J, Name) && !(ValidSrc(J) && SrcCols[size_t(J)]->ColName == Name)) {
            NewSourceColumn(I);
            return true;
        }
    }
    return false;
}

void TRecreateMapping::ByDifference() {
    // Names become codes through a name-keyed table, so that equal codes always mean equal names.
    QHash<QString, int> Codes;
    auto Code = [&Codes](const TColumn* C) {
        const auto It = Codes.constFind(C->ColName);
        if (It != Codes.cend()) return It.value();
        const int New = int(Codes.size());
        Codes.insert(C->ColName, New);
        return New;
    };
    std::vector<int> SrcCodes, TgtCodes;
    for (const TColumn* C : SrcCols)
        SrcCodes.push_back(Code(C));
    for (const TColumn* C : TgtCols)
        TgtCodes.push_back(Code(C));

    TDiff Diff;
    Diff.Execute(SrcCodes.data(), TgtCodes.data(), int(SrcCodes.size()), int(TgtCodes.size()));
    for (int R = 0; R < Diff.Count(); ++R) {
        const TCompareRec& Rec = Diff.Compares(R);
        const int I = Rec.oldIndex1, J = Rec.oldIndex2;
        if (J >= I && std::find(UsedTargets.begin(), UsedTargets.end(), J) != UsedTargets.end()) {
            if (Rec.Kind == ckDelete || Rec.Kind == ckModify) NewSourceColumn(I);
            continue;
        }
        if (Rec.Kind == ckNone) {
            SameNameColumn(I, J);
            continue;
        }
        if (MovedColumn(Rec.Kind, I, J)) continue;
        switch (Rec.Kind) {
        case ckAdd:
            if (ValidTgt(J) && !TgtCols[size_t(J)]->Computed) AlertDropping(TgtCols[size_t(J)]);
            break;
        case ckDelete:
            NewSourceColumn(I);
            break;
        case ckModify:
            RenamedColumn(I, J);
            break;
        case ckNone:
            break;
        }
    }
    for (TColumn* C : FinCols)
        E.ColumnTransferable(C);
    AlertDefaults();
}

void TRecreateMapping::ByNameAndPosition() {
    auto TargetFor = [this](TColumn* S) {
        const QString Name = S->ColName.toLower();
        for (int J = 0; J < int(TgtCols.size()); ++J) {
            TColumn* T = TgtCols[size_t(J)];
            if (!T->Computed && T->ColName.toLower() == Name) return E.ColumnTypesCompatible(S, T) ? J : -2;
        }
        for (int J = 0; J < int(TgtCols.size()); ++J) {
            TColumn* T = TgtCols[size_t(J)];
            if (T->ColPos != S->ColPos) continue;
            const QString TName = T->ColName.toLower();
            if (std::any_of(SrcCols.begin(), SrcCols.end(),
                            [&TName](const TColumn* C) { return C->ColName.toLower() == TName; }))
                continue;
            return E.ColumnTypesCompatible(S, T) ? J : -1;
        }
        return -1;
    };
    size_t I = 0;
    while (I < SrcCols.size() && !TgtCols.empty()) {
        TColumn* S = SrcCols[I];
        const int J = TargetFor(S);
        if (J < 0) {
            S->NonScriptState = -J;
            ++I;
            continue;
        }
        TColumn* T = TgtCols[size_t(J)];
        FinCols.push_back(S);
        E.ColumnCopyExpression(S, T);
        CheckCopySize(S, T, false, true);
        CheckNotNull(S, T);
        SrcCols.erase(SrcCols.begin() + std::ptrdiff_t(I));
        TgtCols.erase(TgtCols.begin() + J);
    }

    auto ByPos = [](const TColumn* A, const TColumn* B) { return A->ColPos < B->ColPos; };
    std::stable_sort(SrcCols.begin(), SrcCols.end(), ByPos);
    std::stable_sort(TgtCols.begin(), TgtCols.end(), ByPos);
    size_t K = 0;
    while (K < SrcCols.size() && K < TgtCols.size()) {
        TColumn* S = SrcCols[K];
        TColumn* T = TgtCols[K];
        if (S->ColPos == T->ColPos && E.ColumnTypesCompatible(S, T) && S->RawSize() == T->RawSize()) {
            FinCols.push_back(S);
            S->NonScriptState = 0;
            E.ColumnCopyExpression(S, T);
            CheckNotNull(S, T);
            SrcCols.erase(SrcCols.begin() + std::ptrdiff_t(K));
            TgtCols.erase(TgtCols.begin() + std::ptrdiff_t(K));
        } else {
            ++K;
        }
    }

    for (const TColumn* S : SrcCols)
        if (S->NonScriptState == 2) AlertIncompatible(S, "Change of type", false);
    for (const TColumn* T : TgtCols)
        if (!T->Computed) AlertDropping(T);
    for (TColumn* C : FinCols) {
        Keep(C);
        E.ColumnTransferable(C);
    }
    for (TColumn* S : SrcCols)
        NewSourceColumn(S);
    AlertDefaults();
}

void TMakeScriptEngine::MapRecreateTable(TBaseObject* SrcTable, TBaseObject* TgtTable) {
    auto* S = As<TBaseTable>(SrcTable);
    auto* T = As<TBaseTable>(TgtTable);
    if (!S || !T) return;
    TRecreateMapping(*this, S, T).ByDifference();
}

void TMakeScriptEngine::ConfigRecreateTable(TBaseObject* SrcTable, TBaseObject* TgtTable) {
    auto* S = As<TBaseTable>(SrcTable);
    auto* T = As<TBaseTable>(TgtTable);
    if (!S || !T) return;
    try {
        TRecreateMapping(*this, S, T).ByNameAndPosition();
    } catch (const std::exception&) {
        PostError(QStringLiteral("ConfigRecreateTable"), std::current_exception(), teHidden);
    }
}
