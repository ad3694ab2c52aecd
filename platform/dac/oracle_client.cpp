#include "platform/dac/oracle_client.h"

#include "platform/base/errors.h"
#include "platform/dac/db_error.h"
#include "platform/os/settings_store.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <algorithm>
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

const QString KUnpackAgain =
    QStringLiteral("A file of the client is cut short or changed, as an interrupted unzip or copy leaves it: unzip the "
                   "Oracle client into its folder again.");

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

// The damage of a file of the client, read before the loader is handed it; empty when there is none.
QString DamageOf(const QString& File) {
    QString Damage;
    OracleNeededLibraries(File, Damage);
    return Damage;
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

// Opens what Library needs from the folder of the file it is (a link's target folder, where its libraries lie), by
// full path and each after its own needs, so that an unzipped client loads with its folder in no search path: the
// loader then finds each need by its name among the libraries open already. Needs outside the folder (the C
// library, libaio) are left to the system. Each opens lazily bound, as the loader opens a need; the first that
// fails gives the error, named.
QString OpenNeedsFromFolder(const QString& Library, std::set<QString>& Done) {
    QString Damage;
    const QStringList Needs = OracleNeededLibraries(Library, Damage);
    if (!Damage.isEmpty()) return Damage;
    const QDir Folder = QFileInfo(QFileInfo(Library).canonicalFilePath()).dir();
    for (const QString& Name : Needs) {
        const QString Path = Folder.filePath(Name);
        if (!Done.insert(Name).second || !QFileInfo(Path).isFile()) continue;
        if (QString Failure = OpenNeedsFromFolder(Path, Done); !Failure.isEmpty()) return Failure;
        if (!dlopen(QFile::encodeName(Path).constData(), RTLD_LAZY | RTLD_LOCAL))
            return QStringLiteral("%1, which it needs, could not be opened: %2")
                .arg(Path, QString::fromLocal8Bit(dlerror()));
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
            if (const QString Path = Folder.filePath(Name); QFileInfo(Path).isFile()) Data << Path;
        for (const QString& Path : Data)
            if (Failure = DamageOf(Path); !Failure.isEmpty()) break;
        std::set<QString> Done;
        if (Failure.isEmpty()) Failure = OpenNeedsFromFolder(Library, Done);
        if (Failure.isEmpty()) {
            Handle = dlopen(QFile::encodeName(Library).constData(), RTLD_LAZY | RTLD_LOCAL);
            if (!Handle) Failure = QString::fromLocal8Bit(dlerror());
        }
        for (const QString& Path : Data)
            if (Handle) dlopen(QFile::encodeName(Path).constData(), RTLD_LAZY | RTLD_LOCAL);
        Result.Path = Library;
    } else {
        // the file ldconfig's cache lists for the name is the one the loader takes: it is read first, and its needs
        // beside it
        if (const QString Cached = OracleRegisteredLibrary({Library}); !Cached.isEmpty()) {
            std::set<QString> Done;
            Failure = OpenNeedsFromFolder(Cached, Done);
        }
        if (Failure.isEmpty()) Handle = dlopen(QFile::encodeName(Library).constData(), RTLD_LAZY | RTLD_LOCAL);
        if (!Handle && Failure.isEmpty()) Failure = QString::fromLocal8Bit(dlerror());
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

// The library opened and kept once it loads. A failure is not kept, so that the next try sees what the user mended
// (a library installed, a link made, the client unzipped again); it lasts until the next call. The lock is held.
const TOpened& OpenedLibrary(const QString& Library) {
    if (const auto It = Opened().find(Library); It != Opened().end()) return It->second;
    TOpened Open = OpenLibrary(Library);
    if (!Open.Error.isEmpty()) {
        static TOpened Failed;
        Failed = std::move(Open);
        return Failed;
    }
    return Opened().emplace(Library, std::move(Open)).first->second;
}

// The client registered with ldconfig, opened by the first of its names the system's loader finds; null when none
// is. The lock is held.
const TOpened* RegisteredClient() {
    for (const QString& Name : RegisteredNames())
        if (const TOpened& Open = OpenedLibrary(Name); !Open.Absent) return &Open;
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
    if (QFileInfo(Dir.filePath(KLibrary)).isFile()) return QFileInfo(Dir.filePath(KLibrary)).absoluteFilePath();
    // archives of older clients carry only the versioned name
    const QStringList Versioned =
        Dir.entryList({KLibrary + QStringLiteral(".*")}, QDir::Files, QDir::Name | QDir::Reversed);
    return Versioned.isEmpty() ? QString() : Dir.absoluteFilePath(Versioned.first());
}

QString OracleClientMissingMessage(const QList<TOracleClientPlace>& Places) {
    QStringList Lines;
    for (const TOracleClientPlace& P : Places)
        Lines << QStringLiteral("  %1 (%2)").arg(P.Folder, P.Source);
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
    if (!Library.isEmpty()) {
        // the program set the variables before its first thread; elsewhere (tests, tools) they are set here
        if (!PreparedAtStart) PrepareHome(Library, HomeOf(QFileInfo(Library).absolutePath()));
        Open = &OpenedLibrary(Library);
    } else {
        Open = RegisteredClient();
        if (!Open) throw EDbError(TDbErrorKind::Connect, OracleClientMissingMessage(Places));
    }
    if (!Open->Error.isEmpty()) throw EDbError(TDbErrorKind::Connect, Open->Error);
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
    const uchar* Image = Size ? File.map(0, qint64(Size)) : nullptr;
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
    std::optional<quint64> Strings;
    for (const Elf64_Dyn& E : Entries)
        if (E.d_tag == DT_STRTAB) Strings = E.d_un.d_ptr;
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

QString OracleClientOpenFailure(const QString& Library, const QString& Failure) {
    const QString Text = QStringLiteral("The Oracle client library %1 could not be opened: %2").arg(Library, Failure);
    // one piece of advice, for what failed
    if (Failure.contains(KAioMissing))
        return Text +
               QStringLiteral("\n\nThe client needs libaio.so.1, which the system lacks. Install the package libaio1; "
                              "on Debian 13 and Ubuntu 24.04 and later install libaio1t64 and link the name the "
                              "client needs in the system's library folder:\n  ") +
               AioLink();
    if (Failure.contains(KDamaged)) return Text + QStringLiteral("\n\n") + KUnpackAgain;
    return Text + QStringLiteral("\n\n") + InstallHint();
}
