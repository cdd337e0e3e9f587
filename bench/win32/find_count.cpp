// The folder-opening yardstick: counts the subfolders of a folder (without
// "." and "..") with FindFirstFileA and FindNextFileA and prints the count
// and the time that took in microseconds.
//   find_count FOLDER
#include <cstdio>
#include <cstring>
#include <string>
#include <windows.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: find_count FOLDER\n");
        return 2;
    }
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const std::string pattern = std::string(argv[1]) + "\\*";
    WIN32_FIND_DATAA entry;
    long count = 0;
    HANDLE find = FindFirstFileA(pattern.c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                std::strcmp(entry.cFileName, ".") != 0 && std::strcmp(entry.cFileName, "..") != 0) {
                ++count;
            }
        } while (FindNextFileA(find, &entry));
        FindClose(find);
    }
    QueryPerformanceCounter(&end);
    std::printf("%ld %.1f\n", count,
                double(end.QuadPart - start.QuadPart) * 1e6 / double(frequency.QuadPart));
    return 0;
}
