//! Real LDAP and SNMP messages, captured from Debian's slapd and snmpd
//! (`data/protocols/capture.sh`), through schemas written as RFC 4511 and
//! RFC 1157 define them: each decodes and encodes again byte for byte.

use tlvderive_tests::protocols::{
    ApplicationSyntax, AuthenticationChoice, BindRequest, Filter, LdapMessage, ObjectSyntax, Pdus, ProtocolOp,
    ResultCode, SimpleSyntax, SnmpMessage, Substring,
};
use tlvkit::{FromBer, ToDer};

/// The messages of one capture file: (sender, bytes).
fn messages(name: &str) -> Vec<(String, Vec<u8>)> {
    let path = format!("{}/data/protocols/{name}", env!("CARGO_MANIFEST_DIR"));
    let text = std::fs::read_to_string(&path).unwrap_or_else(|e| panic!("{path}: {e}"));
    text.lines()
        .map(|line| {
            let (who, hex) = line.split_once(' ').expect("sender and hex");
            let bytes = (0..hex.len())
                .step_by(2)
                .map(|i| u8::from_str_radix(&hex[i..i + 2], 16).expect("hex"))
                .collect();
            (who.to_owned(), bytes)
        })
        .collect()
}

#[test]
fn every_ldap_message_of_slapd_and_its_clients_round_trips() {
    let all = messages("ldap.txt");
    assert!(all.len() >= 15, "{} messages", all.len());
    for (who, bytes) in &all {
        let (rest, msg) = LdapMessage::from_ber(bytes).unwrap_or_else(|e| panic!("{who} {bytes:02x?}: {e}"));
        assert!(rest.is_empty(), "{who}: {} bytes left", rest.len());
        assert_eq!(&msg.to_der_vec().unwrap(), bytes, "{who}: {msg:?}");
    }
}

#[test]
fn ldap_messages_read_as_the_rfc_defines_them() {
    let all = messages("ldap.txt");
    let decoded: Vec<LdapMessage> = all.iter().map(|(_, b)| LdapMessage::from_ber(b).unwrap().1).collect();

    // RFC 4511's anonymous simple bind, as ldapsearch sends it.
    assert_eq!(all[0].1, [0x30, 0x0c, 0x02, 0x01, 0x01, 0x60, 0x07, 0x02, 0x01, 0x03, 0x04, 0x00, 0x80, 0x00]);
    assert_eq!(
        decoded[0].protocol_op,
        ProtocolOp::BindRequest(BindRequest { version: 3, name: b"", authentication: AuthenticationChoice::Simple(b"") })
    );

    // (&(objectClass=inetOrgPerson)(|(cn=alice)(mail=*@example.org))(!(sn=Smith)))
    let ProtocolOp::SearchRequest(search) = &decoded[1].protocol_op else { panic!("{:?}", decoded[1]) };
    let Filter::And(and) = &search.filter else { panic!("{:?}", search.filter) };
    let parts: Vec<&Filter> = and.iter().collect();
    assert_eq!(parts.len(), 3);
    assert!(matches!(parts[0], Filter::EqualityMatch(ava) if ava.attribute_desc == b"objectClass"));
    let Filter::Or(or) = parts[1] else { panic!("{:?}", parts[1]) };
    let alternatives: Vec<&Filter> = or.iter().collect();
    assert!(matches!(alternatives[1], Filter::Substrings(s)
        if s.substrings == [Substring::Final(b"@example.org")]));
    let Filter::Not(not) = parts[2] else { panic!("{:?}", parts[2]) };
    assert!(matches!(&**not, Filter::EqualityMatch(ava) if ava.assertion_value == b"Smith"));
    assert_eq!(search.attributes, [&b"cn"[..], b"mail"]);

    // Result codes: listed ones as variants, the rest (49 invalidCredentials)
    // kept as numbers instead of failing the message.
    let codes: Vec<ResultCode> = decoded
        .iter()
        .filter_map(|m| match &m.protocol_op {
            ProtocolOp::BindResponse(r) => Some(r.result_code),
            ProtocolOp::SearchResDone(done) => Some(done.0.result_code),
            _ => None,
        })
        .collect();
    assert!(codes.contains(&ResultCode::Success));
    assert!(codes.contains(&ResultCode::Other(49)), "{codes:?}");
    assert!(codes.contains(&ResultCode::NoSuchObject), "{codes:?}");
}

#[test]
fn snmp_get_response_carries_the_application_types() {
    let all = messages("snmp.txt");
    for (who, bytes) in &all {
        let (rest, msg) = SnmpMessage::from_ber(bytes).unwrap_or_else(|e| panic!("{who} {bytes:02x?}: {e}"));
        assert!(rest.is_empty());
        assert_eq!(&msg.to_der_vec().unwrap(), bytes, "{who}: {msg:?}");
    }
    let (_, response) = SnmpMessage::from_ber(&all[1].1).unwrap();
    let Pdus::GetResponse(pdu) = &response.data else { panic!("{response:?}") };
    let values: Vec<&ObjectSyntax> = pdu.variable_bindings.iter().map(|b| &b.value).collect();
    assert!(matches!(values[0], ObjectSyntax::ApplicationWide(ApplicationSyntax::Ticks(_))));
    assert!(matches!(values[1], ObjectSyntax::ApplicationWide(ApplicationSyntax::Counter(_))));
    assert!(matches!(values[2], ObjectSyntax::ApplicationWide(ApplicationSyntax::Gauge(g)) if g.0 == 10_000_000));
    assert!(matches!(values[3], ObjectSyntax::ApplicationWide(ApplicationSyntax::Address(a)) if a.0 == [127, 0, 0, 1]));
    assert!(matches!(values[4], ObjectSyntax::Simple(SimpleSyntax::String(b"lab"))));
    // The unknown name: noSuchName (2) at index 1.
    let (_, refused) = SnmpMessage::from_ber(&all[3].1).unwrap();
    let Pdus::GetResponse(pdu) = &refused.data else { panic!("{refused:?}") };
    assert_eq!((pdu.error_status, pdu.error_index), (2, 1));
    // snmptrap's enterpriseSpecific (6) trap 17 from 127.0.0.1.
    let (_, trap) = SnmpMessage::from_ber(&all[4].1).unwrap();
    let Pdus::Trap(trap) = &trap.data else { panic!("{trap:?}") };
    assert_eq!((trap.agent_addr.0, trap.generic_trap, trap.specific_trap), (&[127, 0, 0, 1][..], 6, 17));
}
