#!/usr/bin/env python3
"""The shipped installer beside a peer: the same client payload packed by the NSIS
compiler (solid LZMA) into a silent installer. Both are packed, sized and installed in
the same Wine prefix (run by tools/bench-peer.sh in a fresh one). Our installation is
also shown without the flow's fixed waits and without the mediator's message rounds
(10,000 per file, at the cost per round that bench_install measured in the installers).

Usage: peer_bench.py --product PRODUCT_DIR --out WORK_DIR [--round-us US] [--synthetic]
--synthetic: instead of the shipped client, the client of bench_install (100 files, about
61 MB, the same bytes, and the two plug-ins).
"""

import argparse
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tools", "product"))
import product_files as pf  # noqa: E402

FIXED_WAITS_S = 0.5 + 2 * 0.5 + 1.5  # install timer, one stopping step, the report's wait
ROUNDS_PER_FILE = 10000


def timed(command, **kwargs):
    start = time.monotonic()
    with open(os.devnull, "wb") as sink:
        code = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=sink, stderr=sink,
                              **kwargs).returncode
    seconds = time.monotonic() - start
    if code != 0:
        sys.exit("peer_bench: %s failed with %d" % (" ".join(command), code))
    return seconds


WORDS = [b"setup ", b"archive ", b"item ", b"\x01\x02\x03\x04", b"folder ", b"0123456789",
         b"\xff\xfe", b"payload\n"]


def sample_bytes(size, seed):
    """The bytes of testutil::SampleBytes(size, seed): words of a small vocabulary and
    noise, drawn by the same linear congruential generator."""
    out = bytearray()
    state = (seed * 2654435761 + 1) & 0xFFFFFFFF
    while len(out) < size:
        state = (state * 1664525 + 1013904223) & 0xFFFFFFFF
        if (state >> 28) < 6:
            out.append((state >> 16) & 0xFF)
        else:
            out += WORDS[(state >> 24) & 7]
    return bytes(out[:size])


def make_synthetic_client(folder, product):
    """bench_install's client: 100 files of 64 KiB to about 1.1 MiB in five folders."""
    for i in range(100):
        part = os.path.join(folder, "part%d" % (i % 5))
        os.makedirs(part, exist_ok=True)
        with open(os.path.join(part, "file%d.bin" % i), "wb") as f:
            f.write(sample_bytes(65536 + ((i * 7919) % 100) * 11000, i + 1))
    for name in ["Hookra.dll", "Camsel32.dll"]:
        shutil.copy(os.path.join(product, "release", name), folder)


def tree(folder):
    found = {}
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            found[os.path.relpath(path, folder)] = os.path.getsize(path)
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--product", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--round-us", type=float)
    parser.add_argument("--synthetic", action="store_true")
    args = parser.parse_args()
    product, out = os.path.abspath(args.product), os.path.abspath(args.out)
    payload = os.path.join(product, "stage", "client")
    # The synthetic client needs only the release programs and the user-interface folder.
    needed = "release/Installer.exe" if args.synthetic else "Installer.exe"
    if not os.path.exists(os.path.join(product, needed)):
        sys.exit("peer_bench: no %s in %s; build the product first" % (needed, product))
    if args.synthetic:
        payload = os.path.join(out, "client")
        make_synthetic_client(payload, product)
    files = tree(payload)
    print("payload: %d files, %.1f MB (%s)" % (
        len(files), sum(files.values()) / 1e6,
        "bench_install's client" if args.synthetic else "the shipped client"))

    ours = os.path.join(out, "ours", "Installer.exe")
    os.makedirs(os.path.dirname(ours), exist_ok=True)
    shutil.copy(os.path.join(product, "release", "Installer.exe"), ours)
    ours_pack = timed(["wine", os.path.join(product, "release", "SetupPack.exe"), "image",
                       "--password", "--ui", pf.windows_path(os.path.join(product, "stage", "ui")),
                       "--client", pf.windows_path(payload), pf.windows_path(ours)])
    peer = os.path.join(out, "peer", "setup.exe")
    os.makedirs(os.path.dirname(peer), exist_ok=True)
    peer_pack = timed(["makensis", "-V1", "-DPAYLOAD=" + payload, "-DOUTFILE=" + peer,
                       os.path.join(os.path.dirname(os.path.abspath(__file__)), "lumeno.nsi")])

    drive_c = os.path.join(os.environ["WINEPREFIX"], "drive_c")
    answers = os.path.join(out, "answers.ini")
    with open(answers, "w", newline="\r\n") as f:
        f.write("[Wizard]\nFolder=C:\\ours\\Lumeno\\\nAutorun=0\nEntry1=0\nEntry4=0\n"
                "Start=1\nFinish=0\n")
    ours_install = timed(["wine", ours], env=dict(os.environ,
                                                  PARVEL_ANSWERS=pf.windows_path(answers)))
    peer_install = timed(["wine", peer, "/S", "/D=C:\\peer\\Lumeno"])
    for who, folder in [("ours", "ours"), ("NSIS", "peer")]:
        if tree(os.path.join(drive_c, folder, "Lumeno")) != files:
            sys.exit("peer_bench: the %s installation did not leave the payload's files" % who)

    print("%-44s %10s %10s %8s" % ("", "ours", "NSIS", "ratio"))
    rows = [("image size (MB)", os.path.getsize(ours) / 1e6, os.path.getsize(peer) / 1e6),
            ("packing time (s)", ours_pack, peer_pack),
            ("install time (s)", ours_install, peer_install),
            ("install without the fixed waits (s)", ours_install - FIXED_WAITS_S, peer_install)]
    if args.round_us:
        rounds_s = len(files) * ROUNDS_PER_FILE * args.round_us / 1e6
        rows.append(("install without waits and message rounds (s)",
                     ours_install - FIXED_WAITS_S - rounds_s, peer_install))
    for what, mine, theirs in rows:
        print("%-44s %10.2f %10.2f %8.1f" % (what, mine, theirs, mine / theirs))

    # Where our image's bytes go: the program itself and each payload resource.
    image = pf.PeImage(ours)
    parts = [("the installer program (release, no payloads)",
              os.path.getsize(os.path.join(product, "release", "Installer.exe")))]
    for resource in [pf.UIENGINE, pf.ARCHIVER, pf.STORAGE]:
        parts.append(('"%s" payload' % resource[0], len(image.resource(*resource) or b"")))
    print("our image, by part:")
    for what, size in parts:
        print("  %-44s %8.2f MB" % (what, size / 1e6))
    staged = tree(os.path.join(product, "stage", "ui"))
    print("  stage/ui: %s" % ", ".join(
        "%s %.2f MB" % (name, size / 1e6) for name, size in sorted(staged.items())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
