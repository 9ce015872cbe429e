// Every message of the system's own, in one place. Texts are part of the
// user-visible interface: tests and users match on them.
#pragma once

#include <string_view>

namespace tlv::msg {

// Compile errors (returned as ::core::compile_error! invocations).
inline constexpr std::string_view kUnion = "unexpected unsupported untagged union";
inline constexpr std::string_view kConflictingGenerics =
    "Attempted to merge conflicting generic parameters: ";  // {first} and {second}

// Aborts.
inline constexpr std::string_view kUnsupportedType = "Unsupported type, cannot derive";
inline constexpr std::string_view kFailedGenImpl = "Failed to parse gen_impl";
inline constexpr std::string_view kSequenceOnTuple =
    "BER/DER sequence cannot be used on tuple structs";
inline constexpr std::string_view kAliasNotTuple =
    "BER/DER alias must be used with tuple strucs";
inline constexpr std::string_view kAliasFieldCount =
    "Alias: only tuple fields with one element are supported";
inline constexpr std::string_view kTagTwice = "tag cannot be set twice!";
inline constexpr std::string_view kParseMapErr = "could not parse map_err";
inline constexpr std::string_view kParseDefault = "could not parse default";
inline constexpr std::string_view kUnwrapErr =
    "called `Result::unwrap()` on an `Err` value";
inline constexpr std::string_view kInvalidTagClass = "Invalid tag class";
inline constexpr std::string_view kInvalidErrorAttr = "Invalid error attribute format";
// {attribute} between the two parts: `optional`, `default` or `map_err`
// written on the item, where no decoder would read it.
inline constexpr std::string_view kFieldAttributeOnItem[] = {
    "`#[", "]` belongs on a field, not on the item"};

// Aborts of the choice and enumerated derives; {variant} is the variant's
// name, put between the two parts.
inline constexpr std::string_view kChoiceNotEnum = "BER/DER choice must be used on enums";
inline constexpr std::string_view kChoiceShape[] = {
    "Choice: alternative `", "` must be a tuple variant with exactly one field"};
inline constexpr std::string_view kChoiceSameTag[] = {
    "Choice: alternative `", "` has the same tag as `"};  // ..., {first}, "`"
inline constexpr std::string_view kChoiceAnyNotLast[] = {
    "Choice: untagged Any alternative `", "` must be the last one"};
inline constexpr std::string_view kEnumeratedNotEnum = "Enumerated must be used on enums";
inline constexpr std::string_view kEnumeratedFields[] = {
    "Enumerated: variant `", "` must not have fields"};
inline constexpr std::string_view kEnumeratedNoDiscriminant[] = {
    "Enumerated: variant `", "` needs an explicit discriminant"};

// Aborts of the choice derives on attributes of the item or a variant;
// {attribute} and {variant} are put between the parts.
inline constexpr std::string_view kChoiceImplicitItemTag =
    "Choice: an IMPLICIT tag cannot be put on a CHOICE (X.680 31.2.7): use "
    "tag_explicit";
inline constexpr std::string_view kChoiceAlternativeAttribute[] = {
    "Choice: `#[", "]` cannot be put on alternative `",
    "`: an alternative takes only tag_explicit or tag_implicit"};

// Aborts of Enumerated on its variant for values not listed.
inline constexpr std::string_view kEnumeratedOpenShape[] = {
    "Enumerated: variant `",
    "` must be a unit variant with a discriminant, or the one tuple variant "
    "without one whose one field is an integer (i8 to i128, u8 to u64, isize, "
    "usize) that takes every value not listed"};
inline constexpr std::string_view kEnumeratedTwoOpen[] = {
    "Enumerated: variant `", "` takes the values not listed, as `",
    "` does already: only one variant may"};
inline constexpr std::string_view kEnumeratedNeedsRepr[] = {
    "Enumerated: the enum needs #[repr(...)] of an integer type: Rust allows "
    "discriminants beside the tuple variant `",
    "` only then"};

}  // namespace tlv::msg
