#!/usr/bin/python3
"""Builds the resource disk image: the pictures rasterised from their SVG
sources, the UI font cut down to the scripts users write names in and the
characters the program's texts use, all laid out on a FAT disk of the given
size with one partition.

  build_disk.py disk --manifest M --svg-dir D --font F --font-name N
                --work W --source-dir APP --sectors S --out IMAGE
  build_disk.py picture SVG WIDTH HEIGHT PNG
  build_disk.py charset SOURCE...      (prints the code points found, one a line)
"""
import argparse
import hashlib
import os
import struct
import subprocess
import sys

SECTOR = 512
PART_START = 1
SECTORS_PER_CLUSTER = 2
CLUSTER = SECTOR * SECTORS_PER_CLUSTER
RESERVED = 1
FATS = 2
ROOT_ENTRIES = 512
ROOT_SECTORS = ROOT_ENTRIES * 32 // SECTOR
HEADS = 8
SECTORS_PER_TRACK = 16
# Fixed stamps keep the image the same from build to build.
STAMP_DATE = ((2024 - 1980) << 9) | (1 << 5) | 1
STAMP_TIME = 0
SERIAL = 0x55494449


# ---------------------------------------------------------------- characters

def literal_texts(src):
    """Yields the bytes of every string literal of a C++ source text."""
    i, n = 0, len(src)
    while i < n:
        c = src[i]
        if src.startswith('//', i):
            j = src.find('\n', i)
            i = n if j < 0 else j
        elif src.startswith('/*', i):
            j = src.find('*/', i + 2)
            i = n if j < 0 else j + 2
        elif c == '"' or c == "'":
            # The identifier before the quote: a literal prefix, or (for ')
            # the end of a number with digit separators.
            k = i
            while k > 0 and (src[k - 1].isalnum() or src[k - 1] == '_'):
                k -= 1
            prefix = src[k:i]
            if c == "'" and prefix not in ('', 'u8', 'u', 'U', 'L'):
                i += 1
                continue
            if c == '"' and prefix.endswith('R'):
                j = src.find('(', i + 1)
                if j < 0:
                    return
                delim = ')' + src[i + 1:j] + '"'
                end = src.find(delim, j + 1)
                end = n if end < 0 else end
                yield src[j + 1:end].encode('utf-8')
                i = end + len(delim)
                continue
            text, i = unescape(src, i + 1, c)
            if c == '"':
                yield text
        else:
            i += 1


def unescape(src, i, quote):
    """Reads a quoted literal body from i; returns its bytes and the index after it."""
    out = bytearray()
    n = len(src)
    while i < n and src[i] != quote and src[i] != '\n':
        c = src[i]
        if c != '\\':
            out += c.encode('utf-8')
            i += 1
            continue
        i += 1
        if i >= n:
            break
        e = src[i]
        if e == 'x':
            j = i + 1
            while j < n and src[j] in '0123456789abcdefABCDEF':
                j += 1
            if j > i + 1:
                out.append(int(src[i + 1:j], 16) & 0xFF)
            i = j
        elif e in '01234567':
            j = i
            while j < n and j < i + 3 and src[j] in '01234567':
                j += 1
            out.append(int(src[i:j], 8) & 0xFF)
            i = j
        elif e in 'uU':
            width = 4 if e == 'u' else 8
            digits = src[i + 1:i + 1 + width]
            try:
                out += chr(int(digits, 16)).encode('utf-8')
            except (ValueError, OverflowError):
                pass
            i += 1 + width
        else:
            out += {'n': b'\n', 't': b'\t', 'r': b'\r', '0': b'\0'}.get(e, e.encode('utf-8'))
            i += 1
    return bytes(out), i + 1


def program_sources(top):
    out = []
    for dirpath, _, names in os.walk(top):
        out += [os.path.join(dirpath, n) for n in names if n.endswith(('.cpp', '.h'))]
    return sorted(out)


# Names of strips, scenes, devices and files come from users: every character
# of these blocks that the font holds is kept, whatever the texts use.
NAME_BLOCKS = (
    (0x0020, 0x007E),  # ASCII
    (0x00A0, 0x024F),  # Latin-1 Supplement, Latin Extended-A and -B
    (0x0370, 0x03FF),  # Greek
    (0x0400, 0x04FF),  # Cyrillic
    (0x2000, 0x206F),  # General Punctuation
    (0x3000, 0x303F),  # CJK Symbols and Punctuation
    (0x4E00, 0x9FFF),  # CJK Unified Ideographs
    (0xFF00, 0xFFEF),  # Halfwidth and Fullwidth Forms
)


def name_charset():
    return {c for first, last in NAME_BLOCKS for c in range(first, last + 1)}


def source_charset(paths):
    """Printable ASCII and every non-ASCII character of the sources' literals,
    but for the private-use symbols, which the toolkit's symbol font draws."""
    chars = set(range(0x20, 0x7F))
    for path in paths:
        with open(path, encoding='utf-8', errors='replace') as f:
            src = f.read()
        for text in literal_texts(src):
            for ch in text.decode('utf-8', errors='ignore'):
                if ord(ch) >= 0x80 and not 0xE000 <= ord(ch) <= 0xF8FF:
                    chars.add(ord(ch))
    return chars


# ---------------------------------------------------------------- font and pictures

def subset_font(font_path, text_chars, out_path):
    """Keeps the name blocks and text_chars; the texts' characters must be there.
    Cutting the whole font takes a while, so the last cut is kept with a key of
    what made it and of the cut itself, and used again while both hold."""
    chars = sorted(name_charset() | text_chars)
    st = os.stat(font_path)
    with open(__file__, 'rb') as f:
        tool = f.read()
    made_of = '%s %d %d %s' % (font_path, st.st_size, st.st_mtime_ns, ' '.join('%X' % c for c in chars))
    key = hashlib.sha256(tool + made_of.encode('utf-8')).hexdigest()
    key_path = out_path + '.key'

    def cut_hash():
        with open(out_path, 'rb') as f:
            return hashlib.sha256(f.read()).hexdigest()
    if os.path.exists(out_path) and os.path.exists(key_path):
        with open(key_path, encoding='ascii') as f:
            if f.read() == key + ' ' + cut_hash():
                return
    from fontTools import subset
    from fontTools.ttLib import TTCollection, TTFont
    # The source's own time stamp keeps the cut the same from build to build.
    if font_path.lower().endswith(('.ttc', '.otc')):
        font = TTCollection(font_path, recalcTimestamp=False).fonts[0]
    else:
        font = TTFont(font_path, recalcTimestamp=False)
    cmap = font.getBestCmap()
    missing = sorted(c for c in text_chars if c not in cmap)
    if missing:
        print('build_disk: the font lacks ' + ' '.join('U+%04X' % c for c in missing), file=sys.stderr)
    options = subset.Options()
    options.hinting = False
    # FreeType's auto-hinter may read the layout tables: they stay.
    options.layout_features = ['*']
    options.notdef_outline = True
    options.drop_tables += ['FFTM']
    options.name_IDs = ['*']
    sub = subset.Subsetter(options)
    sub.populate(unicodes=[c for c in chars if c in cmap])
    sub.subset(font)
    font.save(out_path + '.tmp')
    os.replace(out_path + '.tmp', out_path)
    write_atomically(key_path, (key + ' ' + cut_hash()).encode('ascii'))


def rasterise(svg, width, height, png):
    subprocess.run(['rsvg-convert', '-w', str(width), '-h', str(height), '-f', 'png', '-o', png, svg],
                   check=True)
    with open(png, 'rb') as f:
        head = f.read(26)
    w, h = struct.unpack('>II', head[16:24])
    if (w, h) != (width, height) or head[24] != 8 or head[25] != 6:
        sys.exit('build_disk: %s is not an 8-bit RGBA picture of %dx%d' % (png, width, height))


# ---------------------------------------------------------------- FAT image

SFN_CHARS = set(b'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&\'()-@^_`{}~')


def plain_sfn(name):
    """The 11-byte entry name when name is an upper-case 8.3 name, else None."""
    base, dot, ext = name.partition('.')
    if '.' in ext or not 1 <= len(base) <= 8 or len(ext) > 3:
        return None
    raw = (base.ljust(8) + ext.ljust(3)).encode('ascii', errors='replace')
    if any(b not in SFN_CHARS for b in (base + ext).encode('ascii', errors='replace')):
        return None
    return raw


def short_alias(name, taken):
    """A unique 8.3 alias ("IMG_AR~1PNG") for a long name."""
    stem, _, ext = name.rpartition('.') if '.' in name[1:] else (name, '', '')
    def clean(s):
        out = ''
        for ch in s.upper():
            if ch in ' .':
                continue
            out += ch if ord(ch) < 0x80 and ord(ch) in SFN_CHARS else '_'
        return out
    base, ext = clean(stem), clean(ext)[:3]
    for k in range(1, 1000000):
        tail = '~%d' % k
        raw = (base[:8 - len(tail)] + tail).ljust(8) + ext.ljust(3)
        raw = raw.encode('ascii')
        if raw not in taken:
            return raw
    raise SystemExit('build_disk: no alias left for ' + name)


def sfn_checksum(raw):
    s = 0
    for b in raw:
        s = (((s & 1) << 7) + (s >> 1) + b) & 0xFF
    return s


def dir_entry(raw, attr, cluster, size):
    return struct.pack('<11sBBBHHHHHHHI', raw, attr, 0, 0, STAMP_TIME, STAMP_DATE, STAMP_DATE, 0,
                       STAMP_TIME, STAMP_DATE, cluster, size)


def lfn_entries(name, raw):
    data = name.encode('utf-16-le')
    units = [data[i] | data[i + 1] << 8 for i in range(0, len(data), 2)]
    if len(units) > 255:
        raise SystemExit('build_disk: name too long: ' + name)
    parts = (len(units) + 12) // 13
    if len(units) % 13:
        units += [0] + [0xFFFF] * (12 - len(units) % 13)
    s = sfn_checksum(raw)
    out = b''
    for ord_ in range(parts, 0, -1):
        u = units[(ord_ - 1) * 13:ord_ * 13]
        seq = ord_ | (0x40 if ord_ == parts else 0)
        out += (struct.pack('<B5HBBB6HH2H', seq, *u[0:5], 0x0F, 0, s, *u[5:11], 0, *u[11:13]))
    return out


class Node:
    def __init__(self, name, data=None):
        self.name = name
        self.data = data          # bytes for a file, None for a directory
        self.children = []
        self.cluster = 0

    def child_dir(self, name):
        for c in self.children:
            if c.data is None and c.name.upper() == name.upper():
                return c
        node = Node(name)
        self.children.append(node)
        return node


def fat12_geometry(disk_sectors):
    """(partition sectors, sectors per FAT, clusters) of a FAT12 volume filling
    the disk after its partition table."""
    part_sectors = disk_sectors - PART_START
    fat_sectors = 1
    while True:
        clusters = (part_sectors - RESERVED - FATS * fat_sectors - ROOT_SECTORS) // SECTORS_PER_CLUSTER
        need = ((clusters + 2) * 3 // 2 + SECTOR) // SECTOR
        if need <= fat_sectors:
            break
        fat_sectors = need
    if not 0 < clusters <= 4084:
        raise SystemExit('build_disk: %d sectors do not make a FAT12 volume' % disk_sectors)
    return part_sectors, fat_sectors, clusters


def chs(lba):
    """The partition table's cylinder-head-sector bytes of a sector."""
    cyl, rest = divmod(lba, HEADS * SECTORS_PER_TRACK)
    head, sector = divmod(rest, SECTORS_PER_TRACK)
    return bytes((head, sector + 1 | (cyl >> 8) << 6, cyl & 0xFF))


def build_image(files, disk_sectors):
    """files: list of (disk path, bytes) -> the disk image bytes."""
    part_sectors, fat_sectors, clusters = fat12_geometry(disk_sectors)
    root = Node('')
    for path, data in files:
        parts = path.split('/')
        d = root
        for p in parts[:-1]:
            d = d.child_dir(p)
        d.children.append(Node(parts[-1], data))

    fat = [0xFF8, 0xFFF] + [0] * clusters
    data_area = bytearray(clusters * CLUSTER)
    next_free = [2]

    def allocate(nbytes):
        count = max(1, (nbytes + CLUSTER - 1) // CLUSTER)
        first = next_free[0]
        if first - 2 + count > clusters:
            raise SystemExit('build_disk: the files do not fit the disk')
        for k in range(count):
            fat[first + k] = first + k + 1 if k + 1 < count else 0xFFF
        next_free[0] += count
        return first

    def put(cluster, payload):
        off = (cluster - 2) * CLUSTER
        data_area[off:off + len(payload)] = payload

    def entries_of(node, parent_cluster):
        out = b''
        taken = set()
        if node is not root:
            out += dir_entry(b'.          ', 0x10, node.cluster, 0)
            out += dir_entry(b'..         ', 0x10, parent_cluster, 0)
        for c in node.children:
            raw = plain_sfn(c.name)
            if raw is None or raw in taken:
                raw = short_alias(c.name, taken)
                out += lfn_entries(c.name, raw)
            taken.add(raw)
            attr = 0x10 if c.data is None else 0x20
            size = 0 if c.data is None else len(c.data)
            out += dir_entry(raw, attr, c.cluster, size)
        return out

    def layout(node, parent_cluster):
        # Directories first, so that each directory sits before its contents.
        if node is not root:
            size = len(entries_of(node, parent_cluster))
            node.cluster = allocate(size)
        for c in node.children:
            if c.data is not None:
                c.cluster = allocate(len(c.data)) if c.data else 0
                if c.data:
                    put(c.cluster, c.data)
        for c in node.children:
            if c.data is None:
                layout(c, node.cluster)
        if node is not root:
            put(node.cluster, entries_of(node, parent_cluster))

    layout(root, 0)
    root_dir = entries_of(root, 0)
    if len(root_dir) > ROOT_ENTRIES * 32:
        raise SystemExit('build_disk: too many root entries')

    fat_bytes = bytearray(fat_sectors * SECTOR)
    for i in range(0, len(fat), 2):
        a = fat[i]
        b = fat[i + 1] if i + 1 < len(fat) else 0
        fat_bytes[i * 3 // 2:i * 3 // 2 + 3] = bytes((a & 0xFF, (a >> 8) | ((b & 0xF) << 4), b >> 4))

    mbr = bytearray(SECTOR)
    mbr[446:462] = struct.pack('<B3sB3sII', 0x00, chs(PART_START), 0x01, chs(disk_sectors - 1),
                               PART_START, part_sectors)
    mbr[510:512] = b'\x55\xAA'

    boot = bytearray(SECTOR)
    boot[0:62] = struct.pack('<3s8sHBHBHHBHHHIIBBBI11s8s', b'\xEB\x3C\x90', b'MSDOS5.0', SECTOR,
                             SECTORS_PER_CLUSTER, RESERVED, FATS, ROOT_ENTRIES, part_sectors, 0xF8,
                             fat_sectors, SECTORS_PER_TRACK, HEADS, PART_START, 0, 0x80, 0, 0x29, SERIAL, b' ' * 11,
                             b'FAT12   ')
    boot[510:512] = b'\x55\xAA'

    root_area = bytearray(ROOT_SECTORS * SECTOR)
    root_area[:len(root_dir)] = root_dir
    image = mbr + boot + fat_bytes * FATS + root_area + data_area
    image += bytes(disk_sectors * SECTOR - len(image))
    assert len(image) == disk_sectors * SECTOR
    return bytes(image)


def read_manifest(path):
    """(disk path, width, height) of every picture line of the manifest."""
    out = []
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.split('#', 1)[0].split()
            if line:
                out.append((line[0], int(line[1]), int(line[2])))
    return out


def svg_of(svg_dir, disk_path):
    return os.path.join(svg_dir, os.path.splitext(os.path.basename(disk_path))[0].lower() + '.svg')


def write_atomically(path, data):
    tmp = path + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, path)


def main():
    ap = argparse.ArgumentParser()
    sub = ap.add_subparsers(dest='cmd', required=True)
    d = sub.add_parser('disk')
    d.add_argument('--manifest', required=True)
    d.add_argument('--svg-dir', required=True)
    d.add_argument('--font', required=True)
    d.add_argument('--font-name', required=True)
    d.add_argument('--work', required=True)
    d.add_argument('--out', required=True)
    d.add_argument('--source-dir', required=True)
    d.add_argument('--sectors', type=int, required=True)
    p = sub.add_parser('picture')
    p.add_argument('svg')
    p.add_argument('width', type=int)
    p.add_argument('height', type=int)
    p.add_argument('png')
    c = sub.add_parser('charset')
    c.add_argument('sources', nargs='*')
    a = ap.parse_args()

    if a.cmd == 'charset':
        for cp in sorted(source_charset(a.sources)):
            print('%04X' % cp)
        return
    if a.cmd == 'picture':
        rasterise(a.svg, a.width, a.height, a.png)
        return

    os.makedirs(a.work, exist_ok=True)
    files = []
    for disk_path, w, h in read_manifest(a.manifest):
        png = os.path.join(a.work, os.path.basename(disk_path).lower())
        rasterise(svg_of(a.svg_dir, disk_path), w, h, png)
        with open(png, 'rb') as f:
            files.append((disk_path, f.read()))
    font_out = os.path.join(a.work, a.font_name)
    subset_font(a.font, source_charset(program_sources(a.source_dir)), font_out)
    with open(font_out, 'rb') as f:
        files.append(('FONT/' + a.font_name, f.read()))
    write_atomically(a.out, build_image(files, a.sectors))


if __name__ == '__main__':
    main()
