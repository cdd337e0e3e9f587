// The stack protector's guard for Zarkel.exe, drawn from the system's random
// number generator before the program's other start-up code runs.
//
// The run time's own set-up (libssp) draws it through the crypto provider
// (CryptAcquireContextA, CryptGenRandom, CryptReleaseContext), which loads
// and starts the whole provider only for these four bytes: a few
// milliseconds of every start-up. RtlGenRandom, the generator that provider
// reads, gives them directly. libssp keeps a guard it finds already set, and
// draws its own, as before, when this one could not be drawn.
#include <windows.h>
// After windows.h, whose types it uses.
#include <ntsecapi.h>

extern "C" void* __stack_chk_guard;

namespace {

// Priority 101: before every constructor of default priority, libssp's among
// them. It runs where libssp's set-up runs, with no protected function of
// the program on the stack, so no frame sees the guard change; it keeps no
// guarded frame of its own.
__attribute__((constructor(101), no_stack_protector)) void drawStackGuard() {
    if (!RtlGenRandom(&__stack_chk_guard, sizeof __stack_chk_guard))
        __stack_chk_guard = nullptr;
}

} // namespace
