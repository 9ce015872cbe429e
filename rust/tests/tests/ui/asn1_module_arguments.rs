// asn1_module! errors sit on the offending argument.
tlvkit_derive::asn1_module!("no/such/module.asn");

tlvkit_derive::asn1_module!(ber "x.asn");

tlvkit_derive::asn1_module!(42);

tlvkit_derive::asn1_module!();

fn main() {}
