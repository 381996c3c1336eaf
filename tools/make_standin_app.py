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
changed, an archive entry damaged, another bundle identifier or version, an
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
    rows = picture_pixels(name, w, h, seed, altered)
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
def caf_bytes(name, channels, rate, seconds, seed, little, altered=False):
    frames = max(1, int(rate * seconds))
    # Long tracks repeat a 2-second block: far above deflate's 32 KB window, so
    # an archive still has to store them at full size, as with real music.
    block_frames = min(frames, rate * 2)
    block = pcm_block(name, channels, rate, block_frames, seed, little)
    need = frames * channels * 2
    pcm = bytearray((block * (need // len(block) + 1))[:need])
    if altered:
        pcm[len(pcm) // 2] ^= 0x55
    flags = 2 if little else 0  # kCAFLinearPCMFormatFlagIsLittleEndian
    desc = struct.pack(">dIIIIII", float(rate), 0x6C70636D, flags, 2 * channels, 1, channels, 16)
    out = bytearray(b"caff" + struct.pack(">HH", 1, 0))
    out += b"desc" + struct.pack(">q", len(desc)) + desc
    out += b"data" + struct.pack(">q", 4 + len(pcm)) + struct.pack(">I", 0) + pcm
    return bytes(out)


# ---------------------------------------------------------------- executable

def data_segment(marker, altered=False):
    """39200 bytes in which each little-endian word holds its own iPhone
    address (ORed with `marker`), so a misplaced span is easy to spot."""
    seg = bytearray(DATA_SPAN)
    for off in range(0, DATA_SPAN, 4):
        struct.pack_into("<I", seg, off, (DATA_VMADDR + off) | marker)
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
def executable_bytes(seed, fat, crypt_id, altered):
    """Returns (file bytes, the data segment the import digests)."""
    v6 = data_segment(0, altered)
    if not fat:
        return macho_slice(SUB_ARMV7, v6, seed, crypt_id), v6
    # ARMv7 is listed first with another pattern: a reader that takes the
    # first ARM slice instead of the ARMv6 one gets a different digest.
    v7 = data_segment(0x80000000, altered)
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
    for name, w, h, cgbi in PICTURES:
        files[name] = png_bytes(name, w, h, cgbi, opts.seed, name in altered)
    for name, ch, rate, secs, little in SOUNDS:
        seconds = opts.music_seconds if secs == MUSIC else secs
        files[name] = caf_bytes(name, ch, rate, seconds, opts.seed, little, name in altered)
    exe, segment = executable_bytes(opts.seed, opts.fat, 1 if opts.encrypted else 0, EXECUTABLE in altered)
    files[EXECUTABLE] = exe
    for name in MANIFEST:
        digests[name] = hashlib.sha256(segment if name == EXECUTABLE else files[name]).hexdigest()
    for name in opts.omit:
        if name not in files:
            sys.exit("unknown manifest name: " + name)
        del files[name]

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
