/*
 * Unpacks a zip archive in two passes over its entries. The first turns each name into a relative
 * path and gives up on a bad one before anything touches the disk. The second creates folders and
 * writes files, taking its paths from the first by the same index.
 */
#include "platform/os/zip_extract.h"

#include "platform/os/whole_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>
#include <sys/stat.h>
#include <zip.h>

namespace {

struct TZipCloser {
    void operator()(zip_t* Z) const { zip_discard(Z); }
};
// The entry handle lives inside the extraction loop, so it closes before the archive it was opened
// from.
struct TEntryCloser {
    void operator()(zip_file_t* F) const { zip_fclose(F); }
};

bool IsSymLink(zip_t* Z, zip_uint64_t Index) {
    zip_uint8_t OpSys = 0;
    zip_uint32_t Attr = 0;
    if (zip_file_get_external_attributes(Z, Index, 0, &OpSys, &Attr) != 0) return false;
    // The upper 16 bits hold a Unix mode only when the entry says it comes from Unix: 0xA1FF0000
    // shifted gives 0xA1FF, whose type bits 0xA000 mean a link.
    return OpSys == ZIP_OPSYS_UNIX && S_ISLNK(Attr >> 16);
}

// The entry's path below Folder, or empty when it would leave it.
QString SafePath(const QString& Name) {
    // The colon rule stops drive letters such as "C:/x", and with them any other name holding a
    // colon.
    if (Name.isEmpty() || Name.startsWith(QLatin1Char('/')) || Name.startsWith(QLatin1Char('\\')) ||
        Name.contains(QLatin1Char(':')))
        return QString();
    // Only a whole part counts: "a/../b" is refused, "a/..b" passes.
    for (const QString& Part : QString(Name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/')))
        if (Part == QLatin1String("..")) return QString();
    // A trailing slash survives ("dir\" becomes "dir/"), and ExtractZip tells folders from files
    // by it.
    return QString(Name).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

bool ExtractZip(const QString& ZipFile, const QString& Folder, QString& Error, QStringList* Written) {
    int Code = 0;
    std::unique_ptr<zip_t, TZipCloser> Z(zip_open(QFile::encodeName(ZipFile).constData(), ZIP_RDONLY, &Code));
    if (!Z) {
        // Error is built before zip_error_fini, which frees what E holds.
        zip_error_t E;
        zip_error_init_with_code(&E, Code);
        Error = QStringLiteral("Cannot open \"%1\": %2").arg(ZipFile, QString::fromUtf8(zip_error_strerror(&E)));
        zip_error_fini(&E);
        return false;
    }
    const zip_int64_t Count = zip_get_num_entries(Z.get(), 0);
    QStringList Paths;
    for (zip_int64_t I = 0; I < Count; ++I) {
        // A null name becomes an empty string, which SafePath refuses.
        const QString Name = QString::fromUtf8(zip_get_name(Z.get(), zip_uint64_t(I), 0));
        const QString Path = SafePath(Name);
        if (Path.isEmpty() || IsSymLink(Z.get(), zip_uint64_t(I))) {
            Error = QStringLiteral("The archive entry \"%1\" is refused: it is a link or lies outside the folder")
                        .arg(Name);
            return false;
        }
        Paths << Path;
    }
    const QDir Base(Folder);
    for (zip_int64_t I = 0; I < Count; ++I) {
        const QString Target = Base.filePath(Paths.at(I));
        if (Paths.at(I).endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(Target)) {
                Error = QStringLiteral("Cannot create the folder \"%1\"").arg(Target);
                return false;
            }
            if (Written) Written->append(Target);
            continue;
        }
        if (!QDir().mkpath(QFileInfo(Target).absolutePath())) {
            Error = QStringLiteral("Cannot create the folder \"%1\"").arg(QFileInfo(Target).absolutePath());
            return false;
        }
        std::unique_ptr<zip_file_t, TEntryCloser> In(zip_fopen_index(Z.get(), zip_uint64_t(I), 0));
        QSaveFile Out(Target);
        if (!In || !Out.open(QIODevice::WriteOnly)) {
            Error = QStringLiteral("Cannot extract \"%1\"").arg(Target);
            return false;
        }
        char Buffer[65536];
        zip_int64_t Got = 0;
        while ((Got = zip_fread(In.get(), Buffer, sizeof Buffer)) > 0)
            if (Out.write(Buffer, Got) != Got) break;
        QString Why;
        // A read error leaves Got negative and skips the commit, so Why stays empty and the
        // message carries no reason.
        if (Got < 0 || !CommitWholeFile(Out, Why)) {
            Error = QStringLiteral("Cannot extract \"%1\"").arg(Target);
            if (!Why.isEmpty()) Error += QStringLiteral(": ") + Why;
            return false;
        }
        if (Written) Written->append(Target);
    }
    return true;
}
