//! `--encode`: the CA bundle decoded once, then encoded again, byte for
//! byte, with our derived encoders (`ToDerSequence`/`ToDerAlias` on the
//! schema `ours::der` decodes with) against pyca's `asn1` 0.12
//! (`write_single` on its derived `Asn1Write`); and a depth series, one
//! struct nested 4, 8, 12 and 16 levels, encoded by both.

use std::hint::black_box;
use std::time::Instant;

use tlvkit::{FromDer, ToDer};
use tlvkit_derive::ToDerSequence;

use crate::{allocations, median, ours, peer};

/// One struct per level, each holding the one below: `L<k>` nests `k`
/// levels. The same chain for both, so the bytes can be compared.
macro_rules! chain {
    ($leaf:ident) => {
        #[derive(ToDerSequence)]
        pub struct $leaf {
            pub value: u32,
        }
    };
    ($outer:ident $inner:ident $($rest:ident)*) => {
        #[derive(ToDerSequence)]
        pub struct $outer {
            pub value: u32,
            pub inner: $inner,
        }
        chain!($inner $($rest)*);
    };
}

macro_rules! peer_chain {
    ($leaf:ident) => {
        #[derive(asn1::Asn1Write)]
        pub struct $leaf {
            pub value: u32,
        }
    };
    ($outer:ident $inner:ident $($rest:ident)*) => {
        #[derive(asn1::Asn1Write)]
        pub struct $outer {
            pub value: u32,
            pub inner: $inner,
        }
        peer_chain!($inner $($rest)*);
    };
}

/// Builds `L<k>` with the value `k` at each level.
macro_rules! build {
    ($module:ident, $leaf:ident) => {
        $module::$leaf { value: 1 }
    };
    ($module:ident, $outer:ident $inner:ident $($rest:ident)*) => {
        $module::$outer { value: 1 + count!($inner $($rest)*), inner: build!($module, $inner $($rest)*) }
    };
}

macro_rules! count {
    () => { 0u32 };
    ($head:ident $($rest:ident)*) => { 1u32 + count!($($rest)*) };
}

mod nest {
    use super::*;
    chain!(L16 L15 L14 L13 L12 L11 L10 L9 L8 L7 L6 L5 L4 L3 L2 L1);
}

/// The same chain with `ToDer` written by hand, the three planned methods
/// (`der_plan`, `write_der_planned`, `write_der_content_planned`) included
/// and no nesting guard: the floor for what the derive's planned methods
/// cost per level.
macro_rules! planned_chain {
    ($leaf:ident) => {
        pub struct $leaf {
            pub value: u32,
        }
        planned_impl!($leaf: value);
    };
    ($outer:ident $inner:ident $($rest:ident)*) => {
        pub struct $outer {
            pub value: u32,
            pub inner: $inner,
        }
        planned_impl!($outer: value inner);
        planned_chain!($inner $($rest)*);
    };
}

macro_rules! planned_impl {
    ($name:ident: $($field:ident)+) => {
        impl ToDer for $name {
            fn to_der_len(&self) -> tlvkit::Result<usize> {
                let content = 0 $(+ self.$field.to_der_len()?)+;
                Ok(header(content).to_der_len()? + content)
            }

            fn write_der_header(&self, w: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
                let content = 0 $(+ self.$field.to_der_len()?)+;
                header(content).write_der_header(w)
            }

            fn write_der_content(&self, w: &mut dyn std::io::Write) -> tlvkit::SerializeResult<usize> {
                Ok(0 $(+ self.$field.write_der(w)?)+)
            }

            fn der_plan(&self, plan: &mut Vec<usize>) -> tlvkit::Result<usize> {
                let slot = plan.len();
                plan.extend([0, 1]);
                let content = 0 $(+ self.$field.der_plan(plan)?)+;
                plan[slot] = content;
                Ok(header(content).to_der_len()? + content)
            }

            fn write_der_planned(
                &self,
                lengths: &mut std::slice::Iter<'_, usize>,
                w: &mut dyn std::io::Write,
            ) -> tlvkit::SerializeResult<usize> {
                let content = *lengths.next().unwrap();
                lengths.next();
                Ok(header(content).write_der_header(w)? $(+ self.$field.write_der_planned(lengths, w)?)+)
            }

            fn write_der_content_planned(
                &self,
                lengths: &mut std::slice::Iter<'_, usize>,
                w: &mut dyn std::io::Write,
            ) -> tlvkit::SerializeResult<usize> {
                lengths.next();
                lengths.next();
                Ok(0 $(+ self.$field.write_der_planned(lengths, w)?)+)
            }
        }
    };
}

fn header(content: usize) -> tlvkit::Header {
    tlvkit::Header::from_tag(tlvkit::Tag::Sequence, tlvkit::Length::Definite(content))
}

mod planned_nest {
    use super::*;
    planned_chain!(L16 L15 L14 L13 L12 L11 L10 L9 L8 L7 L6 L5 L4 L3 L2 L1);
}

mod peer_nest {
    peer_chain!(L16 L15 L14 L13 L12 L11 L10 L9 L8 L7 L6 L5 L4 L3 L2 L1);
}

/// Best and median ns per call of `f` over `rounds` samples of about `ms`.
fn time(rounds: usize, ms: u64, mut f: impl FnMut()) -> (f64, f64) {
    let start = Instant::now();
    let mut calls = 0u64;
    while start.elapsed().as_millis() < 20 {
        f();
        calls += 1;
    }
    let per_sample = (calls * ms / 20).max(1);
    let mut samples = Vec::new();
    for _ in 0..rounds {
        let start = Instant::now();
        for _ in 0..per_sample {
            f();
        }
        samples.push(start.elapsed().as_nanos() as f64 / per_sample as f64);
    }
    let best = samples.iter().cloned().fold(f64::MAX, f64::min);
    (best, median(&mut samples))
}

pub fn run(certs: &[Vec<u8>], rounds: usize, ms: u64) {
    let ours: Vec<_> = certs.iter().map(|der| ours::der::Certificate::from_der(der).unwrap().1).collect();
    let theirs: Vec<_> = certs.iter().map(|der| asn1::parse_single::<peer::Certificate>(der).unwrap()).collect();
    for (i, der) in certs.iter().enumerate() {
        assert_eq!(&ours[i].to_der_vec().unwrap(), der, "certificate #{i}: ours re-encodes it differently");
        assert_eq!(&asn1::write_single(&theirs[i]).unwrap(), der, "certificate #{i}: pyca re-encodes it differently");
    }
    println!("{} certificates re-encoded byte for byte by both", certs.len());

    let n = certs.len() as f64;
    let pass_ours = || {
        for c in &ours {
            black_box(black_box(c).to_der_vec().unwrap());
        }
    };
    let pass_peer = || {
        for c in &theirs {
            black_box(asn1::write_single(black_box(c)).unwrap());
        }
    };
    let allocs_ours = allocations(pass_ours) as f64 / n;
    let allocs_peer = allocations(pass_peer) as f64 / n;
    // Alternate, so that both see the same load.
    let (mut ours_ns, mut peer_ns, mut ratios) = (Vec::new(), Vec::new(), Vec::new());
    for _ in 0..rounds {
        let (_, o) = time(1, ms, pass_ours);
        let (_, p) = time(1, ms, pass_peer);
        ours_ns.push(o / n);
        peer_ns.push(p / n);
        ratios.push(o / p);
    }
    let range = |v: &[f64]| v.iter().fold((f64::MAX, 0f64), |(lo, hi), &x| (lo.min(x), hi.max(x)));
    println!();
    println!("| encoder | ns/cert, median (min-max) | allocations/cert | time ÷ pyca, median (min-max) |");
    println!("|---|---|---|---|");
    let (lo, hi) = range(&ours_ns);
    let (rlo, rhi) = range(&ratios);
    println!(
        "| ours, derived ToDer | {:.0} ({lo:.0}-{hi:.0}) | {allocs_ours:.1} | {:.2}x ({rlo:.2}-{rhi:.2}) |",
        median(&mut ours_ns.clone()),
        median(&mut ratios.clone())
    );
    let (lo, hi) = range(&peer_ns);
    println!("| pyca asn1 0.12, write_single | {:.0} ({lo:.0}-{hi:.0}) | {allocs_peer:.1} | 1.00x |", median(&mut peer_ns.clone()));

    println!();
    println!("| levels | bytes | ours, ns (median) | ours planned by hand, ns | pyca, ns (median) | ours ÷ pyca | planned ÷ pyca |");
    println!("|---|---|---|---|---|---|---|");
    macro_rules! row {
        ($($level:ident)+) => {{
            let ours = build!(nest, $($level)+);
            let planned = build!(planned_nest, $($level)+);
            let theirs = build!(peer_nest, $($level)+);
            let bytes = ours.to_der_vec().unwrap();
            assert_eq!(bytes, asn1::write_single(&theirs).unwrap());
            assert_eq!(bytes, planned.to_der_vec().unwrap());
            let (_, o) = time(rounds, ms / 4, || {
                black_box(black_box(&ours).to_der_vec().unwrap());
            });
            let (_, h) = time(rounds, ms / 4, || {
                black_box(black_box(&planned).to_der_vec().unwrap());
            });
            let (_, p) = time(rounds, ms / 4, || {
                black_box(asn1::write_single(black_box(&theirs)).unwrap());
            });
            println!(
                "| {} | {} | {o:.0} | {h:.0} | {p:.0} | {:.2}x | {:.2}x |",
                count!($($level)+),
                bytes.len(),
                o / p,
                h / p
            );
        }};
    }
    row!(L4 L3 L2 L1);
    row!(L8 L7 L6 L5 L4 L3 L2 L1);
    row!(L12 L11 L10 L9 L8 L7 L6 L5 L4 L3 L2 L1);
    row!(L16 L15 L14 L13 L12 L11 L10 L9 L8 L7 L6 L5 L4 L3 L2 L1);
}
