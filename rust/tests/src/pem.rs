//! Just enough PEM to read a certificate bundle: the blocks between
//! "-----BEGIN CERTIFICATE-----" and "-----END CERTIFICATE-----", base64
//! decoded.

/// Where the system keeps its bundle of trusted certificates.
pub const CA_BUNDLE: &str = "/etc/ssl/certs/ca-certificates.crt";

#[derive(Debug, PartialEq, Eq)]
pub enum Base64Error {
    InvalidByte {
        at: usize,
        byte: u8,
    },
    /// Padding in the middle, too much of it, or a count of symbols no
    /// encoding produces.
    BadLength,
}

fn sextet(c: u8) -> Option<u8> {
    match c {
        b'A'..=b'Z' => Some(c - b'A'),
        b'a'..=b'z' => Some(c - b'a' + 26),
        b'0'..=b'9' => Some(c - b'0' + 52),
        b'+' => Some(62),
        b'/' => Some(63),
        _ => None,
    }
}

/// Standard base64 with optional `=` padding; ASCII whitespace is skipped.
pub fn base64_decode(text: &str) -> Result<Vec<u8>, Base64Error> {
    let mut out = Vec::with_capacity(text.len() / 4 * 3);
    let mut acc: u32 = 0;
    let mut n = 0usize; // symbols in the current group of four
    let mut padding = 0usize;
    for (at, &c) in text.as_bytes().iter().enumerate() {
        if c.is_ascii_whitespace() {
            continue;
        }
        if c == b'=' {
            padding += 1;
            if n + padding > 4 || n < 2 {
                return Err(Base64Error::BadLength);
            }
            continue;
        }
        if padding > 0 {
            return Err(Base64Error::BadLength);
        }
        let v = sextet(c).ok_or(Base64Error::InvalidByte { at, byte: c })?;
        acc = (acc << 6) | u32::from(v);
        n += 1;
        if n == 4 {
            out.extend_from_slice(&[(acc >> 16) as u8, (acc >> 8) as u8, acc as u8]);
            acc = 0;
            n = 0;
        }
    }
    match n {
        0 if padding == 0 => {}
        2 if padding == 0 || padding == 2 => out.push((acc >> 4) as u8),
        3 if padding <= 1 => out.extend_from_slice(&[(acc >> 10) as u8, (acc >> 2) as u8]),
        _ => return Err(Base64Error::BadLength),
    }
    Ok(out)
}

/// The DER of every CERTIFICATE block, in file order.
pub fn certificates(pem: &str) -> Result<Vec<Vec<u8>>, Base64Error> {
    const BEGIN: &str = "-----BEGIN CERTIFICATE-----";
    const END: &str = "-----END CERTIFICATE-----";
    let mut out = Vec::new();
    let mut rest = pem;
    while let Some(start) = rest.find(BEGIN) {
        let body = &rest[start + BEGIN.len()..];
        let Some(end) = body.find(END) else { break };
        out.push(base64_decode(&body[..end])?);
        rest = &body[end + END.len()..];
    }
    Ok(out)
}

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn base64_cases() {
        let ok: &[(&str, &[u8])] = &[
            ("", b""),
            ("Zg==", b"f"),
            ("Zm8=", b"fo"),
            ("Zm9v", b"foo"),
            ("Zm9vYg", b"foob"),
            ("Zm9v\nYmFy\r\n", b"foobar"),
            ("+/8=", &[0xfb, 0xff]),
        ];
        for (text, want) in ok {
            assert_eq!(base64_decode(text).as_deref(), Ok(*want), "{text:?}");
        }
        let bad: &[(&str, Base64Error)] = &[
            ("Zm9v!", Base64Error::InvalidByte { at: 4, byte: b'!' }),
            ("Z", Base64Error::BadLength),
            ("Zg=", Base64Error::BadLength),
            ("Zg===", Base64Error::BadLength),
            ("Zg==Zg==", Base64Error::BadLength),
            ("=AAA", Base64Error::BadLength),
        ];
        for (text, want) in bad {
            assert_eq!(base64_decode(text).as_ref(), Err(want), "{text:?}");
        }
    }

    #[test]
    fn pem_blocks_in_order() {
        let pem = "junk\n-----BEGIN CERTIFICATE-----\nAAEC\n-----END CERTIFICATE-----\n\
                   -----BEGIN CERTIFICATE-----\r\nAw==\r\n-----END CERTIFICATE-----\n\
                   -----BEGIN CERTIFICATE-----\nunterminated";
        assert_eq!(certificates(pem), Ok(vec![vec![0, 1, 2], vec![3]]));
    }
}
