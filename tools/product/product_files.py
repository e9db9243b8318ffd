"""What the shipped installer holds, and reading it back from outside: the payload
resources of a PE image, SetupPack's listings, the sections of a binary."""

import os
import re
import struct
import subprocess

# Payload folders of the image, as the build stages them.
UI_FILES = ["7z.dll", "Hookra.dll", "Parvel.dll"]
CLIENT_FILES = ["Camsel32.dll", "DuiLib.dll", "Hookra.dll", "Lumeno.exe", "Uninst.exe",
                "Wintrel.dll", "packres", "quenta_cn.dll", "quenta_tw.dll", "quenta_us.dll"]
# The binaries that ship, in release/ of the product folder; those built from code have
# their debug information in debug/NAME.debug (the language DLLs hold resources only).
LANGUAGE_DLLS = ["quenta_cn.dll", "quenta_tw.dll", "quenta_us.dll"]
CODE_BINARIES = ["Installer.exe", "SetupPack.exe", "Parvel.dll", "Hookra.dll", "Camsel32.dll",
                 "Lumeno.exe", "Wintrel.dll", "DuiLib.dll"]
SHIPPED_BINARIES = CODE_BINARIES + LANGUAGE_DLLS

# (type, identifier) of the image's payload resources, language 1033.
UIENGINE = ("UIENGINE", 1357)
ARCHIVER = ("ARCHIVER", 2468)
STORAGE = ("STORAGE", 8642)
LANGUAGE = 1033


def windows_path(path):
    """A host path as Windows programs under Wine see it (drive Z: is the host's root)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class PeImage:
    """The sections and resource tree of a PE file, read as data."""

    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[pe:pe + 4] != b"PE\0\0":
            raise ValueError(path + " is not a PE image")
        sections, optional_size = struct.unpack_from("<H12xH", self.data, pe + 6)
        optional = pe + 24
        magic = struct.unpack_from("<H", self.data, optional)[0]
        directories = optional + (96 if magic == 0x10B else 112)
        self.resource_rva = struct.unpack_from("<I", self.data, directories + 2 * 8)[0]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            _, virtual_size, rva, raw_size, raw_offset = struct.unpack_from(
                "<8sIIII", self.data, table + 40 * i)
            self.sections.append((rva, max(virtual_size, raw_size), raw_offset))

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError("RVA 0x%x lies in no section" % rva)

    def _entries(self, directory_rva):
        base = self.offset(self.resource_rva)
        at = base + directory_rva
        named, numbered = struct.unpack_from("<HH", self.data, at + 12)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", self.data, at + 16 + 8 * i)
            if name & 0x80000000:
                text = base + (name & 0x7FFFFFFF)
                length = struct.unpack_from("<H", self.data, text)[0]
                key = self.data[text + 2:text + 2 + 2 * length].decode("utf-16-le")
            else:
                key = name
            yield key, target

    def resource(self, kind, identifier, language=LANGUAGE):
        """The bytes of one resource, or None."""
        for key, by_type in self._entries(0):
            if key != kind:
                continue
            for number, by_name in self._entries(by_type & 0x7FFFFFFF):
                if number != identifier:
                    continue
                for lang, entry in self._entries(by_name & 0x7FFFFFFF):
                    if lang == language:
                        rva, size = struct.unpack_from(
                            "<II", self.data, self.offset(self.resource_rva) + entry)
                        start = self.offset(rva)
                        return self.data[start:start + size]
        return None


def coff_header(data):
    """(offset of the COFF header, symbol table offset, symbol count)."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    symbols_at, symbols = struct.unpack_from("<II", data, pe + 12)
    return pe + 4, symbols_at, symbols


def restore_string_table(release, image):
    """Gives `image`, a copy of `release` whose resources were rewritten, the string table
    of `release` again (appended, the COFF header pointing at it)."""
    with open(release, "rb") as f:
        original = f.read()
    _, symbols_at, symbols = coff_header(original)
    if not symbols_at:
        return
    table = original[symbols_at:]
    with open(image, "r+b") as f:
        data = f.read()
        header, _, _ = coff_header(data)
        f.seek(header + 8)
        f.write(struct.pack("<I", len(data)))
        f.seek(len(data))
        f.write(table)


def section_names(path):
    """The section names of a PE file, long names ("/offset") read from the COFF string
    table; a long name the file cannot resolve stays "/offset"."""
    with open(path, "rb") as f:
        data = f.read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    sections, symbols_at, symbols, optional_size = struct.unpack_from("<2xH4xII H", data, pe + 4)
    strings = symbols_at + 18 * symbols
    names = []
    for i in range(sections):
        raw = data[pe + 24 + optional_size + 40 * i:][:8].rstrip(b"\0").decode("latin-1")
        if raw.startswith("/") and raw[1:].isdigit() and symbols_at:
            at = strings + int(raw[1:])
            end = data.find(b"\0", at)
            if 0 < at < len(data) and end > at:
                raw = data[at:end].decode("latin-1")
        names.append(raw)
    return names


def debug_sections(path):
    """Sections holding debug information, or whose long name cannot be read."""
    return [name for name in section_names(path) if name.startswith((".debug", "/"))]


def run_setuppack(wine, setuppack, args, cwd=None):
    """SetupPack's exit code and output (stdout and stderr)."""
    done = subprocess.run([wine, setuppack] + args, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, cwd=cwd)
    return done.returncode, done.stdout.decode("utf-8", "replace").replace("\r", "")


def listed_names(listing):
    """The names in the rows of `SetupPack list`."""
    return sorted(re.findall(r"^\s*\d+\s+\d+\s+\d+\s+\d+\s\s(.+)$", listing, re.M))


if __name__ == "__main__":
    import sys
    if len(sys.argv) == 4 and sys.argv[1] == "restore-string-table":
        restore_string_table(sys.argv[2], sys.argv[3])
    else:
        sys.exit("usage: product_files.py restore-string-table RELEASE_IMAGE FILLED_IMAGE")
