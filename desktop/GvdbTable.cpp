/*
 * Open checks the header, takes the byte order from the signature and bounds the root table. The
 * constructor splits a table into its bloom words, buckets and items. Where they do not fit, the
 * counts stay zero and every lookup finds nothing. Find hashes a key, scans that bucket's item
 * range and confirms a match through KeyMatches. Value and Table then check the item's bounds
 * before wrapping them.
 */
#include "desktop/GvdbTable.h"

#include <algorithm>

namespace desktop {

namespace {

constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kItemSize = 24;
constexpr std::uint32_t kNoParent = 0xffffffffu;

// The bytes 01 02 00 00 give 0x201, which is 513.
std::uint32_t LittleEndian32(std::string_view data, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + i])) << (8 * i);
  return value;
}

// GVDB's hash of a key, over its bytes as signed chars.
std::uint32_t Hash(std::string_view key) {
  // For "a": 5381 * 33 + 97 = 177670. A byte of 0x80 or more adds a negative amount, and the sum
  // wraps modulo 2^32.
  std::uint32_t hash = 5381;
  for (const char c : key)
    hash = hash * 33 + static_cast<std::uint32_t>(static_cast<signed char>(c));
  return hash;
}

// Whether [start, end) lies in a file of size bytes and start is a multiple of alignment.
bool InFile(std::uint32_t start, std::uint32_t end, std::size_t size, std::uint32_t alignment) {
  return start <= end && end <= size && start % alignment == 0;
}

}  // namespace

std::optional<GvdbTable> GvdbTable::Open(std::string_view file) {
  if (file.size() < kHeaderSize) return std::nullopt;
  const std::string_view signature = file.substr(0, 8);
  bool big_endian;
  if (signature == "GVariant")
    big_endian = false;
  else if (signature == "raVGtnai")
    big_endian = true;
  else
    return std::nullopt;
  // The version and options in bytes 8 to 15 are not read.
  const std::uint32_t start = LittleEndian32(file, 16);
  const std::uint32_t end = LittleEndian32(file, 20);
  if (!InFile(start, end, file.size(), 4)) return std::nullopt;
  return GvdbTable(file, big_endian, start, end);
}

GvdbTable::GvdbTable(std::string_view file, bool big_endian, std::uint32_t start, std::uint32_t end)
    : file_(file), big_endian_(big_endian) {
  // A table whose parts do not fit its bounds is read as an empty one, as GLib reads it.
  std::size_t size = end - start;
  // With start 24 and end 88, no bloom words and 2 buckets, the 64 bytes lose 8 for the counts and
  // 8 for the buckets. The remaining 48 bytes hold 2 items, so buckets_ is 32 and items_ is 40.
  if (size < 8) return;
  // The top 5 bits of the first word are masked off; only the low 27 count bloom words.
  const std::uint32_t n_bloom = LittleEndian32(file, start) & ((1u << 27) - 1);
  const std::uint32_t n_buckets = LittleEndian32(file, start + 4);
  size -= 8;
  // Comparing with size / 4 before multiplying keeps a huge count from overflowing the
  // subtraction.
  if (n_bloom > size / 4) return;
  size -= std::size_t{n_bloom} * 4;
  if (n_buckets > size / 4) return;
  size -= std::size_t{n_buckets} * 4;
  if (size % kItemSize != 0) return;
  buckets_ = start + 8 + std::size_t{n_bloom} * 4;
  n_buckets_ = n_buckets;
  items_ = buckets_ + std::size_t{n_buckets} * 4;
  n_items_ = static_cast<std::uint32_t>(size / kItemSize);
}

// Reads framing words little-endian, whatever big_endian_ says.
std::uint32_t GvdbTable::Word(std::size_t at) const { return LittleEndian32(file_, at); }

bool GvdbTable::KeyMatches(std::uint32_t item, std::string_view key) const {
  // Each step takes at least one byte off the key's end, so a cycle of parents ends.
  for (;;) {
    // Matching runs from the key's end: each item's part must equal the key's remaining suffix,
    // which is then cut off before moving on to the parent.
    const std::size_t at = items_ + std::size_t{item} * kItemSize;
    const std::uint32_t key_start = Word(at + 8);
    const std::uint32_t key_size = Word(at + 12) & 0xffffu;
    if (std::size_t{key_start} + key_size > file_.size() || key_size > key.size()) return false;
    if (file_.substr(key_start, key_size) != key.substr(key.size() - key_size)) return false;
    key.remove_suffix(key_size);
    const std::uint32_t parent = Word(at + 4);
    if (key.empty() && parent == kNoParent) return true;
    // A zero-length part would cut nothing and loop forever.
    if (parent >= n_items_ || key_size == 0) return false;
    item = parent;
  }
}

std::optional<GvdbTable::Item> GvdbTable::Find(std::string_view key, char type) const {
  if (n_buckets_ == 0 || n_items_ == 0) return std::nullopt;
  const std::uint32_t hash = Hash(key);
  const std::uint32_t bucket = hash % n_buckets_;
  std::uint32_t item = Word(buckets_ + std::size_t{bucket} * 4);
  std::uint32_t last = n_items_;
  // The next bucket's first item ends this bucket's range, and the last bucket runs to n_items_.
  // min keeps an oversized entry within the items.
  if (bucket + 1 < n_buckets_) last = std::min(Word(buckets_ + std::size_t{bucket + 1} * 4), last);
  for (; item < last; ++item) {
    const std::size_t at = items_ + std::size_t{item} * kItemSize;
    // Offset 14 is the item's type byte; the cheaper hash and type tests run before the key is
    // walked.
    if (Word(at) != hash || file_[at + 14] != type || !KeyMatches(item, key)) continue;
    return Item{Word(at + 16), Word(at + 20)};
  }
  return std::nullopt;
}

std::optional<GVariantData> GvdbTable::Value(std::string_view key) const {
  const std::optional<Item> item = Find(key, 'v');
  // Values must start on an 8-byte boundary; tables need only 4.
  if (!item || !InFile(item->start, item->end, file_.size(), 8)) return std::nullopt;
  return GVariantData::FromVariant(file_.substr(item->start, item->end - item->start), big_endian_);
}

std::optional<GvdbTable> GvdbTable::Table(std::string_view key) const {
  const std::optional<Item> item = Find(key, 'H');
  if (!item || !InFile(item->start, item->end, file_.size(), 4)) return std::nullopt;
  // A nested table whose parts do not fit is still returned, read as empty.
  return GvdbTable(file_, big_endian_, item->start, item->end);
}

}  // namespace desktop
