#include "compare/ora_depend_extract.h"

#include <QStringView>

namespace {

bool Consumed(TProcessedMode p) {
    return p == pmFunction || p == pmContinue || p == pmTable;
}

} // namespace

TOraDependencyExtract::TOraDependencyExtract(TCvtType CvtFrom) : TDependencyExtract(CvtFrom) {
    // The base constructor bound the inherited table; this class dispatches through its own.
    BindTable(&OracleTable());
}

const TDependencyExtract::TTable& TOraDependencyExtract::OracleTable() {
    static const TTable table = [] {
        using T = TOraDependencyExtract;
        TTable t;
        FillStandardTable(t);
        // Added after the inherited keywords: one already bound ("under") keeps its entry.
        t.Add({"body"}, &TDependencyExtract::IgnoreToken);
        t.Add({"is"}, &TDependencyExtract::AsMode);
        t.Add({"object"}, static_cast<THandler>(&T::ObjectMode));
        t.Add({"type"}, static_cast<THandler>(&T::TypeMode));
        t.Add({"under"}, &TDependencyExtract::UnderMode);
        t.Add({"function"}, &TDependencyExtract::CreateFunctionMode);
        t.Add({"trigger"}, &TDependencyExtract::TriggerMode);
        t.Add({"view"}, &TDependencyExtract::ViewMode);
        t.Add({"listagg"}, static_cast<THandler>(&T::ListAggMode));
        // CAST(MULTISET(SELECT ...) AS t): the bracket holds a query, no call's arguments.
        t.Add({"multiset"}, &TDependencyExtract::IgnoreToken);
        t.Sort();
        return t;
    }();
    return table;
}

bool TOraDependencyExtract::LoadReservedWords() {
    const bool created = TDependencyExtract::LoadReservedWords();
    if (created) BindTable(&OracleTable());
    return created;
}

void TOraDependencyExtract::UnderMode(QStringView, TProcessedMode&) {}

void TOraDependencyExtract::TypeMode(QStringView, TProcessedMode& Processed) {
    TMarkGuard push(*this, mkType, cmTable);
    TypeBody(false, Processed);
}

void TOraDependencyExtract::ListAggMode(QStringView, TProcessedMode& Processed) {
    for (int part = 0; part < 2 && !FEOF; ++part) {
        if (part == 1) {
            NextWord();
            if (!DependText::Is(FTok.Text, u"within")) break;
            NextWord(); // GROUP
        }
        NextWord();
        if (!FTok.Is(u'(')) break;
        for (int depth = 1; depth > 0 && !FEOF;) {
            NextWord();
            if (FTok.Is(u'('))
                ++depth;
            else if (FTok.Is(u')'))
                --depth;
        }
    }
    SetTokenEmpty();
    Processed = pmContinue;
}

void TOraDependencyExtract::ObjectMode(QStringView, TProcessedMode& Processed) {
    TypeBody(true, Processed);
}

void TOraDependencyExtract::TypeBody(bool attributes, TProcessedMode& Processed) {
    Processed = pmCheck;
    TNameThenType n(FScratch);
    for (;;) {
        Read(n.Name, Processed);
        if (EndFlagged) {
            if (PopNestedBracket()) {
            } else if (FEOF) {
                break;
            } else {
                AddDataType(n.Type.View());
            }
            EndFlagged = false;
            continue;
        }
        if (Processed == pmBreak) {
            AddDataType(n.Type.View());
            break;
        }
        if (Consumed(Processed)) {
            if (FTok.Is(u'(')) {
                Push(mkOpen);
                Processed = pmContinue;
            } else {
                n.Name.Assign(FTok);
                Processed = pmCheck;
            }
            continue;
        }
        if (attributes && FTok.Word() == wOracleAttribute) {
            n.Name.Clear();
            n.Type.Clear();
            n.NameMore = false;
        } else if (attributes && FTok.Is(u',')) {
            AddDataType(n.Type.View());
            n.Restart();
        } else if (!attributes && (FTok.Word() == wAs || FTok.Word() == wIs || FTok.Word() == wUnder)) {
            // UNDER introduces the supertype: the keyword is no part of its name.
        } else if (FTok.Is(u'.')) {
            n.Dot(FTok);
        } else {
            n.Word(FTok);
        }
    }
    SetTokenEmpty();
    Processed = pmTable;
}
