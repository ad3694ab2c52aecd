// ldconfig's cache as the Oracle homes read it: a cache of 100 MiB (a hundred thousand entries of other libraries
// with their names, zero bytes to its end) should be read with resident memory growing by less than 16 MiB (counter
// peak_growth_mib), where a string for each piece between its zero bytes took 2.5 GB.
//
// Opening the client: the first open of a client, tried first in the small program beside this one and then loaded
// here, should take at most 50 ms (the trial's added time is less); a later open should cost nothing measurable
// (microseconds), as neither tries nor loads it again.
#include "bench/peak_memory.h"
#include "platform/dac/oracle_client.h"
#ifdef ZELVO_OCI_DOUBLE_DIR
#include "tests/support/oci_double_scope.h"
#endif

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr qsizetype kCacheBytes = 100LL * 1024 * 1024;
constexpr quint32 kEntries = 100000;

void Put32(QByteArray& Bytes, qsizetype At, quint32 Value) {
    std::memcpy(Bytes.data() + At, &Value, sizeof Value);
}

// A cache in glibc's format whose entries are 64-bit x86-64 libraries other than the client.
QByteArray LargeCache() {
    constexpr qsizetype Header = 48, Entry = 24;
    QByteArray Bytes(kCacheBytes, '\0');
    std::memcpy(Bytes.data(), "glibc-ld.so.cache1.1", 20);
    Put32(Bytes, 20, kEntries);
    qsizetype Strings = Header + qsizetype(kEntries) * Entry;
    for (quint32 I = 0; I < kEntries; ++I) {
        const QByteArray Name = "libzelvo" + QByteArray::number(I) + ".so.1";
        const QByteArray Path = "/usr/lib/zelvo/" + Name;
        const qsizetype At = Header + qsizetype(I) * Entry;
        Put32(Bytes, At, 0x0303);
        Put32(Bytes, At + 4, quint32(Strings));
        std::memcpy(Bytes.data() + Strings, Name.constData(), size_t(Name.size()));
        Strings += Name.size() + 1;
        Put32(Bytes, At + 8, quint32(Strings));
        std::memcpy(Bytes.data() + Strings, Path.constData(), size_t(Path.size()));
        Strings += Path.size() + 1;
    }
    Put32(Bytes, 24, quint32(Strings - Header - qsizetype(kEntries) * Entry));
    return Bytes;
}

void BM_RegisteredClientOfALargeCache(benchmark::State& State) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("ld.so.cache"));
    {
        QFile File(Path);
        if (!File.open(QIODevice::WriteOnly) || File.write(LargeCache()) != kCacheBytes) {
            State.SkipWithError("the cache could not be written");
            return;
        }
    }
    ResetPeakRss();
    const long Start = CurrentRssKb();
    for (auto _ : State)
        benchmark::DoNotOptimize(OracleRegisteredLibrary({QStringLiteral("libclntsh.so")}, Path));
    State.counters["peak_growth_mib"] = double(PeakRssKb() - Start) / 1024.0;
}

#ifdef ZELVO_OCI_DOUBLE_DIR
// A client folder of its own: a copy of the double with its need, as a first connect finds it.
std::unique_ptr<QTemporaryDir> FreshClient() {
    auto Folder = std::make_unique<QTemporaryDir>();
    for (const char* Name : {"libclntsh.so", "libzelvonnz.so"})
        QFile::copy(QStringLiteral(ZELVO_OCI_DOUBLE_DIR "/") + QLatin1String(Name),
                    Folder->filePath(QLatin1String(Name)));
    TSettingsStore().WriteString(QLatin1String(kProgramKey), QLatin1String(kOracleClientFolderValue), Folder->path());
    return Folder;
}

void BM_FirstOpenOfAClient(benchmark::State& State) {
    TOciDoubleScope Scope({});
    std::vector<std::unique_ptr<QTemporaryDir>> Folders;
    for (auto _ : State) {
        State.PauseTiming();
        Folders.push_back(FreshClient());
        State.ResumeTiming();
        benchmark::DoNotOptimize(OpenOracleClient().Api);
    }
}

void BM_LaterOpenOfAClient(benchmark::State& State) {
    TOciDoubleScope Scope({});
    const std::unique_ptr<QTemporaryDir> Folder = FreshClient();
    OpenOracleClient();
    for (auto _ : State)
        benchmark::DoNotOptimize(OpenOracleClient().Api);
}
#endif

} // namespace

BENCHMARK(BM_RegisteredClientOfALargeCache)->Unit(benchmark::kMillisecond);
#ifdef ZELVO_OCI_DOUBLE_DIR
BENCHMARK(BM_FirstOpenOfAClient)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_LaterOpenOfAClient)->Unit(benchmark::kMicrosecond);
#endif
BENCHMARK_MAIN();
