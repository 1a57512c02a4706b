"""Mutations of SIP message templates.

A mutation takes a template (see sip_messages) and a random generator and gives a new template;
`mutate` applies one to three of them and names what it did, so a fixture's name says how it
was made. Placeholders stay placeholders unless a mutation happens to break one: what is sent
and what a fixture holds are the same bytes before the addresses are filled in.
"""
import re

from sip_messages import CRLF, MAX_DATAGRAM

# Room left for placeholders, which grow once filled in (a copied Via line, say).
PLACEHOLDER_MARGIN = 4000
BUDGET = MAX_DATAGRAM - PLACEHOLDER_MARGIN

COMPACT = {b"via": b"v", b"from": b"f", b"to": b"t", b"call-id": b"i", b"contact": b"m",
           b"content-length": b"l", b"content-type": b"c", b"supported": b"k",
           b"subject": b"s", b"event": b"o", b"refer-to": b"r"}


class Parts:
    """A template split into start line, header lines and body, to change piece by piece."""

    def __init__(self, template):
        head, separator, self.body = template.partition(CRLF + CRLF)
        lines = head.split(CRLF)
        self.start = lines[0]
        self.headers = lines[1:]
        self.has_separator = bool(separator)

    def join(self):
        return CRLF.join([self.start] + self.headers) + CRLF + CRLF + self.body

    def size(self):
        return len(self.join())

    def indexes_named(self, *names):
        wanted = {name.lower() for name in names}
        return [i for i, line in enumerate(self.headers)
                if line.split(b":", 1)[0].strip().lower() in wanted]


def long_length(rng, room):
    """A length for an over-long value: around the engine's known limits, or all the room."""
    sizes = [256, 511, 513, 1010, 1020, 1024, 4096, 8191, 16384, 32768]
    choice = rng.choice(sizes + [room, room])
    return max(1, min(choice, room))


def odd_bytes(rng):
    return rng.choice([b"\x00", b"\x00\x00\x00", b"\xff\xfe", b"\xc0\x80", b"\xed\xa0\x80",
                       b"\xf8\x88\x80\x80\x80", b"\x80", b"\xe2\x82", b"%00", b"\x1b[2J",
                       b"\x7f", b"\r", b"\n", b"\t"])


def random_header_index(parts, rng):
    return rng.randrange(len(parts.headers)) if parts.headers else None


# Header-level mutations: each changes `parts` in place.

def duplicate_header(parts, rng):
    i = random_header_index(parts, rng)
    if i is None:
        return
    copies = rng.choice([1, 1, 2, 10, 100])
    line = parts.headers[i]
    copies = min(copies, max(1, (BUDGET - parts.size()) // (len(line) + 2)))
    parts.headers[i + 1:i + 1] = [line] * copies


def remove_header(parts, rng):
    i = random_header_index(parts, rng)
    if i is not None:
        del parts.headers[i]


def reorder_headers(parts, rng):
    rng.shuffle(parts.headers)


def long_value(parts, rng):
    i = random_header_index(parts, rng)
    room = BUDGET - parts.size()
    if i is None or room <= 0:
        return
    filler = rng.choice([b"a", b"9", b";p=1", b",<sip:x@y>", b" ", b"%41", b"\"", b"<"])
    count = long_length(rng, room) // len(filler) or 1
    parts.headers[i] += filler * count


def long_display_name(parts, rng):
    room = BUDGET - parts.size()
    indexes = parts.indexes_named(b"from", b"f", b"to", b"t", b"contact", b"m", b"[last_from",
                                  b"[last_to")
    if not indexes or room <= 10:
        return
    i = rng.choice(indexes)
    name_line = parts.headers[i]
    field, _, value = name_line.partition(b":")
    length = long_length(rng, room)
    letters = rng.choice([b"A", b"x", b"\xc3\xa9", b"\\\"", b" "])
    name = (letters * (length // len(letters) + 1))[:length]
    uri_start = value.find(b"<")
    address = value[uri_start:] if uri_start >= 0 else b"<sip:someone@127.0.0.1>" + value
    if field.startswith(b"[last_"):
        # A copied line: give the name to a second field of the same kind instead.
        field = b"From" if b"from" in field.lower() else b"To"
        address = b"<sip:someone@127.0.0.1>"
        parts.headers.insert(i + 1, b"")
        i += 1
    quoted = rng.random() < 0.7
    shown = b'"' + name + b'"' if quoted else name.replace(b'"', b"").replace(b"\\", b"")
    parts.headers[i] = field + b": " + shown + b" " + address.lstrip()


def compact_names(parts, rng):
    for i, line in enumerate(parts.headers):
        field, colon, value = line.partition(b":")
        short = COMPACT.get(field.strip().lower())
        if colon and short and rng.random() < 0.8:
            parts.headers[i] = short + b":" + value


def odd_whitespace(parts, rng):
    i = random_header_index(parts, rng)
    if i is None:
        return
    field, colon, value = parts.headers[i].partition(b":")
    space = rng.choice([b" ", b"\t", b"   ", b" \t ", b""])
    choice = rng.randrange(5)
    if choice == 0:
        parts.headers[i] = field + space + colon + value
    elif choice == 1:
        parts.headers[i] = field + colon + space + value.lstrip() + space
    elif choice == 2:
        parts.headers[i] = space + parts.headers[i]
    elif choice == 3:
        parts.start = parts.start.replace(b" ", space * 2 or b"  ")
    else:
        parts.headers[i] = re.sub(rb"([;,=])", lambda m: space + m.group(1) + space,
                                  parts.headers[i])


def folding(parts, rng):
    i = random_header_index(parts, rng)
    if i is None:
        return
    line = parts.headers[i]
    if len(line) < 2:  # nothing to fold (an earlier mutation may have emptied it)
        return
    cuts = sorted(rng.sample(range(1, len(line)), min(len(line) - 1, rng.choice([1, 2, 5]))))
    pieces, last = [], 0
    for cut in cuts:
        pieces.append(line[last:cut])
        last = cut
    pieces.append(line[last:])
    fold = rng.choice([b"\r\n ", b"\r\n\t", b"\r\n  \t", b"\r\n"])
    parts.headers[i] = fold.join(pieces)


def odd_bytes_in_header(parts, rng):
    i = random_header_index(parts, rng)
    if i is None:
        return
    line = parts.headers[i]
    at = rng.randrange(len(line) + 1)
    parts.headers[i] = line[:at] + odd_bytes(rng) + line[at:]


def via_transport(parts, rng):
    indexes = parts.indexes_named(b"via", b"v")
    transport = rng.choice([b"TCP", b"TLS", b"SCTP", b"WS", b"WSS", b"udp", b"UDPX", b"",
                            b"TLS-SCTP", b"\x00"])
    if indexes:
        i = indexes[0]
        parts.headers[i] = re.sub(rb"SIP\s*/\s*2\.0\s*/\s*[A-Za-z]*", b"SIP/2.0/" + transport,
                                  parts.headers[i], count=1)
    else:
        parts.headers.insert(0, b"Via: SIP/2.0/" + transport + b" 127.0.0.1:5060;branch=z9hG4bKx")


def many_hops(parts, rng):
    field = rng.choice([b"Via", b"Record-Route", b"Route"])
    count = rng.choice([10, 70, 71, 300, 1000])
    one = rng.random() < 0.3
    hop = (b"SIP/2.0/UDP 127.0.0.1:5060;branch=z9hG4bKhop%d" if field == b"Via"
           else b"<sip:127.0.0.1:5060;lr;hop=%d>")
    room = BUDGET - parts.size()
    count = max(1, min(count, room // (len(hop) + len(field) + 8)))
    if one:
        lines = [field + b": " + b", ".join(hop % n for n in range(count))]
    else:
        lines = [field + b": " + hop % n for n in range(count)]
    at = rng.choice([0, len(parts.headers)])
    parts.headers[at:at] = lines


def break_dialog(parts, rng):
    choice = rng.randrange(4)
    if choice == 0:
        for i in parts.indexes_named(b"call-id", b"i"):
            parts.headers[i] = b"Call-ID: " + rng.choice([b"nobody-knows-this", b"", b"@",
                                                          b"x" * 300])
    elif choice == 1:
        for i in parts.indexes_named(b"from", b"f", b"to", b"t"):
            parts.headers[i] = re.sub(rb"tag=[^;>\s]*", rng.choice([b"tag=unknown", b"tag=",
                                                                    b"tag=a;tag=b"]),
                                      parts.headers[i])
    elif choice == 2:
        for i in parts.indexes_named(b"cseq"):
            number = rng.choice([b"0", b"-1", b"4294967295", b"4294967296", b"99999999999999999999",
                                 b"1.5", b"", b"abc"])
            method = parts.headers[i].split()[-1]
            parts.headers[i] = b"CSeq: " + number + b" " + method
    else:
        for i in parts.indexes_named(b"cseq"):
            parts.headers[i] = re.sub(rb"[A-Z]+\s*$", rng.choice([b"ACK", b"BYE", b"INVITE",
                                                                   b"FOO", b""]), parts.headers[i])


def unknown_method(parts, rng):
    if parts.start.startswith(b"SIP/"):
        return
    method = rng.choice([b"FOO", b"INVITEX", b"invite", b"I", b"X" * 200, b"NOTIFY", b"PRACK",
                         b"UPDATE", b"PUBLISH", b"REGISTER", b"MESSAGE", b"SUBSCRIBE", b"ACK"])
    old, _, rest = parts.start.partition(b" ")
    parts.start = method + b" " + rest
    if rng.random() < 0.5:
        for i in parts.indexes_named(b"cseq"):
            parts.headers[i] = parts.headers[i].replace(old, method)


def request_line(parts, rng):
    if parts.start.startswith(b"SIP/"):
        return
    method, _, rest = parts.start.partition(b" ")
    uri, _, version = rest.rpartition(b" ")
    choice = rng.randrange(6)
    if choice == 0:
        version = rng.choice([b"SIP/3.0", b"SIP/2.00", b"sip/2.0", b"SIP/", b"HTTP/1.1",
                              b"SIP/2.0 extra"])
    elif choice == 1:
        uri = rng.choice([b"sips:user@127.0.0.1", b"tel:+1-555-0100", b"<sip:x@y>", b"sip:",
                          b"sip:%00@127.0.0.1", b"sip:user@[::1", b"urn:service:sos",
                          b"sip:user@127.0.0.1:99999", b"sip:user@127.0.0.1;maddr=239.255.255.1"])
    elif choice == 2:
        uri += b";" + b"p" * long_length(rng, max(1, BUDGET - parts.size()))
    elif choice == 3:
        uri = uri.replace(b"sip:", b"sip:" + b"%25" * rng.choice([1, 50, 1000]))
    elif choice == 4:
        version = b""
    else:
        uri = b""
    parts.start = b" ".join(piece for piece in (method, uri, version) if piece is not None)


def status_line(parts, rng):
    if not parts.start.startswith(b"SIP/"):
        return
    code = rng.choice([b"0", b"099", b"199", b"299", b"699", b"700", b"999", b"1000", b"-200",
                       b"2OO", b"", b"200" + b"0" * 20, b"183", b"181", b"202", b"301", b"380",
                       b"420", b"488", b"491", b"481", b"500", b"504", b"600"])
    reason = rng.choice([b"OK", b"", b"X" * 5000, b"\xff\xfe", b"Ringing\x00"])
    parts.start = b"SIP/2.0 " + code + (b" " + reason if reason or rng.random() < 0.5 else b"")


def content_type(parts, rng):
    kind = rng.choice([b"text/plain", b"application/sdp", b"application/pidf+xml",
                       b"message/sipfrag", b"application/vnd.gsma.rcs-ft-http+xml",
                       b"message/cpim", b"application/im-iscomposing+xml", b"", b"garbage",
                       b"multipart/mixed", b"multipart/alternative;boundary=",
                       b"application/sdp; charset=\xff", b"text/html"])
    for i in parts.indexes_named(b"content-type", b"c"):
        del parts.headers[i]
        break
    parts.headers.append(b"Content-Type: " + kind)
    if kind == b"message/cpim":
        parts.body = (b"From: <sip:555@127.0.0.1>\r\nTo: <sip:alice@127.0.0.1>\r\n"
                      b"NS: imdn <urn:ietf:params:imdn>\r\nimdn.Message-ID: 1\r\n\r\n"
                      b"Content-Type: text/plain\r\n\r\nhi")


def multipart_body(parts, rng):
    boundary = rng.choice([b"frontier", b"", b"a" * 1000, b"--", b"\"quoted\""])
    pieces = []
    for _ in range(rng.choice([1, 2, 3, 50])):
        kind = rng.choice([b"application/sdp", b"text/plain", b"application/pidf+xml",
                           b"multipart/mixed;boundary=inner", b"message/sipfrag"])
        pieces.append(b"--" + boundary + b"\r\nContent-Type: " + kind + b"\r\n\r\n" + parts.body)
    closing = rng.choice([b"--" + boundary + b"--\r\n", b"", b"--" + boundary + b"\r\n"])
    body = b"\r\n".join(pieces) + b"\r\n" + closing
    if len(body) + parts.size() > BUDGET:
        body = body[:max(0, BUDGET - parts.size())]
    parts.body = body
    for i in parts.indexes_named(b"content-type", b"c"):
        del parts.headers[i]
        break
    parts.headers.append(b"Content-Type: multipart/mixed;boundary=" + boundary)


def sdp_lines(parts, rng):
    if b"v=0" not in parts.body:
        parts.body = (b"v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
                      b"m=audio 20000 RTP/AVP 0\r\n")
        parts.headers.append(b"Content-Type: application/sdp")
    lines = parts.body.split(CRLF)
    choice = rng.randrange(7)
    if choice == 0:
        lines.append(rng.choice([b"m=audio 0 RTP/AVP 0", b"m=audio 70000 RTP/AVP 0",
                                 b"m=video 20002 RTP/AVP 96", b"m=audio 20000 RTP/SAVP 0",
                                 b"m=audio 20000 RTP/AVP", b"m=text 20000 RTP/AVP 98",
                                 b"m=audio -1 RTP/AVP 0", b"m=image 20000 udptl t38",
                                 b"m=audio 20000/2 RTP/AVP 0"]))
    elif choice == 1:
        lines.append(rng.choice([b"a=rtpmap:96 opus/48000/2", b"a=rtpmap:0 PCMU/0",
                                 b"a=rtpmap:127 X/1", b"a=ptime:0", b"a=ptime:-20",
                                 b"a=rtcp:0", b"a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:x",
                                 b"a=fmtp:101 0-999999", b"a=rtcp-fb:* nack", b"a=inactive",
                                 b"a=candidate:1 1 UDP 1 127.0.0.1 1 typ host", b"a=ice-ufrag:",
                                 b"a=sendonly", b"a=zrtp-hash:1.10 " + b"f" * 64]))
    elif choice == 2:
        del lines[rng.randrange(len(lines))]
    elif choice == 3:
        room = max(1, (BUDGET - parts.size()) // 24)
        lines += [b"a=rtpmap:%d X/8000" % (n % 128) for n in range(min(room, 2000))]
    elif choice == 4:
        room = max(1, (BUDGET - parts.size()) // 28)
        lines += [b"m=audio %d RTP/AVP 0" % (20000 + n * 2) for n in range(min(room, 1000))]
    elif choice == 5:
        lines = [line.replace(b"IN IP4 127.0.0.1", rng.choice([b"IN IP6 ::1", b"IN IP4 ",
                                                               b"IN IP4 0.0.0.0", b"XX",
                                                               b"IN IP4 999.1.1.1"]))
                 for line in lines]
    else:
        lines = [line.replace(b"=", rng.choice([b"= ", b"", b"==", b"=\x00"]), 1)
                 if line and rng.random() < 0.3 else line for line in lines]
    parts.body = CRLF.join(lines)


def param_noise(parts, rng):
    i = random_header_index(parts, rng)
    if i is None:
        return
    noise = rng.choice([b";", b";;;", b";=", b";tag", b";tag=", b";lr=", b";branch=", b";rport=x",
                        b";received=999.1.1.1", b";maddr=", b";expires=-1", b";q=9.9", b"<>",
                        b">", b"<", b",", b",,,,", b";" + b"p=1;" * 500])
    parts.headers[i] += noise


def true_content_length(parts):
    for i in parts.indexes_named(b"content-length", b"l"):
        field = parts.headers[i].split(b":", 1)[0]
        parts.headers[i] = field + b": %d" % len(parts.body)


def content_length_lie(parts, rng):
    true = len(parts.body)
    value = rng.choice([true + 1, true + rng.randrange(2, 5000), max(0, true - 1),
                        max(0, true - rng.randrange(1, true + 2)), 0, 65536, 4294967295,
                        4294967296, 99999999999999999999, -1])
    text = rng.choice([b"%d" % value] * 6 + [b"abc", b"", b" 1 2", b"1e3", b"0x10", b"+5",
                                              b"%d " % true, b"\x00%d" % true])
    indexes = parts.indexes_named(b"content-length", b"l")
    if rng.random() < 0.2 and indexes:
        # Two fields that disagree.
        parts.headers.insert(indexes[0], b"Content-Length: " + text)
    elif rng.random() < 0.1:
        for i in reversed(indexes):
            del parts.headers[i]
    elif indexes:
        parts.headers[indexes[0]] = b"Content-Length: " + text


STRUCTURAL = {
    "duplicate-header": duplicate_header, "remove-header": remove_header,
    "reorder-headers": reorder_headers, "long-value": long_value,
    "long-display-name": long_display_name, "compact-names": compact_names,
    "odd-whitespace": odd_whitespace, "folding": folding, "odd-bytes": odd_bytes_in_header,
    "via-transport": via_transport, "many-hops": many_hops, "break-dialog": break_dialog,
    "unknown-method": unknown_method, "request-line": request_line,
    "status-line": status_line, "content-type": content_type,
    "multipart": multipart_body, "sdp": sdp_lines, "param-noise": param_noise,
}


# Byte-level mutations: whole template in, whole template out.

def flip_bytes(data, rng):
    data = bytearray(data)
    for _ in range(rng.choice([1, 1, 2, 4, 16])):
        at = rng.randrange(len(data))
        data[at] ^= 1 << rng.randrange(8) if rng.random() < 0.7 else rng.randrange(1, 256)
    return bytes(data)


def insert_bytes(data, rng):
    at = rng.randrange(len(data) + 1)
    if rng.random() < 0.5:
        extra = bytes(rng.randrange(256) for _ in range(rng.choice([1, 4, 64, 1024])))
    else:
        extra = odd_bytes(rng) * rng.choice([1, 10])
    return (data[:at] + extra + data[at:])[:BUDGET]


def delete_bytes(data, rng):
    at = rng.randrange(len(data))
    return data[:at] + data[at + rng.choice([1, 2, 16, 256, len(data)]):]


def truncate(data, rng):
    return data[:rng.randrange(len(data))]


def line_endings(data, rng):
    return data.replace(CRLF, rng.choice([b"\n", b"\r", b"\n\r", b"\r\r\n"]))


RAW = {"flip": flip_bytes, "insert": insert_bytes, "delete": delete_bytes,
       "truncate": truncate, "line-endings": line_endings}


def random_datagram(rng):
    """Bytes with no message in them, or a SIP-looking first line over noise."""
    length = rng.choice([0, 1, 4, 100, 1400, 8000, BUDGET])
    noise = bytes(rng.randrange(256) for _ in range(length))
    prefix = rng.choice([b"", b"", b"INVITE sip:a@127.0.0.1 SIP/2.0\r\n", b"SIP/2.0 200 OK\r\n",
                         b"\r\n\r\n", b"OPTIONS * SIP/2.0\r\n"])
    return (prefix + noise)[:BUDGET]


def mutate(template, rng):
    """`template` changed by one to three mutations, and their names."""
    names = []
    parts = Parts(template)
    is_response = parts.start.startswith(b"SIP/")
    only_for = {"status-line": True, "unknown-method": False, "request-line": False}
    structural = [name for name in sorted(STRUCTURAL)
                  if only_for.get(name, is_response) == is_response]
    count = rng.choice([1, 1, 1, 2, 2, 3])
    chosen_structural = []
    lie = False
    raw = []
    for _ in range(count):
        roll = rng.random()
        if roll < 0.6:
            chosen_structural.append(rng.choice(structural))
        elif roll < 0.75:
            lie = True
        else:
            raw.append(rng.choice(sorted(RAW)))
    for name in chosen_structural:
        STRUCTURAL[name](parts, rng)
        names.append(name)
    true_content_length(parts)
    if lie:
        content_length_lie(parts, rng)
        names.append("content-length")
    data = parts.join()
    for name in raw:
        if data:
            data = RAW[name](data, rng)
            names.append(name)
    return data[:BUDGET], names
