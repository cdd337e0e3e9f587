// A fresh, empty directory under the system's temporary folder that is the
// current directory while the object lives. The previous current directory
// is put back and the folder with everything the test made in it removed
// afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

namespace testing_support {

class TempDir {
public:
    TempDir() : m_previous(std::filesystem::current_path()) {
        const std::filesystem::path parent = std::filesystem::temp_directory_path();
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::filesystem::path candidate =
                parent / ("zarkel-test-" + std::to_string(random()) + std::to_string(attempt));
            if (std::filesystem::create_directory(candidate)) {
                m_path = std::filesystem::canonical(candidate);
                std::filesystem::current_path(m_path);
                return;
            }
        }
        throw std::runtime_error("no temporary directory could be made");
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::filesystem::path& path() const { return m_path; }
    std::string str() const { return m_path.string(); }

    // Makes the directory relative (parents too) inside this one.
    void makeDir(const std::string& relative) const {
        std::filesystem::create_directories(m_path / relative);
    }
    // Makes an empty file relative inside this one.
    void makeFile(const std::string& relative) const { std::ofstream(m_path / relative).put('x'); }

    // The names directly inside dir (this directory when empty), with a
    // trailing "/" on directories.
    std::set<std::string> entries(const std::string& dir = std::string()) const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path / dir)) {
            names.insert(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
        }
        return names;
    }

    // Every path inside this directory, relative, with a trailing "/" on
    // directories.
    std::set<std::string> tree() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path)) {
            names.insert(entry.path().lexically_relative(m_path).generic_string() +
                         (entry.is_directory() ? "/" : ""));
        }
        return names;
    }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

} // namespace testing_support
