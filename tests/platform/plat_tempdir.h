// A fresh folder under the temporary folder, removed with its contents.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <stdlib.h>

// Holds an empty path when mkdtemp fails, so file() then returns just the name given.
struct plat_tempdir {
    std::filesystem::path path;
    plat_tempdir()
    {
        std::string t = (std::filesystem::temp_directory_path() / "plat-test-XXXXXX").string();
        // mkdtemp rewrites the six X characters of t in place and returns null on failure.
        if (mkdtemp(t.data())) path = t;
    }
    ~plat_tempdir()
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string &name) const { return (path / name).string(); }
};

inline std::string plat_read_all(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void plat_write_all(const std::string &path, const std::string &data) { std::ofstream(path, std::ios::binary) << data; }
