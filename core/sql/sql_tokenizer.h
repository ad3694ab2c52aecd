#pragma once

#include "core/base/model_types.h"

#include <QString>
#include <QStringView>

#include <array>

class QIODevice;

// What a token may leave unfinished for the next call.
enum TTokenizerState {
    tsNormal,
    tsSingleQuoteString,
    tsBackQuoteString,
    tsDoubleQuoteString,
    tsComment,
    tsIdentifier, // inside [ ]
    tsSLComment,
};

// The dialect: the same enumeration as TLoadType (ltOracle is its own), under the tokenizer's names.
using TLangType = ModelTypes::TLoadType;
constexpr TLangType ltSQLSvr = ModelTypes::ltSQLServer;
constexpr TLangType ltMYSQL = ModelTypes::ltMySQL;

// Token kinds; any other value is a one-character symbol token whose kind is its character code.
constexpr char16_t tkEOF = 0;
constexpr char16_t tkNone = 1; // nothing read yet
constexpr char16_t tkWord = 2;
constexpr char16_t tkString = 3;
constexpr char16_t tkInteger = 4;
constexpr char16_t tkFloat = 5;
constexpr char16_t tkHexNumber = 6; // 0x...
constexpr char16_t tkWhiteSpace = 7;
constexpr char16_t tkLineComment = 8;
constexpr char16_t tkBlockComment = 9;
constexpr char16_t tkVariable = 10;       // @name
constexpr char16_t tkSystemVariable = 11; // @@name
constexpr char16_t tkHexString = 12;      // x'..'
constexpr char16_t tkNationalString = 13; // N'..'
constexpr char16_t tkQuotedName = 14;

// Splits UTF-16 (little-endian) SQL read from a stream into tokens, one per NextToken call,
// through a fixed buffer inside the object: reading allocates nothing except where a token
// straddles a refill (its first part is held in FHeldBuffer). Never fails on any input.
// Comments that cross a refill come out in pieces, each piece a token of the same kind, with the
// state carried in FState. Used by one thread at a time; the stream stays the caller's.
class TSQLTokenizer {
public:
    static constexpr int BufferSize = 0x40000;

    TSQLTokenizer();
    virtual ~TSQLTokenizer() = default;
    TSQLTokenizer(const TSQLTokenizer&) = delete;
    TSQLTokenizer& operator=(const TSQLTokenizer&) = delete;

    void Initialize(QIODevice* stream, TTokenizerState state);
    // Blanks, plain symbols, ASCII words and integers, most tokens, are read here; every other token by ReadNext.
    char16_t NextToken() {
        const char16_t c = *FSourcePtr;
        if (FState != tsNormal || FSourcePtr == FSourceEnd || c >= 128 || !FHeldBuffer.isNull()) return ReadNext();
        const quint8 cls = kCharClass[c];
        char16_t* p = FSourcePtr + 1;
        char16_t kind = c;
        if (cls & ccBlank) {
            kind = tkWhiteSpace;
        } else if (!(cls & ccSymbol)) {
            if (cls & ccWordStart) {
                if ((cls & ccQuotePrefix) && (*p == u'\'' || *p == u'"')) return ReadNext();
                while (*p < 128 && (kCharClass[*p] & ccIdent))
                    ++p;
                kind = tkWord;
            } else if (cls & ccDigit) {
                while (*p >= u'0' && *p <= u'9')
                    ++p;
                if (*p == u'.' || (*p < 128 && (kCharClass[*p] & ccIdent))) return ReadNext();
                kind = tkInteger;
            } else {
                return ReadNext();
            }
            // A token that runs to the buffer's end or into other letters or digits is read again by ReadNext.
            if (p == FSourceEnd || *p >= 128) return ReadNext();
        }
        FTokenPtr = FSourcePtr;
        FSourcePtr = p;
        ReadBufInItem = false;
        return FToken = kind;
    }
    virtual char16_t ReadToken();

    QString TokenString() const;
    // The part of the current token inside the buffer; equals TokenString when nothing is held.
    QStringView TokenChars() const { return QStringView(FTokenPtr, FSourcePtr); }
    bool IsBufferEnd() const { return FSourcePtr == FSourceEnd; }
    // True when part of the current token was read before a refill (TokenString then differs from TokenChars).
    bool HasHeldPart() const { return !FHeldBuffer.isEmpty(); }

    virtual bool SkipChars(int n);
    // Moves past the spaces, tabs and line breaks that follow in the buffer, each of which NextToken would give
    // as a whitespace token of its own; a reader that drops whitespace calls it after one. Only between tokens.
    void SkipBlanks() {
        char16_t* p = FSourcePtr;
        // Most tokens follow another without a blank: leave before anything else is read.
        if (*p > u' ' || FState != tsNormal) return;
        constexpr quint64 blanks = 1ull << u' ' | 1ull << u'\n' | 1ull << u'\r' | 1ull << u'\t';
        while (*p <= u' ' && (blanks >> *p & 1))
            ++p; // the NUL after the text stops it
        FSourcePtr = p;
    }
    virtual void RefillBuffer();

    void SetHold();
    void RevertToHold();
    void RevertToStart() { FSourcePtr = FBufPtr; }

    // 0-based character offsets in the text (after a byte-order mark).
    qint64 SourcePosition() const { return FOrigin + (FSourcePtr - FBufPtr); }
    qint64 TokenPosition() const { return FOrigin + (FTokenPtr - FBufPtr) - FHeldBuffer.size(); }
    // Throw EConvertError when the token is not such a number.
    int TokenInteger() const;
    qint64 TokenInt64() const;
    bool TokenSymbolIs(QStringView s) const;

    // Caps the buffer below BufferSize (at least 4 characters); takes effect at Initialize.
    void SetBufferLimit(int chars);

    char16_t FToken = tkNone;
    TTokenizerState FState = tsNormal;
    bool FQuotedIdentifier = false; // double quotes delimit names instead of strings
    TLangType FLanguage = ltSQLSvr;
    bool ReadBufInItem = false; // a refill happened inside an unfinished token

private:
    // How an ASCII character starts a token (a one-character whitespace or symbol token, a word, perhaps a
    // quoted string's prefix, an integer, or anything else: no bit) and whether it goes on a word.
    enum : quint8 { ccBlank = 1, ccSymbol = 2, ccWordStart = 4, ccQuotePrefix = 8, ccDigit = 16, ccIdent = 32 };
    static const std::array<quint8, 128> kCharClass;

    char16_t ReadNext();
    char16_t ReadNormal();
    void ReadWord();
    char16_t ReadNumber();
    char16_t NumberTail(char16_t kind);
    void ReadQuoted(char16_t quote, bool skipOpening);
    void CloseQuoted(char16_t quote);
    void ReadBlockComment();
    bool ReadLineRest(); // true when it stopped at a line break
    template <class Pred> void Scan(Pred pred);
    bool Avail(qsizetype n);
    void HoldToken();

    QIODevice* FStream = nullptr;
    qint64 FOrigin = 0;
    char16_t* FBufPtr;
    char16_t* FBufEnd;
    char16_t* FSourcePtr;
    char16_t* FSourceEnd;
    char16_t* FTokenPtr;
    qint64 FHoldPos = 0;
    QString FHeldBuffer;
    int FMaxCapacity = BufferSize;
    int FCommentDepth = 1;
    bool FStreamAtEnd = true;
    char16_t FBuffer[BufferSize + 1];
};

// The statement's text for a message: blanks run together, every literal of the dialect shown as '...' (a national
// or hexadecimal one keeps its prefix: x'...', 0x'...'), the word or name after IDENTIFIED BY too, at most MaxChars
// characters. The session's quoting settings and the server's version are not known, so a character is masked where
// any of them reads it as a literal: MySQL with and without backslash escapes, double quotes as strings, its
// comments as MySQL reads them (not nested, a versioned /*!...*/ run or skipped); SQL Server's double quotes as
// strings; Oracle's q'...' strings and its comments, not nested. Text past a cut inside a literal is masked to the end.
QString MaskSqlLiterals(const QString& Sql, TLangType Lang, int MaxChars);
// A statement as a message or log shows it, at most MaxChars characters: as it stands, unless it names a password (the
// word IDENTIFIED or PASSWORD outside its literals and comments), which shows with every literal masked as above.
QString MaskSqlSecrets(const QString& Sql, TLangType Lang, int MaxChars);
