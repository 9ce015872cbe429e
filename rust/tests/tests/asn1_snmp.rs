//! SNMP through compiled modules: RFC 1155's SMI and RFC 1157's messages,
//! whose types carry their own APPLICATION and context tags, decode what
//! Debian's snmpd and snmptrap sent and encode it again byte for byte.

#[allow(dead_code)]
mod snmp {
    tlvkit_derive::asn1_module!(ber, "../../asn1/testdata/rfc1155.asn", "../../asn1/testdata/rfc1157.asn");
}

use snmp::rfc1155_smi::{ApplicationSyntax, ObjectSyntax, SimpleSyntax};
use snmp::rfc1157_snmp::{Message, PDUs};
use tlvkit::{FromBer, ToDer};

fn messages() -> Vec<(String, Vec<u8>)> {
    let path = format!("{}/data/protocols/snmp.txt", env!("CARGO_MANIFEST_DIR"));
    let text = std::fs::read_to_string(&path).unwrap_or_else(|e| panic!("{path}: {e}"));
    text.lines()
        .map(|line| {
            let (who, hex) = line.split_once(' ').expect("sender and hex");
            let bytes = (0..hex.len()).step_by(2).map(|i| u8::from_str_radix(&hex[i..i + 2], 16).unwrap()).collect();
            (who.to_owned(), bytes)
        })
        .collect()
}

#[test]
fn snmpd_messages_through_the_compiled_modules() {
    let all = messages();
    let mut kinds = Vec::new();
    for (who, bytes) in &all {
        let (rest, msg) = Message::from_ber(bytes).unwrap_or_else(|e| panic!("{who}: {e}"));
        assert!(rest.is_empty());
        assert_eq!(&msg.to_der_vec().unwrap(), bytes, "{who}");
        // `data` is ANY in the module: the PDUs are decoded from it.
        let pdu_bytes = msg.data.to_der_vec().unwrap();
        let (_, pdus) = PDUs::from_ber(&pdu_bytes).unwrap_or_else(|e| panic!("{who}: {e}"));
        assert_eq!(pdus.to_der_vec().unwrap(), pdu_bytes, "{who}");
        kinds.push(match &pdus {
            PDUs::GetRequest(_) => "get",
            PDUs::GetResponse(response) => {
                // The first response carries every application type.
                let values: Vec<&ObjectSyntax> =
                    response.0.variable_bindings.0.iter().map(|b| &b.value).collect();
                if values.len() == 5 {
                    assert!(matches!(values[0], ObjectSyntax::ApplicationWide(ApplicationSyntax::Ticks(_))));
                    assert!(matches!(values[1], ObjectSyntax::ApplicationWide(ApplicationSyntax::Counter(_))));
                    assert!(matches!(values[2], ObjectSyntax::ApplicationWide(ApplicationSyntax::Gauge(_))));
                    assert!(matches!(values[3], ObjectSyntax::ApplicationWide(ApplicationSyntax::Address(_))));
                    assert!(matches!(values[4], ObjectSyntax::Simple(SimpleSyntax::String(_))));
                }
                "response"
            }
            PDUs::Trap(_) => "trap",
            _ => "other",
        });
    }
    assert_eq!(kinds, ["get", "response", "get", "response", "trap"]);
}
