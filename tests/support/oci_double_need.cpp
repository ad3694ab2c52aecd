// A library the Oracle client double needs by its name alone, as a real client needs its libnnz and
// libclntshcore: it lies only in the double's folder, so the double loads only when that folder's libraries are
// opened first.
extern "C" __attribute__((visibility("default"))) int ZelvoOciDoubleNeedVersion() {
    return 19;
}
