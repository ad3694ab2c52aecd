#pragma once

// The character scan that turns streamed XML into tag and content events, shared by the element tree of
// TLoadXML (UTF-16, fed in blocks) and the compact trees that fill objects (UTF-16 or UTF-8, fed whole).
//
// A tag's text (name and attributes, without "<", ">" and the slash of an end tag or a self-closing tag) goes
// to the sink at its ">", the text between a start tag and the next "</" is the element's content, and text in
// front of a child's start tag is dropped. Collected text keeps every character except U+2028; a line feed
// without a carriage return right before it becomes CR LF.
//
// The sink has: void OnTag(View Tag, bool Closing, bool SelfClosed, bool Plain) and
// void OnContent(View Text, bool MayHaveEntity). Plain says the tag text holds no blank, so it is the bare name;
// MayHaveEntity false says the text holds no "&". A view is a slice of the piece being fed when
// the text lies in it, else of the scanner's own buffer; it lasts until the sink returns.

#include <QtGlobal>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace xml_scan {

// Characters that can change the scan state once the previous one was not "<"; everything else only extends the
// current text. Blanks and carriage returns matter only right after "<", where every character is looked at.
constexpr std::array<bool, 256> MakeSpecial() {
    std::array<bool, 256> t{};
    for (char c : {'<', '>', '\n', '?', '=', '"', '\'', '/'})
        t[static_cast<unsigned char>(c)] = true;
    return t;
}
inline constexpr std::array<bool, 256> kSpecial = MakeSpecial();

// U+2028 is one unit in UTF-16 and E2 80 A8 in UTF-8: its first unit is special either way.
inline bool IsSpecial(char16_t c) {
    return c < 256 ? kSpecial[c] : c == 0x2028;
}
inline bool IsSpecial(char c) {
    const auto u = static_cast<unsigned char>(c);
    return kSpecial[u] || u == 0xE2;
}

// The first unit of a line separator in either width.
template <class C> constexpr C kSeparatorLead = sizeof(C) == 1 ? C(0xE2) : C(0x2028);

#if defined(__SSE2__)
template <class C> [[gnu::always_inline]] inline __m128i Equal(__m128i v, C u) {
    if constexpr (sizeof(C) == 1)
        return _mm_cmpeq_epi8(v, _mm_set1_epi8(char(u)));
    else
        return _mm_cmpeq_epi16(v, _mm_set1_epi16(short(u)));
}

// A bit per byte of 16 bytes, set where one of the units stands.
template <class C, class... U> [[gnu::always_inline]] inline unsigned AnyOf(__m128i v, U... Units) {
    __m128i hit = _mm_setzero_si128();
    ((hit = _mm_or_si128(hit, Equal<C>(v, C(Units)))), ...);
    return unsigned(_mm_movemask_epi8(hit));
}

// Where a special character may stand.
template <class C> [[gnu::always_inline]] inline unsigned SpecialMask(__m128i v) {
    return AnyOf<C>(v, '<', '>', '\n', '?', '=', '"', '\'', '/', kSeparatorLead<C>);
}
template <class C> [[gnu::always_inline]] inline unsigned BlankMask(__m128i v) {
    return AnyOf<C>(v, ' ', '\t', '\r');
}
// What can end the text between two tags: a tag, a stray ">", a line feed, a line separator or an entity.
template <class C> [[gnu::always_inline]] inline unsigned ContentMask(__m128i v) {
    return AnyOf<C>(v, '<', '>', '\n', '&', kSeparatorLead<C>);
}
#else
// Never called without SSE2: they only name the sets for SkipUntil.
template <class C> inline unsigned SpecialMask(int) {
    return 0;
}
template <class C> inline unsigned ContentMask(int) {
    return 0;
}
#endif

inline bool EndsContent(char16_t c) {
    return c == u'<' || c == u'>' || c == u'\n' || c == u'&' || c == 0x2028;
}
inline bool EndsContent(char c) {
    return c == '<' || c == '>' || c == '\n' || c == '&' || static_cast<unsigned char>(c) == 0xE2;
}

// The first unit from P on that Mask (sixteen bytes at a time) and Ends (one unit) take, or End.
template <class C, auto Mask, bool (*Ends)(C)>
[[gnu::always_inline]] inline const C* SkipUntil(const C* p, const C* end) {
#if defined(__SSE2__)
    constexpr int kLanes = 16 / sizeof(C);
    while (end - p >= kLanes) {
        const unsigned mask = Mask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        if (mask != 0) return p + std::countr_zero(mask) / int(sizeof(C));
        p += kLanes;
    }
#endif
    while (p < end && !Ends(*p))
        ++p;
    return p;
}

// The first unit from P on that the scanner must look at, or End.
template <class C> [[gnu::always_inline]] inline const C* SkipPlain(const C* p, const C* end) {
    return SkipUntil<C, SpecialMask<C>, IsSpecial>(p, end);
}

// The first unit from P on that can end the text between two tags, or End. Other special characters change
// nothing outside a tag.
template <class C> [[gnu::always_inline]] inline const C* SkipContent(const C* p, const C* end) {
    return SkipUntil<C, ContentMask<C>, EndsContent>(p, end);
}

#if defined(__SSE2__)
// Units that might end a tag's name: every special character and blank sorts below '@' (U+2028 aside).
[[gnu::always_inline]] inline unsigned CandidateMask(__m128i v, const char*) {
    const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x3F)), v);
    return unsigned(_mm_movemask_epi8(_mm_or_si128(low, _mm_cmpeq_epi8(v, _mm_set1_epi8(char(0xE2))))));
}
[[gnu::always_inline]] inline unsigned CandidateMask(__m128i v, const char16_t*) {
    // A signed compare also takes units from 0x8000 on: the exact masks sort them out.
    const __m128i low = _mm_cmplt_epi16(v, _mm_set1_epi16(0x40));
    return unsigned(_mm_movemask_epi8(_mm_or_si128(low, _mm_cmpeq_epi16(v, _mm_set1_epi16(short(0x2028))))));
}
#endif

// SkipPlain over a tag's text that also tells whether a blank was passed (a line feed is special anyway).
template <class C> [[gnu::always_inline]] inline const C* SkipTagText(const C* p, const C* end, bool& Blank) {
#if defined(__SSE2__)
    constexpr int kLanes = 16 / sizeof(C);
    unsigned blanks = 0;
    while (end - p >= kLanes) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned cand = CandidateMask(v, p);
        if (cand == 0) {
            p += kLanes;
            continue;
        }
        // Names are mostly letters up to the ">": the first candidate then is the end.
        const unsigned first = unsigned(std::countr_zero(cand));
        if (p[first / sizeof(C)] == C('>')) {
            Blank = blanks != 0;
            return p + first / sizeof(C);
        }
        const unsigned mask = SpecialMask<C>(v);
        if (mask != 0) {
            const unsigned stop = unsigned(std::countr_zero(mask));
            Blank = blanks != 0 || (BlankMask<C>(v) & ((1u << stop) - 1)) != 0;
            return p + stop / sizeof(C);
        }
        blanks |= BlankMask<C>(v);
        p += kLanes;
    }
    Blank = blanks != 0;
#else
    Blank = false;
#endif
    while (p < end && !IsSpecial(*p)) {
        Blank = Blank || *p == C(' ') || *p == C('\t') || *p == C('\r');
        ++p;
    }
    return p;
}

// Units of a line separator starting at P (0 when there is none). UTF-8 text is fed whole, so a separator never
// straddles two pieces.
inline int SeparatorAt(const char16_t* p, const char16_t*) {
    return *p == 0x2028 ? 1 : 0;
}
inline int SeparatorAt(const char* p, const char* end) {
    return end - p >= 3 && static_cast<unsigned char>(p[0]) == 0xE2 && static_cast<unsigned char>(p[1]) == 0x80 &&
                   static_cast<unsigned char>(p[2]) == 0xA8
               ? 3
               : 0;
}

template <class C, class Sink> class TScanner {
public:
    using View = std::basic_string_view<C>;

    explicit TScanner(Sink& ASink) : FSink(ASink) {}

    // Scans the next piece of the text; the state carries over to the next piece.
    void Feed(const C* const begin, const C* const end) {
        const C* p = begin;
        const C* run = p; // start of text not yet collected
        // Text that lies in one piece is handed on as a slice; it is copied only when more text joins it or the
        // piece ends.
        const C* pendB = nullptr;
        const C* pendE = nullptr;
        auto materialize = [&]() {
            if (pendB) FScratch.append(pendB, size_t(pendE - pendB));
            pendB = nullptr;
        };
        auto flush = [&](const C* upTo) {
            if (upTo <= run) return;
            if (!pendB && FScratch.empty()) {
                pendB = run;
                pendE = upTo;
                return;
            }
            materialize();
            FScratch.append(run, size_t(upTo - run));
        };
        auto text = [&]() -> View {
            if (pendB && FScratch.empty()) return View(pendB, size_t(pendE - pendB));
            materialize();
            return View(FScratch);
        };
        auto clear = [&]() {
            FScratch.clear();
            pendB = nullptr;
        };
        for (; p < end; ++p) {
            if (!FPrevOpen) {
                p = SkipPlain(p, end);
                if (p == end) break;
            }
            const C c = *p;
            switch (c) {
            case C('<'):
                if (FDepth == 0 && !FInPI && !FInValue && !FClosing && !FSelfClosing) {
                    // The shapes nearly every element has, "<Name>", "</Name>" and "<Name/>", are taken whole with
                    // the outcome the character walk below has for them, one after the other while the text between
                    // them ends at the next tag; anything else is left to that walk.
                    bool resume = false;
                    bool clean = false; // nothing collected since the tag taken last
                    for (;;) {
                        const C* q = p + 1;
                        const C* last = nullptr; // the tag's ">" once taken
                        bool blank = false;
                        if (q < end && *q == C('/')) {
                            const C* r = SkipTagText(q + 1, end, blank);
                            if (r < end && *r == C('>')) {
                                if (clean) {
                                    FSink.OnContent(View(run, size_t(p - run)), false);
                                } else {
                                    flush(p);
                                    FSink.OnContent(text(), true);
                                    clear();
                                }
                                FSink.OnTag(View(q + 1, size_t(r - q - 1)), true, false, !blank);
                                last = r;
                            }
                        } else if (q < end && !IsSpecial(*q) && *q != C(' ') && *q != C('\r')) {
                            const C* r = SkipTagText(q, end, blank);
                            if (r < end && *r == C('>')) {
                                if (!clean) clear();
                                FSink.OnTag(View(q, size_t(r - q)), false, false, !blank);
                                last = r;
                            } else if (end - r >= 2 && r[0] == C('/') && r[1] == C('>')) {
                                if (!clean) clear();
                                FSink.OnTag(View(q, size_t(r - q)), true, true, !blank);
                                last = r + 1;
                            }
                        }
                        if (!last) break; // this "<" goes to the walk
                        clean = true;
                        run = last + 1;
                        // Tags mostly follow one another directly.
                        const C* t = run < end && *run == C('<') ? run : SkipContent(run, end);
                        if (t < end && *t == C('<')) {
                            p = t;
                            continue;
                        }
                        p = t - 1; // the loop's step lands on what stopped the text
                        resume = true;
                        break;
                    }
                    if (resume) continue;
                }
                flush(p);
                run = p + 1;
                ++FDepth;
                FPrevOpen = true;
                continue;
            case C('>'):
                flush(p);
                run = p + 1;
                if (--FDepth == 0) {
                    if (FInPI)
                        FInPI = false;
                    else
                        FSink.OnTag(text(), FClosing, FSelfClosing, false);
                }
                FClosing = FSelfClosing = FInValue = false;
                clear();
                FPrevOpen = false;
                continue;
            case C(' '):
            case C('\r'):
                FPrevOpen = false;
                continue;
            case C('\n'):
                FPrevOpen = false;
                if (!(p > begin ? p[-1] == C('\r') : FEndedCR)) {
                    flush(p);
                    materialize();
                    FScratch += C('\r');
                    run = p;
                }
                continue;
            default:
                break;
            }
            if (const int sep = SeparatorAt(p, end)) {
                flush(p);
                p += sep - 1;
                run = p + 1;
                FPrevOpen = false;
                continue;
            }
            if (FDepth > 0) {
                if (c == C('?')) {
                    FInPI = true;
                } else if (c == C('=')) {
                    FInValue = true;
                } else if (c == C('"') || c == C('\'')) {
                    FInQuote = !FInQuote;
                    if (!FInQuote) FInValue = false;
                } else if (c == C('/') && !FInValue) {
                    flush(p);
                    run = p + 1;
                    if (FPrevOpen) {
                        FSink.OnContent(text(), true);
                        clear();
                    } else {
                        FSelfClosing = true;
                    }
                    FClosing = true;
                    FPrevOpen = false;
                    continue;
                }
            }
            if (FPrevOpen) {
                clear(); // the first character of a tag drops the text before it
                run = p;
                FPrevOpen = false;
            }
        }
        flush(end);
        materialize();
        if (end > begin) FEndedCR = end[-1] == C('\r');
    }

private:
    Sink& FSink;
    std::basic_string<C> FScratch;
    int FDepth = 0;
    bool FPrevOpen = false; // nothing but "<" since the last character looked at
    bool FInPI = false, FInValue = false, FInQuote = false, FClosing = false, FSelfClosing = false;
    bool FEndedCR = false;
};

// Files nest a few dozen levels at most; deeper ones are refused before anything reads them recursively.
inline constexpr int kMaxDepth = 256;

// Counts open elements over the scan's tag events. A file is whole once its first element is closed again; a
// file that ends with an element still open was cut short. Declarations and comments ("<!...>") open nothing.
struct TNesting {
    int Depth = 0;
    bool Closed = false;

    // False when a start tag goes past kMaxDepth.
    template <class C> bool OnTag(std::basic_string_view<C> Tag, bool Closing, bool SelfClosed) {
        if (SelfClosed) {
            if (Depth <= 0) Closed = true;
            return true;
        }
        if (Closing) {
            if (--Depth <= 0) Closed = true;
            return true;
        }
        if (!Tag.empty() && Tag[0] == C('!')) return true;
        return ++Depth <= kMaxDepth;
    }
    bool Whole() const { return Closed && Depth <= 0; }
};

// Short texts compared and hashed a word at a time; the words of a short text overlap instead of reading past it.
inline quint64 LoadWord(const char* p) {
    quint64 w;
    std::memcpy(&w, p, 8);
    return w;
}
inline quint32 LoadHalf(const char* p) {
    quint32 w;
    std::memcpy(&w, p, 4);
    return w;
}

[[gnu::always_inline]] inline bool SameBytes(const char* a, const char* b, size_t n) {
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8)
            if (LoadWord(a + i) != LoadWord(b + i)) return false;
        return LoadWord(a + n - 8) == LoadWord(b + n - 8);
    }
    if (n >= 4) return LoadHalf(a) == LoadHalf(b) && LoadHalf(a + n - 4) == LoadHalf(b + n - 4);
    return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
}

template <class C>
[[gnu::always_inline]] inline bool SameText(std::basic_string_view<C> a, std::basic_string_view<C> b) {
    return a.size() == b.size() && SameBytes(reinterpret_cast<const char*>(a.data()),
                                             reinterpret_cast<const char*>(b.data()), a.size() * sizeof(C));
}

[[gnu::always_inline]] inline size_t HashBytes(const char* p, size_t n) {
    constexpr quint64 kMul = 0xFF51AFD7ED558CCDull;
    quint64 h = (n + 1) * 0x9E3779B97F4A7C15ull;
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8)
            h = (h ^ LoadWord(p + i)) * kMul;
        h = (h ^ LoadWord(p + n - 8)) * kMul;
    } else if (n >= 4) {
        h = (h ^ (quint64(LoadHalf(p)) << 32 | LoadHalf(p + n - 4))) * kMul;
    } else if (n > 0) {
        h = (h ^ (quint64(quint8(p[0])) << 16 | quint64(quint8(p[n / 2])) << 8 | quint8(p[n - 1]))) * kMul;
    }
    // Low bits of a product depend on low bits only: the index takes bits mixed from the whole text.
    h ^= h >> 32;
    h *= kMul;
    return size_t(h >> 32);
}

template <class C> size_t HashText(std::basic_string_view<C> v) {
    return HashBytes(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(C));
}

inline bool IsTagBlank(char16_t c) {
    // Every blank sorts at or below the space: most characters are ruled out by one compare.
    return c <= u' ' && (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n');
}

// Splits a tag text into its name and its attribute text without copying.
template <class C>
void SplitTag(std::basic_string_view<C> TagText, std::basic_string_view<C>& Name, std::basic_string_view<C>& Rest) {
    const C* b = TagText.data();
    const C* e = b + TagText.size();
    while (b < e && IsTagBlank(char16_t(std::make_unsigned_t<C>(*b))))
        ++b;
    while (e > b && IsTagBlank(char16_t(std::make_unsigned_t<C>(e[-1]))))
        --e;
    const C* n = b;
    while (n < e && !IsTagBlank(char16_t(std::make_unsigned_t<C>(*n))))
        ++n;
    Name = std::basic_string_view<C>(b, size_t(n - b));
    while (n < e && IsTagBlank(char16_t(std::make_unsigned_t<C>(*n))))
        ++n;
    Rest = std::basic_string_view<C>(n, size_t(e - n));
}

// An attribute text needs no rework when no run of blanks outside quotes is longer than one plain blank.
template <class C> bool AttributesNormal(std::basic_string_view<C> Rest) {
    C quote = 0;
    for (size_t i = 0; i < Rest.size(); ++i) {
        const C c = Rest[i];
        if (quote) {
            if (c == C('"') || c == C('\'')) quote = 0;
        } else if (c == C('"') || c == C('\'')) {
            quote = c;
        } else if (IsTagBlank(char16_t(std::make_unsigned_t<C>(c))) &&
                   (c != C(' ') ||
                    (i + 1 < Rest.size() && IsTagBlank(char16_t(std::make_unsigned_t<C>(Rest[i + 1])))))) {
            return false;
        }
    }
    return true;
}

} // namespace xml_scan
