"""What Audacity tells the plug-in of its timeline, seen from outside: gdb attached to the running Audacity
(gdb_time_info.py) logs the plug-in's instances, the host's calls that prepare them and the samplePos of every
time info the host answers; the caller marks where each step of its run begins, and summary() tells, for each
step, what each instance of the plug-in was given."""
import collections
import os
import re
import subprocess
import time

HERE = os.path.dirname(os.path.abspath(__file__))
LINE = re.compile(r"^(?P<at>[0-9.]+) (?P<what>\S+)(?: effect=(?P<effect>0x[0-9a-f]+))?(?P<rest>.*)$")


class TimeInfoLog:
    def __init__(self, pid, log, gdb_log):
        self.log = log
        self.gdb_log = open(gdb_log, "a")
        self.process = subprocess.Popen(["gdb", "-p", str(pid), "-batch", "-nx", "-x",
                                         os.path.join(HERE, "gdb_time_info.py")],
                                        env={**os.environ, "QV_TIME_INFO_LOG": log}, stdout=self.gdb_log,
                                        stderr=self.gdb_log, stdin=subprocess.DEVNULL)
        deadline = time.time() + 120
        while not (os.path.exists(log) and "attached" in open(log).read()):
            if self.process.poll() is not None or time.time() > deadline:
                raise RuntimeError(f"gdb did not attach to Audacity (see {gdb_log})")
            time.sleep(0.2)

    def mark(self, step):
        with open(self.log, "a") as out:
            out.write(f"=== {step}\n")

    def close(self):
        """gdb ends with Audacity; call after Audacity has quit."""
        try:
            self.process.wait(60)
        except subprocess.TimeoutExpired:
            self.process.terminate()
            self.process.wait()
        self.gdb_log.close()


SHORT = {"effOpen": "open", "effClose": "close", "effSetSampleRate": "rate", "effSetBlockSize": "block",
         "effMainsChanged": "prepare", "effStartProcess": "start", "effStopProcess": "stop", "effSetChunk": "chunk"}


class Instance:
    def __init__(self):
        self.events = []   # ("host", what, value) for the host's calls, ("call", frames, [samplePos answers])

    def calls(self):
        return [e for e in self.events if e[0] == "call"]


def parse(log):
    """{step: {effect: Instance}} and {step: new instances}, in the order of the log."""
    steps = collections.OrderedDict()
    created = collections.Counter()
    step = "before the first step"
    steps[step] = collections.OrderedDict()
    for line in open(log):
        if line.startswith("=== "):
            step = line[4:].strip()
            steps.setdefault(step, collections.OrderedDict())
            continue
        found = LINE.match(line.strip())
        if not found:
            continue
        what, effect, rest = found.group("what"), found.group("effect"), found.group("rest")
        if what == "VSTPluginMain":
            created[step] += 1
        if not effect:
            continue
        instance = steps[step].setdefault(effect, Instance())
        if what in SHORT:
            value = re.search(r"rate=(\d+)", rest) if what == "effSetSampleRate" else re.search(r"value=(-?\d+)", rest)
            instance.events.append(("host", SHORT[what], int(value.group(1)) if value else None))
        elif what == "processReplacing":
            instance.events.append(("call", int(re.search(r"frames=(\d+)", rest).group(1)), []))
        elif what == "time":
            position = re.search(r"samplePos=(-?\d+)", rest)
            calls = instance.calls()
            if calls and position:
                calls[-1][2].append(int(position.group(1)))
    return steps, created


def order(instance):
    """The host's calls in their order, each run of processReplacing calls as one entry."""
    entries, run = [], []

    def end_run():
        if run:
            sizes = collections.Counter(frames for frames, _ in run)
            entries.append(f"[{len(run)} processReplacing: " +
                         ", ".join(f"{size} x{count}" for size, count in sizes.most_common(3)) + "]")
            run.clear()

    for event in instance.events:
        if event[0] == "call":
            run.append(event[1:])
            continue
        end_run()
        _, what, value = event
        entries.append(what if what in ("open", "close", "start", "stop", "chunk") else f"{what} {value}")
    end_run()
    return ", ".join(entries)


def positions(instance):
    """The samplePos at the first call after each preparation, the first and last answered, and where an
    answer is not the previous call's plus its frames."""
    firsts, jumps, answered = [], [], []
    prepared, previous = True, None
    for event in instance.events:
        if event[0] == "host":
            if event[1] == "prepare":
                prepared, previous = event[2] == 1, None
            continue
        _, frames, answers = event
        if not answers:
            continue
        answered.append(answers[0])
        if prepared:
            firsts.append(answers[0])
            prepared = False
        if previous and answers[0] != previous[0] + previous[1]:
            jumps.append(f"{previous[0] + previous[1]} -> {answers[0]}")
        previous = (answers[0], frames)
    return firsts, answered, jumps


def describe(effect, instance):
    text = f"instance {effect}: {order(instance)}"
    firsts, answered, jumps = positions(instance)
    if not answered:
        return text + ("; no time info asked" if instance.calls() else "")
    text += (f"; samplePos at the first call after each preparation: {', '.join(map(str, firsts))}, "
             f"from {answered[0]} to {answered[-1]}: ")
    return text + ("each call's the previous call's plus its frames" if not jumps
                   else f"{len(jumps)} jumps, {', '.join(jumps[:5])}")


def summary(log):
    steps, created = parse(log)
    lines = []
    for step, instances in steps.items():
        busy = {effect: instance for effect, instance in instances.items() if instance.events}
        if not busy and not created[step]:
            continue
        lines.append(f"{step}: {created[step]} new instances of the plug-in")
        lines += ["    " + describe(effect, instance) for effect, instance in busy.items()]
    return lines
