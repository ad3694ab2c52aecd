// Loads the Oracle client as the program does, in a process of its own so that LD_LIBRARY_PATH is read as at a
// start, and says what came in, one line each: the homes listed, the client's libraries in the process after
// listing them, the client opened and the version it reports (or the error), and its libraries then. With
// --registered the folders of LD_LIBRARY_PATH are seen by the system's loader only, as ldconfig's cache is. With
// --again FOLDER an open that failed is tried once more, as the user's next Test does: the probe writes FOLDER/failed
// and waits for FOLDER/mended, the test's mend of the client's folder.
#include "platform/dac/db_error.h"
#include "platform/dac/oracle_client.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QThread>

#include <fcntl.h>
#include <link.h>

#include <cstdio>
#include <cstring>

namespace {

QString LoadedClientLibraries() {
    QStringList Names;
    dl_iterate_phdr(
        [](dl_phdr_info* Info, size_t, void* Out) {
            const QString Name = QString::fromLocal8Bit(Info->dlpi_name);
            if (Name.contains(QStringLiteral("libclntsh")) || Name.contains(QStringLiteral("libzelvonnz")))
                static_cast<QStringList*>(Out)->append(Name);
            return 0;
        },
        &Names);
    return Names.join(u';');
}

void Say(const char* What, const QString& Text) {
    std::printf("%s %s\n", What, Text.toLocal8Bit().constData());
}

// Opens the client and says what it is, or the error.
bool Open() {
    try {
        const TOracleClient Client = OpenOracleClient();
        oci::sword Major = 0, Minor = 0, Update = 0, Patch = 0, Port = 0;
        Client.Api->OCIClientVersion(&Major, &Minor, &Update, &Patch, &Port);
        Say("client", QStringLiteral("%1 %2").arg(Client.Library).arg(Major));
        return true;
    } catch (const EDbError& E) {
        Say("error", QString(E.ServerMessage()).replace(u'\n', u' '));
        std::fflush(stdout);
        return false;
    }
}

} // namespace

int main(int argc, char** argv) {
    // a descriptor without FD_CLOEXEC, as the program's MySQL sessions hold: the trial is not to inherit it
    [[maybe_unused]] const int Inherited = ::open(argv[0], O_RDONLY);
    if (argc > 1 && std::strcmp(argv[1], "--registered") == 0) qunsetenv("LD_LIBRARY_PATH");
    const QDir Marks(argc > 2 && std::strcmp(argv[1], "--again") == 0 ? QFile::decodeName(argv[2]) : QString());
    Say("homes", OracleClientHomes().join(u';'));
    Say("loaded", LoadedClientLibraries());
    bool Opened = Open();
    if (!Opened && !Marks.path().isEmpty() && Marks.path() != u".") {
        QFile(Marks.filePath(QStringLiteral("failed"))).open(QIODevice::WriteOnly);
        for (QDeadlineTimer Limit(30000);
             !QFile::exists(Marks.filePath(QStringLiteral("mended"))) && !Limit.hasExpired();)
            QThread::msleep(10);
        Opened = Open();
    }
    if (!Opened) return 1;
    Say("loaded", LoadedClientLibraries());
    return 0;
}
