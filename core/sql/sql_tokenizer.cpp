#include "core/sql/sql_tokenizer.h"

#include "core/base/text_rules.h"

#include <QBuffer>
#include <QIODevice>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr std::array<bool, 128> MakeIdentTable() {
    std::array<bool, 128> t{};
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] = true;
    for (int c = '0'; c <= '9'; ++c)
        t[c] = true;
    t['_'] = t['#'] = t['$'] = t['@'] = true;
    return t;
}
constexpr std::array<bool, 128> kIdent = MakeIdentTable();

inline bool IsLetterOrDigit(char16_t c) {
    return QChar::isLetter(c) || QChar::isDigit(c);
}
inline bool IsIdentChar(char16_t c) {
    return c < 128 ? kIdent[c] : IsLetterOrDigit(c);
}
inline bool IsNumberChar(char16_t c) {
    return c < 128 ? (c >= '0' && c <= '9') : QChar::isNumber(c);
}
inline bool IsHexDigit(char16_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
inline bool IsE(char16_t c) {
    return c == 'E' || c == 'e';
}

constexpr char16_t kLineSeparator = 0x2028;

} // namespace

// What ReadNormal makes of a character it reads on its own: the other characters its switch looks at begin other
// tokens; letters and '_' begin words (N and x also strings), digits numbers; of the rest, the blanks (and the
// control characters counted as blanks) are whitespace, any other is a symbol.
const std::array<quint8, 128> TSQLTokenizer::kCharClass = [] {
    std::array<quint8, 128> t{};
    constexpr std::u16string_view starts = u"#\"'`[$@-/";
    for (char16_t c = 0; c < 128; ++c) {
        if (kIdent[c]) t[c] |= ccIdent;
        if (starts.find(c) != starts.npos) continue;
        if (c == 'N' || c == 'x')
            t[c] |= ccWordStart | ccQuotePrefix;
        else if (c >= '0' && c <= '9')
            t[c] |= ccDigit;
        else if (c == '_' || QChar::isLetter(char32_t(c)))
            t[c] |= ccWordStart;
        else if (QChar::isSpace(char32_t(c)) || c <= 8 || c == 14)
            t[c] |= ccBlank;
        else
            t[c] |= ccSymbol;
    }
    return t;
}();

TSQLTokenizer::TSQLTokenizer()
    : FBufPtr(FBuffer), FBufEnd(FBuffer), FSourcePtr(FBuffer), FSourceEnd(FBuffer), FTokenPtr(FBuffer) {
    FBuffer[0] = 0;
}

void TSQLTokenizer::SetBufferLimit(int chars) {
    FMaxCapacity = std::clamp(chars, 4, int(BufferSize));
}

void TSQLTokenizer::Initialize(QIODevice* stream, TTokenizerState state) {
    FStream = stream;
    FState = state;
    FOrigin = 0;
    ReadBufInItem = false;
    FCommentDepth = 1;
    FStreamAtEnd = stream == nullptr;
    if (stream) {
        char bom[2];
        if (stream->peek(bom, 2) == 2 &&
            ((bom[0] == '\xFF' && bom[1] == '\xFE') || (bom[0] == '\xFE' && bom[1] == '\xFF')))
            stream->read(bom, 2);
    }
    qint64 capacity = FMaxCapacity;
    if (stream && !stream->isSequential()) capacity = std::clamp<qint64>(stream->size(), 4, FMaxCapacity);
    FBufEnd = FBufPtr + capacity;
    FSourcePtr = FSourceEnd = FTokenPtr = FBufPtr;
    *FSourceEnd = 0;
    FToken = tkNone;
    FHeldBuffer.clear();
}

void TSQLTokenizer::RefillBuffer() {
    const qsizetype rest = FSourceEnd - FSourcePtr;
    if (FSourcePtr > FBufPtr) {
        FOrigin += FSourcePtr - FBufPtr;
        std::memmove(FBufPtr, FSourcePtr, size_t(rest) * sizeof(char16_t));
    }
    FSourcePtr = FTokenPtr = FBufPtr;
    FSourceEnd = FBufPtr + rest;
    qint64 room = (FBufEnd - FSourceEnd) * qint64(sizeof(char16_t));
    char* out = reinterpret_cast<char*>(FSourceEnd);
    qint64 got = 0;
    while (FStream && !FStreamAtEnd && room - got >= 2) {
        const qint64 n = FStream->read(out + got, room - got);
        if (n <= 0) {
            FStreamAtEnd = true;
            break;
        }
        got += n;
    }
    if (FStream && !FStreamAtEnd && FStream->atEnd()) FStreamAtEnd = true;
    FSourceEnd += got / 2; // a final odd byte is no character
    *FSourceEnd = 0;
}

bool TSQLTokenizer::Avail(qsizetype n) {
    if (FSourceEnd - FSourcePtr >= n) return true;
    if (FStreamAtEnd) return false;
    HoldToken();
    RefillBuffer();
    return FSourceEnd - FSourcePtr >= n;
}

void TSQLTokenizer::HoldToken() {
    if (FSourcePtr > FTokenPtr) FHeldBuffer.append(QStringView(FTokenPtr, FSourcePtr));
}

template <class Pred> void TSQLTokenizer::Scan(Pred pred) {
    for (;;) {
        char16_t* p = FSourcePtr;
        while (pred(*p))
            ++p; // the NUL after the text fails every predicate
        FSourcePtr = p;
        if (p != FSourceEnd || !Avail(1)) return;
    }
}

QString TSQLTokenizer::TokenString() const {
    if (FHeldBuffer.isEmpty()) return TokenChars().toString();
    QString r = FHeldBuffer;
    return r.append(TokenChars());
}

char16_t TSQLTokenizer::ReadNext() {
    FHeldBuffer.clear();
    FTokenPtr = FSourcePtr;
    if (FSourcePtr == FSourceEnd) {
        RefillBuffer();
        if (FState != tsNormal) ReadBufInItem = true;
        if (FSourcePtr == FSourceEnd) return FToken = tkEOF;
    }
    char16_t kind = tkEOF;
    switch (FState) {
    case tsNormal:
        kind = ReadNormal();
        break;
    case tsSingleQuoteString:
        kind = tkString;
        ReadQuoted(u'\'', false);
        CloseQuoted(u'\'');
        break;
    case tsDoubleQuoteString:
        kind = FQuotedIdentifier ? tkQuotedName : tkString;
        ReadQuoted(u'"', false);
        CloseQuoted(u'"');
        break;
    case tsBackQuoteString:
        kind = FLanguage == ltMYSQL ? tkQuotedName : tkString;
        ReadQuoted(u'`', false);
        CloseQuoted(u'`');
        break;
    case tsIdentifier:
        kind = tkQuotedName;
        ReadQuoted(u']', false);
        CloseQuoted(u']');
        break;
    case tsComment:
        kind = tkBlockComment;
        ReadBlockComment();
        break;
    case tsSLComment:
        kind = tkLineComment;
        if (ReadLineRest()) FState = tsNormal;
        break;
    }
    if (FState == tsNormal) ReadBufInItem = false;
    return FToken = kind;
}

char16_t TSQLTokenizer::ReadToken() {
    if (FToken == tkNone) NextToken();
    return FToken;
}

char16_t TSQLTokenizer::ReadNormal() {
    const char16_t c = *FSourcePtr;
    switch (c) {
    case '#':
        if (FLanguage == ltSQLSvr) {
            ReadWord();
            return tkWord;
        }
        // A comment that runs past the buffered text goes on in the next call.
        if (!ReadLineRest() && !FStreamAtEnd) FState = tsSLComment;
        return tkLineComment;
    case '"':
        FState = tsDoubleQuoteString;
        ReadQuoted(c, true);
        CloseQuoted(c);
        return FQuotedIdentifier ? tkQuotedName : tkString;
    case '\'':
        FState = tsSingleQuoteString;
        ReadQuoted(c, true);
        CloseQuoted(c);
        return tkString;
    case '`':
        FState = tsBackQuoteString;
        ReadQuoted(c, true);
        CloseQuoted(c);
        return FLanguage == ltMYSQL ? tkQuotedName : tkString;
    case '[':
        FState = tsIdentifier;
        ReadQuoted(u']', true);
        CloseQuoted(u']');
        return tkQuotedName;
    case '$':
        if (!Avail(2)) return tkEOF;
        if (FSourcePtr[1] >= '0' && FSourcePtr[1] <= '9') {
            FSourcePtr += 2;
            Scan(IsNumberChar);
            return NumberTail(tkInteger);
        }
        ReadWord();
        return tkWord;
    case '@': {
        if (!Avail(2)) return tkEOF;
        const char16_t kind = FSourcePtr[1] == '@' ? tkSystemVariable : tkVariable;
        ++FSourcePtr;
        Scan(IsIdentChar);
        return kind;
    }
    case 'N':
    case 'x':
        if (Avail(2) && (FSourcePtr[1] == '\'' || FSourcePtr[1] == '"')) {
            const char16_t quote = FSourcePtr[1];
            ++FSourcePtr;
            FState = quote == '\'' ? tsSingleQuoteString : tsDoubleQuoteString;
            ReadQuoted(quote, true);
            CloseQuoted(quote);
            return c == 'N' ? tkNationalString : tkHexString;
        }
        ReadWord();
        return tkWord;
    case '-':
        if (Avail(2) && FSourcePtr[1] == '-') {
            FSourcePtr += 2;
            FState = tsSLComment;
            ReadLineRest();
            return tkLineComment;
        }
        ++FSourcePtr;
        return c;
    case '/':
        if (Avail(2) && FSourcePtr[1] == '*') {
            FSourcePtr += 2;
            FState = tsComment;
            FCommentDepth = 1;
            ReadBlockComment();
            return tkBlockComment;
        }
        ++FSourcePtr;
        return c;
    default:
        break;
    }
    if (c >= '0' && c <= '9') return ReadNumber();
    if (c == '_' || IsLetterOrDigit(c)) {
        ReadWord();
        return tkWord;
    }
    ++FSourcePtr;
    // Control characters whose codes would read as token kinds count as whitespace.
    if (QChar::isSpace(c) || c <= 8 || c == 14) return tkWhiteSpace;
    return c;
}

void TSQLTokenizer::ReadWord() {
    ++FSourcePtr;
    Scan(IsIdentChar);
}

char16_t TSQLTokenizer::ReadNumber() {
    if (Avail(2) && FSourcePtr[0] == '0' && FSourcePtr[1] == 'x') {
        FSourcePtr += 2;
        Scan(IsHexDigit);
        return tkHexNumber;
    }
    Scan(IsNumberChar);
    return NumberTail(tkInteger);
}

char16_t TSQLTokenizer::NumberTail(char16_t kind) {
    if (IsIdentChar(*FSourcePtr) && Avail(2)) {
        if (!(IsE(FSourcePtr[0]) && IsNumberChar(FSourcePtr[1]))) {
            Scan(IsIdentChar); // 12abc is one word
            return tkWord;
        }
    }
    const char16_t c = *FSourcePtr;
    if (c != '.' && !IsE(c)) return kind;
    if (c == '.' && Avail(2) && IsE(FSourcePtr[1])) ++FSourcePtr;
    if (IsE(*FSourcePtr) && Avail(2) && (FSourcePtr[1] == '+' || FSourcePtr[1] == '-')) ++FSourcePtr;
    ++FSourcePtr;
    Scan(IsNumberChar);
    return tkFloat;
}

void TSQLTokenizer::ReadQuoted(char16_t quote, bool skipOpening) {
    if (skipOpening) ++FSourcePtr;
    const bool backslash = FLanguage == ltMYSQL;
    for (;;) {
        char16_t* p = FSourcePtr;
        if (backslash)
            while (*p != quote && *p != kLineSeparator && *p != 0 && *p != '\\')
                ++p;
        else
            while (*p != quote && *p != kLineSeparator && *p != 0)
                ++p;
        FSourcePtr = p;
        if (*p == 0) {
            if (p != FSourceEnd) {
                ++FSourcePtr; // a NUL inside the text belongs to the string
                continue;
            }
            if (!Avail(1)) return; // unterminated: the state stays
            continue;
        }
        if (*p == quote) {
            if (Avail(2) && FSourcePtr[1] == quote) {
                FSourcePtr += 2;
                continue;
            }
            return;
        }
        if (*p == '\\') {
            FSourcePtr += Avail(2) ? 2 : 1;
            continue;
        }
        return; // line separator
    }
}

void TSQLTokenizer::CloseQuoted(char16_t quote) {
    if (FSourcePtr == FSourceEnd) return;
    if (*FSourcePtr == quote) FState = tsNormal;
    ++FSourcePtr; // the closing quote, or a line separator after which the token goes on
}

void TSQLTokenizer::ReadBlockComment() {
    for (;;) {
        char16_t* p = FSourcePtr;
        while (*p != '*' && *p != '/' && *p != 0)
            ++p;
        FSourcePtr = p;
        if (p == FSourceEnd) return; // goes on in the next call, state tsComment
        if (*p == 0) {
            ++FSourcePtr;
            continue;
        }
        if (p + 1 == FSourceEnd) {
            // The next character decides; end this piece here unless the token is still empty.
            if (FStreamAtEnd) {
                ++FSourcePtr;
                continue;
            }
            if (FSourcePtr > FTokenPtr) return;
            RefillBuffer();
            continue;
        }
        if (*p == '/') {
            if (p[1] == '*') {
                ++FCommentDepth;
                FSourcePtr += 2;
            } else {
                ++FSourcePtr;
            }
            continue;
        }
        if (p[1] == '/') {
            FSourcePtr += 2;
            if (--FCommentDepth <= 0) {
                FCommentDepth = 1;
                FState = tsNormal;
                return;
            }
            continue;
        }
        ++FSourcePtr;
    }
}

bool TSQLTokenizer::ReadLineRest() {
    char16_t* p = FSourcePtr;
    for (;;) {
        while (*p != '\r' && *p != '\n' && *p != kLineSeparator && *p != 0)
            ++p;
        if (*p == 0 && p != FSourceEnd) {
            ++p;
            continue;
        }
        break;
    }
    FSourcePtr = p;
    return p != FSourceEnd;
}

bool TSQLTokenizer::SkipChars(int n) {
    if (FSourceEnd - FSourcePtr < n && !FStreamAtEnd) RefillBuffer();
    if (FSourceEnd - FSourcePtr >= n) {
        FSourcePtr += n;
        return true;
    }
    FSourcePtr = FSourceEnd;
    return false;
}

void TSQLTokenizer::SetHold() {
    FHoldPos = SourcePosition();
}

void TSQLTokenizer::RevertToHold() {
    if (!FStream) return;
    FStream->seek(0);
    Initialize(FStream, tsNormal);
    while (SourcePosition() < FHoldPos && NextToken() != tkEOF) {
    }
}

int TSQLTokenizer::TokenInteger() const {
    bool ok = false;
    const QString s = TokenString();
    const int v = s.toInt(&ok);
    if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(s));
    return v;
}

qint64 TSQLTokenizer::TokenInt64() const {
    bool ok = false;
    const QString s = TokenString();
    const qint64 v = s.toLongLong(&ok);
    if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(s));
    return v;
}

bool TSQLTokenizer::TokenSymbolIs(QStringView s) const {
    return FToken == tkWord && SameText(TokenString(), s);
}

namespace {

// The closing character of an Oracle q'...' string opened by Open.
QChar QQuoteClose(QChar Open) {
    switch (Open.unicode()) {
    case u'[':
        return u']';
    case u'(':
        return u')';
    case u'{':
        return u'}';
    case u'<':
        return u'>';
    default:
        return Open;
    }
}

// How a reading takes MySQL's comments, which the tokenizer reads by SQL Server's rules (nested, one kind of line
// comment). A versioned /*!50001 ... */ comment runs on a server of that version or later and is skipped on an
// older one: each reading takes one of the two.
enum class TMySqlComments { None, RunVersioned, SkipVersioned };

struct TReading {
    TLangType Tokens; // the tokenizer's rules: ltMYSQL with backslash escapes, ltSQLSvr without
    bool QuotedIdentifier = false;
    TMySqlComments Comments = TMySqlComments::None;
};

// Where a comment whose text starts at At ends, past its */, as MySQL and Oracle read it: Nesting comments may open
// inside it.
qsizetype CommentEnd(const QString& Text, qsizetype At, int Nesting) {
    while (At < Text.size()) {
        const QChar C = Text[At++];
        if (At == Text.size()) break;
        if (C == u'/' && Text[At] == u'*' && Nesting > 0)
            At = CommentEnd(Text, At + 1, Nesting - 1);
        else if (C == u'*' && Text[At] == u'/')
            return At + 1;
    }
    return Text.size();
}

// Where a MySQL line comment starting at At ends: at its line feed (a carriage return does not end it) or a NUL.
qsizetype MySqlLineEnd(const QString& Text, qsizetype At) {
    while (At < Text.size() && Text[At] != u'\n' && Text[At] != QChar(0))
        ++At;
    return At;
}

// The length of the executable comment's opening at At (/*! or MariaDB's /*M!); 0 for none.
qsizetype MySqlExecutableOpening(const QString& Text, qsizetype At) {
    if (Text.mid(At, 3) == u"/*!") return 3;
    if (Text.mid(At, 4) == u"/*M!") return 4;
    return 0;
}

// Marks in Masked the characters that one reading of Text takes as literals (a hexadecimal number's digits too), and
// the word or name after IDENTIFIED BY (an Oracle password need not be quoted).
void MarkLiterals(const QString& Text, const TReading& Reading, std::vector<char>& Masked) {
    const auto Mark = [&](qsizetype From, qsizetype To) {
        std::fill(Masked.begin() + From, Masked.begin() + std::min(To, Text.size()), char(1));
    };
    // A comment's text, its opening, its */ and the blanks around it left out; an unended one to the end.
    const auto MarkComment = [&](qsizetype From, qsizetype Opening, qsizetype End) {
        qsizetype Start = From + Opening, Stop = std::min(End, Text.size());
        if (Start >= Stop) return;
        if (Text[From + 1] == u'*' && Stop - Start >= 2 && Text[Stop - 2] == u'*' && Text[Stop - 1] == u'/') Stop -= 2;
        while (Start < Stop && Text[Start].isSpace())
            ++Start;
        while (Stop > Start && Text[Stop - 1].isSpace())
            --Stop;
        Mark(Start, Stop);
    };
    const auto IsDigit = [](QChar C) { return C >= u'0' && C <= u'9'; };
    // Where the last number ended: what the tokenizer reads on from there without a break (an exponent, a bit
    // literal's digits) is the number's too.
    qsizetype NumberEnd = -1;
    const bool MySql = Reading.Comments != TMySqlComments::None;
    // The whole text unread: the reading starts again where the tokenizer's rules and the server's part.
    QByteArray Bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2);
    QBuffer Stream(&Bytes);
    Stream.open(QIODevice::ReadOnly);
    auto Lex = std::make_unique<TSQLTokenizer>();
    // 1 after IDENTIFIED, 2 after IDENTIFIED BY (or Oracle's REPLACE of the old password), 3 after the password
    int AfterIdentified = 0;
    int Executable = 0; // MySQL's executable comments open around the reading
    qsizetype Base = 0;
    while (Base < Text.size()) {
        Stream.seek(Base * 2);
        Lex->Initialize(&Stream, tsNormal);
        Lex->FLanguage = Reading.Tokens;
        Lex->FQuotedIdentifier = Reading.QuotedIdentifier;
        // The tokenizer skips a byte-order mark; its positions count from after it.
        const qsizetype Origin = Base + (Text[Base] == QChar(0xFEFF) || Text[Base] == QChar(0xFFFE) ? 1 : 0);
        qsizetype Next = Text.size();
        for (char16_t Kind = Lex->NextToken(); Kind != tkEOF; Kind = Lex->NextToken()) {
            const qsizetype From = Origin + Lex->TokenPosition(), To = Origin + Lex->SourcePosition();
            if (MySql) {
                qsizetype Restart = -1;
                const QStringView Token = QStringView(Text).mid(From, To - From);
                if (Kind == tkBlockComment) {
                    const qsizetype Opening = MySqlExecutableOpening(Text, From);
                    const QStringView Digits = QStringView(Text).mid(From + Opening).left(5);
                    const bool Versioned =
                        Opening > 0 && Digits.size() == 5 &&
                        std::all_of(Digits.begin(), Digits.end(), [](QChar C) { return C >= u'0' && C <= u'9'; });
                    if (Opening == 0) {
                        Restart = CommentEnd(Text, From + 2, 0);
                        MarkComment(From, 2, Restart);
                    } else if (Versioned && Reading.Comments == TMySqlComments::SkipVersioned) {
                        Restart = CommentEnd(Text, From + Opening, 1);
                    } else {
                        // Its text is read as SQL, after its version (the server's, not the user's).
                        ++Executable;
                        Restart = From + Opening;
                        for (int Digits = 0; Versioned && Digits < 6 && Restart < Text.size() && IsDigit(Text[Restart]);
                             ++Digits)
                            ++Restart;
                    }
                } else if (Kind == tkLineComment || (Kind == tkWord && Token.startsWith(u'#'))) {
                    // -- is a comment only before a blank or a control character, else two minus signs.
                    const bool Dashes = Token.startsWith(u"--");
                    const QChar After = From + 2 < Text.size() ? Text[From + 2] : QChar(0);
                    if (Dashes && After.unicode() > u' ' && After.unicode() != 0x7F) {
                        Restart = From + 1;
                    } else {
                        Restart = MySqlLineEnd(Text, From);
                        MarkComment(From, Dashes ? 2 : 1, Restart);
                    }
                } else if ((Kind == tkWord || Kind == tkVariable || Kind == tkSystemVariable) && Token.contains(u'#')) {
                    // No name of MySQL's holds a #: the comment starts there.
                    Restart = From + Token.indexOf(u'#');
                } else if (Kind == u'*' && Executable > 0 && To < Text.size() && Text[To] == u'/') {
                    --Executable;
                    Restart = To + 1;
                }
                if (Restart >= 0) {
                    Next = Restart;
                    break;
                }
            }
            // Oracle's comments do not nest either.
            if (Reading.Tokens == ltOracle && Kind == tkBlockComment) {
                Next = CommentEnd(Text, From + 2, 0);
                MarkComment(From, 2, Next);
                break;
            }
            if (Kind == tkLineComment || Kind == tkBlockComment) MarkComment(From, 2, To);
            if (Kind == tkWhiteSpace || Kind == tkLineComment || Kind == tkBlockComment) continue;
            const bool Password = AfterIdentified == 2 && (Kind == tkWord || Kind == tkQuotedName);
            if (Password) Mark(From, To);
            if (Kind == tkString || Kind == tkNationalString || Kind == tkHexString) {
                const qsizetype Quote = Kind == tkString ? From : From + 1;
                // A back-quoted name reads as a string under the other dialects' rules only.
                if (Text[Quote] != u'`') Mark(Quote, To);
            }
            // Numbers are the user's data as much as strings: 0x... and 0b... keep their prefix, as binary values
            // and hashes are written; the tokenizer takes some for words (0X..., 0b..., 1e5).
            if (Kind == tkInteger || Kind == tkFloat || Kind == tkHexNumber ||
                (Kind == tkWord && IsDigit(Text[From]))) {
                const QChar Radix = To - From > 2 && Text[From] == u'0' ? Text[From + 1].toLower() : QChar();
                // SQL Server's money keeps its $ as a national string its N.
                Mark(From + (Radix == u'x' || Radix == u'b' ? 2 : Text[From] == u'$' ? 1 : 0), To);
                NumberEnd = To;
            } else if ((Kind == u'.' && To < Text.size() && IsDigit(Text[To])) ||
                       (From == NumberEnd && (Kind == tkWord || Kind == u'.' ||
                                              ((Kind == u'-' || Kind == u'+') && Text[From - 1].toLower() == u'e')))) {
                Mark(From, To);
                NumberEnd = To;
            }
            if (Kind == tkWord) {
                const QString Word = Lex->TokenString();
                if (Reading.Tokens == ltOracle && To < Text.size() && Text[To] == u'\'' &&
                    (SameText(Word, u"q") || SameText(Word, u"nq"))) {
                    // The tokenizer knows no q'...' string: the reading goes on after one.
                    qsizetype End = Text.size();
                    if (To + 1 < Text.size()) {
                        const QChar Close = QQuoteClose(Text[To + 1]);
                        for (qsizetype I = To + 2; I + 1 < Text.size(); ++I)
                            if (Text[I] == Close && Text[I + 1] == u'\'') {
                                End = I + 2;
                                break;
                            }
                    }
                    Mark(To, End);
                    Next = End;
                    AfterIdentified = 0;
                    break;
                }
                AfterIdentified = Password                                             ? 3
                                  : AfterIdentified == 1 && SameText(Word, u"BY")      ? 2
                                  : AfterIdentified == 3 && SameText(Word, u"REPLACE") ? 2
                                  : SameText(Word, u"IDENTIFIED")                      ? 1
                                                                                       : 0;
            } else {
                AfterIdentified = Password || (AfterIdentified == 2 && Kind == tkString) ? 3 : 0;
            }
        }
        Base = Next;
    }
}

} // namespace

QString MaskSqlLiterals(const QString& Sql, TLangType Lang, int MaxChars) {
    MaxChars = std::max(MaxChars, 0);
    // Past this the message is full however the rest reads; a literal the cut falls in is masked to the end.
    const QString Text = Sql.left(qsizetype(MaxChars) * 64 + 64);
    std::vector<char> Masked(size_t(Text.size()), 0);
    switch (Lang) {
    case ltMYSQL:
        for (const TMySqlComments Comments : {TMySqlComments::RunVersioned, TMySqlComments::SkipVersioned}) {
            MarkLiterals(Text, {ltMYSQL, false, Comments}, Masked);
            // NO_BACKSLASH_ESCAPES: these rules take no escapes either.
            MarkLiterals(Text, {ltSQLSvr, false, Comments}, Masked);
        }
        break;
    case ltOracle:
        MarkLiterals(Text, {ltOracle, true}, Masked);
        break;
    default:
        // QUOTED_IDENTIFIER OFF: double quotes hold strings.
        MarkLiterals(Text, {ltSQLSvr, false}, Masked);
        break;
    }
    QString Out;
    bool Blank = false;
    for (qsizetype I = 0; I < Text.size() && Out.size() < MaxChars; ++I) {
        const bool Literal = Masked[size_t(I)] != 0;
        if (!Literal && Text[I].isSpace()) {
            Blank = true;
            continue;
        }
        if (Blank && !Out.isEmpty()) Out += u' ';
        Blank = false;
        if (!Literal) {
            Out += Text[I];
            continue;
        }
        Out += QStringLiteral("'...'");
        while (I + 1 < Text.size() && Masked[size_t(I + 1)])
            ++I;
    }
    return Out.left(MaxChars);
}

QString MaskSqlSecrets(const QString& Sql, TLangType Lang, int MaxChars) {
    // A password follows the word that names it: a word past the masked text's end has its secret past it too.
    const QString Masked = MaskSqlLiterals(Sql, Lang, MaxChars);
    static const QRegularExpression Secret(QStringLiteral(R"(\b(?:IDENTIFIED|PASSWORD)\b)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return Secret.match(Masked).hasMatch() ? Masked : Sql.left(std::max(MaxChars, 0));
}
