// An explicitly tagged field of a type parameter: the tag is the field's
// own, so `T` needs no tag of its own (a CHOICE fits), only the decoders
// the item states; a type without them is refused where it is used, not
// with a message about IMPLICIT tags.
use tlvkit::{FromBer, FromDer};
use tlvkit_derive::{DerChoice, DerSequence};

#[derive(DerChoice)]
pub enum Count {
    Small(u8),
    Flag(bool),
}

#[derive(DerSequence)]
pub struct Holder<T>
where
    T: for<'b> FromBer<'b>,
{
    #[tag_explicit(0)]
    pub value: T,
}

fn main() {
    let der = [0x30, 0x05, 0xa0, 0x03, 0x02, 0x01, 0x07];
    let _ = Holder::<Count>::from_der(&der);
    let _ = Holder::<f64>::from_der(&der);
}
