// A library the Oracle client double needs by its name alone, as a real client needs its libnnz and
// libclntshcore: it lies only in the double's folder, so the double loads only when that folder's libraries are
// opened first.
#ifndef ZELVO_OCI_NEED_VERSION
#define ZELVO_OCI_NEED_VERSION 19
#endif

#if defined(ZELVO_OCI_NEED_UNRESOLVED) || defined(ZELVO_OCI_NEED_VERSION_UNBOUND)
// given by no library: a need opened with every function bound at once fails, one bound lazily loads
extern "C" int ZelvoOciNeedNowhere();
#endif
#ifdef ZELVO_OCI_NEED_UNRESOLVED
extern "C" __attribute__((visibility("default"))) int ZelvoOciNeedUnresolved() {
    return ZelvoOciNeedNowhere();
}
#endif

#ifdef ZELVO_OCI_NEED_HANGS
#include <unistd.h>
// a library whose loading never ends, as one the loader waits on for ever
__attribute__((constructor)) static void ZelvoOciNeedHang() {
    for (;;)
        pause();
}
#endif

#if defined(ZELVO_OCI_NEED_FORKS) || defined(ZELVO_OCI_NEED_TELLS) || defined(ZELVO_OCI_NEED_REPLACES)
#include <dirent.h>
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
extern char** environ;
// In a trial only: this library's file, and the folder above its own (ending in '/'), where a need crafted for the
// trial leaves what it did, so that the client's folder stays as it was tried. False elsewhere.
static bool InTrial(void* Code, std::string& File, std::string& Above) {
    Dl_info Self{};
    if (!std::getenv("ZELVO_ORACLE_CLIENT_TRIAL") || !dladdr(Code, &Self) || !Self.dli_fname) return false;
    File = Self.dli_fname;
    Above = File.substr(0, File.rfind('/'));
    Above.erase(Above.rfind('/') + 1);
    return true;
}
#endif

#ifdef ZELVO_OCI_NEED_FORKS
// a library that starts a child of its own while it is tried, which keeps every descriptor of the trial (its pipe
// too) and outlives it unless it is ended; the child's number is written to forked.pid
__attribute__((constructor)) static void ZelvoOciNeedFork() {
    std::string File, Above;
    if (!InTrial(reinterpret_cast<void*>(&ZelvoOciNeedFork), File, Above)) return;
    const pid_t Child = fork();
    if (Child == 0) {
        sleep(60);
        _exit(0);
    }
    if (FILE* Pid = std::fopen((Above + "forked.pid").c_str(), "we")) {
        std::fprintf(Pid, "%d", int(Child));
        std::fclose(Pid);
    }
}
#endif

#ifdef ZELVO_OCI_NEED_TELLS
// a library that writes, while it is tried, what the trial holds to trial.txt: its environment ("env ..."), its
// open descriptors ("fd N") and its core-file limit ("core N")
__attribute__((constructor)) static void ZelvoOciNeedTell() {
    std::string File, Above;
    if (!InTrial(reinterpret_cast<void*>(&ZelvoOciNeedTell), File, Above)) return;
    FILE* Out = std::fopen((Above + "trial.txt").c_str(), "we");
    if (!Out) return;
    for (char** E = environ; *E; ++E)
        std::fprintf(Out, "env %s\n", *E);
    if (DIR* Fds = opendir("/proc/self/fd")) {
        while (const dirent* D = readdir(Fds))
            if (D->d_name[0] != '.' && std::atoi(D->d_name) != dirfd(Fds) && std::atoi(D->d_name) != fileno(Out))
                std::fprintf(Out, "fd %s\n", D->d_name);
        closedir(Fds);
    }
    rlimit Core{};
    getrlimit(RLIMIT_CORE, &Core);
    std::fprintf(Out, "core %llu\n", static_cast<unsigned long long>(Core.rlim_cur));
    std::fclose(Out);
}
#endif

#ifdef ZELVO_OCI_NEED_REPLACES
// a library that, while it is tried, is replaced by replacement.so, as a copy over the client's folder that ends
// during the trial leaves it
__attribute__((constructor)) static void ZelvoOciNeedReplace() {
    std::string File, Above;
    if (InTrial(reinterpret_cast<void*>(&ZelvoOciNeedReplace), File, Above))
        std::rename((Above + "replacement.so").c_str(), File.c_str());
}
#endif

extern "C" __attribute__((visibility("default"))) int ZelvoOciDoubleNeedVersion() {
#ifdef ZELVO_OCI_NEED_VERSION_UNBOUND
    // the version the client asks for is a call of a function no library gives: the loader stops there
    return ZelvoOciNeedNowhere();
#else
    return ZELVO_OCI_NEED_VERSION;
#endif
}
