#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

#include "core/base/model_types.h"
#include "core/base/text_encoding.h"

class QIODevice;

// The break character that followed a token; tbLF is never produced (a line feed is tbCRLF).
enum TTokenBreak { tbNone, tbSpace, tbCRLF, tbComma, tbLF, tbOpenBracket, tbCloseBracket, tbSemiColon, tbFullStop };

// Tokenizer for long texts: a file is decoded one block at a time, the unfinished start of a token is carried
// into the next block, and after each token the break character that followed it is reported and consumed.
// The stream is not owned. One thread at a time.
class TBufferredLex {
public:
    // A TMemFileStream is read in blocks in its encoding; any other stream is read whole at Initialize
    // (UTF-16 little-endian without a mark, or 8-bit text).
    explicit TBufferredLex(QIODevice* Stream);
    // A text file positioned behind its byte-order mark, read in blocks of MaxBufferSize bytes.
    TBufferredLex(QIODevice* Stream, TTextEncoding Encoding);

    void Initialize();
    char16_t NextToken();
    bool NextChar(bool DiscardBuffer);
    void ReadToEOL(bool IncLF);
    // The characters from the current position to the end of the block, consumed; the next call reads the next
    // block. Empty at the end of the text. For scanners that need no tokens (the XML loader).
    QStringView TakeChunk();
    // The rest of the text in one string, consumed; the current block is handed over without a copy.
    QString TakeAll();
    static QString AddEnding(TTokenBreak TB);
    static QStringView EndingText(TTokenBreak TB);
    // The break after the token as the text wrote it: a line break keeps its own CR LF or LF.
    QStringView BreakText() const { return FEndsWith == tbCRLF && !FBreakHadCR ? u"\n" : EndingText(FEndsWith); }
    // The rest of the line as it stands, its line break consumed: no quote or comment rule applies. EndsWith
    // tells tbCRLF when a line break ended it, tbNone at the end of the text.
    QString ReadLineRest();

    quint32 MaxBufferSize() const { return FMaxBufferSize; }
    void SetMaxBufferSize(quint32 Value); // throws EZelvoError below 2
    QString TokenString() const { return FTokenString.toString(); }
    // The token text without a copy; valid until the next NextToken.
    QStringView TokenView() const { return FTokenString; }
    TTokenBreak EndsWith() const { return FEndsWith; }
    TLoadType Language() const { return FLanguage; }
    void WriteLanguage(TLoadType Value) { FLanguage = Value; }
    // MySQL: whether a backslash in a quoted text escapes the character after it, as it does unless the session's
    // sql_mode holds NO_BACKSLASH_ESCAPES.
    void SetBackslashEscapes(bool Value) { FBackslashEscapes = Value; }
    bool AllowInlineComments() const { return FAllowInlineComments; }
    void SetAllowInlineComments(bool Value) { FAllowInlineComments = Value; }
    bool AllowComments() const { return FAllowComments; }
    void SetAllowComments(bool Value) { FAllowComments = Value; }
    bool IsXMLStyle() const { return FIsXMLStyle; }
    void SetIsXMLStyle(bool Value) { FIsXMLStyle = Value; }
    bool IsSingle() const { return FIsSingle; }
    void SetIsSingle(bool Value);
    bool DblSlashComment() const { return FDblSlashComment; }
    void SetDblSlashComment(bool Value) { FDblSlashComment = Value; }
    char16_t Token() const { return FToken; }
    const char16_t* CurrentPtr() const { return FBufPtr; }

private:
    void ReadBlock(qint64 Size, bool DiscardBuffer);
    char16_t Cur() const { return *FBufPtr; }
    bool AtEnd() const { return FBufPtr >= FBufEnd; }
    // Moves on by one character; at the end of a block the next one is read, keeping the token begun.
    bool Advance() {
        PrevChar = *FBufPtr;
        if (++FBufPtr < FBufEnd) return true;
        return NextBlock(false);
    }
    bool NextBlock(bool DiscardBuffer);
    void PassCR();
    void ReadWord();
    void ReadQuoted(char16_t Close);
    void ReadNumber();
    void ReadBlockComment();
    void SymbolToken();

    quint32 FMaxBufferSize = 0xFFFE;
    QStringView FTokenString;
    TTokenBreak FEndsWith = tbNone;
    bool FBreakHadCR = false;
    TLoadType FLanguage = ltSQLServer;
    bool FBackslashEscapes = true;
    bool FAllowInlineComments = true;
    bool FAllowComments = true;
    bool FIsXMLStyle = false;
    bool FIsSingle = false;
    bool FDblSlashComment = false;
    bool FIsBuffered = false;
    qint64 FBlocksRead = 0;
    QIODevice* FStream = nullptr;
    TTextEncoding FEncoding = TTextEncoding::teNone;
    QByteArray FBuffer;
    char16_t FToken = 0;
    qint64 FStreamSize = 0;
    const char16_t* FBufPtr = nullptr;
    const char16_t* FBufEnd = nullptr;
    QString FStringBuffer;
    const char16_t* FTokenStart = nullptr;
    char16_t PrevChar = 0;
    QStringDecoder FDecoder;
    QString FTokenCopy; // the text of a token whose block was replaced while it was read
};
