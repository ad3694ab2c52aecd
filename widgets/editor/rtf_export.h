#pragma once

// Rich text of an editor's text with the colours of its lexer: a colour table, characters beyond 7-bit ASCII as
// \u escapes, braces and backslashes escaped.

#include <QString>

class QsciScintilla;

// The selection, or the whole text when nothing is selected.
QString ExportSelectionRtf(QsciScintilla* Editor);
// The byte range [From, To) of the editor's text.
QString ExportRtf(QsciScintilla* Editor, int From, int To);
// Text escaped for RTF: \ { } escaped, line ends as \par, other characters beyond 127 as \uN?.
QString RtfEscape(const QString& Text);
