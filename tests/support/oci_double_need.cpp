// A library the Oracle client double needs by its name alone, as a real client needs its libnnz and
// libclntshcore: it lies only in the double's folder, so the double loads only when that folder's libraries are
// opened first.
#ifndef ZELVO_OCI_NEED_VERSION
#define ZELVO_OCI_NEED_VERSION 19
#endif

#ifdef ZELVO_OCI_NEED_UNRESOLVED
// given by no library: a need opened with every function bound at once fails, one bound lazily loads
extern "C" int ZelvoOciNeedNowhere();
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

#ifdef ZELVO_OCI_NEED_FORKS
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
// a library that starts a child of its own while it is tried, which keeps every descriptor of the trial (its pipe
// too) and outlives it unless it is ended; the child's number is written to forked.pid in the folder above the
// library's (the client's own folder stays as it was tried)
__attribute__((constructor)) static void ZelvoOciNeedFork() {
    if (!std::getenv("ZELVO_ORACLE_CLIENT_TRIAL")) return;
    Dl_info Self{};
    if (!dladdr(reinterpret_cast<void*>(&ZelvoOciNeedFork), &Self) || !Self.dli_fname) return;
    std::string Folder = Self.dli_fname;
    Folder.erase(Folder.rfind('/'));
    Folder.erase(Folder.rfind('/') + 1);
    const pid_t Child = fork();
    if (Child == 0) {
        sleep(60);
        _exit(0);
    }
    if (FILE* Pid = std::fopen((Folder + "forked.pid").c_str(), "we")) {
        std::fprintf(Pid, "%d", int(Child));
        std::fclose(Pid);
    }
}
#endif

#ifdef ZELVO_OCI_NEED_TELLS
#include <dirent.h>
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
extern char** environ;
// a library that writes, while it is tried, what the trial holds to trial.txt in the folder above its own: its
// environment ("env ..."), its open descriptors ("fd N") and its core-file limit ("core N")
__attribute__((constructor)) static void ZelvoOciNeedTell() {
    if (!std::getenv("ZELVO_ORACLE_CLIENT_TRIAL")) return;
    Dl_info Self{};
    if (!dladdr(reinterpret_cast<void*>(&ZelvoOciNeedTell), &Self) || !Self.dli_fname) return;
    std::string Path = Self.dli_fname;
    Path.erase(Path.rfind('/'));
    Path.erase(Path.rfind('/') + 1);
    FILE* Out = std::fopen((Path + "trial.txt").c_str(), "we");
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
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>
// a library that, while it is tried, is replaced by replacement.so from the folder above its own, as a copy over the
// client's folder that ends during the trial leaves it
__attribute__((constructor)) static void ZelvoOciNeedReplace() {
    if (!std::getenv("ZELVO_ORACLE_CLIENT_TRIAL")) return;
    Dl_info Self{};
    if (!dladdr(reinterpret_cast<void*>(&ZelvoOciNeedReplace), &Self) || !Self.dli_fname) return;
    std::string Above = Self.dli_fname;
    Above.erase(Above.rfind('/'));
    Above.erase(Above.rfind('/') + 1);
    std::rename((Above + "replacement.so").c_str(), Self.dli_fname);
}
#endif

#ifdef ZELVO_OCI_NEED_VERSION_UNBOUND
// the version the client asks for names a function no library gives: the loader stops at the first call
extern "C" int ZelvoOciNeedNowhereAtAll();
extern "C" __attribute__((visibility("default"))) int ZelvoOciDoubleNeedVersion() {
    return ZelvoOciNeedNowhereAtAll();
}
#else
extern "C" __attribute__((visibility("default"))) int ZelvoOciDoubleNeedVersion() {
    return ZELVO_OCI_NEED_VERSION;
}
#endif
