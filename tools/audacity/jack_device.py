"""A sound device for a machine without one: a JACK server of its own on the dummy driver (its clock paces the
playback as a sound card would), and jack_capture recording what reaches its playback ports. The server has a
name of its own, so another JACK server of the same user is left alone; its clients find it through
JACK_DEFAULT_SERVER (env())."""
import os
import signal
import subprocess
import time

PLAYBACK_PORTS = "system:playback_"


class JackServer:
    def __init__(self, home, log, rate=48000, period=1024):
        """home: the scratch home the server and its clients run in."""
        self.name = f"qv-audacity-{os.getpid()}"
        self.home = home
        self.log = open(log, "a")
        self.process = subprocess.Popen(["jackd", "--no-realtime", "--name", self.name, "-d", "dummy", "-r", str(rate),
                                         "-p", str(period)], env=self.client_env(), stdout=self.log, stderr=self.log,
                                        stdin=subprocess.DEVNULL)
        deadline = time.time() + 30
        while not self.ports():
            if self.process.poll() is not None or time.time() > deadline:
                self.stop()
                raise RuntimeError(f"jackd did not start (see {log})")
            time.sleep(0.2)

    def env(self):
        """What a client needs to find this server, and never to start one of its own."""
        return {"JACK_DEFAULT_SERVER": self.name, "JACK_NO_START_SERVER": "1"}

    def client_env(self):
        return {**os.environ, **self.env(), "HOME": self.home}

    def ports(self):
        """{port: [ports connected to it]} as jack_lsp lists them (empty while the server is not up)."""
        result = subprocess.run(["jack_lsp", "-c"], env=self.client_env(), capture_output=True, text=True)
        ports, current = {}, None
        for line in result.stdout.splitlines() if result.returncode == 0 else []:
            if line.startswith(" "):
                ports[current].append(line.strip())
            elif line:
                current = line
                ports[current] = []
        return ports

    def playing(self):
        """Whether a client's output is connected to the playback ports (PortAudio connects its stream's
        ports while it plays and removes them when the stream stops)."""
        return any(sources for port, sources in self.ports().items() if port.startswith(PLAYBACK_PORTS))

    def wait_playing(self, playing, timeout=30.0):
        deadline = time.time() + timeout
        while self.playing() != playing:
            if time.time() > deadline:
                raise TimeoutError("Audacity's playback " + ("never reached" if playing else "never left") +
                                   " the JACK server's playback ports")
            time.sleep(0.05)

    def stop(self):
        self.process.terminate()
        self.process.wait()
        self.log.close()


class Capture:
    """jack_capture recording, as 32-bit float WAV, whatever is connected to the playback ports (it follows
    connections made after it starts)."""

    def __init__(self, server, wav, log):
        self.wav = wav
        self.log = open(log, "a")
        self.process = subprocess.Popen(["jack_capture", "--daemon", "--format", "wav", "--bitdepth", "FLOAT",
                                         "--port", PLAYBACK_PORTS + "*", wav], env=server.client_env(),
                                        stdout=self.log, stderr=self.log, stdin=subprocess.DEVNULL)
        deadline = time.time() + 30
        while not any(port.startswith("jack_capture") for port in server.ports()):
            if self.process.poll() is not None or time.time() > deadline:
                self.stop()
                raise RuntimeError(f"jack_capture did not start (see {log})")
            time.sleep(0.1)

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGINT)
            try:
                self.process.wait(30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        return self.wav
