// Read-only FAT12/FAT16 reader. Every value read from the disk is checked
// before use: a damaged image gives an error code, never a wild read or a loop.
#include "ff.h"

#include <algorithm>
#include <iterator>
#include <cstring>

#include "diskio.h"

namespace {

// Sector number meaning that nothing is loaded in a window or a file buffer.
constexpr LBA_t kNoSector = ~LBA_t{0};
// Bound on entries searched in one directory, so no directory chain is walked without end.
constexpr DWORD kMaxDirEntries = 0x10000; // longest directory walked
constexpr BYTE kAttrLfn = 0x0F;
constexpr BYTE kAttrVolume = 0x08;
constexpr BYTE kDeleted = 0xE5;

// Only one volume is registered; f_mount replaces it, and objects opened on the old one then fail
// check_object.
FATFS *g_volume = nullptr; // the one drive, 0:
// Mount counter stamped into the FATFS and into every object opened on it; 0 is skipped on wrap so
// ids stay nonzero.
WORD g_last_mount_id = 0;

// Little-endian fields as stored on the disk.
DWORD rd16(const BYTE *p) { return DWORD(p[0]) | DWORD(p[1]) << 8; }
DWORD rd32(const BYTE *p) { return rd16(p) | rd16(p + 2) << 16; }

bool is_sep(char c) { return c == '/' || c == '\\'; }
// Upper-casing for name comparison covers ASCII letters only; any other byte, UTF-8 included, must
// match exactly.
char fold(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

// Consumes a leading "N:" drive prefix; only drive 0 exists.
FRESULT take_drive(const char **path)
{
    const char *p = *path;
    const char *colon = p;
    while (*colon && !is_sep(*colon) && *colon != ':') colon++;
    if (*colon != ':') return FR_OK;
    if (colon == p) return FR_INVALID_DRIVE;
    for (const char *q = p; q < colon; q++)
        if (*q != '0') return FR_INVALID_DRIVE;
    *path = colon + 1;
    return FR_OK;
}

// One-sector cache in fs->win; winsect is cleared before reading so a failed read never leaves old
// data labelled as the new sector.
FRESULT move_window(FATFS *fs, LBA_t sector)
{
    if (fs->winsect == sector) return FR_OK;
    fs->winsect = kNoSector;
    if (disk_read(fs->pdrv, fs->win, sector, 1) != RES_OK) return FR_DISK_ERR;
    fs->winsect = sector;
    return FR_OK;
}

// A boot sector this reader can use: 512-byte sectors and a plausible layout.
bool is_fat_boot_sector(const BYTE *b)
{
    // Needs the 0xAA55 signature, one of three accepted first bytes, FF_SECTOR_SIZE bytes per
    // sector, a power-of-two sectors-per-cluster, nonzero reserved sectors and one or two FATs.
    if (rd16(b + 510) != 0xAA55) return false;
    if (b[0] != 0xEB && b[0] != 0xE9 && b[0] != 0xE8) return false;
    BYTE csize = b[13];
    return rd16(b + 11) == FF_SECTOR_SIZE && csize && !(csize & (csize - 1)) && rd16(b + 14) != 0 && (b[16] == 1 || b[16] == 2);
}

FRESULT mount_volume(FATFS *fs)
{
    fs->fs_type = 0;
    fs->pdrv = 0;
    fs->winsect = kNoSector;
    if (disk_initialize(fs->pdrv) & STA_NOINIT) return FR_NOT_READY;
    DWORD disk_sectors = 0;
    // The disk's size bounds the partition start and the volume's total sectors below.
    if (disk_ioctl(fs->pdrv, GET_SECTOR_COUNT, &disk_sectors) != RES_OK) return FR_DISK_ERR;

    LBA_t base = 0;
    if (FRESULT r = move_window(fs, 0); r != FR_OK) return r;
    // Sector 0 is either the volume's own boot sector or a partition table; only the first entry
    // is tried, and it needs a nonzero type byte and a start inside the disk.
    if (!is_fat_boot_sector(fs->win)) {
        // A partition table: use the first entry.
        if (rd16(fs->win + 510) != 0xAA55 || fs->win[446 + 4] == 0) return FR_NO_FILESYSTEM;
        base = rd32(fs->win + 446 + 8);
        if (base == 0 || base >= disk_sectors) return FR_NO_FILESYSTEM;
        if (FRESULT r = move_window(fs, base); r != FR_OK) return r;
        if (!is_fat_boot_sector(fs->win)) return FR_NO_FILESYSTEM;
    }
    const BYTE *b = fs->win;
    DWORD csize = b[13], reserved = rd16(b + 14), n_fats = b[16], n_root = rd16(b + 17);
    DWORD total = rd16(b + 19) ? rd16(b + 19) : rd32(b + 32);
    DWORD fat_size = rd16(b + 22);
    // A zero FAT size or root count marks FAT32 or damage; the root count must fill whole sectors
    // of 16 entries of 32 bytes.
    if (fat_size == 0 || n_root == 0 || n_root % 16) return FR_NO_FILESYSTEM; // FAT32 or damaged
    // Sectors before the data area. Example: 1 reserved + 2 FATs of 9 + 224/16 = 14 root sectors
    // gives 33.
    DWORD sys = reserved + fat_size * n_fats + n_root / 16;
    if (total <= sys || total > disk_sectors - base) return FR_NO_FILESYSTEM;
    // Example: 2880 total sectors, csize 1: (2880 - 33) / 1 = 2847 clusters, so FAT12.
    DWORD clusters = (total - sys) / csize;
    BYTE type;
    DWORD fat_bytes;
    if (clusters == 0) return FR_NO_FILESYSTEM;
    // The cluster count alone decides the type: up to 4085 FAT12, up to 65525 FAT16, more is
    // refused.
    if (clusters <= 4085) {
        type = 1;
        // 1.5 bytes per entry, with entries 0 and 1 included and a byte for rounding: (2847 + 2) *
        // 3 / 2 + 1 = 4274, within 9 * 512 = 4608.
        fat_bytes = (clusters + 2) * 3 / 2 + 1;
    } else if (clusters <= 65525) {
        type = 2;
        fat_bytes = (clusters + 2) * 2;
    } else {
        return FR_NO_FILESYSTEM;
    }
    // Rejects a FAT too short to hold an entry for each cluster, so get_fat's offsets stay inside
    // the FAT.
    if (fat_bytes > fat_size * FF_SECTOR_SIZE) return FR_NO_FILESYSTEM;

    fs->csize = BYTE(csize);
    fs->n_fats = BYTE(n_fats);
    fs->n_rootdir = WORD(n_root);
    // Valid clusters are 2 to n_fatent - 1.
    fs->n_fatent = clusters + 2;
    fs->fsize = fat_size;
    fs->volbase = base;
    fs->fatbase = base + reserved;
    fs->dirbase = fs->fatbase + fat_size * n_fats;
    fs->database = fs->dirbase + n_root / 16;
    // A new id on every mount invalidates files and directories opened before it.
    if (++g_last_mount_id == 0) g_last_mount_id = 1;
    fs->id = g_last_mount_id;
    fs->fs_type = type;
    return FR_OK;
}

// The volume a path names, mounted on first use; advances past the drive prefix.
FRESULT find_volume(const char **path, FATFS **out)
{
    if (!*path) return FR_INVALID_NAME;
    if (FRESULT r = take_drive(path); r != FR_OK) return r;
    FATFS *fs = g_volume;
    if (!fs) return FR_NOT_ENABLED;
    // A disk that reports itself not initialised drops the mount so that it is redone here.
    if (fs->fs_type && (disk_status(fs->pdrv) & STA_NOINIT)) fs->fs_type = 0;
    if (!fs->fs_type) {
        if (FRESULT r = mount_volume(fs); r != FR_OK) return r;
    }
    *out = fs;
    return FR_OK;
}

FRESULT check_object(const FF_OBJ *obj)
{
    // An object works only on the registered volume, while mounted, with that mount's id and with
    // the disk still ready.
    if (!obj || !obj->fs || obj->fs != g_volume || !obj->fs->fs_type || obj->id != obj->fs->id ||
        (disk_status(obj->fs->pdrv) & STA_NOINIT))
        return FR_INVALID_OBJECT;
    return FR_OK;
}

bool valid_cluster(const FATFS *fs, DWORD cl) { return cl >= 2 && cl < fs->n_fatent; }

// The FAT entry of cluster cl; false on a disk error.
bool get_fat(FATFS *fs, DWORD cl, DWORD *next)
{
    if (fs->fs_type == 1) {
        // FAT12 entries are 12 bits at byte offset cl * 1.5; the two bytes may lie in different
        // sectors, hence two window moves. Example: cluster 3 reads bytes 4 and 5 and, being odd,
        // keeps v >> 4.
        DWORD off = cl + cl / 2;
        if (move_window(fs, fs->fatbase + off / FF_SECTOR_SIZE) != FR_OK) return false;
        DWORD v = fs->win[off % FF_SECTOR_SIZE];
        off++;
        if (move_window(fs, fs->fatbase + off / FF_SECTOR_SIZE) != FR_OK) return false;
        v |= DWORD(fs->win[off % FF_SECTOR_SIZE]) << 8;
        *next = (cl & 1) ? v >> 4 : v & 0xFFF;
        return true;
    }
    // FAT16 entries are 2 bytes at cl * 2, so they never straddle a sector.
    DWORD off = cl * 2;
    if (move_window(fs, fs->fatbase + off / FF_SECTOR_SIZE) != FR_OK) return false;
    *next = rd16(fs->win + off % FF_SECTOR_SIZE);
    return true;
}

// Values from 0xFF8 (FAT12) or 0xFFF8 (FAT16) upward end a chain.
bool is_end_of_chain(const FATFS *fs, DWORD v) { return v >= (fs->fs_type == 1 ? 0xFF8u : 0xFFF8u); }

// Cluster number n of the object's chain. FR_NO_FILE when the chain ends
// before it, FR_INT_ERR when the chain is broken.
FRESULT chain_at(FF_OBJ *obj, DWORD n, DWORD *out)
{
    FATFS *fs = obj->fs;
    DWORD cl = obj->sclust, i = 0;
    // cl_cache holds the last cluster found and its index, so sequential reads go on from there;
    // an index before it restarts from sclust.
    if (obj->cl_cache && obj->cl_index <= n) {
        cl = obj->cl_cache;
        i = obj->cl_index;
    }
    // Bounds the walk: with n below n_fatent, a looping chain stops after fewer than n_fatent
    // steps.
    if (n >= fs->n_fatent) return FR_INT_ERR; // longer than the volume: a loop
    while (i < n) {
        DWORD next;
        if (!get_fat(fs, cl, &next)) return FR_DISK_ERR;
        if (is_end_of_chain(fs, next)) return FR_NO_FILE;
        // Free, reserved or out-of-range values inside a chain count as a broken chain and are
        // never followed.
        if (!valid_cluster(fs, next)) return FR_INT_ERR;
        cl = next;
        i++;
    }
    obj->cl_cache = cl;
    obj->cl_index = i;
    *out = cl;
    return FR_OK;
}

// Data clusters are numbered from 2, so cluster 2 starts at database.
LBA_t cluster_sector(const FATFS *fs, DWORD cl) { return fs->database + (cl - 2) * fs->csize; }

// The 32-byte entry number index of a directory; FR_NO_FILE past its end.
FRESULT dir_entry(DIR *dp, DWORD index, const BYTE **ent)
{
    FATFS *fs = dp->obj.fs;
    LBA_t sector;
    if (index >= kMaxDirEntries) return FR_NO_FILE;
    // The root (sclust 0) is the fixed area after the FATs with n_rootdir entries; a subdirectory
    // is a cluster chain of csize * 16 entries per cluster.
    if (dp->obj.sclust == 0) {
        if (index >= fs->n_rootdir) return FR_NO_FILE;
        sector = fs->dirbase + index / 16;
    } else {
        DWORD per_cluster = DWORD(fs->csize) * 16, cl;
        if (FRESULT r = chain_at(&dp->obj, index / per_cluster, &cl); r != FR_OK) return r;
        // Example: csize 4 and index 70 give 64 per cluster, so cluster 1 of the chain, entry 6,
        // its first sector.
        sector = cluster_sector(fs, cl) + index % per_cluster / 16;
    }
    if (FRESULT r = move_window(fs, sector); r != FR_OK) return r;
    *ent = fs->win + index % 16 * 32;
    return FR_OK;
}

// One directory item with its long name put together.
struct dir_item_t {
    BYTE sfn[11];
    BYTE attr;
    BYTE ntres;
    DWORD clust;
    DWORD size;
    WORD date, time;
    bool has_lfn;
    WORD lfn[FF_MAX_LFN + 1];
};

BYTE sfn_checksum(const BYTE *sfn)
{
    BYTE sum = 0;
    // Rotate right and add over the 11 short-name bytes; each long-name part stores this sum,
    // which ties the parts to their short entry.
    for (int i = 0; i < 11; i++) sum = BYTE(((sum & 1) << 7) + (sum >> 1) + sfn[i]);
    return sum;
}

// Reads the next item at dp->index, skipping deleted, label and dot entries.
FRESULT dir_next_item(DIR *dp, dir_item_t *it)
{
    // Byte offsets of the 13 UTF-16 units within a long-name entry.
    static constexpr BYTE kLfnChars[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
    int expect = 0; // next long-name part expected; 0 = none pending
    BYTE sum = 0;
    for (;;) {
        const BYTE *e;
        if (FRESULT r = dir_entry(dp, dp->index, &e); r != FR_OK) return r;
        // index is not advanced at the end marker, so later calls keep returning FR_NO_FILE.
        if (e[0] == 0) return FR_NO_FILE; // end marker: stay here
        dp->index++;
        BYTE attr = e[11];
        if (e[0] == kDeleted) {
            expect = 0;
            continue;
        }
        if ((attr & 0x3F) == kAttrLfn) {
            int ord = e[0] & 0x3F;
            // Parts are stored last part first; the first stored part is flagged 0x40 and carries
            // the highest ordinal. A name longer than the buffer is ignored, and the first part's
            // checksum is kept to compare with the rest.
            if (e[0] & 0x40) {
                expect = (ord >= 1 && ord * 13 <= int(FF_MAX_LFN) + 12) ? ord : 0;
                sum = e[13];
                if (expect) std::fill(std::begin(it->lfn), std::end(it->lfn), 0);
            }
            // A part out of order or with another checksum drops the pending name; the short entry
            // then comes back without a long name.
            if (!expect || ord != expect || e[13] != sum) {
                expect = 0;
                continue;
            }
            for (int k = 0; k < 13; k++) {
                int pos = (ord - 1) * 13 + k;
                // Units beyond FF_MAX_LFN are dropped; the buffer was zeroed, so the name stays
                // terminated.
                if (pos < int(FF_MAX_LFN)) it->lfn[pos] = WORD(rd16(e + kLfnChars[k]));
            }
            expect = ord - 1 ? ord - 1 : -1; // -1: complete, the short entry follows
            continue;
        }
        // Volume labels and dot entries are skipped, so follow_path can never step into them.
        if ((attr & kAttrVolume) || e[0] == '.') {
            expect = 0;
            continue;
        }
        std::memcpy(it->sfn, e, 11);
        // 0x05 as the first byte stands for a real 0xE5 first character, since 0xE5 there marks a
        // deleted entry.
        if (it->sfn[0] == 0x05) it->sfn[0] = kDeleted;
        it->attr = attr;
        it->ntres = e[12];
        it->clust = rd16(e + 26);
        it->size = rd32(e + 28);
        it->time = WORD(rd16(e + 22));
        it->date = WORD(rd16(e + 24));
        // The long name counts only when every part down to ordinal 1 arrived (expect -1) and its
        // checksum matches this short entry.
        it->has_lfn = expect == -1 && sfn_checksum(e) == sum && it->lfn[0] != 0;
        return FR_OK;
    }
}

// "NAME.EXT"; with lower set, the parts the entry marks as lower case.
size_t sfn_text(const dir_item_t &it, char *out, bool lower)
{
    // Padding spaces are skipped and the dot comes only before a non-blank extension: "README
    // TXT" gives "README.TXT". ntres bit 0x08 lowers the base name, 0x10 the extension.
    size_t n = 0;
    for (int i = 0; i < 11; i++) {
        char c = char(it.sfn[i]);
        if (c == ' ') continue;
        if (i == 8) out[n++] = '.';
        bool low = lower && (it.ntres & (i < 8 ? 0x08 : 0x10));
        out[n++] = (low && c >= 'A' && c <= 'Z') ? char(c + 32) : c;
    }
    out[n] = 0;
    return n;
}

// UTF-16 long name to UTF-8; unpaired surrogates become '?'.
size_t lfn_text(const WORD *lfn, char *out)
{
    size_t n = 0;
    // Stops at a 0 unit or 0xFFFF padding; each unit gives at most 3 bytes, and a surrogate pair 4
    // for two units.
    for (size_t i = 0; i < FF_MAX_LFN && lfn[i] && lfn[i] != 0xFFFF; i++) {
        DWORD c = lfn[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < FF_MAX_LFN && lfn[i + 1] >= 0xDC00 && lfn[i + 1] < 0xE000) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as 4
            // bytes.
            c = 0x10000 + ((c - 0xD800) << 10) + (lfn[++i] - 0xDC00);
        } else if (c >= 0xD800 && c < 0xE000) {
            c = '?';
        }
        if (c < 0x80) {
            out[n++] = char(c);
        } else if (c < 0x800) {
            out[n++] = char(0xC0 | c >> 6);
            out[n++] = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out[n++] = char(0xE0 | c >> 12);
            out[n++] = char(0x80 | (c >> 6 & 0x3F));
            out[n++] = char(0x80 | (c & 0x3F));
        } else {
            out[n++] = char(0xF0 | c >> 18);
            out[n++] = char(0x80 | (c >> 12 & 0x3F));
            out[n++] = char(0x80 | (c >> 6 & 0x3F));
            out[n++] = char(0x80 | (c & 0x3F));
        }
    }
    out[n] = 0;
    return n;
}

bool same_name(const char *a, size_t alen, const char *b)
{
    size_t blen = std::strlen(b);
    // Names of different lengths never match.
    if (alen != blen) return false;
    for (size_t i = 0; i < alen; i++)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

bool item_matches(const dir_item_t &it, const char *name, size_t len)
{
    char text[FF_MAX_LFN * 4 + 1];
    // A path part may match either the long name or the 8.3 name.
    if (it.has_lfn) {
        lfn_text(it.lfn, text);
        if (same_name(name, len, text)) return true;
    }
    sfn_text(it, text, false);
    return same_name(name, len, text);
}

// Looks path up from the root. *root is set when path names the root itself.
FRESULT follow_path(FATFS *fs, const char *path, dir_item_t *it, bool *root)
{
    // d starts at the root (sclust 0) and moves into each subdirectory in turn; index and cl_cache
    // are reset for each level because the cache belongs to the previous directory's chain.
    DIR d{};
    d.obj.fs = fs;
    d.obj.id = fs->id;
    while (is_sep(*path)) path++;
    *root = *path == 0;
    while (*path) {
        const char *end = path;
        while (*end && !is_sep(*end)) end++;
        size_t len = size_t(end - path);
        // Dot parts are refused because dir_next_item skips those entries; a part longer than any
        // name could be cannot match.
        if (len > FF_MAX_LFN * 3 || (len == 1 && path[0] == '.') || (len == 2 && path[0] == '.' && path[1] == '.'))
            return FR_INVALID_NAME;
        while (is_sep(*end)) end++;
        bool last = *end == 0;
        d.index = 0;
        d.obj.cl_cache = 0;
        for (;;) {
            FRESULT r = dir_next_item(&d, it);
            // A missing last part gives FR_NO_FILE, a missing earlier part FR_NO_PATH.
            if (r == FR_NO_FILE) return last ? FR_NO_FILE : FR_NO_PATH;
            if (r != FR_OK) return r;
            if (item_matches(*it, path, len)) break;
        }
        if (last) return FR_OK;
        if (!(it->attr & AM_DIR)) return FR_NO_PATH;
        if (!valid_cluster(fs, it->clust)) return FR_INT_ERR;
        d.obj.sclust = it->clust;
        path = end;
    }
    return FR_OK;
}

void fill_info(const dir_item_t &it, FILINFO *fno)
{
    // Directories report size 0 whatever their entry holds.
    fno->fsize = (it.attr & AM_DIR) ? 0 : it.size;
    fno->fdate = it.date;
    fno->ftime = it.time;
    fno->fattrib = it.attr & 0x3F;
    // altname gets the 8.3 form as stored; fname gets the long name or, without one, the 8.3 form
    // with its lower-case flags applied.
    sfn_text(it, fno->altname, false);
    if (it.has_lfn)
        lfn_text(it.lfn, fno->fname);
    else
        sfn_text(it, fno->fname, true);
}

void init_object(FF_OBJ *obj, FATFS *fs, DWORD sclust, FSIZE_t size)
{
    obj->fs = fs;
    obj->id = fs->id;
    obj->sclust = sclust;
    obj->objsize = size;
    obj->cl_index = 0;
    obj->cl_cache = 0;
}

} // namespace

FRESULT f_mount(FATFS *fs, const TCHAR *path, BYTE opt)
{
    const char *p = path ? path : "";
    if (FRESULT r = take_drive(&p); r != FR_OK) return r;
    // The old volume is unmarked so objects opened on it fail check_object; a null fs only
    // unregisters.
    if (g_volume) g_volume->fs_type = 0;
    g_volume = fs;
    if (!fs) return FR_OK;
    fs->fs_type = 0;
    // With opt 1 the volume is mounted now and its result returned; otherwise find_volume mounts
    // it on first use.
    return opt == 1 ? mount_volume(fs) : FR_OK;
}

FRESULT f_chdrive(const TCHAR *path)
{
    const char *p = path ? path : "";
    return take_drive(&p);
}

FRESULT f_open(FIL *fp, const TCHAR *path, BYTE mode)
{
    if (!fp) return FR_INVALID_OBJECT;
    fp->obj.fs = nullptr;
    FATFS *fs;
    if (FRESULT r = find_volume(&path, &fs); r != FR_OK) return r;
    // Any write or create mode is refused: the disk is only read.
    if (mode & (FA_WRITE | FA_CREATE_NEW | FA_CREATE_ALWAYS)) return FR_WRITE_PROTECTED;
    dir_item_t it;
    bool root;
    if (FRESULT r = follow_path(fs, path, &it, &root); r != FR_OK) return r;
    if (root) return FR_INVALID_NAME;
    if (it.attr & AM_DIR) return FR_NO_FILE;
    DWORD cluster_bytes = DWORD(fs->csize) * FF_SECTOR_SIZE;
    // A non-empty file needs a valid start cluster and no more clusters than the volume has.
    // Example: 1 MiB with 2048-byte clusters needs chain index 511, so n_fatent - 2 must exceed
    // 511. An empty file may have cluster 0.
    if (it.size && (!valid_cluster(fs, it.clust) || (it.size - 1) / cluster_bytes >= fs->n_fatent - 2)) return FR_INT_ERR;
    init_object(&fp->obj, fs, it.clust, it.size);
    fp->flag = FA_READ;
    fp->fptr = 0;
    fp->bufsect = kNoSector;
    return FR_OK;
}

FRESULT f_close(FIL *fp)
{
    if (FRESULT r = check_object(fp ? &fp->obj : nullptr); r != FR_OK) return r;
    fp->obj.fs = nullptr;
    return FR_OK;
}

FRESULT f_read(FIL *fp, void *buff, UINT btr, UINT *br)
{
    if (br) *br = 0;
    if (FRESULT r = check_object(fp ? &fp->obj : nullptr); r != FR_OK) return r;
    if (!buff || !br) return FR_INVALID_PARAMETER;
    FATFS *fs = fp->obj.fs;
    BYTE *out = static_cast<BYTE *>(buff);
    DWORD cluster_bytes = DWORD(fs->csize) * FF_SECTOR_SIZE;
    // btr is cut to the bytes left, so reads stop at the file's end.
    btr = UINT(std::min<FSIZE_t>(btr, fp->obj.objsize - fp->fptr));
    while (btr) {
        DWORD cl;
        // A chain that ends before the size says it should marks a damaged file, so FR_NO_FILE
        // becomes FR_INT_ERR.
        if (FRESULT r = chain_at(&fp->obj, fp->fptr / cluster_bytes, &cl); r != FR_OK) return r == FR_NO_FILE ? FR_INT_ERR : r;
        DWORD in_cluster = fp->fptr % cluster_bytes;
        LBA_t sector = cluster_sector(fs, cl) + in_cluster / FF_SECTOR_SIZE;
        UINT off = fp->fptr % FF_SECTOR_SIZE, n;
        // Whole sectors, as many as remain in this cluster, go straight to the caller; partial
        // sectors go through fp->buf, which keeps the last sector for the next small read.
        if (off == 0 && btr >= FF_SECTOR_SIZE) {
            // Whole sectors go straight to the caller.
            UINT count = std::min<UINT>(btr / FF_SECTOR_SIZE, fs->csize - in_cluster / FF_SECTOR_SIZE);
            if (disk_read(fs->pdrv, out, sector, count) != RES_OK) return FR_DISK_ERR;
            n = count * FF_SECTOR_SIZE;
        } else {
            if (fp->bufsect != sector) {
                // As in move_window, a failed read never leaves fp->buf labelled as the new
                // sector.
                fp->bufsect = kNoSector;
                if (disk_read(fs->pdrv, fp->buf, sector, 1) != RES_OK) return FR_DISK_ERR;
                fp->bufsect = sector;
            }
            n = std::min<UINT>(FF_SECTOR_SIZE - off, btr);
            std::memcpy(out, fp->buf + off, n);
        }
        out += n;
        btr -= n;
        fp->fptr += n;
        *br += n;
    }
    return FR_OK;
}

FRESULT f_lseek(FIL *fp, FSIZE_t ofs)
{
    if (FRESULT r = check_object(fp ? &fp->obj : nullptr); r != FR_OK) return r;
    // The cluster for the new offset is found on the next read through chain_at.
    fp->fptr = std::min(ofs, fp->obj.objsize); // a read-only file cannot grow
    return FR_OK;
}

FRESULT f_opendir(DIR *dp, const TCHAR *path)
{
    if (!dp) return FR_INVALID_OBJECT;
    dp->obj.fs = nullptr;
    FATFS *fs;
    if (FRESULT r = find_volume(&path, &fs); r != FR_OK) return r;
    dir_item_t it;
    bool root;
    // For a directory, a missing final part also reports FR_NO_PATH.
    if (FRESULT r = follow_path(fs, path, &it, &root); r != FR_OK) return r == FR_NO_FILE ? FR_NO_PATH : r;
    DWORD sclust = 0;
    if (!root) {
        if (!(it.attr & AM_DIR)) return FR_NO_PATH;
        if (!valid_cluster(fs, it.clust)) return FR_INT_ERR;
        sclust = it.clust;
    }
    // sclust 0 marks the root for dir_entry.
    init_object(&dp->obj, fs, sclust, 0);
    dp->index = 0;
    return FR_OK;
}

FRESULT f_closedir(DIR *dp)
{
    if (FRESULT r = check_object(dp ? &dp->obj : nullptr); r != FR_OK) return r;
    dp->obj.fs = nullptr;
    return FR_OK;
}

FRESULT f_readdir(DIR *dp, FILINFO *fno)
{
    if (FRESULT r = check_object(dp ? &dp->obj : nullptr); r != FR_OK) return r;
    // A null fno rewinds to the first entry.
    if (!fno) {
        dp->index = 0;
        return FR_OK;
    }
    dir_item_t it;
    FRESULT r = dir_next_item(dp, &it);
    // The end of the directory is success with empty names.
    if (r == FR_NO_FILE) {
        fno->fname[0] = 0;
        fno->altname[0] = 0;
        return FR_OK;
    }
    if (r != FR_OK) return r;
    fill_info(it, fno);
    return FR_OK;
}

FRESULT f_stat(const TCHAR *path, FILINFO *fno)
{
    FATFS *fs;
    if (FRESULT r = find_volume(&path, &fs); r != FR_OK) return r;
    dir_item_t it;
    bool root;
    if (FRESULT r = follow_path(fs, path, &it, &root); r != FR_OK) return r;
    // The root has no entry of its own to describe.
    if (root) return FR_INVALID_NAME;
    if (fno) fill_info(it, fno);
    return FR_OK;
}
