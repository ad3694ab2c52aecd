#pragma once

// The text of a Laravel schema-builder migration (PHP) for one table: a comment header, one builder line per column
// whose type has a counterpart, and one line per index over more than one column. Lines end with CRLF.

#include <QString>

class TBaseTable;

QString MakeLaravelText(const TBaseTable& Table);
// A PHP single-quoted string body: backslash and quote escaped.
QString PhpQuoted(const QString& Value);
