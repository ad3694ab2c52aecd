#pragma once

// SQL text as HTML for the reports: each token but blanks in a span of its sql1- class (the templates style them),
// every character escaped. No widget: the tokenizer only.

#include "core/sql/sql_tokenizer.h"

#include <QString>
#include <memory>

class THtmlSqlExport {
public:
    THtmlSqlExport();
    ~THtmlSqlExport();
    THtmlSqlExport(const THtmlSqlExport&) = delete;
    THtmlSqlExport& operator=(const THtmlSqlExport&) = delete;

    TLangType Language = ltSQLSvr;
    // Bare: the fragment alone ("&nbsp;" for a blank text); else wrapped in pre and code.
    bool IgnorePre = false;

    QString Export(const QString& Text);

private:
    std::unique_ptr<TSQLTokenizer> FLex;
};
