# Messages of a pcap capture on one port, as BER elements.
import struct, sys
def tlv_len(b, i):
    # returns end index of the TLV starting at i (definite lengths only)
    j = i + 1
    if b[i] & 0x1f == 0x1f:
        while b[j] & 0x80: j += 1
        j += 1
    l = b[j]; j += 1
    if l & 0x80:
        n = l & 0x7f; l = int.from_bytes(b[j:j+n], 'big'); j += n
    return j + l
def messages(path, port):
    data = open(path, 'rb').read()
    magic, = struct.unpack('<I', data[:4]); linktype, = struct.unpack('<I', data[20:24])
    off = 24; streams = {}
    while off < len(data):
        ts, tu, incl, orig = struct.unpack('<IIII', data[off:off+16]); off += 16
        pkt = data[off:off+incl]; off += incl
        if linktype == 1: ip = pkt[14:]
        elif linktype == 113: ip = pkt[16:]
        elif linktype == 0: ip = pkt[4:]
        else: ip = pkt
        if ip[0] >> 4 != 4: continue
        ihl = (ip[0] & 15) * 4; proto = ip[9]
        l4 = ip[ihl:struct.unpack('>H', ip[2:4])[0]]
        sport, dport = struct.unpack('>HH', l4[:4])
        if proto == 6:
            doff = (l4[12] >> 4) * 4; payload = l4[doff:]
        elif proto == 17:
            payload = l4[8:]
        else: continue
        if not payload: continue
        if port not in (sport, dport) and port + 1 not in (sport, dport):
            continue
        d = 'server' if sport == port else ('trap' if dport == port + 1 else 'client')
        yield d, payload


if __name__ == "__main__":
    # pcap_messages.py FILE PORT: one line per BER message, "client HEX" or
    # "server HEX", in capture order per direction (TCP streams are joined
    # first, since a message may span segments or share one).
    path, port = sys.argv[1], int(sys.argv[2])
    out = []
    streams = {"client": b"", "server": b"", "trap": b""}
    for d, p in messages(path, port):
        if port == 3890:
            streams[d] += p
        else:
            out.append((d, p))
    for d, b in streams.items():
        i = 0
        while i < len(b):
            e = tlv_len(b, i)
            out.append((d, b[i:e]))
            i = e
    for d, m in out:
        print(d, m.hex())
