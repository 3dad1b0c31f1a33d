// A value in GVariant's serialised form, as dconf's databases and compiled GSettings schemas hold
// them, read in place and checked: no GLib. Plain C++, so that the fuzzer builds it alone.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

class GVariantData {
 public:
  // A value of type (one complete type string: "s", "as", "a(ss)", "(s(yau))") whose serialised
  // bytes are data. big_endian tells the byte order of its numbers (a GVDB file's signature
  // gives it); framing offsets are little-endian whatever it says. Nothing is checked here:
  // every reader below checks what it reads. data must outlive the value and its children.
  GVariantData(std::string_view type, std::string_view data, bool big_endian = false)
      : type_(type), data_(data), big_endian_(big_endian) {}

  // The value inside a variant ("v"): its bytes, a zero byte, then its own type string. None
  // when there is no zero byte or what follows it is not exactly one complete type.
  // "s" 'hi' as a variant is the 6 bytes  h i \0 \0 s  : the value "hi\0", the separator, "s".
  static std::optional<GVariantData> FromVariant(std::string_view data, bool big_endian = false);

  std::string_view Type() const { return type_; }
  // The serialised bytes, unchecked.
  std::string_view Bytes() const { return data_; }

  // The string of an "s", "o" or "g": its bytes up to the one zero byte that must end them.
  // None for another type, for data without that last zero or with a zero before it.
  std::optional<std::string> String() const;

  // The boolean of a "b": one byte, 0 or 1; none for anything else.
  std::optional<bool> Boolean() const;

  // The number of a "u" (four bytes in the value's byte order); none for anything else.
  std::optional<unsigned> Uint32() const;

  // The items of an array ("a..."), the members of a tuple ("(...)") or of a dictionary entry
  // ("{..}"), or the one value inside a variant ("v"), in order. None for another type or where
  // the framing does not fit the data: an offset past the end or before the item's start, a
  // fixed-size array whose size is not a multiple of its item's, a tuple too short for its
  // fixed members. Each child's bytes lie within this value's.
  // ["ab", "c"] as "as" is the 6 bytes  a b \0 c \0 03 05 : each item's end as one-byte offset
  // (the whole is under 256 bytes) after the items.
  std::optional<std::vector<GVariantData>> Children() const;

  // The length of the one complete type at the start of types ("a(ss)x" gives 5), or 0 when it
  // does not start with one. Depth is bounded, so a long run of "a" or "(" gives 0.
  static std::size_t TypeLength(std::string_view types);

 private:
  std::string_view type_;
  std::string_view data_;
  bool big_endian_;
};

}  // namespace desktop
