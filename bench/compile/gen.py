#!/usr/bin/env python3
"""Writes the crates bench/compile/run.sh compiles: the RFC 5280 certificate
schema (7 derived types, 24 fields) N times, each copy in its own module
with its own type names, once with our derives and once with the peer's
(Debian's asn1 0.12).

  gen.py --out DIR --repo TREE --copies "1 16"

One cargo workspace DIR/ws with a crate per (variant, N): cc_<variant>_<N>.
Variants:
  ours_der     DerSequence / DerAlias
  ours_both    the above plus ToDerSequence / ToDerAlias
  peer_read    Asn1Read
  peer_both    Asn1Read + Asn1Write
What the schema needs and no derive makes (our Time CHOICE and serial
number, the peer's Time) is written once per crate, outside the copies, so
it falls out of the difference between two copy counts.
"""

import argparse
import os

# (type, fields); a field is (name, our type, peer type, our attrs, peer
# attrs); "{n}" stands for the copy's suffix.
SCHEMA = [
    ("Certificate", [
        ("tbs_certificate", "TbsCertificate{n}<'a>", "TbsCertificate{n}<'a>", [], []),
        ("signature_algorithm", "AlgorithmIdentifier{n}<'a>", "AlgorithmIdentifier{n}<'a>", [], []),
        ("signature_value", "BitString<'a>", "asn1::BitString<'a>", [], []),
    ]),
    ("TbsCertificate", [
        ("version", "u32", "u8", ["#[tag_explicit(0)]", "#[default(0)]"],
         ["#[explicit(0)]", "#[default(0)]"]),
        ("serial_number", "Serial<'a>", "asn1::BigInt<'a>", [], []),
        ("signature", "AlgorithmIdentifier{n}<'a>", "AlgorithmIdentifier{n}<'a>", [], []),
        ("issuer", "Name{n}<'a>", "Name{n}<'a>", [], []),
        ("validity", "Validity{n}", "Validity{n}", [], []),
        ("subject", "Name{n}<'a>", "Name{n}<'a>", [], []),
        ("subject_public_key_info", "SubjectPublicKeyInfo{n}<'a>", "SubjectPublicKeyInfo{n}<'a>", [], []),
        ("issuer_unique_id", "Option<BitString<'a>>", "Option<asn1::BitString<'a>>",
         ["#[tag_implicit(1)]", "#[optional]"], ["#[implicit(1)]"]),
        ("subject_unique_id", "Option<BitString<'a>>", "Option<asn1::BitString<'a>>",
         ["#[tag_implicit(2)]", "#[optional]"], ["#[implicit(2)]"]),
        ("extensions", "Option<Vec<Extension{n}<'a>>>",
         "Option<asn1::SequenceOf<'a, Extension{n}<'a>>>",
         ["#[tag_explicit(3)]", "#[optional]"], ["#[explicit(3)]"]),
    ]),
    ("AlgorithmIdentifier", [
        ("algorithm", "Oid<'a>", "asn1::ObjectIdentifier", [], []),
        ("parameters", "Option<Any<'a>>", "Option<asn1::Tlv<'a>>", ["#[optional]"], []),
    ]),
    ("AttributeTypeAndValue", [
        ("attr_type", "Oid<'a>", "asn1::ObjectIdentifier", [], []),
        ("attr_value", "Any<'a>", "asn1::Tlv<'a>", [], []),
    ]),
    ("Validity", [
        ("not_before", "Time", "Time", [], []),
        ("not_after", "Time", "Time", [], []),
    ]),
    ("SubjectPublicKeyInfo", [
        ("algorithm", "AlgorithmIdentifier{n}<'a>", "AlgorithmIdentifier{n}<'a>", [], []),
        ("subject_public_key", "BitString<'a>", "asn1::BitString<'a>", [], []),
    ]),
    ("Extension", [
        ("extn_id", "Oid<'a>", "asn1::ObjectIdentifier", [], []),
        ("critical", "bool", "bool", ["#[default(false)]"], ["#[default(false)]"]),
        ("extn_value", "&'a [u8]", "&'a [u8]", [], []),
    ]),
]
NO_LIFETIME = {"Validity"}

# Our Time CHOICE and serial number, by hand as in bench/decode/src/ours.rs.
OURS_SHARED = """\
use tlvkit::{Any, BerDecode, BitString, CheckDerConstraints, Class, Error, FromDer, GeneralizedTime, Oid,
             ParseResult, SetOf, Tag, Tagged, UtcTime};
use tlvkit_derive::{DerAlias, DerSequence, ToDerAlias, ToDerSequence};

#[derive(Debug, Clone, Copy, PartialEq, Eq)]
pub enum Time {
    Utc(UtcTime),
    General(GeneralizedTime),
}

impl Time {
    fn from_any(any: Any<'_>) -> tlvkit::Result<Time> {
        match (any.class(), any.tag()) {
            (Class::Universal, Tag::UtcTime) => UtcTime::try_from(any).map(Time::Utc),
            (Class::Universal, Tag::GeneralizedTime) => GeneralizedTime::try_from(any).map(Time::General),
            (_, actual) => Err(Error::UnexpectedTag { expected: None, actual }),
        }
    }
}

impl<'a> BerDecode<'a> for Time {
    type Error = Error;
    fn decode_ber(bytes: &'a [u8]) -> ParseResult<'a, Self> {
        let (rem, any) = Any::from_ber(bytes)?;
        Ok((rem, Time::from_any(any)?))
    }
}

impl<'a> FromDer<'a> for Time {
    fn from_der(bytes: &'a [u8]) -> ParseResult<'a, Self> {
        let (rem, any) = Any::from_der(bytes)?;
        Time::check_constraints(&any)?;
        Ok((rem, Time::from_any(any)?))
    }
}

impl CheckDerConstraints for Time {
    fn check_constraints(any: &Any) -> tlvkit::Result<()> {
        match any.tag() {
            Tag::UtcTime => UtcTime::check_constraints(any),
            _ => GeneralizedTime::check_constraints(any),
        }
    }
}

impl tlvkit::ToDer for Time {
    fn to_der_len(&self) -> tlvkit::Result<usize> {
        match self {
            Time::Utc(t) => t.to_der_len(),
            Time::General(t) => t.to_der_len(),
        }
    }
    fn write_der_header(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
        match self {
            Time::Utc(t) => t.write_der_header(writer),
            Time::General(t) => t.write_der_header(writer),
        }
    }
    fn write_der_content(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
        match self {
            Time::Utc(t) => t.write_der_content(writer),
            Time::General(t) => t.write_der_content(writer),
        }
    }
}

#[derive(Debug, Clone, Copy, PartialEq, Eq)]
pub struct Serial<'a>(pub &'a [u8]);

impl Tagged for Serial<'_> {
    const TAG: Tag = Tag::Integer;
}

impl<'a> TryFrom<Any<'a>> for Serial<'a> {
    type Error = Error;
    fn try_from(any: Any<'a>) -> tlvkit::Result<Self> {
        any.header.assert_tag(Tag::Integer)?;
        any.header.assert_primitive()?;
        if any.data.is_empty() {
            return Err(Error::InvalidValue);
        }
        Ok(Serial(any.data))
    }
}

impl CheckDerConstraints for Serial<'_> {
    fn check_constraints(any: &Any) -> tlvkit::Result<()> {
        any.header.check_der()
    }
}

impl<'a> FromDer<'a> for Serial<'a> {
    fn from_der(bytes: &'a [u8]) -> ParseResult<'a, Self> {
        let (rem, any) = Any::from_der(bytes)?;
        Serial::check_constraints(&any)?;
        Ok((rem, Serial::try_from(any)?))
    }
}

impl tlvkit::ToDer for Serial<'_> {
    fn to_der_len(&self) -> tlvkit::Result<usize> {
        Ok(self.header().to_der_len()? + self.0.len())
    }
    fn write_der_header(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
        self.header().write_der_header(writer)
    }
    fn write_der_content(&self, writer: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
        writer.write_all(self.0)?;
        Ok(self.0.len())
    }
}

impl Serial<'_> {
    fn header(&self) -> tlvkit::Header {
        tlvkit::Header::from_tag(Tag::Integer, tlvkit::Length::Definite(self.0.len()))
    }
}

// Each copy reads one certificate, so no impl is dead code to the compiler.
pub fn decode_all(bytes: &[u8]) -> usize {
    let mut n = 0;
"""

PEER_SHARED = """\
#[derive(asn1::Asn1Read, asn1::Asn1Write)]
pub enum Time {
    UtcTime(asn1::UtcTime),
    GeneralizedTime(asn1::GeneralizedTime),
}

pub fn decode_all(bytes: &[u8]) -> usize {
    let mut n = 0;
"""


def struct_text(name, fields, n, peer, derives):
    generics = "" if name in NO_LIFETIME else "<'a>"
    lines = [f"    #[derive({derives})]", f"    pub struct {name}{n}{generics} {{"]
    for fname, ours, theirs, our_attrs, peer_attrs in fields:
        for a in (peer_attrs if peer else our_attrs):
            lines.append(f"        {a}")
        ty = (theirs if peer else ours).replace("{n}", str(n))
        lines.append(f"        pub {fname}: {ty},")
    lines.append("    }")
    return "\n".join(lines)


def copy_module(n, variant):
    peer = variant.startswith("peer")
    both = variant.endswith("both")
    if peer:
        derives = "asn1::Asn1Read, asn1::Asn1Write" if both else "asn1::Asn1Read"
        head = ["    use super::Time;",
                f"    pub type Name{n}<'a> = asn1::SequenceOf<'a, asn1::SetOf<'a, AttributeTypeAndValue{n}<'a>>>;"]
    else:
        derives = "DerSequence, ToDerSequence" if both else "DerSequence"
        alias = "DerAlias, ToDerAlias" if both else "DerAlias"
        head = ["    use super::*;",
                f"    #[derive({alias})]",
                f"    pub struct Name{n}<'a>(pub Vec<SetOf<AttributeTypeAndValue{n}<'a>>>);"]
    body = [struct_text(name, fields, n, peer, derives) for name, fields in SCHEMA]
    return f"pub mod c{n} {{\n" + "\n".join(head) + "\n\n" + "\n\n".join(body) + "\n}\n"


def crate_source(variant, copies):
    peer = variant.startswith("peer")
    both = variant.endswith("both")
    shared = PEER_SHARED if peer else OURS_SHARED
    calls = []
    for n in range(copies):
        if peer:
            calls.append(f"    if asn1::parse_single::<c{n}::Certificate{n}>(bytes).is_ok() {{ n += 1; }}")
            if both:
                calls.append(f"    if let Ok(c) = asn1::parse_single::<c{n}::Certificate{n}>(bytes) {{ n += asn1::write_single(&c).map_or(0, |v| v.len()); }}")
        else:
            calls.append(f"    if <c{n}::Certificate{n} as FromDer>::from_der(bytes).is_ok() {{ n += 1; }}")
            if both:
                calls.append(f"    if let Ok((_, c)) = <c{n}::Certificate{n} as FromDer>::from_der(bytes) {{ n += tlvkit::ToDer::to_der_vec(&c).map_or(0, |v| v.len()); }}")
    text = ["// Generated by bench/compile/gen.py.",
            "#![allow(dead_code, unused_imports)]", "", shared]
    text += calls
    text += ["    n", "}", ""]
    text += [copy_module(n, variant) for n in range(copies)]
    return "\n".join(text)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--repo", required=True)
    ap.add_argument("--copies", default="1 16")
    ap.add_argument("--variants", default="ours_der peer_read ours_both peer_both")
    ap.add_argument("--label", default="ours",
                    help="name for our variants (base: another tree's derives)")
    args = ap.parse_args()
    rust = os.path.join(os.path.abspath(args.repo), "rust")
    ws = os.path.join(args.out, "ws")
    members = []
    for variant in args.variants.split():
        for copies in map(int, args.copies.split()):
            label = variant if variant.startswith("peer") else variant.replace("ours", args.label)
            name = f"cc_{label}_{copies}"
            members.append(name)
            if variant.startswith("peer"):
                deps = ['asn1 = { version = "0.12", default-features = false, features = ["std", "derive"] }']
            else:
                deps = [f'tlvkit = {{ path = "{rust}/tlvkit" }}',
                        f'tlvkit-derive = {{ path = "{rust}/derive" }}']
            manifest = ["[package]", f'name = "{name}"', 'version = "0.0.0"',
                        'edition = "2021"', "publish = false", "",
                        # Our encoders stand behind the using crate's std feature.
                        "[features]", 'default = ["std"]', "std = []", "",
                        "[dependencies]"] + deps
            write(os.path.join(ws, name, "Cargo.toml"), "\n".join(manifest) + "\n")
            write(os.path.join(ws, name, "src", "lib.rs"), crate_source(variant, copies))
    ws_manifest = ["[workspace]", 'resolver = "2"', "members = ["]
    ws_manifest += [f'    "{m}",' for m in members]
    ws_manifest += ["]", ""]
    write(os.path.join(ws, "Cargo.toml"), "\n".join(ws_manifest))


if __name__ == "__main__":
    main()
