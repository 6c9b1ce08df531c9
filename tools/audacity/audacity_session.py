"""Debian's Audacity 3.2.4 under a virtual X display, in a scratch home, driven through mod-script-pipe."""
import datetime
import os
import shutil
import subprocess

from script_pipe import ScriptPipe, remove_stale_pipes

SCRIPT_PIPE_MODULE = "/usr/lib/audacity/modules/mod-script-pipe.so"


def module_time(path):
    """A module's modification time as Audacity records it (local time, ISO, no fraction)."""
    return datetime.datetime.fromtimestamp(int(os.stat(path).st_mtime)).strftime("%Y-%m-%dT%H:%M:%S")


def prepare_home(home, plugin, audio_host=None):
    """A home where Audacity starts without a question: mod-script-pipe enabled (its path and time stamp
    recorded, or Audacity takes it for a new module and leaves it off), no welcome dialog, no save prompt
    for an empty project, 48 kHz projects, WAV exported as 32-bit float, no metadata dialog or mix-down
    warning on export, its temporary folder in the home, and audio_host (PortAudio's name for it) as the
    audio host when given. The plug-in goes alone into ~/.vst, which VST_PATH makes the only folder
    scanned; Audacity registers and enables new plug-ins found there at its start without asking."""
    config = os.path.join(home, ".config", "audacity")
    for folder in (config, os.path.join(home, ".vst"), os.path.join(home, "tmp"), os.path.join(home, "empty")):
        os.makedirs(folder, exist_ok=True)
    shutil.copy(plugin, os.path.join(home, ".vst", os.path.basename(plugin)))
    with open(os.path.join(config, "audacity.cfg"), "w") as cfg:
        cfg.write(f"""PrefsVersion=1.1.1r1
[Version]
Major=3
Minor=2
Micro=4
[GUI]
ShowSplashScreen=0
EmptyCanBeDirty=0
[Module]
mod-script-pipe=1
[ModulePath]
mod-script-pipe={SCRIPT_PIPE_MODULE}
[ModuleDateTime]
mod-script-pipe={module_time(SCRIPT_PIPE_MODULE)}
[Directories]
TempDir={os.path.join(home, "tmp")}
[SamplingRate]
DefaultProjectSampleRate=48000
[FileFormats/ExportFormat_SF1_Type]
WAV_10000=6
[AudioFiles]
ShowId3Dialog=0
[Warnings]
MixStereo=0
MixMono=0
MixUnknownChannels=0
""")
        if audio_host:
            cfg.write(f"[AudioIO]\nHost={audio_host}\n")


class VirtualDisplay:
    def __init__(self, size="1600x1000x24"):
        read, write = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", size, "-nolisten", "tcp"],
                                        pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as answer:
            number = answer.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number

    def stop(self):
        self.process.terminate()
        self.process.wait()


class AudacitySession:
    def __init__(self, home, display, log, env=None):
        """env: more variables for Audacity's environment (e.g. the JACK server it plays to)."""
        self.env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
        self.env.update(env or {})
        empty = os.path.join(home, "empty")
        self.env.update(HOME=home, DISPLAY=display, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                        XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_STATE_HOME=os.path.join(home, ".local", "state"),
                        VST_PATH=os.path.join(home, ".vst"), LV2_PATH=empty, LADSPA_PATH=empty, VAMP_PATH=empty,
                        NO_AT_BRIDGE="1")
        self.log = open(log, "a")
        remove_stale_pipes()
        self.process = subprocess.Popen(["audacity"], env=self.env, stdout=self.log, stderr=self.log,
                                        stdin=subprocess.DEVNULL)
        try:
            self.pipe = ScriptPipe()
            self.pipe.wait_ready()
        except (TimeoutError, EOFError, OSError):
            self.process.terminate()
            self.process.wait()
            self.log.close()
            raise

    def do(self, command, timeout=600.0):
        ok, lines = self.pipe.command(command, timeout)
        if not ok:
            raise RuntimeError(f"Audacity: {command} failed: {' '.join(lines).strip()}")
        return lines

    def effect_command(self, name_part):
        """The scripting command of the effect whose name holds name_part."""
        for line in self.do("GetInfo: Type=Commands Format=Brief"):
            fields = line.strip().split('"')
            if len(fields) > 3 and name_part.lower() in fields[3].lower():
                return fields[1]
        raise RuntimeError(f"Audacity lists no effect named like {name_part}: was the plug-in registered?")

    def load(self, wav):
        self.do("SelectAll:")
        self.do("RemoveTracks:")
        self.do(f'Import2: Filename="{wav}"')
        self.do("SelectAll:")

    def export(self, wav):
        self.do("SelectAll:")
        self.do(f'Export2: Filename="{wav}" NumChannels=2')

    def quit(self):
        try:
            self.do("SelectAll:")
            self.do("RemoveTracks:")
            self.pipe.command("Exit:", 30)
        except (EOFError, TimeoutError, RuntimeError, OSError):
            pass
        self.pipe.close()
        try:
            self.process.wait(30)
        except subprocess.TimeoutExpired:
            self.process.terminate()
            self.process.wait()
        remove_stale_pipes()
        self.log.close()
