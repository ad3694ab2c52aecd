/*
 * Aligns two texts line by line through hashes, then narrows each changed pair of lines down to
 * word differences. Compare has to run first: it clears and refills the rows, word differences and
 * counts that the other methods read. Lines become 32-bit hashes under the ignore options, TDiff
 * matches the hashes, and CompareLineWords repeats the scheme on the words of a modified pair. The
 * display lines, graph bands and navigation steps all come from the resulting rows. FindCRLFDiff
 * works on the raw texts and only when no difference was counted.
 */
#include "widgets/editor/text_compare_engine.h"

#include "compare/line_diff.h"

#include <cmath>

namespace {

enum TQuote { qsNone, qsSingle, qsDouble, qsBracket };

// Folds A to Z only; accented and other letters keep their case, so they still differ under
// IgnoreCase.
QChar AsciiLower(QChar C) {
    return (C >= u'A' && C <= u'Z') ? QChar(C.unicode() + 32) : C;
}

QString AsciiLower(const QString& S) {
    QString R = S;
    for (QChar& C : R)
        C = AsciiLower(C);
    return R;
}

// Follows one quote level. Inside an open quote the other kinds have no effect, so the apostrophe
// in "it's" does not open a string, and only the matching closer returns to qsNone.
void StepQuote(TQuote& State, QChar C) {
    if (C == u'\'') {
        if (State == qsNone)
            State = qsSingle;
        else if (State == qsSingle)
            State = qsNone;
    } else if (C == u'"') {
        if (State == qsNone)
            State = qsDouble;
        else if (State == qsDouble)
            State = qsNone;
    } else if (C == u'[') {
        if (State == qsNone) State = qsBracket;
    } else if (C == u']') {
        if (State == qsBracket) State = qsNone;
    }
}

quint32 HashText(const QString& S) {
    return HashBuffer(0xFFFFFFFFu, S.utf16(), int(S.size() * 2));
}

// Round half to even.
int RoundEven(double V) {
    return int(std::nearbyint(V));
}

} // namespace

// Normalises and hashes in one pass. With IgnoreSpaces and IgnoreCase, the line A = 'B c' is
// hashed as a='b c': blanks outside the quotes go, the quoted one stays, and letters are folded
// inside quotes as well. Tabs follow IgnoreTabs wherever they stand.
quint32 TTextCompareEngine::LineHash(const QString& Value) const {
    // One buffer for all lines: the normalised copy is hashed, never kept.
    thread_local std::vector<char16_t> Buffer;
    Buffer.clear();
    Buffer.reserve(size_t(Value.size()));
    TQuote State = qsNone;
    for (QChar C : Value) {
        const char16_t U = C.unicode();
        if (U == u'\t') {
            if (!IgnoreTabs) Buffer.push_back(U);
        } else if (U == u' ') {
            if (State != qsNone || !IgnoreSpaces) Buffer.push_back(U);
        } else if (U == u'\'' || U == u'"' || U == u'[' || U == u']') {
            StepQuote(State, C);
            Buffer.push_back(U);
        } else {
            Buffer.push_back(IgnoreCase && U >= u'A' && U <= u'Z' ? char16_t(U + 32) : U);
        }
    }
    return HashBuffer(0xFFFFFFFFu, Buffer.data(), int(Buffer.size() * 2));
}

// Cuts a line at blanks, tabs, round brackets and commas, filling both lists in step so that one
// index serves a word's hash and its position. Quoted or square-bracketed text is not cut at
// blanks or commas, but tabs, line breaks and round brackets cut it too.
void TTextCompareEngine::ParseWordsToHash(const QString& Value, QList<quint32>& HashList,
                                          QList<TWordPos>& WordList) const {
    HashList.clear();
    WordList.clear();
    QString Buffer;
    int WordStart = 0;
    TQuote State = qsNone;
    // Closes the word that ends before Index. A buffer of nothing but blanks is kept and WordStart
    // stays put, so leading blanks fall into the range of the next word. For "a,b" the words are
    // {1,1} and {2,2}: the comma is hashed with the first, but its position opens the second.
    auto Flush = [&](int Index) {
        if (Buffer.trimmed().isEmpty()) return;
        WordList.append({WordStart + 1, Index - WordStart});
        HashList.append(HashText(Buffer));
        WordStart = Index;
        Buffer.clear();
    };
    const int Len = int(Value.size());
    for (int I = 0; I < Len; ++I) {
        const QChar C = Value.at(I);
        if (C == u'\t' || C == u'\n' || C == u'\r') {
            Flush(I);
        } else if (C == u' ') {
            if (State == qsNone && IgnoreSpaces) {
                Flush(I);
            } else {
                Buffer.append(C);
                if (State == qsNone) Flush(I);
            }
        } else if (C == u'\'' || C == u'"' || C == u'[' || C == u']') {
            StepQuote(State, C);
            Buffer.append(C);
        } else if (C == u'(' || C == u')') {
            // The bracket ends the word and belongs to its range.
            Buffer.append(C);
            // Index is one further than for the other separators, so "f(x)" gives {1,2} and {3,2}.
            Flush(I + 1);
        } else if (C == u',') {
            Buffer.append(C);
            if (State == qsNone) Flush(I);
        } else {
            Buffer.append(IgnoreCase ? AsciiLower(C) : C);
        }
    }
    Flush(Len);
}

// Finds the differing words of one line pair and stores them under display row Line. Neighbouring
// records of the same kind are joined into one TWordDiff. The result is false when no difference
// was stored, which lets Compare show the pair as equal.
bool TTextCompareEngine::CompareLineWords(QString Left, QString Right, int Line) {
    if (IgnoreCase) {
        Left = AsciiLower(Left);
        Right = AsciiLower(Right);
    }
    QList<quint32> H1, H2;
    QList<TWordPos> W1, W2;
    ParseWordsToHash(Left, H1, W1);
    ParseWordsToHash(Right, H2, W2);
    TDiff WordDiff;
    // The hashes are only viewed as int for TDiff; signed and unsigned types of one size may
    // alias, so no copy is needed.
    WordDiff.Execute(reinterpret_cast<const int*>(H1.constData()), reinterpret_cast<const int*>(H2.constData()),
                     int(H1.size()), int(H2.size()));
    bool Any = false;
    // The open run: its kind and the first word's start per side.
    TChangeKind RunKind = ckNone;
    int RunStartL = 0, RunStartR = 0;
    for (int R = 0; R < WordDiff.Count(); ++R) {
        const TCompareRec& Rec = WordDiff.Compares(R);
        if (Rec.Kind == ckNone) continue;
        // An added word exists only on the right and a deleted one only on the left, so the index
        // of the absent side is never used for a lookup.
        const bool UsesLeft = Rec.Kind != ckAdd, UsesRight = Rec.Kind != ckDelete;
        if ((UsesLeft && (Rec.oldIndex1 < 0 || Rec.oldIndex1 >= W1.size())) ||
            (UsesRight && (Rec.oldIndex2 < 0 || Rec.oldIndex2 >= W2.size())))
            continue;
        if (RunKind != Rec.Kind) {
            RunKind = Rec.Kind;
            RunStartL = UsesLeft ? W1.at(Rec.oldIndex1).Start : 0;
            RunStartR = UsesRight ? W2.at(Rec.oldIndex2).Start : 0;
        }
        const bool LastOfRun = R + 1 >= WordDiff.Count() || WordDiff.Compares(R + 1).Kind != Rec.Kind;
        if (!LastOfRun) continue;
        TWordDiff D;
        D.Line = Line;
        D.DiffType = qint8(Rec.Kind == ckAdd ? rkAdded : Rec.Kind == ckDelete ? rkDeleted : rkModified);
        // The range reaches from the first word of the run to the end of its last word. Words
        // {5,3} and {8,4} give start 5 and range 8 + 4 - 5 = 7. An unused side keeps its zeros.
        if (UsesLeft) {
            const TWordPos& W = W1.at(Rec.oldIndex1);
            D.StartPosL = RunStartL;
            D.RangeL = W.Start + W.Length - RunStartL;
        }
        if (UsesRight) {
            const TWordPos& W = W2.at(Rec.oldIndex2);
            D.StartPosR = RunStartR;
            D.RangeR = W.Start + W.Length - RunStartR;
        }
        FWordDiffs.push_back(D);
        RunKind = ckNone;
        Any = true;
    }
    return Any;
}

void TTextCompareEngine::Compare(const QStringList& Left, const QStringList& Right) {
    FRows.clear();
    FWordDiffs.clear();
    FDiffCount = 0;
    FFullRows = 0;
    const int N = int(Left.size()), M = int(Right.size());
    auto Append = [this](TRowKind Kind, int Number, int L, int R) { FRows.push_back({Kind, Number, L, R}); };
    // With one side empty every line of the other is a difference, so neither hashing nor TDiff is
    // needed, and row numbers equal line indexes.
    if (N > 0 && M == 0) {
        for (int I = 0; I < N; ++I)
            Append(rkDeleted, I, I, -1);
        FDiffCount = FFullRows = N;
        return;
    }
    if (N == 0 && M > 0) {
        for (int J = 0; J < M; ++J)
            Append(rkAdded, J, -1, J);
        FDiffCount = FFullRows = M;
        return;
    }
    std::vector<quint32> Hash1, Hash2;
    Hash1.reserve(size_t(N));
    Hash2.reserve(size_t(M));
    for (const QString& L : Left)
        Hash1.push_back(LineHash(L));
    for (const QString& R : Right)
        Hash2.push_back(LineHash(R));
    TDiff Diff;
    Diff.Execute(reinterpret_cast<const int*>(Hash1.data()), reinterpret_cast<const int*>(Hash2.data()), N, M);
    Hash1 = {};
    Hash2 = {};
    FRows.reserve(size_t(Diff.Count()));
    int Running = 0;
    // Running advances for hidden equal rows as well, so RowNumber still refers to the full
    // alignment when ShowOnlyDiffs leaves gaps.
    for (int R = 0; R < Diff.Count(); ++R, ++Running) {
        const TCompareRec& Rec = Diff.Compares(R);
        switch (Rec.Kind) {
        case ckNone:
            if (!ShowOnlyDiffs) Append(rkSame, Running, Rec.oldIndex1, Rec.oldIndex2);
            break;
        case ckAdd:
            Append(rkAdded, Running, -1, Rec.oldIndex2);
            ++FDiffCount;
            break;
        case ckDelete:
            Append(rkDeleted, Running, Rec.oldIndex1, -1);
            ++FDiffCount;
            break;
        case ckModify: {
            // The row is appended after the word compare, so the present size is the index it is
            // about to get. Word differences need that index, not Running, which is larger once
            // equal rows have been hidden.
            const int Shown = int(FRows.size());
            const bool Words = CompareLineWords(Left.at(Rec.oldIndex1), Right.at(Rec.oldIndex2), Shown);
            // Line hashes can differ where word hashes agree: one tab against two between the same
            // words matters to LineHash unless tabs are ignored, but not to the word split. Such a
            // pair is shown as equal, yet still counts as a difference and so keeps FindCRLFDiff
            // from running.
            Append(Words ? rkModified : rkSame, Running, Rec.oldIndex1, Rec.oldIndex2);
            ++FDiffCount;
            break;
        }
        }
    }
    FFullRows = Running;
}

QStringList TTextCompareEngine::SideLines(const QStringList& Text, bool LeftSide) const {
    QStringList Out;
    Out.reserve(qsizetype(FRows.size()));
    for (const TCompareRow& R : FRows) {
        const int Index = LeftSide ? R.LeftIndex : R.RightIndex;
        // Filler rows carry -1 and yield an empty line, which keeps both sides at the same number
        // of lines.
        Out.append(Index >= 0 && Index < Text.size() ? Text.at(Index) : QString());
    }
    return Out;
}

// Scales the rows to Height pixels in one of two ways: a band for each row while a row has at
// least one pixel, otherwise a band for each run of one kind. Bands overlap by a pixel to leave no
// gaps after rounding, so they are meant to be filled in the order returned.
std::vector<TGraphBand> TTextCompareEngine::GraphBands(int Height, int TopRow, int RowsInWindow,
                                                       const TGraphColors& Colors) const {
    std::vector<TGraphBand> Bands;
    const int Count = int(FRows.size());
    if (Count == 0 || Height <= 0) return Bands;
    const double S = double(Height) / Count;
    auto KindColor = [&Colors](TRowKind K) {
        switch (K) {
        case rkAdded:
            return Colors.LeftEmpty;
        case rkModified:
            return Colors.Different;
        case rkDeleted:
            return Colors.RightEmpty;
        default:
            return Colors.GraphColor;
        }
    };
    auto InWindow = [TopRow, RowsInWindow](int R) { return R + 1 >= TopRow && R + 1 <= TopRow + RowsInWindow; };
    if (S >= 1) {
        Bands.reserve(size_t(Count));
        for (int R = 0; R < Count; ++R) {
            const TRowKind K = FRows[size_t(R)].Kind;
            quint32 C = KindColor(K);
            if (InWindow(R)) C = K == rkSame ? Colors.Scroller : ColorMinus65(C);
            // With 50 rows on 100 pixels S is 2, and row index 3 covers pixels 6 up to but not
            // including 9.
            const int Top = RoundEven(R * S);
            Bands.push_back({Top, Top + RoundEven(S) + 1, C});
        }
        return Bands;
    }
    // Fewer pixels than rows: runs of one kind, one fill each.
    const int Skip = RoundEven(1 / S) - 1;
    int R = 0;
    while (R < Count) {
        const int Before = R;
        for (TRowKind K : {rkSame, rkAdded, rkModified, rkDeleted}) {
            const int First = R;
            while (R < Count && FRows[size_t(R)].Kind == K)
                ++R;
            if (R == First) continue;
            Bands.push_back({RoundEven(First * S), RoundEven(R * S) + 1, KindColor(K)});
            if (K != rkSame) R = std::min(Count, R + std::max(Skip, 0));
        }
        // Guarantees progress should a row's kind be none of the four tried above.
        if (R == Before) ++R;
    }
    const int Top = std::max(TopRow - 1, 0);
    // The window marker takes the shifted colour of the first difference inside the window, or the
    // plain Scroller colour if there is none. It is appended last so that it lies over the run
    // bands.
    quint32 C = Colors.Scroller;
    for (int W = Top; W < std::min(Top + RowsInWindow, Count); ++W)
        if (FRows[size_t(W)].Kind != rkSame) {
            C = ColorMinus65(KindColor(FRows[size_t(W)].Kind));
            break;
        }
    if (Top < Count) {
        const int Y = RoundEven(Top * S);
        Bands.push_back({Y, Y + RoundEven(S) + 1, C});
    }
    return Bands;
}

// A caret row takes precedence over LastDiffFound. The search starts one row past it, so standing
// on a difference moves on instead of finding the same row again; caret 7 starts at 8.
int TTextCompareEngine::NextDiffRow(int CaretRow, int LastDiffFound) const {
    const int Count = int(FRows.size());
    const int Start = CaretRow > 0 ? CaretRow + 1 : LastDiffFound + 1;
    if (Start > Count) return -1;
    for (int R = std::max(Start, 1); R <= Count; ++R)
        if (FRows[size_t(R - 1)].Kind != rkSame) return R;
    return 0;
}

// Mirrors NextDiffRow towards row 1: caret 7 starts at 6. A start above the row count, as after a
// compare with fewer rows, is pulled back to the last row.
int TTextCompareEngine::PrevDiffRow(int CaretRow, int LastDiffFound) const {
    const int Count = int(FRows.size());
    const int Start = CaretRow > 0 ? CaretRow - 1 : LastDiffFound > 0 ? LastDiffFound - 1 : Count - 1;
    if (Start < 1) return -1;
    for (int R = std::min(Start, Count); R >= 1; --R)
        if (FRows[size_t(R - 1)].Kind != rkSame) return R;
    return 0;
}

bool TTextCompareEngine::FindCRLFDiff(const QString& Left, const QString& Right, int RowCount,
                                      std::vector<int>& Marks) const {
    if (FDiffCount != 0 || AsciiLower(Left) == AsciiLower(Right)) return false;
    QString L = Left, R = Right;
    if (IgnoreSpaces) {
        L.remove(u' ');
        R.remove(u' ');
    }
    Marks.assign(size_t(std::max(RowCount, 0)), 0);
    auto Mark = [&Marks](int Line, int Value) {
        // Breaks beyond RowCount are ignored, so a short row count cannot write outside Marks.
        if (Line >= 0 && Line < int(Marks.size())) Marks[size_t(Line)] = Value;
    };
    const QChar CR = u'\r', LF = u'\n', Tab = u'\t';
    // Looks ahead without leaving the text; past the end it gives a null character, which matches
    // no line break.
    auto At = [](const QString& S, int I) { return I < S.size() ? S.at(I) : QChar(); };
    int I = 0, J = 0, Line = 0;
    while (I < L.size() && J < R.size()) {
        if (L.at(I) != R.at(J)) {
            if (L.at(I) == CR)
                Mark(Line, 2);
            else if (L.at(I) == LF)
                Mark(Line, 1);
            // A tab on one side only is stepped over to bring the texts back in line. That may
            // reach the end of a text, hence the check before the next characters are read.
            if (L.at(I) == Tab)
                ++I;
            else if (R.at(J) == Tab)
                ++J;
            if (I >= L.size() || J >= R.size()) break;
        }
        const QChar CL = L.at(I), CRt = R.at(J);
        if (CL == CR && CRt == CR) {
            // When both sides have CR LF, nothing is counted here; the next round meets LF with LF
            // and counts the line once.
            const bool LeftLF = At(L, I + 1) == LF, RightLF = At(R, J + 1) == LF;
            if (!LeftLF) {
                ++Line;
                if (RightLF) ++J;
            } else if (!RightLF) {
                ++Line;
                Mark(Line, 2);
                ++I;
            }
        } else if (CL == CR && CRt == LF) {
            if (At(L, I + 1) == LF) ++I;
            ++Line;
        } else if (CL == LF && CRt == LF) {
            ++Line;
        } else if (CL == LF && CRt == CR) {
            if (At(R, J + 1) == LF) ++J;
            ++Line;
        }
        ++I;
        ++J;
    }
    return true;
}
