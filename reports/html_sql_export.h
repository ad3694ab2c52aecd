#pragma once

// SQL text as HTML for the reports: each token but blanks in a span of its sql1- class (the templates style them),
// every character escaped. One pass over the text in memory, splitting it as TSQLTokenizer does; no widget.

#include "core/sql/sql_tokenizer.h"

#include <QString>
#include <QStringView>

class THtmlBuffer;

class THtmlSqlExport {
public:
    TLangType Language = ltSQLSvr;
    // Bare: the fragment alone ("&nbsp;" for a blank text); else wrapped in pre and code.
    bool IgnorePre = false;

    // The text as HTML, its SQL coloured, appended to Out in UTF-8.
    void ExportTo(QStringView Text, THtmlBuffer& Out);
};
