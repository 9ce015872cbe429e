//! Run-time decoding of the machine's CA bundle through a full Certificate
//! schema: our `DerSequence` and `BerSequence` over tlvkit against pyca's
//! `asn1` derive on the same structure.
//!
//!     decode-bench [--rounds N] [--ms MS] [--bundle FILE]
//!     decode-bench --profile INDEX PASSES    (one implementation, untimed,
//!                                             for callgrind or perf)
//!     decode-bench --nested-ber [RUNS]        (nested indefinite lengths in
//!                                             a recursive schema)
//!     decode-bench --encode [--rounds N] [--ms MS] (re-encoding the bundle,
//!                                             and a depth series)
//!
//! First every implementation decodes every certificate, and they must agree
//! on its serial number, the number of RDNs in its subject and its number of
//! extensions. Then each round times every implementation once, in a fresh
//! order, for about MS milliseconds each (whole passes over the bundle), and
//! the table gives medians and min-max over the rounds; ratios are taken
//! within a round and their median printed.

mod encode;
mod nested;
mod ours;
mod peer;

use std::alloc::{GlobalAlloc, Layout, System};
use std::sync::atomic::{AtomicU64, Ordering};

/// Counts allocations, for the encoding table; one relaxed add per
/// allocation, for every row alike.
struct Counting;

static ALLOCATIONS: AtomicU64 = AtomicU64::new(0);

unsafe impl GlobalAlloc for Counting {
    unsafe fn alloc(&self, layout: Layout) -> *mut u8 {
        ALLOCATIONS.fetch_add(1, Ordering::Relaxed);
        unsafe { System.alloc(layout) }
    }

    unsafe fn dealloc(&self, ptr: *mut u8, layout: Layout) {
        unsafe { System.dealloc(ptr, layout) }
    }

    unsafe fn realloc(&self, ptr: *mut u8, layout: Layout, new_size: usize) -> *mut u8 {
        ALLOCATIONS.fetch_add(1, Ordering::Relaxed);
        unsafe { System.realloc(ptr, layout, new_size) }
    }
}

#[global_allocator]
static GLOBAL: Counting = Counting;

/// Allocations (reallocations included) that `f` makes.
fn allocations(f: impl FnOnce()) -> u64 {
    let before = ALLOCATIONS.load(Ordering::Relaxed);
    f();
    ALLOCATIONS.load(Ordering::Relaxed) - before
}

use std::hint::black_box;
use std::time::Instant;

use tlvkit::{FromBer, FromDer};

const CA_BUNDLE: &str = "/etc/ssl/certs/ca-certificates.crt";

fn sextet(c: u8) -> Option<u32> {
    Some(match c {
        b'A'..=b'Z' => c - b'A',
        b'a'..=b'z' => c - b'a' + 26,
        b'0'..=b'9' => c - b'0' + 52,
        b'+' => 62,
        b'/' => 63,
        _ => return None,
    } as u32)
}

fn base64(text: &str) -> Vec<u8> {
    let mut out = Vec::new();
    let (mut acc, mut n) = (0u32, 0);
    for c in text.bytes() {
        let Some(v) = sextet(c) else { continue };
        acc = (acc << 6) | v;
        n += 1;
        if n == 4 {
            out.extend_from_slice(&[(acc >> 16) as u8, (acc >> 8) as u8, acc as u8]);
            (acc, n) = (0, 0);
        }
    }
    match n {
        2 => out.push((acc >> 4) as u8),
        3 => out.extend_from_slice(&[(acc >> 10) as u8, (acc >> 2) as u8]),
        _ => {}
    }
    out
}

fn certificates(text: &str) -> Vec<Vec<u8>> {
    const BEGIN: &str = "-----BEGIN CERTIFICATE-----";
    const END: &str = "-----END CERTIFICATE-----";
    let mut out = Vec::new();
    let mut rest = text;
    while let Some(start) = rest.find(BEGIN) {
        let body = &rest[start + BEGIN.len()..];
        let end = body.find(END).expect("unterminated PEM block");
        out.push(base64(&body[..end]));
        rest = &body[end + END.len()..];
    }
    out
}

/// What every implementation must read the same: serial octets, RDNs in
/// the subject, extensions.
type Summary = (Vec<u8>, usize, usize);

fn ours_der(der: &[u8]) -> Summary {
    let (rest, c) = ours::der::Certificate::from_der(der).unwrap_or_else(|e| panic!("DerSequence: {e:?}"));
    assert!(rest.is_empty());
    let t = &c.tbs_certificate;
    (t.serial_number.0.to_vec(), t.subject.0.len(), t.extensions.as_ref().map_or(0, Vec::len))
}

fn ours_ber(der: &[u8]) -> Summary {
    let (rest, c) = ours::ber::Certificate::from_ber(der).unwrap_or_else(|e| panic!("BerSequence: {e:?}"));
    assert!(rest.is_empty());
    let t = &c.tbs_certificate;
    (t.serial_number.0.to_vec(), t.subject.0.len(), t.extensions.as_ref().map_or(0, Vec::len))
}

fn peer(der: &[u8]) -> Summary {
    let c = asn1::parse_single::<peer::Certificate>(der).unwrap_or_else(|e| panic!("asn1: {e:?}"));
    let t = &c.tbs_certificate;
    (
        t.serial_number.as_bytes().to_vec(),
        t.subject.len(),
        t.extensions.as_ref().map_or(0, |e| e.len()),
    )
}

/// pyca's decoder with its lazy sequences collected into vectors, which is
/// what our decoder hands back.
struct Collected<'a> {
    cert: peer::Certificate<'a>,
    issuer: Vec<Vec<peer::AttributeTypeAndValue<'a>>>,
    subject: Vec<Vec<peer::AttributeTypeAndValue<'a>>>,
    extensions: Option<Vec<peer::Extension<'a>>>,
}

fn peer_collect(der: &[u8]) -> Collected<'_> {
    let cert = asn1::parse_single::<peer::Certificate>(der).unwrap_or_else(|e| panic!("asn1: {e:?}"));
    let t = &cert.tbs_certificate;
    let issuer = t.issuer.clone().map(|rdn| rdn.collect()).collect();
    let subject = t.subject.clone().map(|rdn| rdn.collect()).collect();
    let extensions = t.extensions.clone().map(|e| e.collect());
    Collected { cert, issuer, subject, extensions }
}

fn peer_collect_summary(der: &[u8]) -> Summary {
    let c = peer_collect(der);
    assert_eq!(c.issuer.len(), c.cert.tbs_certificate.issuer.len());
    (
        c.cert.tbs_certificate.serial_number.as_bytes().to_vec(),
        c.subject.len(),
        c.extensions.as_ref().map_or(0, Vec::len),
    )
}

struct Implementation {
    name: &'static str,
    check: fn(&[u8]) -> Summary,
    pass: fn(&[Vec<u8>]),
}

fn pass_ours_der(certs: &[Vec<u8>]) {
    for der in certs {
        black_box(ours::der::Certificate::from_der(black_box(der)).unwrap());
    }
}

fn pass_ours_ber(certs: &[Vec<u8>]) {
    for der in certs {
        black_box(ours::ber::Certificate::from_ber(black_box(der)).unwrap());
    }
}

fn pass_peer(certs: &[Vec<u8>]) {
    for der in certs {
        black_box(asn1::parse_single::<peer::Certificate>(black_box(der)).unwrap());
    }
}

fn pass_peer_collect(certs: &[Vec<u8>]) {
    for der in certs {
        black_box(peer_collect(black_box(der)));
    }
}

const IMPLEMENTATIONS: [Implementation; 4] = [
    Implementation { name: "ours DerSequence", check: ours_der, pass: pass_ours_der },
    Implementation { name: "ours BerSequence", check: ours_ber, pass: pass_ours_ber },
    Implementation { name: "pyca asn1 0.12 (lazy)", check: peer, pass: pass_peer },
    Implementation { name: "pyca asn1 0.12, collected into Vecs", check: peer_collect_summary, pass: pass_peer_collect },
];
/// The row the ratios are taken against.
const REFERENCE: usize = 2;

fn median(v: &mut [f64]) -> f64 {
    v.sort_by(|a, b| a.partial_cmp(b).unwrap());
    let n = v.len();
    if n % 2 == 1 {
        v[n / 2]
    } else {
        (v[n / 2 - 1] + v[n / 2]) / 2.0
    }
}

fn main() {
    let mut rounds = 15usize;
    let mut ms = 200u64;
    let mut bundle = CA_BUNDLE.to_owned();
    let mut profile: Option<(usize, u32)> = None;
    let mut encoding = false;
    let mut args = std::env::args().skip(1);
    while let Some(a) = args.next() {
        let mut value = || args.next().unwrap_or_else(|| panic!("{a} needs a value"));
        match a.as_str() {
            "--rounds" => rounds = value().parse().expect("--rounds N"),
            "--ms" => ms = value().parse().expect("--ms MS"),
            "--bundle" => bundle = value(),
            "--encode" => encoding = true,
            "--nested-ber" => {
                let runs = args.next().and_then(|r| r.parse().ok()).unwrap_or(5);
                nested::run(&[1000, 4000, 16000, 32000], runs);
                return;
            }
            "--profile" => {
                let index = value().parse().expect("--profile INDEX PASSES");
                profile = Some((index, args.next().and_then(|p| p.parse().ok()).expect("--profile INDEX PASSES")));
            }
            _ => {
                eprintln!("usage: decode-bench [--rounds N] [--ms MS] [--bundle FILE] | --profile INDEX PASSES");
                std::process::exit(2);
            }
        }
    }
    let text = std::fs::read_to_string(&bundle).unwrap_or_else(|e| panic!("{bundle}: {e}"));
    let certs = certificates(&text);
    let bytes: usize = certs.iter().map(Vec::len).sum();
    assert!(!certs.is_empty(), "no certificates in {bundle}");

    let mut extensions = 0;
    for (n, der) in certs.iter().enumerate() {
        let expected = (IMPLEMENTATIONS[REFERENCE].check)(der);
        for imp in &IMPLEMENTATIONS {
            let got = (imp.check)(der);
            assert_eq!(got, expected, "certificate #{n}: {} disagrees with the reference", imp.name);
        }
        extensions += expected.2;
    }
    println!(
        "{} certificates, {} bytes, {} extensions: every implementation reads the same serials, subject RDN counts and extension counts",
        certs.len(),
        bytes,
        extensions
    );

    if encoding {
        encode::run(&certs, rounds, ms);
        return;
    }

    if let Some((index, n)) = profile {
        let imp = IMPLEMENTATIONS.get(index).expect("--profile: no such implementation");
        for _ in 0..n {
            (imp.pass)(&certs);
        }
        println!("{}: {} passes", imp.name, n);
        return;
    }

    // Passes per sample, from a warm-up pass of each.
    let passes: Vec<u32> = IMPLEMENTATIONS
        .iter()
        .map(|imp| {
            let start = Instant::now();
            let mut n = 0u32;
            while start.elapsed().as_millis() < 50 {
                (imp.pass)(&certs);
                n += 1;
            }
            ((n as u64 * ms / 50).max(1)) as u32
        })
        .collect();

    let k = IMPLEMENTATIONS.len();
    let mut ns: Vec<Vec<f64>> = vec![Vec::new(); k];
    let mut seed = 0x9e37_79b9_7f4a_7c15u64 ^ std::process::id() as u64;
    for _ in 0..rounds {
        let mut order: Vec<usize> = (0..k).collect();
        for i in (1..k).rev() {
            seed ^= seed << 13;
            seed ^= seed >> 7;
            seed ^= seed << 17;
            order.swap(i, (seed % (i as u64 + 1)) as usize);
        }
        for &i in &order {
            let start = Instant::now();
            for _ in 0..passes[i] {
                (IMPLEMENTATIONS[i].pass)(&certs);
            }
            let elapsed = start.elapsed().as_nanos() as f64;
            ns[i].push(elapsed / (passes[i] as f64 * certs.len() as f64));
        }
    }

    let reference = ns[REFERENCE].clone();
    println!();
    println!(
        "| implementation | ns/cert, median (min-max) | MB/s (median) | time ÷ pyca lazy, median (min-max) | pyca lazy ÷ time |"
    );
    println!("|---|---|---|---|---|");
    for (i, imp) in IMPLEMENTATIONS.iter().enumerate() {
        let mut ratios: Vec<f64> = ns[i].iter().zip(&reference).map(|(a, b)| a / b).collect();
        let (rmin, rmax) = ratios.iter().fold((f64::MAX, 0f64), |(lo, hi), &r| (lo.min(r), hi.max(r)));
        let r = median(&mut ratios);
        let mut v = ns[i].clone();
        let (lo, hi) = v.iter().fold((f64::MAX, 0f64), |(lo, hi), &x| (lo.min(x), hi.max(x)));
        let m = median(&mut v);
        let mbps = bytes as f64 / certs.len() as f64 / m * 1e3;
        println!(
            "| {} | {:.0} ({:.0}-{:.0}) | {:.0} | {:.2}x ({:.2}-{:.2}) | {:.2}x |",
            imp.name,
            m,
            lo,
            hi,
            mbps,
            r,
            rmin,
            rmax,
            1.0 / r
        );
    }
}
