// The runtime's GetThreadId, answered on Windows XP too (XpRuntime.h).
#include "win32/XpRuntime.h"

namespace zarkel {

namespace {

// ntdll's THREAD_BASIC_INFORMATION (information class 0), which XP has.
struct ThreadBasicInformation {
    LONG exitStatus;
    void* environmentBlock;
    HANDLE process;
    HANDLE thread;
    ULONG_PTR affinityMask;
    LONG priority;
    LONG basePriority;
};
constexpr int kThreadBasicInformation = 0;

using QueryInformationThread = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
using GetThreadIdFunction = DWORD(WINAPI*)(HANDLE);

// A function of a DLL every process has loaded, or null where it is missing.
template <typename Function> Function systemFunction(const char* dll, const char* name) {
    HMODULE module = GetModuleHandleA(dll);
    if (!module) {
        return nullptr;
    }
    // GetProcAddress hands every function back as the one type FARPROC.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

DWORD WINAPI runtimeGetThreadId(HANDLE thread) {
    return threadIdOf(thread);
}

} // namespace

DWORD threadIdOf(HANDLE thread) {
    if (const auto getThreadId =
            systemFunction<GetThreadIdFunction>("kernel32.dll", "GetThreadId")) {
        return getThreadId(thread);
    }
    return threadIdFromNtdll(thread);
}

DWORD threadIdFromNtdll(HANDLE thread) {
    const auto query =
        systemFunction<QueryInformationThread>("ntdll.dll", "NtQueryInformationThread");
    ThreadBasicInformation information = {};
    if (!query ||
        query(thread, kThreadBasicInformation, &information, sizeof information, nullptr) < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return DWORD(reinterpret_cast<ULONG_PTR>(information.thread));
}

} // namespace zarkel

// The import slot through which libgcc calls GetThreadId: defined here, it
// keeps the linker from taking kernel32's, which XP's loader cannot fill.
extern "C" {
extern DWORD(WINAPI* const zarkelRuntimeGetThreadId)(HANDLE) __asm__("__imp__GetThreadId@4");
DWORD(WINAPI* const zarkelRuntimeGetThreadId)(HANDLE) = zarkel::runtimeGetThreadId;
}
