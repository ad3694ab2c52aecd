#pragma once

#include "core/model_types.h"
#include "core/published.h"
#include "core/sql_tokenizer.h"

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
    Q_PROPERTY(bool IgnoreTabs MEMBER FIgnoreTabs)
    Q_PROPERTY(bool IgnoreWITHOrder MEMBER FIgnoreWITHOrder)
    Q_PROPERTY(bool IgnoreCRLF MEMBER FIgnoreCRLF)
    Q_PROPERTY(bool IgnoreCase MEMBER FIgnoreCase)
    Q_PROPERTY(bool IgnoreSetStatements MEMBER FIgnoreSetStatements)
    Q_PROPERTY(bool IgnoreWhiteSpace MEMBER FIgnoreWhiteSpace)
    Q_PROPERTY(bool IgnoreWITH MEMBER FIgnoreWITH)
    Q_PROPERTY(bool IgnoreComments MEMBER FIgnoreComments)
    Q_PROPERTY(QString WithValues MEMBER FWithValues)
    Q_PROPERTY(QString FoundObjectName MEMBER FFoundObjectName)
    Q_PROPERTY(bool IgnoreSquareBrackets MEMBER FIgnoreSquareBrackets)
    Q_PROPERTY(bool HasOwnerMapping MEMBER FHasOwnerMapping)
    Q_PROPERTY(bool IgnoreTopBracket MEMBER FIgnoreTopBracket)
    Q_PROPERTY(int Lang MEMBER FLang)
    Q_PROPERTY(bool IgnoreDoubleQuotes MEMBER FIgnoreDoubleQuotes)
    Q_PROPERTY(bool StrictDefinitionCompare MEMBER FStrictDefinitionCompare)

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

    bool FIgnoreTabs = false;
    bool FIgnoreWITHOrder = false;
    bool FIgnoreCRLF = false;
    bool FIgnoreCase = false;
    bool FIgnoreSetStatements = false;
    bool FIgnoreWhiteSpace = false;
    bool FIgnoreWITH = false;
    bool FIgnoreComments = false;
    QString FWithValues;
    bool FEOF = false;
    QString FFoundObjectName;
    bool FIgnoreSquareBrackets = false;
    bool FHasOwnerMapping = false;
    bool FIgnoreTopBracket = false;
    int FLang = LangSQLServer;
    bool FIgnoreDoubleQuotes = false;
    bool FStrictDefinitionCompare = false;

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
