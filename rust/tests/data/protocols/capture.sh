#!/usr/bin/env bash
# Rewrites the LDAP and SNMP messages in this folder from real servers:
# Debian's slapd and snmpd on loopback, queried by ldap-utils and snmp,
# captured with tcpdump (packages slapd ldap-utils snmpd snmp tcpdump; run
# as root). Each message is one line of hex in ldap.txt / snmp.txt, tagged
# with who sent it and what the query was.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'kill $(cat "$work"/*.pid 2>/dev/null) 2>/dev/null || true; rm -rf "$work"' EXIT

mkdir -p "$work/db"
cat >"$work/slapd.conf" <<CONF
include /etc/ldap/schema/core.schema
include /etc/ldap/schema/cosine.schema
include /etc/ldap/schema/inetorgperson.schema
pidfile $work/slapd.pid
modulepath /usr/lib/ldap
moduleload back_mdb
database mdb
suffix "dc=example,dc=org"
rootdn "cn=admin,dc=example,dc=org"
rootpw secret
directory $work/db
CONF
slapd -f "$work/slapd.conf" -h ldap://127.0.0.1:3890/
sleep 1
ldap="-x -H ldap://127.0.0.1:3890"
ldapadd $ldap -D cn=admin,dc=example,dc=org -w secret >/dev/null <<LDIF
dn: dc=example,dc=org
objectClass: dcObject
objectClass: organization
o: Example
dc: example

dn: cn=alice,dc=example,dc=org
objectClass: inetOrgPerson
cn: alice
sn: Liddell
mail: alice@example.org
LDIF

capture() { # FILTER FILE
  tcpdump -i lo -U -w "$2" "$1" >/dev/null 2>&1 &
  echo $! >"$work/tcpdump.pid"
  sleep 1
}
stop_capture() { sleep 1; kill "$(cat "$work/tcpdump.pid")"; rm "$work/tcpdump.pid"; sleep 0.5; }

capture "port 3890" "$work/ldap.pcap"
ldapsearch $ldap -b dc=example,dc=org \
  '(&(objectClass=inetOrgPerson)(|(cn=alice)(mail=*@example.org))(!(sn=Smith)))' cn mail >/dev/null
ldapsearch $ldap -D cn=admin,dc=example,dc=org -w secret -b dc=example,dc=org '(cn=al*ce)' cn >/dev/null
ldapsearch $ldap -D cn=admin,dc=example,dc=org -w wrong -b dc=example,dc=org '(cn=x)' >/dev/null 2>&1 || true
ldapsearch $ldap -b cn=nobody,dc=example,dc=org '(objectClass=*)' >/dev/null 2>&1 || true
stop_capture

cat >"$work/snmpd.conf" <<CONF
rocommunity public 127.0.0.1
sysLocation lab
sysContact admin@example.org
CONF
snmpd -C -c "$work/snmpd.conf" -p "$work/snmpd.pid" -Lf /dev/null udp:127.0.0.1:1161
sleep 1
capture "port 1161 or port 1162" "$work/snmp.pcap"
# sysUpTime (TimeTicks), ifInOctets.1 (Counter), ifSpeed.1 (Gauge),
# ipAdEntAddr.127.0.0.1 (IpAddress), sysLocation (OCTET STRING); then a
# name the agent lacks (noSuchName).
snmpget -v1 -c public 127.0.0.1:1161 1.3.6.1.2.1.1.3.0 1.3.6.1.2.1.2.2.1.10.1 \
  1.3.6.1.2.1.2.2.1.5.1 1.3.6.1.2.1.4.20.1.1.127.0.0.1 1.3.6.1.2.1.1.6.0 >/dev/null
snmpget -v1 -c public 127.0.0.1:1161 1.3.6.1.2.1.1.99.0 >/dev/null 2>&1 || true
# A version 1 trap (enterprise-specific 17, one binding), to a port nobody
# listens on: the capture sees it all the same.
snmptrap -v1 -c public 127.0.0.1:1162 1.3.6.1.4.1.8072.2.3 127.0.0.1 6 17 '' 1.3.6.1.2.1.1.6.0 s lab
stop_capture

python3 "$here/pcap_messages.py" "$work/ldap.pcap" 3890 >"$here/ldap.txt"
python3 "$here/pcap_messages.py" "$work/snmp.pcap" 1161 >"$here/snmp.txt"
