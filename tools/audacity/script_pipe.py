"""Audacity's mod-script-pipe from the client's side: one command a line, its answer up to the status line and
an empty line. The pipes are this user's, /tmp/audacity_script_pipe.{to,from}.<uid>, which Audacity makes anew
when it starts. Until its first project window exists Audacity answers every command with an empty line alone
and drops it, so wait_ready() asks until it answers in full."""
import os
import select
import time


def pipe_names():
    uid = os.getuid()
    return f"/tmp/audacity_script_pipe.to.{uid}", f"/tmp/audacity_script_pipe.from.{uid}"


def remove_stale_pipes():
    """Removes this user's pipes left by an Audacity that has ended (one that still runs would lose them:
    call this only when none does), so that only the next one's count."""
    for name in pipe_names():
        if os.path.exists(name):
            os.remove(name)


class ScriptPipe:
    def __init__(self, timeout=180.0):
        """Opens the pipes once Audacity has made them (after remove_stale_pipes())."""
        names = pipe_names()
        deadline = time.time() + timeout
        while not all(os.path.exists(p) for p in names):
            if time.time() > deadline:
                raise TimeoutError("Audacity made no script pipes: is mod-script-pipe enabled?")
            time.sleep(0.2)
        self.to_pipe = open(names[0], "w")
        self.from_fd = os.open(names[1], os.O_RDONLY)
        self.pending = b""

    def _line(self, deadline, command):
        while b"\n" not in self.pending:
            left = deadline - time.time()
            if left <= 0 or not select.select([self.from_fd], [], [], left)[0]:
                raise TimeoutError(f"no answer from Audacity to: {command} (a dialog open?)")
            self._read(command)
        line, self.pending = self.pending.split(b"\n", 1)
        return line.decode("utf-8", "replace")

    def _read(self, command):
        data = os.read(self.from_fd, 65536)
        if not data:
            raise EOFError(f"Audacity closed the pipe after: {command}")
        self.pending += data

    def wait_ready(self, timeout=180.0):
        """Asks for help on a command until Audacity answers it in full: an answer that is an empty line alone,
        with nothing after it for a second, is the one it gives before it has a project."""
        probe = "Help: Command=Help"
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.to_pipe.write(probe + "\n")
            self.to_pipe.flush()
            while True:
                quiet = not select.select([self.from_fd], [], [], 1.0)[0]
                if quiet and self.pending.strip(b"\n") == b"" and self.pending:
                    break   # dropped
                if not quiet:
                    self._read(probe)
                if b"BatchCommand finished:" in self.pending and self.pending.endswith(b"\n\n"):
                    self.pending = b""
                    return
                if time.time() > deadline:
                    break
            self.pending = b""
            time.sleep(0.5)
        raise TimeoutError("Audacity never answered a command in full")

    def command(self, text, timeout=600.0):
        """Sends one command; returns (ok, the lines of its answer before the status line)."""
        self.to_pipe.write(text + "\n")
        self.to_pipe.flush()
        deadline = time.time() + timeout
        lines = []
        while True:
            line = self._line(deadline, text)
            if line == "" and lines and lines[-1].startswith("BatchCommand finished:"):
                status = lines.pop()
                return status.endswith("OK"), lines
            lines.append(line)

    def close(self):
        try:
            self.to_pipe.close()
        except OSError:
            pass
        os.close(self.from_fd)
