// A fresh folder under the temporary folder, removed with its contents.
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct win_tempdir {
    std::filesystem::path path;
    win_tempdir()
    {
        auto base = std::filesystem::temp_directory_path();
        // Up to 1000 names built from the process id and the tick count plus i; create_directory
        // reports false when the name exists, so a taken name moves on to the next, and path stays
        // empty if every attempt fails.
        for (unsigned i = 0; i < 1000 && path.empty(); ++i) {
            auto p = base / ("plat-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount() + i));
            std::error_code ec;
            if (std::filesystem::create_directory(p, ec)) path = p;
        }
    }
    ~win_tempdir()
    {
        std::error_code ec;
        // Errors go into ec, so the destructor never throws.
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string &name) const { return (path / name).string(); }
};

inline std::string win_read_all(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void win_write(const std::string &path, const std::string &data)
{
    // The stream opens truncating, so old contents are replaced; failures are ignored.
    std::ofstream f(path, std::ios::binary);
    f << data;
}
