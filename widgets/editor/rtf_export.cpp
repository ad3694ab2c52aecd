/*
 * Turns a byte range of a Scintilla editor into one self-contained RTF string. ExportSelectionRtf
 * picks the range and ExportRtf walks it, cutting the text into runs of equal style. Each run is
 * written with its colour and weight, and its text goes through RtfEscape. The body is built
 * before the header because the colour table is only complete once the last run has asked for its
 * colour.
 */
#include "widgets/editor/rtf_export.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QList>

QString RtfEscape(const QString& Text) {
    QString R;
    R.reserve(Text.size());
    for (qsizetype I = 0; I < Text.size(); ++I) {
        const QChar C = Text[I];
        if (C == u'\\' || C == u'{' || C == u'}') {
            R += u'\\';
            R += C;
        } else if (C == u'\r') {
            // A CR LF pair is taken as one line end; without the skip it would give two
            // paragraphs.
            if (I + 1 < Text.size() && Text[I + 1] == u'\n') ++I;
            R += QStringLiteral("\\par\n");
        } else if (C == u'\n') {
            R += QStringLiteral("\\par\n");
        } else if (C == u'\t') {
            R += QStringLiteral("\\tab ");
        } else if (C.unicode() > 127) {
            // RTF takes a signed 16-bit number per UTF-16 unit.
            R += QStringLiteral("\\u%1?").arg(qint16(C.unicode()));
        } else {
            R += C;
        }
    }
    return R;
}

QString ExportRtf(QsciScintilla* Editor, int From, int To) {
    if (!Editor) return {};
    const int Length = int(Editor->length());
    From = std::clamp(From, 0, Length);
    // A To below From is raised to From, so a reversed range exports no text.
    To = std::clamp(To, From, Length);
    QsciLexer* Lexer = Editor->lexer();
    QList<QColor> Colors{Lexer ? Lexer->defaultColor() : QColor(Qt::black)};
    // Looks a colour up and adds it when new. The table opens with an empty entry, so numbers are
    // one above the list index: the default colour at index 0 is \cf1.
    auto ColorIndex = [&](const QColor& C) {
        int I = int(Colors.indexOf(C));
        if (I < 0) {
            Colors << C;
            I = int(Colors.size()) - 1;
        }
        return I + 1;
    };
    QString Body;
    int RunStart = From;
    int RunStyle = -1;
    // Writes the run from RunStart up to End under the style that was open. An empty run writes
    // nothing, which covers the first call, when no style is known yet.
    auto Flush = [&](int End) {
        if (End <= RunStart) return;
        const QColor C = Lexer && RunStyle >= 0 ? Lexer->color(RunStyle) : Colors.first();
        const bool Bold = Lexer && RunStyle >= 0 && Lexer->font(RunStyle).bold();
        Body +=
            QStringLiteral("\\cf%1%2 ").arg(ColorIndex(C)).arg(Bold ? QStringLiteral("\\b") : QStringLiteral("\\b0"));
        Body += RtfEscape(Editor->text(RunStart, End));
        RunStart = End;
    };
    for (int P = From; P < To; ++P) {
        const int Style = int(Editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, P)) & 0xFF;
        if (Style != RunStyle) {
            Flush(P);
            RunStyle = Style;
        }
    }
    Flush(To);
    const QFont Font = Lexer ? Lexer->defaultFont() : Editor->font();
    QString Table;
    for (const QColor& C : Colors)
        Table += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(C.red()).arg(C.green()).arg(C.blue());
    // \fs counts half points, so 10 points become \fs20. A font sized in pixels reports no point
    // size and falls back to 10.
    const int HalfPoints = std::max(2, (Font.pointSize() > 0 ? Font.pointSize() : 10) * 2);
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern %1;}}{\\colortbl;%2}\n\\f0\\fs%3 ")
               .arg(RtfEscape(Font.family()), Table)
               .arg(HalfPoints) +
           Body + QStringLiteral("}\n");
}

QString ExportSelectionRtf(QsciScintilla* Editor) {
    if (!Editor) return {};
    if (Editor->hasSelectedText()) {
        const int A = int(Editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
        const int B = int(Editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
        return ExportRtf(Editor, A, B);
    }
    return ExportRtf(Editor, 0, int(Editor->length()));
}
