// A library the library-loading tests plant beside their program under the
// names of Windows' own: it has one function of its own, by which a test
// tells it from the system's library of that name.
extern "C" __declspec(dllexport) int zarkelPlanted() {
    return 1;
}
