"""SIP messages as the fuzzer writes and reads them.

What the fuzzer sends is kept as a template: raw bytes in which the addresses are placeholders
([local_ip], [local_port] for the fuzzer's socket, [remote_ip], [remote_port] for the dialer's)
and, in responses, [last_Via:], [last_From:], [last_To:], [last_Call-ID:], [last_CSeq:] stand for
the whole header lines of the dialer's request. A template is what a fixture file holds; it is
made concrete only when sent. Bodies hold no placeholders, so a Content-Length stays what it was
meant to be (true or a lie) once the placeholders are filled in.
"""
import dataclasses
import re

CRLF = b"\r\n"
LOOPBACK = "127.0.0.1"
# The largest UDP payload over IPv4.
MAX_DATAGRAM = 65507

COPIED_HEADERS = ("Via", "From", "To", "Call-ID", "CSeq")

COMPACT_NAMES = {
    "v": "via", "f": "from", "t": "to", "i": "call-id", "m": "contact", "l": "content-length",
    "c": "content-type", "k": "supported", "e": "content-encoding", "s": "subject",
    "o": "event", "r": "refer-to", "u": "allow-events", "x": "session-expires",
}


def _is_ascii_number(text):
    """Digits 0-9 only: the dialer's answers copy what was sent, odd bytes and all."""
    return re.fullmatch(r"[0-9]+", text) is not None


@dataclasses.dataclass(frozen=True)
class Addresses:
    local_port: int   # the fuzzer's socket
    remote_port: int  # the dialer's SIP socket
    local_ip: str = LOOPBACK
    remote_ip: str = LOOPBACK


class Message:
    """A datagram the dialer sent, read leniently: it is the dialer's, not ours to judge."""

    def __init__(self, data):
        self.raw = data
        head, _, self.body = data.partition(b"\r\n\r\n")
        lines = head.split(b"\r\n")
        self.start_line = lines[0].decode("latin-1")
        self.header_lines = []
        for line in lines[1:]:
            if line[:1] in (b" ", b"\t") and self.header_lines:
                self.header_lines[-1] += b" " + line.strip()
            elif b":" in line:
                self.header_lines.append(line)

    @property
    def is_response(self):
        return self.start_line.startswith("SIP/")

    @property
    def method(self):
        return "" if self.is_response else self.start_line.split(" ", 1)[0]

    @property
    def status(self):
        parts = self.start_line.split(" ")
        if self.is_response and len(parts) > 1 and _is_ascii_number(parts[1]):
            return int(parts[1])
        return 0

    def lines_named(self, name):
        wanted = name.lower()
        found = []
        for line in self.header_lines:
            field = line.split(b":", 1)[0].strip().decode("latin-1").lower()
            if COMPACT_NAMES.get(field, field) == wanted:
                found.append(line)
        return found

    def header(self, name):
        lines = self.lines_named(name)
        return lines[0].split(b":", 1)[1].strip().decode("latin-1") if lines else ""

    @property
    def call_id(self):
        return self.header("Call-ID")

    @property
    def cseq(self):
        number, _, method = self.header("CSeq").partition(" ")
        return (int(number) if _is_ascii_number(number) else 0), method.strip()

    def tag(self, name):
        found = re.search(r";\s*tag=([^;>\s]+)", self.header(name))
        return found.group(1) if found else ""

    def contact_uri(self):
        found = re.search(r"<([^>]+)>", self.header("Contact"))
        return found.group(1) if found else ""


def substitute(template, addresses, request=None):
    """The bytes to send for `template`: placeholders filled from `addresses` and `request`."""
    data = template
    for name, value in (("local_ip", addresses.local_ip), ("local_port", addresses.local_port),
                        ("remote_ip", addresses.remote_ip),
                        ("remote_port", addresses.remote_port)):
        data = data.replace(b"[%s]" % name.encode(), str(value).encode())
    for name in COPIED_HEADERS:
        placeholder = b"[last_%s:]" % name.encode()
        if placeholder in data:
            lines = request.lines_named(name) if request is not None else []
            data = data.replace(placeholder, CRLF.join(lines))
    return data


def assemble(start_line, headers, body=b"", content_type=None):
    """A message from its parts, with a true Content-Length (and Content-Type for a body)."""
    lines = [start_line] + list(headers)
    if body and content_type:
        lines.append(b"Content-Type: " + content_type)
    lines.append(b"Content-Length: %d" % len(body))
    return CRLF.join(lines) + CRLF + CRLF + body


def sdp(rng, version=1):
    media_port = rng.randrange(20000, 30000, 2)
    return CRLF.join([
        b"v=0",
        b"o=fuzz %d %d IN IP4 127.0.0.1" % (rng.randrange(1, 10**9), version),
        b"s=fuzz",
        b"c=IN IP4 127.0.0.1",
        b"t=0 0",
        b"m=audio %d RTP/AVP 0 8 101" % media_port,
        b"a=rtpmap:0 PCMU/8000",
        b"a=rtpmap:8 PCMA/8000",
        b"a=rtpmap:101 telephone-event/8000",
        b"a=fmtp:101 0-15",
        b"a=sendrecv",
    ]) + CRLF


def token(rng, length=10):
    return "".join(rng.choice("abcdefghijklmnopqrstuvwxyz0123456789") for _ in range(length))


def branch(rng):
    return b"z9hG4bK" + token(rng, 14).encode()


DIALER_URI = b"sip:%s@[remote_ip]:[remote_port]"
OUR_URI = b"sip:555@[local_ip]:[local_port]"


def via(rng):
    return b"Via: SIP/2.0/UDP [local_ip]:[local_port];branch=" + branch(rng) + b";rport"


# What each method carries when the fuzzer sends it: extra header lines and a body.
def _method_parts(method, rng):
    if method in (b"INVITE", b"UPDATE"):
        return [b"Allow: INVITE, ACK, CANCEL, BYE, OPTIONS, UPDATE, INFO"], sdp(rng), \
            b"application/sdp"
    if method == b"MESSAGE":
        return [], b"hello from the fuzzer", b"text/plain"
    if method == b"NOTIFY":
        return [b"Event: message-summary", b"Subscription-State: active;expires=60"], \
            b"Messages-Waiting: yes\r\nVoice-Message: 2/8 (0/2)\r\n", \
            b"application/simple-message-summary"
    if method == b"SUBSCRIBE":
        return [b"Event: presence", b"Expires: 60", b"Accept: application/pidf+xml"], b"", None
    if method == b"REFER":
        return [b"Refer-To: <sip:777@127.0.0.1>", b"Referred-By: <sip:555@127.0.0.1>"], b"", None
    if method == b"INFO":
        return [], b"Signal=5\r\nDuration=160\r\n", b"application/dtmf-relay"
    if method == b"OPTIONS":
        return [b"Accept: application/sdp"], b"", None
    if method == b"PUBLISH":
        return [b"Event: presence", b"Expires: 60"], \
            b'<?xml version="1.0"?><presence entity="sip:555@127.0.0.1"/>', \
            b"application/pidf+xml"
    if method == b"PRACK":
        return [b"RAck: 1 1 INVITE"], b"", None
    return [], b"", None


def out_of_dialog_request(method, rng, user):
    """A request from the fuzzer to the dialer that starts no dialog the dialer knows of."""
    extra, body, content_type = _method_parts(method, rng)
    headers = [
        via(rng),
        b"Max-Forwards: 70",
        b'From: "Caller 555" <' + OUR_URI + b">;tag=" + token(rng).encode(),
        b"To: <" + DIALER_URI % user.encode() + b">",
        b"Call-ID: " + token(rng, 16).encode() + b"@[local_ip]",
        b"CSeq: %d %s" % (rng.randrange(1, 1000), method),
        b"Contact: <" + OUR_URI + b">",
        b"User-Agent: sip-fuzz",
    ] + extra
    return assemble(method + b" " + DIALER_URI % user.encode() + b" SIP/2.0", headers, body,
                    content_type)


class Dialog:
    """A dialog between the fuzzer and the dialer, seen from the fuzzer's side."""

    def __init__(self, call_id, our_field, their_field, user, cseq=1):
        self.call_id = call_id        # str
        self.our_field = our_field    # the value of our From in requests, with our tag
        self.their_field = their_field
        self.user = user
        self.cseq = cseq

    def request(self, method, rng, cseq=None, invite_branch=None):
        if cseq is None:
            self.cseq += 1
            cseq = self.cseq
        extra, body, content_type = _method_parts(method, rng)
        top_via = via(rng) if invite_branch is None else \
            b"Via: SIP/2.0/UDP [local_ip]:[local_port];branch=" + invite_branch + b";rport"
        headers = [
            top_via,
            b"Max-Forwards: 70",
            b"From: " + self.our_field.encode("latin-1"),
            b"To: " + self.their_field.encode("latin-1"),
            b"Call-ID: " + self.call_id.encode("latin-1"),
            b"CSeq: %d %s" % (cseq, method),
            b"Contact: <" + OUR_URI + b">",
        ] + extra
        return assemble(method + b" " + DIALER_URI % self.user.encode() + b" SIP/2.0", headers,
                        body, content_type)


REASONS = {100: b"Trying", 180: b"Ringing", 183: b"Session Progress", 200: b"OK",
           302: b"Moved Temporarily", 401: b"Unauthorized", 403: b"Forbidden",
           404: b"Not Found", 407: b"Proxy Authentication Required",
           423: b"Interval Too Brief", 480: b"Temporarily Unavailable", 486: b"Busy Here",
           487: b"Request Terminated", 500: b"Server Internal Error",
           503: b"Service Unavailable", 603: b"Decline"}


def response(status, to_tag, extra=(), body=b"", content_type=None):
    """A response to the dialer's last request, its copied header lines as placeholders."""
    headers = [b"[last_Via:]", b"[last_From:]", b"[last_To:]" +
               (b";tag=" + to_tag.encode() if to_tag else b""), b"[last_Call-ID:]",
               b"[last_CSeq:]"] + list(extra)
    return assemble(b"SIP/2.0 %d %s" % (status, REASONS.get(status, b"Whatever")), headers, body,
                    content_type)


def challenge(realm, nonce, header=b"WWW-Authenticate"):
    return header + b': Digest realm="%s", nonce="%s", algorithm=MD5, qop="auth"' % (
        realm.encode(), nonce.encode())


def register_response(status, rng, user, expires):
    """A registrar's answer to the dialer's REGISTER."""
    tag = token(rng)
    if status == 401:
        return response(401, tag, [challenge("norvexa.fuzz", token(rng, 20))])
    if status == 407:
        return response(407, tag, [challenge("norvexa.fuzz", token(rng, 20),
                                             b"Proxy-Authenticate")])
    if status == 200:
        contact = b"Contact: <" + DIALER_URI % user.encode() + b">;expires=%d" % expires
        return response(200, tag, [contact, b"Expires: %d" % expires])
    if status == 423:
        return response(423, tag, [b"Min-Expires: 3600"])
    if status == 503:
        return response(503, tag, [b"Retry-After: 5"])
    if status == 302:
        return response(302, tag, [b"Contact: <sip:[local_ip]:[local_port]>"])
    return response(status, tag)


def invite_response(status, rng, to_tag):
    """The called party's answer to the dialer's INVITE."""
    contact = b"Contact: <" + OUR_URI + b">"
    if status in (183, 200):
        return response(status, to_tag, [contact, b"Allow: INVITE, ACK, CANCEL, BYE, OPTIONS"],
                        sdp(rng), b"application/sdp")
    if status == 407:
        return response(407, to_tag, [challenge("norvexa.fuzz", token(rng, 20),
                                                b"Proxy-Authenticate")])
    if status == 302:
        return response(302, to_tag, [b"Contact: <sip:666@[local_ip]:[local_port]>"])
    if status == 180:
        return response(180, to_tag, [contact])
    return response(status, to_tag)
