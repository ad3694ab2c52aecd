#pragma once

#include <QString>

// SQL Server 2000 stores defaults and check clauses as (expr); 2005 and later put every numeric
// literal in brackets as well: ((0)), (((1)+(2))+(3)). These routines turn one form into the other.

// The expression without its outer bracket pair; with stripNumbers also without the brackets around
// bare numbers.
QString StripNumberBrackets(const QString& text, bool stripNumbers);

// With wrap: the 2000 form "(" + StripNumberBrackets(text, true) + ")"; otherwise the text unchanged.
QString StripAndWrapNumberBrackets(const QString& text, bool wrap);

// The 2005 form of an expression. keep returns the text as it is; alreadyStripped skips removing the
// outer pair. signStep is accepted for callers and has no effect. The result is also stored in result.
QString AddNumberBrackets(const QString& text, bool keep, bool alreadyStripped, QString& result, bool signStep = false);
