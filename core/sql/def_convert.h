#pragma once

#include "core/base/model_types.h"
#include "core/meta/published.h"
#include "core/sql/sql_tokenizer.h"

#include <QString>

#include <functional>
#include <memory>

class QBuffer;

// Reduces object definitions (views, routines, triggers...) to a normal form so that two of them
// compare equal when they differ only in what the compare options ignore; also turns CREATE into
// ALTER for change scripts. Works token by token. One thread at a time; each run owns its stream
// and tokenizer for its duration only.
class TDefConvert : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TDefConvert)
    Q_PROPERTY(bool IgnoreTabs MEMBER IgnoreTabs)
    Q_PROPERTY(bool IgnoreWITHOrder MEMBER IgnoreWITHOrder)
    Q_PROPERTY(bool IgnoreCRLF MEMBER IgnoreCRLF)
    Q_PROPERTY(bool IgnoreCase MEMBER IgnoreCase)
    Q_PROPERTY(bool IgnoreSetStatements MEMBER IgnoreSetStatements)
    Q_PROPERTY(bool IgnoreWhiteSpace MEMBER IgnoreWhiteSpace)
    Q_PROPERTY(bool IgnoreWITH MEMBER IgnoreWITH)
    Q_PROPERTY(bool IgnoreComments MEMBER IgnoreComments)
    Q_PROPERTY(QString WithValues MEMBER WithValues)
    Q_PROPERTY(QString FoundObjectName MEMBER FoundObjectName)
    Q_PROPERTY(bool IgnoreSquareBrackets MEMBER IgnoreSquareBrackets)
    Q_PROPERTY(bool HasOwnerMapping MEMBER HasOwnerMapping)
    Q_PROPERTY(bool IgnoreTopBracket MEMBER IgnoreTopBracket)
    Q_PROPERTY(int Lang MEMBER Lang)
    Q_PROPERTY(bool IgnoreDoubleQuotes MEMBER IgnoreDoubleQuotes)
    Q_PROPERTY(bool StrictDefinitionCompare MEMBER StrictDefinitionCompare)

public:
    // Values of Lang: the dialect of the text that ChangeToAlter reads.
    static constexpr int LangSQLServer = 0;
    static constexpr int LangMySQL = 1;
    static constexpr int LangOracle = 2;

    TDefConvert();
    ~TDefConvert() override;

    // Reads the next token of the running operation, joining a token that a buffer refill split.
    char16_t ProcessToken(QString& curValue);
    virtual QString Convert(const QString& def);
    virtual QString ChangeToAlter(const QString& def, bool removeSchemaBind);
    // True when the two definitions differ.
    virtual bool CompareConvert(const QString& defSource, const QString& defTarget);
    // True when the two function headers differ (the function is then dropped and created again).
    bool CompareFunctionHeader(const QString& defSource, const QString& defTarget);
    QString StripTopBrackets(const QString& def);

    bool IgnoreTabs = false;
    bool IgnoreWITHOrder = false;
    bool IgnoreCRLF = false;
    bool IgnoreCase = false;
    bool IgnoreSetStatements = false;
    bool IgnoreWhiteSpace = false;
    bool IgnoreWITH = false;
    bool IgnoreComments = false;
    QString WithValues;
    bool FEOF = false;
    QString FoundObjectName;
    bool IgnoreSquareBrackets = false;
    bool HasOwnerMapping = false;
    bool IgnoreTopBracket = false;
    int Lang = LangSQLServer;
    bool IgnoreDoubleQuotes = false;
    bool StrictDefinitionCompare = false;

protected:
    class TRunScope;
    void BeginRun(const QString& text, TLangType language);
    void EndRun();
    // Appends with the removals and lower-casing the options ask for; Add also skips the text while
    // an ignored block comment is open.
    void Add(QString& result, const QString& text) const;
    void AddPlainly(QString& result, const QString& text) const;
    QString Normalized(const QString& text) const;
    void AppendNormalized(QString& result, QStringView text) const;

    char16_t FToken = tkNone;
    QString CurValue;
    std::unique_ptr<QBuffer> FProcStream;
    std::unique_ptr<TSQLTokenizer> Lex;

private:
    struct TWithEnd {
        QString Pending; // line breaks that stood before the token that ended the options
        QString Stop;    // that token, empty at the end of the text
    };
    void ReadObjectName(QString& result);
    QString ReadSetStatement(const QString& setWord);
    TWithEnd ReadWithOptions();

    bool FHasPending = false;
    char16_t FPendingKind = tkEOF;
    QString FPendingText;
    TTokenizerState FTokenState = tsNormal;
    std::unique_ptr<TSQLTokenizer> FSpareLex;
};

// The SQL Server definition comparer: the base rules as they stand.
class TSS_DefConvert : public TDefConvert {
    Q_GADGET
    ZELVO_CLASS(TSS_DefConvert)

public:
    TSS_DefConvert() = default;
};

// The definition comparer of a server kind. Back ends register their own at start-up; a kind without one gets a
// plain TDefConvert set to its dialect.
using TDefConvertFactory = std::function<std::unique_ptr<TDefConvert>()>;
void RegisterDefConvert(TLoadType Kind, TDefConvertFactory Factory);
std::unique_ptr<TDefConvert> CreateDefConvert(TLoadType Kind);
