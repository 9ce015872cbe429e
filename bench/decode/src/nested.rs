//! `--nested-ber`: decoding time of nested indefinite lengths through a
//! recursive schema, against the same nesting in definite lengths.
//!
//! Each level's decoder splits its element off the input; an indefinite
//! length is split by scanning for the end-of-contents marker, so without
//! the notes a scan leaves for the levels inside it, every level would scan
//! everything below it again.

use std::hint::black_box;
use std::time::Instant;

use tlvkit::FromBer;
use tlvkit_derive::BerAlias;

/// `Tree ::= SEQUENCE OF Tree`
#[derive(BerAlias, Debug)]
pub struct Tree(pub Vec<Tree>);

fn nested(levels: usize, indefinite: bool) -> Vec<u8> {
    if indefinite {
        let mut v = Vec::with_capacity(4 * levels);
        for _ in 0..levels {
            v.extend_from_slice(&[0x30, 0x80]);
        }
        v.resize(4 * levels, 0);
        return v;
    }
    // Built from the inside out: each level's header around what it holds.
    let mut v = Vec::new();
    for _ in 0..levels {
        let len = v.len();
        let mut header = vec![0x30];
        if len < 0x80 {
            header.push(len as u8);
        } else {
            let octets = len.to_be_bytes();
            let skip = octets.iter().take_while(|&&b| b == 0).count();
            header.push(0x80 | (8 - skip) as u8);
            header.extend_from_slice(&octets[skip..]);
        }
        header.extend_from_slice(&v);
        v = header;
    }
    v
}

fn depth(tree: &Tree) -> usize {
    let mut n = 1;
    let mut t = tree;
    while let Some(child) = t.0.first() {
        n += 1;
        t = child;
    }
    n
}

fn best_ms(input: &[u8], levels: usize, runs: usize) -> f64 {
    let mut best = f64::MAX;
    for _ in 0..runs {
        let start = Instant::now();
        let (rest, tree) = Tree::from_ber(black_box(input)).expect("decodes");
        let elapsed = start.elapsed().as_secs_f64() * 1e3;
        assert!(rest.is_empty());
        assert_eq!(depth(&tree), levels);
        // Dropping a deep tree recurses too; not timed.
        drop(tree);
        best = best.min(elapsed);
    }
    best
}

pub fn run(series: &[usize], runs: usize) {
    // The depth here is the point: lift the nesting limit, on a stack deep
    // enough for the recursion.
    let series = series.to_vec();
    std::thread::Builder::new()
        .stack_size(4 << 30)
        .spawn(move || {
            tlvkit::nesting::set_limit(u32::MAX);
            println!("| levels | bytes (indefinite) | indefinite, ms | definite, ms | indefinite ÷ definite |");
            println!("|---|---|---|---|---|");
            for levels in series {
                let ind = nested(levels, true);
                let def = nested(levels, false);
                let t_ind = best_ms(&ind, levels, runs);
                let t_def = best_ms(&def, levels, runs);
                println!("| {levels} | {} | {t_ind:.2} | {t_def:.2} | {:.1}x |", ind.len(), t_ind / t_def);
            }
        })
        .unwrap()
        .join()
        .unwrap();
}
