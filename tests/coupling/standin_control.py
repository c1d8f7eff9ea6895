"""The stand-in web browser control (tests/standins/BrowserStandIn.cpp)
registered in the Wine prefix under the web browser control's class id for
a test run; Wine's own registration is put back afterwards."""
import os
import subprocess

KEY = r"HKEY_CLASSES_ROOT\CLSID\{EAB22AC3-30C1-11CF-A7EB-0000C05BAE0B}\InprocServer32"


def _reg(wine_exec, *args):
    out = subprocess.run([wine_exec, "reg"] + list(args), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         timeout=120)
    return out.returncode, out.stdout.decode("latin-1")


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class StandInControl:
    """with StandInControl(wine_exec, dll): zuchat makes the stand-in."""

    def __init__(self, wine_exec, dll):
        self.wine_exec = wine_exec
        self.dll = dll
        self.saved = None

    def __enter__(self):
        code, out = _reg(self.wine_exec, "query", KEY, "/ve")
        for line in out.splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) == 3 and parts[1].startswith("REG_"):
                self.saved = parts[2]
        code, _ = _reg(self.wine_exec, "add", KEY, "/ve", "/d", windows_path(self.dll), "/f")
        if code != 0:
            raise RuntimeError("could not register the stand-in browser control")
        return self

    def __exit__(self, *exc):
        if self.saved is not None:
            _reg(self.wine_exec, "add", KEY, "/ve", "/d", self.saved, "/f")
        else:
            _reg(self.wine_exec, "delete", KEY, "/f")
        return False


def registered_for(build, wine_exec, run_tests):
    """Runs run_tests() with the stand-in of the build tree registered."""
    with StandInControl(wine_exec, os.path.join(build, "standins", "browserstandin.dll")):
        return run_tests()


def main_with_standin(doc, cases):
    """The main of a whole-program test whose cases all run with the
    stand-in control registered: runs the cases its command line chooses,
    answers the exit code."""
    import harness
    from program_cases import arguments, run_cases
    args = arguments(doc)
    h = harness.Harness(os.path.abspath(args.build))
    try:
        with StandInControl(harness.WINE_EXEC, os.path.join(h.standins, "browserstandin.dll")):
            failed = run_cases(cases, args.case, lambda case: case(h))
    finally:
        h.restore()
    return 1 if failed else 0


def calls(run):
    """The stand-in control's log of one zuchat run."""
    path = os.path.join(run.folder, "browserstandin.log")
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        return [line for line in f.read().decode("latin-1").splitlines() if line]


def expect_navigation(run, url, seconds=30):
    """Waits until the program had the control load url (Navigate, not from
    the cache); the check's result."""
    prefix = "Navigate %s " % url
    ok = run.wait(lambda: any(line.startswith(prefix) for line in calls(run)), seconds)
    return run.check(ok, "the browser control was not sent to %s; it saw %r" % (url, calls(run)[-6:]))
