#pragma once

#include "platform/dac/db_types.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TDbConnection;
class TDbStreamInFlight;

class TDbQuery;

// How a provider hands over the bytes of a column's values.
enum class TDbCellEncoding : quint8 { Utf8, Utf16, Binary };

// One value of the current row as the provider holds it; valid until the query moves.
struct TDbCell {
    const char* Data = nullptr;
    qint64 Size = 0;
    bool Null = true;
};

// One column of a query's current row. Typed reads give 0, false or empty text for NULL; AsVariant keeps NULL
// visible as an invalid QVariant. A value that cannot be converted raises EDbError.
class TDbField {
public:
    TDbField(const TDbQuery* query, int index) : FQuery(query), FIndex(index) {}

    const TDbFieldDef& Def() const;
    const QString& Name() const { return Def().Name; }
    TDbFieldKind Kind() const { return Def().Kind; }
    inline bool IsNull() const;
    QString AsString() const; // binary values as upper-case hexadecimal digits
    int AsInteger() const;
    qint64 AsInt64() const;
    quint64 AsUInt64() const;
    double AsFloat() const;
    bool AsBoolean() const;
    double AsDateTime() const; // days since 1899-12-30
    TDbTimestamp AsTimestamp() const;
    QByteArray AsBytes() const;
    QVariant AsVariant() const;
    // The base type of the current value of a sql_variant column, when the driver tells it; Unknown for other
    // kinds, for NULL and for rows of a buffered query.
    TDbFieldKind VariantKind() const;
    // Size of the value in bytes as delivered (UTF-8 or UTF-16 for text); 0 for NULL.
    inline qint64 DataSize() const;
    // The value's bytes as delivered, valid until the query moves; empty for NULL. Two values of one column with
    // the same bytes read as the same text.
    inline std::string_view Bytes() const;
    // Whether the value, read as text, equals the ASCII text Value; reads the bytes in place. False for NULL.
    bool TextEquals(std::string_view Value) const;
    // Whether the value reads as the text Value (what AsString gives); ASCII and UTF-16 values are compared in place.
    // False for NULL.
    bool TextEquals(QStringView Value) const;
    // Hands the value's bytes over in pieces of at most pieceSize; the sink answers false to stop.
    void ReadPieces(const std::function<bool(const char* data, qint64 size)>& sink, qint64 pieceSize = 65536) const;

private:
    // Inline below: loaders read many values per row, and each read goes through these.
    inline const TDbCell& Cell() const;
    inline TDbCellEncoding Encoding() const;
    [[noreturn]] static void NoCurrentRow();
    std::string NumberText() const;

    const TDbQuery* FQuery;
    int FIndex;
};

// Forward-only, read-only (unless buffered) query on a connection. The statement is built line by line; ':' is
// literal text, '?' marks a parameter bound by position from Params(). Open lands on the first row set; results
// without columns before it are skipped.
enum class TDbFetchMode {
    Stream,   // rows come from the server as they are read; memory stays flat
    Buffered, // the whole result is read at Open, so the connection is free for other statements at once
};

class TDbQuery {
public:
    virtual ~TDbQuery();
    TDbQuery(const TDbQuery&) = delete;
    TDbQuery& operator=(const TDbQuery&) = delete;

    QStringList& SQL() { return FSQL; }
    const QStringList& SQL() const { return FSQL; }
    void SetText(const QString& text);
    QString Text() const; // the lines joined by line breaks
    QVariantList& Params() { return FParams; }
    void SetFetchMode(TDbFetchMode mode) { FFetchMode = mode; }
    TDbFetchMode FetchMode() const { return FFetchMode; }
    // Trailing blanks of fixed-length text (char, nchar) and of variable-length text (varchar, nvarchar; not
    // large text) are cut from the values; off by default.
    void SetTrimFixedChar(bool value) { FTrimFixedChar = value; }
    void SetTrimVarChar(bool value) { FTrimVarChar = value; }

    void Open();
    void Close();
    bool Active() const { return FActive; }
    bool Eof() const { return FEof; }
    void Next();
    qint64 RecNo() const { return FRecNo; } // rows moved past since Open

    int FieldCount() const { return int(FDefs.size()); }
    const QList<TDbFieldDef>& FieldDefs() const { return FDefs; }
    const TDbFieldDef& FieldDef(int index) const { return FDefs.at(index); }
    int FindField(const QString& name) const; // ignores case; -1 when there is none
    TDbField Field(int index) const {
        if (index < 0 || index >= FDefs.size()) FieldOutOfRange(index);
        return TDbField(this, index);
    }
    TDbField FieldByName(const QString& name) const; // raises EDbError when there is none

    TDbConnection& Connection() const { return *FConnection; }

protected:
    explicit TDbQuery(TDbConnection& connection);

    // Runs the statement and lands on the first result with columns, filling defs and encodings (none when the
    // statement returns no row set).
    virtual void DoOpen(const QString& text, const QVariantList& params, QList<TDbFieldDef>& defs,
                        std::vector<TDbCellEncoding>& encodings) = 0;
    // The next row into cells (sized to the columns); false at the end, the connection then being free.
    virtual bool DoFetch(std::vector<TDbCell>& cells) = 0;
    // Ends the statement whatever its state; never raises.
    virtual void DoClose() = 0;
    // The base type of a sql_variant value of the current row.
    virtual TDbFieldKind DoVariantKind(int /*index*/) const { return TDbFieldKind::Unknown; }

private:
    [[noreturn]] static void FieldOutOfRange(int index);

    friend class TDbField;
    friend class TDbConnection;
    friend class TRecordingDbQuery;

    struct TStoredRow {
        std::string Data;
        std::vector<qint64> Ends;
        std::vector<bool> Nulls;
    };
    static void StoreRow(const std::vector<TDbCell>& cells, TStoredRow& row);
    void UseStoredRow();
    // DoFetch, then the trimming the query asks for.
    bool Fetch(std::vector<TDbCell>& cells);
    // Reads the rest of the result into memory and frees the connection for another statement.
    void BufferRest();
    void Detach(); // the connection goes away

    TDbConnection* FConnection;
    QStringList FSQL;
    QVariantList FParams;
    TDbFetchMode FFetchMode = TDbFetchMode::Stream;
    bool FTrimFixedChar = false;
    bool FTrimVarChar = false;
    std::vector<int> FTrimmed; // columns whose values lose their trailing blanks
    bool FActive = false;
    bool FEof = true;
    bool FFromStore = false;
    bool FOwnsWire = false;
    qint64 FRecNo = 0;
    QList<TDbFieldDef> FDefs;
    std::vector<TDbCellEncoding> FEncodings;
    std::vector<TDbCell> FCells;
    std::deque<TStoredRow> FStore;
    TStoredRow FCurrent;
    // The open stream's statement, in flight while a row is waited for.
    std::unique_ptr<TDbStreamInFlight> FStreamInFlight;
};

// Closes a query on a way out that already has its outcome (an error handler, a teardown): a failure of the close
// itself would add nothing there and is dropped.
void CloseQuietly(TDbQuery* query) noexcept;

inline const TDbCell& TDbField::Cell() const {
    // the query may have moved on or been reopened on other columns since the field was made
    if (!FQuery->FActive || FQuery->FEof || size_t(FIndex) >= FQuery->FCells.size()) NoCurrentRow();
    return FQuery->FCells[size_t(FIndex)];
}

// Read after Cell(), which checked the index.
inline TDbCellEncoding TDbField::Encoding() const {
    return FQuery->FEncodings[size_t(FIndex)];
}

inline bool TDbField::IsNull() const {
    return Cell().Null;
}

inline qint64 TDbField::DataSize() const {
    const TDbCell& c = Cell();
    return c.Null ? 0 : c.Size;
}

inline std::string_view TDbField::Bytes() const {
    const TDbCell& c = Cell();
    return c.Null ? std::string_view() : std::string_view(c.Data, size_t(c.Size));
}
