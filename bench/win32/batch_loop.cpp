// The batch yardstick: the batch's loop in a program with no windows. In
// the current folder: a 1000 ms pause, then for each number an existence
// test of NAME<i>, CreateDirectoryA and an 8 ms pause; each pause dispatches
// the waiting messages until GetTickCount has moved on far enough. Prints
// the time from the start of the first pause to the end of the last in
// milliseconds.
//   batch_loop NAME FROM TO
#include <cstdio>
#include <cstdlib>
#include <string>
#include <windows.h>

namespace {

void delay(DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    } while (LONG(GetTickCount() - start) < LONG(ms));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: batch_loop NAME FROM TO\n");
        return 2;
    }
    const std::string name = argv[1];
    const long from = std::strtol(argv[2], nullptr, 10);
    const long to = std::strtol(argv[3], nullptr, 10);
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    delay(1000);
    for (long i = from; i <= to; ++i) {
        const std::string numbered = name + std::to_string(i);
        const DWORD attributes = GetFileAttributesA(numbered.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            std::fprintf(stderr, "%s exists\n", numbered.c_str());
            return 1;
        }
        if (!CreateDirectoryA(numbered.c_str(), nullptr)) {
            std::fprintf(stderr, "could not create %s\n", numbered.c_str());
            return 1;
        }
        delay(8);
    }
    QueryPerformanceCounter(&end);
    std::printf("%.1f\n", double(end.QuadPart - start.QuadPart) * 1e3 / double(frequency.QuadPart));
    return 0;
}
