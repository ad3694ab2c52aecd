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

extern "C" __attribute__((visibility("default"))) int ZelvoOciDoubleNeedVersion() {
    return ZELVO_OCI_NEED_VERSION;
}
