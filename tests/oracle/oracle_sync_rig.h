#pragma once

// A schema compare project over two Oracle schemas, its compare and the synchronisation script of the Oracle
// engine, with the steps the engine queued. The project lives in its own file: its declarations and the Oracle
// model's share enumerator names.

#include <QString>
#include <QStringList>
#include <memory>

class TCompareResults;
class TOptions;
class TSchema;
class TOracle_MakeScriptEngine;

namespace OraSync {

struct TRun {
    // "drop kind/create kind" of every queued step, in queue order, before the script was written.
    QStringList Steps;
    QString Script;
    // Non-empty when the run raised.
    QString Error;
    // "level|header|text" per alert.
    QStringList Alerts;
};

class TSync {
public:
    // The project takes the schemas.
    TSync(TSchema* Source, TSchema* Target);
    TSchema* Source() const;
    TSchema* Target() const;
    ~TSync();

    TOptions* Options() const;
    void SetResults(std::unique_ptr<TCompareResults> Results);
    TCompareResults* Results() const;
    // The project's compare; false with Error set when it failed.
    bool Compare();
    bool HasDifference() const;
    // Every difference selected, scripted whole (or object by object).
    TRun Script(bool Single = false);
    TOracle_MakeScriptEngine* Engine() const;
    QString Error;

private:
    struct TImpl;
    std::unique_ptr<TImpl> D;
};

} // namespace OraSync
