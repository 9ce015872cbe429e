//! Where in the input a decoding error happened.
//!
//! [`from_der_located`] and [`from_ber_located`] decode as `from_der` and
//! `from_ber` do and, on failure, add to the error the offset, in the
//! caller's input, of the element that was being read (its identifier
//! octet).
//!
//! The element readers note the start of each element they read, but only
//! while a located decode runs: a plain `from_der` pays one load of a
//! static per element for this (and a thread-local read while another
//! thread runs a located decode). The notes need thread-locals,
//! so the located functions exist only with the `std` feature.
//!
//! With the `error-paths` feature the derives' decoders, and the list
//! decoders here, also add their field's name or element's index to an
//! error on its way out; the steps are kept while a located decode runs
//! and dropped when reading goes on (the error was recovered from).
//!
//! Apart from that, this module tells the shortfalls inside content of a
//! known length apart (a component missing, an element running past its
//! parent) for the errors that say so; see [`Error::MissingComponent`].

use crate::error::Error;

/// What ran short when a reader found too few octets.
#[derive(Clone, Copy, PartialEq, Eq)]
pub(crate) enum Shortfall {
    // The reader's input was empty: nothing of the element is there.
    Missing,
    // Part of the element is there: its header or content runs past.
    Past,
}

// One step of a path, as an error leaves it.
#[cfg(feature = "std")]
#[derive(Clone, Copy)]
pub(crate) enum Segment {
    Field(&'static str),
    #[cfg_attr(not(feature = "error-paths"), allow(dead_code))]
    Index(usize),
}

#[cfg(feature = "std")]
mod imp {
    use super::{Segment, Shortfall};
    use std::cell::{Cell, RefCell};

    // Located decodes running on any thread.
    pub static RUNNING: core::sync::atomic::AtomicUsize = core::sync::atomic::AtomicUsize::new(0);

    std::thread_local! {
        // The located decode's input as (address, length); (0, 0) while none
        // runs, which no element's address falls in.
        pub static INPUT: Cell<(usize, usize)> = const { Cell::new((0, 0)) };
        // Offset of the element read last.
        pub static LAST: Cell<usize> = const { Cell::new(0) };
        pub static SHORTFALL: Cell<Shortfall> = const { Cell::new(Shortfall::Past) };
        // The fields and indices an error left so far, innermost first.
        pub static PATH: RefCell<Vec<Segment>> = const { RefCell::new(Vec::new()) };
    }
}

/// Notes that a reader starts an element at `bytes`.
#[inline(always)]
pub(crate) fn note(bytes: &[u8]) {
    // A load of one static where no located decode runs: inlined in every
    // element read, a thread-local's address and test cost a few percent.
    #[cfg(feature = "std")]
    if imp::RUNNING.load(core::sync::atomic::Ordering::Relaxed) != 0 {
        note_on_this_thread(bytes);
    }
    #[cfg(not(feature = "std"))]
    let _ = bytes;
}

#[cfg(feature = "std")]
#[inline(never)]
fn note_on_this_thread(bytes: &[u8]) {
    imp::INPUT.with(|input| {
        let (base, len) = input.get();
        let offset = (bytes.as_ptr() as usize).wrapping_sub(base);
        // The end counts: a missing last component would start there.
        // Outside the input (a joined copy of BER segments, or another
        // thread's located decode), the element noted before holds it.
        if offset <= len {
            imp::LAST.with(|last| last.set(offset));
            // Reading on means the error that left these was recovered
            // from (an absent optional field): they belong to no error.
            imp::PATH.with(|path| {
                if let Ok(mut path) = path.try_borrow_mut() {
                    path.clear();
                }
            });
        }
    });
}

/// Adds the field or alternative `name` to the path of an error leaving it.
#[cold]
#[inline(never)]
pub(crate) fn push_field(name: &'static str) {
    #[cfg(feature = "std")]
    push(Segment::Field(name));
    #[cfg(not(feature = "std"))]
    let _ = name;
}

/// Adds the index of the list element an error leaves to its path.
#[cfg(feature = "error-paths")]
#[cold]
#[inline(never)]
pub(crate) fn push_index(index: usize) {
    push(Segment::Index(index));
}

#[cfg(feature = "std")]
fn push(segment: Segment) {
    if imp::RUNNING.load(core::sync::atomic::Ordering::Relaxed) == 0 {
        return;
    }
    // Only this thread's located decode keeps a path.
    if imp::INPUT.with(|input| input.get() == (0, 0)) {
        return;
    }
    imp::PATH.with(|path| {
        if let Ok(mut path) = path.try_borrow_mut() {
            path.push(segment);
        }
    });
}

#[cold]
pub(crate) fn note_shortfall(kind: Shortfall) {
    #[cfg(feature = "std")]
    imp::SHORTFALL.with(|s| s.set(kind));
    #[cfg(not(feature = "std"))]
    let _ = kind;
}

/// The error for `n` octets missing inside content whose length is known,
/// after the reader that ran short noted what it found.
#[cold]
pub(crate) fn shortfall_error(n: ::nom::Needed) -> Error {
    #[cfg(feature = "std")]
    let kind = imp::SHORTFALL.with(|s| s.get());
    // Without std no note survives: the count alone tells the cases apart
    // only as far as "one octet" goes, so say what is always true.
    #[cfg(not(feature = "std"))]
    let kind = Shortfall::Past;
    match (kind, n) {
        (Shortfall::Missing, _) => Error::MissingComponent,
        (Shortfall::Past, ::nom::Needed::Size(n)) => Error::PastParentEnd(n.get()),
        (Shortfall::Past, ::nom::Needed::Unknown) => Error::PastParentEnd(1),
    }
}

#[cfg(feature = "std")]
pub use located_std::*;

#[cfg(feature = "std")]
mod located_std {
    use super::{imp, Segment};
    use crate::error::Error;
    use alloc::string::String;
    use alloc::vec::Vec;
    use crate::traits::{BerDecode, FromDer};
    use core::fmt;

    /// A decoding error with where it happened: the offset of the element
    /// being read, in the input given to [`from_der_located`] or
    /// [`from_ber_located`].
    #[derive(Debug, Clone, PartialEq, Eq)]
    pub struct Located<E> {
        error: E,
        offset: usize,
        path: String,
    }

    impl<E> Located<E> {
        /// The error, as `from_der` or `from_ber` would have returned it.
        pub fn error(&self) -> &E {
            &self.error
        }

        /// The error, dropping where it happened.
        pub fn into_error(self) -> E {
            self.error
        }

        /// Offset of the identifier octet of the element being read when
        /// decoding failed: the element that is damaged, or, for a
        /// component missing at the end of its parent, the end of the
        /// parent's content.
        pub fn offset(&self) -> usize {
            self.offset
        }

        /// The fields, alternatives and list indices the error left, in
        /// their Rust names, outermost first:
        /// `tbs_certificate.extensions[2].extn_value`. Empty unless the
        /// derives and this crate were built with the `error-paths`
        /// feature (list indices need this crate's, the names the
        /// derives').
        pub fn path(&self) -> &str {
            &self.path
        }
    }

    /// `at byte 212 (tbs_certificate.validity.not_before): invalid date or
    /// time`, or without a path `at byte 212: invalid date or time`
    impl<E: fmt::Display> fmt::Display for Located<E> {
        fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
            if self.path.is_empty() {
                write!(f, "at byte {}: {}", self.offset, self.error)
            } else {
                write!(f, "at byte {} ({}): {}", self.offset, self.path, self.error)
            }
        }
    }

    fn render(segments: &[Segment]) -> String {
        use core::fmt::Write;
        let mut out = String::new();
        for segment in segments.iter().rev() {
            match *segment {
                Segment::Field(name) => {
                    if !out.is_empty() {
                        out.push('.');
                    }
                    out.push_str(name);
                }
                Segment::Index(i) => {
                    let _ = write!(out, "[{}]", i);
                }
            }
        }
        out
    }

    impl<E: std::error::Error + 'static> std::error::Error for Located<E> {
        fn source(&self) -> Option<&(dyn std::error::Error + 'static)> {
            Some(&self.error)
        }
    }

    // Keeps the notes for one located decode; puts back those of a located
    // decode around it (a decoder may decode nested DER the same way), also
    // when decoding panics.
    struct Session {
        input: (usize, usize),
        last: usize,
        path: Vec<Segment>,
    }

    impl Session {
        fn begin(bytes: &[u8]) -> Session {
            imp::RUNNING.fetch_add(1, core::sync::atomic::Ordering::Relaxed);
            Session {
                input: imp::INPUT.with(|i| i.replace((bytes.as_ptr() as usize, bytes.len()))),
                last: imp::LAST.with(|l| l.replace(0)),
                path: imp::PATH.with(|p| p.replace(Vec::new())),
            }
        }

        fn locate<E>(&self, error: E) -> Located<E> {
            let offset = imp::LAST.with(|l| l.get());
            let path = imp::PATH.with(|p| render(&p.borrow()));
            Located { error, offset, path }
        }
    }

    impl Drop for Session {
        fn drop(&mut self) {
            imp::INPUT.with(|i| i.set(self.input));
            imp::LAST.with(|l| l.set(self.last));
            let path = core::mem::take(&mut self.path);
            imp::PATH.with(|p| *p.borrow_mut() = path);
            imp::RUNNING.fetch_sub(1, core::sync::atomic::Ordering::Relaxed);
        }
    }

    fn flatten<E: From<Error>>(e: ::nom::Err<E>) -> E {
        match e {
            ::nom::Err::Incomplete(n) => Error::Incomplete(n).into(),
            ::nom::Err::Error(e) | ::nom::Err::Failure(e) => e,
        }
    }

    /// [`FromDer::from_der`], with the offset of the failing element in
    /// the error. Bytes after the element are returned, as by
    /// `from_der`.
    ///
    /// ```
    /// use tlvkit::{from_der_located, Error};
    /// use tlvkit_derive::DerSequence;
    ///
    /// #[derive(DerSequence, Debug)]
    /// struct Pair {
    ///     a: u32,
    ///     b: bool,
    /// }
    ///
    /// // `b` is an INTEGER where a BOOLEAN belongs: the element at byte 5.
    /// let der = [0x30, 0x06, 0x02, 0x01, 0x05, 0x02, 0x01, 0x07];
    /// let err = from_der_located::<Pair>(&der).unwrap_err();
    /// assert_eq!(err.offset(), 5);
    /// assert!(matches!(err.error(), Error::UnexpectedTag { .. }));
    /// assert!(err.to_string().starts_with("at byte 5"));
    /// ```
    pub fn from_der_located<'a, T: FromDer<'a>>(bytes: &'a [u8]) -> Result<(&'a [u8], T), Located<Error>> {
        from_der_located_as::<T, Error>(bytes)
    }

    /// [`from_der_located`] for a type whose DER decoder fails with its own
    /// error type (`#[error(...)]` on a DER derive).
    pub fn from_der_located_as<'a, T: FromDer<'a, E>, E: From<Error>>(
        bytes: &'a [u8],
    ) -> Result<(&'a [u8], T), Located<E>> {
        let session = Session::begin(bytes);
        T::from_der(bytes).map_err(|e| session.locate(flatten(e)))
    }

    /// [`FromBer::from_ber`](crate::FromBer::from_ber), with the offset of
    /// the failing element in the error, in the type's own error type.
    pub fn from_ber_located<'a, T: BerDecode<'a>>(bytes: &'a [u8]) -> Result<(&'a [u8], T), Located<T::Error>> {
        let session = Session::begin(bytes);
        T::decode_ber(bytes).map_err(|e| session.locate(flatten(e)))
    }
}
