#!/usr/bin/env python3
"""Checks the method-1 combined-file format from outside the code that writes it.

Reads a file that SetupPack.exe wrote with this script's own decoder (Python's struct and
zlib), and has SetupPack.exe restore a file that this script wrote itself. Runs natively;
SetupPack.exe runs through Wine in the caller's Wine session.

Usage: combined_format_check.py --wine WINE --setuppack SETUPPACK_EXE
"""

import argparse
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

HEAD = "{[!CBFH!]}\0".encode("utf-16-le")
TAIL = "{[!CBFT!]}\0".encode("utf-16-le")
RECORD = 692
EPOCH_AS_FILETIME = 116444736000000000  # 1970-01-01 in 100-ns steps since 1601-01-01

failures = []
checks = [0]


def check(condition, message):
    checks[0] += 1
    if not condition:
        failures.append(message)
    return condition


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run_setuppack(args, wine, exe):
    command = [wine, exe] + args
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            timeout=300)
    return result.returncode, result.stdout.decode("utf-8", "replace")


def filetime_of(ns):
    return ns // 100 + EPOCH_AS_FILETIME


def make_tree(root):
    """Files with known contents and write times, one of them empty, some nested."""
    rng = random.Random(1357)
    words = [b"alpha", b"beta", b"gamma", b"delta", b"skin", b"module", b"\x00\x01\x02"]
    tree = {
        "Parvel.dll": b"".join(rng.choice(words) for _ in range(40000)),
        "7z.dll": bytes(rng.getrandbits(8) for _ in range(30000)),
        "empty.cfg": b"",
        "skins\\main.xml": b"<Window size=\"640,480\"/>\n" * 50,
        "skins\\deep\\icon.bin": bytes(range(256)) * 9,
    }
    for index, (name, data) in enumerate(sorted(tree.items())):
        path = os.path.join(root, *name.split("\\"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        # Whole seconds plus a 100-ns remainder, as a FILETIME holds them.
        ns = (1600000000 + 3600 * index) * 10**9 + 1234500
        os.utime(path, ns=(ns, ns))
    return tree


def utf16_field(raw, chars):
    text = raw.decode("utf-16-le")
    end = text.find("\0")
    return text[:end] if end >= 0 else None, raw[2 * (end + 1):] if end >= 0 else b""


def read_method1(path, source_root, tree):
    """Decodes a file SetupPack wrote and checks every field against the source."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:22] == HEAD, "head marker at offset 0")
    check(data[-22:] == TAIL, "tail marker at the end")
    packed, count, extra = struct.unpack_from("<III", data, 22)
    check(packed == 1, "packed is 1, got %d" % packed)
    check(count == len(tree), "entryCount %d, files %d" % (count, len(tree)))
    check(extra == 0, "extraSize is 0, got %d" % extra)

    stream = data[34 + extra:-22]
    check(stream[:2] == b"\x78\x9c", "zlib header 78 9C (deflate, 32 KiB window, level 6) "
          "at offset 34, got %s" % stream[:2].hex())
    inflater = zlib.decompressobj()
    payload = inflater.decompress(stream) + inflater.flush()
    check(inflater.eof, "the zlib stream ends with its Adler-32 check")
    check(inflater.unused_data == b"", "nothing between the zlib stream and the tail marker")
    deflater = zlib.compressobj(6, zlib.DEFLATED, 15, 8, zlib.Z_DEFAULT_STRATEGY)
    check(deflater.compress(payload) + deflater.flush() == stream,
          "the stream is what zlib makes of the payload at level 6 with default settings")

    check(len(payload) >= count * RECORD, "records fit in the payload")
    offset = count * RECORD
    seen = set()
    for i in range(count):
        record = payload[i * RECORD:(i + 1) * RECORD]
        index, ctime, atime, mtime, high, low, stored, flag = struct.unpack_from(
            "<IQQQIIII", record, 0)
        name, name_rest = utf16_field(record[44:564], 260)
        key, _ = utf16_field(record[564:692], 64)
        check(index == i, "record %d holds index %d" % (i, index))
        if not check(name in tree, "record %d names a packed file: %r" % (i, name)):
            continue
        seen.add(name)
        content = tree[name]
        size = (high << 32) | low
        check(size == len(content), "%s: size %d, file %d" % (name, size, len(content)))
        check(stored == len(content), "%s: storedSize %d equals the size" % (name, stored))
        check(flag == 0, "%s: storageFlag 0" % name)
        check(set(name_rest) <= {0}, "%s: name field zero-filled" % name)
        check(key == "" and set(record[564:692]) == {0}, "%s: storageKey empty" % name)
        st = os.stat(os.path.join(source_root, *name.split("\\")))
        check(mtime == filetime_of(st.st_mtime_ns),
              "%s: lastWriteTime %d, file %d" % (name, mtime, filetime_of(st.st_mtime_ns)))
        check(payload[offset:offset + stored] == content, "%s: data bytes in record order" % name)
        offset += stored
    check(seen == set(tree), "every file has a record")
    check(offset == len(payload), "the data area holds exactly the files' bytes")


def write_method1(path, entries):
    """An independently written method-1 file: (name, bytes, write time as FILETIME)."""
    records = b""
    blobs = b""
    for index, (name, content, mtime) in enumerate(entries):
        name_field = name.encode("utf-16-le").ljust(520, b"\0")
        records += struct.pack("<IQQQIIII", index, mtime, mtime, mtime, 0, len(content),
                               len(content), 0) + name_field + b"\0" * 128
        blobs += content
    deflater = zlib.compressobj(6, zlib.DEFLATED, 15, 8, zlib.Z_DEFAULT_STRATEGY)
    stream = deflater.compress(records + blobs) + deflater.flush()
    with open(path, "wb") as f:
        f.write(HEAD + struct.pack("<III", 1, len(entries), 0) + stream + TAIL)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--setuppack", required=True)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="combined_format_")
    try:
        source = os.path.join(work, "src")
        tree = make_tree(source)
        packed = os.path.join(work, "ui.cbf")
        code, output = run_setuppack(
            ["combine", "--method", "1", windows_path(source), windows_path(packed)],
            args.wine, args.setuppack)
        if check(code == 0, "SetupPack combine exited %d: %s" % (code, output)):
            read_method1(packed, source, tree)

        mtime = filetime_of(1500000000 * 10**9 + 9876500)
        entries = [
            ("Hookra.dll", b"MZ" + bytes(range(200)) * 30, mtime),
            ("empty.txt", b"", mtime + 10**7),
            ("modules\\nested\\skin.zip", b"PK\x03\x04" + b"z" * 5000, mtime + 2 * 10**7),
        ]
        crafted = os.path.join(work, "crafted.cbf")
        write_method1(crafted, entries)
        restored = os.path.join(work, "restored")
        code, output = run_setuppack(
            ["extract", "--method", "1", windows_path(crafted), windows_path(restored)],
            args.wine, args.setuppack)
        if check(code == 0, "SetupPack extract exited %d: %s" % (code, output)):
            for name, content, write_time in entries:
                path = os.path.join(restored, *name.split("\\"))
                if not check(os.path.isfile(path), "%s restored" % name):
                    continue
                with open(path, "rb") as f:
                    check(f.read() == content, "%s: restored bytes" % name)
                check(filetime_of(os.stat(path).st_mtime_ns) == write_time,
                      "%s: restored write time" % name)

        hostile = os.path.join(work, "hostile.cbf")
        write_method1(hostile, [("..\\escaped.txt", b"out", mtime), ("kept.txt", b"in", mtime)])
        jail = os.path.join(work, "jail")
        code, output = run_setuppack(
            ["extract", "--method", "1", windows_path(hostile), windows_path(jail)],
            args.wine, args.setuppack)
        check(code == 1, "a file with an escaping name fails extraction, got %d" % code)
        check(not os.path.exists(os.path.join(work, "escaped.txt")), "nothing written outside")
        check(os.path.isfile(os.path.join(jail, "kept.txt")), "the other entry is restored")
    finally:
        shutil.rmtree(work, ignore_errors=True)

    for failure in failures:
        print("FAIL:", failure)
    print("%s: %d of %d checks failed" % ("FAILED" if failures else "PASSED", len(failures),
                                         checks[0]))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
