/* The engine's C ABI: what the Rust proc-macro crate (or any other host)
 * calls to run one derive.
 *
 * Tokens cross as flat records, exactly the engine's own token model:
 * groups are an OPEN and a CLOSE record, delimiter NONE included (rustc
 * sends invisible groups around macro_rules! fragments); punctuation is one
 * character per record with JOINT/ALONE spacing; a lifetime is one record
 * holding its name without the quote. Texts are byte ranges of one UTF-8
 * buffer.
 *
 * Spans are opaque 32-bit ids chosen by the caller. 0 means the call site
 * and must not be used for input tokens; neither may TLVD_SPAN_MIXED_SITE,
 * which output records carry for identifiers the generated code introduces
 * for itself (locals, parameters): the host gives them the call site with
 * mixed-site hygiene, so that names from the input never resolve to them.
 * Every output record carries an id that some input record carried, 0, or
 * TLVD_SPAN_MIXED_SITE.
 *
 * Input records are checked before anything runs: fields a kind does not
 * use (text on punctuation and groups, punct and partner on others, and
 * `reserved` everywhere) must be 0; texts must be valid UTF-8 inside the
 * text buffer; groups must nest. At most 2^26 records and 2^30 bytes of
 * text are accepted.
 *
 * Ownership: the caller owns the input; tlvd_expand allocates the output,
 * which the caller must release with tlvd_output_free (also after errors).
 *
 * Failure: no C++ exception crosses this boundary. Every function is
 * noexcept; malformed input, allocation failure and internal faults become
 * a TLVD_ERROR result with a message.
 *
 * Runs (since version 3): a host that rebuilds tokens by parsing text may
 * take the output's call-site tokens from `runs_text` instead of building
 * them one by one. A run is a stretch of consecutive output records the
 * host need not build itself: records with span 0, and whole groups whose
 * records (both delimiters included) all have span 0 and whose delimiter
 * is not NONE. A run never holds a record with another span, half of a
 * group, or a JOINT punct without the record after it (so no run ends in
 * one, and no spacing is lost at its edges); within these rules runs are
 * as long as they can be. `runs` holds 3 * run_count numbers, for each
 * run in increasing order and not overlapping: its first record, its end
 * (one past the last), and how it is written in `runs_text` (since version
 * 5): 0 for a run written in parentheses, so that it parses to one group
 * whose content is the run's tokens, or else the number of token trees
 * the run, written bare, parses to at its top level (a whole group is one
 * tree, a lifetime two: its quote and its name, a literal whose text
 * starts with '-' two). Short runs go bare, long ones in parentheses: a
 * host then hands a long run on as one stream and the few trees of a
 * short one with the trees around it. The records between runs are the
 * host's to build. `runs_text` is every run's text in order, so one parse
 * yields the runs one after the other, with the records' spacing (a JOINT
 * punct is followed by the next character, anything else by a space; a
 * '/' always by a space; and no run ends in a JOINT punct, so no run glues
 * to the next).
 *
 * Versioning: a host checks tlvd_abi_version() == TLVD_ABI_VERSION before
 * the first call and passes TLVD_ABI_VERSION in tlvd_input.abi_version;
 * any change to these records or their meaning bumps the version.
 */
#ifndef TLVDERIVE_ENGINE_ABI_H
#define TLVDERIVE_ENGINE_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#define TLVD_NOEXCEPT noexcept
#else
#define TLVD_NOEXCEPT
#endif

#define TLVD_ABI_VERSION 5u

/* tlvd_token.span of output identifiers with mixed-site hygiene */
#define TLVD_SPAN_MIXED_SITE 0xFFFFFFFFu

/* tlvd_token.kind */
#define TLVD_IDENT 0u
#define TLVD_PUNCT 1u
#define TLVD_LITERAL 2u
#define TLVD_LIFETIME 3u
#define TLVD_OPEN 4u
#define TLVD_CLOSE 5u

/* tlvd_token.sub for OPEN and CLOSE */
#define TLVD_PAREN 0u
#define TLVD_BRACKET 1u
#define TLVD_BRACE 2u
#define TLVD_NONE 3u
/* tlvd_token.sub for PUNCT */
#define TLVD_ALONE 0u
#define TLVD_JOINT 1u
/* tlvd_token.sub for IDENT: 1 for a raw identifier (r#name), else 0 */
/* tlvd_token.sub for LITERAL: informational kind, 0..9 in the order
 * integer, float, char, byte, str, raw str, byte str, raw byte str, c str,
 * raw c str. The engine re-derives what it needs from the text. */

typedef struct tlvd_token {
  uint8_t kind;
  uint8_t sub;
  uint8_t punct; /* PUNCT: the ASCII character */
  uint8_t reserved;
  uint32_t text_offset; /* IDENT, LITERAL, LIFETIME: bytes in text buffer */
  uint32_t text_len;
  uint32_t span;
  /* OPEN: index of its CLOSE; CLOSE: index of its OPEN. Input partners
   * are checked; output partners are always right. */
  uint32_t partner;
} tlvd_token;

typedef struct tlvd_input {
  uint32_t abi_version;
  const char* derive_name; /* e.g. "DerSequence"; not NUL-terminated */
  size_t derive_name_len;
  const tlvd_token* tokens;
  size_t token_count;
  const char* text;
  size_t text_len;
  uint32_t flags; /* TLVD_FLAG_*; other bits are refused (since version 4) */
} tlvd_input;

/* tlvd_input.flags */
#define TLVD_FLAG_ERROR_PATHS 1u /* decoders name the field an error leaves */

/* tlvd_output.status */
#define TLVD_TOKENS 0u /* tokens hold the expansion (maybe compile errors) */
#define TLVD_ABORT 1u  /* message holds the abort message; no tokens */
#define TLVD_ERROR 2u  /* bad input, unknown derive, or internal failure */

typedef struct tlvd_output {
  uint32_t status;
  tlvd_token* tokens;
  size_t token_count;
  char* text; /* the output records' text buffer */
  size_t text_len;
  char* message; /* ABORT and ERROR: UTF-8, not NUL-terminated */
  size_t message_len;
  /* With debug_derive on the item: what the debug print writes to standard
   * error (its prefix, the text of the returned tokens, and a newline).
   * The host prints it; empty otherwise. */
  char* debug_text;
  size_t debug_text_len;
  /* TOKENS: the runs of call-site records and their text, see above;
   * null and 0 otherwise, and when the output has no run. */
  uint32_t* runs;
  size_t run_count;
  char* runs_text;
  size_t runs_text_len;
} tlvd_output;

uint32_t tlvd_abi_version(void) TLVD_NOEXCEPT;

/* Runs the derive named in `input` on its tokens. Always fills `output`
 * (when `output` is not null) and returns its status. */
uint32_t tlvd_expand(const tlvd_input* input, tlvd_output* output) TLVD_NOEXCEPT;

/* Releases what tlvd_expand allocated; leaves `output` zeroed. Null-safe. */
void tlvd_output_free(tlvd_output* output) TLVD_NOEXCEPT;

/* The ASN.1 module compiler: module files in, Rust source text out (what
 * `tlvderive asn1` prints and asn1_module! expands to). Names are for
 * messages; texts need not be NUL-terminated; each at most 2^30 bytes. */
typedef struct tlvd_asn1_file {
  const char* name;
  size_t name_len;
  const char* text;
  size_t text_len;
} tlvd_asn1_file;

/* tlvd_asn1_compile flags */
#define TLVD_ASN1_BER 1u /* BER decoders instead of the DER ones */

/* tlvd_asn1_output.status: TLVD_TOKENS when `text` holds the Rust source;
 * TLVD_ABORT for an error in a module: `message` reads
 * "FILE:LINE:COL: error: MESSAGE" and `error_file` is the file's index;
 * TLVD_ERROR for bad arguments or an internal failure (`message`). */
typedef struct tlvd_asn1_output {
  uint32_t status;
  uint32_t error_file;
  char* text;
  size_t text_len;
  char* message;
  size_t message_len;
} tlvd_asn1_output;

uint32_t tlvd_asn1_compile(const tlvd_asn1_file* files, size_t file_count, uint32_t flags,
                           tlvd_asn1_output* output) TLVD_NOEXCEPT;

/* Releases what tlvd_asn1_compile allocated; leaves `output` zeroed. */
void tlvd_asn1_output_free(tlvd_asn1_output* output) TLVD_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif /* TLVDERIVE_ENGINE_ABI_H */
