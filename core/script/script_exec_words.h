#pragma once
// The token kinds and word lists that the script runner's two units share; only they include it.

#include "core/base/text_rules.h"

#include <QString>
#include <QStringView>

#include <initializer_list>

namespace ScriptExecWords {

// Token kinds of TBufferredLex.
constexpr char16_t tkEnd = 0, tkWord = 2, tkString = 3, tkSpace = 7, tkLineComment = 8, tkBlockComment = 9,
                   tkVariable = 10, tkSysVariable = 11, tkHex = 12, tkMultiLine = 13, tkQuotedName = 14;

inline bool InList(QStringView word, std::initializer_list<QStringView> list) {
    for (QStringView w : list)
        if (SameText(word, w)) return true;
    return false;
}

const std::initializer_list<QStringView> kDefinitionStarters = {u"alter", u"create"};
const std::initializer_list<QStringView> kDMLWords = {u"bulk",     u"delete",     u"insert", u"merge",
                                                      u"readtext", u"updatetext", u"update", u"writetext"};
const std::initializer_list<QStringView> kRestartWords = {u"bulk",  u"delete", u"insert",
                                                          u"merge", u"select", u"update"};
const std::initializer_list<QStringView> kRoutineWords = {u"function", u"proc", u"procedure", u"trigger"};
// What CREATE makes a PL/SQL unit, which only "/" ends; every other CREATE or ALTER ends at its ";".
const std::initializer_list<QStringView> kOracleRoutineWords = {u"function", u"proc", u"procedure", u"trigger",
                                                                u"package",  u"type", u"java",      u"library"};
const std::initializer_list<QStringView> kOracleModifiers = {
    u"and",     u"bitmap", u"compile", u"editionable", u"editioning", u"force",     u"global", u"no", u"noneditionable",
    u"noforce", u"or",     u"public",  u"replace",     u"resolve",    u"temporary", u"unique"};
const std::initializer_list<QStringView> kOracleBodyOpeners = {u"is", u"on", u"declare", u"using", u"as"};
const std::initializer_list<QStringView> kDefinerStops = {
    u"database", u"event", u"index", u"function", u"logfile", u"procedure", u"tablespace", u"trigger", u"view"};
const std::initializer_list<QStringView> kPrintStatementWords = {
    u"bulk",   u"delete",  u"insert", u"merge",  u"select",   u"update", u"alter",
    u"create", u"disable", u"drop",   u"enable", u"truncate", u"trunc"};
const std::initializer_list<QStringView> kPrintEndWords = {
    u"execute", u"exec",   u"set",    u"print",   u"if",    u"raiserror", u"close",  u"deny",     u"grant", u"open",
    u"revert",  u"revoke", u"backup", u"restore", u"begin", u";",         u"commit", u"rollback", u"end"};
// The SQL*Plus commands (SET, REM and PRINT have rules of their own), each with the shortest form the client takes.
enum TClientRule { crNote, crPrompt, crConnect, crCopy, crExecute, crXQuery };
struct TClientCommand {
    QStringView Name;
    int MinLength;
    TClientRule Rule = crNote;
};
constexpr TClientCommand kOracleClientCommands[] = {{u"accept", 3},
                                                    {u"append", 1},
                                                    {u"archive", 7},
                                                    {u"attribute", 9},
                                                    {u"break", 3},
                                                    {u"btitle", 3},
                                                    {u"change", 1},
                                                    {u"clear", 2},
                                                    {u"column", 3},
                                                    {u"compute", 4},
                                                    {u"connect", 4, crConnect},
                                                    {u"copy", 4, crCopy},
                                                    {u"define", 3},
                                                    {u"del", 3},
                                                    {u"describe", 4},
                                                    {u"disconnect", 4, crConnect},
                                                    {u"edit", 2},
                                                    {u"execute", 4, crExecute},
                                                    {u"exit", 4},
                                                    {u"get", 3},
                                                    {u"help", 4},
                                                    {u"history", 4},
                                                    {u"host", 2},
                                                    {u"input", 1},
                                                    {u"list", 1},
                                                    {u"password", 5},
                                                    {u"pause", 3},
                                                    {u"prompt", 3, crPrompt},
                                                    {u"quit", 4},
                                                    {u"recover", 7},
                                                    {u"repfooter", 4},
                                                    {u"repheader", 4},
                                                    {u"run", 1},
                                                    {u"save", 3},
                                                    {u"show", 3},
                                                    {u"shutdown", 8},
                                                    {u"spool", 3},
                                                    {u"start", 3},
                                                    {u"startup", 7},
                                                    {u"store", 5},
                                                    {u"timing", 4},
                                                    {u"ttitle", 3},
                                                    {u"undefine", 5},
                                                    {u"variable", 3},
                                                    {u"whenever", 8},
                                                    {u"xquery", 6, crXQuery}};

// The command a word names in full or shortened, null for none.
inline const TClientCommand* OracleClientCommand(QStringView Word) {
    for (const TClientCommand& c : kOracleClientCommands)
        if (Word.size() >= c.MinLength && Word.size() <= c.Name.size() &&
            Word.compare(c.Name.first(Word.size()), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const std::initializer_list<QStringView> kOracleAccumWords = {u"java",    u"function", u"package", u"procedure",
                                                              u"trigger", u"type",     u"body"};

inline bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

inline QStringView TrimmedView(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].isSpace())
        ++b;
    while (e > b && s[e - 1].isSpace())
        --e;
    return s.mid(b, e - b);
}

} // namespace ScriptExecWords
