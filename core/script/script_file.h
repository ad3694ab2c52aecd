#pragma once

// The bytes of the script files the program writes. SQL Server's tools take UTF-16 with its mark; the MySQL and
// Oracle clients refuse it (a NUL in every other byte) and take UTF-8 without a mark and LF line ends.

#include "core/base/model_types.h"

#include <QByteArray>
#include <QString>

enum TScriptFileFormat { sffUtf16, sffUtf8 };

// The format of a script run on a server of the kind.
TScriptFileFormat ScriptFileFormatFor(TLoadType Kind);
// UTF-16 little-endian keeps the text's own line ends; UTF-8 writes every CR LF as LF. WithMark false leaves the
// UTF-16 mark out, for a part written after the first.
QByteArray ScriptFileBytes(const QString& Text, TScriptFileFormat Format, bool WithMark = true);
// The line end written between two parts of one file.
QByteArray ScriptFileLineEnd(TScriptFileFormat Format);
