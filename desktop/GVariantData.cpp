/*
 * Reads GLib's serialized GVariant format straight from bytes, without GLib. TypeLengthAt measures
 * one complete type string, and FixedSize and Alignment derive a type's size and alignment from
 * it. Children splits a container's bytes into typed slices using the framing offsets stored at
 * the container's end. FromVariant unpacks a variant's trailing type string, and String, Boolean
 * and Uint32 read basic values, each returning none when the bytes do not fit the type.
 */
#include "desktop/GVariantData.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace desktop {

namespace {

// GLib allows deeper nesting; no setting read here comes near this.
constexpr int kMaxDepth = 64;

// strchr also finds the string's terminating zero, so '\0' has to be excluded separately.
bool IsBasic(char c) { return std::strchr("bynqiuxthdsog", c) != nullptr && c != '\0'; }

// The length of the one complete type at the start of types, or 0 when it is malformed or nested
// beyond kMaxDepth. For "a(ss)s": the tuple runs from index 1 to its ')' at 4, giving 4, plus 1
// for the 'a', so 5; the trailing "s" is not counted.
std::size_t TypeLengthAt(std::string_view types, int depth) {
  if (types.empty() || depth > kMaxDepth) return 0;
  const char c = types[0];
  if (IsBasic(c) || c == 'v') return 1;
  if (c == 'a' || c == 'm') {
    const std::size_t element = TypeLengthAt(types.substr(1), depth + 1);
    return element == 0 ? 0 : element + 1;
  }
  if (c == '(') {
    std::size_t at = 1;
    while (at < types.size() && types[at] != ')') {
      const std::size_t member = TypeLengthAt(types.substr(at), depth + 1);
      if (member == 0) return 0;
      at += member;
    }
    // A tuple without its ')' is malformed; "()" gives 2.
    return at < types.size() ? at + 1 : 0;
  }
  if (c == '{') {
    // A dictionary entry needs a basic key, a value and a '}', so at least four characters: "{sv}"
    // gives 1 + 3 = 4.
    if (types.size() < 4 || !IsBasic(types[1])) return 0;
    const std::size_t value = TypeLengthAt(types.substr(2), depth + 1);
    if (value == 0 || 2 + value >= types.size() || types[2 + value] != '}') return 0;
    return value + 3;
  }
  return 0;
}

// The members' types of a tuple's or a dictionary entry's type, which TypeLength has accepted.
std::vector<std::string_view> MemberTypes(std::string_view type) {
  std::vector<std::string_view> members;
  std::size_t at = 1;
  // Stopping one short of the end skips the closing bracket: "(ss)" gives "s" and "s".
  while (at + 1 < type.size()) {
    const std::size_t length = GVariantData::TypeLength(type.substr(at));
    members.push_back(type.substr(at, length));
    at += length;
  }
  return members;
}

// The size of a fixed-size basic type's values, which is also their alignment; 0 for any other
// type.
std::size_t BasicSize(char type) {
  switch (type) {
    case 'b':
    case 'y':
      return 1;
    case 'n':
    case 'q':
      return 2;
    case 'i':
    case 'u':
    case 'h':
      return 4;
    case 'x':
    case 't':
    case 'd':
      return 8;
    default:
      return 0;
  }
}

// Strings fall to the default and get 1, because BasicSize gives them 0.
std::size_t Alignment(std::string_view type) {
  switch (type[0]) {
    case 'v':
      return 8;
    case 'a':
    case 'm':
      return Alignment(type.substr(1));
    case '(':
    case '{': {
      std::size_t alignment = 1;
      for (const std::string_view member : MemberTypes(type))
        alignment = std::max(alignment, Alignment(member));
      return alignment;
    }
    default:
      return std::max<std::size_t>(1, BasicSize(type[0]));
  }
}

// alignment must be a power of two: 5 aligned to 4 gives 8.
std::size_t AlignUp(std::size_t offset, std::size_t alignment) {
  return (offset + alignment - 1) & ~(alignment - 1);
}

// The size every value of type has, or 0 for a type whose values vary in size.
std::size_t FixedSize(std::string_view type) {
  switch (type[0]) {
    case '(':
    case '{': {
      const std::vector<std::string_view> members = MemberTypes(type);
      if (members.empty()) return 1;  // the unit tuple is one zero byte
      // "(uy)": u at 0 ends at 4 and y ends at 5; the tuple's alignment of 4 then rounds the size
      // up to 8.
      std::size_t size = 0;
      for (const std::string_view member : members) {
        const std::size_t member_size = FixedSize(member);
        if (member_size == 0) return 0;
        size = AlignUp(size, Alignment(member)) + member_size;
      }
      return AlignUp(size, Alignment(type));
    }
    default:
      return BasicSize(type[0]);
  }
}

// How many bytes each framing offset of a container of size bytes takes.
std::size_t OffsetSize(std::size_t size) {
  // The width of every framing offset depends on the container's total size in bytes; an empty
  // container has none.
  if (size == 0) return 0;
  if (size <= 0xff) return 1;
  if (size <= 0xffff) return 2;
  if (size <= 0xffffffffu) return 4;
  return 8;
}

// The little-endian offset of width bytes at data[at], which the caller has checked lies within.
std::size_t ReadOffset(std::string_view data, std::size_t at, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i)
    value |= static_cast<std::uint64_t>(static_cast<unsigned char>(data[at + i])) << (8 * i);
  return static_cast<std::size_t>(value);
}

}  // namespace

std::size_t GVariantData::TypeLength(std::string_view types) { return TypeLengthAt(types, 0); }

std::optional<GVariantData> GVariantData::FromVariant(std::string_view data, bool big_endian) {
  // A variant's bytes are the value, a zero, then its type string. The type holds no zero, so the
  // last zero is the separator, and the type must be exactly one complete type.
  const std::size_t zero = data.rfind('\0');
  if (zero == std::string_view::npos) return std::nullopt;
  const std::string_view type = data.substr(zero + 1);
  if (type.empty() || TypeLength(type) != type.size()) return std::nullopt;
  return GVariantData(type, data.substr(0, zero), big_endian);
}

std::optional<std::string> GVariantData::String() const {
  if (type_ != "s" && type_ != "o" && type_ != "g") return std::nullopt;
  // A string's bytes end in its zero and must hold no other.
  if (data_.empty() || data_.back() != '\0') return std::nullopt;
  const std::string_view text = data_.substr(0, data_.size() - 1);
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  return std::string(text);
}

std::optional<bool> GVariantData::Boolean() const {
  if (type_ != "b" || data_.size() != 1) return std::nullopt;
  // Any byte other than 0 or 1 is not a valid boolean.
  if (data_[0] != 0 && data_[0] != 1) return std::nullopt;
  return data_[0] == 1;
}

std::optional<unsigned> GVariantData::Uint32() const {
  if (type_ != "u" || data_.size() != 4) return std::nullopt;
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(data_[i]));
    value |= byte << (8 * (big_endian_ ? 3 - i : i));
  }
  return value;
}

std::optional<std::vector<GVariantData>> GVariantData::Children() const {
  if (type_.empty()) return std::nullopt;
  std::vector<GVariantData> children;
  const char kind = type_[0];
  if (kind == 'v') {
    std::optional<GVariantData> inner = FromVariant(data_, big_endian_);
    if (!inner) return std::nullopt;
    children.push_back(*inner);
    return children;
  }
  if (kind == 'a') {
    const std::string_view element = type_.substr(1);
    const std::size_t element_size = FixedSize(element);
    // Elements of fixed size just divide the data evenly: 12 bytes of "au" give three 4-byte
    // children.
    if (element_size != 0) {
      if (data_.size() % element_size != 0) return std::nullopt;
      for (std::size_t at = 0; at < data_.size(); at += element_size)
        children.emplace_back(element, data_.substr(at, element_size), big_endian_);
      return children;
    }
    if (data_.empty()) return children;
    // Variable-size elements end with a table of their end offsets; the last offset is where the
    // items stop and the table starts. ["a", "bc"]: "a\0bc\0" then offsets 2 and 5, 7 bytes in
    // all, so width 1, items_end 5, n 2, and the children are [0,2) and [2,5).
    const std::size_t width = OffsetSize(data_.size());
    if (width > data_.size()) return std::nullopt;
    const std::size_t items_end = ReadOffset(data_, data_.size() - width, width);
    if (items_end > data_.size() || (data_.size() - items_end) % width != 0) return std::nullopt;
    const std::size_t n = (data_.size() - items_end) / width;
    const std::size_t alignment = Alignment(element);
    std::size_t start = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t end = ReadOffset(data_, items_end + i * width, width);
      // Each element starts at the previous one's end, aligned up to the element's alignment.
      start = AlignUp(start, alignment);
      if (start > end || end > items_end) return std::nullopt;
      children.emplace_back(element, data_.substr(start, end - start), big_endian_);
      start = end;
    }
    return children;
  }
  if (kind != '(' && kind != '{') return std::nullopt;
  const std::size_t fixed = FixedSize(type_);
  // A fixed-size tuple must be exactly its size.
  if (fixed != 0 && data_.size() != fixed) return std::nullopt;
  const std::vector<std::string_view> members = MemberTypes(type_);
  const std::size_t width = OffsetSize(data_.size());
  std::size_t frame_end = data_.size();  // the framing offsets not yet read end here
  std::size_t start = 0;
  for (std::size_t i = 0; i < members.size(); ++i) {
    start = AlignUp(start, Alignment(members[i]));
    const std::size_t member_size = FixedSize(members[i]);
    std::size_t end;
    if (member_size != 0) {
      end = start + member_size;
    } else if (i + 1 == members.size()) {
      end = frame_end;
    } else {
      // The other variable-size members take their end offsets from the back of the data, one
      // each, moving forward. "(ss)" as "a\0bc\0" plus offset 2: the first s ends at 2, and the
      // second runs to 5.
      if (frame_end < width) return std::nullopt;
      frame_end -= width;
      end = ReadOffset(data_, frame_end, width);
    }
    if (start > end || end > frame_end) return std::nullopt;
    children.emplace_back(members[i], data_.substr(start, end - start), big_endian_);
    start = end;
  }
  return children;
}

}  // namespace desktop
