// The trial of an Oracle client, in the process the program starts for it (see OpenOracleClient). Only programs link
// this answer (the build adds it to every executable that links the loader): a library that links the loader, such as
// a stand-in for the client, holds none of it and cannot answer in the program's place.
#include "platform/dac/oracle_trial.h"
#include "platform/dac/oracle_client.h"

#include <QFile>

#include <dlfcn.h>
#include <link.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace oci;
using oracle_trial::Tell;

// The libraries in the process before the client was loaded: a fault inside one of them (the C library copying what
// the client handed it) is laid at the client's code that called it.
constexpr int KMostBefore = 256;
const void* GBefore[KMostBefore];
int GBeforeCount = 0;

bool LoadedBefore(const void* Base) {
    for (int I = 0; I < GBeforeCount; ++I)
        if (GBefore[I] == Base) return true;
    return false;
}

// The library a fault lies in, written to the pipe before the signal ends the process; only calls a signal handler
// may make, with dladdr, which reads the loader's list of libraries.
void SayFault(int Signal, siginfo_t* Info, void* Context) {
    const void* Code = nullptr;
#if defined(__x86_64__)
    Code = reinterpret_cast<const void*>(static_cast<ucontext_t*>(Context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    Code = reinterpret_cast<const void*>(static_cast<ucontext_t*>(Context)->uc_mcontext.pc);
#else
    (void)Context;
#endif
    for (const void* At : {static_cast<const void*>(Info->si_addr), Code}) {
        Dl_info Where{};
        if (!At || !dladdr(At, &Where) || !Where.dli_fname || !*Where.dli_fname || LoadedBefore(Where.dli_fbase))
            continue;
        char Line[4096];
        const char Head[] = {oracle_trial::KMark, 'f', 'a', 'u', 'l', 't', ' '};
        const size_t Name = std::min(strlen(Where.dli_fname), sizeof Line - sizeof Head - 1);
        std::memcpy(Line, Head, sizeof Head);
        std::memcpy(Line + sizeof Head, Where.dli_fname, Name);
        Line[sizeof Head + Name] = '\n';
        [[maybe_unused]] const ssize_t Written = ::write(oracle_trial::KFd, Line, sizeof Head + Name + 1);
        break;
    }
    // ended by its own signal, which names the damage
    ::signal(Signal, SIG_DFL);
    ::raise(Signal);
}

// The handler runs on a stack of its own, so that a client that overflows its stack is still named.
alignas(16) char GSignalStack[64 * 1024];

void WatchFaults() {
    dl_iterate_phdr(
        [](dl_phdr_info* Info, size_t, void*) {
            if (GBeforeCount < KMostBefore) GBefore[GBeforeCount++] = reinterpret_cast<const void*>(Info->dlpi_addr);
            return 0;
        },
        nullptr);
    // a library's base as dladdr gives it is its first mapped byte, not its load bias: both are kept
    for (int I = 0, Count = GBeforeCount; I < Count; ++I) {
        Dl_info Where{};
        if (GBefore[I] && dladdr(GBefore[I], &Where) && GBeforeCount < KMostBefore && Where.dli_fbase != GBefore[I])
            GBefore[GBeforeCount++] = Where.dli_fbase;
    }
    Dl_info Self{};
    if (dladdr(reinterpret_cast<const void*>(&WatchFaults), &Self) && GBeforeCount < KMostBefore)
        GBefore[GBeforeCount++] = Self.dli_fbase;
    stack_t Stack{};
    Stack.ss_sp = GSignalStack;
    Stack.ss_size = sizeof GSignalStack;
    ::sigaltstack(&Stack, nullptr);
    // in place of any handler of this build (a sanitizer's), which would turn the damage's signal into an abort
    struct sigaction Action {};
    Action.sa_sigaction = SayFault;
    Action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&Action.sa_mask);
    for (const int Signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE})
        ::sigaction(Signal, &Action, nullptr);
}

// The libraries the client brought into the process, so that the program keys each file it tried.
void TellUses() {
    dl_iterate_phdr(
        [](dl_phdr_info* Info, size_t, void*) {
            if (Info->dlpi_name && *Info->dlpi_name && !LoadedBefore(reinterpret_cast<const void*>(Info->dlpi_addr)))
                Tell("uses " + QByteArray(Info->dlpi_name));
            return 0;
        },
        nullptr);
}

// The calls a connect makes, to a name no server answers: a second environment, error and server handles, the
// attach, the error read and the handles freed. Nothing is sent anywhere: the address is a local one that is not
// there.
void TakeTheConnectRoad(const TOciApi& Api) {
    OCIEnv* Env = nullptr;
    if (Api.OCIEnvNlsCreate(&Env, OCI_THREADED, nullptr, nullptr, nullptr, nullptr, 0, nullptr, OCI_UTF16ID,
                            OCI_UTF16ID) != OCI_SUCCESS ||
        !Env)
        return;
    OCIError* Err = nullptr;
    OCIServer* Server = nullptr;
    if (Api.OCIHandleAlloc(Env, reinterpret_cast<void**>(&Err), OCI_HTYPE_ERROR, 0, nullptr) == OCI_SUCCESS &&
        Api.OCIHandleAlloc(Env, reinterpret_cast<void**>(&Server), OCI_HTYPE_SERVER, 0, nullptr) == OCI_SUCCESS) {
        static const char16_t KNowhere[] = u"(DESCRIPTION=(ADDRESS=(PROTOCOL=IPC)(KEY=zelvo-trial-nowhere)))";
        const auto* Link = reinterpret_cast<const OraText*>(KNowhere);
        if (Api.OCIServerAttach(Server, Err, Link, sb4(sizeof KNowhere - sizeof(char16_t)), OCI_DEFAULT) ==
            OCI_SUCCESS) {
            Api.OCIServerDetach(Server, Err, OCI_DEFAULT);
        } else {
            sb4 Code = 0;
            OraText Text[2048] = {};
            Api.OCIErrorGet(Err, 1, nullptr, &Code, Text, sizeof Text, OCI_HTYPE_ERROR);
        }
    }
    if (Server) Api.OCIHandleFree(Server, OCI_HTYPE_SERVER);
    if (Err) Api.OCIHandleFree(Err, OCI_HTYPE_ERROR);
    Api.OCIHandleFree(Env, OCI_HTYPE_ENV);
}

// The trial: it loads the client as OpenOracleClient does and makes the calls a connect makes, saying each file
// before it is loaded and the outcome at the end.
// No core file keeps what it holds: the program set that limit before it started it (StartTrial).
[[noreturn]] void AnswerTrial(const QString& Library) {
    WatchFaults();
    const oracle_trial::TTrialOpen Open = oracle_trial::OpenInTrial(Library);
    if (!Open.Error.isEmpty()) {
        if (Open.Absent) Tell("absent");
        Tell("error " + Open.Error.toUtf8().toBase64());
        ::_exit(1);
    }
    Tell("calling");
    OCIEnv* Env = nullptr;
    if (Open.Api.OCIEnvNlsCreate(&Env, OCI_THREADED, nullptr, nullptr, nullptr, nullptr, 0, nullptr, OCI_UTF16ID,
                                 OCI_UTF16ID) == OCI_SUCCESS &&
        Env) {
        sword Major = 0, Minor = 0, Update = 0, Patch = 0, Port = 0;
        Open.Api.OCIClientVersion(&Major, &Minor, &Update, &Patch, &Port);
        TakeTheConnectRoad(Open.Api);
        Open.Api.OCIHandleFree(Env, OCI_HTYPE_ENV);
    }
    TellUses();
    // ended as a program ends, so that the libraries' finalizers run too
    Tell("ending " + QFile::encodeName(Open.Path));
    std::exit(0);
}

} // namespace

void AnswerOracleClientTrial() {
    if (const char* Library = std::getenv(oracle_trial::KVariable); Library && *Library)
        AnswerTrial(QFile::decodeName(Library));
}

// Called as the loader's statics are made (oracle_client.cpp), so that a program started as a trial (the small one,
// or a program where that one is not installed) answers before anything else of it runs. The build names this symbol
// to every executable's linker, so that each holds the answer.
extern "C" void ZelvoAnswerOracleClientTrial() {
    AnswerOracleClientTrial();
}
