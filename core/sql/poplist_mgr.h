#pragma once

#include "core/meta/published.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// The parser mode a pop-list entry stands for; the parsers give the modes their meaning.
enum TCurrentMode {
    cmNone,
    cmSelect,
    cmTop,
    cmWith,
    cmFunction,
    cmCreateView,
    cmFrom,
    cmWhere,
    cmCast,
    cmDeclare,
    cmCursor,
    cmFor,
    cmUpdate,
    cmFetch,
    cmJoin,
    cmOption,
    cmIndex,
    cmForceSeek,
    cmDrop,
    cmCreateProc,
    cmCreate,
    cmCreateFunction,
    cmCreateTrigger,
    cmOpenQuery,
    cmInsert,
    cmTable,
    cmDelete,
    cmTruncate,
    cmTableHints,
    cmCreateUDT,
    cmMerge,
    cmExec,
    cmCreateSec
};

struct TPopData {
    TCurrentMode Mode = cmNone;
    qint32 LineNum = 0;
};

// A stack of marker keywords (lower case, compared ignoring A-Z case) that a hand-written parser
// pushes when it enters a construct and pops when it leaves it. Searches start at the newest entry.
class TPoplistMgr : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TPoplistMgr)

public:
    TPoplistMgr() = default;

    void PopOn(const QString& keyword, TCurrentMode mode, int lineNum);
    bool PopOff(const QString& keyword);
    // An empty keyword empties the stack.
    void PopOffAll(const QString& keyword);
    // Removes the keyword's entries down to the nearest "begin", and that begin with the entry
    // below it when that entry is the keyword.
    void PopOffAllToBegin(const QString& keyword);
    bool InPopList(const QString& keyword, bool next) const;
    bool IsLastPop(const QString& keyword) const;
    // Looks at the newest upTo entries (at least the newest one).
    bool IsInPopList(const QString& keyword, int upTo) const;
    bool SetInPopList(const QStringList& keywords) const;
    QString FirstPopItem() const;
    // The newest keyword without a copy; empty when the stack is.
    const QString& NewestKeyword() const { return FPopList.empty() ? EmptyKeyword() : FPopList.back().Keyword; }
    TCurrentMode CurrentPopMode() const;
    int PopLineNum(const QString& keyword) const;
    QString StackTrace() const;
    // Saves the stack and starts a fresh one for a nested statement; RestorePopList brings it back
    // (restored entries have mode cmNone and line 0).
    void HoldPopList();
    void RestorePopList();

    int PopCount() const { return int(FPopList.size()); }
    const QStringList& HoldPops() const { return FHoldPops; }

private:
    static const QString& EmptyKeyword();
    struct TEntry {
        QString Keyword;
        TPopData Data;
    };
    std::vector<TEntry> FPopList; // the newest entry last: a push or a pop of it moves nothing
    QStringList FHoldPops;
};
