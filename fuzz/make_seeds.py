#!/usr/bin/env python3
"""Writes the starting corpora of the fuzz targets.

    make_seeds.py SCRIPTS_DIR OUT_DIR [SOUNDS_DIR]

SCRIPTS_DIR holds compiled scripts (Shift-JIS, CR LF), such as the demo
story's; OUT_DIR gets one folder per target; SOUNDS_DIR, when given, lends
the beginnings of its two smallest MP3s to the sound seeds. Seeds follow each target's input
layout (see the comment at the top of each fuzz_*.cpp).
"""
import glob
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def sjis(text):
    return text.encode("cp932")


# Scripts of the test fixtures' kind: every command, jumps, choices, names.
FIXTURE_SCRIPTS = [
    "#b,1,01,30\r\n#c,a,0,5\r\n#f,a,0,1\r\n" + "テキスト\r\n#w\r\n#e\r\n#m,0\r\n",
    "#S,3\r\n@1はい\r\n@2いいえ\r\n@3たぶん\r\n#s,1\r\n一\r\n#J,9\r\n#s,2\r\n二\r\n"
    "#J,9\r\n#s,3\r\n三\r\n#s,9\r\n#;\r\n",
    "#I,1\r\n%1さん、こんにちは。#w\r\n#P,0,ミオ\r\n%2%1%0%9\r\n#N,0,%2\r\n#R,3\r\n",
    "#p,1\r\n#s,3\r\n#J,9\r\n#s,4\r\n#J,9\r\n#s,5\r\n#s,9\r\n#p,0\r\n#i,0,1,2,0\r\n"
    "#s,0\r\n#s,1\r\n#p,2\r\n#i,0,5,3,1\r\n#j,1\r\n#m,2\r\n",
    "#E,7,1,00,1\r\n#E,1,1,01,0\r\n#E,2,1,02,0\r\n#E,0,1\r\n#W,0,1\r\n#W,0,0\r\n"
    "#M,01.mp3,1\r\n#M,02.mp3,0\r\n#M,x.mp3,4\r\n#V,01.mp3,1,50\r\n#M,01.mp3,3\r\n"
    "#M,a,30\r\n#t,30,1\r\n#t,30,2\r\n#t,0,1\r\n#m,3\r\n",
    "#L,text1\r\n",
    "x" * 150 + "\r\n" + "あ" * 60 + "\r\n#,,,,,,,,,,\r\n#" + "1234567890" * 5 + "\r\n",
]

INPUT_LOGS = [
    "seed 7\n1 click 400 300\n5 press enter\n9 down lctrl\n30 up lctrl\n31 press space\n"
    "40 click 700 580 right\n41 press esc\n50 press down\n51 press 0x1C\n60 type ミオ\n"
    "61 type\n70 wheel -3\n71 wheel 2\n80 resize 1024 768\n90 move 10 10\n"
    "91 mousedown middle\n92 mouseup middle\n100 shot a.png\n200 close\n",
    "# comment\n\n1 press w\n2 press s\n3 press q\n4 press a\n5 press d\n6 press pgup\n"
    "7 press pgdn\n8 press tab\n9 press lalt\n10 press f11\n11 down up\n12 up up\n"
    "13 press left\n14 press right\n",
    "1 click 0 0\n1 click 799 599\n2 move -5 9999\n",
    "1 frobnicate\n",
    "language en\n1 entry open\n2 text Alex\n3 type Mio\n4 cancel\n5 pad down a\n"
    "6 pad up a\n7 pad connect\n8 pad disconnect\n9 copy a.txt b.txt\n10 type\n",
]

SYSTEM_TEXTS = [
    "既にデータがあります。上書きしますか？", "このデータを読み込みますか？",
    "読み込めるデータがありません。", "はい   いいえ", "・  2025 / 1 / 1  12 : 0",
    "ミオ", "　あ", "ｱｲｳ", "abc", "①②③ⅠⅡ", "～－〜", "表示\\能力",
]


def record(scene=1, script=b"text1", line=3, rows=(0, 1, -1), music=b"resource/bgm/BGM01.mp3"):
    r = bytearray(1852)
    struct.pack_into("<ii", r, 0, scene, 1)
    r[8:8 + 27] = b"resource/img/bg/bg01.png".ljust(27, b"\0")
    r[108:108 + 26] = b"resource/img/chara/cha.png"
    r[408:408 + 27] = b"resource/img/chara2/cha.png"
    r[732:732 + len(music)] = music
    for i in range(16):
        struct.pack_into("<i", r, 1632 + 4 * i, rows[i] if i < len(rows) else -1)
    r[1696:1696 + 4] = sjis("ミオ")
    r[1706:1706 + 4] = sjis("ソラ")
    r[1796:1796 + len(script)] = script
    struct.pack_into("<iii", r, 1808, line, 255, 0)
    r[1820] = ord("a")
    struct.pack_into("<iiiiiii", r, 1824, 10, 10, 1, 2, 3, 4, 1)
    return bytes(r)


def index(used=(0, 3, 15, 20)):
    data = bytearray(3264)
    for e in used:
        struct.pack_into("<i", data, 68 * e, 1)
        c = sjis("コメント") + b"comment"
        data[68 * e + 4:68 * e + 4 + len(c)] = c
        struct.pack_into("<iiiiii", data, 68 * e + 44, 99, 2025, 1, 2, 3, 4)
    return bytes(data)


def side_file(names=((2, "みなみこ"), (3, "Alexandria")), encoding=1):
    """A record's side file: one variable, no calls, then the whole names."""
    out = b"HMVR" + struct.pack("<II", 1, 1) + b"lent".ljust(16, b"\0") + struct.pack("<iI", 1, 0)
    out += b"HMNM" + struct.pack("<II", encoding, len(names))
    for slot, name in names:
        b = name.encode("utf-8")
        out += struct.pack("<II", slot, len(b)) + b
    return out


def utf8_names(rec):
    r = bytearray(rec)
    r[1716:1726] = "みなみ".encode("utf-8").ljust(10, b"\0")
    r[1726:1736] = b"Alexandri\0"
    return bytes(r)


def save_seed(flags, rec, idx):
    return bytes([flags]) + struct.pack("<H", len(rec)) + rec + idx


def png(width, height, colour_type=6, depth=8, rows=None, declared=None, trailing=0, text=0):
    """A PNG; `declared` (w, h) puts another size in the header than the pixels have;
    `trailing` zero bytes follow the rows inside the compressed data; `text` adds a
    compressed text chunk of that many bytes."""
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    if rows is None:
        rows = b"".join(b"\0" + bytes((x * 37 + y * 11) & 255 for x in range(width * channels))
                        for y in range(height))
    w, h = declared or (width, height)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, colour_type, 0, 0, 0))
    if colour_type == 3:
        out += chunk(b"PLTE", bytes(range(48)))
    if text:
        out += chunk(b"zTXt", b"Comment\0\0" + zlib.compress(b"x" * text, 9))
    return out + chunk(b"IDAT", zlib.compress(rows + bytes(trailing), 9)) + chunk(b"IEND", b"")


def wav(millis, rate=22050, channels=1, bits=16):
    frames = rate * millis // 1000
    data = bytes(frames * channels * bits // 8)
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * channels * bits // 8, channels * bits // 8, bits)
    return b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " + struct.pack("<I", 16) + fmt + \
        b"data" + struct.pack("<I", len(data)) + data


def ogg_sounds():
    """A short Ogg Vorbis and Ogg Opus sound, made by sox and opusenc where they are
    installed (none otherwise)."""
    made = []
    with tempfile.TemporaryDirectory() as d:
        wav_path, ogg_path, opus_path = (os.path.join(d, n) for n in ("a.wav", "a.ogg", "a.opus"))
        commands = [(["sox", "-n", "-r", "22050", "-c", "1", "-t", "vorbis", ogg_path, "synth", "0.2",
                      "sine", "440"], ogg_path),
                    (["sox", "-n", "-r", "48000", "-c", "2", "-b", "16", wav_path, "synth", "0.2", "sine",
                      "440"], None),
                    (["opusenc", "--quiet", wav_path, opus_path], opus_path)]
        for command, result in commands:
            try:
                subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            except (OSError, subprocess.CalledProcessError):
                continue
            if result and os.path.exists(result):
                with open(result, "rb") as f:
                    made.append(f.read())
    return made


def media_seeds(sounds_dir):
    """Pictures and sounds for fuzz_media: byte 0 picks the loader (0 picture,
    1 sheet, 2 thumbnail, 3 sound), the rest is the file."""
    pictures = [
        png(8, 8), png(16, 16, colour_type=2), png(4, 4, colour_type=3), png(3, 5, colour_type=0),
        png(200, 150, colour_type=2, rows=b"".join(b"\0" + bytes(600) for _ in range(150))),
        png(1, 1, declared=(16384, 16384)),              # a header claiming a huge picture
        # Compressed data that goes on far past the rows, and a large compressed comment.
        png(64, 64, trailing=1 << 20),
        png(200, 150, colour_type=2, rows=b"".join(b"\0" + bytes(600) for _ in range(150)),
            trailing=4 << 20),
        png(8, 8, text=1 << 20),
        b"BM" + struct.pack("<IHHIIiiHH", 122, 0, 0, 54, 40, 30000, 30000, 1, 24) + bytes(64),
        b"GIF89a" + struct.pack("<HH", 30000, 30000) + bytes(8),
        b"P6\n30000 30000\n255\n", b"<svg width='30000' height='30000'></svg>",
    ]
    seeds = []
    for p in pictures:
        seeds += [bytes([0]) + p, bytes([1 | (1 << 2) | (1 << 5)]) + p, bytes([2]) + p]
    sounds = [wav(50), wav(20, rate=8000, bits=8), wav(30, rate=44100, channels=2),
              b"OggS" + bytes(60), b"ID3\x03\0\0\0\0\0\0",
              bytes(1080) + b"M.K." + bytes(64)]                 # a tracker module's mark
    sounds += ogg_sounds()
    found = sorted(glob.glob(os.path.join(sounds_dir, "**", "*.mp3"), recursive=True), key=os.path.getsize)
    for path in found[:2]:
        with open(path, "rb") as f:
            sounds.append(f.read(6000))
    for s in sounds:
        seeds += [bytes([3]) + s, bytes([7]) + s]
    return seeds


def main():
    scripts_dir, out = sys.argv[1], sys.argv[2]
    scripts = list(s.encode("cp932") for s in FIXTURE_SCRIPTS)
    if os.path.isdir(scripts_dir):
        for name in sorted(os.listdir(scripts_dir)):
            with open(os.path.join(scripts_dir, name), "rb") as f:
                scripts.append(f.read())

    # Scripts: alone (default clicks), and with a mix of every action kind.
    actions = bytes(range(1, 255, 3))[:80]
    for i, s in enumerate(scripts):
        write(out + "/fuzz_script", "script%02d" % i, s + b"\0")
        write(out + "/fuzz_script", "script%02d-acts" % i, s + actions + bytes([len(actions)]))

    for i, log in enumerate(INPUT_LOGS):
        write(out + "/fuzz_input_log", "log%02d" % i, log.encode("utf-8"))

    texts = [sjis(t) for t in SYSTEM_TEXTS]
    for s in scripts:
        texts += [line for line in s.split(b"\r\n") if line][:40]
    for i, t in enumerate(texts):
        write(out + "/fuzz_text", "text%03d" % i, bytes([i & 255]) + t)

    seeds = [
        save_seed(0x03, record(), index()),
        save_seed(0x13, record(scene=0), index()),
        save_seed(0x00, record(script=b"end4", rows=tuple(range(16))), index(range(48))),
        save_seed(0x05, record()[:900], index()[:100]),
        save_seed(0x00, record(script=b"../x", music=b"../../etc/passwd"), b""),
        save_seed(0x02, b"", index()),
        save_seed(0x63, utf8_names(record()), side_file()),
        save_seed(0x23, utf8_names(record()), side_file()),
        save_seed(0x63, record(), side_file(encoding=0)),
    ]
    for i, s in enumerate(seeds):
        write(out + "/fuzz_save", "save%02d" % i, s)

    sounds_dir = sys.argv[3] if len(sys.argv) > 3 else ""
    for i, s in enumerate(media_seeds(sounds_dir)):
        write(out + "/fuzz_media", "media%02d" % i, s)


if __name__ == "__main__":
    main()
