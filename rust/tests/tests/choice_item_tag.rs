//! A CHOICE with a tag of its own (`Credential ::= [APPLICATION 3] CHOICE`,
//! explicit as X.680 31.2.7 requires): every decoder, the DER check, the
//! encoder and the selection by an optional field or an enclosing choice
//! agree on the outer element; and `#[der_strict]` verdicts beside the
//! default ones.
#![cfg(feature = "std")]

use tlvkit::{Any, CheckDerConstraints, Error, FromBer, FromDer, SetOf, Tag, Tagged, ToDer};
use tlvkit_derive::{DerChoice, DerSequence, ToDerChoice, ToDerSequence};

#[derive(DerChoice, ToDerChoice, Debug, PartialEq)]
#[tag_explicit(APPLICATION 3)]
enum Credential<'a> {
    #[tag_implicit(0)]
    Simple(&'a [u8]),
    Name(u32),
}

#[derive(DerSequence, ToDerSequence, Debug, PartialEq)]
struct Login<'a> {
    id: u32,
    credential: Option<Credential<'a>>,
    last: bool,
}

#[derive(DerChoice, ToDerChoice, Debug, PartialEq)]
enum Auth<'a> {
    Credential(Credential<'a>),
    Anonymous(bool),
}

fn der_result<T>(r: tlvkit::ParseResult<T>) -> Result<T, Error> {
    r.map(|(rest, v)| {
        assert!(rest.is_empty());
        v
    })
    .map_err(|e| match e {
        tlvkit::nom::Err::Error(e) | tlvkit::nom::Err::Failure(e) => e,
        tlvkit::nom::Err::Incomplete(_) => Error::InvalidLength,
    })
}

#[test]
fn the_choice_lives_inside_its_own_tag() {
    assert_eq!(Credential::TAG, Tag::application(3).constructed());
    let ok = |v: Credential<'static>| Ok(v);
    // (input, BER verdict, DER verdict; the DER check agrees with from_der)
    let cases: [(&str, &[u8], Result<Credential, Error>, Result<Credential, Error>); 7] = [
        ("simple", b"\x63\x05\x80\x03abc", ok(Credential::Simple(b"abc")), ok(Credential::Simple(b"abc"))),
        ("name", b"\x63\x03\x02\x01\x07", ok(Credential::Name(7)), ok(Credential::Name(7))),
        (
            "indefinite outer length",
            b"\x63\x80\x02\x01\x07\x00\x00",
            ok(Credential::Name(7)),
            Err(Error::DerConstraintFailed(tlvkit::DerConstraint::IndefiniteLength)),
        ),
        ("two elements inside", b"\x63\x05\x02\x01\x07\x05\x00", Err(Error::TrailingData), Err(Error::TrailingData)),
        (
            "primitive outer form",
            b"\x43\x03\x02\x01\x07",
            Err(Error::UnexpectedTag { expected: Some(Tag::application(3).constructed()), actual: Tag::application(3) }),
            Err(Error::UnexpectedTag { expected: Some(Tag::application(3).constructed()), actual: Tag::application(3) }),
        ),
        (
            "an alternative without the outer tag",
            b"\x02\x01\x07",
            Err(Error::UnexpectedTag { expected: Some(Tag::application(3).constructed()), actual: Tag::Integer }),
            Err(Error::UnexpectedTag { expected: Some(Tag::application(3).constructed()), actual: Tag::Integer }),
        ),
        (
            "no alternative inside",
            b"\x63\x02\x05\x00",
            Err(Error::UnexpectedTag { expected: None, actual: Tag::Null }),
            Err(Error::UnexpectedTag { expected: None, actual: Tag::Null }),
        ),
    ];
    for (name, input, ber, der) in cases {
        assert_eq!(der_result(Credential::from_ber(input)), ber, "{name}: BER");
        assert_eq!(der_result(Credential::from_der(input)), der, "{name}: DER");
        let check = Any::from_ber(input).map_err(Error::from).and_then(|(_, a)| Credential::check_constraints(&a));
        assert_eq!(check.is_ok(), der.is_ok(), "{name}: check {check:?}");
        if let Ok(value) = der {
            assert_eq!(value.to_der_vec().unwrap(), input, "{name}: encoding");
            assert_eq!(value.to_der_len(), Ok(input.len()), "{name}: length");
        }
    }
}

#[test]
fn fields_and_enclosing_choices_select_it_by_its_tag() {
    let cases: [(&[u8], Login); 2] = [
        (
            b"\x30\x0b\x02\x01\x01\x63\x03\x02\x01\x09\x01\x01\xff",
            Login { id: 1, credential: Some(Credential::Name(9)), last: true },
        ),
        (b"\x30\x06\x02\x01\x01\x01\x01\x00", Login { id: 1, credential: None, last: false }),
    ];
    for (input, want) in cases {
        assert_eq!(der_result(Login::from_der(input)), Ok(want), "{input:02x?}");
        let (_, decoded) = Login::from_ber(input).unwrap();
        assert_eq!(decoded.to_der_vec().unwrap(), input);
    }
    let auth: [(&[u8], Auth); 2] = [
        (b"\x63\x05\x80\x03abc", Auth::Credential(Credential::Simple(b"abc"))),
        (b"\x01\x01\xff", Auth::Anonymous(true)),
    ];
    for (input, want) in auth {
        assert_eq!(der_result(Auth::from_der(input)), Ok(want), "{input:02x?}");
        assert_eq!(der_result(Auth::from_ber(input)), Ok(Auth::from_der(input).unwrap().1));
        assert_eq!(Auth::from_der(input).unwrap().1.to_der_vec().unwrap(), input);
    }
}

// Generic, over a CHOICE without a tag: the holder is Tagged all the same.
#[derive(DerChoice, ToDerChoice, Debug, PartialEq)]
#[tag_explicit(4)]
enum Holder<T>
where
    T: tlvkit::Choice,
{
    Inner(T),
    #[tag_explicit(1)]
    Code(u8),
}

#[test]
fn a_generic_choice_with_its_own_tag_over_an_untagged_choice() {
    assert_eq!(<Holder<Auth> as Tagged>::TAG, Tag::context(4).constructed());
    let cases: [(&[u8], Holder<Auth>); 3] = [
        (b"\xa4\x03\x01\x01\xff", Holder::Inner(Auth::Anonymous(true))),
        (b"\xa4\x07\x63\x05\x80\x03abc", Holder::Inner(Auth::Credential(Credential::Simple(b"abc")))),
        (b"\xa4\x05\xa1\x03\x02\x01\x02", Holder::Code(2)),
    ];
    for (input, want) in cases {
        assert_eq!(der_result(Holder::<Auth>::from_der(input)), Ok(want), "{input:02x?}");
        let (_, value) = Holder::<Auth>::from_ber(input).unwrap();
        assert_eq!(value.to_der_vec().unwrap(), input);
    }
}

// BER only: the runtime's BER decoding of Tagged types reaches it.
#[derive(tlvkit_derive::BerChoice, ToDerChoice, Debug, PartialEq)]
#[tag_explicit(PRIVATE 7)]
enum Value {
    Int(u32),
    #[tag_explicit(0)]
    Flag(bool),
}

#[test]
fn a_ber_choice_with_its_own_tag() {
    let cases: [(&[u8], Value); 2] = [
        (b"\xe7\x03\x02\x01\x07", Value::Int(7)),
        (b"\xe7\x05\xa0\x03\x01\x01\xff", Value::Flag(true)),
    ];
    for (input, want) in cases {
        assert_eq!(der_result(Value::from_ber(input)), Ok(want), "{input:02x?}");
        assert_eq!(Value::from_ber(input).unwrap().1.to_der_vec().unwrap(), input);
    }
    // Indefinite lengths outside and inside.
    let (_, v) = Value::from_ber(b"\xe7\x80\xa0\x80\x01\x01\x00\x00\x00\x00\x00").unwrap();
    assert_eq!(v, Value::Flag(false));
}

// The sequence keeps its default rules: its own from_der takes content
// after its last field, which its DER check refuses.
#[derive(DerSequence, Debug, PartialEq)]
struct Pair {
    flag: bool,
    n: u8,
}

#[derive(DerChoice, Debug, PartialEq)]
enum Lenient {
    #[tag_explicit(0)]
    Nested(Pair),
    Numbers(SetOf<u8>),
    Plain(Pair),
}

#[derive(DerChoice, Debug, PartialEq)]
#[der_strict]
enum Strict {
    #[tag_explicit(0)]
    Nested(Pair),
    Numbers(SetOf<u8>),
    Plain(Pair),
}

#[test]
fn strict_from_der_gives_the_verdict_of_the_der_check() {
    // (case, input, default DER check accepts, default from_der accepts,
    // strict verdict of both)
    let cases: [(&str, &[u8], bool, bool, bool); 9] = [
        ("valid, tagged", b"\xa0\x08\x30\x06\x01\x01\xff\x02\x01\x05", true, true, true),
        ("valid, untagged", b"\x30\x06\x01\x01\xff\x02\x01\x05", true, true, true),
        // The alternative's own header: the default check leaves it to
        // whoever read the element, from_der reads it as DER.
        ("long-form length of the alternative", b"\x30\x81\x06\x01\x01\xff\x02\x01\x05", true, false, false),
        ("long-form length inside the explicit tag", b"\xa0\x09\x30\x81\x06\x01\x01\xff\x02\x01\x05", false, false, false),
        ("element after the alternative inside the explicit tag", b"\xa0\x0a\x30\x06\x01\x01\xff\x02\x01\x05\x05\x00", false, false, false),
        ("unsorted SET OF", b"\x31\x06\x02\x01\x05\x02\x01\x03", false, false, false),
        ("BOOLEAN 01, not DER's ff", b"\x30\x06\x01\x01\x01\x02\x01\x05", false, false, false),
        ("non-minimal INTEGER", b"\x30\x07\x01\x01\xff\x02\x02\x00\x05", false, false, false),
        // Each type keeps its own rules: Pair is not strict, and a strict
        // choice does not make it so.
        ("stray octet after Pair's last field", b"\x30\x07\x01\x01\xff\x02\x01\x05\x30", true, true, true),
    ];
    for (name, input, check_ok, from_der_ok, strict_ok) in cases {
        let any = Any::from_ber(input).unwrap().1;
        let check = Lenient::check_constraints(&any);
        assert_eq!(check.is_ok(), check_ok, "{name}: default check {check:?}");
        let lenient = Lenient::from_der(input);
        assert_eq!(lenient.is_ok(), from_der_ok, "{name}: default from_der {lenient:?}");
        let strict_check = Strict::check_constraints(&any);
        let strict = der_result(Strict::from_der(input)).map(|_| ());
        assert_eq!(strict_check.is_ok(), strict_ok, "{name}: strict check {strict_check:?}");
        assert_eq!(strict, strict_check, "{name}: strict from_der and check agree");
    }
    // Both read the same value where both accept.
    let input = b"\xa0\x08\x30\x06\x01\x01\xff\x02\x01\x05";
    assert_eq!(Strict::from_der(input).unwrap().1, Strict::Nested(Pair { flag: true, n: 5 }));
    assert_eq!(Lenient::from_der(input).unwrap().1, Lenient::Nested(Pair { flag: true, n: 5 }));
}
