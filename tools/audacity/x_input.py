"""The real pointer on a virtual X display (xdotool), and where windows lie (xwininfo)."""
import re
import subprocess
import time


class XInput:
    def __init__(self, display):
        self.env = {"DISPLAY": display, "PATH": "/usr/bin:/bin"}

    def run(self, *command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True, check=True).stdout

    def window_named(self, title, timeout=60.0):
        """The first visible window whose name is exactly title, waited for."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$"],
                                   env=self.env, capture_output=True, text=True).stdout.split()
            if found:
                return int(found[0])
            time.sleep(0.2)
        raise TimeoutError(f"no window named {title}")

    def exists(self, window):
        return subprocess.run(["xwininfo", "-id", str(window)], env=self.env, capture_output=True).returncode == 0

    def children(self, window):
        """(id, width, height, absolute x, absolute y) of every window under window, depth first."""
        tree = self.run("xwininfo", "-tree", "-id", str(window))
        return [(int(m.group(1), 16), int(m.group(2)), int(m.group(3)), int(m.group(4)), int(m.group(5)))
                for m in re.finditer(r"^\s+(0x[0-9a-f]+) .*?(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$",
                                     tree, re.M)]

    def geometry(self, window):
        info = self.run("xwininfo", "-id", str(window))
        value = lambda name: int(re.search(rf"{name}:\s+(-?\d+)", info).group(1))
        return value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")

    def drag(self, x, y, dx, dy, steps=8):
        self.run("xdotool", "mousemove", str(x), str(y), "mousedown", "1")
        for step in range(1, steps + 1):
            self.run("xdotool", "mousemove", str(x + dx * step // steps), str(y + dy * step // steps))
            time.sleep(0.02)
        self.run("xdotool", "mouseup", "1")

    def key(self, window, name):
        self.run("xdotool", "key", "--window", str(window), name)

    def keys(self, *names, pause=0.5):
        """Keys pressed one by one to whatever has the focus (a popup menu has it while open)."""
        for name in names:
            self.run("xdotool", "key", name)
            time.sleep(pause)

    def click(self, x, y):
        self.run("xdotool", "mousemove", str(x), str(y), "click", "1")
