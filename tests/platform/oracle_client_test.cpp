#include "platform/dac/db_error.h"
#include "platform/dac/oracle_client.h"
#include "tests/support/damaged_client.h"
#include "tests/support/fuzz_mutations.h"
#include "tests/support/oci_double_scope.h"
#include "tests/support/program_process.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <QtEndian>

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>

namespace {

const QString KLibraryName = QStringLiteral("libclntsh.so");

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

TProbe Probe(const QList<std::pair<QString, QString>>& Extra, const QStringList& Arguments = {},
             const std::function<void(QProcess&)>& WhileRunning = {}) {
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    for (const auto& [K, V] : Extra)
        Env.insert(K, V);
    TProbe P;
    TProgramStart Start = ProgramStart(QStringLiteral(ZELVO_ORACLE_CLIENT_PROBE), Arguments, Env, {}, 60000);
    Start.WhileRunning = WhileRunning;
    P.Run = RunProgramProcess(Start);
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
                              "could not be opened: %1/libclntsh.so is damaged: the name of a library it needs lies "
                              "outside the file"}),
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

// A 32-bit shared library named Soname, as a 32-bit client registered beside a 64-bit one is.
QByteArray Elf32Library(const QByteArray& Soname) {
    const QByteArray Strings = QByteArray(1, '\0') + Soname + QByteArray(1, '\0');
    const quint32 Dynamic = sizeof(Elf32_Ehdr) + 2 * sizeof(Elf32_Phdr), StringsAt = Dynamic + 4 * sizeof(Elf32_Dyn);
    const quint32 Size = StringsAt + quint32(Strings.size());
    Elf32_Ehdr H{};
    std::memcpy(H.e_ident, ELFMAG, SELFMAG);
    H.e_ident[EI_CLASS] = ELFCLASS32;
    H.e_ident[EI_DATA] = ELFDATA2LSB;
    H.e_ident[EI_VERSION] = EV_CURRENT;
    H.e_type = ET_DYN;
    H.e_machine = EM_386;
    H.e_version = EV_CURRENT;
    H.e_phoff = sizeof H;
    H.e_ehsize = sizeof H;
    H.e_phentsize = sizeof(Elf32_Phdr);
    H.e_phnum = 2;
    const Elf32_Phdr Load{PT_LOAD, 0, 0, 0, Size, Size, PF_R | PF_W, 0x1000};
    const Elf32_Phdr Dyn{PT_DYNAMIC,  Dynamic, Dynamic, Dynamic, 4 * sizeof(Elf32_Dyn), 4 * sizeof(Elf32_Dyn),
                         PF_R | PF_W, 4};
    Elf32_Dyn Entries[4] = {};
    Entries[0].d_tag = DT_SONAME;
    Entries[0].d_un.d_val = 1;
    Entries[1].d_tag = DT_STRTAB;
    Entries[1].d_un.d_ptr = StringsAt;
    Entries[2].d_tag = DT_STRSZ;
    Entries[2].d_un.d_val = quint32(Strings.size());
    QByteArray Elf(reinterpret_cast<const char*>(&H), sizeof H);
    Elf.append(reinterpret_cast<const char*>(&Load), sizeof Load);
    Elf.append(reinterpret_cast<const char*>(&Dyn), sizeof Dyn);
    Elf.append(reinterpret_cast<const char*>(Entries), sizeof Entries);
    return Elf + Strings;
}

// A client folder of the double's files whose file Name holds Bytes: libclntsh.so, its need libzelvonnz.so, or a
// data library the client opens once it runs (a copy of the need, libociei.so or libociicus.so).
void MakeDamagedClient(const QString& Folder, const QString& Name, const QByteArray& Bytes, bool Fifo = false) {
    MakeClient(Folder);
    const QString Path = QDir(Folder).filePath(Name);
    QFile::remove(Path);
    if (Fifo)
        ASSERT_EQ(mkfifo(QFile::encodeName(Path).constData(), 0644), 0);
    else
        WriteFuzzFile(Path, Bytes);
}

QByteArray Original(const QString& Name) {
    const bool Data = Name == u"libociei.so" || Name == u"libociicus.so";
    return ReadAll(DoubleFile(Data ? QStringLiteral("libzelvonnz.so") : Name));
}

// A file of the client cut short or changed where the loader would read past it: in a process of its own, the
// client's open ends with an error that names the file and says to unpack the client again, never by a signal.
struct TDamageCase {
    const char* Name;
    const char* File;
    std::function<QByteArray(const QByteArray&)> Damage;
    const char* Expected; // after the file's path; null: the client opens
    const char* Advice = "unzip the Oracle client into its folder again.";
    bool Fifo = false; // the file a named pipe
};
void PrintTo(const TDamageCase& c, std::ostream* os) {
    *os << c.Name;
}

class OracleClientDamage : public testing::TestWithParam<TDamageCase> {};

TEST_P(OracleClientDamage, EndsWithTheFileNamedInAProcessOfItsOwn) {
    const TDamageCase& C = GetParam();
    QTemporaryDir Folder;
    const QString File = QString::fromLatin1(C.File);
    MakeDamagedClient(Folder.path(), File, C.Damage(Original(File)), C.Fifo);
    TOciDoubleScope Scope(Folder.path());
    const TProbe P = Probe({});
    if (!C.Expected) {
        EXPECT_TRUE(P.Run.EndedWith(0)) << Describe(P.Run) << P.Run.Out.toStdString();
        EXPECT_EQ(P.Said["client"], Folder.filePath(QStringLiteral("libclntsh.so 19")));
        return;
    }
    ASSERT_TRUE(P.Run.EndedWith(1)) << Describe(P.Run) << P.Run.Out.toStdString();
    EXPECT_TRUE(P.Said["error"].contains(Folder.filePath(File) + QString::fromUtf8(C.Expected)))
        << P.Said["error"].toStdString();
    EXPECT_TRUE(P.Said["error"].endsWith(QString::fromUtf8(C.Advice))) << P.Said["error"].toStdString();
    if (!QByteArray(C.Advice).contains("unzip")) {
        EXPECT_FALSE(P.Said["error"].contains(QStringLiteral("unzip the Oracle client into its folder again")))
            << P.Said["error"].toStdString();
    }
    // the one piece of advice that mends it
    if (!QByteArray(C.Advice).contains("libaio")) {
        EXPECT_FALSE(P.Said["error"].contains(QStringLiteral("libaio"))) << P.Said["error"].toStdString();
    }
}

QByteArray CutTo(const QByteArray& Elf, quint64 Bytes) {
    return Elf.left(qsizetype(Bytes));
}

// The double built to fault in the call Which of those a connect makes.
std::function<QByteArray(const QByteArray&)> CrashingClient(int Which) {
    return [Which](const QByteArray&) {
        return ReadAll(QStringLiteral(ZELVO_OCI_NEEDS_DIR "/oci_double_crash_%1/libclntsh.so").arg(Which));
    };
}
constexpr char KFaultInTheFirstCalls[] = " is damaged: its first calls (creating environments, attaching to a server, "
                                         "reading the error) ended the process that tried it by signal 11";

constexpr char KFaultInTheFinalizers[] =
    " is damaged: its finalizers (run as a program ends) ended the process that tried it by signal 11";

// A string entry of the need made Tag, named past the end of everything.
std::function<QByteArray(const QByteArray&)> NameOutside(qint64 Tag) {
    return [Tag](const QByteArray& Elf) {
        return WithDynamicEntry(Elf, DT_SONAME, [Tag](Elf64_Dyn& D) {
            D.d_tag = Tag;
            D.d_un.d_val = quint64(1) << 40;
        });
    };
}

INSTANTIATE_TEST_SUITE_P(
    Files, OracleClientDamage,
    testing::Values(
        TDamageCase{"ClientCutTo4KiB", "libclntsh.so", [](const QByteArray& E) { return CutTo(E, 4096); },
                    " is damaged: a loadable segment"},
        TDamageCase{"NeedCutInsideItsDynamicSection", "libzelvonnz.so",
                    [](const QByteArray& E) { return CutTo(E, DynamicSection(E).first + 24); },
                    " is damaged: a loadable segment"},
        TDamageCase{"DataLibraryCut", "libociei.so", [](const QByteArray& E) { return CutTo(E, LoadedEnd(E) / 2); },
                    " is damaged: a loadable segment"},
        TDamageCase{"MessagesLibraryCut", "libociicus.so",
                    [](const QByteArray& E) { return CutTo(E, LoadedEnd(E) - 1); }, " is damaged: a loadable segment"},
        TDamageCase{"NeedWithItsOwnNameOutside", "libzelvonnz.so", NameOutside(DT_SONAME),
                    " is damaged: its own name lies outside the file"},
        TDamageCase{"NeedWithARunPathOutside", "libzelvonnz.so", NameOutside(DT_RUNPATH),
                    " is damaged: its library search path (DT_RUNPATH) lies outside the file"},
        TDamageCase{"DataLibraryWithAnRPathOutside", "libociei.so", NameOutside(DT_RPATH),
                    " is damaged: its library search path (DT_RPATH) lies outside the file"},
        TDamageCase{"ClientWithItsDynamicSectionOutside", "libclntsh.so",
                    [](const QByteArray& E) {
                        return WithSegment(E, PT_DYNAMIC, [](Elf64_Phdr& P) { P.p_vaddr = quint64(1) << 40; });
                    },
                    " is damaged: its dynamic section lies outside the file"},
        // the loader finds the section by its address: a file offset past the end is not read
        TDamageCase{"ClientWhoseDynamicOffsetIsPastItsEnd", "libclntsh.so",
                    [](const QByteArray& E) {
                        return WithSegment(E, PT_DYNAMIC, [](Elf64_Phdr& P) { P.p_offset = quint64(1) << 40; });
                    },
                    nullptr},
        // damage inside the file that the loader takes on trust
        TDamageCase{"ClientWithItsDynamicPageZeroed", "libclntsh.so", WithDynamicPageZeroed,
                    " is damaged: its dynamic section lacks its string table (DT_STRTAB)"},
        TDamageCase{"NeedWithItsDynamicPageZeroed", "libzelvonnz.so", WithDynamicPageZeroed,
                    " is damaged: its dynamic section lacks its string table (DT_STRTAB)"},
        TDamageCase{
            "DataLibraryWhoseDynamicSectionStartsWithItsEnd", "libociei.so",
            [](const QByteArray& E) { return WithDynamicEntry(E, DT_SONAME, [](Elf64_Dyn& D) { D.d_tag = DT_NULL; }); },
            " is damaged: its dynamic section lacks its string table (DT_STRTAB)"},
        TDamageCase{"NeedWithoutItsSymbolTable", "libzelvonnz.so",
                    [](const QByteArray& E) {
                        return WithDynamicEntry(E, DT_SYMTAB, [](Elf64_Dyn& D) { D.d_tag = DT_DEBUG; });
                    },
                    " is damaged: its dynamic section lacks its symbol table (DT_SYMTAB)"},
        TDamageCase{"ClientWhoseNamesWrapAroundTheAddressSpace", "libclntsh.so",
                    [](const QByteArray& E) {
                        return WithDynamicEntry(E, DT_STRTAB, [](Elf64_Dyn& D) { D.d_un.d_ptr = ~quint64(15); });
                    },
                    " is damaged: its string table does not lie whole inside one loadable segment"},
        // relocations that would read or write wherever the address space puts them
        TDamageCase{"NeedWithARelocationFarOutside", "libzelvonnz.so",
                    [](const QByteArray& E) {
                        return WithFirstRelocation(E, [](Elf64_Rela& R) { R.r_offset = quint64(1) << 40; });
                    },
                    " is damaged: a relocation writes outside the library"},
        TDamageCase{"ClientWithARelocationOfASymbolPastItsTable", "libclntsh.so",
                    [](const QByteArray& E) {
                        return WithRelocation(
                            E, [](const Elf64_Rela& R) { return ELF64_R_SYM(R.r_info) != 0; },
                            [](Elf64_Rela& R) { R.r_info = ELF64_R_INFO(0xca00, ELF64_R_TYPE(R.r_info)); });
                    },
                    " is damaged: a relocation names a symbol past its symbol table"},
        // damage no reader of the headers sees: the trial ends by a signal, by the loader's assertion or not at all
        TDamageCase{"NeedWhoseInitializerIsNoCode", "libzelvonnz.so",
                    [](const QByteArray& E) { return WithInitializerInItsHeader(E); },
                    " is damaged: loading it ended the process that tried it by signal 11 (Segmentation fault)"},
        // named by the library the fault lies in, not by the client that loaded it
        TDamageCase{"NeedWhoseFinalizerIsNoCode", "libzelvonnz.so", WithFinalizerInItsHeader, KFaultInTheFinalizers},
        TDamageCase{"DataLibraryWhoseFinalizerIsNoCode", "libociei.so", WithFinalizerInItsHeader,
                    KFaultInTheFinalizers},
        TDamageCase{"ClientWithRelocationsOfAWrongSize", "libclntsh.so",
                    [](const QByteArray& E) {
                        return WithDynamicEntry(E, DT_RELAENT, [](Elf64_Dyn& D) { D.d_un.d_val = 25; });
                    },
                    " is damaged: the system's loader stopped at an inconsistency in it"},
        // a slow disk or a busy machine is not damage
        TDamageCase{"DataLibraryWhoseLoadingNeverEnds", "libociei.so",
                    [](const QByteArray&) { return ReadAll(NeedFolder("hangs") + QStringLiteral("/libzelvonnz.so")); },
                    ").", "the client is tried again once a file of it changes, or at the program's next start."},
        // damage that only the calls a connect makes reach, named by the library the fault lies in
        TDamageCase{"ClientWhoseSecondEnvironmentFaults", "libclntsh.so", CrashingClient(1), KFaultInTheFirstCalls},
        TDamageCase{"ClientWhoseServerAttachFaults", "libclntsh.so", CrashingClient(2), KFaultInTheFirstCalls},
        TDamageCase{"ClientWhoseErrorReadFaults", "libclntsh.so", CrashingClient(3), KFaultInTheFirstCalls},
        TDamageCase{
            "NeedWithAFunctionOfNoLibrary", "libzelvonnz.so",
            [](const QByteArray&) { return ReadAll(NeedFolder("unbound") + QStringLiteral("/libzelvonnz.so")); },
            " is damaged: the system's loader stopped at an inconsistency in it (symbol lookup error: "},
        // what the system's loader itself refuses as it opens the file
        TDamageCase{"NeedThatIsNoElfFile", "libzelvonnz.so",
                    [](const QByteArray& E) {
                        return QByteArray("\x7f"
                                          "ELG") +
                               E.mid(4);
                    },
                    ": invalid ELF header"},
        // a block of the table of names overwritten: the loader looks for a symbol by bytes that are no name
        TDamageCase{"ClientWithTheNameOfASymbolItNeedsOverwritten", "libclntsh.so",
                    [](const QByteArray& E) { return WithSymbolNameOverwritten(E, KClientLoadSymbol); },
                    " is damaged: the name of a symbol it needs is unreadable"},
        TDamageCase{"ClientOfAnotherFileVersion", "libclntsh.so",
                    [](const QByteArray& E) {
                        QByteArray Copy = E;
                        qToLittleEndian<quint32>(7, Copy.data() + offsetof(Elf64_Ehdr, e_version));
                        return Copy;
                    },
                    ": ELF file version does not match current one"},
        TDamageCase{"ClientWithAPltRelocationOfNoType", "libclntsh.so", WithAPltRelocationOfNoType,
                    ": unexpected PLT reloc type 0xfe"},
        TDamageCase{
            "ClientWhoseNeedIsNamedByNothing", "libclntsh.so",
            [](const QByteArray& E) { return WithDynamicEntry(E, DT_NEEDED, [](Elf64_Dyn& D) { D.d_un.d_val = 0; }); },
            " is damaged: the name of a library it needs is empty"},
        // a file there that is no library of this machine
        TDamageCase{"ClientForArm64", "libclntsh.so",
                    [](const QByteArray& E) {
                        QByteArray Copy = E;
                        qToLittleEndian<quint16>(EM_AARCH64, Copy.data() + offsetof(Elf64_Ehdr, e_machine));
                        return Copy;
                    },
                    " is built for ARM64 (aarch64); this computer needs the Oracle Instant Client for Linux x86-64",
                    "this computer needs the Oracle Instant Client for Linux x86-64."},
        TDamageCase{"DataLibraryOf32Bits", "libociei.so", [](const QByteArray&) { return Elf32Library("libociei.so"); },
                    " is built for 32-bit x86 (i386); this computer needs the Oracle Instant Client for Linux x86-64",
                    "this computer needs the Oracle Instant Client for Linux x86-64."},
        TDamageCase{"DataLibraryANamedPipe", "libociei.so", [](const QByteArray&) { return QByteArray(); },
                    " is not a library file: it is a named pipe (FIFO)",
                    "unzip the Oracle client into its folder again.", true},
        TDamageCase{"DataLibraryThatNeedsALibraryFoundNowhere", "libociei.so",
                    [](const QByteArray&) { return ReadAll(NeedFolder("broken") + QStringLiteral("/libzelvonnz.so")); },
                    ", which the client loads for its messages, could not be opened: libzelvoabsent.so: cannot open "
                    "shared object file",
                    "/libaio.so.1"},
        // what an unzip killed right after it made the file leaves
        TDamageCase{"ClientEmpty", "libclntsh.so", [](const QByteArray&) { return QByteArray(); },
                    " is damaged: it is empty"},
        TDamageCase{"NeedOf3Bytes", "libzelvonnz.so", [](const QByteArray& E) { return CutTo(E, 3); },
                    " is damaged: it ends after 3 of the 4 bytes that mark a library"},
        TDamageCase{"DataLibraryOf1Byte", "libociei.so", [](const QByteArray& E) { return CutTo(E, 1); },
                    " is damaged: it ends after 1 of the 4 bytes that mark a library"}),
    [](const testing::TestParamInfo<TDamageCase>& I) { return std::string(I.param.Name); });

// A need that starts a child of its own while it is tried, the child holding the trial's pipe and sleeping: the
// client opens at once, as the trial's end is not waited for through the pipe, and the child is ended with the trial.
TEST(OracleClientTrial, AChildTheClientStartsNeitherHoldsTheTrialNorOutlivesIt) {
    QTemporaryDir Above;
    const QDir Folder(Above.filePath(QStringLiteral("client")));
    ASSERT_TRUE(Folder.mkpath(QStringLiteral(".")));
    MakeClient(Folder.path(), NeedFolder("forks"));
    TOciDoubleScope Scope(Folder.path());
    QElapsedTimer Took;
    Took.start();
    const TProbe P = Probe({});
    EXPECT_TRUE(P.Run.EndedWith(0)) << Describe(P.Run) << P.Run.Out.toStdString();
    EXPECT_EQ(P.Said["client"], Folder.filePath(QStringLiteral("libclntsh.so 19")));
    EXPECT_LT(Took.elapsed(), 8000) << "the trial waited for the child";
    bool Read = false;
    const int Child = ReadAll(Above.filePath(QStringLiteral("forked.pid"))).toInt(&Read);
    ASSERT_TRUE(Read && Child > 0);
    // gone, or a zombie that only the system's first process may reap
    const QString Stat = QStringLiteral("/proc/%1/stat").arg(Child);
    const auto Alive = [&] {
        const QByteArray Line = ReadAll(Stat);
        return !Line.isEmpty() && Line.mid(Line.lastIndexOf(')') + 2, 1) != "Z";
    };
    for (QDeadlineTimer Limit(5000); Alive() && !Limit.hasExpired();)
        QThread::msleep(20);
    EXPECT_FALSE(Alive()) << "the child of the trial outlived it";
}

// The trial holds only what loading a client reads: none of the program's other variables (its passwords given in
// the environment), no descriptor but /dev/null and its pipe, and no core file.
TEST(OracleClientTrial, HoldsOnlyWhatLoadingNeeds) {
    QTemporaryDir Above, Path;
    const QDir Folder(Above.filePath(QStringLiteral("client")));
    ASSERT_TRUE(Folder.mkpath(QStringLiteral(".")));
    MakeClient(Folder.path(), NeedFolder("tells"));
    TOciDoubleScope Scope(Folder.path());
    const TProbe P = Probe({{QStringLiteral("ZELVO_SRC_PASSWORD"), QStringLiteral("source-secret")},
                            {QStringLiteral("ZELVO_TGT_PASSWORD"), QStringLiteral("target-secret")},
                            {QStringLiteral("LD_LIBRARY_PATH"), Path.path()},
                            {QStringLiteral("TNS_ADMIN"), Path.path()},
                            {QStringLiteral("NLS_LANG"), QStringLiteral("AMERICAN_AMERICA.AL32UTF8")}});
    ASSERT_TRUE(P.Run.EndedWith(0)) << Describe(P.Run) << P.Run.Out.toStdString();
    QStringList Variables, Descriptors, Core;
    for (const QString& Line : QString::fromLocal8Bit(ReadAll(Above.filePath(QStringLiteral("trial.txt"))))
                                   .split(u'\n', Qt::SkipEmptyParts)) {
        const QString Word = Line.section(u' ', 0, 0), Rest = Line.section(u' ', 1);
        // a sanitized build passes its sanitizers' settings
        if (Word == u"env" && !Rest.contains(QStringLiteral("SAN_OPTIONS="))) Variables << Rest;
        if (Word == u"fd") Descriptors << Rest;
        if (Word == u"core") Core << Rest;
    }
    Variables.sort();
    Descriptors.sort();
    EXPECT_EQ(Variables, QStringList({QStringLiteral("LD_LIBRARY_PATH=") + Path.path(),
                                      QStringLiteral("NLS_LANG=AMERICAN_AMERICA.AL32UTF8"),
                                      QStringLiteral("TNS_ADMIN=") + Path.path(),
                                      QStringLiteral("ZELVO_ORACLE_CLIENT_TRIAL=") + Folder.filePath(KLibraryName)}));
    EXPECT_EQ(Descriptors, QStringList({"0", "1", "2", "3"}));
    EXPECT_EQ(Core, QStringList({"0"}));
}

// A need the client's folder lacks, found by the system's loader along LD_LIBRARY_PATH, whose loading faults: the
// file named is that need, where the loader found it.
TEST(OracleClientTrial, AFaultingNeedFoundAlongTheLibraryPathIsTheFileNamed) {
    QTemporaryDir Folder, Path;
    ASSERT_TRUE(QFile::copy(DoubleFile(KLibraryName), Folder.filePath(KLibraryName)));
    const QString Need = Path.filePath(QStringLiteral("libzelvonnz.so"));
    WriteFuzzFile(Need, WithInitializerInItsHeader(ReadAll(DoubleFile(QStringLiteral("libzelvonnz.so")))));
    TOciDoubleScope Scope(Folder.path());
    const TProbe P = Probe({{QStringLiteral("LD_LIBRARY_PATH"), Path.path()}});
    ASSERT_TRUE(P.Run.EndedWith(1)) << Describe(P.Run) << P.Run.Out.toStdString();
    EXPECT_TRUE(P.Said["error"].contains(Need + QStringLiteral(" is damaged: loading it ended the process that tried "
                                                               "it by signal 11")))
        << P.Said["error"].toStdString();
    EXPECT_FALSE(P.Said["error"].contains(Folder.filePath(KLibraryName) + QStringLiteral(" is damaged")))
        << P.Said["error"].toStdString();
}

// The stand-in client links the loader but holds no trial of its own (the answer lives only in programs), so the
// trial rows run the program's own: the probe, where the small trial program is not beside it.
TEST(OracleClientTrial, TheStandInClientHoldsNoTrialOfItsOwn) {
    // a text only the trial's answer holds: the name it attaches to, in UTF-16
    const QString Nowhere = QStringLiteral("(DESCRIPTION=(ADDRESS=(PROTOCOL=IPC)(KEY=zelvo-trial-nowhere)))");
    const QByteArray Text(reinterpret_cast<const char*>(Nowhere.utf16()), Nowhere.size() * 2);
    EXPECT_TRUE(ReadAll(QStringLiteral(ZELVO_ORACLE_CLIENT_PROBE)).contains(Text));
    for (const QString& Client : {DoubleFile(KLibraryName), OciDoublePartialFolder() + u'/' + KLibraryName}) {
        const QByteArray Bytes = ReadAll(Client);
        ASSERT_FALSE(Bytes.isEmpty()) << Client.toStdString();
        EXPECT_FALSE(Bytes.contains(Text)) << Client.toStdString();
    }
}

// A file rewritten in place with its size and times put back is another file: a trial's outcome kept for it is not
// taken for the new bytes. A need whose damage failed the trial is mended so, and the next open loads the client.
TEST(OracleClientTrial, AFileRewrittenWithItsTimesPutBackIsTriedAgain) {
    QTemporaryDir Folder, Marks;
    MakeClient(Folder.path());
    const QString Need = Folder.filePath(QStringLiteral("libzelvonnz.so"));
    const QByteArray Sound = ReadAll(Need);
    WriteFuzzFile(Need, WithInitializerInItsHeader(Sound));
    struct stat Before {};
    ASSERT_EQ(::stat(QFile::encodeName(Need).constData(), &Before), 0);
    TOciDoubleScope Scope(Folder.path());
    bool Mended = false;
    const TProbe P = Probe({}, {QStringLiteral("--again"), Marks.path()}, [&](QProcess&) {
        if (Mended || !QFileInfo::exists(Marks.filePath(QStringLiteral("failed")))) return;
        QFile Rewritten(Need);
        const timespec Times[2] = {Before.st_atim, Before.st_mtim};
        Mended = Rewritten.open(QIODevice::ReadWrite) && Rewritten.write(Sound) == Sound.size() &&
                 (Rewritten.close(), ::utimensat(AT_FDCWD, QFile::encodeName(Need).constData(), Times, 0) == 0) &&
                 QFile(Marks.filePath(QStringLiteral("mended"))).open(QIODevice::WriteOnly);
    });
    ASSERT_TRUE(Mended);
    struct stat After {};
    ASSERT_EQ(::stat(QFile::encodeName(Need).constData(), &After), 0);
    ASSERT_EQ(After.st_size, Before.st_size);
    ASSERT_EQ(After.st_ino, Before.st_ino);
    ASSERT_EQ(After.st_mtim.tv_nsec, Before.st_mtim.tv_nsec);
    EXPECT_TRUE(P.Run.EndedWith(0)) << Describe(P.Run) << P.Run.Out.toStdString();
    EXPECT_EQ(P.Said["client"], Folder.filePath(QStringLiteral("libclntsh.so 19")));
}

// A need replaced by a damaged one while the client is tried: the files are keyed before the trial and compared
// again before they load here, so the new need is tried too, and named, never loaded untried.
TEST(OracleClientTrial, ANeedReplacedDuringTheTrialIsTriedBeforeItLoads) {
    QTemporaryDir Above;
    const QDir Folder(Above.filePath(QStringLiteral("client")));
    ASSERT_TRUE(Folder.mkpath(QStringLiteral(".")));
    MakeClient(Folder.path(), NeedFolder("replaces"));
    WriteFuzzFile(Above.filePath(QStringLiteral("replacement.so")),
                  WithInitializerInItsHeader(ReadAll(DoubleFile(QStringLiteral("libzelvonnz.so")))));
    TOciDoubleScope Scope(Folder.path());
    const TProbe P = Probe({});
    EXPECT_FALSE(QFileInfo::exists(Above.filePath(QStringLiteral("replacement.so")))) << "the need was not replaced";
    ASSERT_TRUE(P.Run.EndedWith(1)) << Describe(P.Run) << P.Run.Out.toStdString();
    EXPECT_TRUE(P.Said["error"].contains(Folder.filePath(QStringLiteral("libzelvonnz.so")) +
                                         QStringLiteral(" is damaged: loading it ended the process that tried it by "
                                                        "signal 11")))
        << P.Said["error"].toStdString();
}

// A named pipe where the system's loader would look for the client or a need on LD_LIBRARY_PATH would hold it for
// ever: it is named, and the probe ends by itself.
TEST(OracleClient, ANamedPipeOnTheLibraryPathIsNamedNotWaitedOn) {
    for (const bool Need : {false, true}) {
        QTemporaryDir Path, Client;
        const QString Name = Need ? QStringLiteral("libzelvonnz.so") : QStringLiteral("libclntsh.so");
        ASSERT_EQ(mkfifo(QFile::encodeName(Path.filePath(Name)).constData(), 0644), 0);
        // the need's client lies in the setting's folder without it
        if (Need) {
            ASSERT_TRUE(QFile::copy(DoubleFile(KLibraryName), Client.filePath(KLibraryName)));
        }
        TOciDoubleScope Scope(Need ? Client.path() : QString());
        const TProbe P = Probe({{QStringLiteral("LD_LIBRARY_PATH"), Path.path()}});
        ASSERT_TRUE(P.Run.EndedWith(1)) << Name.toStdString() << "\n" << Describe(P.Run) << P.Run.Out.toStdString();
        EXPECT_TRUE(P.Said["error"].contains(Path.filePath(Name) + QStringLiteral(" is not a library file: it is a "
                                                                                  "named pipe (FIFO)")))
            << P.Said["error"].toStdString();
    }
}

// A client's file or folder the user may not read is named so, with its path, and not as a client missing or
// damaged. The probe runs without the capabilities that let root read every file.
TEST(OracleClient, WhatTheUserCannotReadIsNamedSo) {
    const QString Setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (Setpriv.isEmpty()) GTEST_SKIP() << "no setpriv here";
    const QStringList Unprivileged{QStringLiteral("--bounding-set=-dac_override,-dac_read_search"),
                                   QStringLiteral("--inh-caps=-dac_override,-dac_read_search"),
                                   QStringLiteral(ZELVO_ORACLE_CLIENT_PROBE)};
    struct TCase {
        const char* Unreadable; // below the client's folder; empty: the folder itself
        const char* Expected;   // %1: the client's folder
    };
    for (const TCase& C : {TCase{"libclntsh.so", "%1/libclntsh.so cannot be read: permission denied"},
                           TCase{"libzelvonnz.so", "%1/libzelvonnz.so cannot be read: permission denied"},
                           TCase{"", "%1 (the \"Oracle Client Folder\" setting): cannot be read: permission denied"}}) {
        QTemporaryDir Folder;
        MakeClient(Folder.path());
        const QString Locked = QDir(Folder.path()).filePath(QLatin1String(C.Unreadable));
        ASSERT_TRUE(QFile::setPermissions(Locked, {}));
        TOciDoubleScope Scope(Folder.path());
        const TProgramRun Run = RunProgramProcess(ProgramStart(Setpriv, Unprivileged, {}, {}, 60000));
        QFile::setPermissions(Locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (Run.Err.contains(QStringLiteral("setpriv"))) GTEST_SKIP() << "setpriv cannot drop capabilities here";
        ASSERT_TRUE(Run.EndedWith(1)) << C.Unreadable << "\n" << Describe(Run) << Run.Out.toStdString();
        EXPECT_TRUE(Run.Out.contains(QString::fromUtf8(C.Expected).arg(Folder.path()))) << Run.Out.toStdString();
        // a file of it is not damaged; a folder not read may hold a client, so none is said to be there
        if (*C.Unreadable) {
            EXPECT_FALSE(Run.Out.contains(QStringLiteral("unzip"))) << Run.Out.toStdString();
        }
    }
}

// Copies of the client's files cut at random or with a header field or a named string moved past the file, each
// loaded by the probe: the process ends by itself, the client opening or the error naming the damaged file.
TEST(OracleClientFuzz, DamagedFilesEndWithTheirNameInAProcessOfTheirOwn) {
    QRandomGenerator Rng(FuzzSeed(117));
    const int Count = FuzzCount(90);
    const QStringList Files{QStringLiteral("libclntsh.so"), QStringLiteral("libzelvonnz.so"),
                            QStringLiteral("libociei.so")};
    for (int I = 0; I < Count; ++I) {
        const QString File = Files[I % Files.size()];
        const QByteArray Elf = Original(File);
        const quint64 Size = quint64(Elf.size()), End = LoadedEnd(Elf);
        const quint64 Past = Size + Rng.generate64() % (~quint64(0) - Size);
        QByteArray Copy;
        QString What;
        bool Opens = false;
        switch (I / Files.size() % 6) {
        case 0:
        case 1: {
            const quint64 At = sizeof(Elf64_Ehdr) + Rng.bounded(quint32(Size - sizeof(Elf64_Ehdr)));
            Copy = CutTo(Elf, At);
            Opens = At >= End;
            What = QStringLiteral("cut at %1 of %2").arg(At).arg(End);
            break;
        }
        case 2:
            Copy = Elf;
            qToLittleEndian<quint64>(Past, Copy.data() + offsetof(Elf64_Ehdr, e_phoff));
            What = QStringLiteral("program headers at %1").arg(Past);
            break;
        case 3: {
            int Segments = 0;
            WithSegment(Elf, PT_LOAD, [&](Elf64_Phdr&) { ++Segments; });
            const int Which = int(Rng.bounded(quint32(Segments)));
            const bool Offset = Rng.bounded(2) == 1;
            int N = 0;
            Copy = WithSegment(Elf, PT_LOAD, [&](Elf64_Phdr& P) {
                if (N++ == Which) (Offset ? P.p_offset : P.p_filesz) = Past;
            });
            What =
                QStringLiteral("loadable segment %1's %2 at %3").arg(Which).arg(Offset ? "offset" : "size").arg(Past);
            break;
        }
        case 4:
            Copy = WithSegment(Elf, PT_DYNAMIC, [&](Elf64_Phdr& P) { P.p_vaddr = Past; });
            What = QStringLiteral("the dynamic section at %1").arg(Past);
            break;
        default: {
            const qint64 Tag = File == u"libclntsh.so" ? (Rng.bounded(2) ? DT_NEEDED : DT_STRTAB)
                                                       : (Rng.bounded(2) ? DT_SONAME : DT_STRTAB);
            Copy = WithDynamicEntry(Elf, Tag, [&](Elf64_Dyn& D) { D.d_un.d_val = Past; });
            What = QStringLiteral("the entry %1 at %2").arg(Tag).arg(Past);
        }
        }
        QTemporaryDir Folder;
        MakeDamagedClient(Folder.path(), File, Copy);
        TOciDoubleScope Scope(Folder.path());
        const TProbe P = Probe({});
        const std::string Case = QStringLiteral("%1, %2 (seed %3)").arg(File, What).arg(FuzzSeed(117)).toStdString();
        if (Opens) {
            EXPECT_TRUE(P.Run.EndedWith(0)) << Case << "\n" << Describe(P.Run) << P.Run.Out.toStdString();
            continue;
        }
        ASSERT_TRUE(P.Run.EndedWith(1)) << Case << "\n" << Describe(P.Run) << P.Run.Out.toStdString();
        EXPECT_TRUE(P.Said["error"].contains(Folder.filePath(File) + QStringLiteral(" is damaged: ")))
            << Case << "\n"
            << P.Said["error"].toStdString();
    }
}

// Copies of the client's files with 1-4 bytes changed at random in their first 64 KiB, where the loader reads
// relocations, segment sizes and the TLS and RELRO sizes that no reader of the headers can check: each is loaded by
// the probe, which ends by itself, the client opening or the error naming a file of the client, never by a signal.
TEST(OracleClientFuzz, RandomChangesNearTheHeadersEndTheProbeByItself) {
    QRandomGenerator Rng(FuzzSeed(11));
    const int Count = FuzzCount(90);
    const QStringList Files{QStringLiteral("libclntsh.so"), QStringLiteral("libzelvonnz.so"),
                            QStringLiteral("libociei.so")};
    for (int I = 0; I < Count; ++I) {
        const QString File = Files[I % Files.size()];
        QByteArray Copy = Original(File);
        const quint32 Span = quint32(std::min<qsizetype>(Copy.size(), 64 * 1024));
        QString What;
        for (int N = 1 + int(Rng.bounded(4)); N > 0; --N) {
            const qsizetype At = qsizetype(Rng.bounded(Span));
            Copy[At] = char(Rng.bounded(256));
            What += QStringLiteral(" %1").arg(At);
        }
        QTemporaryDir Folder;
        MakeDamagedClient(Folder.path(), File, Copy);
        TOciDoubleScope Scope(Folder.path());
        const TProbe P = Probe({});
        const std::string Case =
            QStringLiteral("%1, bytes changed at%2 (seed %3)").arg(File, What).arg(FuzzSeed(11)).toStdString();
        ASSERT_TRUE(P.Run.EndedWith(0) || P.Run.EndedWith(1)) << Case << "\n" << Describe(P.Run);
        if (P.Run.EndedWith(1)) {
            EXPECT_TRUE(P.Said["error"].contains(Folder.path() + u'/')) << Case << "\n"
                                                                        << P.Said["error"].toStdString();
        }
    }
}

// A client that failed to load is not remembered: once the user gives it what it lacked, the next open (Test) in the
// same process loads it.
TEST(OracleClient, AClientThatFailedOpensOnceTheUserMendsItsFolder) {
    QTemporaryDir Folder, Marks;
    MakeClient(Folder.path(), NeedFolder("broken"));
    TOciDoubleScope Scope(Folder.path());
    bool Mended = false;
    const TProbe P = Probe({}, {QStringLiteral("--again"), Marks.path()}, [&](QProcess&) {
        if (Mended || !QFileInfo::exists(Marks.filePath(QStringLiteral("failed")))) return;
        // the missing library installed beside the client, whole at once as a package leaves it
        const QString Absent = QStringLiteral("libzelvoabsent.so"), Copy = Folder.filePath(QStringLiteral("copy"));
        Mended = QFile::copy(QStringLiteral(ZELVO_OCI_NEEDS_DIR "/oci_absent/") + Absent, Copy) &&
                 QFile::rename(Copy, Folder.filePath(Absent)) &&
                 QFile(Marks.filePath(QStringLiteral("mended"))).open(QIODevice::WriteOnly);
    });
    ASSERT_TRUE(Mended);
    EXPECT_TRUE(P.Said["error"].contains(QStringLiteral("libzelvoabsent.so: cannot open shared object file")))
        << P.Said["error"].toStdString();
    EXPECT_TRUE(P.Run.EndedWith(0)) << Describe(P.Run) << P.Run.Out.toStdString();
    EXPECT_EQ(P.Said["client"], Folder.filePath(QStringLiteral("libclntsh.so 19")));
}

// ldconfig's cache of a 32-bit client registered as libclntsh.so and a 64-bit one only by its versioned name: the
// registered client is the 64-bit one, the one this process's loader takes. A damaged cache names none, or one that
// is there.
TEST(OracleClient, TheRegisteredClientIsOneThisProcessCanLoad) {
    const QString Ldconfig = QStandardPaths::findExecutable(QStringLiteral("ldconfig"), {"/usr/sbin", "/sbin"});
    if (Ldconfig.isEmpty()) GTEST_SKIP() << "no ldconfig here";
    // ldconfig runs in a root of its own, so that it writes nothing of the system's (its auxiliary cache); the
    // folders it registers are seen at the same paths from here
    QTemporaryDir Dir;
    const QString Root = Dir.filePath(QStringLiteral("root"));
    const QString Narrow = Dir.filePath(QStringLiteral("client32")), Wide = Dir.filePath(QStringLiteral("client64"));
    for (const QString& Folder : {Narrow, Wide})
        ASSERT_TRUE(QDir().mkpath(Root + Folder) && QFile::link(Root + Folder, Folder));
    WriteFuzzFile(Narrow + QStringLiteral("/libclntsh.so"), Elf32Library("libclntsh.so"));
    MakeClient(Wide, {}, QStringLiteral("libclntsh.so.19.1"));
    WriteFuzzFile(Root + QStringLiteral("/ld.so.conf"), (Narrow + u'\n' + Wide + u'\n').toLocal8Bit());
    const QString Cache = Root + QStringLiteral("/ld.so.cache");
    const QStringList Names{QStringLiteral("libclntsh.so"), QStringLiteral("libclntsh.so.19.1")};
    // in glibc's format, and in the old one an older ldconfig wrote before it
    for (const char* Format : {"compat", "new"}) {
        const TProgramRun Built = RunProgramProcess(ProgramStart(
            Ldconfig, {"-X", "-c", Format, "-r", Root, "-C", "/ld.so.cache", "-f", "/ld.so.conf"}, {}, {}, 60000));
        if (!Built.EndedWith(0))
            GTEST_SKIP() << "ldconfig cannot build a cache in a root of its own here: " << Describe(Built);
        // the cache holds both, as ldconfig lists them
        const TProgramRun Listed = RunProgramProcess(ProgramStart(Ldconfig, {"-p", "-C", Cache}, {}, {}, 60000));
        ASSERT_TRUE(Listed.Out.contains(Narrow + QStringLiteral("/libclntsh.so"))) << Listed.Out.toStdString();
        ASSERT_TRUE(Listed.Out.contains(Wide + QStringLiteral("/libclntsh.so.19.1"))) << Listed.Out.toStdString();
        EXPECT_EQ(OracleRegisteredLibrary(Names, Cache), Wide + QStringLiteral("/libclntsh.so.19.1")) << Format;
        EXPECT_EQ(OracleRegisteredLibrary({QStringLiteral("libclntsh.so")}, Cache), QString()) << Format;
    }

    const QByteArray Bytes = ReadAll(Cache);
    QRandomGenerator Rng(FuzzSeed(117));
    for (int I = 0; I < FuzzCount(200); ++I) {
        QByteArray Copy = Bytes;
        if (I % 2)
            Copy.truncate(qsizetype(Rng.bounded(quint32(Bytes.size()))));
        else
            for (int N = 0; N < 4; ++N)
                Copy[qsizetype(Rng.bounded(quint32(Bytes.size())))] = char(Rng.bounded(256));
        WriteFuzzFile(Cache, Copy);
        const QString Found = OracleRegisteredLibrary(Names, Cache);
        EXPECT_TRUE(Found.isEmpty() || QFileInfo(Found).isFile()) << Found.toStdString();
        EXPECT_FALSE(Found.startsWith(Narrow)) << Found.toStdString();
    }
}

// The advice for a missing libaio.so.1 is given once, with the link in this machine's own library folder (where its
// C library lies).
TEST(OracleClient, TheInstallAdviceLinksLibaioInTheMachinesOwnFolderOnce) {
    Dl_info Info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&std::printf), &Info), 0);
    const QString Folder = QFileInfo(QFileInfo(QFile::decodeName(Info.dli_fname)).absolutePath()).canonicalFilePath();
    const QString Link = QStringLiteral("sudo ln -s %1/libaio.so.1t64 %1/libaio.so.1").arg(Folder);
    const QString Missing = OracleClientOpenFailure(
        QStringLiteral("/ic/libclntsh.so"),
        QStringLiteral("libaio.so.1: cannot open shared object file: No such file or directory"));
    EXPECT_TRUE(Missing.startsWith(QStringLiteral("The Oracle client library /ic/libclntsh.so could not be opened: "
                                                  "libaio.so.1: cannot open shared object file")));
    EXPECT_TRUE(Missing.contains(QStringLiteral("The client needs libaio.so.1, which the system lacks.")))
        << Missing.toStdString();
    EXPECT_TRUE(Missing.contains(QStringLiteral("\n  ") + Link)) << Missing.toStdString();
    EXPECT_EQ(Missing.count(QStringLiteral("libaio1t64")), 1) << Missing.toStdString();
    EXPECT_EQ(Missing.count(QStringLiteral("sudo ln -s")), 1) << Missing.toStdString();
    const QString Other = OracleClientOpenFailure(QStringLiteral("/ic/libclntsh.so"), QStringLiteral("bad ELF"));
    EXPECT_FALSE(Other.contains(QStringLiteral("which the system lacks")));
    // the general advice says it too, as does the message when no client is found
    EXPECT_TRUE(Other.contains(QStringLiteral("libaio1t64, whose library is named libaio.so.1t64")));
    EXPECT_EQ(Other.count(QStringLiteral("sudo ln -s")), 1) << Other.toStdString();
    EXPECT_TRUE(OracleClientMissingMessage({}).contains(Link));
}

} // namespace
