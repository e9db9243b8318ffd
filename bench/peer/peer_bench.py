#!/usr/bin/env python3
"""The shipped installer beside a peer: the same client payload packed by the NSIS
compiler (solid LZMA) into a silent installer. Both are packed, sized and installed in
the same Wine prefix (run by tools/bench-peer.sh in a fresh one). Our installation is
also shown without the flow's fixed waits and without the mediator's message rounds
(10,000 per file, at the cost per round that bench_install measured in the installers).

Usage: peer_bench.py --product PRODUCT_DIR --out WORK_DIR [--round-us US]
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
    args = parser.parse_args()
    product, out = os.path.abspath(args.product), os.path.abspath(args.out)
    payload = os.path.join(product, "stage", "client")
    if not os.path.exists(os.path.join(product, "Installer.exe")):
        sys.exit("peer_bench: no installer image in %s; build the product first" % product)
    files = tree(payload)
    print("payload: %d files, %.1f MB (the shipped client)" % (
        len(files), sum(files.values()) / 1e6))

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
    for folder in ["ui", "client"]:
        staged = tree(os.path.join(product, "stage", folder))
        print("  stage/%s: %s" % (folder, ", ".join(
            "%s %.2f MB" % (name, size / 1e6) for name, size in sorted(staged.items()))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
