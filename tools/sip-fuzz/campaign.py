"""A fuzzing run: episodes of mutated SIP against the dialer, its health watched after each,
and every crash, wedge or spin traced back to the message that caused it."""
import dataclasses
import hashlib
import os
import random
import socket
import subprocess
import threading
import time
import traceback

import mutations
import sip_messages as sip
from dialer_process import Dialer, wait_until
from provider import KIND_INVITE, KIND_REGISTER, KIND_REQUEST, Provider

USER = "fuzz"
PASSWORD = "fuzz1234"
EXPIRES = 15
WEDGE_BOUND = 10.0         # seconds an OPTIONS may wait for its answer
SPIN_SHARE = 0.5           # of one core, over an idle interval
SPIN_INTERVAL = 1.5        # seconds of an idle CPU measure
SPIN_CHECK_EVERY = 20.0    # seconds of fuzzing between idle CPU measures
START_BOUND = 60.0         # seconds for a dialer to open its SIP socket and register
REGISTRATION_LOST = 4 * EXPIRES

OUT_OF_DIALOG = [b"INVITE", b"INVITE", b"INVITE", b"OPTIONS", b"MESSAGE", b"NOTIFY",
                 b"SUBSCRIBE", b"REFER", b"INFO", b"BYE", b"CANCEL", b"ACK", b"PRACK", b"UPDATE",
                 b"PUBLISH", b"FOO", b"random"]
IN_DIALOG = [b"INVITE", b"INVITE", b"BYE", b"INFO", b"REFER", b"NOTIFY", b"MESSAGE", b"OPTIONS",
             b"UPDATE", b"ACK", b"CANCEL", b"PRACK", b"SUBSCRIBE", b"FOO"]
REGISTER_STATUSES = [100, 200, 200, 302, 401, 401, 403, 404, 407, 423, 500, 503]
CALL_PLANS = [[100, 180, 200], [100, 183, 200], [180, 200], [100, 180, 486], [100, 404],
              [407], [100, 180, 603], [302], [100, 200], [500], [183, 487]]


@dataclasses.dataclass
class Finding:
    kind: str            # crash, wedge or spin
    detail: str          # the signal, the exit status, what went unanswered
    fixture: str = ""    # the file written
    reproduced: str = ""  # "alone", "with the rest of episode N ...", empty when never again
    backtrace: str = ""
    transcript: str = ""


class Campaign:
    def __init__(self, program, seed, fixtures, work_dir, deadline, log):
        self.program = program
        self.seed = seed
        self.fixtures = fixtures
        self.work_dir = work_dir
        self.deadline = deadline
        self.log = log
        self.provider = Provider(USER, EXPIRES)
        self.provider.register_mutator = self._mutated_register_answers
        self.dialer = None
        self.starts = 0
        self.started = []
        self.restarts_for_registration = 0
        self.tool_errors = 0  # episodes a fault of the fuzzer itself cut short
        self.findings = []
        self.mutation_gate = None
        self.mutation_number = 0
        self.episodes = 0
        self.registers_seen = 0
        # A port bound and never listened on: the balance query is refused at once, and no
        # other program can take the port meanwhile.
        self.account_port = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.account_port.bind((sip.LOOPBACK, 0))
        self.account_url = "http://127.0.0.1:%d" % self.account_port.getsockname()[1]

    # Dialers.

    def start_dialer(self, register=True):
        """A fresh dialer served by the provider; None when it never opened its SIP socket or
        (with `register`) never registered."""
        self.starts += 1
        log_path = os.path.join(self.work_dir, "dialer-%d.log" % self.starts)
        dialer = Dialer(self.program, "127.0.0.1:%d" % self.provider.port, USER, PASSWORD,
                        self.account_url, log_path)
        dialer.start()
        self.started = [running for running in self.started if running.alive()] + [dialer]
        if not wait_until(lambda: dialer.sip_ports() or not dialer.alive(), START_BOUND):
            dialer.kill()
            return None
        ports = dialer.sip_ports()
        self.provider.attach(dialer, ports[0] if len(ports) == 1 else None)
        if register and not self.provider.wait_registered(START_BOUND):
            self.log("dialer %d did not register (%s); see %s" % (
                self.starts, dialer.exit_description(), log_path))
            dialer.kill()
            return None
        return dialer

    def _mutated_register_answers(self, request):
        self.registers_seen += 1
        rng = random.Random("%s:register:%d" % (self.seed, self.registers_seen))
        if rng.random() < 0.5:
            return []
        status = rng.choice(REGISTER_STATUSES)
        template, names = mutations.mutate(sip.register_response(status, rng, USER, EXPIRES), rng)
        return [(template, str(status), names)]

    # The run.

    def run(self):
        self.dialer = self.start_dialer()
        if self.dialer is None:
            raise SystemExit("sip-fuzz: the dialer did not start and register; see %s" %
                             self.work_dir)
        last_spin_check = time.monotonic()
        while time.monotonic() < self.deadline:
            self.episodes += 1
            try:
                self.run_episode(self.episodes)
            except Exception:  # noqa: BLE001 - a fault of the fuzzer must not end the run
                self.tool_errors += 1
                print("sip-fuzz: episode %d stopped on a fault of the fuzzer's own:\n%s"
                      % (self.episodes, traceback.format_exc()), flush=True)
            finding = self._health()
            if finding is None and time.monotonic() - last_spin_check > SPIN_CHECK_EVERY:
                last_spin_check = time.monotonic()
                finding = self._spin()
            if finding is not None:
                self._handle(finding)
                last_spin_check = time.monotonic()
            elif (self.provider.registered_at or 0) < time.monotonic() - REGISTRATION_LOST:
                # Mutated answers can leave it logged off: a fresh one, not a finding.
                self.restarts_for_registration += 1
                self._replace_dialer()
        self.dialer.stop()

    def close(self):
        """Ends every dialer still running (after an interruption, say)."""
        for dialer in self.started:
            dialer.kill()

    def _replace_dialer(self):
        if self.dialer is not None:
            self.dialer.stop()
        self.dialer = None
        for _ in range(3):
            self.dialer = self.start_dialer()
            if self.dialer is not None:
                return
        raise SystemExit("sip-fuzz: no dialer registers any more; see %s" % self.work_dir)

    def _episode(self, rng):
        roll = rng.random()
        try:
            if roll < 0.5:
                self._out_of_dialog(rng)
            elif roll < 0.8:
                self._incoming_call(rng)
            else:
                self._outgoing_call(rng)
        except BrokenPipeError:
            pass

    # Episodes.

    def _mutate(self, template, rng):
        """`template` mutated, with the mutations' names, unless a replay of the episode leaves
        this mutation out: then `template` as it was. The generator moves on the same way."""
        mutated, names = mutations.mutate(template, rng)
        self.mutation_number += 1
        if self.mutation_gate is not None and self.mutation_number not in self.mutation_gate:
            return template, []
        return mutated, names

    def _send(self, template, kind, label, names, request=None):
        self.provider.send(template, kind, label, names, request,
                           number=self.mutation_number if names else 0)

    def run_episode(self, index, gate=None):
        """Episode `index` of this seed; with `gate`, only the mutations of those numbers."""
        self.provider.episode = index
        self.mutation_gate, self.mutation_number = gate, 0
        self._episode(random.Random("%s:%d" % (self.seed, index)))
        self.mutation_gate = None

    def _out_of_dialog(self, rng):
        invited = False
        for _ in range(rng.choice([1, 2, 4, 8])):
            method = rng.choice(OUT_OF_DIALOG)
            if method == b"random":
                noise, names = self._mutate(mutations.random_datagram(rng), rng)
                template, names = (noise, ["random"]) if names else (b"", [])
            else:
                template, names = self._mutate(sip.out_of_dialog_request(method, rng, USER), rng)
            if template:
                self._send(template, KIND_REQUEST, method.decode(), names)
            self.provider.pump(rng.choice([0.005, 0.02, 0.1]))
            invited = invited or method == b"INVITE"
        if invited:
            # A call the fuzzer cannot cancel (its answers went elsewhere) is refused.
            self.provider.pump(0.1)
            self.dialer.command("hangup")
            self.provider.pump(0.05)

    def _incoming_call(self, rng):
        provider = self.provider
        invite = sip.out_of_dialog_request(b"INVITE", rng, USER)
        sent = sip.Message(sip.substitute(invite, provider.addresses))
        call_id = sent.call_id
        provider.owned_calls.add(call_id)
        provider.send(invite, KIND_REQUEST, "INVITE")
        ringing = provider.wait_for(lambda m: m.is_response and m.call_id == call_id and
                                    m.status >= 180, 5)
        if ringing is None or ringing.status >= 300:
            return
        number, _ = sent.cseq
        dialog = sip.Dialog(call_id, sent.header("From"), ringing.header("To"), USER, number)
        if rng.random() < 0.3:
            self._in_dialog_requests(dialog, rng, rng.choice([1, 2, 3]), invite_branch=None)
            provider.send(provider.cancel_for(ringing), KIND_REQUEST, "CANCEL")
            provider.wait_for(lambda m: m.is_response and m.call_id == call_id and
                              m.status >= 300, 3)
            self.dialer.command("hangup")
            return
        self.dialer.command("answer")
        answered = provider.wait_for(lambda m: m.is_response and m.call_id == call_id and
                                     m.status >= 200 and m.cseq[1] == "INVITE", 10)
        if answered is None or answered.status >= 300:
            self.dialer.command("hangup")
            return
        self._in_dialog_requests(dialog, rng, rng.choice([1, 2, 3, 5]))
        provider.send(dialog.request(b"BYE", rng), KIND_REQUEST, "BYE")
        if provider.wait_for(lambda m: m.is_response and m.call_id == call_id and
                             m.cseq[1] == "BYE", 3) is None:
            self.dialer.command("hangup")
            provider.pump(0.2)

    def _in_dialog_requests(self, dialog, rng, count, invite_branch=None):
        for _ in range(count):
            method = rng.choice(IN_DIALOG)
            keep_cseq = dialog.cseq if method in (b"ACK", b"CANCEL") else None
            clean = dialog.request(method, rng, cseq=keep_cseq)
            template, names = self._mutate(clean, rng)
            if rng.random() < 0.15:
                template, names = clean, []  # a well-formed one now and then keeps the dialog
            self._send(template, KIND_REQUEST, method.decode(), names)
            self.provider.pump(rng.choice([0.02, 0.1, 0.3]))

    def _outgoing_call(self, rng):
        provider = self.provider
        if not provider.registered:
            return
        provider.drain()
        self.dialer.command("dial " + rng.choice(["5551234", "0044207946000", "777", "*98"]))
        invite = provider.wait_for(lambda m: m.method == "INVITE", 40)
        if invite is None:
            return
        call_id = invite.call_id
        provider.owned_calls.add(call_id)
        tag = sip.token(rng)
        plan = rng.choice(CALL_PLANS)
        mutated_at = rng.randrange(len(plan))
        for index, status in enumerate(plan):
            clean = sip.invite_response(status, rng, tag if status > 100 else "")
            if index == mutated_at:
                template, names = self._mutate(clean, rng)
                self._send(template, KIND_INVITE, str(status), names, request=invite)
                provider.pump(0.05)
            provider.send(clean, KIND_INVITE, str(status), request=invite)
            if status >= 200:
                provider.answers[(call_id, invite.header("CSeq"))] = clean
            provider.pump(0.05)
        if plan[-1] == 200 and provider.wait_for(lambda m: m.method == "ACK" and
                                                 m.call_id == call_id, 5):
            number = rng.randrange(1, 100)
            dialog = sip.Dialog(call_id, invite.header("To") + ";tag=" + tag,
                                invite.header("From"), USER, number)
            self._in_dialog_requests(dialog, rng, rng.choice([0, 1, 2, 3]))
            self.dialer.command("hangup")
            if provider.wait_for(lambda m: m.method == "BYE" and m.call_id == call_id, 5) is None:
                provider.send(dialog.request(b"BYE", rng), KIND_REQUEST, "BYE")
                provider.pump(0.2)
        # Calls the plan asked for again (after a challenge or a redirection) are refused.
        while plan[-1] in (302, 407):
            again = provider.wait_for(lambda m: m.method == "INVITE", 2.0)
            if again is None:
                break
            refusal = sip.invite_response(486, rng, sip.token(rng))
            provider.answers[(again.call_id, again.header("CSeq"))] = refusal
            provider.send(refusal, KIND_INVITE, "486", request=again)
        if self.dialer.alive():
            self.dialer.command("hangup")
        provider.pump(0.1)

    # Health.

    def _health(self):
        if not self.dialer.alive():
            return Finding("crash", self.dialer.exit_description())
        if not self.provider.probe(WEDGE_BOUND):
            if not self.dialer.alive():
                return Finding("crash", self.dialer.exit_description())
            return Finding("wedge", "OPTIONS unanswered for %d s" % WEDGE_BOUND)
        return None

    def _cpu_share(self, dialer, seconds):
        before, started = dialer.cpu_seconds(), time.monotonic()
        self.provider.pump(seconds)
        return (dialer.cpu_seconds() - before) / (time.monotonic() - started)

    def _spin(self, dialer=None):
        dialer = dialer or self.dialer
        share = self._cpu_share(dialer, SPIN_INTERVAL)
        if share > SPIN_SHARE:
            # One busy moment (a sound closing, a late retransmission) is no spin: ask again.
            share = min(share, self._cpu_share(dialer, 2 * SPIN_INTERVAL))
        if share > SPIN_SHARE and dialer.alive():
            return Finding("spin", "%.0f %% of a core while idle" % (100 * share))
        if not dialer.alive():
            return Finding("crash", dialer.exit_description())
        return None

    # Findings.

    def _handle(self, finding):
        self.log("%s (%s) after episode %d; looking for its message" % (
            finding.kind, finding.detail, self.episodes))
        self.findings.append(finding)
        self.dialer.kill()
        self.dialer = None
        recent = list(self.provider.history)
        finding.transcript = self._save_transcript(recent[-80:], len(self.findings))
        self._keep_core_dump(finding.transcript)
        # A spin shows only at the next idle measure; a crash or wedge within an episode or two.
        reach = 60 if finding.kind == "spin" else 2
        episodes = sorted({sent.episode for sent in recent}, reverse=True)[:reach]
        candidates = [sent for sent in reversed(recent)
                      if sent.mutations and sent.episode in episodes]
        self.provider.register_mutator = None
        self.provider.counting = False
        try:
            culprit = self._find_culprit(candidates, finding.kind)
            if culprit is not None:
                finding.reproduced = "alone"
            else:
                culprit, index = self._find_in_episodes(episodes[:2], finding.kind)
                if index is not None:
                    finding.reproduced = "with the rest of episode %d of seed %s" % (
                        index, self.seed)
            if culprit is not None and finding.reproduced == "alone":
                finding.fixture = self._write_fixture(culprit, self.fixtures)
                if finding.kind == "crash":
                    finding.backtrace = self._backtrace(culprit)
            elif culprit is not None:
                # The test suite sends a fixture on its own: one that needs the messages
                # before it stays with the run's other files.
                finding.fixture = self._write_fixture(
                    culprit, os.path.join(self.work_dir, "needs-its-episode"))
        finally:
            self.provider.register_mutator = self._mutated_register_answers
            self.provider.counting = True
            self.provider.history.clear()
        self.log("  %s" % (finding.fixture or "no single message brings it back; transcript in " +
                           finding.transcript))
        self._replace_dialer()

    def _find_culprit(self, candidates, kind):
        seen = set()
        for sent in candidates:
            if sent.template in seen:
                continue
            seen.add(sent.template)
            outcome = self.replay_alone(sent, kind)
            if outcome is not None:
                self.log("  reproduced alone (%s): %s %s %s" % (
                    outcome.detail, sent.kind, sent.label, "+".join(sent.mutations)))
                return sent
        return None

    def _find_in_episodes(self, episodes, kind):
        """The message that brings the fault back when its episode is played again on a fresh
        dialer with none of the episode's other mutations, and the episode; (None, None) when
        no episode brings it back, (None, index) when it takes more than one mutation."""
        for index in episodes:
            if self._replay_episode(index, None, kind) is None:
                continue
            self.log("  reproduced by episode %d" % index)
            numbers = sorted({sent.number for sent in self.provider.history
                              if sent.episode == index and sent.number})
            for number in numbers:
                culprit = self._replay_episode(index, {number}, kind)
                if culprit is not None:
                    return culprit, index
            return None, index
        return None, None

    def _replay_episode(self, index, gate, kind):
        """The message of mutation `gate` (any message for none) if episode `index`, played
        again on a fresh dialer, brings a fault of `kind` back; None otherwise."""
        dialer = self.start_dialer()
        if dialer is None:
            return None
        self.provider.history.clear()
        self.dialer = dialer
        try:
            self.run_episode(index, gate)
        finally:
            self.dialer = None
        outcome = self._observe(dialer, kind)
        dialer.kill()
        if outcome is None:
            return None
        mutated = [sent for sent in self.provider.history if sent.mutations]
        return mutated[-1] if mutated else self.provider.history[-1]

    def replay_alone(self, sent, kind, before_delivery=None):
        """The finding one message gives on a fresh dialer, or None."""
        provider = self.provider
        if sent.kind == KIND_REGISTER:
            provider.register_override = sent.template
            dialer = self.start_dialer(register=False)
            if dialer is None:
                provider.register_override = None
                return None
            if before_delivery:
                before_delivery(dialer)
            provider.pump_until(lambda: provider.register_override is None, START_BOUND)
        else:
            dialer = self.start_dialer()
            if dialer is None:
                return None
            if before_delivery:
                before_delivery(dialer)
            if sent.kind == KIND_REQUEST:
                provider.send(sent.template, sent.kind, sent.label, record=False)
            else:
                dialer.command("dial 5551234")
                invite = provider.wait_for(lambda m: m.method == "INVITE", 40)
                if invite is None:
                    dialer.kill()
                    return None
                provider.owned_calls.add(invite.call_id)
                provider.send(sent.template, sent.kind, sent.label, request=invite, record=False)
        outcome = self._observe(dialer, kind)
        dialer.kill()
        return outcome

    def _observe(self, dialer, kind):
        """The fault of `kind` the dialer shows now, or None: another fault is another
        finding's, not this one brought back."""
        self.provider.pump_until(lambda: False, 1.0)
        if dialer.alive() and kind == "spin":
            fault = self._spin(dialer)
        elif dialer.alive() and not self.provider.probe(WEDGE_BOUND):
            fault = Finding("wedge", "OPTIONS unanswered") if dialer.alive() else None
        else:
            fault = None
        if not dialer.alive():
            fault = Finding("crash", dialer.exit_description())
        return fault if fault is not None and fault.kind == kind else None

    def _write_fixture(self, sent, fixtures):
        digest = hashlib.sha1(sent.template).hexdigest()[:8]
        what = sent.label.lower() if sent.label.isalnum() else "message"
        how = sent.mutations[0] if sent.mutations else "plain"
        directory = os.path.join(fixtures, sent.kind)
        os.makedirs(directory, exist_ok=True)
        path = os.path.join(directory, "%s-%s-%s.sip" % (what, how, digest))
        with open(path, "wb") as fixture:
            fixture.write(sent.template)
        return path

    def _keep_core_dump(self, directory):
        """Moves the crashed dialer's core dump, where the system wrote one into the work
        folder, beside the transcript, before a replay's crash can take its place."""
        core = os.path.join(self.work_dir, "core")
        if os.path.exists(core):
            os.replace(core, os.path.join(directory, "core"))

    def _save_transcript(self, recent, number):
        directory = os.path.join(self.work_dir, "finding-%d" % number)
        os.makedirs(directory, exist_ok=True)
        for number, sent in enumerate(recent, 1):
            name = "%03d-%s-%s%s.sip" % (number, sent.kind, sent.label.lower()[:12],
                                         "-mutated" if sent.mutations else "")
            with open(os.path.join(directory, name.replace("/", "_")), "wb") as out:
                out.write(sent.template)
        return directory

    def _backtrace(self, sent):
        """The crashing thread's stack, from gdb attached to a fresh dialer before the message
        arrives; empty when gdb is missing or the crash did not come again."""
        if not any(os.access(os.path.join(d, "gdb"), os.X_OK)
                   for d in os.environ.get("PATH", "").split(os.pathsep)):
            return ""
        traced = {}

        def attach(dialer):
            gdb = subprocess.Popen(
                ["gdb", "-q", "-batch", "-p", str(dialer.pid),
                 "-ex", "set pagination off", "-ex", "handle SIGPIPE nostop noprint pass",
                 "-ex", "continue", "-ex", "bt 40", "-ex", "kill"],
                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
            lines = []
            continuing = threading.Event()

            def read():
                for line in gdb.stdout:
                    text = line.decode("utf-8", "replace")
                    lines.append(text)
                    if text.startswith("Continuing."):
                        continuing.set()
                continuing.set()

            reader = threading.Thread(target=read, daemon=True)
            reader.start()
            continuing.wait(120)
            traced.update(gdb=gdb, lines=lines, reader=reader)

        self.replay_alone(sent, "crash", before_delivery=attach)
        gdb = traced.get("gdb")
        if gdb is None:
            return ""
        try:
            gdb.wait(60)
        except subprocess.TimeoutExpired:
            gdb.kill()
            gdb.wait()
        traced["reader"].join(5)
        text = "".join(traced["lines"])
        start = text.find("received signal")
        return text[text.rfind("\n", 0, start) + 1:] if start >= 0 else ""
