#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/corpus/<target>/.

The seeds are small, valid or nearly valid files of each kind, so the fuzzers
start from the shapes the game really reads. Run it again after changing it;
the fuzz runs themselves never write into the repository's corpus.
"""
import hashlib
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SHIPPED = os.path.join(HERE, "..", "data", "games")
SOLUTION = ("534678912672195348198342567859761423426853791"
            "713924856961537284287419635345286179")


def puzzle(seed, blanks):
    cells = list(SOLUTION)
    for k in range(blanks):
        cells[(seed * 7 + k * 13) % 81] = " "
    return "".join(cells)


def checksum(cells):
    return format(zlib.adler32(cells.encode()) & 0xFFFFFFFF, "x").rjust(8, "0")


def pack_record(cells):
    # Digit d stored as the character of code 70 + d; blanks stay blanks.
    stored = "".join(" " if c == " " else chr(70 + int(c)) for c in cells)
    return ("^" + stored + "#" + checksum(cells) + "$").encode()


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def pack_seeds():
    three = b"".join(pack_record(puzzle(i, 30 + i)) for i in range(3))
    for level in range(4):
        for index in range(3):
            write("pack_record", f"level{level}-index{index}", bytes([level | index << 2]) + three)
    write("pack_record", "blank-record", bytes([0]) + pack_record(" " * 81))
    write("pack_record", "stray-bytes", bytes([1 << 2]) + three + b"xyz")
    write("pack_record", "raw-index-max", bytes([0x80]) + struct.pack(">i", 2**31 - 1) + three)
    write("pack_record", "raw-index-negative", bytes([0x80]) + struct.pack(">i", -1) + three)
    upper = bytearray(pack_record(puzzle(5, 40)))
    upper[83:91] = upper[83:91].upper()
    write("pack_record", "uppercase-checksum", bytes([0]) + bytes(upper))
    wide = bytearray(pack_record(puzzle(6, 40)))
    wide[10:12] = "é".encode()
    write("pack_record", "two-byte-character", bytes([0]) + bytes(wide))
    write("pack_record", "short", bytes([0]) + pack_record(puzzle(7, 20))[:91])
    # The first records of the packs the game ships with.
    for level in range(4):
        path = os.path.join(SHIPPED, f"gameRAF{level}")
        if os.path.exists(path):
            with open(path, "rb") as f:
                write("pack_record", f"shipped-level{level}", bytes([level | 2 << 2]) + f.read(3 * 92))


def state(index, count):
    return struct.pack(">ii", index, count)


def level_state_seeds():
    def files(*contents):
        out = b""
        for c in contents:
            if c is None:
                out += b"\xff"
            elif c == "dir":
                out += b"\xfe"
            else:
                out += bytes([len(c)]) + c
        return out

    write("level_state", "fresh-packs", files(*[state(0, 100)] * 4))
    write("level_state", "played-through", files(state(100, 100), state(5, 200), state(-1, 30), state(0, 0)))
    write("level_state", "all-missing", files(None, None, None, None))
    write("level_state", "short-and-long",
          files(state(7, 9)[:4], b"", state(3, 50) + b"tail", state(1, 2)[:7]))
    write("level_state", "folder", files(state(1, 2), "dir", state(3, 4), None))
    # Changes: increments of level 2, a reset of level 0, count steps and a big delta.
    ops = bytes([2 << 2, 2 << 2, 0 << 2 | 1, 1 << 2 | 2, 3 << 2 | 3, 0x80 | 2 << 2 | 2]) + struct.pack(">i", 2**31 - 1)
    write("level_state", "with-changes", files(state(2**31 - 1, 10), state(0, -5), state(4, 8), state(9, 9)) + ops)
    shipped = [os.path.join(SHIPPED, f"gameState{level}") for level in range(4)]
    if all(os.path.exists(p) for p in shipped):
        write("level_state", "shipped", files(*[open(p, "rb").read() for p in shipped]))
    write("level_state", "outside-levels", files(*[state(1, 1)] * 4) + bytes([5 << 2, 7 << 2 | 1, 4 << 2 | 2]))


def account_seeds():
    digest = hashlib.md5(b"secret").hexdigest()
    write("account_file", "one-account", f"*player@example.com:{digest}\n".encode())
    write("account_file", "several-lines",
          f"old@example.com:1234\r\n*player@example.com:{digest}\r\nnote without separator\r\n\r\n".encode())
    write("account_file", "old-mac-line-ends", b"*a@example.com:x:y:z\r*b@example.com:\rc: spaced : \r")
    write("account_file", "marker-only", b"*:value\n")
    write("account_file", "two-marked", b"*first@example.com:1\n*second@example.com:2\nfirst@example.com:3\n")
    write("account_file", "no-line-end", "*jöns@example.com:pässwörd".encode())
    write("account_file", "empty", b"")


def challenge_record(cells):
    return ("^" + cells + "#" + checksum(cells) + "$").encode()


def challenge_seeds():
    def exchange(flags, user, password, body):
        u, p = user.encode(), password.encode()
        return bytes([flags, len(u)]) + u + bytes([len(p)]) + p + body

    good = challenge_record(puzzle(2, 45))
    write("challenge_reply", "record", exchange(4, "player@example.com", "secret", good))
    write("challenge_reply", "record-stored-account", exchange(1, "", "", good))
    write("challenge_reply", "record-with-line-end", exchange(4 | 2, "player@example.com", "pw", b"  " + good + b"\r\n"))
    bad = bytearray(good)
    bad[85] = ord("g")
    write("challenge_reply", "wrong-checksum", exchange(4, "a@b.c", "pw", bytes(bad)))
    write("challenge_reply", "no-end-marker", exchange(4, "a@b.c", "pw", good[:91] + b"#"))
    write("challenge_reply", "error-reply",
          exchange(4, "a@b.c", "pw", b"#ERROR_LOGIN:Your e-mail address or password is wrong."))
    write("challenge_reply", "error-of-record-length", exchange(4, "a@b.c", "pw", b"#ERROR_" + b"x" * 85))
    write("challenge_reply", "too-long", exchange(4, "a@b.c", "pw", good + b"!"))
    write("challenge_reply", "empty-body", exchange(4, "a@b.c", "pw", b""))
    write("challenge_reply", "server-error", exchange(4 | 0x18, "a@b.c", "pw", b"oops"))
    write("challenge_reply", "not-found", exchange(4 | 0x10, "a@b.c", "pw", b""))
    write("challenge_reply", "odd-account",
          exchange(4 | 3, "jöns+1&x=y@example.com", "p&ss=wörd %", good))


def query_seeds():
    def table(url, *pairs, utf16=False):
        out = bytes([1 if utf16 else 0]) + url.encode()
        for key, value in pairs:
            out += b"\0" + key.encode() + b"\0" + (value.encode("utf-16-be") if utf16 else value.encode())
        return out

    site = "http://www.pipwicksudoku.com/challenge/"
    write("query_string", "no-pairs", table(site))
    write("query_string", "challenge", table(site, ("uniqueid", "player@example.com"),
                                             ("passwd", "0123456789abcdef0123456789abcdef"), ("game_level", "2")))
    write("query_string", "address-with-query", table(site + "?x=1", ("score", "754")))
    write("query_string", "breaking-characters", table(site, ("passwd", "a&b=c+d e#f%g?h/i")))
    write("query_string", "non-ascii", table(site, ("uniqueid", "1+1 é ☃ 𝄞")))
    write("query_string", "utf16-lone-surrogate", table(site, ("uniqueid", "ab"), utf16=True) + b"\xd8\x00")


def comms_hash_seeds():
    def ops(pool, *steps):
        out = bytes([len(steps)])
        for kind, a, b in steps:
            out += struct.pack(">Bhh", kind, a, b)
        return out + pool

    pool = "player@example.com|2|secret — päss".encode()
    write("comms_hash", "whole-then-final", ops(pool, (1, 0, len(pool)), (4, 0, 0)))
    write("comms_hash", "pieces-across-a-block", ops(bytes(range(200)), (0, 0, 63), (0, 63, 2), (0, 65, 200), (4, 0, 0)))
    write("comms_hash", "out-of-range", ops(pool, (1, -1, 5), (1, 5, -1), (1, 1000, 4), (0, 10, 30000), (4, 0, 0)))
    write("comms_hash", "final-then-more", ops(pool, (6, 0, 0), (4, 0, 0), (3, 0, 0x41), (4, 0, 0), (5, 0, 0), (7, 0, 0)))
    write("comms_hash", "encodings", ops(pool, (8, 0, 0), (8, 1, 0), (8, 2, 0), (8, 3, 0), (8, 4, 0), (2, 0, 7)))


if __name__ == "__main__":
    pack_seeds()
    level_state_seeds()
    account_seeds()
    challenge_seeds()
    query_seeds()
    comms_hash_seeds()
