"""Runs inside gdb attached to Audacity (time_info.py starts it): logs, one line each, every new instance of the
plug-in (VSTPluginMain), the host's calls that open, prepare, suspend and close it (effOpen, effClose,
effMainsChanged, effSetSampleRate, effSetBlockSize, effStartProcess, effStopProcess, effSetChunk), every
processReplacing call with its frames, and every time info the host answers (audioMasterGetTime) with its
samplePos, sampleRate and flags. Each line names the plug-in instance (its AEffect) it belongs to. Nothing is
changed: every breakpoint logs and lets the process go on. Needs the symbols Debian's Audacity 3.2.4 exports
(VSTEffectWrapper::AudioMaster) and the plug-in's own (JuceVSTWrapper), which its build keeps."""
import os
import struct
import time

import gdb

HOST_CALLBACK = "VSTEffectWrapper::AudioMaster(AEffect*, int, int, long, void*, float)"
DISPATCHER = "JuceVSTWrapper::dispatcherCB(Vst2::AEffect*, int, int, long long, void*, float)"
PROCESS = "JuceVSTWrapper::processReplacingCB(Vst2::AEffect*, float**, float**, int)"
GET_TIME = 7
SET_SAMPLE_RATE = 10
OPCODES = {0: "effOpen", 1: "effClose", 10: "effSetSampleRate", 11: "effSetBlockSize", 12: "effMainsChanged",
           24: "effSetChunk", 71: "effStartProcess", 72: "effStopProcess"}

log = open(os.environ["QV_TIME_INFO_LOG"], "a", buffering=1)
start = time.monotonic()


def note(text):
    log.write(f"{time.monotonic() - start:.4f} {text}\n")


def register(name, bits=64):
    return int(gdb.parse_and_eval(f"(unsigned long){name}")) & ((1 << bits) - 1)


class TimeAnswer(gdb.FinishBreakpoint):
    """Where the host's callback returns: the VstTimeInfo it answers (samplePos, sampleRate first, flags at
    byte 84)."""

    def __init__(self, effect):
        super().__init__(gdb.newest_frame(), internal=True)
        self.effect = effect

    def stop(self):
        address = register("$rax")
        if not address:
            note(f"time effect={self.effect:#x} none")
            return False
        raw = gdb.selected_inferior().read_memory(address, 88).tobytes()
        position, rate = struct.unpack_from("<dd", raw)
        flags = struct.unpack_from("<i", raw, 84)[0]
        note(f"time effect={self.effect:#x} samplePos={position:.0f} sampleRate={rate:.0f} flags={flags:#x}")
        return False

    def out_of_scope(self):
        pass


class HostCallback(gdb.Breakpoint):
    def stop(self):
        if register("$esi", 32) == GET_TIME:
            TimeAnswer(register("$rdi"))
        return False


class Dispatcher(gdb.Breakpoint):
    def stop(self):
        opcode = register("$esi", 32)
        if opcode in OPCODES:
            rate = f" rate={float(gdb.parse_and_eval('$xmm0.v4_float[0]')):.0f}" if opcode == SET_SAMPLE_RATE else ""
            note(f"{OPCODES[opcode]} effect={register('$rdi'):#x} index={register('$edx', 32)} "
                 f"value={register('$rcx')}{rate}")
        return False


class Process(gdb.Breakpoint):
    def stop(self):
        note(f"processReplacing effect={register('$rdi'):#x} frames={register('$ecx', 32)}")
        return False


class NewInstance(gdb.Breakpoint):
    def stop(self):
        note("VSTPluginMain")
        return False


armed = []


def arm(objfile):
    """Sets the plug-in's breakpoints once gdb knows its symbols (at the first load of its .so)."""
    name = objfile.filename or ""
    if armed or "Tessel" not in name:
        return
    armed.append(name)
    Dispatcher(f"*'{DISPATCHER}'", internal=True)
    Process(f"*'{PROCESS}'", internal=True)
    NewInstance("*VSTPluginMain", internal=True)
    note(f"plug-in loaded: {name}")


gdb.execute("set pagination off")
gdb.execute("set confirm off")
gdb.execute("handle SIGPIPE SIGUSR1 SIGUSR2 SIG32 SIG33 SIG34 SIG35 nostop noprint pass")
HostCallback(f"*'{HOST_CALLBACK}'", internal=True)
gdb.events.new_objfile.connect(lambda event: arm(event.new_objfile))
for loaded in gdb.objfiles():
    arm(loaded)
note("attached")
gdb.execute("continue")
