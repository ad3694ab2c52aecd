#include "compare/line_diff.h"

#include <algorithm>
#include <array>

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

bool TDiff::Execute(const int* Ints1, const int* Ints2, int Count1, int Count2) {
    if (FExecuting) return false;
    TRunning Running(FExecuting);
    FCompareList.clear();
    FDiffStats = {};
    const int N = std::max(Count1, 0), M = std::max(Count2, 0);
    const int Max = N + M;
    const int Offset = Max + 1;
    // Furthest x reached on each diagonal k = x - y, one copy per edit distance for the walk back.
    std::vector<int> V(size_t(2 * Max + 3), 0);
    std::vector<std::vector<int>> Trace;
    int Found = -1;
    for (int D = 0; D <= Max && Found < 0; ++D) {
        Trace.push_back(V);
        for (int K = -D; K <= D; K += 2) {
            int X;
            // Take a deletion (a step along the first input) unless an addition reaches further: deletions first.
            if (K == -D || (K != D && V[size_t(Offset + K - 1)] < V[size_t(Offset + K + 1)]))
                X = V[size_t(Offset + K + 1)];
            else
                X = V[size_t(Offset + K - 1)] + 1;
            int Y = X - K;
            while (X < N && Y < M && Ints1[X] == Ints2[Y]) {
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
    // Walk back from the end, collecting the matched pairs.
    std::vector<std::pair<int, int>> Matches;
    int X = N, Y = M;
    for (int D = Found; D > 0; --D) {
        const std::vector<int>& Prev = Trace[size_t(D)];
        const int K = X - Y;
        int PrevK;
        if (K == -D || (K != D && Prev[size_t(Offset + K - 1)] < Prev[size_t(Offset + K + 1)]))
            PrevK = K + 1;
        else
            PrevK = K - 1;
        const int PrevX = Prev[size_t(Offset + PrevK)];
        const int PrevY = PrevX - PrevK;
        while (X > PrevX && Y > PrevY)
            Matches.emplace_back(--X, --Y);
        X = PrevX;
        Y = PrevY;
    }
    while (X > 0 && Y > 0)
        Matches.emplace_back(--X, --Y);
    std::reverse(Matches.begin(), Matches.end());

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
