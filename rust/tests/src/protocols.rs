//! LDAP (RFC 4511) and SNMP (RFC 1157) schemas as users write them: the
//! protocols' own types carry their APPLICATION tags, LDAP's Filter
//! contains itself, and resultCode is an open enumeration.

use tlvkit::{Oid, SetOf};
use tlvkit_derive::{BerAlias, BerChoice, BerSequence, Enumerated, ToDerAlias, ToDerChoice, ToDerSequence};

// ---- LDAP, RFC 4511 (IMPLICIT TAGS) ----

/// LDAPMessage ::= SEQUENCE { messageID MessageID, protocolOp CHOICE {...}, controls [0] Controls OPTIONAL }
#[derive(Debug, PartialEq, BerSequence, ToDerSequence)]
pub struct LdapMessage<'a> {
    pub message_id: u32,
    pub protocol_op: ProtocolOp<'a>,
    #[optional]
    #[tag_implicit(0)]
    pub controls: Option<Vec<Control<'a>>>,
}

#[derive(Debug, PartialEq, BerChoice, ToDerChoice)]
pub enum ProtocolOp<'a> {
    BindRequest(BindRequest<'a>),
    BindResponse(BindResponse<'a>),
    UnbindRequest(UnbindRequest),
    SearchRequest(SearchRequest<'a>),
    SearchResEntry(SearchResultEntry<'a>),
    SearchResDone(SearchResultDone<'a>),
}

/// Control ::= SEQUENCE { controlType LDAPOID, criticality BOOLEAN DEFAULT FALSE, controlValue OCTET STRING OPTIONAL }
#[derive(Debug, PartialEq, BerSequence, ToDerSequence)]
pub struct Control<'a> {
    pub control_type: &'a [u8],
    #[default(false)]
    pub criticality: bool,
    #[optional]
    pub control_value: Option<&'a [u8]>,
}

/// BindRequest ::= [APPLICATION 0] SEQUENCE { version INTEGER (1..127), name LDAPDN, authentication AuthenticationChoice }
#[derive(Debug, PartialEq, BerSequence, ToDerSequence)]
#[tag_implicit(APPLICATION 0)]
pub struct BindRequest<'a> {
    pub version: u32,
    pub name: &'a [u8],
    pub authentication: AuthenticationChoice<'a>,
}

/// AuthenticationChoice ::= CHOICE { simple [0] OCTET STRING, sasl [3] SaslCredentials, ... }
#[derive(Debug, PartialEq, BerChoice, ToDerChoice)]
pub enum AuthenticationChoice<'a> {
    #[tag_implicit(0)]
    Simple(&'a [u8]),
    #[tag_implicit(3)]
    Sasl(SaslCredentials<'a>),
}

/// SaslCredentials ::= SEQUENCE { mechanism LDAPString, credentials OCTET STRING OPTIONAL }
#[derive(Debug, PartialEq, BerSequence, ToDerSequence)]
pub struct SaslCredentials<'a> {
    pub mechanism: &'a [u8],
    #[optional]
    pub credentials: Option<&'a [u8]>,
}

/// BindResponse ::= [APPLICATION 1] SEQUENCE { COMPONENTS OF LDAPResult, serverSaslCreds [7] OCTET STRING OPTIONAL }
#[derive(Debug, PartialEq, BerSequence, ToDerSequence)]
#[tag_implicit(APPLICATION 1)]
pub struct BindResponse<'a> {
    pub result_code: ResultCode,
    pub matched_dn: &'a [u8],
    pub diagnostic_message: &'a [u8],
    #[optional]
    #[tag_implicit(3)]
    pub referral: Option<Vec<&'a [u8]>>,
    #[optional]
    #[tag_implicit(7)]
    pub server_sasl_creds: Option<&'a [u8]>,
}

/// UnbindRequest ::= [APPLICATION 2] NULL
#[derive(Debug, PartialEq, BerAlias, ToDerAlias)]
#[tag_implicit(APPLICATION 2)]
pub struct UnbindRequest(pub ());

/// LDAPResult ::= SEQUENCE { resultCode ENUMERATED {...}, matchedDN LDAPDN, diagnosticMessage LDAPString, referral [3] Referral OPTIONAL }
#[derive(Debug, PartialEq, BerSequence, ToDerSequence)]
pub struct LdapResult<'a> {
    pub result_code: ResultCode,
    pub matched_dn: &'a [u8],
    pub diagnostic_message: &'a [u8],
    #[optional]
    #[tag_implicit(3)]
    pub referral: Option<Vec<&'a [u8]>>,
}

/// SearchResultDone ::= [APPLICATION 5] LDAPResult
#[derive(Debug, PartialEq, BerAlias, ToDerAlias)]
#[tag_implicit(APPLICATION 5)]
pub struct SearchResultDone<'a>(pub LdapResult<'a>);

/// resultCode ENUMERATED { success (0), ..., ... }: extensible, so codes a
/// newer server sends land in `Other`. Only some codes are listed here, as
/// a client that knows a few of them would.
#[derive(Debug, Clone, Copy, PartialEq, Eq, Enumerated)]
#[repr(u32)]
pub enum ResultCode {
    Success = 0,
    OperationsError = 1,
    ProtocolError = 2,
    NoSuchObject = 32,
    Other(u32),
}

/// SearchRequest ::= [APPLICATION 3] SEQUENCE { baseObject LDAPDN, scope ENUMERATED, derefAliases ENUMERATED,
/// sizeLimit INTEGER, timeLimit INTEGER, typesOnly BOOLEAN, filter Filter, attributes AttributeSelection }
#[derive(Debug, PartialEq, BerSequence, ToDerSequence)]
#[tag_implicit(APPLICATION 3)]
pub struct SearchRequest<'a> {
    pub base_object: &'a [u8],
    pub scope: Scope,
    pub deref_aliases: DerefAliases,
    pub size_limit: u32,
    pub time_limit: u32,
    pub types_only: bool,
    pub filter: Filter<'a>,
    pub attributes: Vec<&'a [u8]>,
}

#[derive(Debug, Clone, Copy, PartialEq, Eq, Enumerated)]
pub enum Scope {
    BaseObject = 0,
    SingleLevel = 1,
    WholeSubtree = 2,
}

#[derive(Debug, Clone, Copy, PartialEq, Eq, Enumerated)]
pub enum DerefAliases {
    NeverDerefAliases = 0,
    DerefInSearching = 1,
    DerefFindingBaseObj = 2,
    DerefAlways = 3,
}

/// Filter ::= CHOICE { and [0] SET SIZE (1..MAX) OF filter Filter, or [1] SET SIZE (1..MAX) OF filter Filter,
/// not [2] Filter, equalityMatch [3] AttributeValueAssertion, substrings [4] SubstringFilter,
/// greaterOrEqual [5] AttributeValueAssertion, lessOrEqual [6] AttributeValueAssertion,
/// present [7] AttributeDescription, approxMatch [8] AttributeValueAssertion, ... }
///
/// `not` is EXPLICIT although the module's default is IMPLICIT: Filter is
/// a CHOICE. LDAP is BER, and clients send a SET OF in their own order;
/// a `Vec` keeps that order where a `SetOf` would write DER's.
#[derive(Debug, PartialEq, BerChoice, ToDerChoice)]
pub enum Filter<'a> {
    #[tag_implicit(0)]
    And(Vec<Filter<'a>>),
    #[tag_implicit(1)]
    Or(Vec<Filter<'a>>),
    #[tag_explicit(2)]
    Not(Box<Filter<'a>>),
    #[tag_implicit(3)]
    EqualityMatch(AttributeValueAssertion<'a>),
    #[tag_implicit(4)]
    Substrings(SubstringFilter<'a>),
    #[tag_implicit(5)]
    GreaterOrEqual(AttributeValueAssertion<'a>),
    #[tag_implicit(6)]
    LessOrEqual(AttributeValueAssertion<'a>),
    #[tag_implicit(7)]
    Present(&'a [u8]),
    #[tag_implicit(8)]
    ApproxMatch(AttributeValueAssertion<'a>),
}

/// AttributeValueAssertion ::= SEQUENCE { attributeDesc AttributeDescription, assertionValue AssertionValue }
#[derive(Debug, PartialEq, BerSequence, ToDerSequence)]
pub struct AttributeValueAssertion<'a> {
    pub attribute_desc: &'a [u8],
    pub assertion_value: &'a [u8],
}

/// SubstringFilter ::= SEQUENCE { type AttributeDescription, substrings SEQUENCE SIZE (1..MAX) OF substring CHOICE {...} }
#[derive(Debug, PartialEq, BerSequence, ToDerSequence)]
pub struct SubstringFilter<'a> {
    pub r#type: &'a [u8],
    pub substrings: Vec<Substring<'a>>,
}

#[derive(Debug, PartialEq, BerChoice, ToDerChoice)]
pub enum Substring<'a> {
    #[tag_implicit(0)]
    Initial(&'a [u8]),
    #[tag_implicit(1)]
    Any(&'a [u8]),
    #[tag_implicit(2)]
    Final(&'a [u8]),
}

/// SearchResultEntry ::= [APPLICATION 4] SEQUENCE { objectName LDAPDN, attributes PartialAttributeList }
#[derive(Debug, PartialEq, BerSequence, ToDerSequence)]
#[tag_implicit(APPLICATION 4)]
pub struct SearchResultEntry<'a> {
    pub object_name: &'a [u8],
    pub attributes: Vec<PartialAttribute<'a>>,
}

/// PartialAttribute ::= SEQUENCE { type AttributeDescription, vals SET OF value AttributeValue }
#[derive(Debug, PartialEq, BerSequence, ToDerSequence)]
pub struct PartialAttribute<'a> {
    pub r#type: &'a [u8],
    pub vals: SetOf<&'a [u8]>,
}

// ---- SNMP, RFC 1155 and RFC 1157 ----

/// Message ::= SEQUENCE { version INTEGER { version-1(0) }, community OCTET STRING, data ANY }
/// (the ANY holds PDUs).
#[derive(Debug, PartialEq, BerSequence, ToDerSequence)]
pub struct SnmpMessage<'a> {
    pub version: u32,
    pub community: &'a [u8],
    pub data: Pdus<'a>,
}

/// PDUs ::= CHOICE { get-request GetRequest-PDU, get-next-request GetNextRequest-PDU,
/// get-response GetResponse-PDU, set-request SetRequest-PDU, trap Trap-PDU }
#[derive(Debug, PartialEq, BerChoice, ToDerChoice)]
pub enum Pdus<'a> {
    #[tag_implicit(0)]
    GetRequest(Pdu<'a>),
    #[tag_implicit(1)]
    GetNextRequest(Pdu<'a>),
    #[tag_implicit(2)]
    GetResponse(Pdu<'a>),
    #[tag_implicit(3)]
    SetRequest(Pdu<'a>),
    #[tag_implicit(4)]
    Trap(TrapPdu<'a>),
}

/// Trap-PDU ::= [4] IMPLICIT SEQUENCE { enterprise OBJECT IDENTIFIER, agent-addr NetworkAddress,
/// generic-trap INTEGER {...}, specific-trap INTEGER, time-stamp TimeTicks, variable-bindings VarBindList }
#[derive(Debug, PartialEq, BerSequence, ToDerSequence)]
pub struct TrapPdu<'a> {
    pub enterprise: Oid<'a>,
    pub agent_addr: IpAddress<'a>,
    pub generic_trap: u32,
    pub specific_trap: u32,
    pub time_stamp: TimeTicks,
    pub variable_bindings: Vec<VarBind<'a>>,
}

/// PDU ::= SEQUENCE { request-id INTEGER, error-status INTEGER {...}, error-index INTEGER, variable-bindings VarBindList }
#[derive(Debug, PartialEq, BerSequence, ToDerSequence)]
pub struct Pdu<'a> {
    pub request_id: i32,
    pub error_status: u32,
    pub error_index: u32,
    pub variable_bindings: Vec<VarBind<'a>>,
}

/// VarBind ::= SEQUENCE { name ObjectName, value ObjectSyntax }
#[derive(Debug, PartialEq, BerSequence, ToDerSequence)]
pub struct VarBind<'a> {
    pub name: Oid<'a>,
    pub value: ObjectSyntax<'a>,
}

/// ObjectSyntax ::= CHOICE { simple SimpleSyntax, application-wide ApplicationSyntax }
#[derive(Debug, PartialEq, BerChoice, ToDerChoice)]
pub enum ObjectSyntax<'a> {
    Simple(SimpleSyntax<'a>),
    ApplicationWide(ApplicationSyntax<'a>),
}

/// SimpleSyntax ::= CHOICE { number INTEGER, string OCTET STRING, object OBJECT IDENTIFIER, empty NULL }
#[derive(Debug, PartialEq, BerChoice, ToDerChoice)]
pub enum SimpleSyntax<'a> {
    Number(i64),
    String(&'a [u8]),
    Object(Oid<'a>),
    Empty(()),
}

/// ApplicationSyntax ::= CHOICE { address NetworkAddress, counter Counter, gauge Gauge, ticks TimeTicks, arbitrary Opaque }
/// (NetworkAddress ::= CHOICE { internet IpAddress }, written here as its one alternative)
#[derive(Debug, PartialEq, BerChoice, ToDerChoice)]
pub enum ApplicationSyntax<'a> {
    Address(IpAddress<'a>),
    Counter(Counter),
    Gauge(Gauge),
    Ticks(TimeTicks),
    Arbitrary(Opaque<'a>),
}

/// IpAddress ::= [APPLICATION 0] IMPLICIT OCTET STRING (SIZE (4))
#[derive(Debug, PartialEq, BerAlias, ToDerAlias)]
#[tag_implicit(APPLICATION 0)]
pub struct IpAddress<'a>(pub &'a [u8]);

/// Counter ::= [APPLICATION 1] IMPLICIT INTEGER (0..4294967295)
#[derive(Debug, PartialEq, BerAlias, ToDerAlias)]
#[tag_implicit(APPLICATION 1)]
pub struct Counter(pub u32);

/// Gauge ::= [APPLICATION 2] IMPLICIT INTEGER (0..4294967295)
#[derive(Debug, PartialEq, BerAlias, ToDerAlias)]
#[tag_implicit(APPLICATION 2)]
pub struct Gauge(pub u32);

/// TimeTicks ::= [APPLICATION 3] IMPLICIT INTEGER (0..4294967295)
#[derive(Debug, PartialEq, BerAlias, ToDerAlias)]
#[tag_implicit(APPLICATION 3)]
pub struct TimeTicks(pub u32);

/// Opaque ::= [APPLICATION 4] IMPLICIT OCTET STRING
#[derive(Debug, PartialEq, BerAlias, ToDerAlias)]
#[tag_implicit(APPLICATION 4)]
pub struct Opaque<'a>(pub &'a [u8]);

