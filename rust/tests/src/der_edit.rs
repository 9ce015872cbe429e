//! Surgery on DER for the tests: re-encode one element of a tree in a way
//! that BER allows and DER does not, fixing the lengths of every element
//! around it.

use tlvkit::Any;

fn identifier_len(bytes: &[u8]) -> usize {
    if bytes[0] & 0x1f != 0x1f {
        return 1;
    }
    1 + bytes[1..].iter().position(|b| b & 0x80 == 0).expect("identifier ends") + 1
}

/// Definite length octets in their shortest form.
pub fn length_octets(n: usize) -> Vec<u8> {
    if n < 0x80 {
        return vec![n as u8];
    }
    let bytes: Vec<u8> = n.to_be_bytes().into_iter().skip_while(|&b| b == 0).collect();
    let mut out = vec![0x80 | bytes.len() as u8];
    out.extend(bytes);
    out
}

/// The elements of a constructed element's content, as byte ranges.
pub fn children(content: &[u8]) -> Vec<&[u8]> {
    let mut out = Vec::new();
    let mut rest = content;
    while !rest.is_empty() {
        let (after, _) = Any::from_ber(rest).expect("child element");
        out.push(&rest[..rest.len() - after.len()]);
        rest = after;
    }
    out
}

/// `element` with the element at `path` (child indices, from the element's
/// own content down) replaced by `f` of its bytes. The identifiers stay;
/// the lengths of the enclosing elements are recomputed in shortest form.
pub fn rewrite(element: &[u8], path: &[usize], f: &dyn Fn(&[u8]) -> Vec<u8>) -> Vec<u8> {
    let Some((&first, deeper)) = path.split_first() else {
        return f(element);
    };
    let (_, any) = Any::from_ber(element).expect("element");
    let kids = children(any.data);
    assert!(first < kids.len(), "path index {first} of {} children", kids.len());
    let content: Vec<u8> = kids
        .iter()
        .enumerate()
        .flat_map(|(k, kid)| if k == first { rewrite(kid, deeper, f) } else { kid.to_vec() })
        .collect();
    let mut out = element[..identifier_len(element)].to_vec();
    out.extend(length_octets(content.len()));
    out.extend(content);
    out
}

/// The same element with its length in long form, one octet longer than
/// needed.
pub fn long_form_length(element: &[u8]) -> Vec<u8> {
    let (_, any) = Any::from_ber(element).unwrap();
    let n = any.data.len();
    let mut out = element[..identifier_len(element)].to_vec();
    out.push(0x82);
    out.extend([(n >> 8) as u8, n as u8]);
    out.extend(any.data);
    out
}

/// The same constructed element with an indefinite length.
pub fn indefinite_length(element: &[u8]) -> Vec<u8> {
    let (_, any) = Any::from_ber(element).unwrap();
    let mut out = element[..identifier_len(element)].to_vec();
    out.push(0x80);
    out.extend(any.data);
    out.extend([0, 0]);
    out
}

/// The same constructed element with its children in reverse order.
pub fn reversed_children(element: &[u8]) -> Vec<u8> {
    let (_, any) = Any::from_ber(element).unwrap();
    let content: Vec<u8> = children(any.data).into_iter().rev().flatten().copied().collect();
    let mut out = element[..identifier_len(element)].to_vec();
    out.extend(length_octets(content.len()));
    out.extend(content);
    out
}

/// A BOOLEAN TRUE written `01` instead of `ff`.
pub fn true_as_one(element: &[u8]) -> Vec<u8> {
    assert_eq!(element, [0x01, 0x01, 0xff], "a DER TRUE");
    vec![0x01, 0x01, 0x01]
}
