/*
 * Cuts SQL text into tokens while holding one decoded block at a time. Initialize has to run
 * first, as the stream counts as empty until then. NextToken picks a reader by the first
 * character, and the readers move with Advance, which fetches a new block through NextBlock and
 * ReadBlock when one runs out. FTokenStart marks the text that must survive such a change, and the
 * tail of NextToken takes off the break character that follows. TakeChunk, TakeAll and
 * ReadLineRest consume from the same position without making tokens.
 */
#include "core/base/bufferred_lex.h"

#include <QIODevice>

#include "core/base/errors.h"
#include "core/base/mem_file_stream.h"
#include "core/base/shared_routines.h"
#include "core/base/text_rules.h"

namespace {

constexpr char16_t kLineSeparator = 0x2028;

bool IsIdentChar(char16_t c) {
    if (c < 128)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'#' ||
               c == u'$' || c == u'@' || c == u'_';
    return QChar(c).isLetterOrNumber();
}

bool IsNumberChar(char16_t c) {
    if (c < 128) return c >= u'0' && c <= u'9';
    return QChar(c).isNumber();
}

bool IsHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool IsLetter(char16_t c) {
    if (c < 128) return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    return QChar(c).isLetter();
}

TTokenBreak BreakOf(char16_t c) {
    switch (c) {
    case u' ':
        return tbSpace;
    case u'\n':
        return tbCRLF;
    case u'(':
        return tbOpenBracket;
    case u')':
        return tbCloseBracket;
    case u',':
        return tbComma;
    case u'.':
        return tbFullStop;
    case u';':
        return tbSemiColon;
    default:
        return tbNone;
    }
}

QStringDecoder DecoderFor(TTextEncoding encoding) {
    switch (encoding) {
    case TTextEncoding::teUtf8:
        return QStringDecoder(QStringConverter::Utf8);
    case TTextEncoding::teUtf16:
        return QStringDecoder(QStringConverter::Utf16LE);
    case TTextEncoding::teAnsi:
    case TTextEncoding::teNone:
        break;
    }
    // ReadBlock turns the bytes of these encodings into text with FromAnsi; this decoder gets no
    // more than the empty flush at the end.
    return QStringDecoder(QStringConverter::Latin1);
}

// A lone NUL for the pointers to stand on while there is no block, so that Cur() can be read at
// the end just as it can at the NUL closing FStringBuffer.
const char16_t kEmpty[1] = {0};

} // namespace

TBufferredLex::TBufferredLex(QIODevice* Stream)
    : FStream(Stream), FBufPtr(kEmpty), FBufEnd(kEmpty), FTokenStart(kEmpty) {
    // A text file stream knows its encoding and is read in blocks.
    if (auto* file = dynamic_cast<TMemFileStream*>(Stream)) {
        FIsBuffered = true;
        FEncoding = file->FEncoding;
        FIsSingle = file->FIsSingle;
    }
}

TBufferredLex::TBufferredLex(QIODevice* Stream, TTextEncoding Encoding)
    : FIsSingle(Encoding != TTextEncoding::teUtf16), FIsBuffered(true), FStream(Stream), FEncoding(Encoding),
      FBufPtr(kEmpty), FBufEnd(kEmpty), FTokenStart(kEmpty) {}

void TBufferredLex::SetMaxBufferSize(quint32 Value) {
    if (!FIsBuffered) return;
    if (Value < 2) throw EZelvoError(QStringLiteral("Stream buffer size too small"));
    // A UTF-16 block has to hold whole two-byte units: 4097 becomes 4098.
    if (!FIsSingle && (Value & 1)) ++Value;
    FMaxBufferSize = Value;
}

void TBufferredLex::SetIsSingle(bool Value) {
    if (Value == FIsSingle) return;
    FIsSingle = Value;
    if (FIsBuffered) SetMaxBufferSize(FMaxBufferSize);
}

// Decoding is stateful across blocks, so a character split by a block boundary comes out whole.
void TBufferredLex::ReadBlock(qint64 Size, bool DiscardBuffer) {
    QString carry;
    // The unfinished token is copied out before FStringBuffer, into which FTokenStart points, is
    // replaced.
    if (!DiscardBuffer && FTokenStart != FBufPtr && FTokenStart < FBufPtr)
        carry = QString::fromUtf16(FTokenStart, FBufPtr - FTokenStart);
    QString decoded;
    // A block may decode to nothing, as when it holds just the first bytes of a UTF-8 character,
    // so reading goes on until there is text or the stream ends.
    while (decoded.isEmpty() && FBlocksRead < FStreamSize) {
        FBuffer.resize(Size);
        const qint64 got = FStream->read(FBuffer.data(), Size);
        if (got <= 0) {
            // A failed or empty read counts as the end of the text; no error is raised.
            FBlocksRead = FStreamSize;
            break;
        }
        FBlocksRead += got;
        const QByteArrayView bytes(FBuffer.constData(), got);
        decoded = FEncoding == TTextEncoding::teUtf8 || FEncoding == TTextEncoding::teUtf16 ? FDecoder.decode(bytes)
                                                                                            : FromAnsi(bytes);
    }
    if (FBlocksRead >= FStreamSize && FDecoder.isValid()) decoded += FDecoder.decode(QByteArrayView()); // a broken tail
    FBuffer.clear();
    const qsizetype carried = carry.size();
    FStringBuffer = carry.isEmpty() ? std::move(decoded) : carry + decoded;
    const char16_t* start = reinterpret_cast<const char16_t*>(FStringBuffer.utf16());
    FTokenStart = start;
    // Reading resumes behind the carried text: with "SELEC" carried, the token starts at 0 and the
    // next character is at 5.
    FBufPtr = start + carried;
    FBufEnd = start + FStringBuffer.size();
}

bool TBufferredLex::NextBlock(bool DiscardBuffer) {
    if (!FIsBuffered || FBlocksRead >= FStreamSize) {
        // Advance may have stepped beyond the end; this brings the pointer back, so AtEnd holds
        // and Cur() reads the closing NUL.
        FBufPtr = FBufEnd;
        return false;
    }
    ReadBlock(FMaxBufferSize, DiscardBuffer);
    return FBufPtr < FBufEnd;
}

void TBufferredLex::Initialize() {
    FBlocksRead = 0;
    if (FIsBuffered) {
        // Sizes count from the stream's position, which stands behind the byte-order mark.
        FStreamSize = FStream->size() - FStream->pos();
        FDecoder = DecoderFor(FEncoding);
        FBufPtr = FTokenStart = FBufEnd = kEmpty;
        ReadBlock(FMaxBufferSize, true);
        return;
    }
    FStreamSize = FStream->size();
    // Too short for the four-byte test below, so it is taken as 8-bit text.
    if (FStreamSize < 4) {
        FIsSingle = true;
    } else {
        const qint64 start = FStream->pos();
        const QByteArray first = FStream->read(4);
        if (first.size() < 4) throw EZelvoError(QStringLiteral("Unable to read file stream."));
        // 8-bit text holds no NUL: a NUL second byte is UTF-16 whose second character lies above U+00FF.
        FIsSingle = DetectTextEncoding(first) == 1 && first[1] != 0;
        FStream->seek(start);
    }
    FStream->seek(0);
    const QByteArray all = FStream->read(FStreamSize);
    if (all.size() < FStreamSize) throw EZelvoError(QStringLiteral("Unable to read file stream."));
    FStringBuffer = FIsSingle ? FromAnsi(all)
                              : QString::fromUtf16(reinterpret_cast<const char16_t*>(all.constData()), all.size() / 2);
    FMaxBufferSize = static_cast<quint32>(qMin<qint64>(FStreamSize, 0xFFFFFFFF));
    FBlocksRead = 0;
    const char16_t* start = reinterpret_cast<const char16_t*>(FStringBuffer.utf16());
    FBufPtr = FTokenStart = start;
    FBufEnd = start + FStringBuffer.size();
}

// Unlike Advance, this does not step beyond the end, and the caller decides whether the text since
// FTokenStart is still needed.
bool TBufferredLex::NextChar(bool DiscardBuffer) {
    PrevChar = *FBufPtr;
    if (FBufPtr < FBufEnd) ++FBufPtr;
    if (FBufPtr < FBufEnd) return true;
    return NextBlock(DiscardBuffer);
}

QStringView TBufferredLex::TakeChunk() {
    if (FBufPtr >= FBufEnd && !NextBlock(true)) return {};
    const QStringView chunk(FBufPtr, FBufEnd - FBufPtr);
    // With both pointers at the end nothing is carried into the next block. The view returned
    // points into FStringBuffer and holds until that is replaced.
    FTokenStart = FBufPtr = FBufEnd;
    return chunk;
}

QString TBufferredLex::TakeAll() {
    if (FBufPtr >= FBufEnd && !NextBlock(true)) return {};
    QString out;
    const char16_t* start = reinterpret_cast<const char16_t*>(FStringBuffer.utf16());
    // Only a block of which nothing has been consumed can be moved out whole; otherwise the unread
    // part is copied before the buffer is dropped.
    if (FBufPtr == start && FBufEnd == start + FStringBuffer.size())
        out = std::move(FStringBuffer);
    else
        out = QString::fromUtf16(FBufPtr, FBufEnd - FBufPtr);
    FStringBuffer = QString();
    FBufPtr = FTokenStart = FBufEnd = kEmpty;
    while (NextBlock(true)) {
        out.append(QStringView(FBufPtr, FBufEnd - FBufPtr));
        FTokenStart = FBufPtr = FBufEnd;
    }
    return out;
}

// Stops at a NUL as well. The line feed itself is left in place, so that the tail of NextToken can
// report it as the break; a CR before it is passed.
void TBufferredLex::ReadToEOL(bool IncLF) {
    while (!AtEnd() && Cur() != 0 && Cur() != u'\n' && Cur() != u'\r')
        Advance();
    if (IncLF && Cur() == u'\r') Advance();
    if (Cur() == u'\r') Advance();
}

QString TBufferredLex::ReadLineRest() {
    QString out;
    // The last token's view is dropped, since the block it points into may be replaced below.
    FTokenString = QStringView();
    FEndsWith = tbNone;
    // Each character is copied out, so no block has to be kept for it.
    while (!AtEnd() && Cur() != u'\n' && Cur() != u'\r') {
        out += QChar(Cur());
        FTokenStart = FBufPtr;
        Advance();
    }
    FTokenStart = FBufPtr;
    // The CR is noted before Advance, which may load a new block, so a CR LF split between two
    // blocks still counts as one break.
    FBreakHadCR = !AtEnd() && Cur() == u'\r';
    if (FBreakHadCR) Advance();
    if (!AtEnd() && Cur() == u'\n') {
        FEndsWith = tbCRLF;
        FTokenStart = FBufPtr;
        Advance();
    } else if (FBreakHadCR) {
        FEndsWith = tbCRLF; // a lone CR ends the line too
    }
    FTokenStart = FBufPtr;
    return out;
}

QStringView TBufferredLex::EndingText(TTokenBreak TB) {
    switch (TB) {
    case tbSpace:
        return u" ";
    case tbCRLF:
        return u"\r\n";
    case tbComma:
        return u",";
    case tbLF:
        return u"\n";
    case tbOpenBracket:
        return u"(";
    case tbCloseBracket:
        return u")";
    case tbSemiColon:
        return u";";
    case tbFullStop:
        return u".";
    case tbNone:
        break;
    }
    return {};
}

QString TBufferredLex::AddEnding(TTokenBreak TB) {
    return EndingText(TB).toString();
}

// Passes the CR of a CR LF so that the tail of NextToken finds the line feed as the break. For
// "ab", CR, LF the text is three characters long here and the tail cuts it to two. A CR with no
// line feed behind it stays in the text.
void TBufferredLex::PassCR() {
    if (Cur() == u'\r') Advance();
}

// The token kind is the character itself, so '=' comes out as u'='.
void TBufferredLex::SymbolToken() {
    FToken = Cur();
    Advance();
    PassCR();
}

void TBufferredLex::ReadWord() {
    Advance();
    while (IsIdentChar(Cur()) && !AtEnd())
        Advance();
    PassCR();
    FToken = 2;
}

// Starts on the opening quote and ends behind the closing one; both stay in the token text. A
// doubled closing character belongs to the text, so 'it''s' is one token, and so is [a]]b].
void TBufferredLex::ReadQuoted(char16_t Close) {
    Advance();
    for (;;) {
        int backslashes = 0;
        while (!AtEnd() && Cur() != 0 && Cur() != Close) {
            backslashes = Cur() == u'\\' ? backslashes + 1 : 0;
            Advance();
        }
        if (AtEnd() || Cur() == 0) return; // unterminated: the text runs to its end
        // An odd run of backslashes escapes the closing character, an even one is made of escaped
        // backslashes: 'a\'b' goes on after the second quote, 'a\\' ends at it.
        if (FLanguage == ltMySQL && FBackslashEscapes && (backslashes & 1)) {
            Advance();
            continue;
        }
        Advance();
        if (Cur() == Close && !AtEnd()) {
            Advance();
            continue;
        }
        PassCR();
        return;
    }
}

void TBufferredLex::ReadNumber() {
    FToken = 4;
    Advance();
    if (Cur() == u'x' || Cur() == u'X') {
        Advance();
        while (!AtEnd() && IsHexDigit(Cur()))
            Advance();
        FToken = 12;
        PassCR();
        return;
    }
    // In MySQL a letter right behind the first digit makes the whole run one token of kind 14, as
    // in 2nd.
    if (FLanguage == ltMySQL && IsLetter(Cur())) {
        while (!AtEnd() && IsIdentChar(Cur()))
            Advance();
        FToken = 14;
        PassCR();
        return;
    }
    while (!AtEnd() && IsNumberChar(Cur()))
        Advance();
    // Each pass takes a point or an exponent and the digits after it: 1.5e-3 takes ".5", then
    // "e-3", and ends as kind 5. A point with no digit behind it still belongs to the number.
    for (;;) {
        const char16_t c = Cur();
        if (AtEnd()) break;
        if (c == u'.') {
            FToken = 5;
            Advance();
            if (AtEnd() || !IsNumberChar(Cur())) break;
        } else if (c == u'E' || c == u'e') {
            FToken = 5;
            Advance();
            if (Cur() == u'+' || Cur() == u'-') {
                Advance();
                if (AtEnd() || !IsNumberChar(Cur())) break;
            }
        } else {
            break;
        }
        while (!AtEnd() && IsNumberChar(Cur()))
            Advance();
    }
    PassCR();
}

void TBufferredLex::ReadBlockComment() {
    FToken = 9;
    for (;;) {
        while (!AtEnd() && Cur() != 0 && Cur() != u'*')
            Advance();
        if (AtEnd() || Cur() == 0) return;
        Advance();
        if (AtEnd() || Cur() == 0) return;
        if (Cur() == u'/') {
            Advance();
            PassCR();
            return;
        }
    }
}

char16_t TBufferredLex::NextToken() {
    FTokenStart = FBufPtr;
    FTokenString = QStringView();
    FEndsWith = tbNone;
    const char16_t c = AtEnd() ? 0 : Cur();
    bool lineSeparator = false;
    switch (c) {
    // A NUL within the text ends it just as the real end does. Nothing is consumed, so later calls
    // return 0 again.
    case 0:
        FToken = 0;
        FTokenString = QStringView();
        return 0;
    case u'\n':
    case u' ':
        // The pointer stays put: the token text is empty and the tail consumes the character as
        // its break. Two spaces after a word thus give the word ending in tbSpace, then an empty
        // token ending in tbSpace.
        FToken = 7;
        break;
    case kLineSeparator:
        FToken = 7;
        // BreakOf does not know this character, so the flag makes the tail consume it; otherwise
        // the next call would meet it again without end.
        lineSeparator = true;
        break;
    case u'\r':
        Advance();
        // When a line feed follows, the tail takes the CR off again and the token is empty, ending
        // in tbCRLF.
        FToken = 7; // a lone CR is white space holding the CR
        break;
    case u'"':
    case u'\'':
    case u'`':
        if (FIsXMLStyle) {
            SymbolToken();
        } else {
            ReadQuoted(c);
            FToken = c == u'`' ? 14 : 3;
        }
        break;
    case u'#':
        if (FLanguage == ltMySQL && FAllowComments) {
            ReadToEOL(false);
            FToken = 8;
        } else {
            Advance();
            while (!AtEnd() && IsIdentChar(Cur()))
                Advance();
            PassCR();
            FToken = 2;
        }
        break;
    case u',':
    case u'.':
        // Not consumed here: a comma or point at the start of a token gives an empty text with
        // itself as the break, so "a,,b" yields an empty token between a and b.
        FToken = 2;
        break;
    case u'-':
        Advance();
        if (FAllowInlineComments && Cur() == u'-' && !AtEnd()) {
            ReadToEOL(false);
            FToken = 8;
        } else {
            PassCR();
            FToken = 45;
        }
        break;
    case u'/':
        Advance();
        if (FAllowComments && Cur() == u'*' && !AtEnd()) {
            Advance();
            ReadBlockComment();
        } else if (FAllowInlineComments && FDblSlashComment && Cur() == u'/' && !AtEnd()) {
            ReadToEOL(false);
            FToken = 8;
        } else {
            PassCR();
            FToken = 2;
        }
        break;
    case u'<':
        Advance();
        FToken = 15;
        break;
    case u'>':
        Advance();
        FToken = 16;
        break;
    case u'@':
        Advance();
        FToken = 10;
        if (Cur() == u'@' && !AtEnd()) {
            Advance();
            FToken = 11;
        }
        if (!AtEnd() && IsIdentChar(Cur())) {
            while (!AtEnd() && IsIdentChar(Cur()))
                Advance();
            PassCR();
        } else {
            // No name follows, so a bare @ or @@ is not given the kind of a variable.
            FToken = 2;
        }
        break;
    case u'N':
        if (FIsXMLStyle) {
            Advance();
            FToken = 2;
        } else {
            Advance();
            if (!AtEnd() && (Cur() == u'\'' || Cur() == u'"')) {
                // The quote under the pointer serves as the closing one too; the N stays in the
                // token text.
                ReadQuoted(Cur());
                FToken = 3;
            } else if (!AtEnd() && IsIdentChar(Cur())) {
                while (!AtEnd() && IsIdentChar(Cur()))
                    Advance();
                PassCR();
                FToken = 2;
            } else {
                PassCR();
                FToken = 2;
            }
        }
        break;
    case u'[':
        if (FIsXMLStyle) {
            SymbolToken();
        } else {
            ReadQuoted(u']');
            FToken = 14;
        }
        break;
    default:
        if (c >= u'0' && c <= u'9')
            ReadNumber();
        else if (IsIdentChar(c))
            ReadWord();
        else
            SymbolToken();
        break;
    }

    // The tail: the text, the break that follows and its consumption.
    const char16_t cur = AtEnd() ? 0 : Cur();
    qsizetype length = FBufPtr - FTokenStart;
    if (cur == u'\n' && PrevChar == u'\r' && length > 0 && FTokenStart[length - 1] == u'\r') --length;
    FTokenString = QStringView(FTokenStart, length);
    // After these three kinds the break is left for the next call, which returns it as a token of
    // its own. For a block comment before CR LF that token still sees the CR in PrevChar.
    if (FToken != 9 && FToken != 15 && FToken != 16) FEndsWith = BreakOf(cur);
    FBreakHadCR = FEndsWith == tbCRLF && PrevChar == u'\r';
    if (FEndsWith != tbNone || lineSeparator) {
        if (FBufPtr + 1 >= FBufEnd && length > 0) {
            FTokenCopy = FTokenString.toString(); // the block under the token is about to be replaced
            FTokenString = FTokenCopy;
        }
        // The token is complete, so nothing has to be carried should this step load a new block.
        NextChar(true);
    }
    return FToken;
}
