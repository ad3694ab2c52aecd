#include "compare/line_diff.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

namespace {

const std::array<quint32, 256>& CrcTable() {
    static const std::array<quint32, 256> Table = [] {
        std::array<quint32, 256> T{};
        for (quint32 N = 0; N < 256; ++N) {
            quint32 C = N;
            for (int K = 0; K < 8; ++K)
                C = (C & 1) ? 0xEDB88320u ^ (C >> 1) : C >> 1;
            T[N] = C;
        }
        return T;
    }();
    return Table;
}

// Clears the running flag however the run ends.
struct TRunning {
    bool& Flag;
    explicit TRunning(bool& F) : Flag(F) { Flag = true; }
    ~TRunning() { Flag = false; }
};

} // namespace

quint32 HashBuffer(quint32 Crc, const void* Data, int Len) {
    if (!Data || Len <= 0) return Crc;
    const auto& Table = CrcTable();
    const auto* P = static_cast<const quint8*>(Data);
    for (int I = 0; I < Len; ++I)
        Crc = (Crc >> 8) ^ Table[(Crc ^ P[I]) & 0xFF];
    return Crc;
}

void TDiff::AddRecords(int Del1, int Del2, int Add1, int Add2) {
    // Deleted lines [Del1, Del2) of the first input stand where lines [Add1, Add2) of the second were added.
    while (Del1 < Del2 && Add1 < Add2) {
        FCompareList.push_back({ckModify, Del1++, Add1++});
        ++FDiffStats.modifies;
    }
    while (Del1 < Del2) {
        FCompareList.push_back({ckDelete, Del1++, -1});
        ++FDiffStats.deletes;
    }
    while (Add1 < Add2) {
        FCompareList.push_back({ckAdd, -1, Add1++});
        ++FDiffStats.adds;
    }
}

namespace {

using TMatches = std::vector<std::pair<int, int>>;

// Up to this many lines in a box the plain forward search with its walk back is used: its memory grows with the
// square of the edit distance, bounded here by a few megabytes, and it keeps the deletions-first choice on ties.
constexpr int SmallBox = 2048;

// The forward search keeping, per edit step, the diagonals reached so far; appends the matched pairs of the box.
void SmallDiff(const int* A, const int* B, int N, int M, int OffA, int OffB, TMatches& Out) {
    const int Max = N + M;
    const int Offset = Max + 1;
    std::vector<int> V(size_t(2 * Max + 3), 0);
    // Trace[D] holds V[-D .. D] as it was before step D.
    std::vector<std::vector<int>> Trace;
    int Found = -1;
    for (int D = 0; D <= Max && Found < 0; ++D) {
        Trace.emplace_back(V.begin() + (Offset - D - 1), V.begin() + (Offset + D + 2));
        for (int K = -D; K <= D; K += 2) {
            int X;
            // A deletion (a step along the first input) unless an addition reaches further: deletions first.
            if (K == -D || (K != D && V[size_t(Offset + K - 1)] < V[size_t(Offset + K + 1)]))
                X = V[size_t(Offset + K + 1)];
            else
                X = V[size_t(Offset + K - 1)] + 1;
            int Y = X - K;
            while (X < N && Y < M && A[X] == B[Y]) {
                ++X;
                ++Y;
            }
            V[size_t(Offset + K)] = X;
            if (X >= N && Y >= M) {
                Found = D;
                break;
            }
        }
    }
    TMatches Local;
    int X = N, Y = M;
    for (int D = Found; D > 0; --D) {
        const std::vector<int>& Prev = Trace[size_t(D)];
        auto At = [&Prev, D](int K) { return Prev[size_t(K + D + 1)]; };
        const int K = X - Y;
        const int PrevK = (K == -D || (K != D && At(K - 1) < At(K + 1))) ? K + 1 : K - 1;
        const int PrevX = At(PrevK);
        const int PrevY = PrevX - PrevK;
        while (X > PrevX && Y > PrevY)
            Local.emplace_back(--X, --Y);
        X = PrevX;
        Y = PrevY;
    }
    while (X > 0 && Y > 0)
        Local.emplace_back(--X, --Y);
    for (auto It = Local.rbegin(); It != Local.rend(); ++It)
        Out.emplace_back(It->first + OffA, It->second + OffB);
}

bool AnchorBox(const int* A, const int* B, int A0, int A1, int B0, int B1, TMatches& Out, std::vector<int>& V1,
               std::vector<int>& V2, int Depth);

// Cuts on unique lines nest at most this deep: a pattern that keeps leaving one large box (lines in reverse order)
// would otherwise recurse once per line.
constexpr int MaxAnchorDepth = 32;

// Past this many edit steps from each end the two-ended search gives up on a minimal script and halves the box:
// time stays near (lines x this) per level on texts that share little.
constexpr int MaxCost = 1024;

// Linear memory: a point of an optimal path is found by searching from both ends at once, and the two halves are
// solved on their own. Appends the matched pairs of A[A0, A1) and B[B0, B1) in order.
void BoxDiff(const int* A, const int* B, int A0, int A1, int B0, int B1, TMatches& Out, std::vector<int>& V1,
             std::vector<int>& V2, int Depth = 0) {
    // Common head and tail cost nothing and keep the searched box small.
    while (A0 < A1 && B0 < B1 && A[A0] == B[B0])
        Out.emplace_back(A0++, B0++);
    int Tail = 0;
    while (A0 < A1 - Tail && B0 < B1 - Tail && A[A1 - 1 - Tail] == B[B1 - 1 - Tail])
        ++Tail;
    const int TailA = A1 - Tail, TailB = B1 - Tail;
    auto EmitTail = [&] {
        for (int I = 0; I < Tail; ++I)
            Out.emplace_back(TailA + I, TailB + I);
    };
    const int N = TailA - A0, M = TailB - B0;
    if (N == 0 || M == 0) {
        EmitTail();
        return;
    }
    if (N + M <= SmallBox) {
        SmallDiff(A + A0, B + B0, N, M, A0, B0, Out);
        EmitTail();
        return;
    }
    // Lines unique to the box on both sides cut it further; a box that shares nothing is all changes.
    if (Depth < MaxAnchorDepth && AnchorBox(A, B, A0, TailA, B0, TailB, Out, V1, V2, Depth + 1)) {
        EmitTail();
        return;
    }
    const int* PA = A + A0;
    const int* PB = B + B0;
    const int MaxD = (N + M + 1) / 2;
    const int VOffset = MaxD;
    const int VLength = 2 * MaxD + 2;
    V1.assign(size_t(VLength), -1);
    V2.assign(size_t(VLength), -1);
    V1[size_t(VOffset + 1)] = 0;
    V2[size_t(VOffset + 1)] = 0;
    const int Delta = N - M;
    const bool Front = (Delta % 2) != 0;
    int K1Start = 0, K1End = 0, K2Start = 0, K2End = 0;
    int SplitX = -1, SplitY = -1;
    for (int D = 0; D < MaxD && SplitX < 0; ++D) {
        if (D > MaxCost) {
            SplitX = N / 2;
            SplitY = M / 2;
            break;
        }
        for (int K1 = -D + K1Start; K1 <= D - K1End; K1 += 2) {
            const int K1Off = VOffset + K1;
            int X1 = (K1 == -D || (K1 != D && V1[size_t(K1Off - 1)] < V1[size_t(K1Off + 1)]))
                         ? V1[size_t(K1Off + 1)]
                         : V1[size_t(K1Off - 1)] + 1;
            int Y1 = X1 - K1;
            while (X1 < N && Y1 < M && PA[X1] == PB[Y1]) {
                ++X1;
                ++Y1;
            }
            V1[size_t(K1Off)] = X1;
            if (X1 > N)
                K1End += 2;
            else if (Y1 > M)
                K1Start += 2;
            else if (Front) {
                const int K2Off = VOffset + Delta - K1;
                if (K2Off >= 0 && K2Off < VLength && V2[size_t(K2Off)] != -1 && X1 >= N - V2[size_t(K2Off)]) {
                    SplitX = X1;
                    SplitY = Y1;
                    break;
                }
            }
        }
        if (SplitX >= 0) break;
        for (int K2 = -D + K2Start; K2 <= D - K2End; K2 += 2) {
            const int K2Off = VOffset + K2;
            int X2 = (K2 == -D || (K2 != D && V2[size_t(K2Off - 1)] < V2[size_t(K2Off + 1)]))
                         ? V2[size_t(K2Off + 1)]
                         : V2[size_t(K2Off - 1)] + 1;
            int Y2 = X2 - K2;
            while (X2 < N && Y2 < M && PA[N - X2 - 1] == PB[M - Y2 - 1]) {
                ++X2;
                ++Y2;
            }
            V2[size_t(K2Off)] = X2;
            if (X2 > N)
                K2End += 2;
            else if (Y2 > M)
                K2Start += 2;
            else if (!Front) {
                const int K1Off = VOffset + Delta - K2;
                if (K1Off >= 0 && K1Off < VLength && V1[size_t(K1Off)] != -1) {
                    const int X1 = V1[size_t(K1Off)];
                    const int Y1 = VOffset + X1 - K1Off;
                    if (X1 >= N - X2) {
                        SplitX = X1;
                        SplitY = Y1;
                        break;
                    }
                }
            }
        }
    }
    if (SplitX >= 0) {
        BoxDiff(A, B, A0, A0 + SplitX, B0, B0 + SplitY, Out, V1, V2, Depth);
        BoxDiff(A, B, A0 + SplitX, TailA, B0 + SplitY, TailB, Out, V1, V2, Depth);
    }
    // No split point: nothing in common, all deleted and added.
    EmitTail();
}

// Lines that occur once on each side and keep their order on both (the longest rising run of them) cut mostly
// equal texts into small boxes; a moved block then shows as a deletion and an addition. False when the box has no
// such line but shares some line (left to the two-ended search); true when it was solved here.
bool AnchorBox(const int* A, const int* B, int A0, int A1, int B0, int B1, TMatches& Out, std::vector<int>& V1,
               std::vector<int>& V2, int Depth) {
    struct TSeen {
        int CountA = 0, CountB = 0, PosB = -1;
    };
    std::unordered_map<int, TSeen> Seen;
    Seen.reserve(size_t(A1 - A0 + B1 - B0));
    for (int I = A0; I < A1; ++I)
        ++Seen[A[I]].CountA;
    bool Shared = false;
    for (int J = B0; J < B1; ++J) {
        TSeen& S = Seen[B[J]];
        ++S.CountB;
        S.PosB = J;
        Shared = Shared || S.CountA > 0;
    }
    if (!Shared) return true;
    std::vector<std::pair<int, int>> Unique;
    for (int I = A0; I < A1; ++I) {
        const TSeen& S = Seen.find(A[I])->second;
        if (S.CountA == 1 && S.CountB == 1) Unique.emplace_back(I, S.PosB);
    }
    Seen = {};
    if (Unique.empty()) return false;
    // Patience: the longest run rising in B, by tails with back links.
    std::vector<int> Tails, Prev(Unique.size(), -1);
    for (int U = 0; U < int(Unique.size()); ++U) {
        const int PosB = Unique[size_t(U)].second;
        auto It = std::lower_bound(Tails.begin(), Tails.end(), PosB,
                                   [&Unique](int T, int P) { return Unique[size_t(T)].second < P; });
        if (It != Tails.begin()) Prev[size_t(U)] = *(It - 1);
        if (It == Tails.end())
            Tails.push_back(U);
        else
            *It = U;
    }
    std::vector<std::pair<int, int>> Anchors;
    for (int U = Tails.back(); U >= 0; U = Prev[size_t(U)])
        Anchors.push_back(Unique[size_t(U)]);
    std::reverse(Anchors.begin(), Anchors.end());
    Unique = {};
    int I = A0, J = B0;
    for (const auto& [AI, BJ] : Anchors) {
        BoxDiff(A, B, I, AI, J, BJ, Out, V1, V2, Depth);
        Out.emplace_back(AI, BJ);
        I = AI + 1;
        J = BJ + 1;
    }
    BoxDiff(A, B, I, A1, J, B1, Out, V1, V2, Depth);
    return true;
}

} // namespace

bool TDiff::Execute(const int* Ints1, const int* Ints2, int Count1, int Count2) {
    if (FExecuting) return false;
    TRunning Running(FExecuting);
    FCompareList.clear();
    FDiffStats = {};
    const int N = std::max(Count1, 0), M = std::max(Count2, 0);
    TMatches Matches;
    if (N + M <= SmallBox) {
        SmallDiff(Ints1, Ints2, N, M, 0, 0, Matches);
    } else {
        std::vector<int> V1, V2;
        BoxDiff(Ints1, Ints2, 0, N, 0, M, Matches, V1, V2);
    }

    FCompareList.reserve(size_t(std::max(N, M)));
    int I = 0, J = 0;
    for (const auto& [MI, MJ] : Matches) {
        AddRecords(I, MI, J, MJ);
        FCompareList.push_back({ckNone, MI, MJ});
        ++FDiffStats.matches;
        I = MI + 1;
        J = MJ + 1;
    }
    AddRecords(I, N, J, M);
    return true;
}

bool TDiff::ExecuteStrings(const QStringList* List1, const QStringList* List2, bool IgnoreCase) {
    if (FExecuting || !List1 || !List2) return false;
    auto Hashes = [IgnoreCase](const QStringList& L) {
        std::vector<int> H;
        H.reserve(size_t(L.size()));
        for (const QString& Line : L) {
            const QString S = IgnoreCase ? Line.toLower() : Line;
            H.push_back(int(HashBuffer(0xFFFFFFFFu, S.utf16(), int(S.size() * 2))));
        }
        return H;
    };
    const std::vector<int> H1 = Hashes(*List1), H2 = Hashes(*List2);
    Text1 = List1;
    Text2 = List2;
    return Execute(H1.data(), H2.data(), int(H1.size()), int(H2.size()));
}

void TDiff::BuildSideBySide(QStringList& Left, QStringList& Right, QList<quint32>* Tags) const {
    Left.clear();
    Right.clear();
    if (Tags) Tags->clear();
    auto Line = [](const QStringList* L, int Index) {
        return L && Index >= 0 && Index < L->size() ? L->at(Index) : QString();
    };
    for (const TCompareRec& R : FCompareList) {
        const bool HasLeft = R.Kind != ckAdd, HasRight = R.Kind != ckDelete;
        Left.append(HasLeft ? Line(Text1, R.oldIndex1) : QString());
        Right.append(HasRight ? Line(Text2, R.oldIndex2) : QString());
        if (Tags) {
            const quint32 Tag = R.Kind == ckAdd      ? DiffAddColor
                                : R.Kind == ckDelete ? DiffDeleteColor
                                : R.Kind == ckModify ? DiffModifyColor
                                                     : 0;
            Tags->append(Tag);
        }
    }
}
