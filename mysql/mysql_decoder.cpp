/*
 * Turns the text of a CREATE statement into an ALTER statement by running it through the base
 * converter's tokenizer and copying the tokens to a new string. White space and comments are
 * passed on before the keyword tests, so a word inside a comment is not taken for a keyword.
 * Token, value and end flag live in members, so one object converts one text at a time.
 */
#include "mysql/mysql_decoder.h"

#include "core/base/text_rules.h"

QString TCreateToAlterConvert::ChangeToAlter(const QString& def, bool removeSchemaBind) {
    QString result;
    CurValue.clear();
    FEOF = false;
    BeginRun(def, TextLanguage());
    // Pairs BeginRun with FinishRun on each way out, also when reading a token throws.
    struct TEnd {
        TCreateToAlterConvert* Owner;
        ~TEnd() { Owner->FinishRun(); }
    } End{this};
    static const QString WithMarker = QStringLiteral("%%WITH%%");
    bool createSeen = false, inWith = false, goSeen = false;
    qsizetype goPos = -1;
    QString withWord, withText;
    for (;;) {
        FToken = ProcessToken(CurValue);
        if (FToken == tkEOF) {
            FEOF = true;
            break;
        }
        if (FToken == tkWhiteSpace) {
            if ((CurValue == u"\r" || CurValue == u"\n") && goSeen) {
                // goPos is where GO starts in result: after END, CR and LF it is 5, so the two
                // letters from 5 are removed while the line break after them stays.
                if (goPos >= 0 && goPos + 2 <= result.size()) result.remove(goPos, 2);
                goSeen = false;
                goPos = -1;
            }
            result += CurValue;
            continue;
        }
        if (FToken == tkLineComment || FToken == tkBlockComment) {
            result += CurValue;
            continue;
        }
        if (!createSeen && SameText(CurValue, u"create")) {
            result += QStringLiteral("ALTER");
            createSeen = true;
            continue;
        }
        if (removeSchemaBind) {
            if (createSeen && !inWith && SameText(CurValue, u"with")) {
                inWith = true;
                withWord = CurValue;
                withText.clear();
                // The marker holds the place, because only the words up to AS decide whether WITH
                // stays; WITH SCHEMABINDING AS leaves nothing to keep.
                result += WithMarker;
                continue;
            }
            if (inWith && SameText(CurValue, u"as")) {
                inWith = false;
                QString probe = withText;
                probe.remove(u'\r').remove(u'\n');
                const qsizetype at = result.indexOf(WithMarker);
                if (at >= 0) {
                    if (probe.trimmed().isEmpty())
                        result.remove(at, WithMarker.size());
                    else
                        result.replace(at, WithMarker.size(), withWord + withText);
                }
            } else if (inWith) {
                if (!SameText(CurValue, u"schemabinding")) withText += CurValue;
                continue;
            }
        }
        if (SameText(CurValue, u"go")) {
            goSeen = true;
            goPos = result.size();
        }
        result += CurValue;
    }
    return result;
}
