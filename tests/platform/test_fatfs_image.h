// Disk images made by mkfs.fat and mtools, put in place of the resource disk
// for one test; the built image comes back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "diskio.h"
#include "ff.h"
#include "plat_tempdir.h"
#include "plat_file.h"
#include "resdisk.h"

// mkfs.fat and fsck.fat live in sbin, which a plain user's PATH may lack.
inline const std::string fat_env = "PATH=\"$PATH:/usr/sbin:/sbin\" MTOOLS_SKIP_CHECK=1 LC_ALL=C.UTF-8 ";

inline int fat_shell(const std::string &cmd)
{
    std::string full = fat_env + cmd + " >/dev/null 2>&1";
    return std::system(full.c_str());
}

inline std::string fat_quote(const std::string &s)
{
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Bytes that differ from file to file and from offset to offset.
inline std::string fat_pattern(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto &c : s) c = char(rng());
    return s;
}

// A whole file of the drive read through the file layer; "" when it cannot be read.
inline std::string fat_file(const std::string &path)
{
    size_t n = 0;
    uint8_t *data = plat_file_load(path.c_str(), &n);
    std::string s = data ? std::string(reinterpret_cast<char *>(data), n) : "";
    std::free(data);
    return s;
}

class fat_image_test : public ::testing::Test {
public:
    plat_tempdir tmp;
    std::string img = tmp.file("disk.img");
    std::vector<uint8_t> saved;
    int staged = 0;
    FATFS fs{};

    void SetUp() override
    {
        ASSERT_NE(resdisk_base(), nullptr);
        saved.assign(resdisk_base(), resdisk_base() + resdisk_size());
    }
    void TearDown() override
    {
        f_mount(nullptr, "0:", 0);
        std::memcpy(resdisk_base(), saved.data(), saved.size());
    }
    // A 2.5 MB volume without a partition table, e.g. "-F 12 -s 2".
    void format(const std::string &opts)
    {
        std::filesystem::remove(img);
        ASSERT_EQ(fat_shell("mkfs.fat -C " + opts + " " + fat_quote(img) + " 2560"), 0);
    }
    // Folders, made in this order by one mmd.
    void mkdir(std::initializer_list<std::string> paths)
    {
        std::string cmd = "mmd -i " + fat_quote(img);
        for (auto &p : paths) cmd += " ::" + fat_quote(p);
        ASSERT_EQ(fat_shell(cmd), 0);
    }
    // Files (name, contents) copied into the folder dir in this order by one mcopy.
    void put_in(const std::string &dir, const std::vector<std::pair<std::string, std::string>> &files)
    {
        std::filesystem::path stage = tmp.path / ("stage" + std::to_string(staged++));
        std::filesystem::create_directory(stage);
        std::string cmd = "mcopy -o -i " + fat_quote(img);
        for (auto &[name, data] : files) {
            plat_write_all((stage / name).string(), data);
            cmd += " " + fat_quote((stage / name).string());
        }
        ASSERT_EQ(fat_shell(cmd + " ::" + fat_quote(dir + "/")), 0);
    }
    void put(const std::string &dir, const std::string &name, const std::string &data) { put_in(dir, {{name, data}}); }
    void del(const std::string &path) { ASSERT_EQ(fat_shell("mdel -i " + fat_quote(img) + " ::" + fat_quote(path)), 0); }
    // The image file as the start of the drive (the rest blank), then mounted.
    void load()
    {
        std::string data = plat_read_all(img);
        ASSERT_FALSE(data.empty());
        ASSERT_LE(data.size(), resdisk_size());
        std::memset(resdisk_base(), 0, resdisk_size());
        std::memcpy(resdisk_base(), data.data(), data.size());
        ASSERT_EQ(f_mount(&fs, "0:", 1), FR_OK);
    }
    uint8_t *disk() { return resdisk_base(); }
    // The root directory entry whose 8.3 name is sfn ("NAME    EXT"); null when none.
    uint8_t *root_entry(const char *sfn)
    {
        uint8_t *b = disk();
        size_t reserved = b[14] | b[15] << 8, fats = b[16], fat_size = b[22] | b[23] << 8;
        size_t entries = b[17] | b[18] << 8;
        uint8_t *dir = b + (reserved + fats * fat_size) * 512;
        for (size_t i = 0; i < entries; i++)
            if (std::memcmp(dir + i * 32, sfn, 11) == 0) return dir + i * 32;
        return nullptr;
    }
    // Sets FAT12 entry cl in every FAT copy.
    void set_fat12(unsigned cl, unsigned value)
    {
        uint8_t *b = disk();
        size_t reserved = b[14] | b[15] << 8, fats = b[16], fat_size = b[22] | b[23] << 8;
        for (size_t k = 0; k < fats; k++) {
            uint8_t *p = b + (reserved + k * fat_size) * 512 + cl + cl / 2;
            if (cl & 1) {
                p[0] = uint8_t((p[0] & 0x0F) | (value & 0x0F) << 4);
                p[1] = uint8_t(value >> 4);
            } else {
                p[0] = uint8_t(value);
                p[1] = uint8_t((p[1] & 0xF0) | (value >> 8 & 0x0F));
            }
        }
    }
    // Next cluster after cl in the first FAT (FAT12 or FAT16 by cluster
    // count); an end or bad mark reads as 0xFFFF.
    unsigned fat_next(unsigned cl)
    {
        uint8_t *b = disk();
        size_t reserved = b[14] | b[15] << 8, fats = b[16], fat_size = b[22] | b[23] << 8;
        size_t entries = b[17] | b[18] << 8, total = b[19] | b[20] << 8;
        if (!total) total = b[32] | b[33] << 8 | b[34] << 16 | size_t(b[35]) << 24;
        size_t data = total - reserved - fats * fat_size - (entries * 32 + 511) / 512;
        uint8_t *fat = b + reserved * 512;
        if (data / b[13] >= 4085) return fat[2 * cl] | fat[2 * cl + 1] << 8;
        unsigned v = fat[cl + cl / 2] | fat[cl + cl / 2 + 1] << 8;
        v = cl & 1 ? v >> 4 : v & 0xFFF;
        return v >= 0xFF7 ? 0xFFFF : v;
    }
    // The clusters of the root directory entry sfn, in chain order.
    std::vector<unsigned> chain_of(const char *sfn)
    {
        std::vector<unsigned> out;
        uint8_t *e = root_entry(sfn);
        for (unsigned cl = e ? e[26] | e[27] << 8 : 0; cl >= 2 && cl < 0xFFF7 && out.size() < 100000; cl = fat_next(cl))
            out.push_back(cl);
        return out;
    }
    std::string read_whole(const char *path, FRESULT *res = nullptr)
    {
        FIL f;
        FRESULT r = f_open(&f, path, FA_READ);
        std::string out;
        if (r == FR_OK) {
            out.resize(f_size(&f));
            UINT br = 0;
            r = f_read(&f, out.data(), UINT(out.size()), &br);
            out.resize(br);
            f_close(&f);
        }
        if (res) *res = r;
        return out;
    }
};
