#!/usr/bin/env python3
"""The shipped installer read back from outside: each payload resource lists exactly the
staged files (through the shipped SetupPack.exe), "STORAGE" is the empty store, no
shipped binary carries debug sections while each has its debug file, and the
uninstaller's catalog lists the client files.

Usage: product_image_check.py --product PRODUCT_DIR --wine WINE
"""

import argparse
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import product_files as pf  # noqa: E402

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def payload_listing(args, image, resource, method, work):
    """The names `SetupPack list` gives for one payload resource of `image`."""
    data = pf.PeImage(image).resource(*resource)
    if not check(data is not None, "%s lacks the %s resource" % (image, resource[0])):
        return []
    path = os.path.join(work, resource[0].lower() + ".bin")
    with open(path, "wb") as f:
        f.write(data)
    code, output = pf.run_setuppack(args.wine, args.setuppack,
                                    ["list", "--method", str(method), pf.windows_path(path)])
    check(code == 0, "SetupPack list of %s failed:\n%s" % (resource[0], output))
    return pf.listed_names(output)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--product", required=True)
    parser.add_argument("--wine", required=True)
    args = parser.parse_args()
    missing = os.path.join(args.product, "MISSING")
    if os.path.exists(missing):
        with open(missing) as f:
            print("no installer image was assembled: " + f.read().strip())
        return 1
    image = os.path.join(args.product, "Installer.exe")
    uninstaller = os.path.join(args.product, "stage", "client", "Uninst.exe")
    args.setuppack = os.path.join(args.product, "release", "SetupPack.exe")

    with tempfile.TemporaryDirectory() as work:
        check(payload_listing(args, image, pf.UIENGINE, 1, work) == sorted(pf.UI_FILES),
              "UIENGINE does not list exactly " + ", ".join(pf.UI_FILES))
        archived = payload_listing(args, image, pf.ARCHIVER, 2, work)
        check(archived == sorted(pf.CLIENT_FILES),
              "ARCHIVER lists %s, not exactly %s" % (archived, sorted(pf.CLIENT_FILES)))
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                               "installer", "payload", "resources",
                               "storage_placeholder.bin"), "rb") as f:
            empty_store = f.read()
        check(pf.PeImage(image).resource(*pf.STORAGE) == empty_store,
              "STORAGE is not the empty %d-byte store" % len(empty_store))

        # The uninstaller's "ARCHIVER" restores to the catalog alone, listing the client.
        catalog_image = os.path.join(work, "catalog.bin")
        with open(catalog_image, "wb") as f:
            f.write(pf.PeImage(uninstaller).resource(*pf.ARCHIVER) or b"")
        restored = os.path.join(work, "restored")
        os.mkdir(restored)
        code, output = pf.run_setuppack(
            args.wine, args.setuppack,
            ["extract", "--method", "2", pf.windows_path(catalog_image),
             pf.windows_path(restored)])
        check(code == 0, "the uninstaller's payload does not restore:\n" + output)
        check(os.listdir(restored) == ["cc_uninst_file_catalog"],
              "the uninstaller's payload holds %s, not the catalog alone" % os.listdir(restored))
        if os.listdir(restored) == ["cc_uninst_file_catalog"]:
            code, output = pf.run_setuppack(
                args.wine, args.setuppack,
                ["catalog", pf.windows_path(os.path.join(restored, "cc_uninst_file_catalog"))])
            cataloged = sorted(re.findall(r"^\s*\d+\s+\d+\s+[0-9A-F]{8}\s\s\S+ \S+\s\s(.+)$",
                                          output, re.M))
            check(code == 0 and cataloged == sorted(pf.CLIENT_FILES),
                  "the uninstall catalog lists %s, not %s" % (cataloged, sorted(pf.CLIENT_FILES)))

    for name in pf.SHIPPED_BINARIES + ["Installer.exe (image)", "Uninst.exe"]:
        path = {"Installer.exe (image)": image, "Uninst.exe": uninstaller}.get(
            name, os.path.join(args.product, "release", name))
        check(not pf.debug_sections(path), "%s carries %s" % (name, pf.debug_sections(path)))
        if name in pf.CODE_BINARIES:
            debug = os.path.join(args.product, "debug", name + ".debug")
            check(".debug_info" in pf.section_names(debug),
                  "%s has no debug information beside the build" % name)

    for failure in failures:
        print("FAILED: " + failure)
    if not failures:
        print("the installer image holds the expected payloads and no debug sections")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
