//! How deep decoding, checking, encoding and copying may nest.
//!
//! A schema type can contain itself (`struct Node { children: Vec<Node> }`,
//! an LDAP `Filter`), so the depth of the code that handles a value is set
//! by the input, and an attacker's input would otherwise set it past the
//! stack. Every implementation the derives generate opens a [`Guard`] with
//! [`enter`] (or one of its forms) for as long as it runs; past the limit
//! the operation fails with [`Error::DepthLimit`] instead.
//!
//! Two bounds apply, whichever comes first:
//!
//! - a count of nested values per thread, [`DEFAULT_LIMIT`] unless the
//!   thread sets another with [`set_limit`] (with `std`). Real schemas stay
//!   far below it: a certificate nests about 10 types deep, a CMS message
//!   that carries certificates about 20;
//! - on Linux with `std`, the stack the thread has left: a value is refused
//!   when less than [`STACK_RESERVE`] bytes of the thread's stack remain, so
//!   a small thread (or a debug build, whose frames are large) gets the
//!   error where the count alone would still let it overflow.
//!
//! Without `std` there are no thread-locals, and the count is one counter
//! for the whole program: threads that decode at the same moment add up
//! their depths.
//!
//! `ToStatic` returns no `Result`, so a copy past the limit panics with a
//! message ([`enter_or_panic`]). A value that decoding made never gets
//! there, since decoding stopped at the same limit; only a value built by
//! hand deeper than the limit can.

use crate::error::{Error, Result};

/// The number of values that may be open at once on a thread unless it
/// sets another limit.
pub const DEFAULT_LIMIT: u32 = 128;

/// The stack, in bytes, that must remain below a value for it to be
/// entered (Linux with `std`). Deep enough for the largest frames between
/// two values of a debug build and what the leaf parsers below them use.
pub const STACK_RESERVE: usize = 32 * 1024;

/// Proof that a value has been entered; leaving it when dropped.
#[must_use = "the guard counts the value only while it lives"]
pub struct Guard {
    // Not Send: the count belongs to the thread that entered.
    _thread: core::marker::PhantomData<*const ()>,
}

/// Enters one more level of nesting, or fails with [`Error::DepthLimit`].
#[inline]
pub fn enter() -> Result<Guard> {
    imp::enter()
}

/// [`enter`] for a parser: the error as `nom::Err::Error` of the parser's
/// error type.
#[inline]
pub fn enter_parser<E: From<Error>>() -> core::result::Result<Guard, ::nom::Err<E>> {
    match imp::enter() {
        Ok(guard) => Ok(guard),
        Err(e) => Err(::nom::Err::Error(E::from(e))),
    }
}

/// [`enter`] for operations that cannot fail (`ToStatic`): panics past the
/// limit, which only a value built by hand deeper than the limit reaches.
#[inline]
pub fn enter_or_panic() -> Guard {
    match imp::enter() {
        Ok(guard) => guard,
        Err(_) => panic!("tlvkit: value nested deeper than the nesting limit (tlvkit::nesting)"),
    }
}

// How many values are open: above 0 inside a derived decoder.
pub(crate) fn depth() -> u32 {
    imp::depth()
}

/// The current thread's limit on nested values.
pub fn limit() -> u32 {
    imp::limit()
}

/// Sets the current thread's limit on nested values (at least 1). The
/// stack check still applies.
#[cfg(feature = "std")]
pub fn set_limit(limit: u32) {
    imp::set_limit(limit.max(1))
}

impl Drop for Guard {
    #[inline]
    fn drop(&mut self) {
        imp::leave();
    }
}

#[cfg(feature = "std")]
mod imp {
    use super::{Guard, DEFAULT_LIMIT};
    use crate::error::{Error, Result};
    use std::cell::Cell;

    // One thread-local for all three, so that entering finds them at one
    // address: the guard runs in every derived decoder.
    struct State {
        depth: Cell<u32>,
        limit: Cell<u32>,
        // Lowest address the thread may use, plus the reserve; 1 when the
        // system does not say, `UNKNOWN` until first asked (no stack
        // pointer is above it, so the first entry takes the slow path).
        floor: Cell<usize>,
    }

    const UNKNOWN: usize = usize::MAX;

    std::thread_local! {
        static STATE: State = const {
            State { depth: Cell::new(0), limit: Cell::new(DEFAULT_LIMIT), floor: Cell::new(UNKNOWN) }
        };
    }

    #[inline]
    pub fn enter() -> Result<Guard> {
        STATE.with(|s| {
            let depth = s.depth.get();
            if depth >= s.limit.get() || stack_pointer() <= s.floor.get() {
                return enter_slow(s);
            }
            s.depth.set(depth + 1);
            Ok(Guard { _thread: core::marker::PhantomData })
        })
    }

    // The first entry on a thread, which asks for the stack's bounds, and
    // every refusal.
    #[cold]
    #[inline(never)]
    fn enter_slow(s: &State) -> Result<Guard> {
        if s.floor.get() == UNKNOWN {
            s.floor.set(super::stack::floor());
        }
        let depth = s.depth.get();
        if depth >= s.limit.get() || stack_pointer() <= s.floor.get() {
            return Err(Error::DepthLimit);
        }
        s.depth.set(depth + 1);
        Ok(Guard { _thread: core::marker::PhantomData })
    }

    #[inline]
    pub fn leave() {
        STATE.with(|s| s.depth.set(s.depth.get().saturating_sub(1)));
    }

    pub fn limit() -> u32 {
        STATE.with(|s| s.limit.get())
    }

    pub fn depth() -> u32 {
        STATE.with(|s| s.depth.get())
    }

    pub fn set_limit(limit: u32) {
        STATE.with(|s| s.limit.set(limit));
    }

    // The stack pointer where the guard is entered: the stack grows down on
    // every target the bound is known for. Read from the register where
    // that is one instruction; elsewhere the address of a local, through
    // `black_box` so that it stays a real stack slot (a release build
    // without it overflowed the hostile test's small thread), which costs a
    // store and keeps the optimiser from moving memory accesses across it.
    #[inline(always)]
    fn stack_pointer() -> usize {
        #[cfg(any(target_arch = "x86_64", target_arch = "aarch64"))]
        {
            let sp: usize;
            // SAFETY: copies the stack pointer register into another
            // register; reads and writes no memory, keeps the flags.
            #[cfg(target_arch = "x86_64")]
            unsafe {
                core::arch::asm!("mov {}, rsp", out(reg) sp, options(nomem, nostack, preserves_flags))
            };
            #[cfg(target_arch = "aarch64")]
            unsafe {
                core::arch::asm!("mov {}, sp", out(reg) sp, options(nomem, nostack, preserves_flags))
            };
            sp
        }
        #[cfg(not(any(target_arch = "x86_64", target_arch = "aarch64")))]
        {
            let here = 0u8;
            core::hint::black_box(&here) as *const u8 as usize
        }
    }
}

#[cfg(not(feature = "std"))]
mod imp {
    use super::{Guard, DEFAULT_LIMIT};
    use crate::error::{Error, Result};
    use core::sync::atomic::{AtomicU32, Ordering};

    static DEPTH: AtomicU32 = AtomicU32::new(0);

    #[inline]
    pub fn enter() -> Result<Guard> {
        if DEPTH.fetch_add(1, Ordering::Relaxed) >= DEFAULT_LIMIT {
            DEPTH.fetch_sub(1, Ordering::Relaxed);
            return Err(Error::DepthLimit);
        }
        Ok(Guard { _thread: core::marker::PhantomData })
    }

    #[inline]
    pub fn leave() {
        DEPTH.fetch_sub(1, Ordering::Relaxed);
    }

    pub fn limit() -> u32 {
        DEFAULT_LIMIT
    }

    pub fn depth() -> u32 {
        DEPTH.load(Ordering::Relaxed)
    }
}

// The thread's stack bounds, from the C library: glibc and musl both have
// pthread_getattr_np, which also answers for the main thread.
#[cfg(all(feature = "std", target_os = "linux", any(target_env = "gnu", target_env = "musl")))]
mod stack {
    use super::STACK_RESERVE;
    use core::ffi::{c_int, c_void};

    // Larger and more aligned than pthread_attr_t on every Linux target
    // (36 to 64 bytes).
    #[repr(C, align(16))]
    struct Attr([u8; 128]);

    extern "C" {
        fn pthread_self() -> usize;
        fn pthread_getattr_np(thread: usize, attr: *mut Attr) -> c_int;
        fn pthread_attr_getstack(attr: *const Attr, addr: *mut *mut c_void, size: *mut usize) -> c_int;
        fn pthread_attr_destroy(attr: *mut Attr) -> c_int;
    }

    pub fn floor() -> usize {
        let mut attr = Attr([0; 128]);
        let mut addr: *mut c_void = core::ptr::null_mut();
        let mut size = 0usize;
        // SAFETY: attr is larger than the C library's pthread_attr_t and
        // is destroyed only after a successful getattr.
        unsafe {
            if pthread_getattr_np(pthread_self(), &mut attr) != 0 {
                return 1;
            }
            let ok = pthread_attr_getstack(&attr, &mut addr, &mut size) == 0;
            pthread_attr_destroy(&mut attr);
            if !ok || addr.is_null() {
                return 1;
            }
        }
        (addr as usize).saturating_add(STACK_RESERVE).max(1)
    }
}

#[cfg(all(feature = "std", not(all(target_os = "linux", any(target_env = "gnu", target_env = "musl")))))]
mod stack {
    // No portable way to ask: the count alone bounds the depth.
    pub fn floor() -> usize {
        1
    }
}

#[cfg(test)]
mod tests {
    use super::*;

    fn nest(levels: u32) -> Result<u32> {
        let _guard = enter()?;
        if levels == 0 {
            Ok(0)
        } else {
            nest(levels - 1).map(|n| n + 1)
        }
    }

    #[test]
    fn the_limit_is_an_error_and_leaving_gives_the_levels_back() {
        assert_eq!(nest(DEFAULT_LIMIT - 1), Ok(DEFAULT_LIMIT - 1));
        assert_eq!(nest(DEFAULT_LIMIT), Err(Error::DepthLimit));
        // The failed attempt left every level it entered.
        assert_eq!(nest(DEFAULT_LIMIT - 1), Ok(DEFAULT_LIMIT - 1));
        set_limit(4);
        assert_eq!(nest(4), Err(Error::DepthLimit));
        assert_eq!(nest(3), Ok(3));
        set_limit(DEFAULT_LIMIT);
    }

    #[cfg(all(target_os = "linux", any(target_env = "gnu", target_env = "musl")))]
    #[test]
    fn a_small_thread_stops_before_its_stack_ends() {
        // With the count out of the way only the stack check can stop this.
        let result = std::thread::Builder::new()
            .stack_size(64 * 1024)
            .spawn(|| {
                set_limit(u32::MAX);
                fn deep(levels: u32) -> Result<u32> {
                    let _guard = enter()?;
                    let pad = core::hint::black_box([0u8; 512]);
                    deep(levels + 1).map(|n| n + pad[0] as u32)
                }
                deep(0)
            })
            .unwrap()
            .join()
            .unwrap();
        assert_eq!(result, Err(Error::DepthLimit));
    }
}
