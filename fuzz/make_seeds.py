#!/usr/bin/env python3
"""Writes the seed corpora: a recorded exchange with the console simulator
and frames built the way it answers and pushes (including what it never
sends), configuration texts, settings files, preset edits and FAT images made
by mkfs.fat and mcopy. Usage: make_seeds.py [RECORDER], RECORDER being
fuzz_record_sim (default: build-fuzz/fuzz/fuzz_record_sim). The files are
kept in fuzz/corpus/<target>/."""
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")


def crc16_modbus(data):
    crc = 0xFFFF
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def frame(cmd, payload=b""):
    head = bytes([0x80, len(payload) + 3, cmd]) + bytes(payload)
    return head + struct.pack(">H", crc16_modbus(head))


def pairs(*pv):
    return b"".join(struct.pack(">HH", i, v) for i, v in pv)


def put(target, name, data):
    d = os.path.join(CORPUS, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def identify(device_type, name):
    """An identify answer: device code 0xE001, the device type, revision 1."""
    return frame(0, b"\x00\xe0\x01" + bytes([device_type, 1]) + name)


# What the console sends: replies to each request and its own pushes.
CONSOLE = {
    # Device type 0x3B is "SELVAN20E", 0x27 "NEXOR32", 0x2D "VX32-KTR".
    "identify_24": identify(0x3B, b"SIM"),
    "identify_32": identify(0x27, b"SIM"),
    "identify_foreign": identify(0x2D, b"SIM"),
    "read_reply": frame(6, pairs((0, 0), (1, 1200), (2, 0x8080), (3007, 3), (3517, 0))),
    "read_reply_32": frame(6, pairs((4979, 2), (5213, 1), (5862, 7))),
    "read_reply_60": frame(6, pairs(*[(i, i * 3) for i in range(100, 160)])),
    "probe_answer": frame(6, pairs((0, 0))),
    "probe": bytes.fromhex("800506000013c5"),
    "set_ack": frame(3, pairs((56, 0x5AA5), (120, 7))),
    "change": frame(37, pairs((12, 1000), (3007, 2), (3190, 1))),
    "panel": frame(96, pairs((1, 5), (2, 512), (34, 0xFFFF), (0, 3))),
    "surface_ack": frame(99, pairs((66, 300), (104, 512))),
    "call_scene": frame(1, b"\x05"),
    "save_scene": frame(17, b"\x03"),
    "scene_name": frame(4, b"\x03SIMSCENE3"),
    "scene_name_set": frame(16, b"\x03"),
    "strip_name": frame(46, b"\x07SIMSTRIP7"),
    "strip_name_long": frame(46, b"\x3b" + b"N" * 40),
    "strip_name_set": frame(47, b"\x3f"),
    "wifi": frame(56, b"\x03home\x00office\x00guest\x00"),
    "config": frame(57, b"DEVNAME=unnamed\nFW_VER=1.2.3\nFW_BUILD=77\nLAYER=2\n"),
    "config_net": frame(57, b"ETH_DHCP=1\r\nETH_IP=192.168.1.20\r\nETH_NETMASK=255.255.255.0\r\n"),
    "config_lock": frame(57, b"SCENEKEYLOCK=ON\n"),
    "config_set": frame(58, b"CMD=CHGPWD\nPWD=1234\nRESULT=OK\n"),
    "config_set_reset": frame(58, b"CMD=RESET\nRESULT=OK\n"),
    "config_set_refused": frame(58, b"CMD=CHGPWD\nRESULT=FAIL\n"),
    "config_set_chglock": frame(58, b"CMD=CHGLOCK\nRESULT=FAIL\n"),
    "config_set_lock": frame(58, b"CMD=SCENEKEYLOCK\nSCENEKEYLOCK=OFF\nRESULT=OK\n"),
    "config_set_net": frame(58, b"ETH_IP=10.0.0.2\n"),
    "analyser": frame(70, bytes([0, 31]) + bytes(range(31))),
    "analyser_tail": frame(70, bytes([28, 5, 9, 9, 9, 9, 9])),
    "block_read": frame(90, bytes([1, 4]) + struct.pack(">HHHHH", 5860, 1, 2, 3, 4)),
    "block_write": frame(91, bytes([1, 60]) + struct.pack(">H", 0)),
    "commit": frame(92, b"\x01"),
    "stored_name": frame(93, b"\x01\x3bLINE"),
    "stored_name_set": frame(94, b"\x01\x05"),
    "string": frame(106, b"\x01" + b"S" * 40),
    "string_set": frame(107, b"\x01"),
    "media_status": frame(113, bytes(range(20))),
    "unknown": frame(200, b"\x01\x02"),
    "empty": frame(6),
}


def requests(flags=0, scene=0, area=0, start=0, count=0, index=0, more=0):
    return struct.pack(">BBBHBBB", flags, scene, area, start, count, index, more)


NO_REQUESTS = requests()
ALL_REQUESTS = requests(0xFF, 4, 1, 0, 60, 5, 0x1F)
# Requests the replies above answer.
STATE = {
    "call_scene": requests(4, scene=4),
    "save_scene": requests(8, scene=2),
    "block_read": requests(16, area=1, start=5860, count=4),
    "block_write": requests(128, area=1, start=0, count=60),
    "commit": requests(0, area=1, more=2),
    "stored_name": requests(32, area=1, index=59),
    "stored_name_set": requests(0, area=1, index=5, more=1),
    "string": requests(64, area=1),
    "string_set": requests(0, area=1, more=4),
    "read_reply": requests(0, more=8),
    "set_ack": requests(0, start=120, count=7, more=16),
    "probe": requests(2),
    "change": requests(1),
}


# The same for the exchange record_sim.cpp makes with the console simulator.
SIM_STATE = {
    "call_scene": requests(4, scene=2),
    "save_scene": requests(8, scene=1),
    "block_read": requests(16, area=1, start=0, count=60),
    "block_write": requests(128, area=1, start=0, count=2),
    "commit": requests(0, area=1, more=2),
    "stored_name": requests(32, area=1, index=5),
    "stored_name_set": requests(0, area=1, index=5, more=1),
    "string": requests(64, area=1),
    "string_set": requests(0, area=1, more=4),
    "read_reply": requests(0, more=8),
    "set_ack": requests(0, start=120, count=7, more=16),
    "change": requests(1),
}


def media_steps(data, scan):
    """Media status frames as fuzz_media steps: a scan flag, then per frame a
    control byte and bytes 3..14."""
    out = bytes([1 if scan else 0])
    for at in range(0, len(data) - 16, 17):
        f = data[at:at + 17]
        if f[:3] == b"\x80\x0f\x71":
            out += b"\x00" + f[3:15]
    return out


def sim_seeds(recorder):
    """Frames of a real exchange with the console simulator, as sim_<request>."""
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([recorder, work], check=True)
        walk = b""
        for name in sorted(os.listdir(work)):
            data = open(os.path.join(work, name), "rb").read()
            put("frame", "sim_" + name, data)
            for target in ("dispatch", "dispatch32"):
                put(target, "sim_" + name, SIM_STATE.get(name, NO_REQUESTS) + data)
            if name.startswith("media_"):
                # Answers to the scanner arrive while a scan runs.
                put("media", "sim_" + name, media_steps(data, name.startswith("media_enter")))
                walk += data
        put("media", "sim_media_all", media_steps(walk, True))


def frame_seeds():
    stream = b"".join(CONSOLE.values())
    for name, f in CONSOLE.items():
        put("frame", name, f)
    put("frame", "stream_all", stream)
    # The dispatch targets take the requests in flight first (see fuzz_dispatch.cpp).
    for target in ("dispatch", "dispatch32"):
        for name, f in CONSOLE.items():
            put(target, name, STATE.get(name, NO_REQUESTS) + f)
        put(target, "stream_all", ALL_REQUESTS + stream)
    # Noise, a false start claiming 255 bytes and a damaged check word before good frames.
    put("frame", "false_start", b"\x12\x34\x80\xff" + CONSOLE["read_reply"])
    bad = bytearray(CONSOLE["change"])
    bad[-1] ^= 1
    put("frame", "bad_check", bytes(bad) + CONSOLE["scene_name"])
    # The largest frame the engine's 256-byte buffer takes, then one byte more.
    put("frame", "largest", frame(57, b"A=" + b"x" * 249) + frame(57, b"A=" + b"x" * 250))


def kv_seeds():
    texts = {
        "reply": b"DEVNAME=unnamed\nFW_VER=1.2.3\nFW_BUILD=77\nLAYER=2\n",
        "crlf": b"ETH_DHCP=1\r\nETH_IP=192.168.1.20\r\nETH_NETMASK=255.255.255.0\r\n",
        "spaces": b"  CMD =  CHGPWD  \nRESULT= OK\n=\nnoeq\n\n",
        "query": b"DEVNAME=\nFW_VER=\nFW_BUILD=",
        "numbers": b"A=0xE001\nB=0x3B\nC= 10\nD=10 \nE=4294967296\n",
        "nul": b"KEY=va\x00lue\nK2\x00=x\n",
    }
    for name, t in texts.items():
        put("kv", name, t)


def ini_seeds():
    put("ini", "plain", b"[app]\nDEBUG=yes\nLANG=en\n")
    put("ini", "crlf", b"[app]\r\nLANG = zh-cn\r\nFILE_DIALOG=\"zenity\"\r\n[serial]\r\nCOM8=/dev/ttyUSB0\r\n")
    put("ini", "messy", b"; comment\n[ APP ]\n  lang=\n[app\nDEBUG\n[serial]\nCOM3=/dev/ttyS2\n[app]\nLANG='en'")


# Fixed times and volume serial: running again gives the same files.
REPRO = dict(os.environ, SOURCE_DATE_EPOCH="1700000000", MTOOLS_SKIP_CHECK="1", TZ="UTC")


def run(*cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, env=REPRO)


def trimmed(path):
    """The image without its zero tail: the fuzz target reads zeros there."""
    data = open(path, "rb").read()
    end = len(data.rstrip(b"\0"))
    return data[: (end + 511) // 512 * 512]


def fat_image(work, name, kib, fat, cluster, with_mbr, fats=2):
    """Few root entries and small files keep the image, and so each fuzz
    input, short."""
    img = os.path.join(work, name + ".vol")
    run("mkfs.fat", "-C", "-F", str(fat), "-s", str(cluster), "-S", "512", "-r", "32", "-f", str(fats), "-i", "1234ABCD",
        "-n", "RESDISK", img, str(kib))
    for d in ("RES", "RES/COMMON", "RES/MEDIA", "RES/ASSETS", "RES/ASSETS/ARROW", "FONT"):
        run("mmd", "-i", img, "::" + d)
    files = {
        "RES/COMMON/IMG_EDIT.PNG": b"\x89PNG\r\n\x1a\n" + bytes(300),
        "RES/COMMON/img_slider_normal.png": bytes(range(256)) * 3,
        "RES/MEDIA/png_icon_next_song.png": b"\x89PNG" * 300,
        "RES/png_pc_conn.png": b"x" * 10,
        "FONT/wqy_microhei_ui.ttf": b"\x00\x01\x00\x00" + bytes(1100),
        "RES/ASSETS/ARROW/img_arrow_down.png": b"",
    }
    for path, content in files.items():
        src = os.path.join(work, "src")
        with open(src, "wb") as f:
            f.write(content)
        os.utime(src, (1700000000, 1700000000))
        run("mcopy", "-m", "-i", img, src, "::" + path)
    vol = trimmed(img)
    if not with_mbr:
        return vol
    # Sector 0 a partition table with the volume at LBA 1, as on the resource disk.
    sectors = os.path.getsize(img) // 512
    mbr = bytearray(512)
    mbr[446:462] = bytes([0, 0, 2, 0, 1 if fat == 12 else 6, 7, 16, 39]) + struct.pack("<II", 1, sectors)
    mbr[510:512] = b"\x55\xaa"
    return bytes(mbr) + vol


def astral_name(image):
    """mtools writes no character outside the BMP, so the long name of
    RES/png_pc_conn.png gets one (a surrogate pair in place of "pn") by hand;
    the long-name check sum covers only the short name."""
    at = image.index("png_p".encode("utf-16-le"))
    return image[:at] + bytes([0x3C, 0xD8, 0xB5, 0xDF]) + image[at + 4:]


def fat_seeds():
    # mmd stamps directories with the current time: images once made are kept.
    seeds = {
        "fat12_plain": lambda w: fat_image(w, "a", 200, 12, 1, False, fats=1),
        "fat12_mbr": lambda w: fat_image(w, "b", 400, 12, 2, True),
        "fat16_mbr": lambda w: fat_image(w, "c", 2540, 16, 1, True, fats=1),
        "fat12_astral_name": lambda w: astral_name(fat_image(w, "d", 200, 12, 1, False, fats=1)),
    }
    with tempfile.TemporaryDirectory() as work:
        for name, make in seeds.items():
            if not os.path.exists(os.path.join(CORPUS, "fat", name)):
                put("fat", name, make(work))


def preset_seeds():
    """Mode byte 1: the build's own file with edits (none: the file is good).
    A block is 12288 bytes in 24-channel editions, 16384 in 32-channel ones."""
    for target, block in (("preset", 12288), ("preset32", 16384)):
        put(target, "good_file", b"\x01")
        put(target, "one_byte_changed", b"\x01" + bytes([0x10, 0x20, 0x00, 0x55]))
        put(target, "short_file", b"\x03" + struct.pack("<I", block * 3)[:3])
        put(target, "check_word_hit", b"\x01" + struct.pack("<I", block - 2)[:3] + b"\x00")
        put(target, "raw_block", b"\x00" + bytes(block))


def scene_file(code, type_text, words, num=3, name="Sound check", lines=None, data=None):
    """A scene file's text as the export writes it, before scrambling."""
    import json
    words = list(words)
    body = b"".join(struct.pack("<H", w) for w in words[:-1])
    words[-1] = crc16_modbus(body)
    if data is None:
        data = "".join("%04X%04X" % (i, w) for i, w in enumerate(words))
    device = code + type_text
    scene = {"num": num, "name": name, "text": lines if lines is not None else ["Ch %d" % (i + 1) for i in range(60)],
             "data": data}
    if isinstance(data, str):
        scene["magic"] = crc16_modbus(data.encode())
    else:
        scene["magic"] = 0
    root = {"code": code, "type": type_text, "magic": crc16_modbus(device.encode()), "scenes": [scene]}
    return json.dumps(root, separators=(",", ":"), ensure_ascii=False).encode()


def scene_seeds():
    """Scene files of a 24-channel ("SELVAN20E", 3518 words) and a 32-channel
    ("NEXOR32", 5863 words) console, good and damaged."""
    for target, type_text, count in (("scene", "0x3B", 3518), ("scene32", "0x27", 5863)):
        words = [(i * 37) & 0xFFFF for i in range(count)]
        good = scene_file("0xE001", type_text, words)
        put(target, "good_file", good)
        put(target, "zero_scene", scene_file("0xE001", type_text, [0] * count, num=12, name=""))
        put(target, "utf8_names", scene_file("0xE001", type_text, words, name="Probe \u00e9t\u00e9 " + "x" * 30,
                                             lines=["K\"ick"] + [5] * 70))
        put(target, "other_model", scene_file("0xE001", "0x2D" if type_text != "0x2D" else "0x3B", words))
        put(target, "few_records", scene_file("0xE001", type_text, words, data="0001FFFF%04X0000ABC" % (count - 1)))
        put(target, "data_number", scene_file("0xE001", type_text, words, data=5))
        put(target, "truncated", good[:len(good) // 2])
        put(target, "not_json", b"scene 3")


def discover_seeds():
    """Mode byte 0: a search answer; 1: a typed console address."""
    answers = {
        "answer": CONSOLE["identify_24"],
        "answer_unnamed": identify(0x3B, b"unnamed"),
        "answer_long_name": identify(0x3B, b"N" * 60),
        "answer_other_model": CONSOLE["identify_foreign"],
        "answer_short": frame(0, b"\x00\xe0\x01"),
    }
    for name, f in answers.items():
        put("discover", name, b"\x00" + f)
    for name, text in (("address", b"192.168.1.20"), ("address_range", b"256.1.1.1"),
                       ("address_five_parts", b"10.0.0.1.5"), ("address_zeros", b"010.000.1.1")):
        put("discover", name, b"\x01" + text)


def main():
    # The recorder is built with the fuzz targets (see CMakeLists.txt).
    recorder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build-fuzz", "fuzz", "fuzz_record_sim")
    if os.access(recorder, os.X_OK):
        sim_seeds(recorder)
    else:
        print("no simulator recorder at %s: simulator seeds left as they are" % recorder)
    frame_seeds()
    preset_seeds()
    scene_seeds()
    discover_seeds()
    kv_seeds()
    ini_seeds()
    fat_seeds()
    return 0


if __name__ == "__main__":
    sys.exit(main())
