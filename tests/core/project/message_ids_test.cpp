#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

// Every message the product sends between its forms has a case that handles it: a form that posts a number
// nothing acts on waits for ever for what it asked (a tab that never opens, a state that never changes). The
// product's sources are read as text: the numbers come from their constants, the senders are the message makers
// and posting helpers, the handlers the cases and comparisons of a message's number inside a receiver's dispatch
// (a HandleMessage or Handle...Message body); a list of message numbers elsewhere handles nothing.

namespace {

struct TSource {
    QString Path;
    QString Text; // line comments blanked
};

QList<TSource> ProductSources() {
    const QString Root = QStringLiteral(ZELVO_SOURCE_DIR);
    QList<TSource> Out;
    QDirIterator It(Root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    static const QRegularExpression LineComment(QStringLiteral("//[^\n]*"));
    while (It.hasNext()) {
        const QString Path = It.next();
        const QString Relative = Path.mid(Root.size() + 1);
        if (Relative.startsWith(u"build") || Relative.startsWith(u"tests/") || Relative.startsWith(u"bench/") ||
            Relative.startsWith(u'.'))
            continue;
        QFile F(Path);
        if (!F.open(QIODevice::ReadOnly)) continue;
        Out.append({Relative, QString::fromUtf8(F.readAll()).replace(LineComment, QString())});
    }
    return Out;
}

// The integer constants by name, namespaced ones also under their qualified name.
QHash<QString, QString> Constants(const QList<TSource>& Sources) {
    QHash<QString, QString> Out;
    static const QRegularExpression Def(QStringLiteral(R"(constexpr\s+int\s+(\w+)\s*=\s*(\w+)\s*;)"));
    static const QRegularExpression Space(QStringLiteral(R"(namespace\s+(\w+)\s*\{)"));
    for (const TSource& S : Sources) {
        // the namespace that a definition follows most closely, good enough for the one-level message spaces
        for (auto M = Def.globalMatch(S.Text); M.hasNext();) {
            const auto D = M.next();
            Out.insert(D.captured(1), D.captured(2));
            QString Ns;
            for (auto N = Space.globalMatch(S.Text.left(D.capturedStart())); N.hasNext();)
                Ns = N.next().captured(1);
            if (!Ns.isEmpty()) Out.insert(Ns + QStringLiteral("::") + D.captured(1), D.captured(2));
        }
    }
    return Out;
}

int ValueOf(const QString& Token, const QHash<QString, QString>& Names) {
    QString T = Token;
    for (int Depth = 0; Depth < 4; ++Depth) {
        bool Ok = false;
        const int V = T.toInt(&Ok);
        if (Ok) return V;
        if (!Names.contains(T)) return -1;
        T = Names.value(T);
    }
    return -1;
}

// The numbers a first argument may stand for (a name, a number, or a choice between them).
QList<int> Values(const QString& Argument, const QHash<QString, QString>& Names) {
    static const QRegularExpression Token(QStringLiteral(R"([A-Za-z_]\w*(?:::\w+)*|\d+)"));
    QList<int> Out;
    for (auto M = Token.globalMatch(Argument); M.hasNext();)
        if (const int V = ValueOf(M.next().captured(0), Names); V >= 1000) Out << V;
    return Out;
}

// The bodies of the receivers' dispatch functions, found by their names and read to the matching brace.
QStringList DispatchBodies(const QString& Text) {
    static const QRegularExpression Head(
        QStringLiteral(R"(\bHandle\w*Message\s*\([^()]*\)\s*(?:const\s*)?(?:override\s*)?\{)"));
    QStringList Out;
    for (auto M = Head.globalMatch(Text); M.hasNext();) {
        const auto H = M.next();
        qsizetype At = H.capturedEnd() - 1;
        int Depth = 0;
        const qsizetype From = At;
        for (; At < Text.size(); ++At) {
            if (Text[At] == u'{') ++Depth;
            if (Text[At] == u'}' && --Depth == 0) break;
        }
        Out << Text.mid(From, At - From + 1);
    }
    return Out;
}

TEST(MessageIds, HandlersAreFoundOnlyInADispatch) {
    const QString Text = QStringLiteral(R"(
bool IsRunMessage(int Msg) { switch (Msg) { case 11042: return true; default: return false; } }
void TForm::HandleMessage(TMessageRec& Message) {
    if (IsRunMessage(Message.Msg)) Restart();
    switch (Message.Msg) { case 11075: { Step(); break; } }
}
bool TForm::HandleOnCompMessage(const TMessageRec& Message) { return Message.Msg == 11089; }
)");
    const QStringList Bodies = DispatchBodies(Text);
    ASSERT_EQ(Bodies.size(), 2);
    EXPECT_TRUE(Bodies[0].contains(u"case 11075") && Bodies[0].endsWith(u'}'));
    EXPECT_FALSE(Bodies.join(u' ').contains(u"case 11042"));
    EXPECT_TRUE(Bodies[1].contains(u"11089"));
}

TEST(MessageIds, EveryMessageSentHasAHandler) {
    const QList<TSource> Sources = ProductSources();
    ASSERT_GT(Sources.size(), 100) << "the product's sources were not found under " ZELVO_SOURCE_DIR;
    const QHash<QString, QString> Names = Constants(Sources);
    ASSERT_EQ(ValueOf(QStringLiteral("ZM_RunEnded"), Names), 11042);

    // first argument of a message maker or posting helper, and a number stored into a message
    static const QRegularExpression Sender(
        QStringLiteral(R"(\b(?:MakeMessageRec|MakeTextMessage|PostToForms|PostToSelf)\s*\(\s*([^,()]+))"));
    static const QRegularExpression Stored(QStringLiteral(R"(\.Msg\s*=\s*([^;=]+);)"));
    static const QRegularExpression Case(QStringLiteral(R"(\bcase\s+([\w:]+)\s*:)"));
    static const QRegularExpression Compared(QStringLiteral(R"(\bMsg\s*[!=]=\s*([\w:]+))"));
    QMap<int, QStringList> Sent;
    QSet<int> Handled;
    for (const TSource& S : Sources) {
        for (const QRegularExpression* E : {&Sender, &Stored})
            for (auto M = E->globalMatch(S.Text); M.hasNext();)
                for (const int V : Values(M.next().captured(1), Names))
                    if (!Sent[V].contains(S.Path)) Sent[V] << S.Path;
        for (const QString& Body : DispatchBodies(S.Text))
            for (const QRegularExpression* E : {&Case, &Compared})
                for (auto M = E->globalMatch(Body); M.hasNext();)
                    if (const int V = ValueOf(M.next().captured(1), Names); V >= 1000) Handled << V;
    }
    ASSERT_TRUE(Sent.contains(11044)) << "the new-database dialog's request was not found";

    QStringList Unhandled;
    for (auto It = Sent.cbegin(); It != Sent.cend(); ++It)
        if (!Handled.contains(It.key()))
            Unhandled << QStringLiteral("%1 sent by %2").arg(It.key()).arg(It.value().join(QStringLiteral(", ")));
    EXPECT_TRUE(Unhandled.isEmpty()) << Unhandled.join(u'\n').toStdString();
}

} // namespace
