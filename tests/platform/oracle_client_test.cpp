#include "platform/dac/db_error.h"
#include "platform/dac/oracle_client.h"
#include "tests/support/damaged_client.h"
#include "tests/support/fuzz_mutations.h"
#include "tests/support/oci_double_scope.h"
#include "tests/support/program_process.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <elf.h>

#include <cstring>
#include <ostream>

namespace {

QString DoubleFile(const QString& Name) {
    return QDir(OciDoubleFolder()).filePath(Name);
}

QByteArray ReadAll(const QString& Path) {
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// A client folder: the double's library under Name beside the need libzelvonnz.so of NeedFolder (the double's
// own when empty).
void MakeClient(const QString& Folder, const QString& NeedFolder = {},
                const QString& Name = QStringLiteral("libclntsh.so")) {
    ASSERT_TRUE(QFile::copy(DoubleFile(QStringLiteral("libclntsh.so")), QDir(Folder).filePath(Name)));
    const QString Need = QStringLiteral("libzelvonnz.so");
    ASSERT_TRUE(QFile::copy(NeedFolder.isEmpty() ? DoubleFile(Need) : QDir(NeedFolder).filePath(Need),
                            QDir(Folder).filePath(Need)));
}

QString NeedFolder(const char* Kind) {
    return QStringLiteral(ZELVO_OCI_NEEDS_DIR "/oci_need_") + QLatin1String(Kind);
}

// The probe's lines by their first word; the "loaded" lines in order.
struct TProbe {
    TProgramRun Run;
    QMap<QString, QString> Said;
    QStringList Loaded;
};

TProbe Probe(const QList<std::pair<QString, QString>>& Extra, const QStringList& Arguments = {}) {
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    for (const auto& [K, V] : Extra)
        Env.insert(K, V);
    TProbe P;
    P.Run = RunProgramProcess(ProgramStart(QStringLiteral(ZELVO_ORACLE_CLIENT_PROBE), Arguments, Env, {}, 60000));
    for (const QString& Line : P.Run.Out.split(u'\n', Qt::SkipEmptyParts)) {
        const QString Word = Line.section(u' ', 0, 0), Rest = Line.section(u' ', 1);
        if (Word == u"loaded")
            P.Loaded << Rest;
        else
            P.Said[Word] = Rest;
    }
    return P;
}

// The setting names the double's folder while another client, whose need is of another version, lies on
// LD_LIBRARY_PATH: listing the homes loads neither, and connecting loads the chosen one with its own need only.
TEST(OracleClient, TheChosenFolderLoadsItsOwnClientAndNoOther) {
    QTemporaryDir Other;
    MakeClient(Other.path(), NeedFolder("other"));
    TOciDoubleScope Scope(OciDoubleFolder());
    const TProbe P = Probe({{QStringLiteral("LD_LIBRARY_PATH"), Other.path()}});
    ASSERT_TRUE(P.Run.EndedWith(0)) << Describe(P.Run) << P.Run.Out.toStdString();
    const QString Chosen = QDir(OciDoubleFolder()).absolutePath();
    EXPECT_EQ(P.Said["homes"], Chosen + u';' + Other.path());
    ASSERT_EQ(P.Loaded.size(), 2);
    EXPECT_EQ(P.Loaded[0], QString());
    EXPECT_EQ(P.Said["client"], Chosen + QStringLiteral("/libclntsh.so 19"));
    EXPECT_FALSE(P.Loaded[1].contains(Other.path())) << P.Loaded[1].toStdString();
    EXPECT_TRUE(P.Loaded[1].contains(Chosen + QStringLiteral("/libzelvonnz.so"))) << P.Loaded[1].toStdString();
}

// With no folder holding a client, the one the system's loader finds serves, by its versioned name too.
TEST(OracleClient, ARegisteredClientWithAVersionedNameOnlyServes) {
    QTemporaryDir Registered;
    MakeClient(Registered.path(), {}, QStringLiteral("libclntsh.so.19.1"));
    QTemporaryDir Empty;
    TOciDoubleScope Scope(Empty.path());
    const TProbe P = Probe({{QStringLiteral("LD_LIBRARY_PATH"), Registered.path()}}, {QStringLiteral("--registered")});
    ASSERT_TRUE(P.Run.EndedWith(0)) << Describe(P.Run) << P.Run.Out.toStdString();
    EXPECT_EQ(P.Said["client"], Registered.path() + QStringLiteral("/libclntsh.so.19.1 19"));
}

// A libclntsh.so that links into another folder finds its needs beside the file it names.
TEST(OracleClient, ALinkedLibraryFindsItsNeedsBesideItsFile) {
    QTemporaryDir Linked;
    ASSERT_TRUE(
        QFile::link(DoubleFile(QStringLiteral("libclntsh.so")), Linked.filePath(QStringLiteral("libclntsh.so"))));
    TOciDoubleScope Scope(Linked.path());
    const TOracleClient Client = OpenOracleClient();
    EXPECT_EQ(Client.Library, Linked.filePath(QStringLiteral("libclntsh.so")));
    ASSERT_NE(Client.Api, nullptr);
}

// A client whose needs load only lazily bound, or fail, or that is damaged: it opens, or the error names the file
// at fault and why.
struct TNeedCase {
    const char* Name;
    const char* Need;     // the need's folder below the needs; null: the double's own
    bool Damaged;         // a library it needs named past the file's end
    const char* Expected; // null: it opens
};
void PrintTo(const TNeedCase& c, std::ostream* os) {
    *os << c.Name;
}

class OracleClientNeed : public testing::TestWithParam<TNeedCase> {};

TEST_P(OracleClientNeed, OpensOrNamesTheFileAtFault) {
    const TNeedCase& C = GetParam();
    QTemporaryDir Folder;
    MakeClient(Folder.path(), C.Need ? NeedFolder(C.Need) : QString());
    const QString Library = Folder.filePath(QStringLiteral("libclntsh.so"));
    if (C.Damaged) {
        QFile::remove(Library);
        WriteFuzzFile(Library, WithNeedOutside(ReadAll(DoubleFile(QStringLiteral("libclntsh.so")))));
    }
    TOciDoubleScope Scope(Folder.path());
    // listed from the files alone, damaged or not
    EXPECT_EQ(OracleClientHomes(), QStringList{Folder.path()});
    try {
        const TOracleClient Client = OpenOracleClient();
        EXPECT_EQ(C.Expected, nullptr) << "it opened";
        EXPECT_NE(Client.Api, nullptr);
    } catch (const EDbError& E) {
        ASSERT_NE(C.Expected, nullptr) << E.ServerMessage().toStdString();
        EXPECT_TRUE(E.ServerMessage().contains(QString::fromUtf8(C.Expected).arg(Folder.path())))
            << E.ServerMessage().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Needs, OracleClientNeed,
    testing::Values(TNeedCase{"BoundLazily", "lazy", false, nullptr},
                    TNeedCase{"NeedingALibraryFoundNowhere", "broken", false,
                              "%1/libzelvonnz.so, which it needs, could not be opened: libzelvoabsent.so: cannot open "
                              "shared object file"},
                    TNeedCase{"NamingANeedPastItsEnd", nullptr, true,
                              "could not be opened: %1/libclntsh.so is damaged: a library it needs is named outside "
                              "the file"}),
    [](const testing::TestParamInfo<TNeedCase>& I) { return std::string(I.param.Name); });

// Truncated copies of a real library and copies with bytes changed in its headers and dynamic section: each is read
// or refused as damaged, never read past.
TEST(OracleClientFuzz, DamagedLibrariesAreReadOrRefused) {
    const QByteArray Original = ReadAll(DoubleFile(QStringLiteral("libclntsh.so")));
    ASSERT_GT(Original.size(), qsizetype(sizeof(Elf64_Ehdr)));
    QTemporaryDir Folder;
    const QString Path = Folder.filePath(QStringLiteral("libclntsh.so"));
    QString Damage;
    WriteFuzzFile(Path, Original);
    EXPECT_TRUE(OracleNeededLibraries(Path, Damage).contains(QStringLiteral("libzelvonnz.so")));
    EXPECT_EQ(Damage, QString());
    WriteFuzzFile(Path, WithNeedOutside(Original));
    EXPECT_EQ(OracleNeededLibraries(Path, Damage), QStringList());
    EXPECT_TRUE(Damage.contains(QStringLiteral("is damaged"))) << Damage.toStdString();

    // where the reader looks: the headers, and the dynamic section with the strings it names
    Elf64_Ehdr H;
    std::memcpy(&H, Original.constData(), sizeof H);
    QList<std::pair<quint64, quint64>> Spans{{0, H.e_phoff + quint64(H.e_phnum) * sizeof(Elf64_Phdr)}};
    for (int I = 0; I < H.e_phnum; ++I) {
        Elf64_Phdr P;
        std::memcpy(&P, Original.constData() + H.e_phoff + I * sizeof P, sizeof P);
        if (P.p_type == PT_DYNAMIC) Spans.append({P.p_offset, P.p_filesz});
    }
    QRandomGenerator Rng(FuzzSeed(112));
    const int Count = FuzzCount(600);
    for (int I = 0; I < Count; ++I) {
        QByteArray Copy = Original;
        QString What;
        if (I % 3 == 0) {
            const qsizetype At = qsizetype(Rng.bounded(quint32(Original.size())));
            Copy.truncate(At);
            What = QStringLiteral("cut at %1").arg(At);
        } else {
            What = QStringLiteral("changed");
            for (int N = 1 + int(Rng.bounded(8)); N > 0; --N) {
                const auto& [From, Bytes] = Spans[int(Rng.bounded(quint32(Spans.size())))];
                const qsizetype At = qsizetype(From + Rng.bounded(quint32(Bytes)));
                Copy[At] = char(Rng.bounded(256));
                What += QStringLiteral(" %1").arg(At);
            }
        }
        WriteFuzzFile(Path, Copy);
        const QStringList Names = OracleNeededLibraries(Path, Damage);
        EXPECT_TRUE(Names.isEmpty() || Damage.isEmpty()) << What.toStdString();
    }
}

TEST(OracleClient, TheInstallAdviceLinksLibaioWhereTheSystemNamesItOtherwise) {
    const QString Link =
        QStringLiteral("sudo ln -s /usr/lib/x86_64-linux-gnu/libaio.so.1t64 /usr/lib/x86_64-linux-gnu/libaio.so.1");
    const QString Missing = OracleClientOpenFailure(
        QStringLiteral("/ic/libclntsh.so"),
        QStringLiteral("libaio.so.1: cannot open shared object file: No such file or directory"));
    EXPECT_TRUE(Missing.startsWith(QStringLiteral("The Oracle client library /ic/libclntsh.so could not be opened: "
                                                  "libaio.so.1: cannot open shared object file")));
    EXPECT_TRUE(Missing.contains(QStringLiteral("The client needs libaio.so.1, which the system lacks.")))
        << Missing.toStdString();
    EXPECT_TRUE(Missing.contains(QStringLiteral("\n  ") + Link)) << Missing.toStdString();
    const QString Other = OracleClientOpenFailure(QStringLiteral("/ic/libclntsh.so"), QStringLiteral("bad ELF"));
    EXPECT_FALSE(Other.contains(QStringLiteral("which the system lacks")));
    // the general advice says it too, as does the message when no client is found
    EXPECT_TRUE(Other.contains(QStringLiteral("libaio1t64, whose library is named libaio.so.1t64")));
    EXPECT_TRUE(OracleClientMissingMessage({}).contains(Link));
}

} // namespace
