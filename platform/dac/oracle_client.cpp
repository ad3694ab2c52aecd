#include "platform/dac/oracle_client.h"

#include "platform/base/errors.h"
#include "platform/dac/db_error.h"
#include "platform/dac/oracle_trial.h"
#include "platform/os/settings_store.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

const QString KLibrary = QStringLiteral("libclntsh.so");

// The byte order of this process's libraries.
constexpr unsigned char KByteOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// Whether an entry of ldconfig's cache, by its flags, is a library this process's loader takes (glibc's own test):
// a 64-bit x86-64 or AArch64 library of the C library 6, elsewhere a plain ELF one. A 32-bit client registered beside
// a 64-bit one is not this process's.
bool OfThisKind(qint32 Flags) {
    constexpr qint32 KElfLibc6 = 0x0003;
#if defined(__x86_64__) && defined(__LP64__)
    return Flags == (KElfLibc6 | 0x0300);
#elif defined(__x86_64__)
    return Flags == (KElfLibc6 | 0x0800); // x32
#elif defined(__aarch64__)
    return Flags == (KElfLibc6 | 0x0a00);
#else
    return Flags == 0x0001 || Flags == KElfLibc6;
#endif
}

const QString KAioMissing = QStringLiteral("libaio.so.1: cannot open shared object file");

// Begins the text of a file of the client whose bytes would take the loader past the file.
const QString KDamaged = QStringLiteral(" is damaged: ");

// Ends the reason of a client whose files kept changing while it was tried.
const QString KBeingWritten =
    QStringLiteral(": they are being written, as by an unzip or a copy that has not ended; try again once it has");

// Begins the reason of a trial that did not end in time.
const QString KNotEnded = QStringLiteral(" did not end within ");

const QString KUnpackAgain =
    QStringLiteral("A file of the client is cut short or changed, as an interrupted unzip or copy leaves it: unzip the "
                   "Oracle client into its folder again.");

// What the system's loader says of a file whose bytes it cannot take: a header, a version record or a relocation
// that no sound library holds.
const char* const KLoaderFindsDamage[] = {"invalid ELF header",
                                          "ELF file version does not match",
                                          "ELF file version ident does not match",
                                          "ELF file OS ABI invalid",
                                          "ELF file ABI version invalid",
                                          "nonzero padding in e_ident",
                                          "ELF file's phentsize not the expected size",
                                          "only ET_DYN and ET_EXEC can be loaded",
                                          "ELF load command address/offset not",
                                          "ELF load command alignment not",
                                          "file too short",
                                          "object file has no loadable segments",
                                          "object file has no dynamic section",
                                          "unexpected reloc type",
                                          "unexpected PLT reloc type",
                                          "of Verdef record",
                                          "of Verneed record",
                                          "cannot allocate version reference table"};

// Begin the texts of a file of the client that is there but cannot be handed to the loader.
const QString KNotALibrary = QStringLiteral(" is not a library file: ");
const QString KUnreadable = QStringLiteral(" cannot be read: permission denied");

// This process's machine and class, as its libraries must be built; no machine where this build knows none.
#if defined(__x86_64__)
constexpr quint16 KMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr quint16 KMachine = EM_AARCH64;
#elif defined(__powerpc64__)
constexpr quint16 KMachine = EM_PPC64;
#elif defined(__s390x__)
constexpr quint16 KMachine = EM_S390;
#else
constexpr quint16 KMachine = EM_NONE;
#endif
constexpr unsigned char KClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

// The machine a library is built for, as Oracle's downloads name it.
QString MachineName(quint16 Machine, unsigned char Class, unsigned char Order) {
    const bool Wide = Class == ELFCLASS64, Big = Order == ELFDATA2MSB;
    switch (Machine) {
    case EM_X86_64:
        return Wide ? QStringLiteral("x86-64") : QStringLiteral("32-bit x86-64 (x32)");
    case EM_386:
        return QStringLiteral("32-bit x86 (i386)");
    case EM_AARCH64:
        return Big    ? QStringLiteral("big-endian ARM64 (aarch64_be)")
               : Wide ? QStringLiteral("ARM64 (aarch64)")
                      : QStringLiteral("32-bit ARM64 (ILP32)");
    case EM_ARM:
        return QStringLiteral("32-bit ARM");
    case EM_PPC64:
        return Big ? QStringLiteral("big-endian POWER (ppc64)") : QStringLiteral("POWER (ppc64le)");
    case EM_PPC:
        return QStringLiteral("32-bit POWER (ppc)");
    case EM_S390:
        return Wide ? QStringLiteral("IBM Z (s390x)") : QStringLiteral("32-bit IBM Z (s390)");
    case EM_SPARCV9:
        return QStringLiteral("SPARC (sparcv9)");
    default:
        return QStringLiteral("machine type %1 (%2-bit, %3-endian)")
            .arg(Machine)
            .arg(Wide ? 64 : 32)
            .arg(Big ? QStringLiteral("big") : QStringLiteral("little"));
    }
}

// What a file of the given mode is, where a library file was expected.
QString KindOf(mode_t Mode) {
    if (S_ISFIFO(Mode)) return QStringLiteral("it is a named pipe (FIFO)");
    if (S_ISDIR(Mode)) return QStringLiteral("it is a folder");
    if (S_ISSOCK(Mode)) return QStringLiteral("it is a socket");
    return QStringLiteral("it is a device");
}

// The folder where the name the client needs is linked to the asynchronous I/O library: that of the libaio.so.1t64
// this process would load, else the system's library folder of this machine's kind, where its C library lies.
QString SystemLibraryFolder() {
    const QString File = OracleRegisteredLibrary({QStringLiteral("libaio.so.1t64"), QStringLiteral("libc.so.6")});
    if (File.isEmpty()) return QStringLiteral("/usr/lib");
    const QFileInfo Folder(QFileInfo(File).absolutePath());
    return Folder.canonicalFilePath().isEmpty() ? Folder.absoluteFilePath() : Folder.canonicalFilePath();
}

QString AioLink() {
    const QString Folder = SystemLibraryFolder();
    return QStringLiteral("sudo ln -s %1/libaio.so.1t64 %1/libaio.so.1").arg(Folder);
}

QString InstallHint() {
    return QStringLiteral(
               "Install an Oracle client, free from Oracle: unzip Oracle Instant Client (the Basic or Basic "
               "Light package, 11.2 or later) into a folder and set \"Oracle Client Folder\" in the machine "
               "settings to that folder; nothing else is needed. The client needs the system's asynchronous "
               "I/O library libaio.so.1: on Debian and Ubuntu install the package libaio1. On Debian 13 and "
               "Ubuntu 24.04 and later that package is libaio1t64, whose library is named libaio.so.1t64, so "
               "also link the name the client needs in the system's library folder (a link in the client's "
               "folder is not found): ") +
           AioLink();
}

// Why File cannot be handed to the system's loader, read before it is: no regular file (the loader would wait for
// ever on a named pipe), unreadable, built for another machine, or damaged; empty when none is found (a file that is
// not there the loader names itself). Needs gets the names the file needs.
QString RefusalOf(const QString& File, QStringList* Needs = nullptr) {
    const QByteArray Name = QFile::encodeName(File);
    struct stat Info {};
    if (::stat(Name.constData(), &Info) != 0) return QString();
    if (!S_ISREG(Info.st_mode)) return File + KNotALibrary + KindOf(Info.st_mode);
    const int Fd = ::open(Name.constData(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0) return errno == EACCES ? File + KUnreadable : QString();
    unsigned char Ident[EI_NIDENT + 4] = {};
    const ssize_t Read = ::pread(Fd, Ident, sizeof Ident, 0);
    ::close(Fd);
    if (KMachine != EM_NONE && Read == ssize_t(sizeof Ident) && std::memcmp(Ident, ELFMAG, SELFMAG) == 0) {
        // e_machine follows e_type, in the file's own byte order
        const unsigned char* Field = Ident + EI_NIDENT + 2;
        const quint16 Machine =
            Ident[EI_DATA] == ELFDATA2MSB ? quint16(Field[0] << 8 | Field[1]) : quint16(Field[1] << 8 | Field[0]);
        if (Machine != KMachine || Ident[EI_CLASS] != KClass || Ident[EI_DATA] != KByteOrder)
            return QStringLiteral("%1 is built for %2; this computer needs the Oracle Instant Client for Linux %3")
                .arg(File, MachineName(Machine, Ident[EI_CLASS], Ident[EI_DATA]),
                     MachineName(KMachine, KClass, KByteOrder));
    }
    QString Damage;
    const QStringList Names = OracleNeededLibraries(File, Damage);
    if (Needs) *Needs = Names;
    return Damage;
}

// LD_LIBRARY_PATH as this process's loader took it at its start, from the environment the process began with: a
// later change of the variable is not seen by the loader. None when it was not set.
const std::optional<QByteArray>& LoaderSearchPath() {
    static const std::optional<QByteArray> Path = [] {
        QFile File(QStringLiteral("/proc/self/environ"));
        if (!File.open(QIODevice::ReadOnly)) return std::optional<QByteArray>();
        for (const QByteArray& Entry : File.readAll().split('\0'))
            if (Entry.startsWith("LD_LIBRARY_PATH=")) return std::optional<QByteArray>(Entry.mid(16));
        return std::optional<QByteArray>();
    }();
    return Path;
}

QStringList LoaderFolders() {
    return QFile::decodeName(LoaderSearchPath().value_or(QByteArray())).split(u':', Qt::SkipEmptyParts);
}

// The file the system's loader takes for Name from the folders of LD_LIBRARY_PATH, refused when it is no library
// file; empty when it is one or none is there.
QString SearchPathRefusal(const QString& Name) {
    for (const QString& Folder : LoaderFolders()) {
        const QString Path = QDir(Folder).filePath(Name);
        struct stat Info {};
        if (::stat(QFile::encodeName(Path).constData(), &Info) != 0) continue;
        return S_ISREG(Info.st_mode) ? QString() : Path + KNotALibrary + KindOf(Info.st_mode);
    }
    return QString();
}

// A file or a link (a dangling one too) of that path.
bool Present(const QString& Path) {
    struct stat Info {};
    return ::lstat(QFile::encodeName(Path).constData(), &Info) == 0;
}

// In a trial process (see TrialOf), each file is said before it is handed to the loader, so that the program knows
// which one ended it.
bool GInTrial = false;

void SayLoading(const QString& Path) {
    if (GInTrial) oracle_trial::Tell("loading " + QFile::encodeName(Path));
}

// Clients registered with ldconfig that carry only their versioned name, newest first.
const int KRegisteredVersions[] = {23, 21, 20, 19, 18, 12, 11};

// The data libraries that carry the client's messages; the client opens them by name when it starts.
const QStringList KDataLibraries = {QStringLiteral("libociei.so"), QStringLiteral("libociicus.so")};

// What one library file gave when it was opened: its entry points, or why it cannot serve.
struct TOpened {
    oci::TOciApi Api;
    QString Error;
    QString Path;        // the file opened
    bool Absent = false; // a name the system's loader finds no file for
};

// Never destroyed, as the table below.
std::mutex& Lock() {
    static auto* const M = new std::mutex;
    return *M;
}

// Never destroyed: callers hold pointers to the entry points, and a thread still in the client when the program ends
// (a watchdog's probe, a worker waiting on its server) calls through them after that.
std::map<QString, TOpened>& Opened() {
    static auto* const M = new std::map<QString, TOpened>;
    return *M;
}

void AddGlob(QList<TOracleClientPlace>& Places, const QString& Parent, const QString& Pattern, const QString& Below,
             const QString& Source) {
    const QDir Dir(Parent);
    const QStringList Names = Dir.entryList({Pattern}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    // newest version first, as the names sort
    for (const QString& Name : Names)
        Places.append({Dir.filePath(Name) + Below, Source});
    if (Names.isEmpty()) Places.append({Parent + u'/' + Pattern + Below, Source});
}

// A full client keeps its library in ORACLE_HOME/lib; an Instant Client is its own home.
QString HomeOf(const QString& Folder) {
    const QFileInfo Info(Folder);
    if (Info.fileName() == u"lib" && QFileInfo::exists(Info.dir().filePath(QStringLiteral("network"))))
        return Info.dir().absolutePath();
    return Info.absoluteFilePath();
}

// Where the system loader's text names a symbol by bytes that are no name, as a damaged table of names leaves them:
// where that name starts, else -1.
qsizetype UnreadableSymbolAt(const QString& Said) {
    static const QString KUndefined = QStringLiteral("undefined symbol: ");
    const qsizetype At = Said.indexOf(KUndefined);
    if (At < 0) return -1;
    QString Name = Said.mid(At + KUndefined.size());
    if (const qsizetype Version = Name.lastIndexOf(QLatin1String(", version ")); Version >= 0) Name.truncate(Version);
    const bool Readable = !Name.isEmpty() && std::all_of(Name.cbegin(), Name.cend(), [](QChar C) {
        return C.unicode() > 0x20 && C.unicode() < 0x7f;
    });
    return Readable ? -1 : At + KUndefined.size();
}

// Why the last dlopen failed, as the loader says it; a symbol it names by no name marks its file as damaged.
QString LoaderError() {
    const QString Said = QString::fromLocal8Bit(dlerror());
    if (UnreadableSymbolAt(Said) < 0) return Said;
    return Said.left(Said.indexOf(QLatin1String(": undefined symbol: "))) + KDamaged +
           QStringLiteral("the name of a symbol it needs is unreadable");
}

// Opens what Library needs from the folder of the file it is (a link's target folder, where its libraries lie), by
// full path and each after its own needs, so that an unzipped client loads with its folder in no search path: the
// loader then finds each need by its name among the libraries open already. Needs outside the folder (the C
// library, libaio) are left to the system. Each opens lazily bound, as the loader opens a need; the first that
// fails gives the error, named.
QString OpenNeedsFromFolder(const QString& Library, std::set<QString>& Done) {
    QStringList Needs;
    if (QString Refusal = RefusalOf(Library, &Needs); !Refusal.isEmpty()) return Refusal;
    const QDir Folder = QFileInfo(QFileInfo(Library).canonicalFilePath()).dir();
    for (const QString& Name : Needs) {
        const QString Path = Folder.filePath(Name);
        if (!Done.insert(Name).second) continue;
        if (!Present(Path)) {
            if (QString Refusal = SearchPathRefusal(Name); !Refusal.isEmpty()) return Refusal;
            continue;
        }
        if (QString Failure = OpenNeedsFromFolder(Path, Done); !Failure.isEmpty()) return Failure;
        SayLoading(Path);
        if (!dlopen(QFile::encodeName(Path).constData(), RTLD_LAZY | RTLD_LOCAL))
            return QStringLiteral("%1, which it needs, could not be opened: %2").arg(Path, LoaderError());
    }
    return QString();
}

// The client of Library (a full path, or a name the system's loader finds), opened and bound to its entry points.
TOpened OpenLibrary(const QString& Library) {
    TOpened Result;
    void* Handle = nullptr;
    QString Failure;
    if (QFileInfo(Library).isAbsolute()) {
        // the messages' data libraries, opened by name once the client runs, are read before anything is loaded
        const QDir Folder = QFileInfo(QFileInfo(Library).canonicalFilePath()).dir();
        QStringList Data;
        for (const QString& Name : KDataLibraries)
            if (const QString Path = Folder.filePath(Name); Present(Path)) Data << Path;
        for (const QString& Path : Data)
            if (Failure = RefusalOf(Path); !Failure.isEmpty()) break;
        std::set<QString> Done;
        if (Failure.isEmpty()) Failure = OpenNeedsFromFolder(Library, Done);
        if (Failure.isEmpty()) {
            SayLoading(Library);
            Handle = dlopen(QFile::encodeName(Library).constData(), RTLD_LAZY | RTLD_LOCAL);
            if (!Handle) Failure = LoaderError();
        }
        // a data library there that cannot load would leave the client without its messages: it is named, as the
        // client is
        for (const QString& Path : Data) {
            if (!Handle) break;
            SayLoading(Path);
            if (dlopen(QFile::encodeName(Path).constData(), RTLD_LAZY | RTLD_LOCAL)) continue;
            Failure = QStringLiteral("%1, which the client loads for its messages, could not be opened: %2")
                          .arg(Path, LoaderError());
            // nothing of it has run yet, so it may go again
            dlclose(Handle);
            Handle = nullptr;
        }
        Result.Path = Library;
    } else {
        // the file ldconfig's cache lists for the name is the one the loader takes: it is read first, and its needs
        // beside it
        Failure = SearchPathRefusal(Library);
        if (const QString Cached = OracleRegisteredLibrary({Library}); !Cached.isEmpty() && Failure.isEmpty()) {
            std::set<QString> Done;
            Failure = OpenNeedsFromFolder(Cached, Done);
        }
        if (Failure.isEmpty()) {
            SayLoading(Library);
            Handle = dlopen(QFile::encodeName(Library).constData(), RTLD_LAZY | RTLD_LOCAL);
        }
        if (!Handle && Failure.isEmpty()) Failure = LoaderError();
        Result.Absent = Failure.startsWith(Library + QStringLiteral(": cannot open shared object file"));
        link_map* Map = nullptr;
        if (Handle && dlinfo(Handle, RTLD_DI_LINKMAP, &Map) == 0 && Map && Map->l_name)
            Result.Path = QFileInfo(QFile::decodeName(Map->l_name)).absoluteFilePath();
    }
    if (!Handle) {
        Result.Error = OracleClientOpenFailure(Library, Failure);
        return Result;
    }
    QStringList Missing;
#define ZELVO_OCI_RESOLVE(name, ret, params)                                                                           \
    Result.Api.name = reinterpret_cast<oci::name##Fn>(dlsym(Handle, #name));                                           \
    if (!Result.Api.name) Missing << QStringLiteral(#name);
    ZELVO_OCI_ENTRY_POINTS(ZELVO_OCI_RESOLVE)
#undef ZELVO_OCI_RESOLVE
#define ZELVO_OCI_RESOLVE_OPTIONAL(name, ret, params)                                                                  \
    Result.Api.name = reinterpret_cast<oci::name##Fn>(dlsym(Handle, #name));
    ZELVO_OCI_OPTIONAL_ENTRY_POINTS(ZELVO_OCI_RESOLVE_OPTIONAL)
#undef ZELVO_OCI_RESOLVE_OPTIONAL
    if (!Missing.isEmpty()) {
        // nothing of it has run yet, so it may go again
        dlclose(Handle);
        Result.Api = oci::TOciApi();
        Result.Error = QStringLiteral("The Oracle client library %1 lacks the entry point %2, so it is too old or not "
                                      "an Oracle client.\n\n%3")
                           .arg(Library, Missing.join(QStringLiteral(", ")), InstallHint());
    }
    return Result;
}

// The names the system's loader finds a registered client by: the plain one, then the versioned ones.
QStringList RegisteredNames() {
    QStringList Names{KLibrary};
    for (const int Version : KRegisteredVersions)
        Names << QStringLiteral("%1.%2.1").arg(KLibrary).arg(Version);
    return Names;
}

// The client library a folder of the search holds, the first in search order; empty when none does.
QString FolderLibrary(const QList<TOracleClientPlace>& Places) {
    for (const TOracleClientPlace& P : Places)
        if (const QString Library = OracleClientLibraryIn(P.Folder); !Library.isEmpty()) return Library;
    return QString();
}

// A file as a trial saw it: the same path holds another file, or the file was written, once any of these changed.
// The change time is set anew by every write and by every change of the others, so a file rewritten with its size
// and times put back is seen too.
struct TFileKey {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    qint64 Modified = 0; // nanoseconds
    qint64 Changed = 0;  // nanoseconds

    bool operator==(const TFileKey&) const = default;
};

std::optional<TFileKey> KeyOf(const QString& Path) {
    struct stat Info {};
    if (::stat(QFile::encodeName(Path).constData(), &Info) != 0) return std::nullopt;
    return TFileKey{Info.st_dev, Info.st_ino, Info.st_size,
                    qint64(Info.st_mtim.tv_sec) * 1000000000 + Info.st_mtim.tv_nsec,
                    qint64(Info.st_ctim.tv_sec) * 1000000000 + Info.st_ctim.tv_nsec};
}

// Files by their keys; a file not there is keyed as none, so that one put there is seen.
using TFileKeys = std::vector<std::pair<QString, std::optional<TFileKey>>>;

void AddKey(TFileKeys& Keys, const QString& Path) {
    if (std::none_of(Keys.begin(), Keys.end(), [&](const auto& K) { return K.first == Path; }))
        Keys.emplace_back(Path, KeyOf(Path));
}

bool Unchanged(const TFileKeys& Keys) {
    return std::all_of(Keys.begin(), Keys.end(), [](const auto& K) { return KeyOf(K.first) == K.second; });
}

// The files a trial of Library tries, keyed before it starts: the library, its folder (which changes as a file in it
// is added, removed or replaced) and every file in that folder, where its needs and data libraries lie; for a name
// the system's loader finds, the files of that name along LD_LIBRARY_PATH and the one ldconfig's cache lists.
TFileKeys ClientKeys(const QString& Library) {
    TFileKeys Keys;
    QString File = Library;
    if (!QFileInfo(Library).isAbsolute()) {
        // the loader looks along LD_LIBRARY_PATH first
        for (const QString& Folder : LoaderFolders())
            AddKey(Keys, QDir(Folder).filePath(Library));
        File = OracleRegisteredLibrary({Library});
    }
    if (File.isEmpty()) return Keys;
    AddKey(Keys, File);
    const QString Real = QFileInfo(File).canonicalFilePath();
    const QDir Folder = QFileInfo(Real.isEmpty() ? File : Real).dir();
    AddKey(Keys, Folder.absolutePath());
    for (const QString& Name : Folder.entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name))
        AddKey(Keys, Folder.filePath(Name));
    return Keys;
}

// What a trial of a client gave, for the files as they were keyed before it: no error when it passed. Never
// destroyed, as the table above.
struct TTrialOutcome {
    TFileKeys Files;
    QString Error;
};
std::map<QString, TTrialOutcome>& Tried() {
    static auto* const M = new std::map<QString, TTrialOutcome>;
    return *M;
}

// Long enough for a client of hundreds of megabytes on a slow disk.
constexpr int KTrialSeconds = 10;

// The program the trial runs in: the small one beside this program's file, else this program itself. Both answer
// at their start (AnswerOracleClientTrial) when started with the variable set.
QByteArray TrialProgram() {
    const QString Self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    const QString Helper = QFileInfo(Self).dir().filePath(QLatin1String(kOracleClientTrialProgram));
    return QFileInfo(Helper).isExecutable() ? QFile::encodeName(Helper) : QByteArrayLiteral("/proc/self/exe");
}

// The trial's environment: only what loading a client reads (the loader's search path as this process's loader
// took it, ORACLE_HOME, TNS_ADMIN, NLS_*), so that no secret of the program's (a password given in a variable) is
// in a process that is meant to crash. A sanitized build passes its sanitizers' settings too.
std::vector<QByteArray> TrialEnvironment(const QString& Library) {
    std::vector<QByteArray> Variables;
    if (LoaderSearchPath()) Variables.push_back("LD_LIBRARY_PATH=" + *LoaderSearchPath());
    static const char* const KKept[] = {
        "ORACLE_HOME=",
        "TNS_ADMIN=",
        "NLS_",
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        "ASAN_OPTIONS=",
        "LSAN_OPTIONS=",
        "UBSAN_OPTIONS=",
        "TSAN_OPTIONS=",
#endif
    };
    for (char** E = environ; *E; ++E)
        if (std::any_of(std::begin(KKept), std::end(KKept),
                        [&](const char* Kept) { return std::strncmp(*E, Kept, std::strlen(Kept)) == 0; }))
            Variables.emplace_back(*E);
    Variables.push_back(QByteArray(oracle_trial::KVariable) + '=' + QFile::encodeName(Library));
    return Variables;
}

// In the child between fork and exec, where only calls a signal handler may make are safe: a process group of its
// own, no core file, no signal blocked, and no descriptor but /dev/null and the pipe (as standard error too).
[[noreturn]] void StartTrial(const char* Program, char* const* Arguments, char* const* Environment, int Pipe) {
    ::setpgid(0, 0);
    const rlimit NoCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &NoCore);
    sigset_t None;
    sigemptyset(&None);
    ::sigprocmask(SIG_SETMASK, &None, nullptr);
    const int Told = ::fcntl(Pipe, F_DUPFD, oracle_trial::KFd + 1);
    const int Null = ::open("/dev/null", O_RDWR);
    if (Told < 0 || Null < 0) ::_exit(126);
    if (::dup2(Null, STDIN_FILENO) < 0 || ::dup2(Null, STDOUT_FILENO) < 0 || ::dup2(Told, STDERR_FILENO) < 0 ||
        ::dup2(Told, oracle_trial::KFd) < 0)
        ::_exit(126);
    if (::close_range(oracle_trial::KFd + 1, ~0U, 0) != 0) {
        rlimit Files{};
        const int Most = ::getrlimit(RLIMIT_NOFILE, &Files) == 0 ? int(std::min<rlim_t>(Files.rlim_cur, 65536)) : 1024;
        for (int Fd = oracle_trial::KFd + 1; Fd < Most; ++Fd)
            ::close(Fd);
    }
    ::execve(Program, Arguments, Environment);
    ::_exit(126);
}

struct TTrialRun {
    QByteArray Said;
    int Status = 0;
    bool TimedOut = false;
    int StartError = 0;
};

// What is in the pipe now; false once it is closed at its other end.
bool ReadSaid(int Fd, QByteArray& Said) {
    // a client that writes without end is not kept whole
    constexpr qsizetype KMostSaid = 1 << 20;
    for (;;) {
        char Buffer[4096];
        const ssize_t N = ::read(Fd, Buffer, sizeof Buffer);
        if (N > 0) {
            if (Said.size() < KMostSaid) Said.append(Buffer, N);
            continue;
        }
        if (N < 0 && errno == EINTR) continue;
        return N < 0 && errno == EAGAIN;
    }
}

// Runs the trial of Library in a process group of its own, waiting at most KTrialSeconds for the process while
// reading what it says, and ends the whole group after it: a child the client started may hold the pipe, but
// neither the wait nor the program outlasts the trial.
TTrialRun RunTrial(const QString& Library) {
    TTrialRun Run;
    int Pipe[2];
    if (::pipe2(Pipe, O_CLOEXEC) != 0) {
        Run.StartError = errno;
        return Run;
    }
    const QByteArray Program = TrialProgram();
    const std::vector<QByteArray> Variables = TrialEnvironment(Library);
    std::vector<char*> Environment;
    for (const QByteArray& V : Variables)
        Environment.push_back(const_cast<char*>(V.constData()));
    Environment.push_back(nullptr);
    char* Arguments[] = {const_cast<char*>(Program.constData()), nullptr};
    const pid_t Child = ::fork();
    if (Child == 0) StartTrial(Program.constData(), Arguments, Environment.data(), Pipe[1]);
    const int ForkError = errno;
    ::close(Pipe[1]);
    if (Child < 0) {
        ::close(Pipe[0]);
        Run.StartError = ForkError;
        return Run;
    }
    // set here too, so that the group is there before this process may end it
    ::setpgid(Child, Child);
    ::fcntl(Pipe[0], F_SETFL, O_NONBLOCK);
    // readable once the trial has ended; where the system has none, the wait looks every few milliseconds
    const int Ended = int(::syscall(SYS_pidfd_open, Child, 0));
    using namespace std::chrono;
    const auto Deadline = steady_clock::now() + seconds(KTrialSeconds);
    bool Open = true;
    for (;;) {
        if (Open) Open = ReadSaid(Pipe[0], Run.Said);
        siginfo_t Info{};
        if (::waitid(P_PID, id_t(Child), &Info, WEXITED | WNOHANG | WNOWAIT) == 0 && Info.si_pid == Child) break;
        const auto Left = duration_cast<milliseconds>(Deadline - steady_clock::now()).count();
        if (Left <= 0) {
            Run.TimedOut = true;
            break;
        }
        pollfd Ready[2] = {{Ended, POLLIN, 0}, {Open ? Pipe[0] : -1, POLLIN, 0}};
        ::poll(Ready, 2, int(std::min<qint64>(Left, Ended < 0 ? 2 : 1000)));
    }
    // the whole group, the trial first if it still runs: what it said before it ended stays in the pipe
    ::kill(-Child, SIGKILL);
    ::kill(Child, SIGKILL);
    while (::waitpid(Child, &Run.Status, 0) < 0 && errno == EINTR) {
    }
    if (Open) ReadSaid(Pipe[0], Run.Said);
    ::close(Pipe[0]);
    if (Ended >= 0) ::close(Ended);
    return Run;
}

// The loader's own line among what the trial's standard error held (a symbol it found in no library, an
// assertion), without the program's name before it.
QString LoaderLine(const QList<QByteArray>& Lines) {
    static const char* const KLoaderSays[] = {
        "symbol lookup error: ", "relocation error: ", "error while loading shared libraries: ",
        "Inconsistency detected by ld.so"};
    for (auto Line = Lines.rbegin(); Line != Lines.rend(); ++Line)
        for (const char* Says : KLoaderSays)
            if (const qsizetype At = Line->indexOf(Says); At >= 0) {
                const QString Text = QString::fromLocal8Bit(Line->mid(At, 1000)).trimmed();
                const qsizetype Unreadable = UnreadableSymbolAt(Text);
                return Unreadable < 0 ? Text : Text.left(Unreadable) + QStringLiteral("(an unreadable name)");
            }
    return QString();
}

// The file the loader's line names, where it names one.
QString LoaderFile(const QString& Line) {
    for (const QString& Says : {QStringLiteral("symbol lookup error: "), QStringLiteral("relocation error: ")})
        if (Line.startsWith(Says)) {
            const QString File = Line.mid(Says.size()).section(QStringLiteral(": "), 0, 0);
            if (QFileInfo(File).isAbsolute()) return File;
        }
    return QString();
}

// The outcome of Library's trial for its files as Keys holds them: nothing when it loaded there with its needs and
// data libraries and made the calls a connect makes, else why not. The outcome is kept by the files' keys, so that
// only a change of them tries again; a failure the trial's open gave (a library missing, which the user may install
// anywhere) is not kept. A process the loader ended (a signal, its assertion's exit 127) names the file at fault as
// damaged: the library the fault lay in, the one the loader's line names, else the one it was loading. Keys gains the
// libraries the client brought in from elsewhere. The lock is held.
TOpened TrialOf(const QString& Library, TFileKeys& Keys) {
    TOpened Result;
    if (const auto It = Tried().find(Library); It != Tried().end() && It->second.Files.size() >= Keys.size() &&
                                               std::equal(Keys.begin(), Keys.end(), It->second.Files.begin()) &&
                                               Unchanged(It->second.Files)) {
        Keys = It->second.Files;
        Result.Error = It->second.Error;
        return Result;
    }
    const TTrialRun Run = RunTrial(Library);
    if (Run.StartError != 0) {
        Result.Error = QStringLiteral("The Oracle client library %1 could not be tried in a process of its own before "
                                      "it is loaded: %2")
                           .arg(Library, QString::fromLocal8Bit(std::strerror(Run.StartError)));
        return Result;
    }
    QStringList Loading, Uses;
    QList<QByteArray> Others;
    QString PassedPath, Error, Fault;
    bool Calling = false, Failed = false;
    for (const QByteArray& Line : Run.Said.split('\n')) {
        if (!Line.startsWith(oracle_trial::KMark)) {
            if (!Line.isEmpty()) Others << Line;
            continue;
        }
        const QByteArray Record = Line.mid(1);
        const auto Text = [&](qsizetype From) { return QFile::decodeName(Record.mid(From)); };
        if (Record.startsWith("error ")) {
            Error = QString::fromUtf8(QByteArray::fromBase64(Record.mid(6)));
            Failed = true;
        } else if (Record.startsWith("loading "))
            Loading << Text(8);
        else if (Record == "calling")
            Calling = true;
        else if (Record == "absent")
            Result.Absent = true;
        else if (Record.startsWith("uses "))
            Uses << Text(5);
        else if (Record.startsWith("fault "))
            Fault = Text(6);
        else if (Record.startsWith("ending ")) {
            PassedPath = Text(7);
            Calling = false;
        }
    }
    const bool Exited = !Run.TimedOut && WIFEXITED(Run.Status);
    const int Code = Exited ? WEXITSTATUS(Run.Status) : -1;
    if (Code == 1 && Failed) {
        Result.Error = Error;
        return Result;
    }
    Result.Absent = false;
    for (const QString& File : Uses)
        if (QFileInfo(File).isAbsolute()) AddKey(Keys, File);
    if (Code != 0 || PassedPath.isEmpty()) {
        const bool Ending = !PassedPath.isEmpty();
        const QString Loader = Code == 127 ? LoaderLine(Others) : QString();
        QString File = !Fault.isEmpty()                         ? Fault
                       : !LoaderFile(Loader).isEmpty()          ? LoaderFile(Loader)
                       : Calling || Ending || Loading.isEmpty() ? Library
                                                                : Loading.last();
        // a file outside the client's folder (a need found along LD_LIBRARY_PATH) is keyed too, so that its mend
        // is seen
        if (QFileInfo(File).isAbsolute()) AddKey(Keys, File);
        const QString Ended = Calling ? QStringLiteral("its first calls (creating environments, attaching to a server, "
                                                       "reading the error)")
                              : Ending ? QStringLiteral("its finalizers (run as a program ends)")
                                       : QStringLiteral("loading it");
        QString Why;
        if (Run.TimedOut)
            Why = QStringLiteral("trying it in a process of its own%1%2 seconds (%3)")
                      .arg(KNotEnded)
                      .arg(KTrialSeconds)
                      .arg(Calling  ? QStringLiteral("in its first calls")
                           : Ending ? QStringLiteral("in its finalizers")
                                    : QStringLiteral("loading ") + File);
        else if (WIFSIGNALED(Run.Status))
            Why = File + KDamaged +
                  QStringLiteral("%1 ended the process that tried it by signal %2 (%3)")
                      .arg(Ended)
                      .arg(WTERMSIG(Run.Status))
                      .arg(QString::fromLocal8Bit(strsignal(WTERMSIG(Run.Status))));
        else if (Code == 127)
            Why = File + KDamaged + QStringLiteral("the system's loader stopped at an inconsistency in it") +
                  (Loader.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(Loader));
        else
            Why = File + KDamaged +
                  QStringLiteral("%1 ended the process that tried it with exit code %2").arg(Ended).arg(Code);
        Result.Error = OracleClientOpenFailure(Library, Why);
    }
    Tried()[Library] = TTrialOutcome{Keys, Result.Error};
    return Result;
}

// The library opened and kept once it loads, tried first in a process of its own. Its files are keyed before the
// trial and compared again right before they are loaded here: a file replaced or rewritten meanwhile is tried
// first. A failure is not kept, so that the next try sees what the user mended (a library installed, a link made,
// the client unzipped again): null, with Failed saying why. The lock is held.
const TOpened* OpenedLibrary(const QString& Library, TOpened& Failed) {
    if (const auto It = Opened().find(Library); It != Opened().end()) return &It->second;
    TOpened Open;
    if (!GInTrial)
        for (int Round = 0;; ++Round) {
            TFileKeys Keys = ClientKeys(Library);
            Open = TrialOf(Library, Keys);
            if (!Open.Error.isEmpty() || Unchanged(Keys)) break;
            if (Round == 2) {
                Open.Error = OracleClientOpenFailure(
                    Library,
                    QStringLiteral("its files changed each time it was tried in a process of its own") + KBeingWritten);
                break;
            }
        }
    if (Open.Error.isEmpty()) Open = OpenLibrary(Library);
    if (!Open.Error.isEmpty()) {
        Failed = std::move(Open);
        return nullptr;
    }
    return &Opened().emplace(Library, std::move(Open)).first->second;
}

// Whether the system's loader may find a file for Name: in a folder of LD_LIBRARY_PATH, in ldconfig's cache or in a
// folder it searches by default. A name it finds none for is tried in no process of its own.
bool FoundByName(const QString& Name) {
    QStringList Folders = LoaderFolders();
    Folders << QStringLiteral("/lib64") << QStringLiteral("/usr/lib64") << QStringLiteral("/lib")
            << QStringLiteral("/usr/lib");
    return std::any_of(Folders.begin(), Folders.end(),
                       [&](const QString& Folder) { return Present(QDir(Folder).filePath(Name)); }) ||
           !OracleRegisteredLibrary({Name}).isEmpty();
}

// The client registered with ldconfig, opened by the first of its names the system's loader finds; null when none
// is, Failed then saying why (Absent when no name is found). The lock is held.
const TOpened* RegisteredClient(TOpened& Failed) {
    for (const QString& Name : RegisteredNames()) {
        if (!FoundByName(Name)) {
            Failed = TOpened();
            Failed.Absent = true;
            continue;
        }
        if (const TOpened* Open = OpenedLibrary(Name, Failed)) return Open;
        if (!Failed.Absent) return nullptr;
    }
    return nullptr;
}

bool PreparedAtStart = false;
QString PreparedHome;

// The variables a client reads from the environment, for the home found, unless the user set them: a full client
// finds its messages through ORACLE_HOME, and aliases come from the home's network/admin. The lock is held.
void PrepareHome(const QString& Library, const QString& Home) {
    if (PreparedHome == Home) return;
    PreparedHome = Home;
    if (!qEnvironmentVariableIsSet("ORACLE_HOME") && Home != QFileInfo(Library).absolutePath())
        qputenv("ORACLE_HOME", QFile::encodeName(Home));
    const QString Admin = Home + QStringLiteral("/network/admin");
    if (!qEnvironmentVariableIsSet("TNS_ADMIN") && QFileInfo(Admin).isDir())
        qputenv("TNS_ADMIN", QFile::encodeName(Admin));
}

} // namespace

void oracle_trial::Tell(const QByteArray& Record) {
    const QByteArray Line = KMark + Record + '\n';
    for (qsizetype At = 0; At < Line.size();) {
        const ssize_t N = ::write(KFd, Line.constData() + At, size_t(Line.size() - At));
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) return;
        At += N;
    }
}

oracle_trial::TTrialOpen oracle_trial::OpenInTrial(const QString& Library) {
    GInTrial = true;
    TOpened Open = OpenLibrary(Library);
    return TTrialOpen{Open.Api, Open.Error, Open.Path, Open.Absent};
}

// The trial's answer (oracle_trial.cpp), which only executables link: a library that links the loader holds none.
extern "C" __attribute__((weak, visibility("hidden"))) void ZelvoAnswerOracleClientTrial();

namespace {

// A program started as a trial answers before anything else of it runs, once the texts above are made.
[[maybe_unused]] const bool KTrialAnswered = [] {
    if (ZelvoAnswerOracleClientTrial) ZelvoAnswerOracleClientTrial();
    return false;
}();

} // namespace

void PrepareOracleClientEnvironment() {
    const QList<TOracleClientPlace> Places = OracleClientSearchPlaces();
    std::lock_guard<std::mutex> Guard(Lock());
    PreparedAtStart = true;
    for (const TOracleClientPlace& P : Places)
        if (const QString Library = OracleClientLibraryIn(P.Folder); !Library.isEmpty()) {
            PrepareHome(Library, HomeOf(QFileInfo(Library).absolutePath()));
            return;
        }
}

QList<TOracleClientPlace> OracleClientSearchPlaces() {
    QList<TOracleClientPlace> Places;
    const QString Setting =
        TSettingsStore().ReadString(QLatin1String(kProgramKey), QLatin1String(kOracleClientFolderValue)).trimmed();
    if (!Setting.isEmpty()) Places.append({Setting, QStringLiteral("the \"Oracle Client Folder\" setting")});
    if (const QString Home = qEnvironmentVariable("ORACLE_HOME"); !Home.isEmpty())
        Places.append({Home + QStringLiteral("/lib"), QStringLiteral("ORACLE_HOME/lib")});
    for (const QString& Folder : qEnvironmentVariable("LD_LIBRARY_PATH").split(u':', Qt::SkipEmptyParts))
        Places.append({Folder, QStringLiteral("LD_LIBRARY_PATH")});
    AddGlob(Places, QStringLiteral("/usr/lib/oracle"), QStringLiteral("*"), QStringLiteral("/client64/lib"),
            QStringLiteral("the Instant Client packages"));
    AddGlob(Places, QStringLiteral("/opt/oracle"), QStringLiteral("instantclient*"), QString(),
            QStringLiteral("the Instant Client archives"));
    return Places;
}

QString OracleClientLibraryIn(const QString& Folder) {
    const QDir Dir(Folder);
    if (Folder.isEmpty() || !Dir.exists()) return QString();
    // one that is there but no library file is named when it is opened, not passed over
    if (Present(Dir.filePath(KLibrary))) return QFileInfo(Dir.filePath(KLibrary)).absoluteFilePath();
    // archives of older clients carry only the versioned name
    const QStringList Versioned =
        Dir.entryList({KLibrary + QStringLiteral(".*")}, QDir::Files, QDir::Name | QDir::Reversed);
    return Versioned.isEmpty() ? QString() : Dir.absoluteFilePath(Versioned.first());
}

// A folder there that the user may not list or look into: it may hold a client, so it is not "not found".
bool Unreadable(const QString& Folder) {
    const int Fd = ::open(QFile::encodeName(Folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0) return errno == EACCES;
    struct stat Info {};
    const bool Denied = ::fstatat(Fd, "libclntsh.so", &Info, AT_SYMLINK_NOFOLLOW) != 0 && errno == EACCES;
    ::close(Fd);
    return Denied;
}

QString OracleClientMissingMessage(const QList<TOracleClientPlace>& Places) {
    QStringList Lines;
    for (const TOracleClientPlace& P : Places)
        Lines << QStringLiteral("  %1 (%2)%3")
                     .arg(P.Folder, P.Source,
                          Unreadable(P.Folder) ? KUnreadable.mid(1).prepend(QStringLiteral(": ")) : QString());
    if (Places.isEmpty() || Places.first().Source != u"the \"Oracle Client Folder\" setting")
        Lines.prepend(QStringLiteral("  the \"Oracle Client Folder\" setting (not set)"));
    return QStringLiteral("No Oracle client library (%1) was found, so Oracle databases cannot be reached. Looked "
                          "in:\n%2\n\n%3")
        .arg(KLibrary, Lines.join(u'\n'), InstallHint());
}

TOracleClient OpenOracleClient() {
    const QList<TOracleClientPlace> Places = OracleClientSearchPlaces();
    // the first folder's client serves, its failure the one to mend; the registered one only when no folder has one,
    // so that no other client's libraries are bound in its place
    const QString Library = FolderLibrary(Places);
    std::lock_guard<std::mutex> Guard(Lock());
    const TOpened* Open = nullptr;
    TOpened Failed;
    if (!Library.isEmpty()) {
        // the program set the variables before its first thread; elsewhere (tests, tools) they are set here
        if (!PreparedAtStart) PrepareHome(Library, HomeOf(QFileInfo(Library).absolutePath()));
        Open = OpenedLibrary(Library, Failed);
    } else {
        Open = RegisteredClient(Failed);
        if (!Open && Failed.Absent) throw EDbError(TDbErrorKind::Connect, OracleClientMissingMessage(Places));
    }
    if (!Open) throw EDbError(TDbErrorKind::Connect, Failed.Error);
    const QString Home = HomeOf(QFileInfo(Open->Path).absolutePath());
    // a registered client's home is known once it is open
    if (!PreparedAtStart && Library.isEmpty()) PrepareHome(Open->Path, Home);
    return TOracleClient{Open->Path, Home, &Open->Api};
}

QStringList OracleClientHomes() {
    // read from the files alone: only the client that connects is loaded
    QStringList Libraries;
    for (const TOracleClientPlace& P : OracleClientSearchPlaces())
        if (const QString Library = OracleClientLibraryIn(P.Folder); !Library.isEmpty()) Libraries << Library;
    if (const QString Registered = OracleRegisteredLibrary(RegisteredNames()); !Registered.isEmpty())
        Libraries << Registered;
    QStringList Homes;
    for (const QString& Library : Libraries)
        if (const QString Home = HomeOf(QFileInfo(Library).absolutePath()); !Homes.contains(Home)) Homes << Home;
    return Homes;
}

bool OracleClientAvailable() {
    try {
        OpenOracleClient();
        return true;
    } catch (const EDbError& E) {
        LogSkipped("loading the Oracle client", E);
        return false;
    }
}

QStringList OracleNeededLibraries(const QString& Library, QString& Damage) {
    Damage.clear();
    QFile File(Library);
    if (!File.open(QIODevice::ReadOnly)) return {};
    const quint64 Size = quint64(File.size());
    if (Size < SELFMAG) {
        // what an unzip killed right after it made the file leaves
        const QByteArray Head = File.read(qint64(Size));
        if (quint64(Head.size()) == Size && std::memcmp(Head.constData(), ELFMAG, size_t(Size)) == 0)
            Damage = Library + KDamaged +
                     (Size ? QStringLiteral("it ends after %1 of the 4 bytes that mark a library").arg(Size)
                           : QStringLiteral("it is empty"));
        return {};
    }
    const uchar* Image = File.map(0, qint64(Size));
    // no ELF file, or one of another class or byte order: the loader refuses it from its first bytes alone
    if (!Image || Size < SELFMAG || std::memcmp(Image, ELFMAG, SELFMAG) != 0) return {};
    const auto Damaged = [&](const QString& Why) {
        Damage = Library + KDamaged + Why;
        return QStringList();
    };
    if (Size > EI_DATA && (Image[EI_CLASS] != ELFCLASS64 || Image[EI_DATA] != KByteOrder)) return {};
    if (Size < sizeof(Elf64_Ehdr)) return Damaged(QStringLiteral("it ends inside its header"));
    Elf64_Ehdr Header;
    std::memcpy(&Header, Image, sizeof Header);
    if (Header.e_phentsize != sizeof(Elf64_Phdr)) return {};
    // Bytes bytes at Offset lie inside the file
    const auto Inside = [&](quint64 Offset, quint64 Bytes) { return Offset <= Size && Bytes <= Size - Offset; };
    if (!Inside(Header.e_phoff, quint64(Header.e_phnum) * sizeof(Elf64_Phdr)))
        return Damaged(QStringLiteral("its program headers run past its end"));
    std::vector<Elf64_Phdr> Segments(Header.e_phnum);
    std::memcpy(Segments.data(), Image + Header.e_phoff, Segments.size() * sizeof(Elf64_Phdr));
    // the loader maps each loadable segment from the file and touches it: bytes the file lacks end the process
    // (SIGBUS). It finds the dynamic section by the last PT_DYNAMIC's address.
    const Elf64_Phdr* Dynamic = nullptr;
    for (const Elf64_Phdr& P : Segments) {
        if (P.p_type == PT_LOAD && !Inside(P.p_offset, P.p_filesz))
            return Damaged(QStringLiteral("a loadable segment of %1 bytes from byte %2 runs past its end (the file has "
                                          "%3 bytes)")
                               .arg(P.p_filesz)
                               .arg(P.p_offset)
                               .arg(Size));
        if (P.p_type == PT_DYNAMIC) Dynamic = &P;
    }
    // without a dynamic section the loader refuses it
    if (!Dynamic) return {};
    // the file bytes at a loaded address, to the end of the segment that maps it (the last one, as the loader maps
    // them in order)
    struct TBytes {
        quint64 Offset = 0;
        quint64 Count = 0;
    };
    const auto Loaded = [&](quint64 Address) {
        std::optional<TBytes> Found;
        for (const Elf64_Phdr& P : Segments)
            if (P.p_type == PT_LOAD && Address >= P.p_vaddr && Address - P.p_vaddr < P.p_filesz)
                Found = TBytes{P.p_offset + (Address - P.p_vaddr), P.p_filesz - (Address - P.p_vaddr)};
        return Found;
    };
    const std::optional<TBytes> Table = Loaded(Dynamic->p_vaddr);
    if (!Table) return Damaged(QStringLiteral("its dynamic section lies outside the file"));
    // read as the loader reads it, up to its DT_NULL
    std::vector<Elf64_Dyn> Entries;
    for (quint64 At = 0;; At += sizeof(Elf64_Dyn)) {
        if (Table->Count - At < sizeof(Elf64_Dyn))
            return Damaged(QStringLiteral("its dynamic section runs past the end of its segment"));
        Elf64_Dyn E;
        std::memcpy(&E, Image + Table->Offset + At, sizeof E);
        if (E.d_tag == DT_NULL) break;
        Entries.push_back(E);
    }
    // the loader takes the tables it looks names up in on trust: a zeroed section (a preallocated file never
    // written) has none
    std::optional<quint64> Strings, StringBytes, Symbols;
    for (const Elf64_Dyn& E : Entries) {
        if (E.d_tag == DT_STRTAB) Strings = E.d_un.d_ptr;
        if (E.d_tag == DT_STRSZ) StringBytes = E.d_un.d_val;
        if (E.d_tag == DT_SYMTAB) Symbols = E.d_un.d_ptr;
    }
    if (!Strings) return Damaged(QStringLiteral("its dynamic section lacks its string table (DT_STRTAB)"));
    if (!StringBytes) return Damaged(QStringLiteral("its dynamic section lacks its string table's size (DT_STRSZ)"));
    if (!Symbols) return Damaged(QStringLiteral("its dynamic section lacks its symbol table (DT_SYMTAB)"));
    if (const std::optional<TBytes> Table = Loaded(*Strings);
        *StringBytes > ~quint64(0) - *Strings || !Table || Table->Count < *StringBytes)
        return Damaged(QStringLiteral("its string table does not lie whole inside one loadable segment"));
    if (!Loaded(*Symbols)) return Damaged(QStringLiteral("its symbol table lies outside the file"));
    // A relocation that names a symbol past the table or writes outside the library reads or writes wherever the
    // address space puts it: a trial in another process may pass where this one would not, so they are read here.
    const auto Tag = [&](qint64 Wanted) {
        std::optional<quint64> Value;
        for (const Elf64_Dyn& E : Entries)
            if (E.d_tag == Wanted) Value = E.d_un.d_val;
        return Value;
    };
    // the 32-bit word Index of the table at Address, where the file holds it
    const auto Word = [&](quint64 Address, quint64 Index) -> std::optional<quint32> {
        if (Index > (~quint64(0) - Address) / 4) return std::nullopt;
        const std::optional<TBytes> At = Loaded(Address + Index * 4);
        if (!At || At->Count < 4) return std::nullopt;
        quint32 W;
        std::memcpy(&W, Image + At->Offset, 4);
        return W;
    };
    // the count of symbols, from the hash table the loader looks them up by
    std::optional<quint64> SymbolCount;
    if (const std::optional<quint64> Hash = Tag(DT_HASH)) {
        const std::optional<quint32> Chains = Word(*Hash, 1);
        if (!Chains) return Damaged(QStringLiteral("its hash table lies outside the file"));
        SymbolCount = *Chains;
    } else if (const std::optional<quint64> Gnu = Tag(DT_GNU_HASH)) {
        const std::optional<quint32> Buckets = Word(*Gnu, 0), First = Word(*Gnu, 1), Blooms = Word(*Gnu, 2);
        if (!Buckets || !First || !Blooms) return Damaged(QStringLiteral("its hash table lies outside the file"));
        const quint64 BucketsAt = 4 + quint64(*Blooms) * 2;
        quint64 Last = 0;
        for (quint64 B = 0; B < *Buckets; ++B) {
            const std::optional<quint32> Start = Word(*Gnu, BucketsAt + B);
            if (!Start) return Damaged(QStringLiteral("its hash table lies outside the file"));
            Last = std::max<quint64>(Last, *Start);
        }
        if (Last < *First)
            SymbolCount = *First;
        else
            // the chain of the last bucket ends with a word whose lowest bit is set
            for (quint64 Chain = BucketsAt + *Buckets;; ++Last) {
                const std::optional<quint32> Link = Word(*Gnu, Chain + (Last - *First));
                if (!Link) return Damaged(QStringLiteral("its hash table lies outside the file"));
                if (*Link & 1) {
                    SymbolCount = Last + 1;
                    break;
                }
            }
    }
    // the file's bytes of a record at Address, where they lie whole in the file
    const auto Record = [&](quint64 Address, quint64 Bytes) -> const uchar* {
        const std::optional<TBytes> At = Loaded(Address);
        return At && At->Count >= Bytes ? Image + At->Offset : nullptr;
    };
    // The versions a symbol may name: the loader keeps a table as long as the highest index its version records
    // give, and reads it by each symbol's index unchecked. Their names are read as the others.
    std::optional<quint64> Versions = Tag(DT_VERSYM);
    quint64 HighestVersion = 1;
    const auto Text = [&](quint64 Offset) { return Offset < *StringBytes; };
    const auto Walk = [&](qint64 Table, qint64 Count, bool Needed) -> bool {
        std::optional<quint64> At = Tag(Table);
        for (quint64 N = Tag(Count).value_or(0); At && N > 0; --N) {
            const uchar* Entry = Record(*At, Needed ? sizeof(Elf64_Verneed) : sizeof(Elf64_Verdef));
            if (!Entry) return false;
            quint16 Children = 0, Index = 0;
            quint32 Name = 0, Aux = 0, Next = 0;
            if (Needed) {
                Elf64_Verneed V;
                std::memcpy(&V, Entry, sizeof V);
                Children = V.vn_cnt, Name = V.vn_file, Aux = V.vn_aux, Next = V.vn_next;
                if (!Text(Name)) return false;
            } else {
                Elf64_Verdef V;
                std::memcpy(&V, Entry, sizeof V);
                Children = V.vd_cnt, Index = V.vd_ndx, Aux = V.vd_aux, Next = V.vd_next;
                HighestVersion = std::max<quint64>(HighestVersion, Index & 0x7fff);
            }
            quint64 Child = *At + Aux;
            for (quint16 C = 0; C < Children; ++C) {
                const uchar* Item = Record(Child, Needed ? sizeof(Elf64_Vernaux) : sizeof(Elf64_Verdaux));
                if (!Item) return false;
                if (Needed) {
                    Elf64_Vernaux A;
                    std::memcpy(&A, Item, sizeof A);
                    if (!Text(A.vna_name)) return false;
                    HighestVersion = std::max<quint64>(HighestVersion, A.vna_other & 0x7fff);
                    Child += A.vna_next;
                } else {
                    Elf64_Verdaux A;
                    std::memcpy(&A, Item, sizeof A);
                    if (!Text(A.vda_name)) return false;
                    Child += A.vda_next;
                }
            }
            if (!Next) break;
            *At += Next;
        }
        return true;
    };
    if (Versions && (!Walk(DT_VERNEED, DT_VERNEEDNUM, true) || !Walk(DT_VERDEF, DT_VERDEFNUM, false)))
        return Damaged(QStringLiteral("its symbol versions lie outside the file or name text outside it"));
    const auto InsideLoaded = [&](quint64 Address) {
        return std::any_of(Segments.begin(), Segments.end(), [&](const Elf64_Phdr& P) {
            return P.p_type == PT_LOAD && Address >= P.p_vaddr && P.p_memsz >= 8 &&
                   Address - P.p_vaddr <= P.p_memsz - 8;
        });
    };
    for (const auto& [Table, Size] : {std::pair<qint64, qint64>{DT_RELA, DT_RELASZ}, {DT_JMPREL, DT_PLTRELSZ}}) {
        const std::optional<quint64> At = Tag(Table), Bytes = Tag(Size);
        if (!At) continue;
        const std::optional<TBytes> Rows = Loaded(*At);
        if (!Bytes || !Rows || Rows->Count < *Bytes)
            return Damaged(QStringLiteral("its relocations do not lie whole inside one loadable segment"));
        for (quint64 R = 0; R + sizeof(Elf64_Rela) <= *Bytes; R += sizeof(Elf64_Rela)) {
            Elf64_Rela Row;
            std::memcpy(&Row, Image + Rows->Offset + R, sizeof Row);
            if (SymbolCount && ELF64_R_SYM(Row.r_info) >= *SymbolCount)
                return Damaged(QStringLiteral("a relocation names a symbol past its symbol table"));
            if (ELF64_R_TYPE(Row.r_info) != 0 && !InsideLoaded(Row.r_offset))
                return Damaged(QStringLiteral("a relocation writes outside the library"));
            if (const quint64 Symbol = ELF64_R_SYM(Row.r_info); Versions && Symbol) {
                const uchar* Version =
                    Symbol <= (~quint64(0) - *Versions) / 2 ? Record(*Versions + Symbol * 2, 2) : nullptr;
                quint16 Index = 0;
                if (Version) std::memcpy(&Index, Version, 2);
                if (!Version || (Index & 0x7fff) > HighestVersion)
                    return Damaged(QStringLiteral("a relocation's symbol names a version it does not have"));
            }
        }
    }
    QStringList Names;
    for (const Elf64_Dyn& E : Entries) {
        const QString What = E.d_tag == DT_NEEDED    ? QStringLiteral("the name of a library it needs")
                             : E.d_tag == DT_SONAME  ? QStringLiteral("its own name")
                             : E.d_tag == DT_RPATH   ? QStringLiteral("its library search path (DT_RPATH)")
                             : E.d_tag == DT_RUNPATH ? QStringLiteral("its library search path (DT_RUNPATH)")
                                                     : QString();
        if (What.isEmpty()) continue;
        // the loader reads each name where the entry says without a check: one outside the file would take it past
        // its mapping, so the file goes unopened
        const std::optional<TBytes> Text = Strings ? Loaded(*Strings + E.d_un.d_val) : std::nullopt;
        if (!Text) return Damaged(What + QStringLiteral(" lies outside the file"));
        const auto* Name = reinterpret_cast<const char*>(Image + Text->Offset);
        const size_t Length = strnlen(Name, size_t(Text->Count));
        if (Length == Text->Count) return Damaged(What + QStringLiteral(" runs to the end of its segment"));
        if (E.d_un.d_val >= *StringBytes) return Damaged(What + QStringLiteral(" lies outside its string table"));
        // an empty name would be looked for as the folder itself
        if (E.d_tag == DT_NEEDED && Length == 0) return Damaged(What + QStringLiteral(" is empty"));
        if (E.d_tag == DT_NEEDED) Names << QString::fromLocal8Bit(Name, qsizetype(Length));
    }
    return Names;
}

QString OracleRegisteredLibrary(const QStringList& Names, const QString& Cache) {
    QFile File(Cache);
    if (!File.open(QIODevice::ReadOnly)) return QString();
    const quint64 Size = quint64(File.size());
    const uchar* Image = Size ? File.map(0, qint64(Size)) : nullptr;
    if (!Image) return QString();
    // glibc's cache: its header ("glibc-ld.so.cache1.1", the count of entries), then entries of 24 bytes (flags, the
    // offsets of the name and the path from the header's start, ...). An older ldconfig wrote its old format
    // ("ld.so-1.7.0", the count, entries of 12 bytes) before it, the new header at the next multiple of 8.
    constexpr char KOld[] = "ld.so-1.7.0";
    constexpr char KNew[] = "glibc-ld.so.cache1.1";
    constexpr quint64 KNewHeader = 48, KNewEntry = 24, KOldEntry = 12;
    quint64 Base = 0;
    if (Size >= 16 && std::memcmp(Image, KOld, sizeof KOld - 1) == 0) {
        quint32 OldCount = 0;
        std::memcpy(&OldCount, Image + 12, sizeof OldCount);
        Base = (16 + quint64(OldCount) * KOldEntry + 7) & ~quint64(7);
    }
    if (Base > Size || Size - Base < KNewHeader || std::memcmp(Image + Base, KNew, sizeof KNew - 1) != 0)
        return QString();
    quint32 Count = 0;
    std::memcpy(&Count, Image + Base + 20, sizeof Count);
    const quint64 Entries = std::min<quint64>(Count, (Size - Base - KNewHeader) / KNewEntry);
    // the text at an offset from the header, or none where it does not end inside the file
    const auto Text = [&](quint32 Offset) -> std::optional<std::string_view> {
        if (Offset >= Size - Base) return std::nullopt;
        const auto* Start = reinterpret_cast<const char*>(Image + Base + Offset);
        const size_t Room = size_t(Size - Base - Offset), Length = strnlen(Start, Room);
        if (Length == Room) return std::nullopt;
        return std::string_view(Start, Length);
    };
    std::vector<std::string> Wanted;
    for (const QString& Name : Names)
        Wanted.push_back(QFile::encodeName(Name).toStdString());
    // the first entry of each name that the loader of this process takes, in the cache's order as it reads them
    std::vector<QString> Found(Wanted.size());
    for (quint64 I = 0; I < Entries; ++I) {
        const uchar* Entry = Image + Base + KNewHeader + I * KNewEntry;
        qint32 Flags = 0;
        quint32 Key = 0, Value = 0;
        std::memcpy(&Flags, Entry, 4);
        std::memcpy(&Key, Entry + 4, 4);
        std::memcpy(&Value, Entry + 8, 4);
        if (!OfThisKind(Flags)) continue;
        const std::optional<std::string_view> Name = Text(Key);
        if (!Name) continue;
        for (size_t N = 0; N < Wanted.size(); ++N) {
            if (!Found[N].isEmpty() || *Name != Wanted[N]) continue;
            if (const std::optional<std::string_view> Path = Text(Value))
                if (const QString File = QFile::decodeName(QByteArray(Path->data(), qsizetype(Path->size())));
                    QFileInfo(File).isFile())
                    Found[N] = File;
        }
    }
    for (const QString& Path : Found)
        if (!Path.isEmpty()) return Path;
    return QString();
}

bool IsOracleClientFailure(const QString& Message) {
    return Message.startsWith(QStringLiteral("The Oracle client library ")) ||
           Message.startsWith(QStringLiteral("No Oracle client library ("));
}

QString OracleClientOpenFailure(const QString& Library, const QString& Failure) {
    const QString Text = QStringLiteral("The Oracle client library %1 could not be opened: %2").arg(Library, Failure);
    // one piece of advice, for what failed
    if (Failure.contains(KAioMissing))
        return Text +
               QStringLiteral("\n\nThe client needs libaio.so.1, which the system lacks. Install the package libaio1; "
                              "on Debian 13 and Ubuntu 24.04 and later install libaio1t64 and link the name the "
                              "client needs in the system's library folder:\n  ") +
               AioLink();
    if (Failure.contains(KDamaged) || Failure.contains(KNotALibrary) ||
        std::any_of(std::begin(KLoaderFindsDamage), std::end(KLoaderFindsDamage),
                    [&](const char* Says) { return Failure.contains(QLatin1String(Says)); }))
        return Text + QStringLiteral("\n\n") + KUnpackAgain;
    if (Failure.contains(KBeingWritten)) return Text + u'.';
    if (Failure.contains(KNotEnded))
        return Text + QStringLiteral(".\n\nA slow disk or a busy computer can hold a trial up: the client is tried "
                                     "again once a file of it changes, or at the program's next start.");
    // the text names the file and says what mends it
    if (Failure.contains(QStringLiteral("; this computer needs the Oracle Instant Client for "))) return Text + u'.';
    if (Failure.contains(KUnreadable))
        return Text + QStringLiteral("\n\nLet the program's user read the client's files, for example with: chmod -R "
                                     "a+rX %1")
                          .arg(QFileInfo(Library).isAbsolute() ? QFileInfo(Library).absolutePath()
                                                               : QStringLiteral("<the client's folder>"));
    return Text + QStringLiteral("\n\n") + InstallHint();
}
