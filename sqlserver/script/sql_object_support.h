#pragma once

// Small helpers the object writers share.

#include "core/base/sql_literals.h"
#include "core/options/options.h"

#include <QString>

namespace SqlObjectText {

inline const QString CRLF = QStringLiteral("\r\n");

// A value for inside '...': quotes doubled.
inline QString Lit(const QString& Value) {
    return EscapeQuotes(Value, false);
}

// A text for a comment line: line breaks would end the comment and run the rest.
inline QString CommentText(QString Value) {
    Value.replace(u'\r', u' ').replace(u'\n', u' ');
    return Value;
}

inline const TBaseCompareOptions* CompareOpts(const TOptions* Options) {
    return Options ? Options->ReadCompareOptions() : nullptr;
}

inline const TSQLSvrCompareOptions* SQLCompareOpts(const TOptions* Options) {
    return Options ? dynamic_cast<const TSQLSvrCompareOptions*>(Options->ReadCompareOptions()) : nullptr;
}

} // namespace SqlObjectText
