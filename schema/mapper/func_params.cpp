/*
 * Takes routine parameter declarations apart and writes them again in the dialect of SQL Server,
 * MySQL or Oracle. SetValue strips the comments, splits the text into name, direction, type and
 * default by the rules of the list's CvtFrom, and keeps the type as declared. The type is
 * translated later, when Export asks PType, so the data type map and CvtTo can be set after
 * parsing but must be in place before the export.
 */
#include "schema/mapper/func_params.h"

#include "schema/mapper/map_parser.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Drops both comment styles. A line comment leaves its line break in place, so the words around it
// stay apart; a block comment leaves nothing, and one that is never closed swallows the rest of
// the text.
QString RemoveComments(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'-' && i + 1 < text.size() && text[i + 1] == u'-') {
            while (i < text.size() && text[i] != u'\r' && text[i] != u'\n')
                ++i;
            if (i < text.size()) out += text[i];
            continue;
        }
        if (text[i] == u'/' && i + 1 < text.size() && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(u"*/"_s, i + 2);
            // end is at the star, so end + 1 is the slash and the loop's own ++i moves past it.
            i = end < 0 ? text.size() : end + 1;
            continue;
        }
        out += text[i];
    }
    return out;
}

// Words split at white space outside quotes, brackets and parentheses; the rest after maxWords words
// stays one text.
QStringList SplitWords(const QString& text, int maxWords, QString& rest) {
    QStringList words;
    QString word;
    QChar quote;
    int depth = 0;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            word += c;
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') quote = c;
        if (c == u'[') quote = u']';
        if (c == u'(') ++depth;
        if (c == u')') --depth;
        // White space inside parentheses belongs to the word, so decimal(10, 2) comes out as one
        // word.
        if (c.isSpace() && depth <= 0) {
            if (!word.isEmpty()) {
                words.append(word);
                word.clear();
                if (words.size() == maxWords) break;
            }
            continue;
        }
        word += c;
    }
    if (words.size() < maxWords && !word.isEmpty()) {
        words.append(word);
        word.clear();
    }
    rest = (word + text.mid(i)).trimmed();
    return words;
}

QString RemoveWord(QString text, const QString& word) {
    text.remove(QRegularExpression(u"\\b"_s + word + u"\\b"_s, QRegularExpression::CaseInsensitiveOption));
    return text;
}

} // namespace

void TFuncParamItem::SetValue(const QString& value) {
    FValue = value;
    Ignore = true;
    QString text = RemoveComments(value);
    if (text.trimmed().isEmpty()) return;
    qsizetype lead = 0;
    while (lead < text.size() && (text[lead] == u' ' || text[lead] == u'\t'))
        ++lead;
    // Read before the trim below, which would remove the line break that Export is to repeat.
    StartCRLF = lead < text.size() && (text[lead] == u'\r' || text[lead] == u'\n');
    text = text.trimmed();
    Ignore = false;
    const TCvtType from = FOwner->CvtFrom;
    if (!text.contains(u' ') && !text.contains(u'\t')) {
        HasAt = text.startsWith(u'@');
        PName = HasAt ? text.mid(1) : text;
        FPType.clear();
        PDefault.clear();
        return;
    }
    HasAt = text.startsWith(u'@');
    QString rest;
    QStringList words = SplitWords(text, 3, rest);
    int at = 0;
    // With at = 1 the name is the second word: INOUT p varchar(20) gives the style INOUT, the name
    // p and the type varchar(20).
    if (from == ctMySQL && !words.isEmpty() &&
        (words[0].compare(u"in"_s, Qt::CaseInsensitive) == 0 || words[0].compare(u"out"_s, Qt::CaseInsensitive) == 0 ||
         words[0].compare(u"inout"_s, Qt::CaseInsensitive) == 0)) {
        PStyle = words[0].toUpper();
        at = 1;
    } else if (from == ctOracle && words.size() == 3 &&
               (words[1].compare(u"in"_s, Qt::CaseInsensitive) == 0 ||
                words[1].compare(u"out"_s, Qt::CaseInsensitive) == 0)) {
        // Oracle: name IN|OUT|IN OUT [NOCOPY] type
        PStyle = words[1].toUpper();
        // p IN OUT NOCOPY NUMBER arrives as p, IN, OUT with the rest NOCOPY NUMBER. OUT turns the
        // style into INOUT, then NOCOPY is passed over and NUMBER becomes the type.
        QString type = words[2];
        QString tail = rest;
        auto nextWord = [&] {
            const QStringList more = SplitWords(tail, 1, rest);
            tail = rest;
            return more.isEmpty() ? QString() : more[0];
        };
        if (PStyle == u"IN" && type.compare(u"out"_s, Qt::CaseInsensitive) == 0) {
            PStyle = u"INOUT"_s;
            type = nextWord();
        }
        if (type.compare(u"nocopy"_s, Qt::CaseInsensitive) == 0) type = nextWord();
        rest = tail;
        words = QStringList{words[0]};
        if (!type.isEmpty()) words.append(type);
        words.prepend(QString()); // keeps the name at index 1
        at = 1;
    } else if (words.size() == 3) {
        // no style word: the third word belongs to the rest
        rest = (words[2] + u' ' + rest).trimmed();
        // @a int = 5 was split into @a, int and =, so the equals sign goes back in front of the 5
        // and PDefault becomes "= 5", which Export writes as it stands.
        words.removeLast();
    }
    if (at < words.size()) {
        QString name = words[at];
        if (name.startsWith(u'@')) name.remove(0, 1);
        const QChar open = from == ctSqlSvr ? u'[' : from == ctMySQL ? u'`' : u'"';
        const QChar close = from == ctSqlSvr ? u']' : open;
        if (name.size() > 2 && name.startsWith(open) && name.endsWith(close)) name = name.mid(1, name.size() - 2);
        PName = name;
    }
    if (at + 1 < words.size()) FPType = words[at + 1];
    if (from == ctSqlSvr) {
        // SQL Server puts these words behind the type, so they are taken out before the rest
        // becomes the default: = 5 OUTPUT leaves = 5 and sets the style OUT.
        rest = RemoveWord(rest, u"varying"_s);
        static const QRegularExpression out(u"\\bout(put)?\\b"_s, QRegularExpression::CaseInsensitiveOption);
        if (rest.contains(out)) {
            PStyle = (PStyle + u" OUT"_s).trimmed();
            rest.remove(out);
        }
        rest = rest.trimmed();
    }
    if (FPType.isEmpty())
        FPType = rest;
    else
        PDefault = rest;
}

// Looks the type up without its quotes, so [decimal](10, 2) is searched as decimal(10, 2). Without
// a map, or when no row matches, the declared text comes back unchanged, quotes included.
QString TFuncParamItem::PType() const {
    if (!FOwner->DataMapList || FPType.isEmpty()) return FPType;
    const TCvtType from = FOwner->CvtFrom;
    QString type = FPType;
    const QChar open = from == ctSqlSvr ? u'[' : from == ctMySQL ? u'`' : u'"';
    const QChar close = from == ctSqlSvr ? u']' : open;
    if (type.startsWith(open)) type.remove(0, 1);
    type.replace(close, QString());
    TDataItemMap* row = nullptr;
    if (!FOwner->DataMapList->MapSrc(type, row)) return FPType;
    row->CheckSx();
    QString mapped = row->InternalType.isEmpty() ? row->NewName + row->InternalSz : row->InternalType;
    // An unsized SQL Server character or binary parameter holds one character: keep the whole value.
    if (FOwner->CvtTo == ctSqlSvr && !mapped.contains(u'(') &&
        QStringList{u"varchar"_s, u"nvarchar"_s, u"varbinary"_s}.contains(mapped, Qt::CaseInsensitive))
        mapped += u"(max)"_s;
    return mapped;
}

void TFuncParamItem::Assign(const TFuncParamItem& source) {
    PDefault = source.PDefault;
    // The type is stored as already mapped by the source's list, while FOwner stays this item's
    // own.
    FPType = source.PType();
    FValue = source.FValue;
    Ignore = source.Ignore;
    PName = source.PName;
    HasAt = source.HasAt;
}

TFuncParamItem* TFuncParams::Add() {
    FItems.push_back(std::make_unique<TFuncParamItem>(this));
    return FItems.back().get();
}

// Each dialect has its own place for the direction: MySQL writes OUT at_a int, Oracle at_a OUT int
// and SQL Server @a int OUT. With asProc the list opens with a blank and has no parentheses.
QString TFuncParams::Export(TCvtType target, bool asProc) const {
    QString out = asProc ? u" "_s : u"("_s;
    bool first = true;
    for (const auto& item : FItems) {
        if (item->Ignore || item->PName.trimmed().isEmpty()) continue;
        if (!first) out += u',';
        first = false;
        if (item->StartCRLF) out += u"\r\n"_s;
        const bool isOut = item->PStyle.contains(u"OUT"_s, Qt::CaseInsensitive);
        if (target == ctMySQL && isOut) out += u"OUT "_s;
        out += (target == ctSqlSvr ? u"@"_s : u"at_"_s) + item->PName;
        if (target == ctOracle && isOut) out += u" OUT"_s;
        QString type = item->PType();
        while (!type.isEmpty() && type.back().isSpace())
            type.chop(1);
        if (!type.isEmpty()) out += u' ' + type;
        if (!item->PDefault.trimmed().isEmpty()) out += u' ' + item->PDefault.trimmed();
        if (target == ctSqlSvr && isOut) out += u" OUT"_s;
    }
    if (!asProc) out += u')';
    return out;
}

QString TFuncParams::ExportAsSQLSvr(bool AsProc) const {
    return Export(ctSqlSvr, AsProc);
}

QString TFuncParams::ExportAsMySQL() const {
    return Export(ctMySQL, false);
}

QString TFuncParams::ExportAsOracle() const {
    return Export(ctOracle, false);
}
