//! Decoding of a whole input: one element and nothing after it.
//!
//! `from_der` and `from_ber` decode the element at the start of their input
//! and hand back the rest, as parsers do; a file, a message or the content
//! of an OCTET STRING that holds one encoded value wants the rest empty.

use crate::error::{from_nom_error, Error, Result};
use crate::traits::{BerDecode, FromDer};

/// Decodes `bytes` as exactly one DER element of type `T`.
///
/// The DER rules hold as for [`FromDer::from_der`]; bytes after the element
/// are [`Error::TrailingData`], and input that ends inside the element is
/// [`Error::Incomplete`]. Types with their own error type (`#[error(...)]`
/// on a DER derive) decode with `T::from_der` and check that the rest is
/// empty, or with [`from_ber_exact`] where BER is enough.
///
/// ```
/// use tlvkit::{from_der_exact, Error, Oid};
///
/// let der = [0x06, 0x03, 0x2b, 0x65, 0x70]; // 1.3.101.112, Ed25519
/// assert_eq!(from_der_exact::<Oid>(&der)?.to_string(), "1.3.101.112");
/// assert_eq!(from_der_exact::<Oid>(&[0x06, 0x03, 0x2b, 0x65, 0x70, 0x00]), Err(Error::TrailingData));
/// # Ok::<(), Error>(())
/// ```
pub fn from_der_exact<'a, T: FromDer<'a>>(bytes: &'a [u8]) -> Result<T> {
    match T::from_der(bytes) {
        Ok((rest, value)) if rest.is_empty() => Ok(value),
        Ok(_) => Err(Error::TrailingData),
        Err(e) => Err(Error::from(e)),
    }
}

/// Decodes `bytes` as exactly one BER element of type `T`, with `T`'s own
/// error type.
///
/// Bytes after the element (after the end-of-contents octets of an
/// indefinite length) are [`Error::TrailingData`], converted to that error
/// type like every other error of the library.
///
/// ```
/// use tlvkit::{from_ber_exact, Error};
/// use tlvkit_derive::BerSequence;
///
/// #[derive(Debug, PartialEq)]
/// enum MyError {
///     Asn1(Error),
/// }
/// impl From<Error> for MyError {
///     fn from(e: Error) -> Self {
///         MyError::Asn1(e)
///     }
/// }
///
/// #[derive(BerSequence, Debug)]
/// #[error(MyError)]
/// struct Counter {
///     count: u32,
/// }
///
/// // An indefinite length, which BER allows.
/// let ber = [0x30, 0x80, 0x02, 0x01, 0x07, 0x00, 0x00];
/// assert_eq!(from_ber_exact::<Counter>(&ber)?.count, 7);
/// let mut longer = ber.to_vec();
/// longer.push(0x00);
/// assert_eq!(from_ber_exact::<Counter>(&longer).unwrap_err(), MyError::Asn1(Error::TrailingData));
/// # Ok::<(), MyError>(())
/// ```
pub fn from_ber_exact<'a, T: BerDecode<'a>>(bytes: &'a [u8]) -> Result<T, T::Error> {
    match T::decode_ber(bytes) {
        Ok((rest, value)) if rest.is_empty() => Ok(value),
        Ok(_) => Err(Error::TrailingData.into()),
        Err(e) => Err(from_nom_error::<T::Error, T::Error>(e)),
    }
}

#[cfg(test)]
mod tests {
    use super::*;
    use crate::prelude::*;
    use crate::{Any, DerConstraint, Tag};

    #[test]
    fn the_whole_input_is_one_element_or_an_error() {
        struct Case {
            name: &'static str,
            input: &'static [u8],
            der: Result<u32>,
            ber: Result<u32>,
        }
        let cases = [
            Case { name: "exactly one element", input: &[0x02, 0x01, 0x2a], der: Ok(42), ber: Ok(42) },
            Case {
                name: "one byte after it",
                input: &[0x02, 0x01, 0x2a, 0x00],
                der: Err(Error::TrailingData),
                ber: Err(Error::TrailingData),
            },
            Case {
                name: "a second element after it",
                input: &[0x02, 0x01, 0x2a, 0x02, 0x01, 0x2b],
                der: Err(Error::TrailingData),
                ber: Err(Error::TrailingData),
            },
            Case {
                name: "content cut short",
                input: &[0x02, 0x02, 0x01],
                der: Err(Error::Incomplete(::nom::Needed::new(1))),
                ber: Err(Error::Incomplete(::nom::Needed::new(1))),
            },
            Case {
                name: "no input",
                input: &[],
                der: Err(Error::Incomplete(::nom::Needed::new(1))),
                ber: Err(Error::Incomplete(::nom::Needed::new(1))),
            },
            Case {
                name: "another type's tag",
                input: &[0x01, 0x01, 0xff],
                der: Err(Error::UnexpectedTag { expected: Some(Tag::Integer), actual: Tag::Boolean }),
                ber: Err(Error::UnexpectedTag { expected: Some(Tag::Integer), actual: Tag::Boolean }),
            },
            Case {
                // The DER check comes first: a non-DER element with bytes
                // after it says what is wrong with the element.
                name: "a long-form length, then a byte",
                input: &[0x02, 0x81, 0x01, 0x2a, 0x00],
                der: Err(Error::DerConstraintFailed(DerConstraint::NonMinimalLength)),
                ber: Err(Error::TrailingData),
            },
            Case {
                name: "a long-form length alone",
                input: &[0x02, 0x81, 0x01, 0x2a],
                der: Err(Error::DerConstraintFailed(DerConstraint::NonMinimalLength)),
                ber: Ok(42),
            },
        ];
        for case in &cases {
            assert_eq!(from_der_exact::<u32>(case.input), case.der, "DER: {}", case.name);
            assert_eq!(from_ber_exact::<u32>(case.input), case.ber, "BER: {}", case.name);
        }
    }

    #[test]
    fn an_indefinite_length_ends_at_its_end_of_contents() {
        // SEQUENCE (indefinite) { INTEGER 1 } end-of-contents
        let ber = [0x30, 0x80, 0x02, 0x01, 0x01, 0x00, 0x00];
        let any = from_ber_exact::<Any>(&ber).unwrap();
        assert_eq!(any.data, [0x02, 0x01, 0x01]);
        let mut longer = ber.to_vec();
        longer.extend_from_slice(&[0x05, 0x00]);
        assert_eq!(from_ber_exact::<Any>(&longer).unwrap_err(), Error::TrailingData);
        assert_eq!(
            from_der_exact::<Any>(&ber).unwrap_err(),
            Error::DerConstraintFailed(DerConstraint::IndefiniteLength)
        );
    }

    #[test]
    fn a_sequence_of_takes_its_elements_and_nothing_after_it() {
        let der = [0x30, 0x06, 0x02, 0x01, 0x01, 0x02, 0x01, 0x02];
        assert_eq!(from_der_exact::<Vec<u32>>(&der).unwrap(), [1, 2]);
        let mut longer = der.to_vec();
        longer.push(0x30);
        assert_eq!(from_der_exact::<Vec<u32>>(&longer).unwrap_err(), Error::TrailingData);
    }
}
