#!/usr/bin/env python3
"""The product job inside a Wine session of its own (run-job.sh starts it): installs the
shipped installer into the session's fresh prefix with the wizard answering from a file,
then again over that installation; checks from outside what a user's machine shows;
starts the installed client; saves screenshots; prints a summary. Exit code 0 only when
every check held.

Usage: main_job.py --product PRODUCT_DIR --driver WINDOW_DRIVER_EXE --out OUT_DIR [--lean]
                   [--setup-seconds S]
--lean: one installation, one screenshot (the finish page) and the checks, no client run.
"""

import argparse
import glob
import os
import re
import subprocess
import sys
import time

import product_files as pf

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import x_capture  # noqa: E402

WIZARD = "Lumeno Setup"
UNINSTALL_KEY = r"HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Lumeno"
APP_PATHS_KEY = r"HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\Lumeno"
RUN_KEY = r"HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run"
PROTOCOL_KEY = r"HKCR\zorqc"
PROTOCOL_COMMAND_KEY = r"HKCR\zorqc\Shell\open\command"
INSTALL_BOUND_S = 300
CLIENT_BOUND_S = 120
CLIENT_SECONDS = 8  # the client's --exit-after: both of its windows are seen by then

failures = []
timings = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


class Phase:
    """Times a named phase of the job for the summary."""

    def __init__(self, name):
        self.name = name

    def __enter__(self):
        self.start = time.monotonic()
        return self

    def __exit__(self, *exc):
        timings.append((self.name, time.monotonic() - self.start))


def wine(args, timeout=60, **kwargs):
    """Runs a Windows program to its end; output through a file, so no Wine helper holds
    a pipe of ours."""
    with open(os.path.join(OUT, "wine-output.txt"), "w+b") as output:
        done = subprocess.run(["wine"] + args, stdin=subprocess.DEVNULL, stdout=output,
                              stderr=subprocess.STDOUT, timeout=timeout, **kwargs)
        output.seek(0)
        return done.returncode, output.read().decode("utf-8", "replace").replace("\r", "")


def drive(*args):
    """The window driver; true when it saw what it waited for."""
    code, output = wine([DRIVER] + list(args), timeout=180)
    return code == 0, output


def drive_while(process, *args):
    """The window driver, given up as soon as `process` has ended: true when it saw what
    it waited for."""
    with open(os.path.join(OUT, "driver-output.txt"), "wb") as output:
        driver = subprocess.Popen(["wine", DRIVER] + list(args), stdin=subprocess.DEVNULL,
                                  stdout=output, stderr=subprocess.STDOUT)
        while driver.poll() is None:
            if process.poll() is not None:
                driver.kill()
                driver.wait()
                return False
            time.sleep(0.05)
        return driver.returncode == 0


def screenshot(name):
    """The whole display as OUT/NAME.png, trimmed to what is shown."""
    path = os.path.join(OUT, name + ".png")
    with x_capture.Display() as display:
        display.screen().save_png(path)
    subprocess.run(["convert", path, "-trim", "+repage", path], check=True)
    SCREENSHOTS.append(path)


def reg_values(key):
    """{name: (type, data)} of a registry key in the 32-bit view; None when it is absent."""
    code, output = wine(["reg", "query", key, "/reg:32"])
    if code != 0:
        return None
    values = {}
    for name, kind, data in re.findall(r"^    (.+?)    (REG_\w+)    ?(.*)$", output, re.M):
        values[name] = (kind, data)
    return values


def drive_c(*parts):
    return os.path.join(os.environ["WINEPREFIX"], "drive_c", *parts)


def host_path(windows):
    """A C:\\ path of the prefix as a host path."""
    return drive_c(*windows[3:].rstrip("\\").split("\\"))


def user_folder(*parts):
    users = [u for u in glob.glob(drive_c("users", "*")) if os.path.basename(u) != "Public"]
    return os.path.join(users[0], *parts)


def write_answers(name, **answers):
    path = os.path.join(OUT, name)
    with open(path, "w", newline="\r\n") as f:
        f.write("[Wizard]\n" + "".join("%s=%s\n" % item for item in answers.items()))
    return path


def run_installer(answers, pages):
    """Runs the image with `answers`; `pages` drives the wizard while it runs. The exit
    code, or None when it did not end within the bound."""
    env = dict(os.environ, PARVEL_ANSWERS=pf.windows_path(answers))
    with open(os.path.join(OUT, "installer-output.txt"), "wb") as output:
        installer = subprocess.Popen(["wine", IMAGE], stdin=subprocess.DEVNULL, stdout=output,
                                     stderr=subprocess.STDOUT, env=env)
        try:
            pages()
            return installer.wait(timeout=INSTALL_BOUND_S)
        except subprocess.TimeoutExpired:
            installer.kill()
            installer.wait()
            return None


def finish_without_starting(shot):
    """On the finish page: a screenshot when `shot` names it, the start box cleared, Finish."""
    if not check(drive("page", WIZARD, "Finish")[0], "the wizard's finish page did not show"):
        return
    if shot:
        screenshot(shot)
    check(drive("uncheck", WIZARD, "Start Lumeno now")[0], "the start box could not be cleared")
    check(drive("click", WIZARD, "Finish")[0], "Finish could not be pressed")


def first_installation(lean):
    answers = write_answers("answers-first.ini", Autorun=1, Entry1=1, Entry4=1,
                            **({"Start": 1} if lean else {}))

    def pages():
        if not lean:
            if not check(drive("page", WIZARD, "Install")[0], "the options page did not show"):
                return
            screenshot("01-wizard-options")
            check(drive("click", WIZARD, "Install")[0], "Install could not be pressed")
            if check(drive("page", WIZARD, "Extracting")[0], "the progress page did not show"):
                screenshot("02-wizard-progress")
        finish_without_starting("01-wizard-finish" if lean else "03-wizard-finish")

    with Phase("first installation (%s)" % (
            "unattended up to the finish page" if lean else "wizard driven page by page")):
        code = run_installer(answers, pages)
    check(code == 0, "the first installation ended with %s, not 0" % code)


def second_installation():
    # Over the first: fewer launch entries chosen, the wizard answering on its own.
    answers = write_answers("answers-second.ini", Autorun=0, Entry1=1, Entry4=0, Start=1,
                            Finish=0)
    with Phase("installation over it (unattended)"):
        code = run_installer(answers, lambda: None)
    check(code == 0, "the installation over the first ended with %s, not 0" % code)


def check_installation(round_number, autorun, quick_launch):
    """What a user's machine shows after installation `round_number`; the install folder."""
    uninstall = reg_values(UNINSTALL_KEY) or {}
    check(uninstall, "no uninstall entry " + UNINSTALL_KEY)
    folder = uninstall.get("InstallSource", ("", ""))[1]
    expected_folder = "C:\\Program Files (x86)\\Lumeno\\"
    check(folder == expected_folder,
          "the uninstall entry names the folder %r, not the default %r" % (folder, expected_folder))
    for name, value in [("DisplayName", "Lumeno"), ("DisplayIcon", folder + "Lumeno.exe"),
                        ("UninstallString", folder + "Uninst.exe")]:
        check(uninstall.get(name, ("", ""))[1] == value,
              "uninstall entry %s is %r, not %r" % (name, uninstall.get(name), value))
    for name in ["DisplayVersion", "Publisher", "URLInfoAbout"]:
        check(uninstall.get(name, ("", ""))[1], "uninstall entry %s is empty" % name)
    app_paths = reg_values(APP_PATHS_KEY) or {}
    check(app_paths.get("Installed") == ("REG_DWORD", "0x1"),
          "the App Paths marker Installed is %r, not 1" % (app_paths.get("Installed"),))
    protocol = reg_values(PROTOCOL_KEY) or {}
    check("URL Protocol" in protocol, "the zorqc protocol key lacks \"URL Protocol\"")
    command = (reg_values(PROTOCOL_COMMAND_KEY) or {}).get("(Default)", ("", ""))[1]
    check(command == '"%sLumeno.exe" %%1' % folder,
          "the zorqc protocol command is %r" % command)

    installed = host_path(folder) if folder else ""
    files = sorted(os.listdir(installed)) if os.path.isdir(installed) else []
    check(files == sorted(pf.CLIENT_FILES),
          "the install folder holds %s, not %s" % (files, sorted(pf.CLIENT_FILES)))
    for name in set(files) & set(pf.CLIENT_FILES):
        with open(os.path.join(installed, name), "rb") as a, \
                open(os.path.join(PRODUCT, "stage", "client", name), "rb") as b:
            check(a.read() == b.read(), "the installed %s differs from the shipped one" % name)

    # Launch entries: the start-menu shortcut always, the desktop one as chosen both times,
    # Quick Launch and autorun only as chosen this time.
    entries = {
        "desktop shortcut": (os.path.exists(drive_c("users", "Public", "Desktop", "Lumeno.lnk")),
                             True),
        "start menu shortcut": (os.path.exists(drive_c(
            "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs", "Lumeno.lnk")), True),
        "Quick Launch shortcut": (os.path.exists(user_folder(
            "AppData", "Roaming", "Microsoft", "Internet Explorer", "Quick Launch",
            "Lumeno.lnk")), quick_launch),
        "autorun value": ("Lumeno" in (reg_values(RUN_KEY) or {}), autorun),
    }
    for what, (present, wanted) in entries.items():
        check(present == wanted, "after installation %d the %s is %s" % (
            round_number, what, "there" if present else "missing"))

    reports = user_folder("AppData", "Local", "Lumeno", "Reports")
    lines = []
    if os.path.exists(os.path.join(reports, "reports.log")):
        with open(os.path.join(reports, "reports.log"), encoding="utf-8") as f:
            lines = [line for line in f.read().splitlines() if line]
    check(len(lines) == round_number and all(
        line.startswith("result=0x00000000|") for line in lines),
        "the report log holds %s after installation %d" % (lines, round_number))
    check(not os.path.exists(os.path.join(reports, "pending.txt")),
          "a pending report is left behind")
    return folder, uninstall, app_paths, command, entries, lines


def run_client(folder):
    """The installed client's tour: its main window, then a message box over it."""
    log = os.path.join(OUT, "lumeno.log")
    if os.path.exists(log):
        os.remove(log)
    exe = host_path(folder) + "/Lumeno.exe"
    with Phase("installed client: tour until it ends by itself"):
        with open(os.path.join(OUT, "client-output.txt"), "wb") as output:
            client = subprocess.Popen(
                ["wine", exe, "--show", "tour", "--exit-after", str(CLIENT_SECONDS), "--log",
                 pf.windows_path(log)], stdin=subprocess.DEVNULL, stdout=output,
                stderr=subprocess.STDOUT)
            if check(drive_while(client, "windows", "Lumeno.exe", "1"),
                     "the client showed no window"):
                screenshot("04-client-main-window")
            if check(drive_while(client, "modal", "Lumeno.exe", "-"),
                     "the client showed no message box over its main window"):
                screenshot("05-client-message-box")
            try:
                code = client.wait(timeout=CLIENT_BOUND_S)
            except subprocess.TimeoutExpired:
                client.kill()
                code = None
    check(code == 0, "the client ended with %s, not 0" % code)
    lines = []
    if os.path.exists(log):
        with open(log, encoding="utf-8") as f:
            lines = f.read().splitlines()
    check(lines, "the client's delegate log is empty")
    return lines


def summary(product, checked, client_log):
    folder, uninstall, app_paths, command, entries, reports = checked
    image_size = os.path.getsize(IMAGE)
    print("\n== Lumeno, installed by %s (%.1f MB)" % (IMAGE, image_size / 1e6))
    print("install folder: %s  (host: %s)" % (folder, host_path(folder) if folder else "-"))
    installed = host_path(folder) if folder else ""
    for name in sorted(os.listdir(installed)) if os.path.isdir(installed) else []:
        print("  %-16s %10d bytes" % (name, os.path.getsize(os.path.join(installed, name))))
    print("registry (32-bit view):")
    for name, (kind, data) in sorted(uninstall.items()):
        print("  %s\\%s = %s" % (UNINSTALL_KEY, name, data))
    for name, (kind, data) in sorted(app_paths.items()):
        print("  %s\\%s = %s" % (APP_PATHS_KEY, name, data))
    print("  %s\\(Default) = %s" % (PROTOCOL_COMMAND_KEY, command))
    print("launch entries: " + ", ".join(
        "%s %s" % (what, "yes" if present else "no") for what, (present, _) in entries.items()))
    print("report log:")
    for line in reports:
        print("  " + line)
    if client_log:
        print("client delegate log (%d lines): %s" % (len(client_log), "; ".join(client_log[:6])))
    print("timings:")
    for name, seconds in timings:
        print("  %-52s %6.1f s" % (name, seconds))
    print("screenshots:")
    for path in SCREENSHOTS:
        print("  " + path)


def main():
    global OUT, DRIVER, IMAGE, PRODUCT, SCREENSHOTS
    parser = argparse.ArgumentParser()
    parser.add_argument("--product", required=True)
    parser.add_argument("--driver", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--lean", action="store_true")
    parser.add_argument("--setup-seconds", type=float)
    args = parser.parse_args()
    if args.setup_seconds is not None:
        timings.append(("fresh Wine prefix and display", args.setup_seconds))
    OUT, DRIVER, PRODUCT = os.path.abspath(args.out), args.driver, args.product
    IMAGE = os.path.join(PRODUCT, "Installer.exe")
    SCREENSHOTS = []
    for old in glob.glob(os.path.join(OUT, "*.png")):
        os.remove(old)
    if not os.path.exists(IMAGE):
        reason = os.path.join(PRODUCT, "MISSING")
        print("FAILED: there is no installer image %s%s" % (IMAGE, (
            ": " + open(reason).read().strip()) if os.path.exists(reason) else ""))
        return 1

    first_installation(args.lean)
    checked = check_installation(1, autorun=True, quick_launch=True)
    client_log = []
    if not args.lean:
        second_installation()
        checked = check_installation(2, autorun=False, quick_launch=False)
        client_log = run_client(checked[0])
    summary(PRODUCT, checked, client_log)
    if failures:
        print("\nFAILED (%d):" % len(failures))
        for failure in failures:
            print("  - " + failure)
        return 1
    print("\nevery check held")
    return 0


if __name__ == "__main__":
    sys.exit(main())
