#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "core/base/xml_scan.h"

namespace {

// The scanner's events as text: tags with their closing and self-closed marks, and contents.
template <class C> struct TRecorder {
    QStringList Events;
    static QString Q(std::basic_string_view<C> v) {
        if constexpr (sizeof(C) == 1)
            return QString::fromUtf8(v.data(), qsizetype(v.size()));
        else
            return QString(reinterpret_cast<const QChar*>(v.data()), qsizetype(v.size()));
    }
    void OnTag(std::basic_string_view<C> Tag, bool Closing, bool SelfClosed, bool Plain) {
        // Plain promises a tag text without blanks.
        if (Plain) {
            EXPECT_FALSE(Q(Tag).contains(QRegularExpression(QStringLiteral("[ \t\r\n]"))));
        }
        Events << QStringLiteral("tag[%1]%2%3")
                      .arg(Q(Tag), Closing ? QStringLiteral("/") : QString(),
                           SelfClosed ? QStringLiteral("!") : QString());
    }
    void OnContent(std::basic_string_view<C> Text, bool MayHaveEntity) {
        if (!MayHaveEntity) {
            EXPECT_FALSE(Q(Text).contains(QLatin1Char('&')));
        }
        Events << QStringLiteral("text[%1]").arg(Q(Text));
    }
};

QStringList ScanUtf16(const QString& Doc, qsizetype Piece) {
    TRecorder<char16_t> sink;
    xml_scan::TScanner<char16_t, TRecorder<char16_t>> scanner(sink);
    const char16_t* p = reinterpret_cast<const char16_t*>(Doc.utf16());
    for (qsizetype at = 0; at < Doc.size(); at += Piece)
        scanner.Feed(p + at, p + qMin(Doc.size(), at + Piece));
    return sink.Events;
}

QStringList ScanUtf8(const QString& Doc) {
    const QByteArray bytes = Doc.toUtf8();
    TRecorder<char> sink;
    xml_scan::TScanner<char, TRecorder<char>> scanner(sink);
    scanner.Feed(bytes.constData(), bytes.constData() + bytes.size());
    return sink.Events;
}

} // namespace

// Whole tags in one piece take the scanner's quick path; a unit at a time every character goes through the
// walk. Both, and UTF-8 against UTF-16, must give the same events for any text.
TEST(XMLScan, QuickPathMatchesTheCharacterWalk) {
    const QString docs[] = {
        QStringLiteral("<R><A>x</A><B/><C></C><D>1 2</D></R>"),
        QStringLiteral("<?xml version=\"1.0\"?>\r\n<R a=\"1\" b='x/y'>\r\n <I Class=\"T\" >v</I >\n<J\tk=\"2\"/></R>"),
        QStringLiteral("<R><T>a\rb\nc\r\nd\n\n</T><U>p\u2028q</U><V>&amp;&lt;x&gt;</V></R>"),
        QStringLiteral("<R>stray > here<E>/=?\"'</E>< S>s</ S><W >w</W\t></R>"),
        QStringLiteral("<R><<a>>x</a><b></c><d>unterminated"),
        QStringLiteral("<R></><\u00e9l\u00e8ve>\u4e2d</\u00e9l\u00e8ve><x\u2028y>z</x></R>"),
        QStringLiteral("<R><a\r\nb=\"1\">t</a><q>\"quoted\" & 'single'</q><z/ ><e>"),
        QStringLiteral("text before<R>tail</R>after"),
    };
    for (const QString& doc : docs) {
        SCOPED_TRACE(doc.toStdString());
        const QStringList whole = ScanUtf16(doc, doc.size());
        ASSERT_FALSE(whole.isEmpty());
        for (qsizetype piece : {1, 2, 3, 7})
            EXPECT_EQ(ScanUtf16(doc, piece), whole) << "pieces of " << piece;
        EXPECT_EQ(ScanUtf8(doc), whole);
    }
}
