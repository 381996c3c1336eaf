#!/usr/bin/env python3
"""Writes a stand-in copy of the iPhone app: the 47 files the import knows by
name, an Info.plist and the extras a real app carries, as an extracted
orvanta.app folder and/or as an .ipa archive.

Nothing in it comes from the real game: pictures are drawn patterns, sounds
are synthetic tones, the executable is a minimal 32-bit ARM Mach-O image whose
__DATA segment holds a recognisable pattern (each 32-bit word is its own
address). The output is byte-for-byte the same on every run: fixed zip
timestamps, sorted entries, and pseudo-random content drawn from a fixed seed.

Options make the broken copies that tests need (a file left out, a file
changed, an archive entry damaged, a file damaged inside an intact archive,
another bundle identifier or version, an
executable name with a path in it, an App Store encrypted or fat executable)
and a large copy (about 40 MB) for benchmarks.

The manifest it writes lists "<sha256>  <name>" per line in manifest order;
the executable's digest is taken over its 39200-byte data segment (of the
ARMv6 slice when the file is fat), as the import computes it.

Python 3 standard library only.
"""
import argparse
import functools
import hashlib
import io
import math
import os
import plistlib
import random
import struct
import sys
import zipfile
import zlib

BUNDLE_ID = "com.quillfen.orvanta"
VERSION = "1.0"
EXECUTABLE = "orvanta"
ZIP_TIME = (2010, 3, 14, 12, 0, 0)

# Manifest order; every loop below keeps it.
PICTURES = [
    # name, width, height, phone-optimised (CgBI)
    ("Default.png", 320, 480, False),
    ("Icon.png", 57, 57, False),
    ("background.png", 320, 480, True),
    ("core_energy.png", 128, 128, True),
    ("core_material(256)C.png", 256, 256, True),
    ("core_material(256)M.png", 256, 256, False),
    ("font.png", 256, 256, True),
    ("hane.png", 32, 32, False),
    ("hiyoko_rocket.png", 64, 128, True),
    ("lifezero_anime1.png", 64, 64, True),
    ("lifezero_anime2.png", 64, 64, False),
    ("lifezero_anime3.png", 64, 64, True),
    ("meteo_blue.png", 64, 64, True),
    ("meteo_newblue.png", 64, 64, False),
    ("meteo_red.png", 64, 64, True),
    ("newlife_naka.png", 32, 32, False),
    ("newlife_waku.png", 32, 32, True),
    ("panel.png", 128, 128, True),
    ("particle.png", 32, 32, False),
    ("space_hiyoko(32pix).png", 32, 32, True),
    ("title.png", 512, 256, True),
]

MUSIC = "music"
SOUNDS = [
    # name, channels, rate, seconds (music follows --music-seconds), little-endian
    ("bgm_gameover.caf", 2, 44100, MUSIC, True),
    ("oa_BGM_Track1_n.caf", 2, 44100, MUSIC, True),
    ("oa_BGM_Track2_n.caf", 2, 44100, MUSIC, True),
    ("oa_BGM_Track3_n.caf", 2, 44100, MUSIC, True),
    ("oa_BGM_Track4_n.caf", 2, 44100, MUSIC, True),
    ("oa_SE_NGhit.caf", 1, 22050, 0.30, True),
    ("oa_SE_OKhit.caf", 1, 22050, 0.25, True),
    ("oa_SE_almostdead(short).caf", 1, 22050, 0.40, False),
    ("oa_SE_gameover.caf", 2, 22050, 0.80, True),
    ("oa_SE_hiyokorocket2.caf", 1, 22050, 0.50, True),
    ("oa_SE_kettei.caf", 1, 22050, 0.20, False),
    ("oa_SE_levelup2.caf", 1, 22050, 0.60, True),
    ("oa_SE_levelup_nomiss.caf", 1, 22050, 0.70, True),
    ("oa_SE_lifeup.caf", 1, 22050, 0.50, False),
    ("oa_SE_pinchinout.caf", 1, 22050, 0.15, True),
    ("oa_SE_quit.caf", 1, 22050, 0.30, True),
    ("oa_SE_spin_NE_2.caf", 1, 22050, 0.20, True),
    ("oa_SE_spin_NW.caf", 1, 22050, 0.20, False),
    ("oa_SE_spin_SE_2.caf", 1, 22050, 0.20, True),
    ("oa_SE_spin_SW.caf", 1, 22050, 0.20, True),
    ("oa_SE_start.caf", 2, 22050, 0.60, True),
    ("oa_SE_text2.caf", 1, 22050, 0.10, True),
    ("oa_SE_touch2.caf", 1, 22050, 0.10, False),
    ("oa_count(short).caf", 1, 22050, 0.40, True),
    ("oa_title_fine.caf", 2, 44100, MUSIC, True),
]

MANIFEST = [p[0] for p in PICTURES] + [s[0] for s in SOUNDS] + [EXECUTABLE]
assert len(MANIFEST) == 47

DATA_VMADDR = 0x18000
DATA_SPAN = 39200  # what the import digests and the game maps
CPU_ARM = 12
SUB_ARMV6 = 6
SUB_ARMV7 = 9


def seed_of(name, seed):
    return zlib.crc32(name.encode("utf-8")) ^ (seed * 0x9E3779B1 & 0xFFFFFFFF)


# ---------------------------------------------------------------- pictures

def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def picture_pixels(name, w, h, seed, altered):
    """RGBA rows of a pattern that depends on the name: rings over a gradient,
    with a soft alpha edge so premultiplication matters."""
    rnd = random.Random(seed_of(name, seed))
    cx, cy = rnd.randrange(w), rnd.randrange(h)
    hue = [rnd.randrange(256) for _ in range(3)]
    rows = []
    for y in range(h):
        row = bytearray(w * 4)
        for x in range(w):
            d = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) >> 4
            r = (hue[0] + x * 3 + d) & 0xFF
            g = (hue[1] + y * 2 + (d >> 1)) & 0xFF
            b = (hue[2] + ((x ^ y) & 0x3F)) & 0xFF
            a = 255 - min(255, d) if (x + y) % 7 else 255
            row[x * 4:x * 4 + 4] = bytes((r, g, b, a))
        rows.append(row)
    if altered:
        rows[h // 2][0:4] = bytes((rows[h // 2][0] ^ 0xFF, 1, 2, 255))
    return rows


@functools.lru_cache(maxsize=None)
def png_bytes(name, w, h, cgbi, seed, altered=False):
    return encode_png(picture_pixels(name, w, h, seed, altered), w, h, cgbi)


def encode_png(rows, w, h, cgbi):
    if cgbi:
        # The phone's own form: BGRA, alpha premultiplied, raw deflate stream.
        raw = bytearray()
        for row in rows:
            raw.append(0)
            for x in range(w):
                r, g, b, a = row[x * 4:x * 4 + 4]
                raw += bytes((b * a // 255, g * a // 255, r * a // 255, a))
        comp = zlib.compressobj(9, zlib.DEFLATED, -15)
        idat = comp.compress(bytes(raw)) + comp.flush()
        ihdr = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + _chunk(b"CgBI", b"\x50\x00\x20\x06") + _chunk(b"IHDR", ihdr)
                + _chunk(b"IDAT", idat) + _chunk(b"IEND", b""))
    raw = bytearray()
    for row in rows:
        raw.append(0)
        raw += row
    ihdr = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", ihdr) + _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + _chunk(b"IEND", b""))


# ---------------------------------------------------------------- sounds

# Rounded once to integers, so every machine makes the same samples.
SINE = [int(round(12000 * math.sin(i * 2 * math.pi / 1024))) for i in range(1024)]


def pcm_block(name, channels, rate, frames, seed, little):
    """A decaying two-tone chirp with a little noise, 16-bit signed."""
    rnd = random.Random(seed_of(name, seed))
    f1 = 220 + rnd.randrange(660)
    f2 = f1 * 3 // 2
    step1 = f1 * 65536 // rate
    step2 = f2 * 65536 // rate
    table = SINE
    fmt = ("<" if little else ">") + "h"
    out = bytearray(frames * channels * 2)
    p1 = p2 = 0
    pos = 0
    noise = rnd.randbytes(frames)
    for i in range(frames):
        env = 256 - (i * 200 // max(1, frames))
        s = (table[(p1 >> 6) & 1023] + table[(p2 >> 6) & 1023] // 2) * env // 256
        s += noise[i] - 128
        s = max(-32768, min(32767, s))
        for c in range(channels):
            struct.pack_into(fmt, out, pos, s if c == 0 else -s // 2)
            pos += 2
        p1 += step1
        p2 += step2
    return bytes(out)


@functools.lru_cache(maxsize=None)
def caf_bytes(name, channels, rate, seconds, seed, little, altered=False, looping=False):
    frames = max(1, int(rate * seconds))
    # Long tracks repeat a 2-second block: far above deflate's 32 KB window, so
    # an archive still has to store them at full size, as with real music.
    block_frames = min(frames, rate * 2)
    block = pcm_block(name, channels, rate, block_frames, seed, little)
    need = frames * channels * 2
    pcm = bytearray((block * (need // len(block) + 1))[:need])
    if looping:
        # A loop must not click where it wraps: fade the last 10 ms out and the first in.
        ramp = min(frames // 2, rate // 100)
        fmt = ("<" if little else ">") + "h"
        for i in range(ramp):
            for c in range(channels):
                for frame in (i, frames - 1 - i):
                    off = (frame * channels + c) * 2
                    (v,) = struct.unpack_from(fmt, pcm, off)
                    struct.pack_into(fmt, pcm, off, v * i // ramp)
    if altered:
        pcm[len(pcm) // 2] ^= 0x55
    flags = 2 if little else 0  # kCAFLinearPCMFormatFlagIsLittleEndian
    desc = struct.pack(">dIIIIII", float(rate), 0x6C70636D, flags, 2 * channels, 1, channels, 16)
    out = bytearray(b"caff" + struct.pack(">HH", 1, 0))
    out += b"desc" + struct.pack(">q", len(desc)) + desc
    out += b"data" + struct.pack(">q", 4 + len(pcm)) + struct.pack(">I", 0) + pcm
    return bytes(out)


# ---------------------------------------------------------------- playable content
#
# With --game plausible (or golden) the copy can be played: the executable's data
# segment holds the game's tables at their iPhone addresses (segment offset =
# address - 0x18000; every other word keeps its own address), the pictures have
# the sizes the game and the launcher's theme use, and the sounds are 16-bit LPCM
# CAF at 44.1 kHz. "golden" differs only in the meteor table (interval 1.0 s and
# flight 3.0 at every level), which the replay tests rely on.

GAME_PICTURE_SIZES = {
    # name: (width, height); the rest keep their sizes above.
    "font.png": (900, 25),          # one row of 36 cells of 25 px, "A"-"Z" then "0"-"9"
    "title.png": (320, 480),        # logo inside (100, 38, 148 x 404)
    "newlife_waku.png": (166, 12),  # ten gauge cells, edges at 0, 17, 33, ..., 166
    "newlife_naka.png": (166, 12),
    "core_material(256)M.png": (256, 256),  # the ball's coordinates are not scaled
    "core_energy.png": (128, 128),
    "panel.png": (64, 64),
    "particle.png": (64, 64),
    "meteo_newblue.png": (32, 32),
    "meteo_red.png": (32, 32),
    "space_hiyoko(32pix).png": (32, 32),
    "hiyoko_rocket.png": (64, 32),
    "hane.png": (32, 32),
    "lifezero_anime1.png": (64, 64),
    "lifezero_anime2.png": (64, 64),
    "lifezero_anime3.png": (64, 64),
    "background.png": (320, 480),
}

# Looping sounds (the alarm and the seven music tracks) end where they began.
LOOPING = {"oa_SE_almostdead(short).caf", "bgm_gameover.caf", "oa_BGM_Track1_n.caf", "oa_BGM_Track2_n.caf",
           "oa_BGM_Track3_n.caf", "oa_BGM_Track4_n.caf", "oa_title_fine.caf", "oa_count(short).caf"}

# 5 x 7 glyphs for "A"-"Z" and "0"-"9", one string of five bits per row.
GLYPHS = {
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01110 10001 10000 10000 10000 10001 01110", "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01110 10001 10000 10111 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "01110 00100 00100 00100 00100 00100 01110", "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 11001 10101 10011 10001 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010", "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 01010 00100 00100 00100 00100", "Z": "11111 00001 00010 00100 01000 10000 11111",
    "0": "01110 10001 10011 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11111 00010 00100 00010 00001 10001 01110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
}
FONT_CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"


def blank(w, h, rgba=(0, 0, 0, 0)):
    return [bytearray(bytes(rgba) * w) for _ in range(h)]


def put(rows, x, y, rgba):
    if 0 <= y < len(rows) and 0 <= x * 4 < len(rows[y]):
        rows[y][x * 4:x * 4 + 4] = bytes(rgba)


def fill(rows, x0, y0, x1, y1, rgba):
    for y in range(max(0, y0), min(len(rows), y1)):
        for x in range(max(0, x0), min(len(rows[0]) // 4, x1)):
            rows[y][x * 4:x * 4 + 4] = bytes(rgba)


def draw_text(rows, text, x, y, scale, rgba):
    """Upright 5 x 7 glyphs, scaled, their top-left corner at (x, y)."""
    for ch in text:
        bits = GLYPHS.get(ch.upper())
        if bits:
            for gy, row in enumerate(bits.split()):
                for gx, b in enumerate(row):
                    if b == "1":
                        fill(rows, x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale, rgba)
        x += 6 * scale


def disc(rows, cx, cy, r, rgba, soft=True):
    w, h = len(rows[0]) // 4, len(rows)
    for y in range(h):
        for x in range(w):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r
            if d < 1:
                a = int(rgba[3] * (1 - d) if soft else rgba[3])
                put(rows, x, y, (rgba[0], rgba[1], rgba[2], a))


def game_picture(name, w, h):
    """RGBA rows of a picture the game can show: each is documented by what it draws."""
    if name == "font.png":
        # 36 cells of 25 x 25: a 5 x 7 glyph tripled (15 x 21) at x 5, rows 4-24,
        # so the baseline is row 24; white ink with alpha 255 on transparent.
        rows = blank(w, h)
        for k, ch in enumerate(FONT_CHARS):
            draw_text(rows, ch, 25 * k + 5, 4, 3, (255, 255, 255, 255))
        return rows
    if name in ("title.png", "background.png"):
        # A dark blue gradient; the title's logo area (100, 38, 148 x 404) holds
        # a bright frame with the name written down its length.
        rows = [bytearray(bytes((10, 12, 30 + y * 60 // h, 255)) * w) for y in range(h)]
        if name == "title.png":
            fill(rows, 100, 38, 248, 442, (40, 50, 120, 255))
            fill(rows, 104, 42, 244, 438, (20, 24, 60, 255))
            for i, ch in enumerate("ORVANTA"):
                draw_text(rows, ch, 159, 60 + i * 52, 5, (240, 240, 255, 255))
        return rows
    if name in ("newlife_waku.png", "newlife_naka.png"):
        # Ten cells with edges at round(i x 16.6): a frame, or a filled bar.
        rows = blank(w, h)
        edges = [int(i * 16.6 + 0.5) for i in range(11)]
        for i in range(10):
            x0, x1 = edges[i], edges[i + 1]
            if name == "newlife_naka.png":
                fill(rows, x0 + 2, 2, x1 - 1, h - 2, (120, 255, 160, 255))
            else:
                fill(rows, x0, 0, x1, 1, (255, 255, 255, 255))
                fill(rows, x0, h - 1, x1, h, (255, 255, 255, 255))
                fill(rows, x0, 0, x0 + 1, h, (255, 255, 255, 255))
                fill(rows, x1 - 1, 0, x1, h, (255, 255, 255, 255))
        return rows
    if name == "core_material(256)M.png":
        # Light, so the quadrant colours show: white with a faint grid.
        rows = blank(w, h, (235, 235, 235, 255))
        for i in range(0, 256, 32):
            fill(rows, i, 0, i + 2, h, (200, 200, 200, 255))
            fill(rows, 0, i, w, i + 2, (200, 200, 200, 255))
        return rows
    if name in ("core_energy.png", "particle.png"):
        rows = blank(w, h)
        disc(rows, w / 2, h / 2, w / 2, (200, 220, 255, 255))
        return rows
    if name == "panel.png":
        # A four-pointed star.
        rows = blank(w, h)
        c = w / 2
        for y in range(h):
            for x in range(w):
                dx, dy = abs(x + 0.5 - c) / c, abs(y + 0.5 - c) / c
                v = max(0.0, 1 - (dx * dy) * 12 - max(dx, dy))
                if v > 0:
                    put(rows, x, y, (255, 255, 255, int(255 * min(1.0, v * 2))))
        return rows
    if name in ("meteo_newblue.png", "meteo_red.png", "meteo_blue.png"):
        rgb = (255, 80, 90) if name == "meteo_red.png" else (80, 120, 255)
        rows = blank(w, h, rgb + (255,))
        fill(rows, 4, 4, w - 4, h - 4, tuple(min(255, c + 100) for c in rgb) + (255,))
        return rows
    if name == "space_hiyoko(32pix).png":
        rows = blank(w, h)
        disc(rows, w / 2, h / 2, w / 2 - 2, (255, 230, 60, 255), soft=False)
        put(rows, w // 2 + 5, h // 2 - 4, (0, 0, 0, 255))
        fill(rows, w - 6, h // 2, w - 1, h // 2 + 2, (255, 140, 0, 255))
        return rows
    if name == "hiyoko_rocket.png":
        rows = blank(w, h)
        fill(rows, 8, h // 2 - 6, w - 12, h // 2 + 6, (220, 220, 230, 255))
        fill(rows, 0, h // 2 - 3, 8, h // 2 + 3, (255, 120, 0, 255))
        disc(rows, w - 20, h / 2, 7, (255, 230, 60, 255), soft=False)
        return rows
    if name == "hane.png":
        rows = blank(w, h)
        for y in range(h):
            half = int(6 * math.sin(math.pi * y / h))
            fill(rows, w // 2 - half, y, w // 2 + half + 1, y + 1, (255, 255, 255, 220))
        return rows
    if name.startswith("lifezero_anime"):
        rows = blank(w, h)
        disc(rows, w / 2, h / 2, w / 2 - 2 * int(name[-5]), (255, 60, 60, 255))
        return rows
    return picture_pixels(name, w, h, 1, False)


@functools.lru_cache(maxsize=None)
def game_png_bytes(name, cgbi, altered=False):
    w, h = GAME_PICTURE_SIZES.get(name, next((p[1], p[2]) for p in PICTURES if p[0] == name))
    rows = game_picture(name, w, h)
    if altered:
        rows[h // 2][0:4] = bytes((rows[h // 2][0] ^ 0xFF, 1, 2, 255))
    return encode_png(rows, w, h, cgbi)


def _f32(seg, address, values):
    struct.pack_into("<%df" % len(values), seg, address - DATA_VMADDR, *values)


def _u8(seg, address, values):
    struct.pack_into("<%dB" % len(values), seg, address - DATA_VMADDR, *values)


def _u16(seg, address, values):
    struct.pack_into("<%dH" % len(values), seg, address - DATA_VMADDR, *values)


def _i32(seg, address, values):
    struct.pack_into("<%di" % len(values), seg, address - DATA_VMADDR, *values)


def dodecahedron():
    """The core's built-in vertex table: 20 vertices in four rings of five."""
    phi = (1 + math.sqrt(5)) / 2
    v = []
    for ring in range(4):
        for k in range(5):
            if ring == 0:
                a, r, z = 72 * k, 1.0, -phi * phi / 2
            elif ring == 1:
                a, r, z = 72 * k, phi, -1 / (2 * phi)
            elif ring == 2:
                a, r, z = 36 + 72 * k, phi, 1 / (2 * phi)
            else:
                a, r, z = 180 + 72 * k, 1.0, phi * phi / 2
            v.append((r * math.cos(math.radians(a)), r * math.sin(math.radians(a)), z))
    return v


def dodecahedron_faces():
    """The 12 faces as 5-cycles of the edge graph, each wound counter-clockwise seen from outside."""
    v = dodecahedron()
    dist = lambda a, b: math.dist(v[a], v[b])
    edge = min(dist(a, b) for a in range(20) for b in range(a + 1, 20))
    nbr = {a: [b for b in range(20) if b != a and abs(dist(a, b) - edge) < 1e-6] for a in range(20)}
    faces = set()
    for a in range(20):
        for b in nbr[a]:
            for c in nbr[b]:
                for d in nbr[c]:
                    for e in nbr[d]:
                        if len({a, b, c, d, e}) == 5 and a in nbr[e]:
                            faces.add(frozenset((a, b, c, d, e)))
    out = []
    for face in sorted(faces, key=sorted):
        start = min(face)
        cycle = [start]
        while len(cycle) < 5:
            cycle.append(min(n for n in nbr[cycle[-1]] if n in face and n not in cycle))
        p = [v[i] for i in cycle]
        centre = [sum(c[i] for c in p) / 5 for i in range(3)]
        u = [p[1][i] - p[0][i] for i in range(3)]
        w = [p[2][i] - p[1][i] for i in range(3)]
        n = (u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0])
        if sum(n[i] * centre[i] for i in range(3)) < 0:
            cycle = [cycle[0]] + cycle[:0:-1]
        out.append(cycle)
    assert len(out) == 12
    return out


def ball_mesh():
    """32 strips of 11.25 degrees, 16 rows from y = +1 to -1 (rows 7 and 8 on the
    equator); vertex 2j = (row j, phi(k+1)), 2j+1 = (row j, phi(k)), so the outside
    winds clockwise. x = cos(lat) cos(phi), y = sin(lat), z = cos(lat) sin(phi), so
    strips 0-15 cover z >= 0. s = phi / 2 pi, t = (90 degrees - lat) / pi."""
    coords, verts = [], []
    for k in range(32):
        for j in range(16):
            lat = math.radians(90 - 90 * j / 7) if j < 8 else math.radians(-90 * (j - 8) / 7)
            for ph in (math.radians(11.25 * (k + 1)), math.radians(11.25 * k)):
                verts += [math.cos(lat) * math.cos(ph), math.sin(lat), math.cos(lat) * math.sin(ph)]
                coords += [ph / (2 * math.pi), (math.pi / 2 - lat) / math.pi]
    return coords, verts


def quad(hx, hy):
    """Four vertices in triangle-strip order: bottom-left, bottom-right, top-left, top-right."""
    return [-hx, -hy, 0, hx, -hy, 0, -hx, hy, 0, hx, hy, 0]


def game_tables(seg, golden):
    """Writes the game's tables into the 39200-byte segment (a bytearray)."""
    params = []
    for level in range(100):
        f = (max(level, 1) - 1) / 98
        params += [1.0, 3.0] if golden else [1.6 - 1.2 * f, 4.0 - 2.5 * f]
    _f32(seg, 0x18FEC, params)                                 # meteoParams: {interval, flight} by level
    _u8(seg, 0x1930C, [255, 255, 255, 255, 200, 200, 255, 255, 150, 150, 220, 255])  # shard colours
    _f32(seg, 0x1931C, [0, 1, 0, -0.866, -0.5, 0, 0.866, -0.5, 0])                   # shard triangle
    _f32(seg, 0x19340, [0, 0, 0, 1])                            # cursor specular
    _f32(seg, 0x19350, [1.0, 0.2, 0.3, 1])                      # cursor of red meteors
    _f32(seg, 0x19360, [0.3, 0.4, 1.0, 1])                      # cursor of blue meteors
    _u8(seg, 0x19370, [180, 200, 255, 255] * 4 + [255, 190, 190, 255] * 4)           # cube colours, blue then red
    cube = [
        (-1, -1, 1), (1, -1, 1), (-1, 1, 1), (1, 1, 1),          # +z
        (1, -1, -1), (-1, -1, -1), (1, 1, -1), (-1, 1, -1),      # -z
        (1, -1, 1), (1, -1, -1), (1, 1, 1), (1, 1, -1),          # +x
        (-1, -1, -1), (-1, -1, 1), (-1, 1, -1), (-1, 1, 1),      # -x
        (-1, 1, 1), (1, 1, 1), (-1, 1, -1), (1, 1, -1),          # +y
        (-1, -1, -1), (1, -1, -1), (-1, -1, 1), (1, -1, 1),      # -y
    ]
    _f32(seg, 0x19390, [c for v in cube for c in v])           # cube faces, counter-clockwise outside
    _u8(seg, 0x194B0, [255, 255, 255, 255] * 4)                 # crash sprite colours
    _f32(seg, 0x194C0, quad(0.25, 0.25))                        # crash sprite quad
    _u8(seg, 0x19668, [255, 255, 255, 255] * 8)                 # title colours
    coords, verts = ball_mesh()
    _f32(seg, 0x19AF4, coords)                                  # ball texture coordinates
    _f32(seg, 0x1BAF4, verts)                                   # ball vertices and normals
    _f32(seg, 0x1EAF4, [.8, .05, .2, 1, .7, .05, .2, 1, .2, .05, .8, 1, .15, .05, .7, 1])  # quadrant colours
    _i32(seg, 0x1EB74, [10 * level for level in range(100)])    # points per catch
    _u8(seg, 0x1ED04, [i for f in dodecahedron_faces() for i in f])                    # dodecahedron faces
    _u16(seg, 0x1ED40, list(range(16)) + [15] + list(range(16, 32)) + [31])            # half-strip lists
    _u8(seg, 0x1ED84, [255, 255, 255, 255] * 4)                 # halo colours
    _f32(seg, 0x1ED94, quad(0.5, 0.5))                          # halo quad
    _f32(seg, 0x1EDC4, [0.5, 0.6, 1.0, 1, 0.6, 0.8, 1.0, 1])    # panel ambient, mode 0 then modes 1-2
    _f32(seg, 0x1EDE4, [1, 1, 1, 1])                            # panel diffuse
    _u8(seg, 0x1F144, [255, 255, 255, 255] * 4 + [255, 200, 120, 255] * 4)          # button, touched overlay
    # The sheet: a translucent backdrop under "GAME OVER" (x 113-138), then a band
    # under the four typed lines (x -82 to 79) and a thin accent stripe, both
    # clear of the title's column because they are drawn after it.
    _u8(seg, 0x1F2EC, [0, 0, 40, 200] * 4 + [20, 20, 60, 255] * 4 + [200, 30, 60, 255] * 4)
    _f32(seg, 0x1F31C, [-100, -240, 0, 150, -240, 0, -100, 240, 0, 150, 240, 0,
                        -88, -200, 0, 88, -200, 0, -88, 200, 0, 88, 200, 0,
                        94, -240, 0, 98, -240, 0, 94, 240, 0, 98, 240, 0])
    _u8(seg, 0x1F898, [0, 0, 0, 128] * 4)                       # PAUSED overlay
    _u8(seg, 0x1F8A8, [255, 255, 255, 255] * 4)                 # score digits
    _f32(seg, 0x1F8B8, quad(10, 10))                            # score digit quad
    _u8(seg, 0x1F8E8, [255, 230, 120, 255] * 4)                 # level digits
    _f32(seg, 0x1F8F8, quad(10, 10))                            # level digit quad
    _u8(seg, 0x1F928, [255, 255, 255, 255] * 4 + [255, 160, 60, 255] * 4)            # high scores, the last one
    _f32(seg, 0x1F948, quad(11, 11))                            # high-score digit quad
    _u8(seg, 0x20998, [255, 255, 255, 255] * 4)                 # feather colours
    _f32(seg, 0x209A8, quad(0.5, 0.5))                          # feather quad
    _u8(seg, 0x209D8, [255, 255, 180, 255])                     # sparkle colour
    _u8(seg, 0x209DC, [255, 255, 255, 255] * 4)                 # chick colours
    _f32(seg, 0x209EC, quad(1, 1))                              # chick quad
    _u8(seg, 0x20B34, [255, 255, 255, 255, 255, 80, 80, 255, 80, 255, 80, 255, 255, 200, 80, 255,
                       80, 160, 255, 255, 200, 80, 255, 255, 80, 255, 255, 255, 255, 255, 255, 255])  # font slots
    _f32(seg, 0x20B54, quad(0.5, 0.5))                          # glyph quad
    return seg


# ---------------------------------------------------------------- executable

def data_segment(marker, altered=False, game="none"):
    """39200 bytes in which each little-endian word holds its own iPhone
    address (ORed with `marker`), so a misplaced span is easy to spot; with a
    --game content the game's tables overwrite their spans."""
    seg = bytearray(DATA_SPAN)
    for off in range(0, DATA_SPAN, 4):
        struct.pack_into("<I", seg, off, (DATA_VMADDR + off) | marker)
    if game != "none":
        game_tables(seg, game == "golden")
    if altered:
        struct.pack_into("<I", seg, 64, 0xDEADBEEF)
    return bytes(seg)


def _segment(name, vmaddr, vmsize, fileoff, filesize, prot):
    return struct.pack("<II16sIIIIIIII", 1, 56, name.encode(), vmaddr, vmsize, fileoff, filesize,
                       prot, prot, 0, 0)


def macho_slice(subtype, segment, seed, crypt_id):
    """A thin little-endian ARM executable: __PAGEZERO, __TEXT, __DATA at
    0x18000, __LINKEDIT, an LC_ENCRYPTION_INFO and an LC_UUID."""
    text_off, text_size = 0, 0x17000
    data_off, data_size = 0x17000, 0xA000
    link_off, link_size = 0x21000, 0x800
    cmds = [
        _segment("__PAGEZERO", 0, 0x1000, 0, 0, 0),
        _segment("__TEXT", 0x1000, text_size, text_off, text_size, 5),
        _segment("__DATA", DATA_VMADDR, data_size, data_off, data_size, 3),
        _segment("__LINKEDIT", 0x22000, 0x1000, link_off, link_size, 1),
        struct.pack("<IIIII", 0x21, 20, 0x1000, 0x16000, crypt_id),
        struct.pack("<II", 0x1B, 24) + hashlib.md5(b"orvanta-standin-%d" % subtype).digest(),
    ]
    body = b"".join(cmds)
    header = struct.pack("<IiiIIII", 0xFEEDFACE, CPU_ARM, subtype, 2, len(cmds), len(body), 0x85)
    image = bytearray(link_off + link_size)
    head = header + body
    image[0:len(head)] = head
    rnd = random.Random(seed * 7919 + subtype)
    code = rnd.randbytes(text_size - 0x1000)
    image[0x1000:text_size] = code
    image[data_off:data_off + len(segment)] = segment
    image[link_off:link_off + link_size] = rnd.randbytes(link_size)
    return bytes(image)


@functools.lru_cache(maxsize=None)
def executable_bytes(seed, fat, crypt_id, altered, game="none"):
    """Returns (file bytes, the data segment the import digests)."""
    v6 = data_segment(0, altered, game)
    if not fat:
        return macho_slice(SUB_ARMV7, v6, seed, crypt_id), v6
    # ARMv7 is listed first with another pattern: a reader that takes the
    # first ARM slice instead of the ARMv6 one gets a different digest.
    v7 = data_segment(0x80000000, altered, game)
    slices = [(SUB_ARMV7, macho_slice(SUB_ARMV7, v7, seed, crypt_id)),
              (SUB_ARMV6, macho_slice(SUB_ARMV6, v6, seed, crypt_id))]
    out = bytearray(struct.pack(">II", 0xCAFEBABE, len(slices)))
    offset = 0x1000
    placed = []
    for sub, img in slices:
        out += struct.pack(">iiIII", CPU_ARM, sub, offset, len(img), 12)
        placed.append((offset, img))
        offset = (offset + len(img) + 0xFFF) & ~0xFFF
    for off, img in placed:
        out += bytes(off - len(out))
        out += img
    return bytes(out), v6


# ---------------------------------------------------------------- plists

def info_plist(opts):
    d = {
        "CFBundleDevelopmentRegion": "English",
        "CFBundleIconFile": "Icon.png",
        "CFBundleIdentifier": opts.bundle_id,
        "CFBundleInfoDictionaryVersion": "6.0",
        "CFBundlePackageType": "APPL",
        "CFBundleSignature": "????",
        "CFBundleSupportedPlatforms": ["iPhoneOS"],
        "DTPlatformName": "iphoneos",
        "DTSDKName": "iphoneos3.0",
        "LSRequiresIPhoneOS": True,
        "MinimumOSVersion": "2.2",
        "UIPrerenderedIcon": True,
        "UIStatusBarHidden": True,
    }
    for key, value in (("CFBundleExecutable", opts.executable_name),
                       ("CFBundleVersion", opts.version),
                       ("CFBundleShortVersionString", opts.short_version),
                       ("CFBundleDisplayName", opts.display_name),
                       ("CFBundleName", opts.bundle_name)):
        if value is not None:
            d[key] = value
    fmt = plistlib.FMT_XML if opts.plist == "xml" else plistlib.FMT_BINARY
    return plistlib.dumps(d, fmt=fmt, sort_keys=True)


# ---------------------------------------------------------------- the copy

def build_files(opts):
    """Returns (ordered list of (app-relative name, bytes, stored), digests of
    the manifest files, root extras for the .ipa)."""
    altered = set(opts.alter)
    for name in sorted(altered - set(MANIFEST)):
        sys.exit("unknown manifest name: " + name)
    files = {}
    digests = {}
    game = opts.game != "none"
    for name, w, h, cgbi in PICTURES:
        if game:
            files[name] = game_png_bytes(name, cgbi, name in altered)
        else:
            files[name] = png_bytes(name, w, h, cgbi, opts.seed, name in altered)
    for name, ch, rate, secs, little in SOUNDS:
        seconds = opts.music_seconds if secs == MUSIC else secs
        if game:
            rate = 44100
        files[name] = caf_bytes(name, ch, rate, seconds, opts.seed, little, name in altered, game and name in LOOPING)
    exe, segment = executable_bytes(opts.seed, opts.fat, 1 if opts.encrypted else 0, EXECUTABLE in altered,
                                    opts.game)
    files[EXECUTABLE] = exe
    for name in MANIFEST:
        digests[name] = hashlib.sha256(segment if name == EXECUTABLE else files[name]).hexdigest()
    for name in opts.omit:
        if name not in files:
            sys.exit("unknown manifest name: " + name)
        del files[name]
    for name in opts.corrupt:
        if name not in files:
            sys.exit("unknown manifest name: " + name)
        files[name] = corrupted(name, files[name])

    files["Info.plist"] = info_plist(opts)
    files["PkgInfo"] = b"APPL????"
    files["English.lproj/InfoPlist.strings"] = "\ufeff/* Localized */\n".encode("utf-16-be")
    resources = {n: hashlib.sha1(b).digest() for n, b in sorted(files.items()) if n != EXECUTABLE}
    files["_CodeSignature/CodeResources"] = plistlib.dumps(
        {"files": resources, "rules": {".*": True, "Info.plist": {"omit": True, "weight": 10.0}}},
        fmt=plistlib.FMT_XML, sort_keys=True)

    entries = [(n, files[n], n.endswith(".png")) for n in sorted(files)]
    extras = [
        ("iTunesArtwork", png_bytes("iTunesArtwork", 128, 128, False, opts.seed), True),
        ("iTunesMetadata.plist", plistlib.dumps({
            "itemName": "Orvanta", "playlistName": "Quillfen", "softwareVersionBundleId": opts.bundle_id,
            "bundleShortVersionString": opts.short_version or "", "bundleVersion": opts.version or "",
            "genre": "Games", "releaseDate": "2009-06-01T07:00:00Z"}, fmt=plistlib.FMT_XML, sort_keys=True),
         False),
    ]
    return entries, digests, extras


def corrupted(name, data):
    """The file with 40 bytes flipped, as a bad copy or a failing disk leaves
    it; the archive is written afterwards, so its checksums match. A picture
    is hit where its compressed pixels start (the stream's code tables), a
    sound in its first chunk header and description: flips further on can
    leave a stream that still decodes, to other pixels or samples, which no
    decoder can tell from a real file."""
    if len(data) < 100:
        sys.exit("cannot corrupt a tiny file: " + name)
    out = bytearray(data)
    start = data.find(b"IDAT") + 4 if name.endswith(".png") else 8
    for k in range(40):
        out[start + k] ^= 0xA5
    return bytes(out)


def write_folder(root, entries):
    # Files of an earlier run would survive an --omit: start from nothing.
    if os.path.isdir(root) and os.listdir(root):
        sys.exit(root + " exists and is not empty; remove it first")
    for name, data, _stored in entries:
        path = os.path.join(root, *name.split("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        os.chmod(path, 0o755 if name == EXECUTABLE else 0o644)


def _zinfo(name, stored, mode):
    zi = zipfile.ZipInfo(name, date_time=ZIP_TIME)
    zi.create_system = 3
    zi.external_attr = mode << 16
    zi.compress_type = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
    return zi


def ipa_bytes(app_name, entries, extras, damage):
    buf = io.BytesIO()
    prefix = "Payload/" + app_name + ".app/"
    records = []
    dirs = {"Payload/", prefix}
    for name, _d, _s in entries:
        parts = name.split("/")[:-1]
        for i in range(1, len(parts) + 1):
            dirs.add(prefix + "/".join(parts[:i]) + "/")
    for d in dirs:
        records.append((d, b"", True, 0o40755))
    for name, data, stored in entries:
        records.append((prefix + name, data, stored, 0o100755 if name == EXECUTABLE else 0o100644))
    for name, data, stored in extras:
        records.append((name, data, stored, 0o100644))
    records.sort(key=lambda r: r[0].encode("utf-8"))
    with zipfile.ZipFile(buf, "w") as zf:
        for name, data, stored, mode in records:
            zf.writestr(_zinfo(name, stored, mode), data, compresslevel=6)
    out = bytearray(buf.getvalue())
    if damage:
        with zipfile.ZipFile(io.BytesIO(bytes(out))) as zf:
            infos = {i.filename: i for i in zf.infolist()}
        for name in damage:
            info = infos.get(prefix + name)
            # Four bytes are flipped from the middle of the body: a shorter
            # body would let them spill into the next entry's header.
            if info is None or info.compress_size < 8:
                sys.exit("cannot damage a missing or tiny entry: " + name)
            off = info.header_offset
            nlen, xlen = struct.unpack_from("<HH", out, off + 26)
            start = off + 30 + nlen + xlen
            # Flip bytes in the middle of the body: the CRC (or inflate) fails.
            for k in range(4):
                out[start + info.compress_size // 2 + k] ^= 0xA5
    return bytes(out)


def manifest_text(digests):
    return "".join("%s  %s\n" % (digests[n], n) for n in MANIFEST)


def parse_args(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--app", help="write the extracted app folder here (e.g. out/orvanta.app)")
    ap.add_argument("--ipa", help="write the .ipa archive here")
    ap.add_argument("--manifest", help="write '<sha256>  <name>' lines for the 47 files here")
    ap.add_argument("--print-manifest", action="store_true", help="print the manifest lines")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--app-name", default="orvanta", help="folder name inside Payload/, without .app")
    ap.add_argument("--omit", action="append", default=[], metavar="NAME", help="leave a manifest file out")
    ap.add_argument("--alter", action="append", default=[], metavar="NAME",
                    help="change a manifest file (its digest differs from the manifest written)")
    ap.add_argument("--damage", action="append", default=[], metavar="NAME",
                    help="corrupt this file's body inside the .ipa (reads fail the CRC)")
    ap.add_argument("--corrupt", action="append", default=[], metavar="NAME",
                    help="flip 40 bytes of this file itself (the archive's checksums match it)")
    ap.add_argument("--bundle-id", default=BUNDLE_ID)
    ap.add_argument("--version", default=VERSION, help="CFBundleVersion; 'none' leaves the key out")
    ap.add_argument("--short-version", default=VERSION, help="CFBundleShortVersionString; 'none' leaves it out")
    ap.add_argument("--display-name", default="Orvanta", help="'none' leaves the key out")
    ap.add_argument("--bundle-name", default="orvanta", help="'none' leaves the key out")
    ap.add_argument("--executable-name", default=EXECUTABLE,
                    help="CFBundleExecutable (a path here makes a hostile copy); 'none' leaves it out")
    ap.add_argument("--plist", choices=("binary", "xml"), default="binary")
    ap.add_argument("--fat", action="store_true", help="universal executable: ARMv7 then ARMv6 slice")
    ap.add_argument("--encrypted", action="store_true", help="LC_ENCRYPTION_INFO with cryptid 1")
    ap.add_argument("--big", action="store_true", help="about 40 MB of files, for benchmarks")
    ap.add_argument("--music-seconds", type=float, default=None)
    ap.add_argument("--game", choices=("none", "plausible", "golden"), default="none",
                    help="playable content: the game's tables in the data segment, pictures of the game's "
                         "sizes, 44.1 kHz sounds; 'golden' has a flat meteor table for replay tests")
    opts = ap.parse_args(argv)
    for key in ("version", "short_version", "display_name", "bundle_name", "executable_name"):
        if getattr(opts, key) == "none":
            setattr(opts, key, None)
    if opts.music_seconds is None:
        # Six stereo 44.1 kHz tracks: 38 s each bring the copy to about 40 MB.
        opts.music_seconds = 38.0 if opts.big else 1.0
    if opts.damage and not opts.ipa:
        ap.error("--damage needs --ipa")
    return opts


def generate(argv):
    opts = parse_args(argv)
    entries, digests, extras = build_files(opts)
    if opts.app:
        write_folder(opts.app, entries)
    if opts.ipa:
        os.makedirs(os.path.dirname(os.path.abspath(opts.ipa)), exist_ok=True)
        with open(opts.ipa, "wb") as f:
            f.write(ipa_bytes(opts.app_name, entries, extras, opts.damage))
    text = manifest_text(digests)
    if opts.manifest:
        with open(opts.manifest, "w", newline="\n") as f:
            f.write(text)
    if opts.print_manifest:
        sys.stdout.write(text)
    return digests


if __name__ == "__main__":
    generate(sys.argv[1:])
