use tlvkit::{Result, SerializeResult, ToDer};
use tlvkit_derive::ToDerSequence;

// Encodable, but not comparable.
struct Opaque(u8);

impl ToDer for Opaque {
    fn to_der_len(&self) -> Result<usize> {
        Ok(3)
    }
    fn write_der_header(&self, writer: &mut dyn std::io::Write) -> SerializeResult<usize> {
        writer.write_all(&[0x02, 0x01])?;
        Ok(2)
    }
    fn write_der_content(&self, writer: &mut dyn std::io::Write) -> SerializeResult<usize> {
        writer.write_all(&[self.0])?;
        Ok(1)
    }
}

const ZERO: Opaque = Opaque(0);

// The encoder leaves out a value equal to its default, so it compares.
#[derive(ToDerSequence)]
struct Defaulted {
    #[default(ZERO)]
    value: Opaque,
}

fn main() {}
