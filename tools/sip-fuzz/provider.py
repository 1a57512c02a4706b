"""The fuzzer's side of the wire: the provider the dialer logs in to and the peer of its calls.

One UDP socket on 127.0.0.1 is the registrar, the caller and the called party; a second one
only sends OPTIONS to ask whether the dialer still answers. Whatever the dialer sends is
answered here as a provider would, and kept for the episode that waits for it.
"""
import collections
import dataclasses
import random
import re
import select
import socket
import time

import sip_messages as sip
from sip_messages import Addresses, Message

KIND_REQUEST = "requests"
KIND_REGISTER = "responses-to-register"
KIND_INVITE = "responses-to-invite"


@dataclasses.dataclass
class Sent:
    """One message the fuzzer sent to the dialer, as its template."""
    kind: str          # KIND_REQUEST, KIND_REGISTER or KIND_INVITE
    label: str         # the method, or the status the response started as
    template: bytes
    mutations: list    # empty for a message sent as it was built
    episode: int
    number: int        # of the mutation in its episode, 0 for a message sent as built


# Tags, branches and Call-IDs of the fuzzer's own clean messages: not part of what a seed
# reproduces, so they draw from a generator of their own.
_TAGS = random.Random()


class Provider:
    def __init__(self, user, expires):
        self.user = user
        self.expires = expires
        self.sock = self._bind()
        self.probe_sock = self._bind()
        self.port = self.sock.getsockname()[1]
        self.dialer = None
        self.sip_port = None
        self.inbox = collections.deque()
        self.history = collections.deque(maxlen=400)
        self.counts = collections.Counter()
        self.too_large = 0
        self.episode = 0
        self.counting = True  # off while findings are replayed
        self.registered_at = None
        self.register_mutator = None   # callable(Message) -> [(template, label, mutations)]
        self.register_override = None  # a template answering the next REGISTER instead
        self.owned_calls = set()       # Call-IDs an episode handles itself
        self.cancelled = set()
        self.answers = {}              # (Call-ID, CSeq) of the dialer's INVITEs -> final answer
        self.probes = 0
        self.probe_replies = collections.deque(maxlen=10)

    @staticmethod
    def _bind():
        sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        sock.bind((sip.LOOPBACK, 0))
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 1 << 20)
        return sock

    def attach(self, dialer, sip_port):
        self.dialer = dialer
        self.sip_port = sip_port
        self.inbox.clear()
        self.owned_calls.clear()
        self.cancelled.clear()
        self.answers.clear()
        self.registered_at = None

    @property
    def addresses(self):
        return Addresses(local_port=self.port, remote_port=self.sip_port or 0)

    @property
    def registered(self):
        return self.registered_at is not None

    # Sending.

    def send(self, template, kind, label, mutations=(), request=None, record=True, number=0):
        """Sends `template` to the dialer (a response goes where `request` came from)."""
        data = sip.substitute(template, self.addresses, request)
        if len(data) > sip.MAX_DATAGRAM:
            self.too_large += 1
            return False
        try:
            self.sock.sendto(data, (sip.LOOPBACK, self.sip_port))
        except OSError:
            return False
        if record:
            self.history.append(Sent(kind, label, template, list(mutations), self.episode,
                                     number))
            if self.counting:
                self.counts[(kind, label)] += 1
        return True

    def answer(self, request, template, label, mutations=(), kind=None):
        if kind is None:
            kind = KIND_REGISTER if request.method == "REGISTER" else (
                KIND_INVITE if request.method == "INVITE" else "responses")
        return self.send(template, kind, label, mutations, request,
                         record=kind in (KIND_REGISTER, KIND_INVITE) or bool(mutations))

    # Receiving.

    def pump(self, seconds):
        """Reads and handles what arrives for `seconds`."""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return
            self._receive(min(left, 0.05))

    def wait_for(self, predicate, seconds):
        """The first message from the dialer satisfying `predicate` within `seconds`, taken out
        of the inbox; None when none came or the dialer ended."""
        deadline = time.monotonic() + seconds
        while True:
            for message in list(self.inbox):
                if predicate(message):
                    self.inbox.remove(message)
                    return message
            if time.monotonic() >= deadline or not self.dialer.alive():
                return None
            self._receive(min(0.05, max(0.0, deadline - time.monotonic())))

    def pump_until(self, condition, seconds):
        """Whether `condition` came to hold within `seconds` while the dialer lived."""
        deadline = time.monotonic() + seconds
        while not condition() and time.monotonic() < deadline and self.dialer.alive():
            self._receive(0.05)
        return condition()

    def wait_registered(self, seconds):
        return self.pump_until(lambda: self.registered, seconds)

    def probe(self, seconds):
        """Whether the dialer answers an OPTIONS within `seconds`."""
        self.probes += 1
        call_id = "probe-%d-%s" % (self.probes, sip.token(_TAGS, 8))
        addresses = Addresses(local_port=self.probe_sock.getsockname()[1],
                              remote_port=self.sip_port)
        data = sip.substitute(sip.assemble(
            b"OPTIONS sip:%s@[remote_ip]:[remote_port] SIP/2.0" % self.user.encode(), [
                sip.via(_TAGS), b"Max-Forwards: 70",
                b"From: <sip:probe@[local_ip]:[local_port]>;tag=" + sip.token(_TAGS).encode(),
                b"To: <sip:%s@[remote_ip]:[remote_port]>" % self.user.encode(),
                b"Call-ID: " + call_id.encode(), b"CSeq: 1 OPTIONS",
                b"Accept: application/sdp"]), addresses)
        # Sent again as a client would (every 0.5, 1, 2, 4 s): one lost datagram (the engine
        # may take it as the rest of an earlier, broken one) is no wedge.
        deadline = time.monotonic() + seconds
        interval = 0.5
        while True:
            try:
                self.probe_sock.sendto(data, (sip.LOOPBACK, self.sip_port))
            except OSError:
                return False
            next_send = min(deadline, time.monotonic() + interval)
            interval *= 2
            if self.pump_until(lambda: any(reply.call_id == call_id
                                           for reply in self.probe_replies),
                               next_send - time.monotonic()):
                return True
            if time.monotonic() >= deadline or not self.dialer.alive():
                return False

    def drain(self):
        self.inbox.clear()

    def _receive(self, timeout):
        readable, _, _ = select.select([self.sock, self.probe_sock], [], [], timeout)
        for sock in readable:
            try:
                data, source = sock.recvfrom(65536)
            except OSError:
                continue
            if self.sip_port is None and source[1] in self.dialer.sip_ports():
                self.sip_port = source[1]  # the dialer holds more than one UDP socket
            if source[1] != self.sip_port:
                continue  # not the dialer's
            message = Message(data)
            if sock is self.probe_sock:
                self.probe_replies.append(message)
                continue
            try:
                if message.is_response:
                    self._on_response(message)
                else:
                    self._on_request(message)
            except ValueError as error:
                # The dialer echoes what it was sent, mutated bytes and all: a message the
                # provider cannot follow is the dialer's business, not the end of the run.
                print("sip-fuzz: could not follow the dialer's %r: %s"
                      % (message.start_line[:60], error), flush=True)

    def _on_request(self, request):
        method = request.method
        if not re.fullmatch(r"[A-Za-z]+ \S+ SIP/2\.0", request.start_line):
            return  # a keep-alive (an empty line) or nothing the dialer should have sent
        if method == "REGISTER":
            self._on_register(request)
            return
        if method == "INVITE":
            answered = self.answers.get((request.call_id, request.header("CSeq")))
            if answered is not None:
                self.send(answered, "responses", "retransmission", request=request, record=False)
                return
        elif method == "CANCEL":
            self.answer(request, sip.response(200, sip.token(_TAGS, 8)), "200")
        elif method != "ACK":
            self.answer(request, sip.response(200, sip.token(_TAGS, 8)), "200")
        self.inbox.append(request)

    def _on_register(self, request):
        if self.register_override is not None:
            template, self.register_override = self.register_override, None
            self.answer(request, template, "replayed")
            return
        if self.register_mutator is not None and self.registered:
            for template, label, mutations in self.register_mutator(request):
                self.answer(request, template, label, mutations)
        expires = request.header("Expires")
        if not request.header("Authorization"):
            self.answer(request, sip.register_response(401, _TAGS, self.user, self.expires), "401")
            return
        granted = 0 if expires == "0" else self.expires
        self.answer(request, sip.register_response(200, _TAGS, self.user, granted), "200")
        if granted:
            self.registered_at = time.monotonic()

    def _on_response(self, response):
        number, method = response.cseq
        call_id = response.call_id
        if method == "INVITE" and response.status >= 200:
            self._acknowledge(response)
            if response.status < 300 and call_id not in self.owned_calls:
                self.send(self.in_dialog(response, b"BYE", number + 1), KIND_REQUEST, "BYE",
                          record=False)
        elif (method == "INVITE" and 100 < response.status < 200 and
              call_id not in self.owned_calls and call_id not in self.cancelled):
            # A call some mutated INVITE started: it should not ring on.
            self.cancelled.add(call_id)
            self.send(self.cancel_for(response), KIND_REQUEST, "CANCEL", record=False)
        self.inbox.append(response)

    # Requests made from the dialer's answers.

    def _acknowledge(self, response):
        number, _ = response.cseq
        same_branch = response.status >= 300
        self.send(self.in_dialog(response, b"ACK", number, same_branch=same_branch),
                  KIND_REQUEST, "ACK", record=False)

    def in_dialog(self, response, method, number, same_branch=False):
        """A request in the dialog (or transaction) `response` belongs to, as concrete bytes."""
        top_via = response.lines_named("Via")[:1] if same_branch else [sip.via(_TAGS)]
        headers = top_via + [b"Max-Forwards: 70"] + response.lines_named("From")[:1] + \
            response.lines_named("To")[:1] + response.lines_named("Call-ID")[:1] + \
            [b"CSeq: %d %s" % (number, method)]
        return sip.assemble(method + b" sip:%s@[remote_ip]:[remote_port] SIP/2.0" %
                            self.user.encode(), headers)

    def cancel_for(self, response):
        number, _ = response.cseq
        to_lines = [line.split(b";tag=")[0] for line in response.lines_named("To")[:1]]
        headers = response.lines_named("Via")[:1] + [b"Max-Forwards: 70"] + \
            response.lines_named("From")[:1] + to_lines + response.lines_named("Call-ID")[:1] + \
            [b"CSeq: %d CANCEL" % number]
        return sip.assemble(b"CANCEL sip:%s@[remote_ip]:[remote_port] SIP/2.0" %
                            self.user.encode(), headers)
