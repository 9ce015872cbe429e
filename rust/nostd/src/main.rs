//! Decodes a few elements with the derives, in a program that has no std:
//! its own panic handler, its own allocator, a C `main`. Were std linked in
//! through tlvkit or nom, its panic handler would collide with this one and
//! the build would fail. Exit status 0 when every value decodes as expected.

#![no_std]
#![no_main]

extern crate alloc;

use alloc::borrow::Cow;
use alloc::vec::Vec;
use core::alloc::{GlobalAlloc, Layout};
use core::sync::atomic::{AtomicUsize, Ordering};

use tlvkit::{
    Any, BitString, CheckDerConstraints, FromBer, FromDer, Integer, Oid, ToStatic, VisibleString,
};
use tlvkit_derive::{BerSequence, DerAlias, DerSequence, ToDerSequence, ToStatic};

/// AlgorithmIdentifier of RFC 5280.
#[derive(DerSequence, ToDerSequence, ToStatic, Debug, PartialEq)]
pub struct AlgorithmIdentifier<'a> {
    pub algorithm: Oid<'a>,
    #[optional]
    pub parameters: Option<Any<'a>>,
}

#[derive(DerSequence, ToStatic, Debug, PartialEq)]
pub struct Record<'a> {
    #[tag_explicit(0)]
    #[default(1)]
    pub version: u32,
    #[tag_implicit(2)]
    pub serial: Integer<'a>,
    pub algorithms: Vec<AlgorithmIdentifier<'a>>,
    #[tag_implicit(APPLICATION 1)]
    #[optional]
    pub flags: Option<BitString<'a>>,
}

/// X.690 8.14's Type2: `[APPLICATION 3] IMPLICIT VisibleString`.
#[derive(DerAlias, Debug, PartialEq)]
pub struct Type2<'a>(
    pub  tlvkit::TaggedValue<
        VisibleString<'a>,
        tlvkit::Error,
        tlvkit::Implicit,
        { tlvkit::Class::APPLICATION },
        3,
    >,
);

#[derive(BerSequence, Debug, PartialEq)]
pub struct Chunks<'a> {
    pub data: Cow<'a, [u8]>,
}

fn decode() -> Result<(), &'static str> {
    let record = [
        0x30, 0x25, // SEQUENCE
        0xa0, 0x03, 0x02, 0x01, 0x02, // [0] EXPLICIT INTEGER 2
        0x82, 0x02, 0x00, 0xff, // [2] IMPLICIT INTEGER 255
        0x30, 0x16, // SEQUENCE OF
        0x30, 0x0d, 0x06, 0x09, 0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x01, 0x01, 0x0b, 0x05,
        0x00, // sha256WithRSAEncryption
        0x30, 0x05, 0x06, 0x01, 0x28, 0x05, 0x00, // 1.0, NULL
        0x41, 0x02, 0x07, 0x80, // [APPLICATION 1] IMPLICIT BIT STRING
    ];
    let (rest, r) = Record::from_der(&record).map_err(|_| "Record::from_der")?;
    let (_, any) = Any::from_der(&record).map_err(|_| "Any::from_der")?;
    Record::check_constraints(&any).map_err(|_| "check_constraints")?;
    if !rest.is_empty() || r.version != 2 || r.serial.to_u64() != Ok(255) || r.algorithms.len() != 2
    {
        return Err("Record fields");
    }
    if r.flags.as_ref().map(BitString::len) != Some(1) {
        return Err("Record flags");
    }
    let owned: Record<'static> = r.to_static();
    if owned.algorithms[0].algorithm.arcs().last() != Some(11) {
        return Err("Record owned copy");
    }

    let jones = [0x43, 0x05, b'J', b'o', b'n', b'e', b's'];
    let (_, t) = Type2::from_der(&jones).map_err(|_| "Type2::from_der")?;
    if t.0.inner().as_str() != "Jones" {
        return Err("Type2 value");
    }

    let chunks = [
        0x30, 0x80, 0x24, 0x80, 0x04, 0x01, 0xaa, 0x04, 0x01, 0xbb, 0x00, 0x00, 0x00, 0x00,
    ];
    let (_, c) = Chunks::from_ber(&chunks).map_err(|_| "Chunks::from_ber")?;
    if *c.data != [0xaa, 0xbb] {
        return Err("Chunks value");
    }
    if <Cow<[u8]>>::from_der(&chunks[2..12]).is_ok() {
        return Err("constructed OCTET STRING accepted as DER");
    }
    Ok(())
}

#[no_mangle]
pub extern "C" fn main(_argc: i32, _argv: *const *const u8) -> i32 {
    extern "C" {
        fn write(fd: i32, buf: *const u8, count: usize) -> isize;
    }
    match decode() {
        Ok(()) => 0,
        Err(what) => {
            for part in ["tlvkit-nostd: ", what, "\n"] {
                unsafe { write(2, part.as_ptr(), part.len()) };
            }
            1
        }
    }
}

#[panic_handler]
fn panic(_: &core::panic::PanicInfo) -> ! {
    extern "C" {
        fn abort() -> !;
    }
    unsafe { abort() }
}

// The prebuilt `alloc` refers to the unwinder's personality routine; with
// `panic = "abort"` nothing ever unwinds, so it is never called.
#[no_mangle]
pub extern "C" fn rust_eh_personality() {}

/// Hands out a fixed arena and never frees: enough for a short program.
struct Bump;

const ARENA_SIZE: usize = 1 << 20;
static mut ARENA: [u8; ARENA_SIZE] = [0; ARENA_SIZE];
static USED: AtomicUsize = AtomicUsize::new(0);

unsafe impl GlobalAlloc for Bump {
    unsafe fn alloc(&self, layout: Layout) -> *mut u8 {
        let base = core::ptr::addr_of_mut!(ARENA) as usize;
        let mut used = USED.load(Ordering::Relaxed);
        loop {
            let start = (base + used).next_multiple_of(layout.align()) - base;
            let end = start + layout.size();
            if end > ARENA_SIZE {
                return core::ptr::null_mut();
            }
            match USED.compare_exchange(used, end, Ordering::Relaxed, Ordering::Relaxed) {
                Ok(_) => return (base + start) as *mut u8,
                Err(now) => used = now,
            }
        }
    }

    unsafe fn dealloc(&self, _ptr: *mut u8, _layout: Layout) {}
}

#[global_allocator]
static ALLOCATOR: Bump = Bump;
