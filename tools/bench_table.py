#!/usr/bin/env python3
"""One table from the outputs of every benchmark (tools/bench-all.sh saves them in
LOG_DIR as NAME.txt): each figure beside its floor (what the same work costs done by the
plainest tool at hand, or the peer installer) and their ratio, with the date and the
machine's cores. Prints the table and writes it, with the raw outputs, to RESULTS_MD.

Usage: bench_table.py LOG_DIR RESULTS_MD
"""

import datetime
import os
import re
import sys


def read(log_dir, name):
    path = os.path.join(log_dir, name + ".txt")
    if not os.path.exists(path):
        return ""
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read().replace("\r", "")


def number(pattern, text):
    found = re.search(pattern, text, re.M)
    return float(found.group(1)) if found else None


def sevenzip_rows(text):
    ours = number(r"ExtractItems\s+best of \d+: ([\d.]+) s", text)
    tool = number(r"^7z\.exe x\s+best of \d+: ([\d.]+) s", text)
    return [("7z extract, 61 MB in 100 files: ExtractItems vs 7z.exe x (s)", ours, tool)]


def combined_rows(text):
    sections = {}
    current = None
    for line in text.splitlines():
        if line.startswith("method 1"):
            current = 1
        elif line.startswith("method 2"):
            current = 2
        elif line.startswith(" where the time goes") or line.startswith("one large"):
            current = None
        elif current:
            row = re.match(r"^  (.+?)\s{2,}([\d.]+) s", line)
            if row:
                sections.setdefault(current, {})[row.group(1)] = float(row.group(2))
    one, two = sections.get(1, {}), sections.get(2, {})
    return [
        ("method 1 pack vs plain zlib file by file (s)", one.get("CombineFolder"),
         one.get("plain zlib, each file, compress")),
        ("method 1 restore vs plain zlib file by file (s)", one.get("ExtractToFolder"),
         one.get("plain zlib, each file, decompress")),
        ("method 2 pack vs 7z.exe a (s)", two.get("CombineFolder"), two.get("7z.exe a (defaults)")),
        ("method 2 restore vs 7z.exe x (s)", two.get("ExtractToFolder"), two.get("7z.exe x")),
    ]


def install_rows(text):
    tool = number(r"^7z\.exe x of the same files, best of \d+: ([\d.]+) s", text)
    first = number(r"^first installation: ([\d.]+) s end to end", text)
    over = number(r"^installation over it.*?: ([\d.]+) s end to end", text)
    works = [float(w) for w in re.findall(r"fixed waits [\d.]+ s, work ([\d.]+) s", text)]
    alone = number(r"alone \(best of \d+\) ([\d.]+) s", text)
    rows = [("install 61 MB/100 files, first, end to end vs 7z.exe x (s)", first, tool),
            ("  the same without the fixed waits (s)", works[0] if works else None, tool),
            ("install over it, end to end vs 7z.exe x (s)", over, tool),
            ("  the same without the fixed waits (s)", works[1] if len(works) > 1 else None, tool),
            ("the restore step alone, no message rounds (s)", alone, tool)]
    return rows


def install_round_us(text):
    return number(r"in the installers: ([\d.]+) and", text)


def duilib_rows(text):
    rows = []
    for name, ms in re.findall(r"^(\S.*?)\s{2,}([\d.]+) ms", text, re.M):
        rows.append(("DuiLib window of ~200 controls: %s (ms)" % name, float(ms), None))
    return rows


def tab_rows(text):
    """Per-operation costs at each tab count, against the same cost at the smallest count:
    a ratio that grows with the count means work that grows faster than the tabs."""
    sizes = re.findall(r"^\s+(\d+)\s+([\d.]+)\s+([\d.]+)\s+[\d.]+\s+\d+$", text, re.M)
    if not sizes:
        return []
    base_add, base_close = float(sizes[0][1]), float(sizes[0][2])
    rows = []
    for tabs, add, close in sizes:
        rows.append(("main window, %s tabs: add a tab vs at %s tabs (ms)" % (tabs, sizes[0][0]),
                     float(add), base_add))
        rows.append(("main window, %s tabs: close a tab vs at %s tabs (ms)" % (tabs, sizes[0][0]),
                     float(close), base_close))
    return rows


def peer_rows(text, payload):
    rows = []
    for what, ours, nsis in re.findall(r"^(\S.*?)\s{2,}([\d.]+)\s+([\d.]+)\s+[\d.]+$", text, re.M):
        rows.append(("vs NSIS peer, %s: %s" % (payload, what), float(ours), float(nsis)))
    return rows


def cell(value):
    return "—" if value is None else ("%.2f" % value)


def main():
    log_dir, results = sys.argv[1], sys.argv[2]
    rows = (sevenzip_rows(read(log_dir, "sevenzip")) + combined_rows(read(log_dir, "combined"))
            + install_rows(read(log_dir, "install"))
            + peer_rows(read(log_dir, "peer"), "shipped client")
            + peer_rows(read(log_dir, "peer61"), "61 MB/100-file client")
            + duilib_rows(read(log_dir, "duilib")) + tab_rows(read(log_dir, "tabs")))
    date = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    cores = os.cpu_count()
    lines = ["| figure | ours | floor | ratio |", "|---|---:|---:|---:|"]
    for what, ours, floor in rows:
        ratio = "%.1f" % (ours / floor) if ours is not None and floor else "—"
        lines.append("| %s | %s | %s | %s |" % (what, cell(ours), cell(floor), ratio))
    header = "Benchmarks of %s on %d cores (Wine, Xvfb)" % (date, cores)
    print(header)
    print("\n".join(lines))

    notes_path = os.path.join(os.path.dirname(os.path.abspath(results)), "RESULTS.notes.md")
    notes = open(notes_path, encoding="utf-8").read() if os.path.exists(notes_path) else ""
    with open(results, "w", encoding="utf-8") as f:
        f.write("# Benchmark results\n\nWritten by `tools/bench-all.sh`. %s. Floors: what the "
                "same work costs with the plainest tool at hand (7-Zip's own `7z.exe`, plain "
                "zlib) or the NSIS peer installer; ratio = ours / floor.\n\n" % header)
        f.write("\n".join(lines) + "\n")
        if notes:
            f.write("\n" + notes)
        f.write("\n## Raw outputs\n")
        for name in ["sevenzip", "combined", "install", "peer", "peer61", "duilib", "tabs"]:
            f.write("\n### %s\n\n```\n%s```\n" % (name, read(log_dir, name) or "(not run)\n"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
