// A field whose type has no owned copy: one error, under the field's type.
use tlvkit_derive::ToStatic;

#[derive(ToStatic)]
pub struct Reading<'a> {
    pub label: std::borrow::Cow<'a, str>,
    pub value: f64,
    pub from: std::net::Ipv4Addr,
}

fn main() {}
