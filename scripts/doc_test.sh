#!/usr/bin/env bash
# Builds tlvkit's documentation (with the derives of its feature `derive`)
# and checks that its pages are the runtime's own: nom appears as one
# re-export in `tlvkit::nom`, not as nom's items inlined among tlvkit's,
# and the runtime's types, functions and derives are all listed.
set -euo pipefail
cd "$(dirname "$0")/../rust"

fail() {
  echo "doc_test: $*" >&2
  exit 1
}

./cargo.sh doc -q --no-deps -p tlvkit --features derive
doc=target/doc/tlvkit

# The links of the "All items" page, one per item.
entries=$(grep -o '<ul class="all-items">.*' "$doc/all.html" | grep -o '<li><a href="[^"]*"' |
  sed 's/^<li><a href="//; s/"$//' | sort)
[ -n "$entries" ] || fail "no items on $doc/all.html: has rustdoc's layout changed?"

foreign=$(grep -c '^nom/' <<<"$entries" || true)
[ "$foreign" = 0 ] || fail "$foreign of nom's items are inlined into tlvkit's pages, such as $(grep -m 3 '^nom/' <<<"$entries" | tr '\n' ' ')"
pages=$(cd "$doc/nom" && ls | grep -vxE 'index\.html|sidebar-items\.js' || true)
[ -z "$pages" ] || fail "tlvkit::nom has pages of nom's items: $(head -3 <<<"$pages" | tr '\n' ' ')"
grep -q 'pub use ::\?nom::\*;' "$doc/nom/index.html" || fail "tlvkit::nom does not show its re-export of nom"

# The runtime's own items, one of each kind, and every derive.
derives=$(sed -n '/^derives! {/,/^}/s/^    \([A-Za-z]*\)(.*/\1/p' derive/src/lib.rs)
[ "$(wc -w <<<"$derives")" -gt 10 ] || fail "no derives read from rust/derive/src/lib.rs"
for page in struct.Any.html trait.FromDer.html enum.Error.html fn.from_der_exact.html fn.from_ber_exact.html \
  $(for d in $derives; do echo "derive.$d.html"; done); do
  grep -qxF "$page" <<<"$entries" || fail "tlvkit's docs do not list $page"
done
echo "doc_test: $(wc -l <<<"$entries") items, all tlvkit's own, $(wc -w <<<"$derives") of them derives"
