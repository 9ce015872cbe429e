//! `Any`'s DER encoders on BER that openssl wrote: a streamed CMS signature
//! (indefinite lengths, the signed content as a constructed OCTET STRING)
//! comes out as the DER that openssl itself re-encodes it to.

use tlvkit::{Any, ToDer};
use tlvderive_tests::openssl::Scratch;

#[test]
fn a_streamed_cms_signature_is_written_as_openssl_writes_its_der() {
    let dir = Scratch::new("any_der");
    dir.openssl(&[
        "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout", "@key.pem",
        "-out", "@cert.pem", "-subj", "/CN=any der", "-days", "1",
    ]);
    // Content long enough that openssl streams it in several segments.
    dir.write("data.bin", &(0..5000u32).map(|i| (i * 7 % 251) as u8).collect::<Vec<_>>());
    dir.openssl(&[
        "cms", "-sign", "-stream", "-binary", "-in", "@data.bin", "-signer", "@cert.pem", "-inkey", "@key.pem",
        "-outform", "DER", "-out", "@ber.der",
    ]);
    dir.openssl(&["cms", "-cmsout", "-in", "@ber.der", "-inform", "DER", "-outform", "DER", "-out", "@der.der"]);
    let (ber, der) = (dir.read("ber.der"), dir.read("der.der"));
    assert_ne!(ber, der, "openssl wrote DER where BER was meant");
    assert_eq!(&ber[..2], [0x30, 0x80], "not an indefinite length");

    let (rest, any) = Any::from_ber(&ber).unwrap();
    assert!(rest.is_empty());
    let ours = any.to_der_vec().unwrap();
    assert_eq!(any.to_der_len().unwrap(), ours.len());
    assert_eq!(ours, der);
    // DER goes through unchanged.
    let (_, any) = Any::from_ber(&der).unwrap();
    assert_eq!(any.to_der_vec().unwrap(), der);
}
