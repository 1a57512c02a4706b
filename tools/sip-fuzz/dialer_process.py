"""The bench's dialer as a process the fuzzer starts, talks to, watches and ends."""
import os
import resource
import shutil
import signal
import subprocess
import tempfile
import time

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def allow_core_dumps():
    """In the child: a crash leaves a core dump where the system writes one (often the process's
    own folder), for a backtrace of a crash no saved message brings back."""
    _, hard = resource.getrlimit(resource.RLIMIT_CORE)
    resource.setrlimit(resource.RLIMIT_CORE, (hard, hard))


class Dialer:
    """One run of norvexa-bench-dialer in a private home, logging in to `domain` by itself."""

    def __init__(self, program, domain, user, password, account_url, log_path):
        self.program = program
        self.arguments = [domain, user, password, account_url]
        self.log_path = log_path
        self.home = None
        self.process = None
        self.log = None

    def start(self):
        self.home = tempfile.mkdtemp(prefix="sip-fuzz-dialer-")
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ)
        env.update({
            "QT_QPA_PLATFORM": "offscreen",
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
            "XDG_DATA_HOME": os.path.join(self.home, "data"),
            "XDG_CACHE_HOME": os.path.join(self.home, "cache"),
            "XDG_RUNTIME_DIR": runtime,
        })
        self.log = open(self.log_path, "ab")
        self.process = subprocess.Popen([self.program] + self.arguments, stdin=subprocess.PIPE,
                                        stdout=self.log, stderr=subprocess.STDOUT, env=env,
                                        cwd=os.path.dirname(os.path.abspath(self.log_path)),
                                        preexec_fn=allow_core_dumps)

    @property
    def pid(self):
        return self.process.pid

    def alive(self):
        return self.process is not None and self.process.poll() is None

    def exit_description(self):
        code = self.process.poll()
        if code is None:
            return "running"
        if code < 0:
            try:
                return signal.Signals(-code).name
            except ValueError:
                return "signal %d" % -code
        return "exit status %d" % code

    def command(self, line):
        """Types one driver command ("dial 123", "answer", "hangup", "quit")."""
        if not self.alive():
            return
        try:
            self.process.stdin.write(line.encode() + b"\n")
            self.process.stdin.flush()
        except (BrokenPipeError, OSError):
            pass

    def sip_ports(self):
        """The local ports of the UDP sockets the process holds."""
        inodes = set()
        fd_dir = "/proc/%d/fd" % self.pid
        try:
            for name in os.listdir(fd_dir):
                try:
                    target = os.readlink(os.path.join(fd_dir, name))
                except OSError:
                    continue
                if target.startswith("socket:["):
                    inodes.add(target[8:-1])
        except OSError:
            return []
        ports = []
        for table in ("udp", "udp6"):
            try:
                with open("/proc/%d/net/%s" % (self.pid, table)) as rows:
                    next(rows)
                    for row in rows:
                        fields = row.split()
                        if fields[9] in inodes:
                            ports.append(int(fields[1].rsplit(":", 1)[1], 16))
            except OSError:
                continue
        return sorted(set(ports))

    def cpu_seconds(self):
        """User and system time the process has used so far."""
        try:
            with open("/proc/%d/stat" % self.pid) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            return 0.0
        # utime and stime are fields 14 and 15 of stat, 12 and 13 after the command name.
        return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS

    def stop(self, grace=10.0):
        """Ends the run: the quit command, then a kill if it does not go in time."""
        if self.process is not None:
            if self.alive():
                self.command("quit")
                try:
                    self.process.wait(grace)
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait(30)
            if self.process.stdin:
                try:
                    self.process.stdin.close()
                except OSError:
                    pass
        if self.log:
            self.log.close()
            self.log = None
        if self.home:
            shutil.rmtree(self.home, ignore_errors=True)
            self.home = None

    def kill(self):
        """Ends a run that must not do anything more (wedged, spinning)."""
        if self.process is None:
            return
        if self.alive():
            self.process.kill()
            self.process.wait(30)
        self.stop()


def wait_until(condition, seconds, step=0.05):
    """Whether `condition` held within `seconds`, checked every `step`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(step)
    return condition()
