#include "compare/script_steps.h"

#include "compare/depend_sorter.h"
#include "core/base/big_buffer.h"
#include "core/base/slot_pool.h"
#include "core/model/base_object.h"
#include "core/model/permission.h"

#include <QMetaEnum>
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <deque>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

const std::vector<std::vector<TDescription>>& PhaseActions() {
    static const std::vector<std::vector<TDescription>> Table = {
        /*  0 */ {tdStopDDLTrigger, tdDropSecPolicy, tdEarlyDropRole},
        /*  1 */ {tdCreateRole},
        /*  2 */ {tdAlterAuth},
        /*  3 */ {tdAlterCommon, tdAlterDBChangeTrack},
        /*  4 */ {tdDropDDLTrigger, tdDropAllProps},
        /*  5 */ {tdDropProperty, tdReallyDropProperty},
        /*  6 */ {tdDropPerm},
        /*  7 */ {tdDropAllTriggers},
        /*  8 */ {tdDropAllIndexes},
        /*  9 */ {tdDropAllFKs},
        /* 10 */ {tdDropSecXMLIndex},
        /* 11 */ {tdDropXMLIndex},
        /* 12 */ {tdDropViewSecIndex},
        /* 13 */ {tdSearchListOff},
        /* 14 */ {tdDropFullTextVIndex, tdDropFullTextIndex},
        /* 15 */ {tdDropFullTextIndexCol},
        /* 16 */ {tdDropRefFK},
        /* 17 */ {tdDropViewIndex, tdDropTblChange},
        /* 18 */ {},
        /* 19 */ {tdDropConstraint},
        /* 20 */ {tdUnbindDefault, tdDropDefault},
        /* 21 */ {tdUnbindRule},
        /* 22 */ {tdUnBindUDT},
        /* 23 */ {tdDropSpatialIndex, tdDropIndex, tdDropPK},
        /* 24 */ {tdDropViewTrigger, tdDropTrigger},
        /* 25 */ {tdDropSchemaBoundView, tdDropView, tdDropTmpView},
        /* 26 */ {},
        /* 27 */ {tdDropDependObject},
        /* 28 */ {tdDropRule},
        /* 29 */ {},
        /* 30 */ {},
        /* 31 */
        {tdDropSequence, tdDropComputedColumn, tdAlterDownUDT, tdDropRefreshView, tdStopIndexVer, tdDropTableItem,
         tdDropTable, tdDropUDT, tdDropSPLItem, tdDropSBFunc, tdDropObject, tdDropColumn, tdDropObjectItem},
        /* 32 */ {tdDropService},
        /* 33 */ {tdDropContract, tdDropQueue},
        /* 34 */ {tdDropMessageType, tdDropAssembly, tdDropPackBody},
        /* 35 */ {tdDropCatalog, tdDropPackage},
        /* 36 */ {tdDisableTrigger},
        /* 37 */ {tdFixColsForDropSchemaCol},
        /* 38 */ {tdDropSchemaCollection},
        /* 39 */ {tdSetFileStream},
        /* 40 */ {tdCreateSchema, tdCreateSpecialSchema, tdRecreateTableNoEnc},
        /* 41 */ {tdCreateAssembly, tdAlterAssembly, tdCreateCMK, tdCreateCEK},
        /* 42 */ {tdCreatePartition},
        /* 43 */ {tdCreateSchemaCollection},
        /* 44 */ {tdCreateMessageType},
        /* 45 */ {tdRetColsForDropCollect},
        /* 46 */
        {tdCreateSequence,
         tdCreateUDTObject,
         tdCreateEarlyArchiveObject,
         tdRecreateTable,
         tdCreateColumn,
         tdAlterColumn,
         tdUpdateTableCreates,
         tdAlterTableItem,
         tdAlterTableItemEx,
         tdAlterAutoInc,
         tdAlterCharset,
         tdAlterCollat,
         tdAlterAllThree,
         tdCreateTablePK,
         tdCreateTableItem,
         tdAlterObjectItem,
         tdAlterOraConstraint,
         tdCreateObjectItem,
         tdCreatePackage,
         tdCreatePackBody,
         tdAlterDefObject,
         tdCreateObject,
         tdCreateQueue,
         tdCreateService,
         tdCreateConstraints,
         tdCreateView,
         tdCreateSPLItem,
         tdAlterObject,
         tdAlterDefView,
         tdAlterUDTObject,
         tdUpdateTableDrops,
         tdCreateSchemaBoundView,
         tdCreateAllIndexes,
         tdCreateXMLIndex,
         tdCreatePXMLIndex,
         tdCreateSecXMLIndex,
         tdCreateSecSecXMLIndex,
         tdStartIndexVer},
        /* 47 */ {tdCreateArchiveObject},
        /* 48 */ {tdCreateTrigger, tdCreateViewTrigger, tdCreateTriggers},
        /* 49 */ {tdCreateRefFK, tdNoCheckCreateRefFK},
        /* 50 */ {tdCreateChecks},
        /* 51 */ {tdCreateRule},
        /* 52 */ {tdAlterRoleMember},
        /* 53 */ {tdDropCEK, tdDropCMK, tdAlterUpUDT},
        /* 54 */ {tdCreateDefault, tdBindDefault, tdBindRule, tdReBind},
        /* 55 */ {tdCreateViewIndex, tdCreateSecViewIndex},
        /* 56 */ {tdCreateExtProps, tdAlterExtProp, tdCreateExtProp},
        /* 57 */ {tdCreatePerms, tdCreateSecPolicy, tdAlterPerm, tdCreatePerm, tdCreateAuth},
        /* 58 */ {tdEnableTrigger},
        /* 59 */ {tdCreateCatalog, tdAlterCatalog},
        /* 60 */ {tdCreateFullTextIndex, tdAlterFullTextIndex},
        /* 61 */ {tdCreateFullTextIndexCol},
        /* 62 */ {tdDropConstraintLater, tdDropPartitionLater},
        /* 63 */ {tdDropPartitionFLater},
        /* 64 */ {tdDropRole},
        /* 65 */ {tdDropSchemaCollectionLater},
        /* 66 */ {tdDropSchema},
        /* 67 */ {tdDropUser},
        /* 68 */ {tdStartDDLTrigger},
    };
    return Table;
}

struct TPhaseTable {
    std::array<TDescriptionSet, PhaseCount> Sets;
    std::array<int, DescriptionCount> PhaseOf;
    TPhaseTable() {
        PhaseOf.fill(-1);
        const auto& Actions = PhaseActions();
        for (int Phase = 0; Phase < PhaseCount; ++Phase)
            for (TDescription Action : Actions[size_t(Phase)]) {
                Sets[size_t(Phase)].set(size_t(Action));
                if (PhaseOf[size_t(Action)] < 0) PhaseOf[size_t(Action)] = Phase;
            }
    }
};

const TPhaseTable& Phases() {
    static const TPhaseTable Table;
    return Table;
}

QString NameOf(const TBasicObject* Obj) {
    const auto* Named = dynamic_cast<const TBaseObject*>(Obj);
    return Named ? Named->DisplayName() : QString();
}

QString SideName(const TBasicObject* Item, const TBaseObject* Table) {
    if (dynamic_cast<const TBaseObject*>(Item)) return NameOf(Item);
    return Table ? Table->DisplayName() : QString();
}

int CompareOrdinal(int A, int B) {
    return A < B ? -1 : (A > B ? 1 : 0);
}

int SortByDrop(const TPersistent* Item1, const TPersistent* Item2) {
    const auto* A = static_cast<const TDependItem*>(Item1);
    const auto* B = static_cast<const TDependItem*>(Item2);
    const int R = CompareOrdinal(A->DropAction, B->DropAction);
    return R ? R : CompareOrdinal(A->ID, B->ID);
}

int SortByCreate(const TPersistent* Item1, const TPersistent* Item2) {
    const auto* A = static_cast<const TDependItem*>(Item1);
    const auto* B = static_cast<const TDependItem*>(Item2);
    const int R = CompareOrdinal(A->CreateAction, B->CreateAction);
    return R ? R : CompareOrdinal(A->ID, B->ID);
}

TBaseObject* AsOwner(TBasicObject* Obj) {
    return dynamic_cast<TBaseObject*>(Obj);
}

} // namespace

QString DescriptionToText(TDescription Action) {
    static const TDescriptionSet Named = [] {
        TDescriptionSet S;
        for (int I = tdNone; I <= tdTrigger; ++I)
            S.set(size_t(I));
        for (TDescription D : {tdStopDDLTrigger,
                               tdDropAllProps,
                               tdDropProperty,
                               tdDropPerm,
                               tdDropXMLIndex,
                               tdDropFullTextIndex,
                               tdDropRefFK,
                               tdDropSchemaBoundView,
                               tdDropConstraint,
                               tdUnbindDefault,
                               tdDropDefault,
                               tdUnBindUDT,
                               tdDropComputedColumn,
                               tdAlterDownUDT,
                               tdDropView,
                               tdDropRule,
                               tdDropIndex,
                               tdDropPK,
                               tdDropTrigger,
                               tdDropTableItem,
                               tdDropTable,
                               tdDropUDT,
                               tdDropObject,
                               tdDropColumn,
                               tdCreateUDTObject,
                               tdRecreateTable,
                               tdCreateColumn,
                               tdAlterColumn,
                               tdUpdateTableCreates,
                               tdAlterTableItem,
                               tdCreateTableItem,
                               tdAlterDefObject,
                               tdCreateObject,
                               tdCreateConstraints,
                               tdAlterObject,
                               tdAlterUDTObject,
                               tdCreateTrigger,
                               tdCreateViewTrigger,
                               tdCreateRefFK,
                               tdCreateTriggers,
                               tdCreateChecks,
                               tdUpdateTableDrops,
                               tdAlterUpUDT,
                               tdBindRule,
                               tdCreateSchemaBoundView,
                               tdCreateExtProps,
                               tdCreatePerms,
                               tdAlterExtProp,
                               tdAlterPerm,
                               tdReBind,
                               tdCreateFullTextIndex,
                               tdCreateExtProp,
                               tdCreatePerm,
                               tdStartDDLTrigger})
            S.set(size_t(D));
        return S;
    }();
    if (int(Action) < 0 || int(Action) >= DescriptionCount || !Named.test(size_t(Action)))
        return QString::number(int(Action));
    if (Action == tdDropPK) return QStringLiteral("tdDropPk");
    return QString::fromLatin1(QMetaEnum::fromType<TDescription>().valueToKey(Action));
}

ZELVO_SLOT_ALLOCATED(TDependItem)

QString TDependItem::SourceName() const {
    return SideName(SrcDepend, SrcTable);
}

QString TDependItem::TargetName() const {
    return SideName(TgtDepend, TgtTable);
}

TDepender::TDepender() {
    FHasStopDDLTrigger = false;
    FRemovedStartDDL = false;
    FCvtTo = ctSqlSvr;
    WriteIsMemType(0);
}

TDepender::~TDepender() = default;

void TDepender::UseAlertList(TAlertList* Value) {
    if (Value) FAlerts = Value;
}

// A step is found under each object it names, which never changes once queued; the actions may, so every hit is
// checked on the step itself. A look-up by no object at all scans the queue.
struct TDepender::TStepIndex {
    const TBaseList* List = nullptr;
    int Count = -1;
    const TPersistent* Last = nullptr;
    // Per object its newest entry, in open-addressed tables (a power of two, at most three quarters full) of
    // eight-byte slots: the top half of the key's hash, which also places it, and its newest entry. Growing needs no
    // key. Entries chain to the older ones of their object. A table holds the keys of one region of memory (a
    // megabyte): a model's objects are made in the order they are read, each beside the last, and the engine queues
    // them in much that order, so a run of filings stays in a few small tables in the cache, where one table of every
    // key, past the cache, would be written at random in main memory. Two small tables stand before them: keys filed
    // since the last flush (a look-up of a step just queued, and its filing, end there), and a filter of the filed
    // keys that answers "not queued" for nearly every new object, its word found from the key alone. The tables then
    // take the filed keys in batches, each probe fetched ahead, so that the reaches of keys queued in no such order
    // overlap.
    struct TSlot {
        quint32 Tag = 0;
        // The entry's number plus one; 0 for a free slot.
        quint32 Entry = 0;
    };
    struct TEntry {
        const void* Key;
        TDependItem* Step;
        int Older;
    };
    static constexpr int RegionBits = 20;
    static constexpr int FirstRegionBits = 4;
    struct TRegion {
        // The region's number plus one; 0 for a free place in the directory.
        quint64 Number = 0;
        TSlot* Slots = nullptr;
        quint32 Used = 0;
        int Bits = 0;
        size_t SlotCount() const { return size_t(1) << Bits; }
        size_t HomeOf(quint32 Tag) const { return Tag >> (32 - Bits); }
    };
    // The regions' tables, cut from chunks of the heap that double from 64 KB (a short queue takes no large block)
    // and past a megabyte from the pools' large blocks, zeroed, faulted in ahead and in huge pages, so that tables
    // reached at random do not miss the address cache at nearly every reach. A table a region outgrew is kept for the
    // next one of its size; the chunks stay until the index is cleared.
    // Tables of a large block's size or half of it take a large block, zeroed and faulted in ahead: mapping a fresh
    // one was up to a tenth of queuing 100,000 steps.
    static TBigBuffer ZeroedTable(size_t Bytes) {
        return Bytes >= LargeBlockBytes / 2 && Bytes <= LargeBlockBytes ? TakeLargeBlock() : TBigBuffer::Zeroed(Bytes);
    }
    struct TTables {
        static constexpr size_t FirstChunkBytes = size_t(64) << 10;
        std::vector<TBigBuffer> Chunks;
        char* Next = nullptr;
        char* End = nullptr;
        std::array<TSlot*, 32> Free{};
        size_t HeapChunks = 0;
        // Zeroed memory holds free slots (an aggregate's objects begin with the memory).
        TSlot* Take(int Bits) {
            const size_t Bytes = sizeof(TSlot) << Bits;
            if (TSlot* T = Free[size_t(Bits)]) {
                Free[size_t(Bits)] = *reinterpret_cast<TSlot**>(T);
                std::memset(static_cast<void*>(T), 0, Bytes);
                return T;
            }
            if (Bytes > LargeBlockBytes / 2) {
                Chunks.push_back(ZeroedTable(Bytes));
                return reinterpret_cast<TSlot*>(Chunks.back().Data());
            }
            if (size_t(End - Next) < Bytes) {
                const size_t Chunk = std::min(std::max(FirstChunkBytes << HeapChunks, Bytes), LargeBlockBytes);
                Chunks.push_back(Chunk < LargeBlockBytes ? TBigBuffer::Zeroed(Chunk) : TakeLargeBlock());
                HeapChunks += Chunk < LargeBlockBytes;
                Next = Chunks.back().Data();
                End = Next + Chunk;
            }
            auto* T = reinterpret_cast<TSlot*>(Next);
            Next += Bytes;
            return T;
        }
        void Give(TSlot* T, int Bits) {
            *reinterpret_cast<TSlot**>(T) = Free[size_t(Bits)];
            Free[size_t(Bits)] = T;
        }
        void Clear() {
            Chunks.clear();
            Next = End = nullptr;
            Free.fill(nullptr);
            HeapChunks = 0;
        }
    } Tables;
    // The regions stay where they are, so that a key waiting to be filed keeps its region; the directory finds them
    // by number (the address over a megabyte, plus one), open-addressed at most half full.
    std::deque<TRegion> Regions;
    std::vector<TRegion*> Directory;
    size_t Used = 0;
    // The regions last looked up, by their numbers' low bits: regions lie side by side, so a few hundred of them
    // reached in any order are nearly all found here without a probe.
    static const TRegion* NoRegion() {
        static const TRegion None;
        return &None;
    }
    mutable std::array<const TRegion*, 1024> Recent = [] {
        std::array<const TRegion*, 1024> A;
        A.fill(NoRegion());
        return A;
    }();
    // Four bits set of 64 in one word per filed key, the word picked by the top bits of the hash; at least eight bits
    // per key, so an absent key passes it a few times in a hundred. Growing it files every key again.
    TBigBuffer FilterMemory;
    quint64* Filter = nullptr;
    size_t FilterWords = 0;
    int FilterShift = 32;
    // Keys filed and not yet in the tables, open-addressed at most half full, with their places in filing order and
    // their regions.
    struct TPending {
        const void* Key = nullptr;
        quint32 Tag = 0;
        quint32 Entry = 0;
    };
    static constexpr int PendingBits = 11;
    static constexpr size_t PendingMax = (size_t(1) << PendingBits) / 2;
    std::array<TPending, size_t(1) << PendingBits> Pending{};
    std::array<quint16, PendingMax> PendingAt{};
    std::array<TRegion*, PendingMax> PendingRegion{};
    size_t PendingCount = 0;
    // In blocks that stay where they are, so that a long queue never copies its entries. Past the first few (a short
    // queue takes no large block) the blocks are cut from the pools' large blocks, whose pages were faulted in ahead:
    // otherwise a million steps' entries fault some 3,600 fresh pages, half of all the queue faults.
    struct TEntries {
        static constexpr int BlockBits = 12;
        static constexpr size_t BlockMask = (size_t(1) << BlockBits) - 1;
        static constexpr size_t BlockBytes = sizeof(TEntry) << BlockBits;
        static constexpr size_t BlocksPerLarge = LargeBlockBytes / BlockBytes;
        static constexpr size_t HeapBlocks = 8;
        std::vector<TEntry*> Blocks;
        std::vector<std::unique_ptr<TEntry[]>> HeapMemory;
        std::vector<TBigBuffer> LargeMemory;
        int Count = 0;
        const TEntry& operator[](size_t E) const { return Blocks[E >> BlockBits][E & BlockMask]; }
        int Add(const TEntry& E) {
            if (!(size_t(Count) & BlockMask)) Blocks.push_back(NewBlock());
            Blocks.back()[size_t(Count) & BlockMask] = E;
            return Count++;
        }
        TEntry* NewBlock() {
            if (HeapMemory.size() < HeapBlocks) {
                HeapMemory.push_back(std::make_unique_for_overwrite<TEntry[]>(BlockMask + 1));
                return HeapMemory.back().get();
            }
            const size_t Cut = (Blocks.size() - HeapBlocks) % BlocksPerLarge;
            if (!Cut) LargeMemory.push_back(TakeLargeBlock());
            return reinterpret_cast<TEntry*>(LargeMemory.back().Data() + BlockBytes * Cut);
        }
        void Clear() {
            Blocks.clear();
            HeapMemory.clear();
            LargeMemory.clear();
            Count = 0;
        }
    } Entries;

    void Clear() {
        Regions.clear();
        Directory.clear();
        Tables.Clear();
        Used = 0;
        Recent.fill(NoRegion());
        FilterMemory = TBigBuffer();
        Filter = nullptr;
        FilterWords = 0;
        DropPending();
        Entries.Clear();
    }
    // Fibonacci hashing: the product's top bits spread pointers of any alignment over the table.
    static quint32 TagOf(const void* Key) { return quint32((quint64(quintptr(Key)) * 0x9E3779B97F4A7C15ull) >> 32); }
    static size_t DirectoryHomeOf(quint64 Number, size_t Size) {
        return size_t((Number * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(Size)));
    }
    static quint64 RegionNumberOf(const void* Key) { return (quint64(quintptr(Key)) >> RegionBits) + 1; }
    const TRegion* RegionOf(const void* Key) const {
        const quint64 Number = RegionNumberOf(Key);
        const TRegion*& Seen = Recent[Number & (Recent.size() - 1)];
        if (Seen->Number == Number) return Seen;
        if (Directory.empty()) return nullptr;
        const size_t Mask = Directory.size() - 1;
        for (size_t I = DirectoryHomeOf(Number, Directory.size()); Directory[I]; I = (I + 1) & Mask)
            if (Directory[I]->Number == Number) return Seen = Directory[I];
        return nullptr;
    }
    static void Place(std::vector<TRegion*>& Dir, TRegion* R) {
        size_t I = DirectoryHomeOf(R->Number, Dir.size());
        while (Dir[I])
            I = (I + 1) & (Dir.size() - 1);
        Dir[I] = R;
    }
    TRegion& RegionFor(const void* Key) {
        if (const TRegion* R = RegionOf(Key)) return const_cast<TRegion&>(*R);
        // all taken before anything changes, so that an index that cannot grow stays as it was
        if ((Regions.size() + 1) * 2 > Directory.size()) {
            std::vector<TRegion*> Grown(std::max<size_t>(16, Directory.size() * 2));
            for (TRegion& R : Regions)
                Place(Grown, &R);
            Directory = std::move(Grown);
        }
        TSlot* Slots = Tables.Take(FirstRegionBits);
        TRegion& R = Regions.emplace_back(TRegion{RegionNumberOf(Key), Slots, 0, FirstRegionBits});
        Place(Directory, &R);
        return R;
    }
    size_t SlotOf(const TRegion& R, const void* Key, quint32 Tag) const {
        const TSlot* Slots = R.Slots;
        const size_t Mask = R.SlotCount() - 1;
        size_t I = R.HomeOf(Tag);
        while (Slots[I].Entry && (Slots[I].Tag != Tag || Entries[Slots[I].Entry - 1].Key != Key))
            I = (I + 1) & Mask;
        return I;
    }
    static quint64 FilterBits(quint32 Tag) {
        const quint32 H = Tag * 0x9E3779B1U;
        return (quint64(1) << (H >> 26)) | (quint64(1) << ((H >> 20) & 63)) | (quint64(1) << ((H >> 14) & 63)) |
               (quint64(1) << ((H >> 8) & 63));
    }
    quint64& FilterWordOf(quint32 Tag) const { return Filter[quint64(Tag) >> FilterShift]; }
    bool MayHold(quint32 Tag) const {
        const quint64 Bits = FilterBits(Tag);
        return (FilterWordOf(Tag) & Bits) == Bits;
    }
    void AddToFilter(quint32 Tag) { FilterWordOf(Tag) |= FilterBits(Tag); }
    size_t PendingOf(const void* Key, quint32 Tag) const {
        constexpr size_t Mask = (size_t(1) << PendingBits) - 1;
        size_t I = Tag >> (32 - PendingBits);
        while (Pending[I].Key && Pending[I].Key != Key)
            I = (I + 1) & Mask;
        return I;
    }
    int NewestOf(const void* Key) const {
        const quint32 Tag = TagOf(Key);
        if (const TPending& P = Pending[PendingOf(Key, Tag)]; P.Key) return int(P.Entry) - 1;
        if (!Filter || !MayHold(Tag)) return -1;
        const TRegion* R = RegionOf(Key);
        return R ? int(R->Slots[SlotOf(*R, Key, Tag)].Entry) - 1 : -1;
    }
    void SetNewest(const void* Key, int Entry) {
        const quint32 Tag = TagOf(Key);
        const size_t I = PendingOf(Key, Tag);
        TPending& P = Pending[I];
        if (!P.Key) {
            PendingRegion[PendingCount] = &RegionFor(Key);
            P.Key = Key;
            P.Tag = Tag;
            PendingAt[PendingCount++] = quint16(I);
        }
        P.Entry = quint32(Entry) + 1;
        if (PendingCount == PendingMax) Flush();
    }
    void DropPending() {
        for (size_t K = 0; K < PendingCount; ++K)
            Pending[PendingAt[K]] = TPending{};
        PendingCount = 0;
    }
    void Flush() {
        if ((Used + PendingCount) > FilterWords * 8) GrowFilter(Used + PendingCount);
        constexpr size_t Ahead = 16;
        const auto Fetch = [this](size_t K) {
            const quint32 Tag = Pending[PendingAt[K]].Tag;
            __builtin_prefetch(&FilterWordOf(Tag), 1);
            __builtin_prefetch(&PendingRegion[K]->Slots[PendingRegion[K]->HomeOf(Tag)], 1);
        };
        for (size_t K = 0; K < std::min(Ahead, PendingCount); ++K)
            Fetch(K);
        for (size_t K = 0; K < PendingCount; ++K) {
            if (K + Ahead < PendingCount) Fetch(K + Ahead);
            const TPending& P = Pending[PendingAt[K]];
            TRegion& R = *PendingRegion[K];
            TSlot* S = &R.Slots[SlotOf(R, P.Key, P.Tag)];
            if (!S->Entry) {
                if ((R.Used + 1) * 4 > R.SlotCount() * 3) {
                    Grow(R);
                    S = &R.Slots[SlotOf(R, P.Key, P.Tag)];
                }
                S->Tag = P.Tag;
                ++R.Used;
                ++Used;
                AddToFilter(P.Tag);
            }
            S->Entry = P.Entry;
        }
        DropPending();
    }
    // Taken before anything changes, so that an index that cannot grow stays as it was.
    void GrowFilter(size_t Keys) {
        size_t Words = std::max<size_t>(64, FilterWords);
        while (Keys > Words * 8)
            Words *= 2;
        FilterMemory = ZeroedTable(Words * sizeof(quint64));
        Filter = reinterpret_cast<quint64*>(FilterMemory.Data());
        FilterWords = Words;
        FilterShift = 32 - std::countr_zero(Words);
        for (const TRegion& R : Regions)
            for (size_t I = 0; I < R.SlotCount(); ++I)
                if (R.Slots[I].Entry) AddToFilter(R.Slots[I].Tag);
    }
    void Grow(TRegion& R) {
        TSlot* Old = std::exchange(R.Slots, Tables.Take(R.Bits + 1));
        const size_t OldMask = R.SlotCount() - 1;
        ++R.Bits;
        const size_t Mask = R.SlotCount() - 1;
        // Doubling sends a slot's home h to 2h or 2h + 1, so taking the old slots in order from a free one writes the
        // new table nearly as a stream.
        size_t Start = 0;
        while (Start <= OldMask && Old[Start].Entry)
            ++Start;
        for (size_t K = 0; K <= OldMask; ++K)
            if (const TSlot& S = Old[(Start + K) & OldMask]; S.Entry) {
                size_t I = R.HomeOf(S.Tag);
                while (R.Slots[I].Entry)
                    I = (I + 1) & Mask;
                R.Slots[I] = S;
            }
        Tables.Give(Old, R.Bits - 1);
    }
    void Add(TDependItem* D) {
        const void* Keys[] = {D->SrcDepend, D->TgtDepend, D->SrcTable, D->TgtTable};
        for (int I = 0; I < 4; ++I)
            if (Keys[I] && std::find(Keys, Keys + I, Keys[I]) == Keys + I) {
                SetNewest(Keys[I], Entries.Add({Keys[I], D, NewestOf(Keys[I])}));
            }
    }
    void Note(const TBaseList* L) {
        List = L;
        Count = L->Count();
        Last = Count > 0 ? L->Items(Count - 1) : nullptr;
    }
    bool Current(const TBaseList* L) const {
        return List == L && Count == L->Count() && Last == (Count > 0 ? L->Items(Count - 1) : nullptr);
    }
    // Calls Fn for the steps naming Key (every step without one) until it returns true.
    template <class F> bool Any(const TBaseList* L, const void* Key, F&& Fn) const {
        if (!Key) {
            for (int I = 0; I < L->Count(); ++I)
                if (auto* D = L->Item<TDependItem>(I); D && Fn(D)) return true;
            return false;
        }
        for (int E = NewestOf(Key); E >= 0; E = Entries[size_t(E)].Older)
            if (Fn(Entries[size_t(E)].Step)) return true;
        return false;
    }
};

TDepender::TStepIndex& TDepender::StepIndex() const {
    if (!FStepIndex) FStepIndex = std::make_unique<TStepIndex>();
    TStepIndex& X = *FStepIndex;
    if (!X.Current(FDependentList)) {
        X.Clear();
        for (int I = 0; I < FDependentList->Count(); ++I)
            if (auto* D = FDependentList->Item<TDependItem>(I)) X.Add(D);
        X.Note(FDependentList);
    }
    return X;
}

void TDepender::NewScript(TBasicObject* Source, TBasicObject* SourceParent, TBasicObject* Target,
                          TBasicObject* TargetParent, TDescription DropAction, TDescription CreateAction,
                          bool CreateFromTarget) {
    if (!FDependentList) return;
    TBaseObject* SrcTable = AsOwner(SourceParent);
    TBaseObject* TgtTable = AsOwner(TargetParent);
    TStepIndex& X = StepIndex();
    const void* Key = Source     ? static_cast<const void*>(Source)
                      : Target   ? static_cast<const void*>(Target)
                      : SrcTable ? static_cast<const void*>(SrcTable)
                                 : static_cast<const void*>(TgtTable);
    if (X.Any(FDependentList, Key, [&](const TDependItem* D) {
            return D->SrcDepend == Source && D->TgtDepend == Target && D->SrcTable == SrcTable &&
                   D->TgtTable == TgtTable && D->DropAction == DropAction && D->CreateAction == CreateAction &&
                   D->UseTarget == CreateFromTarget;
        }))
        return;
    auto* Item = new TDependItem;
    Item->SrcDepend = Source;
    Item->SrcTable = SrcTable;
    Item->TgtDepend = Target;
    Item->TgtTable = TgtTable;
    Item->DropAction = DropAction;
    Item->CreateAction = CreateAction;
    Item->UseTarget = CreateFromTarget;
    Item->ID = FDependentList->Add(Item);
    X.Add(Item);
    X.Note(FDependentList);
}

bool TDepender::ObjExistsForAction(const TBaseObject* AObject, TDescription AAction) const {
    if (!FDependentList) return false;
    return StepIndex().Any(FDependentList, AObject,
                           [&](const TDependItem* D) { return D->SrcTable == AObject && D->CreateAction == AAction; });
}

int TDepender::ObjInActionList(const TBasicObject* AObj, const TBasicObject* AParent, bool InTgt) const {
    if (!FDependentList) return -1;
    int First = -1;
    StepIndex().Any(FDependentList, AObj, [&](const TDependItem* D) {
        if ((InTgt ? D->TgtDepend : D->SrcDepend) != AObj) return false;
        if (AParent && (InTgt ? D->TgtTable : D->SrcTable) != AParent) return false;
        // a step's number is its place when queued; a reordered or shortened queue moved it
        int At = D->ID;
        if (At < 0 || At >= FDependentList->Count() || FDependentList->Items(At) != D) At = FDependentList->IndexOf(D);
        if (At >= 0 && (First < 0 || At < First)) First = At;
        return false;
    });
    return First;
}

void TDepender::ChangeScript(const TBaseObject* AParent) {
    if (!FDependentList) return;
    for (int I = FDependentList->Count() - 1; I >= 0; --I) {
        const auto* D = FDependentList->Item<TDependItem>(I);
        if (D && (D->SrcTable == AParent || D->TgtTable == AParent) && D->CreateAction != tdRecreateTable)
            FDependentList->Delete(I);
    }
}

void TDepender::ResetDependent(int BackToItem) {
    if (!FDependentList) return;
    while (FDependentList->Count() > 0 && FDependentList->Count() > BackToItem)
        FDependentList->Delete(FDependentList->Count() - 1);
}

void TDepender::AddAlert(TErrorState Level, const QString& Header, const QString& Detail, int ObjectType,
                         const QString& ObjectName, bool Drop) noexcept {
    if (FAlerts) FAlerts->AddAlert(Level, Header, Detail, ObjectType, ObjectName, Drop);
}

void TDepender::ClearAlerts() {
    if (FAlerts) FAlerts->Clear();
}

void TDepender::SortSteps(TBaseList* AList, bool ByDrop) {
    if (AList) AList->Sort(ByDrop ? &SortByDrop : &SortByCreate);
}

void TDepender::SortUsingDependencies(TBaseList* AList, bool IsDrop) {
    if (!AList) return;
    SortSteps(AList, IsDrop);
    if (TBaseList* Deps = IsDrop ? FTargetDependents : FSourceDependents) SortDependencyIDList(Deps);
}

int TDepender::FindPhase(TDescription Action) {
    if (int(Action) < 0 || int(Action) >= DescriptionCount) return -1;
    return Phases().PhaseOf[size_t(Action)];
}

const TDescriptionSet& TDepender::PhaseSet(int Phase) {
    return Phases().Sets.at(size_t(Phase));
}

void TDepender::OrderByPhase(TBaseList* AList, bool IsDrop) {
    TBaseList* Deps = IsDrop ? FTargetDependents : FSourceDependents;
    if (!AList || !Deps) return;
    TBaseList DepCopy(Deps->ListName, Deps->StoreClass());
    DepCopy.OwnsObjects = false;
    for (TPersistent* P : *Deps) {
        DepCopy.Add(P);
        if (FCvtTo == ctOracle)
            if (auto* D = dynamic_cast<TDependency*>(P)) {
                D->ReferencingName.remove(u'"');
                D->ReferencedName.remove(u'"');
            }
    }

    std::array<std::vector<TDependItem*>, PhaseCount> Buckets;
    // Steps of no phase (alterations of packages, object refreshes) would otherwise vanish: they go last.
    std::vector<TDependItem*> NoPhase;
    for (TPersistent* P : *AList) {
        auto* D = static_cast<TDependItem*>(P);
        if (!D) continue;
        const TDescription Action = IsDrop ? D->DropAction : D->CreateAction;
        // A step whose action on this side was cleared has nothing to write here.
        if (Action == tdNone) continue;
        const int Phase = FindPhase(Action);
        (Phase < 0 ? NoPhase : Buckets[size_t(Phase)]).push_back(D);
    }
    const bool Owns = AList->OwnsObjects;
    AList->OwnsObjects = false;
    AList->Clear();
    AList->OwnsObjects = Owns;

    TDependSorter Sorter;
    Sorter.UseAlertList(FAlerts);
    Sorter.WriteIsDrop(IsDrop);
    Sorter.WriteCaseSensitive(FCvtTo == ctOracle);
    Sorter.WriteGlobalDependents(Deps);
    Sorter.GenerateReferenceList(Deps);

    std::unordered_set<const TDependItem*> Placed;
    auto Append = [&](TDependItem* D) {
        if (Placed.insert(D).second) AList->Add(D);
    };
    for (const auto& Bucket : Buckets) {
        if (Bucket.empty()) continue;
        TBaseList Copy(QStringLiteral("Bucket"), TDependItem::StaticClass());
        Copy.OwnsObjects = false;
        for (TDependItem* D : Bucket)
            Copy.Add(D);
        Sorter.GoAgain = true;
        Sorter.BuildIsDrop = IsDrop;
        Sorter.Scan(&Copy, &DepCopy);
        Sorter.Scan2(Copy);
        for (TPersistent* P : Copy)
            Append(static_cast<TDependItem*>(P));
    }
    for (TDependItem* D : NoPhase)
        Append(D);
}
