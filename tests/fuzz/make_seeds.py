#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets, one folder per target.

The seeds come from the fixture generators of the unit tests (tests/fixtures/
archives.py, plists.py, ios_images.py) and from the stand-in app writer
(tools/make_standin_app.py), plus a few small hand-made files for formats those
do not cover. Inputs above a target's size cap are left out: libFuzzer's
longest input follows the longest seed, and big seeds slow every run down.

Usage: make_seeds.py OUTPUT_DIR
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import make_standin_app as standin  # noqa: E402
sys.path.insert(0, os.path.join(ROOT, "tests", "fixtures"))
import hostile  # noqa: E402

CAPS = {"zip": 24 << 10, "inflate": 8 << 10, "plist": 16 << 10, "macho": 170 << 10,
        "config": 8 << 10, "caf": 16 << 10, "image": 16 << 10, "save": 1 << 10, "savejson": 48 << 10,
        "gamesave": 1 << 10}


class Corpus:
    def __init__(self, out):
        self.out = out
        self.counts = {name: 0 for name in CAPS}

    def add(self, target, name, data):
        if len(data) > CAPS[target]:
            return
        folder = os.path.join(self.out, target)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        self.counts[target] += 1

    def add_files(self, target, folder, skip=()):
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if os.path.isfile(path) and not name.endswith(skip) and name != "stamp":
                with open(path, "rb") as f:
                    self.add(target, name, f.read())


def run_generator(script, out):
    subprocess.run([sys.executable, os.path.join(ROOT, "tests", "fixtures", script), out], check=True)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def small_ipa():
    """A stand-in .ipa cut down to a handful of small members, stored and deflated."""
    opts = standin.parse_args([])
    entries = [
        ("Info.plist", standin.info_plist(opts), False),
        ("PkgInfo", b"APPL????", False),
        ("hane.png", standin.png_bytes("hane.png", 16, 16, False, 1), True),
        ("newlife_waku.png", standin.png_bytes("newlife_waku.png", 16, 16, True, 1), True),
        ("oa_SE_text2.caf", standin.caf_bytes("oa_SE_text2.caf", 1, 22050, 0.02, 1, True), False),
    ]
    return standin.ipa_bytes("orvanta", entries, [], [])


def inflate_seed(expected, stream):
    return struct.pack("<I", expected) + stream


def caf(desc=None, data=None, data_size=None, extra=b""):
    out = b"caff" + struct.pack(">HH", 1, 0)
    if desc is not None:
        out += b"desc" + struct.pack(">q", len(desc)) + desc
    out += extra
    if data is not None:
        out += b"data" + struct.pack(">q", len(data) + 4 if data_size is None else data_size)
        out += struct.pack(">I", 0) + data
    return out


def lpcm_desc(rate, channels, little, fmt=b"lpcm", bits=16):
    return struct.pack(">d4sIIIII", float(rate), fmt, 2 if little else 0, 2 * channels, 1, channels, bits)


def config_seeds():
    v2 = """{
  "audio": {"device": "", "master": 1.0, "music": 0.8, "mute_in_background": true, "sfx": 0.95},
  "display": {"borders": "black", "custom_height": 960, "custom_width": 640, "filter": "linear",
              "fullscreen_resolution": "", "integer_scaling": false, "mode": "windowed", "monitor": 0,
              "msaa": 4, "render": "native", "render_scale": 2, "show_fps": false, "vsync": true,
              "window_scale": 2},
  "enhancements": {"dev_options": false, "fix_button_hitbox": true, "fixed_seed": 0, "preset": "original",
                   "start_level": 1, "slow_motion": 1.0},
  "extras": {"touchhle_path": "C:\\\\Games\\\\touchHLE.exe", "update_check": false, "update_feed": ""},
  "game": {"assets_dir": "", "dump_source": "ipa", "dump_verified": true, "orientation": "portrait"},
  "input": {"gamepad": {"bindings": {"pause": "start", "spin": "rightx"}, "curve": "linear",
                        "deadzone_inner": 0.15, "enabled": true, "rumble": 0.5},
            "keyboard": {"keys": {"pause": "Escape"}}, "mouse_as_touch": true, "wheel_pinch_step": 0.1},
  "launcher": {"music": true, "on_play": "minimize", "text_scale": 2, "window_h": 640, "window_w": 960,
               "window_x": -1, "window_y": -1},
  "unknown": {"kept": [1, 2.5, null, "x", {"deep": [[[]]]}]},
  "version": 2
}"""
    v1 = """{"windowMode": "fullscreen", "windowScale": 3, "renderMode": "native", "renderScale": 1.5,
"msaa": 2, "filter": "nearest", "integerScaling": true, "vsync": false, "orientation": "landscape",
"masterVolume": 0.5, "musicVolume": 1, "sfxVolume": 0.25, "muteInBackground": false,
"pauseInBackground": true, "audioDevice": "Speakers", "wheelPinchStep": 0.05, "gamepad": true,
"webButton": false, "assetsDir": "/home/u/assets", "overrideDir": "", "version": 1}"""
    odd = """{"version": "2", "display": [], "game": {"orientation": 7, "web_button": "yes"},
"launcher": {"text_scale": 3.9e9, "window_w": 1e300, "window_x": -4294967297},
"input": {"gamepad": {"bindings": {"a": 1, "b": "B"}}, "keyboard": 5}, "audio": {"master": true}}"""
    return {"v2.json": v2, "v1.json": v1, "odd_types.json": odd, "empty_object.json": "{}",
            "not_object.json": "[1, 2, 3]", "trailing.json": "{} {}", "deep.json": "[" * 300 + "]" * 300,
            "strings.json": '{"game": {"assets_dir": "\\u00e9\\ud83d\\ude00 \\u0000 \\"q\\""}}'}


def image_seeds():
    seeds = {}
    seeds["standin_plain.png"] = standin.png_bytes("hane.png", 8, 8, False, 1)
    seeds["standin_cgbi.png"] = standin.png_bytes("newlife_waku.png", 8, 8, True, 1)
    # Formats stb_image reads besides PNG, two by two pixels each.
    pixels = bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255])
    bmp_rows = pixels[6:12] + b"\0\0" + pixels[0:6] + b"\0\0"
    seeds["rgb.bmp"] = (b"BM" + struct.pack("<IHHI", 54 + len(bmp_rows), 0, 0, 54)
                        + struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, len(bmp_rows), 2835, 2835, 0, 0)
                        + bmp_rows)
    seeds["rgb.tga"] = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, 2, 2, 24, 0) + pixels
    seeds["rle.tga"] = (struct.pack("<BBBHHBHHHHBB", 0, 0, 10, 0, 0, 0, 0, 0, 2, 2, 24, 0)
                        + bytes([0x81, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9]))
    seeds["one.gif"] = (b"GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                        b"!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;")
    seeds["one.hdr"] = b"#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 2\n" + bytes([128, 64, 32, 129] * 2)
    seeds["one.psd"] = (b"8BPS" + struct.pack(">H6xHIIHH", 1, 3, 1, 2, 8, 3) + struct.pack(">III", 0, 0, 0)
                        + struct.pack(">H", 0) + bytes([10, 20, 30, 40, 50, 60]))
    # A phone-optimised PNG with every row filter, over two IDAT chunks.
    w, h = 3, 5
    raw = b"".join(bytes([f]) + bytes((x * 37 + f * 11) & 255 for x in range(w * 4)) for f in range(5))
    comp = zlib.compressobj(9, zlib.DEFLATED, -15)
    idat = comp.compress(raw) + comp.flush()
    seeds["filters_cgbi.png"] = (b"\x89PNG\r\n\x1a\n" + chunk(b"CgBI", b"\x50\x00\x20\x06")
                                 + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                                 + chunk(b"IDAT", idat[:7]) + chunk(b"IDAT", idat[7:]) + chunk(b"IEND", b""))
    return seeds


def game_save_seeds():
    """Suspended runs the game's load rules accept, so the fuzzer starts from
    restores that play on: in play, levelling up and dying, meteors in flight."""
    identity = [1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0]
    seeds = {}
    for name, stat in (("in_play", 1), ("level_up", 3), ("dying", 5)):
        words = struct.pack("<6i", 120, 900, 800, 800, 10, 0) + struct.pack("<i", 1)
        words += struct.pack("<I3f4f", stat, 0.0, 1.0, 0.0, 2.0, 0.98, 1.0, 0.98)
        words += struct.pack("<32f", *(identity * 2))
        words += struct.pack("<f4i", 40.0, 3, 3100, 12, 1)
        words += struct.pack("<ifi", 2, 0.5, -1)
        for k in range(8):
            words += struct.pack("<2I12f", 1 if k < 3 else 5, k & 1, 3.0 - 0.5 * k, 0.02,
                                 0.0, 2.1, 2.1, 0.0, 1.0, 0.0, 0.0, 0.1, 0.2, 0.2)
        words += struct.pack("<if", 1, 12.0)
        assert len(words) == 676
        seeds[name + ".dat"] = words
    return seeds


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("out")
    out = ap.parse_args().out
    shutil.rmtree(out, ignore_errors=True)
    corpus = Corpus(out)
    with tempfile.TemporaryDirectory() as gen:
        run_generator("archives.py", os.path.join(gen, "archives"))
        run_generator("plists.py", os.path.join(gen, "plists"))
        run_generator("ios_images.py", os.path.join(gen, "images"))
        run_generator("saves.py", os.path.join(gen, "saves"))

        corpus.add_files("zip", os.path.join(gen, "archives", "zip"))
        corpus.add("zip", "standin_small.ipa", small_ipa())
        # Hostile copies, small versions: one stream behind many names, and
        # Info.plists that describe far more values than they hold.
        corpus.add("zip", "shared_stream.ipa", hostile.shared_stream_ipa(megabytes=1))
        corpus.add("plist", "wide_shared_true.bplist", hostile.wide_binary_plist(12000))
        corpus.add("plist", "long_xml.plist", hostile.long_xml_plist(0)[:-40] + b"</array></dict></plist>\n")

        deflate = os.path.join(gen, "archives", "deflate")
        for name in sorted(os.listdir(deflate)):
            if name.endswith(".deflate"):
                with open(os.path.join(deflate, name), "rb") as f:
                    stream = f.read()
                with open(os.path.join(deflate, name[:-len(".deflate")] + ".raw"), "rb") as f:
                    size = len(f.read())
                corpus.add("inflate", name, inflate_seed(size, stream))
                corpus.add("inflate", name + ".unbounded", inflate_seed(0xFFFFFFFF, stream))

        corpus.add_files("plist", os.path.join(gen, "plists"))
        for fmt in ("binary", "xml"):
            corpus.add("plist", "standin_info." + fmt, standin.info_plist(standin.parse_args(["--plist", fmt])))

        corpus.add_files("macho", os.path.join(gen, "archives", "macho"), skip=(".expected",))
        thin, _segment = standin.executable_bytes(1, False, 1, False)
        corpus.add("macho", "standin_thin_encrypted", thin)

        corpus.add_files("image", os.path.join(gen, "images"), skip=(".rgba",))
        corpus.add_files("save", os.path.join(gen, "saves"), skip=(".json",))
        corpus.add_files("savejson", os.path.join(gen, "saves"))
        corpus.add_files("gamesave", os.path.join(gen, "saves"), skip=(".json",))

    for name, text in config_seeds().items():
        corpus.add("config", name, text.encode("utf-8"))

    tone_le = standin.caf_bytes("seed_le.caf", 1, 22050, 0.02, 1, True)
    tone_be = standin.caf_bytes("seed_be.caf", 2, 44100, 0.01, 1, False)
    corpus.add("caf", "mono_le.caf", tone_le)
    corpus.add("caf", "stereo_be.caf", tone_be)
    samples = bytes(range(64))
    corpus.add("caf", "no_desc.caf", caf(data=samples))
    corpus.add("caf", "ima4.caf", caf(desc=lpcm_desc(22050, 1, True, fmt=b"ima4"), data=samples))
    corpus.add("caf", "rest_of_file.caf", caf(desc=lpcm_desc(44100, 2, True), data=samples, data_size=-1))
    corpus.add("caf", "two_data.caf", caf(desc=lpcm_desc(8000, 1, False), data=samples,
                                          extra=b"free" + struct.pack(">q", 3) + b"abc"
                                          + b"data" + struct.pack(">q", 8) + bytes(8)))

    idat_stream = zlib.compressobj(9, zlib.DEFLATED, -15)
    picture = bytes(range(256)) * 8
    corpus.add("inflate", "picture_rows", inflate_seed(len(picture), idat_stream.compress(picture) + idat_stream.flush()))

    for name, data in image_seeds().items():
        corpus.add("image", name, data)

    for name, data in game_save_seeds().items():
        corpus.add("gamesave", name, data)

    for name, count in corpus.counts.items():
        if count == 0:
            sys.exit("no seed for " + name)
    with open(os.path.join(out, "stamp"), "w") as f:
        f.write("".join("%s %d\n" % kv for kv in sorted(corpus.counts.items())))


if __name__ == "__main__":
    main()
