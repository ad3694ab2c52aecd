#include "core/persist/pxml_map_list.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>
#if defined(Q_OS_UNIX)
#include <cerrno>
#include <unistd.h>
#endif

#include "core/base/big_buffer.h"
#include "core/base/errors.h"
#include "core/base/mem_file_stream.h"
#include "core/base/shared_routines.h"
#include "core/base/xml_scan.h"
#include "core/crypto/stored_password.h"
#include "core/meta/base_collection.h"
#include "core/meta/collection.h"
#include "core/model/base_list.h"
#include "core/persist/property_walk.h"
#include "core/persist/xml_float.h"

namespace {

using std::string_view;
using std::u16string_view;

QString ToQString(u16string_view v) {
    return QString(reinterpret_cast<const QChar*>(v.data()), qsizetype(v.size()));
}
QString ToQString(string_view v) {
    return QString::fromUtf8(v.data(), qsizetype(v.size()));
}
QStringView ToView(u16string_view v) {
    return QStringView(v.data(), qsizetype(v.size()));
}

// A text in the width of a tree's units.
void Encode(const QString& s, std::u16string& out) {
    out.assign(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
}
void Encode(const QString& s, std::string& out) {
    const QByteArray utf8 = s.toUtf8();
    out.assign(utf8.constData(), size_t(utf8.size()));
}

// An element name looked for: the property names are ASCII, so a file's UTF-8 names are compared as bytes.
struct TNameKey {
    QString Name;
    QByteArray Latin;
    TNameKey() = default;
    explicit TNameKey(const QString& AName) : Name(AName), Latin(AName.toLatin1()) {}
};

bool SameName(u16string_view NodeName, const TNameKey& Key) {
    const QStringView name(Key.Name);
    if (qsizetype(NodeName.size()) != name.size()) return false;
    if (name.isEmpty()) return true;
    // Names nearly always match exactly: compared in place before the case-blind compare.
    if (std::memcmp(NodeName.data(), name.data(), size_t(name.size()) * sizeof(QChar)) == 0) return true;
    return ToView(NodeName).compare(name, Qt::CaseInsensitive) == 0;
}

bool SameName(string_view NodeName, const TNameKey& Key) {
    const size_t n = size_t(Key.Latin.size());
    if (NodeName.size() == n && (n == 0 || std::memcmp(NodeName.data(), Key.Latin.constData(), n) == 0)) return true;
    bool ascii = true;
    for (char c : NodeName)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (!ascii) {
        const QString wide = ToQString(NodeName);
        return SameName(u16string_view(reinterpret_cast<const char16_t*>(wide.utf16()), size_t(wide.size())), Key);
    }
    if (NodeName.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        const char a = NodeName[i], b = Key.Latin[qsizetype(i)];
        if (a != b && ((a | 0x20) != (b | 0x20) || (a | 0x20) < 'a' || (a | 0x20) > 'z')) return false;
    }
    return true;
}

template <class C> bool ParseInt64(std::basic_string_view<C> Text, qint64& Value) {
    // Plain decimals, nearly every value of a file, are read here; anything else as the text conversion does.
    // Most are a single digit: flags, counts, sizes.
    if (Text.size() == 1 && Text[0] >= C('0') && Text[0] <= C('9')) {
        Value = Text[0] - C('0');
        return true;
    }
    if (!Text.empty() && Text.size() <= 18) {
        const bool negative = Text[0] == C('-');
        size_t i = negative ? 1 : 0;
        qint64 v = 0;
        for (; i < Text.size(); ++i) {
            const C c = Text[i];
            if (c < C('0') || c > C('9')) break;
            v = v * 10 + (c - C('0'));
        }
        if (i == Text.size() && i > (negative ? 1u : 0u)) {
            Value = negative ? -v : v;
            return true;
        }
    }
    bool ok = false;
    const qint64 v = ToQString(Text).trimmed().toLongLong(&ok);
    if (ok) Value = v;
    return ok;
}

bool ParseFloat(u16string_view Text, double& Value) {
    return ParseXMLFloat(ToView(Text), Value);
}
bool ParseFloat(string_view Text, double& Value) {
    return ParseXMLFloat(Text, Value);
}

// The light tree of TLoadXML seen through the interface the property walk needs.
struct TItemTree {
    using TNode = PXMLItem;
    using View = u16string_view;
    using TKey = const TNameKey*;
    static constexpr TNode kNone = nullptr;
    static View V(const QString& s) { return View(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size())); }
    TNode Child(TNode n) const { return n->Child; }
    TNode Next(TNode n) const { return n->Next; }
    View Content(TNode n) const { return V(n->NodeContent); }
    QString ContentString(TNode n) { return n->NodeContent; }
    View Attr(TNode n) { return V(n->NodeAttr); }
    QString Name(TNode n) const { return n->NodeName; }
    QString Where(TNode) const { return QString(); }
    TKey KeyFor(const TNameKey& Name) const { return &Name; }
    bool Matches(TNode n, TKey Key) const { return SameName(V(n->NodeName), *Key); }
};

template <class C> bool HasEntity(std::basic_string_view<C> Text) {
    if constexpr (sizeof(C) == 1)
        return std::memchr(Text.data(), '&', Text.size()) != nullptr;
    else
        return std::find(Text.begin(), Text.end(), C('&')) != Text.end();
}

// A growing array that other threads read while one fills it: storage outgrown is kept until the array goes, so
// a reader holding the old address still finds what it held, and the new address is published for readers.
template <class T> class TSharedArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    // The filling thread's side.
    size_t Size() const { return FSize; }
    bool Empty() const { return FSize == 0; }
    const T* Data() const { return FData; }
    T& operator[](size_t i) { return FData[i]; }
    const T& operator[](size_t i) const { return FData[i]; }
    T& Back() { return FData[FSize - 1]; }
    void PushBack(const T& v) {
        if (FSize == FCapacity) Regrow(FSize + 1);
        FData[FSize++] = v;
    }
    void Append(const T* p, size_t n) {
        if (FSize + n > FCapacity) Regrow(FSize + n);
        if (n) std::memcpy(FData + FSize, p, n * sizeof(T));
        FSize += n;
    }
    // Any thread's: the entries it has seen published lie there.
    const T* Shared() const { return FShared.load(std::memory_order_acquire); }
    // Once no other thread reads.
    void DropOutgrown() {
        if (FBlocks.size() > 1) FBlocks.erase(FBlocks.begin(), FBlocks.end() - 1);
    }

private:
    void Regrow(size_t AtLeast) {
        const size_t capacity = std::max({AtLeast, FCapacity * 2, size_t(16)});
        std::unique_ptr<T[]> block(new T[capacity]);
        if (FSize) std::memcpy(block.get(), FData, FSize * sizeof(T));
        FData = block.get();
        FBlocks.push_back(std::move(block));
        FCapacity = capacity;
        FShared.store(FData, std::memory_order_release);
    }

    std::vector<std::unique_ptr<T[]>> FBlocks;
    T* FData = nullptr;
    size_t FSize = 0, FCapacity = 0;
    // On a line of its own: readers load it on every access, the filling thread writes the size beside it.
    alignas(64) std::atomic<const T*> FShared{nullptr};
};

template <class C> class TCompactView;
template <class C> class TPrebuild;

// The element tree of a whole file held compactly over the file's own text (UTF-16, or UTF-8, which then needs
// no decoding): every text is a slice of it or of one side pool, element names are numbered, and a node takes
// 16 bytes, so building the tree costs no allocation per element. Built by the scan of TLoadXML and to the same
// tree, for files read straight into objects.
template <class C> class TCompactTree {
public:
    using TNode = qint32;
    using View = std::basic_string_view<C>;
    static constexpr TNode kNone = -1;
    // Slices and node numbers count in 31 bits: longer texts go through TLoadXML.
    static constexpr size_t kMaxText = 0x7FFFFFFF;

    // The text is the caller's and must outlive the tree.
    // Base: where the text starts in the file, for the positions in messages.
    TCompactTree(const C* Text, size_t Size, qint64 Base = 0) : FText(Text), FSize(Size), FBase(Base) {
        Grow(Size / 16 + 64); // a node takes 25 units of a typical file: rarely grown
        FNameSlots.assign(256, kNoName);
    }

    // Builds the tree. Other threads may read it meanwhile through TCompactView: a node and all below it may be
    // read once its next sibling is known (NextOf), other nodes once Ready says so.
    void Scan() {
        xml_scan::TScanner<C, TCompactTree> scanner(*this);
        scanner.Feed(FText, FText + FSize);
        if (!FAt.Nesting.Whole()) {
            const TNode open = FAt.New != kNone ? FAt.New : !FOpen.empty() ? FOpen.back().Node : FTop;
            if (open != kNone) FOpenName = ToQString(Name(open));
        }
        // The last children of elements still open have no sibling to come.
        for (const TOpen& o : FOpen)
            std::atomic_ref<TNode>(Item(o.LastChild).Next).store(kNone, std::memory_order_release);
        FOpen = {};
        Publish();
        FDone.store(true, std::memory_order_release);
    }
    // Once no other thread reads the tree.
    void DropOutgrown() {
        FOutgrown.clear();
        FNames.DropOutgrown();
        FAttrs.DropOutgrown();
        FPool.DropOutgrown();
    }

    TNode Top() const { return FTop; }
    // False when the file ended with an element still open; OpenName is then the innermost one.
    bool Whole() const { return FAt.Nesting.Whole(); }
    const QString& OpenName() const { return FOpenName; }
    // A place in the file for a message.
    QString At(size_t Offset) const {
        return (sizeof(C) == 1 ? QStringLiteral("byte %1") : QStringLiteral("character %1"))
            .arg(FBase + qint64(Offset));
    }
    size_t NameCount() const { return FNames.Size(); }

    // For threads reading while the scan goes on. Whether node N's name, attributes, content and first child are
    // final; a node's next sibling is final once NextOf tells it.
    bool Ready(TNode n) const {
        return FPublished.load(std::memory_order_acquire) > size_t(n) + 1 || FDone.load(std::memory_order_acquire);
    }
    bool Done() const { return FDone.load(std::memory_order_acquire); }
    // The next sibling of N, or kPending while the scan may still add one.
    TNode NextOf(TNode n) const {
        return std::atomic_ref<TNode>(const_cast<TItem&>(SharedItem(n)).Next).load(std::memory_order_acquire);
    }
    static constexpr TNode kPending = -2;

    // The scanner's events.
    [[gnu::always_inline]] void OnTag(View Tag, bool Closing, bool SelfClosed, bool Plain) {
        if (!FAt.Nesting.OnTag(Tag, Closing, SelfClosed)) TooDeep(Tag);
        if (!Closing || SelfClosed) Open(Tag, Plain);
        if (SelfClosed)
            FAt.New = kNone; // closed at once: its name needs no second look
        else if (Closing)
            Close(Tag, Plain);
    }
    [[gnu::always_inline]] void OnContent(View Text, bool MayHaveEntity) {
        if (FAt.New == kNone) return;
        Item(FAt.New).Content = MayHaveEntity && HasEntity(Text) ? PoolRef(XMLUnescape(ToQString(Text))) : RefOf(Text);
    }

private:
    struct TRef {
        quint32 Off = 0;
        quint32 Len = 0; // the top bit marks a slice of the pool
    };
    struct TItem {
        quint32 Name; // the name's number with the flags below
        TNode Next;
        TRef Content;
    };
    static_assert(sizeof(TItem) == 16);
    struct TAttr {
        TNode Node;
        TRef Text;
    };
    // An element whose children are being read, and the last of them so far.
    struct TOpen {
        TNode Node, LastChild;
    };
    // Where the scan stands: the element opened last while it has no children (none once it is closed), the
    // nesting, the name number plus one of the element opened last (0: none yet) and the innermost element
    // whose children are being read.
    struct TCursor {
        TNode New = kNone;
        xml_scan::TNesting Nesting;
        quint32 LastName = 0;
        TOpen* Top = nullptr; // the last of FOpen, none while it is empty
    };

    static constexpr quint32 kPoolBit = 0x80000000u;
    static constexpr quint32 kHasChild = 0x80000000u; // the first child is the next node
    static constexpr quint32 kHasAttr = 0x40000000u;
    static constexpr quint32 kIdMask = 0x3FFFFFFFu;
    static constexpr quint32 kNoName = 0xFFFFFFFFu;

    static size_t Hash(View v) { return xml_scan::HashText(v); }

    [[gnu::noinline]] void TooDeep(View Tag) const {
        const bool inText = Tag.data() >= FText && Tag.data() <= FText + FSize;
        throw EZelvoError(QStringLiteral("Elements are nested deeper than %1 levels (at %2).")
                              .arg(xml_scan::kMaxDepth)
                              .arg(At(inText ? size_t(Tag.data() - FText) : FSize)));
    }

    TItem& Item(TNode n) { return reinterpret_cast<TItem*>(FStore.Data())[n]; }
    const TItem& Item(TNode n) const { return reinterpret_cast<const TItem*>(FStore.Data())[n]; }
    // A node as a reading thread finds it.
    const TItem& SharedItem(TNode n) const { return FShared.load(std::memory_order_acquire)[n]; }
    void Grow(size_t Capacity) {
        TBigBuffer bigger(Capacity * sizeof(TItem));
        if (FCount) std::memcpy(bigger.Data(), FStore.Data(), FCount * sizeof(TItem));
        // Readers may still be in the old nodes.
        FOutgrown.push_back(std::move(FStore));
        FStore = std::move(bigger);
        FCapacity = Capacity;
        FShared.store(reinterpret_cast<const TItem*>(FStore.Data()), std::memory_order_release);
    }
    void Publish() {
        FPublishedAttrs.store(FAttrs.Size(), std::memory_order_release);
        FPublished.store(FCount, std::memory_order_release);
    }
    // Closes the innermost element with children: its last child has no sibling to come.
    TOpen* PopOpen() {
        std::atomic_ref<TNode>(Item(FOpen.back().LastChild).Next).store(kNone, std::memory_order_release);
        FOpen.pop_back();
        return &FOpen.back();
    }

    View ViewOf(TRef r) const {
        const C* base = (r.Len & kPoolBit) ? FPool.Data() : FText;
        return View(base + r.Off, size_t(r.Len & ~kPoolBit));
    }
    View Name(TNode n) const { return ViewOf(FNames[Item(n).Name & kIdMask]); }
    // A slice of the file stays where it is; any other text is copied to the pool.
    [[gnu::always_inline]] TRef RefOf(View v) {
        if (v.empty()) return {};
        if (v.data() >= FText && v.data() + v.size() <= FText + FSize)
            return {quint32(v.data() - FText), quint32(v.size())};
        const quint32 off = quint32(FPool.Size());
        FPool.Append(v.data(), v.size());
        return {off, quint32(v.size()) | kPoolBit};
    }
    TRef PoolRef(const QString& s) {
        std::basic_string<C> encoded;
        Encode(s, encoded);
        if (encoded.empty()) return {};
        const quint32 off = quint32(FPool.Size());
        FPool.Append(encoded.data(), encoded.size());
        return {off, quint32(encoded.size()) | kPoolBit};
    }

    quint32 NameId(View Name) {
        size_t mask = FNameSlots.size() - 1;
        size_t i = Hash(Name) & mask;
        for (;; i = (i + 1) & mask) {
            const quint32 id = FNameSlots[i];
            if (id == kNoName) break;
            if (xml_scan::SameText(ViewOf(FNames[id]), Name)) return id;
        }
        const quint32 id = quint32(FNames.Size());
        if (id >= kIdMask) throw std::length_error("too many element names");
        FNames.PushBack(RefOf(Name));
        FFollow.push_back(kNoName);
        if (FNames.Size() * 2 <= FNameSlots.size()) {
            FNameSlots[i] = id;
            return id;
        }
        // Kept at most half full: grown, every name goes in again.
        FNameSlots.assign(FNameSlots.size() * 2, kNoName);
        mask = FNameSlots.size() - 1;
        for (quint32 k = 0; k < FNames.Size(); ++k) {
            size_t j = Hash(ViewOf(FNames[k])) & mask;
            while (FNameSlots[j] != kNoName)
                j = (j + 1) & mask;
            FNameSlots[j] = k;
        }
        return id;
    }

    [[gnu::always_inline]] void Open(View Tag, bool Plain) {
        View name = Tag, rest;
        if (!Plain) xml_scan::SplitTag(Tag, name, rest);
        OpenNamed(Tag, name, rest);
    }

    // A start tag split into its name and attributes.
    [[gnu::always_inline]] void OpenNamed(View Tag, View name, View rest) {
        // Elements come in the same order over and over: the name that followed the last one's name last time
        // is tried first.
        quint32 id = FFollow[FAt.LastName];
        if (id == kNoName || !xml_scan::SameText(ViewOf(FNames[id]), name)) {
            id = NameId(name);
            FFollow[FAt.LastName] = id;
        }
        const TNode item = AddNode(FAt, id);
        if (!rest.empty()) {
            Item(item).Name |= kHasAttr;
            // List items mostly repeat one attribute text: the last one's slice serves again.
            if (!FAttrs.Empty() && xml_scan::SameText(ViewOf(FAttrs.Back().Text), rest))
                FAttrs.PushBack({item, FAttrs.Back().Text});
            else
                FAttrs.PushBack(
                    {item, xml_scan::AttributesNormal(rest) ? RefOf(rest) : PoolRef(XMLTagAttributes(ToQString(Tag)))});
        }
    }

    // A new element of name number Id, the element just opened from here on.
    [[gnu::always_inline]] TNode AddNode(TCursor& at, quint32 id) {
        // The element opened last without children yet becomes the parent of this one.
        if (at.New != kNone) {
            FOpen.push_back({at.New, kNone});
            at.Top = &FOpen.back();
        }
        if (FCount == FCapacity) {
            if (FCount >= kMaxText) throw std::length_error("too many elements");
            Grow(std::min(FCapacity * 2, kMaxText));
        }
        const TNode item = TNode(FCount++);
        // A node with a parent may get a next sibling until the parent closes.
        Item(item) = {id, at.Top ? kPending : kNone, {}};
        if (at.Top) {
            TOpen& top = *at.Top;
            if (top.LastChild == kNone)
                Item(top.Node).Name |= kHasChild;
            else
                std::atomic_ref<TNode>(Item(top.LastChild).Next).store(item, std::memory_order_release);
            top.LastChild = item;
        } else if (FTop == kNone) {
            FTop = item;
        }
        at.New = item;
        at.LastName = id + 1;
        if ((FCount & 255) == 0) Publish();
        return item;
    }

    [[gnu::always_inline]] void Close(View Tag, bool Plain) {
        if (FAt.New == kNone) {
            // The end of an element with children: its parent's children follow (the top element stays).
            if (FOpen.size() > 1) FAt.Top = PopOpen();
            return;
        }
        // The end of the element still open matches when its first word is the open name.
        const View open = Name(FAt.New);
        if (Plain) {
            if (xml_scan::SameText(Tag, open)) FAt.New = kNone;
            return;
        }
        const C* b = Tag.data();
        const C* e = b + Tag.size();
        while (b < e && xml_scan::IsTagBlank(char16_t(std::make_unsigned_t<C>(*b))))
            ++b;
        const size_t n = open.size();
        if (size_t(e - b) >= n && (b + n == e || xml_scan::IsTagBlank(char16_t(std::make_unsigned_t<C>(b[n])))) &&
            xml_scan::SameText(View(b, n), open))
            FAt.New = kNone;
    }

    const C* FText;
    size_t FSize;
    qint64 FBase;
    TSharedArray<C> FPool;
    TBigBuffer FStore;
    std::vector<TBigBuffer> FOutgrown;
    size_t FCount = 0, FCapacity = 0;
    TSharedArray<TRef> FNames;
    std::vector<quint32> FNameSlots;
    // By name number plus one (0: the start): the name of the element opened after it last time.
    std::vector<quint32> FFollow = {kNoName};
    TSharedArray<TAttr> FAttrs;
    std::vector<TOpen> FOpen;
    TNode FTop = kNone;
    TCursor FAt;
    QString FOpenName;
    // What reading threads look at, each on a cache line of its own, away from what the scan keeps writing.
    alignas(64) std::atomic<const TItem*> FShared{nullptr};
    // Nodes and attribute entries the scan has finished with, and whether it is over.
    alignas(64) std::atomic<size_t> FPublished{0};
    std::atomic<size_t> FPublishedAttrs{0};
    std::atomic<bool> FDone{false};

    friend class TCompactView<C>;
    friend class TPrebuild<C>;
};

// A compact tree seen through the interface the property walk needs, with the reading state of one thread. It
// may read a tree still being scanned, in the parts TCompactTree says are final: the names numbered later are
// then matched against a key when first met.
template <class C> class TCompactView {
public:
    using Tree = TCompactTree<C>;
    using TNode = typename Tree::TNode;
    using View = typename Tree::View;
    static constexpr TNode kNone = Tree::kNone;

    // Name numbers of the file that match one element name looked for (nearly always exactly one), among the
    // first Covered ones.
    struct TKey {
        mutable quint32 Id = Tree::kNoName;
        mutable std::vector<quint32> More;
        mutable quint32 Covered = 0;
        const TNameKey* Name = nullptr; // the caller's, kept while the key is used
    };

    // Known: the names numbered so far (all once the scan is over).
    TCompactView(const Tree& ATree, size_t Known) : T(ATree), FKnown(Known) {
        FInterned.resize(kInternSlots);
        Refresh();
    }
    // Before reading nodes the scan made final since the view was made or refreshed last.
    void Refresh() { FItems = T.FShared.load(std::memory_order_acquire); }

    TNode Child(TNode n) const { return (Item(n).Name & Tree::kHasChild) ? n + 1 : kNone; }
    TNode Next(TNode n) const { return Item(n).Next; }
    View Content(TNode n) const { return ViewOf(Item(n).Content); }
    QString Name(TNode n) const { return ToQString(ViewOf(T.FNames.Shared()[Item(n).Name & Tree::kIdMask])); }
    // Where the node's text lies in the file, for a message; empty for a text taken apart from it.
    QString Where(TNode n) const {
        const typename Tree::TRef r = Item(n).Content;
        return (r.Len & Tree::kPoolBit) ? QString() : QStringLiteral(" (at %1)").arg(T.At(r.Off));
    }
    View Attr(TNode n) {
        if (!(Item(n).Name & Tree::kHasAttr)) return {};
        // The entry of N is there: every entry up to it may be read.
        const typename Tree::TAttr* attrs = T.FAttrs.Shared();
        size_t i = FAttrAt;
        if (attrs[i].Node > n) i = 0;
        // Attributes are asked for in file order: the search goes on from the last one found.
        if (attrs[i].Node + 64 < n) {
            const size_t published = T.FPublishedAttrs.load(std::memory_order_acquire);
            if (published > i)
                i = size_t(std::lower_bound(attrs + i, attrs + published, n,
                                            [](const typename Tree::TAttr& a, TNode v) { return a.Node < v; }) -
                           attrs);
        }
        while (attrs[i].Node < n)
            ++i;
        FAttrAt = i;
        return ViewOf(attrs[i].Text);
    }

    TKey KeyFor(const TNameKey& Name) const {
        TKey key;
        key.Name = &Name;
        if (FKnown) Cover(key, quint32(FKnown - 1));
        return key;
    }
    bool Matches(TNode n, const TKey& Key) const {
        const quint32 id = Item(n).Name & Tree::kIdMask;
        if (id == Key.Id) return true;
        if (id >= Key.Covered) Cover(Key, id);
        return id == Key.Id || (!Key.More.empty() && std::find(Key.More.begin(), Key.More.end(), id) != Key.More.end());
    }

    // Short values repeat all through a file: equal ones share one string.
    QString ContentString(TNode n) {
        const View text = Content(n);
        if (text.empty()) return QString();
        if (text.size() > kInternLength) return ToQString(text);
        TSlot& slot = FInterned[xml_scan::HashText(text) & (kInternSlots - 1)];
        if (slot.Len != text.size() || !xml_scan::SameText(View(slot.Key, slot.Len), text)) {
            slot.Key = text.data(); // slices stay put
            slot.Len = text.size();
            slot.Value = ToQString(text);
        }
        return slot.Value;
    }

private:
    struct TSlot {
        const C* Key = nullptr;
        size_t Len = 0;
        QString Value;
    };
    static constexpr size_t kInternSlots = 4096;
    static constexpr size_t kInternLength = 64;

    const typename Tree::TItem& Item(TNode n) const { return FItems[n]; }
    View ViewOf(typename Tree::TRef r) const {
        const C* base = (r.Len & Tree::kPoolBit) ? T.FPool.Shared() : T.FText;
        return View(base + r.Off, size_t(r.Len & ~Tree::kPoolBit));
    }
    // Takes the names numbered up to Last into the key.
    [[gnu::noinline]] void Cover(const TKey& Key, quint32 Last) const {
        const typename Tree::TRef* names = T.FNames.Shared();
        for (quint32 id = Key.Covered; id <= Last; ++id)
            if (SameName(ViewOf(names[id]), *Key.Name)) {
                if (Key.Id == Tree::kNoName)
                    Key.Id = id;
                else
                    Key.More.push_back(id);
            }
        Key.Covered = Last + 1;
    }

    const Tree& T;
    const typename Tree::TItem* FItems = nullptr; // the nodes as the scan had them when last refreshed
    size_t FKnown;
    size_t FAttrAt = 0;
    std::vector<TSlot> FInterned;
};

// Children mostly follow the property order, so the search starts behind the last match and wraps around.
template <class Tree, class Key>
typename Tree::TNode FindChildFrom(const Tree& T, typename Tree::TNode Parent, const Key& Name,
                                   typename Tree::TNode& Hint) {
    using N = typename Tree::TNode;
    if (Parent == Tree::kNone) return Tree::kNone;
    const N start = Hint != Tree::kNone ? Hint : T.Child(Parent);
    for (N n = start; n != Tree::kNone; n = T.Next(n))
        if (T.Matches(n, Name)) {
            Hint = T.Next(n);
            return n;
        }
    for (N n = T.Child(Parent); n != Tree::kNone && n != start; n = T.Next(n))
        if (T.Matches(n, Name)) {
            Hint = T.Next(n);
            return n;
        }
    return Tree::kNone;
}

// List items repeat a few class attributes all through a file: the class each names is resolved once.
template <class C> struct TClassCache {
    static constexpr size_t kKept = 16;
    std::vector<std::pair<std::basic_string<C>, TClassRef>> Known;
    size_t Replace = 0; // the entry a new text takes once all are in use
    TClassRef Resolve(std::basic_string_view<C> AttrText) {
        for (const auto& [attr, cls] : Known)
            if (xml_scan::SameText(std::basic_string_view<C>(attr), AttrText)) return cls;
        const TClassRef cls = ResolveStoredClass(XMLClassValue(ToQString(AttrText)));
        if (Known.size() < kKept) {
            Known.emplace_back(AttrText, cls);
        } else {
            Known[Replace] = {std::basic_string<C>(AttrText), cls};
            Replace = (Replace + 1) % kKept;
        }
        return cls;
    }
};

// Looking a method up by name walks the whole method table: which of the load hooks a class has is looked up
// once per run of items of one class, and a hook it lacks is not called at all.
struct THookCache {
    const QMetaObject* Meta = nullptr;
    bool HasSetTableView = false, HasFixUp = false;
    // False when a hook failed; Error then says why.
    bool Call(TPersistent* Added, TPersistent* Owner, QString& Error) {
        const QMetaObject* meta = Added->metaObject();
        if (meta != Meta) {
            HasSetTableView = HasPublishedMethod(Added, "SetTableView");
            HasFixUp = HasPublishedMethod(Added, "FixUpSnapshot");
            Meta = meta;
        }
        if (HasSetTableView && !CallHook(Added, "SetTableView", {Owner, nullptr}, &Error)) return false;
        return !HasFixUp || CallHook(Added, "FixUpSnapshot", {}, &Error);
    }
};

// A value that is not what its property's kind takes: the file is damaged, and the whole read fails (a list item
// that cannot be read is left out, never one that was damaged).
class EDamagedValue : public EZelvoError {
public:
    using EZelvoError::EZelvoError;
};

// A list item made from its element ahead of the walk, with what making it gave: the skipped items it named and
// what it threw.
struct TBuiltItem {
    TClassRef Class = nullptr;
    std::unique_ptr<TPersistent> Object;
    QStringList Skipped;
    std::exception_ptr Error;
};

// Where the walk finds list items made ahead of it.
template <class N> class TItemSource {
public:
    // The item made from the element Node, once it is made; null when none was (or it was taken before).
    virtual TBuiltItem* Take(N Node) = 0;

protected:
    ~TItemSource() = default;
};

template <class Tree> class TTreeLoader {
public:
    using N = typename Tree::TNode;
    using C = typename Tree::View::value_type;
    using TKey = typename Tree::TKey;

    // Items that cannot be read are left out and named in Skipped.
    TTreeLoader(Tree& ATree, QStringList& Skipped) : T(ATree), FSkipped(&Skipped) {}

    // The items of the lists of Root and of its object properties come from Source where it has them.
    void SetPrebuilt(TItemSource<N>* Source, TPersistent* Root) {
        FPrebuilt = Source;
        FOwners = {Root};
    }

    // What the walk does to make a list item of Item's element, for a walk that takes it later. Never throws.
    void Prebuild(N Item, TBuiltItem& Out) {
        QStringList* walkSkipped = std::exchange(FSkipped, &Out.Skipped);
        try {
            Out.Class = FClasses.Resolve(T.Attr(Item));
            if (Out.Class) {
                Out.Object = Out.Class->Create();
                if (Out.Object) Parse(Out.Object.get(), Item);
            }
        } catch (...) {
            Out.Object.reset();
            Out.Error = std::current_exception();
        }
        FSkipped = walkSkipped;
    }

    void Parse(TPersistent* AObject, N e) {
        N hint = Tree::kNone;
        for (const TLoadProp& lp : PlanOf(AObject->ClassType())) {
            const TPropInfo& prop = *lp.Prop;
            // Children mostly come in property order: the one behind the last match is looked at first.
            const N pe = hint != Tree::kNone && T.Matches(hint, lp.Key) ? std::exchange(hint, T.Next(hint))
                                                                        : FindChildFrom(T, e, lp.Key, hint);
            const bool found = pe != Tree::kNone;
            switch (lp.Kind) {
            case TPropKind::Integer:
            case TPropKind::Boolean:
            case TPropKind::Enumeration:
            case TPropKind::Set:
            case TPropKind::Int64: {
                qint64 v = 0;
                if (!found || T.Content(pe).empty()) break;
                if (!ParseInt64(T.Content(pe), v)) NotANumber(pe);
                if (!prop.HoldsOrd(v)) OutOfRange(pe);
                prop.SetOrd(AObject, v);
                break;
            }
            case TPropKind::Float: {
                double v = 0;
                if (!found || T.Content(pe).empty()) break;
                if (!ParseFloat(T.Content(pe), v)) NotANumber(pe);
                prop.SetFloat(AObject, v);
                break;
            }
            case TPropKind::Text:
            case TPropKind::Variant: {
                if (!found || T.Content(pe).empty()) {
                    if (lp.Kind == TPropKind::Variant) prop.Set(AObject, QVariant(QString()));
                    break;
                }
                QString value = T.ContentString(pe);
                if (lp.Password && !ToQString(T.Attr(pe)).contains(QLatin1String("clear"), Qt::CaseInsensitive))
                    value = DecodePassword(value);
                if (lp.Kind == TPropKind::Text)
                    prop.SetText(AObject, value);
                else
                    prop.Set(AObject, QVariant(value));
                break;
            }
            case TPropKind::StringList:
                if (found) prop.Set(AObject, FromCommaText(ToQString(T.Content(pe))));
                break;
            case TPropKind::Object:
                ParseObjectProp(AObject, prop, pe);
                break;
            case TPropKind::IntList: {
                // Older files have no element: the list keeps what it holds.
                if (!found) break;
                N itemHint = Tree::kNone;
                const N item = FindChildFrom(T, pe, lp.ItemKey, itemHint);
                if (item == Tree::kNone) break;
                QList<qint32> values = prop.Get(AObject).value<QList<qint32>>();
                values += RawValuesFromHex(ToQString(T.Content(item)));
                prop.Set(AObject, QVariant::fromValue(values));
                break;
            }
            case TPropKind::Other:
                break;
            }
        }
    }

private:
    // What reading a class needs of each property, worked out once per class and tree.
    struct TLoadProp {
        const TPropInfo* Prop;
        TPropKind Kind;
        bool Password;
        TNameKey Name, ItemName; // integer lists: the element of their values
        TKey Key, ItemKey;
    };
    using TLoadPlan = std::vector<TLoadProp>;

    void ParseObjectProp(TPersistent* AObject, const TPropInfo& prop, N pe) {
        const bool found = pe != Tree::kNone;
        TPersistent* obj = prop.GetObject(AObject);
        if (!obj && prop.Writable() && found)
            obj = CreatePropertyObject(AObject, prop, XMLClassValue(ToQString(T.Attr(pe))));
        if (!obj || !found) return;
        if (auto* collection = AsCollection(obj)) {
            const N own = T.Child(pe);
            if (own == Tree::kNone) return;
            Parse(collection, own);
            int index = 0;
            for (N item = T.Next(own); item != Tree::kNone; item = T.Next(item)) {
                ++index;
                try {
                    Parse(collection->Add(), item);
                } catch (const EDamagedValue&) {
                    throw;
                } catch (const EZelvoError& E) {
                    collection->Delete(collection->Count() - 1);
                    Skip(prop, index, item, E.Message());
                }
            }
            if (auto* base = dynamic_cast<TBaseCollection*>(collection)) base->Loaded();
        } else if (auto* list = AsList(obj)) {
            int index = 0;
            for (N item = T.Child(pe); item != Tree::kNone; item = T.Next(item)) {
                ++index;
                // An item of unknown class is skipped, never made from another class.
                TClassRef cls = FClasses.Resolve(T.Attr(item));
                if (!cls) {
                    const QString named = XMLClassValue(ToQString(T.Attr(item)));
                    Skip(prop, index, item,
                         named.isEmpty() ? QStringLiteral("it names no class")
                                         : QStringLiteral("the class \"%1\" is unknown").arg(named));
                    continue;
                }
                TBuiltItem* built = FPrebuilt && IsOwner(AObject) ? FPrebuilt->Take(item) : nullptr;
                if (built && built->Class != cls) built = nullptr;
                try {
                    std::unique_ptr<TPersistent> child;
                    if (built) {
                        // What making it gave, in the order making it here would give it.
                        *FSkipped += built->Skipped;
                        if (built->Error) std::rethrow_exception(built->Error);
                        child = std::move(built->Object);
                    } else {
                        child = cls->Create();
                    }
                    if (!child) {
                        Skip(prop, index, item, QStringLiteral("its class cannot be made"));
                        continue;
                    }
                    if (!built) Parse(child.get(), item);
                    TPersistent* added = child.release();
                    list->AddItem(added);
                    QString error;
                    if (!FHooks.Call(added, AObject, error)) {
                        list->Remove(added);
                        Skip(prop, index, item, error);
                    }
                } catch (const EDamagedValue&) {
                    throw;
                } catch (const EZelvoError& E) {
                    Skip(prop, index, item, E.Message());
                }
            }
        } else {
            // A snapshot's schema is an object property of its root: its lists hold the bulk of the file.
            if (FPrebuilt && AObject == FOwners.front()) FOwners.push_back(obj);
            Parse(obj, pe);
        }
    }
    bool IsOwner(const TPersistent* AObject) const {
        return std::find(FOwners.begin(), FOwners.end(), AObject) != FOwners.end();
    }

    [[noreturn]] void NotANumber(N e) const {
        throw EDamagedValue(
            QStringLiteral("The element \"%1\"%2 holds \"%3\" where a number belongs: the file is damaged.")
                .arg(T.Name(e), T.Where(e), ShownContent(e)));
    }

    // Stored, the value would wrap into another one.
    [[noreturn]] void OutOfRange(N e) const {
        throw EDamagedValue(
            QStringLiteral("The element \"%1\"%2 holds \"%3\", a number out of the range of its value: the file is "
                           "damaged.")
                .arg(T.Name(e), T.Where(e), ShownContent(e)));
    }

    QString ShownContent(N e) const {
        QString text = ToQString(T.Content(e));
        if (text.size() > 40) text = text.left(40) + QStringLiteral("...");
        return text;
    }

    void Skip(const TPropInfo& Prop, int Index, N Item, const QString& Reason) {
        const TNameKey nameKey(QStringLiteral("Name"));
        N hint = Tree::kNone;
        const N name = FindChildFrom(T, Item, T.KeyFor(nameKey), hint);
        *FSkipped << SkippedItemText(Prop.Name(), Index, name == Tree::kNone ? QString() : ToQString(T.Content(name)),
                                     Reason);
    }

    const TLoadPlan& PlanOf(TClassRef Class) {
        if (Class == FLastClass) return *FLastPlan;
        auto [it, added] = FPlans.try_emplace(Class);
        if (added) {
            for (const TPropInfo& prop : Class->Props()) {
                if (!prop.Stored()) continue;
                if (!prop.Writable() && prop.Kind() != TPropKind::Object) continue;
                TLoadProp lp{&prop, prop.Kind(), IsPasswordProperty(prop), TNameKey(prop.Name()), {}, {}, {}};
                if (lp.Kind == TPropKind::IntList) lp.ItemName = TNameKey(prop.Name() + QLatin1String("Item"));
                it->second.push_back(std::move(lp));
            }
            // The keys point into the plan's own entries, which stay put from here on.
            for (TLoadProp& lp : it->second) {
                lp.Key = T.KeyFor(lp.Name);
                if (lp.Kind == TPropKind::IntList) lp.ItemKey = T.KeyFor(lp.ItemName);
            }
        }
        FLastClass = Class;
        FLastPlan = &it->second; // elements of the map never move
        return it->second;
    }

    Tree& T;
    QStringList* FSkipped;
    TItemSource<N>* FPrebuilt = nullptr;
    std::vector<const TPersistent*> FOwners;
    std::unordered_map<TClassRef, TLoadPlan> FPlans;
    TClassCache<C> FClasses;
    THookCache FHooks;
    TClassRef FLastClass = nullptr;
    const TLoadPlan* FLastPlan = nullptr;
};

// Files from this size on are scanned on one thread while others make the items of the root's lists.
std::atomic<qint64> ThreadedFrom{TPXMLMapList::kThreadedFrom};

// Makes the items of the lists of the root object and of its object properties (the elements that have attributes,
// as list items do, below the root's children and below their children that have none) on threads of their own while
// the scan goes on, each from its element once the scan is past it.
// The walk takes them in its own order after the scan; items it does not take are dropped.
template <class C> class TPrebuild final : public TItemSource<qint32> {
public:
    using Tree = TCompactTree<C>;
    using N = typename Tree::TNode;

    TPrebuild(const Tree& ATree, int Threads) : T(ATree) {
        FLeftFrom.reserve(size_t(Threads));
        for (int i = 0; i < Threads; ++i) {
            try {
                FThreads.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                break; // fewer threads: the walk makes what they do not
            }
        }
    }
    ~TPrebuild() {
        Stop();
        for (std::thread& t : FThreads)
            t.join();
    }
    TPrebuild(const TPrebuild&) = delete;
    TPrebuild& operator=(const TPrebuild&) = delete;

    // The scan failed: nothing more is made.
    void Stop() { FStop.store(true, std::memory_order_release); }

    TBuiltItem* Take(N Node) override {
        TItem* item = nullptr;
        {
            std::lock_guard<std::mutex> lock(FLock);
            // One not reached yet is the walk's to make: the threads pass it by.
            const auto [it, added] = FByNode.try_emplace(Node, nullptr);
            if (added || !it->second || it->second->Taken) return nullptr;
            item = it->second;
            item->Taken = true;
        }
        int made;
        while ((made = item->Made.load(std::memory_order_acquire)) == kWaiting)
            item->Made.wait(kWaiting, std::memory_order_acquire);
        return made == kMade ? &item->Built : nullptr;
    }

private:
    struct TItem {
        explicit TItem(N ANode) : Node(ANode) {}
        N Node;
        TBuiltItem Built;
        std::atomic<int> Made{kWaiting};
        bool Taken = false; // by the walk
    };
    static constexpr N kStopped = -3;
    enum : int { kWaiting, kMade, kLeft };
    // Each thread makes runs of consecutive items, so neighbours in a list lie together in memory (a thread's
    // objects come from a heap of its own): a walk over a model interleaving the threads' heaps item by item
    // compares slower.
    static constexpr size_t kRun = 64;

    void Work() {
        size_t at = 0, end = 0; // the thread's run
        try {
            TCompactView<C> view(T, 0);
            QStringList unused;
            TTreeLoader<TCompactView<C>> loader(view, unused);
            for (;;) {
                if (at == end) {
                    std::lock_guard<std::mutex> lock(FLock);
                    at = FRuns++ * kRun;
                    end = at + kRun;
                }
                TItem* item = ItemAt(at);
                if (!item) break;
                ++at;
                view.Refresh();
                loader.Prebuild(item->Node, item->Built);
                item->Made.store(kMade, std::memory_order_release);
                item->Made.notify_all();
            }
        } catch (...) {
            // Out of memory: the walk makes the items left of the run.
            if (at < end) {
                std::lock_guard<std::mutex> lock(FLock);
                FLeftFrom.push_back(at); // room was made for every thread
                for (size_t i = at; i < end && i < FItems.size(); ++i)
                    Leave(FItems[i]);
            }
        }
    }
    void Leave(TItem& Item) {
        Item.Made.store(kLeft, std::memory_order_release);
        Item.Made.notify_all();
    }

    // The item at Index in file order, once there is one; null when there is none or the scan failed.
    TItem* ItemAt(size_t Index) {
        for (;;) {
            std::lock_guard<std::mutex> lock(FLock);
            if (Index < FItems.size()) return &FItems[Index];
            // One more at a time: the lock is held while waiting for the scan, and other threads' items may be there.
            if (!NextItem()) return nullptr;
        }
    }

    // Waits for the scan without holding a core long: items come every few microseconds.
    bool Pause(int& Round) const {
        if (FStop.load(std::memory_order_acquire)) return false;
        if (++Round < 64) {
#if defined(__SSE2__)
            _mm_pause();
#endif
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        return true;
    }
    bool WaitReady(N n) const {
        for (int round = 0; !T.Ready(n);)
            if (!Pause(round)) return false;
        return true;
    }
    N WaitNext(N n) const {
        // The node is looked at again only once the scan has published more: the scan is still writing near it.
        size_t seen = size_t(-1);
        for (int round = 0;;) {
            const bool done = T.Done();
            const size_t published = T.FPublished.load(std::memory_order_acquire);
            if (published != seen || done) {
                seen = published;
                const N next = T.NextOf(n);
                if (next != Tree::kPending) return next;
                if (done) return Tree::kNone; // never left pending by a finished scan
            }
            if (!Pause(round)) return kStopped;
        }
    }

    // Finds the next element to make an item of; false when there is none or the scan failed. Under FLock.
    bool NextItem() {
        for (;;) {
            if (FFinished || FStop.load(std::memory_order_acquire)) return false;
            if (FItem == Tree::kNone) {
                // The first item of the root's next child.
                N parent;
                if (!FStarted) {
                    if (!WaitReady(0)) return false;
                    FStarted = true;
                    parent = T.Top() == Tree::kNone ? Tree::kNone : FView.Child(T.Top());
                } else {
                    parent = WaitNext(FParent);
                    if (parent == kStopped) return false;
                }
                if (parent == Tree::kNone) {
                    FFinished = true;
                    return false;
                }
                FParent = parent;
                if (!WaitReady(parent)) return false;
                FItem = FView.Child(parent);
                continue;
            }
            if (FList != Tree::kNone && FInner == Tree::kNone) {
                // The list of an object property is done: on to the property's next child.
                const N next = WaitNext(FList);
                if (next == kStopped) return false;
                FList = Tree::kNone;
                FItem = next;
                continue;
            }
            const N node = FInner != Tree::kNone ? FInner : FItem;
            if (FInner == Tree::kNone) {
                // A child without attributes that has children of its own may be the list of an object property.
                if (!WaitReady(node)) return false;
                if (!FView.HasAttr(node) && FView.Child(node) != Tree::kNone) {
                    FList = node;
                    FInner = FView.Child(node);
                    continue;
                }
            }
            const N next = WaitNext(node);
            if (next == kStopped) return false;
            (FInner != Tree::kNone ? FInner : FItem) = next;
            // Final from here on, with all below it.
            if (!FView.HasAttr(node)) continue;
            const auto [it, added] = FByNode.try_emplace(node, nullptr);
            if (!added) continue; // the walk makes it
            TItem& item = FItems.emplace_back(node);
            it->second = &item;
            // In the run of a thread that gave up: the walk makes it.
            const size_t index = FItems.size() - 1;
            for (const size_t from : FLeftFrom)
                if (index >= from && index / kRun == from / kRun) Leave(item);
            return true;
        }
    }

    const Tree& T;
    // Reads the nodes that lead to the items.
    struct TSkeleton {
        const Tree& T;
        N Child(N n) const { return (T.SharedItem(n).Name & Tree::kHasChild) ? n + 1 : Tree::kNone; }
        bool HasAttr(N n) const { return T.SharedItem(n).Name & Tree::kHasAttr; }
    } FView{T};
    std::atomic<bool> FStop{false};
    std::mutex FLock;
    std::deque<TItem> FItems;      // in file order
    size_t FRuns = 0;              // runs claimed
    std::vector<size_t> FLeftFrom; // where the threads that gave up stopped
    std::unordered_map<N, TItem*> FByNode;
    bool FStarted = false, FFinished = false;
    N FParent = Tree::kNone, FItem = Tree::kNone;
    // Inside the list FList (a child of the root's child FParent), at its item FInner.
    N FList = Tree::kNone, FInner = Tree::kNone;
    std::vector<std::thread> FThreads; // last: they go first
};

int PrebuildThreads(size_t Bytes) {
    if (qint64(Bytes) < ThreadedFrom.load(std::memory_order_relaxed)) return 0;
    // Three keep up with the scan; fewer leave the walk waiting for the last items.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores >= 2 ? int(std::min(cores, 4u)) - 1 : 0;
}

// Fills AObject from a compact tree built over Text (Base: where the text starts in the file). False with Error
// set when the text holds no element or ends inside one; the object is then untouched.
template <class C>
bool LoadFromText(TPersistent* AObject, const C* Text, size_t Size, qint64 Base, QString& Error, QStringList& Skipped) {
    TCompactTree<C> tree(Text, Size, Base);
    std::optional<TPrebuild<C>> prebuild;
    if (const int threads = PrebuildThreads(Size * sizeof(C))) prebuild.emplace(tree, threads);
    try {
        tree.Scan();
    } catch (...) {
        if (prebuild) prebuild->Stop();
        throw;
    }
    if (!prebuild) tree.DropOutgrown();
    if (tree.Top() == TCompactTree<C>::kNone) {
        Error = QStringLiteral("It holds no element.");
        return false;
    }
    if (!tree.Whole()) {
        if (prebuild) prebuild->Stop();
        Error = QStringLiteral("It ends inside the element \"%1\" (at %2): the file was cut short or damaged.")
                    .arg(tree.OpenName(), tree.At(Size));
        return false;
    }
    TCompactView<C> view(tree, tree.NameCount());
    TTreeLoader<TCompactView<C>> loader(view, Skipped);
    if (prebuild) loader.SetPrebuilt(&*prebuild, AObject);
    loader.Parse(AObject, tree.Top());
    return true;
}

// Reads the Length bytes from the file's position on. Large files are read in parts on threads of their own: the
// system copies them out of its cache faster that way. False when the file gives less.
bool ReadRest(QFile& File, char* Out, qint64 Length) {
#if defined(Q_OS_UNIX)
    const int fd = File.handle();
    if (const int threads = fd >= 0 ? PrebuildThreads(size_t(Length)) : 0) {
        const qint64 start = File.pos();
        std::atomic<bool> whole{true};
        auto readPart = [&](qint64 From, qint64 To) {
            while (From < To) {
                const ssize_t got = ::pread(fd, Out + From, size_t(To - From), off_t(start + From));
                if (got < 0 && errno == EINTR) continue;
                if (got <= 0) {
                    whole.store(false, std::memory_order_relaxed);
                    return;
                }
                From += got;
            }
        };
        const qint64 part = Length / (threads + 1);
        std::vector<std::thread> readers;
        qint64 from = 0;
        for (int i = 0; i < threads; ++i, from += part) {
            try {
                readers.emplace_back(readPart, from, from + part);
            } catch (const std::system_error&) {
                break; // the rest is read here
            }
        }
        readPart(from, Length);
        for (std::thread& t : readers)
            t.join();
        if (whole.load(std::memory_order_relaxed)) return true;
        // Read again the plain way, which says what went wrong; the file's position has not moved.
    }
#endif
    return File.read(Out, Length) == Length;
}

} // namespace

TPXMLMapList::TPXMLMapList() = default;

void TPXMLMapList::SetThreadedFrom(qint64 Bytes) {
    ThreadedFrom.store(Bytes, std::memory_order_relaxed);
}
TPXMLMapList::~TPXMLMapList() = default;

PXMLItem TPXMLMapList::FindNode(PXMLItem AStartNode, QStringView AName) {
    PXMLItem hint = nullptr;
    const TNameKey key(AName.toString());
    TItemTree tree;
    return FindChildFrom(tree, AStartNode, tree.KeyFor(key), hint);
}

int TPXMLMapList::FindNodeInt(PXMLItem AStartNode, QStringView AName, int DefaultValue) {
    PXMLItem n = FindNode(AStartNode, AName);
    qint64 v = DefaultValue;
    if (n && ParseInt64(TItemTree::V(n->NodeContent), v) && v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
    return DefaultValue;
}

qint64 TPXMLMapList::FindNodeInt64(PXMLItem AStartNode, QStringView AName, qint64 DefaultValue) {
    PXMLItem n = FindNode(AStartNode, AName);
    qint64 v = DefaultValue;
    return n && ParseInt64(TItemTree::V(n->NodeContent), v) ? v : DefaultValue;
}

double TPXMLMapList::FindNodeFloat(PXMLItem AStartNode, QStringView AName, double DefaultValue) {
    PXMLItem n = FindNode(AStartNode, AName);
    double v = DefaultValue;
    return n && ParseXMLFloat(n->NodeContent, v) ? v : DefaultValue;
}

QString TPXMLMapList::FindNodeString(PXMLItem AStartNode, QStringView AName, const QString& DefaultValue) {
    PXMLItem n = FindNode(AStartNode, AName);
    return n && !n->NodeContent.isEmpty() ? n->NodeContent : DefaultValue;
}

bool TPXMLMapList::LoadObjectFromFile(const QString& CoreName, const QString& Filename) {
    Q_UNUSED(CoreName); // the root's name is not checked: older files used other names
    FError.clear();
    FSkipped.clear();
    if (!FObjectToLoad) return false;
    auto fail = [&](const QString& Why) {
        FError = QStringLiteral("\"%1\" cannot be read. %2").arg(Filename, Why);
        return false;
    };
    // The whole file is read in one piece and scanned into a compact tree: UTF-8 with its mark (every file the
    // engine writes) as it stands, other encodings decoded first. Only files too large for that go through the
    // element tree of TLoadXML.
    try {
        {
            QFile file(Filename);
            // Unbuffered: the file goes straight into the buffer, without a copy through the device's own.
            if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return fail(file.errorString());
            const qint64 size = file.size();
            char head[3];
            if (size >= 3 && size - 3 <= qint64(TCompactTree<char>::kMaxText) && file.read(head, 3) == 3 &&
                std::memcmp(head, "\xEF\xBB\xBF", 3) == 0) {
                const qint64 length = size - 3;
                const TBigBuffer bytes{size_t(length)};
                if (!ReadRest(file, bytes.Data(), length)) return fail(file.errorString());
                QString why;
                if (LoadFromText(FObjectToLoad, static_cast<const char*>(bytes.Data()), size_t(length), 3, why,
                                 FSkipped))
                    return true;
                return fail(why);
            }
        }
        TMemFileStream stream(Filename, QIODevice::ReadOnly);
        stream.seek(0);
        const qint64 bytes = stream.size() - stream.pos();
        if (bytes <= qint64(TCompactTree<char16_t>::kMaxText)) {
            TBufferredLex lex(&stream);
            lex.SetMaxBufferSize(quint32(qMax<qint64>(bytes, 2)));
            lex.Initialize();
            const QString text = lex.TakeAll();
            QString why;
            if (LoadFromText(FObjectToLoad, reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()), 0,
                             why, FSkipped))
                return true;
            return fail(why);
        }
    } catch (const EZelvoError& E) {
        return fail(E.Message());
    } catch (const std::exception& E) {
        return fail(QString::fromLocal8Bit(E.what()));
    }
    LoadXML = std::make_unique<TLoadXML>();
    bool ok = false;
    try {
        LoadXML->ClearNodes();
        LoadXML->LoadFromFile(Filename);
        if (!LoadXML->LoadXML())
            fail(LoadXML->ErrorMsg());
        else if (!LoadXML->TopNode)
            fail(QStringLiteral("It holds no element."));
        else if (!LoadXML->IsWhole())
            fail(QStringLiteral("It ends inside an element: the file was cut short or damaged."));
        else
            ok = ParseObject(FObjectToLoad, LoadXML->TopNode);
    } catch (const EZelvoError& E) {
        ok = fail(E.Message());
    } catch (const std::exception& E) {
        ok = fail(QString::fromLocal8Bit(E.what()));
    }
    LoadXML->CleanUp();
    LoadXML.reset();
    return ok;
}

bool TPXMLMapList::ParseObject(TPersistent* AObject, PXMLItem StartNode) {
    if (!AObject) return false;
    PXMLItem e = StartNode ? StartNode : (LoadXML ? LoadXML->TopNode : nullptr);
    if (!e) return false;
    TItemTree tree;
    TTreeLoader<TItemTree>(tree, FSkipped).Parse(AObject, e);
    return true;
}
