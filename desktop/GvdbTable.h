// A hash table of a GVDB file, the format of dconf's databases (~/.config/dconf/user,
// /etc/dconf/db/NAME) and of glib-compile-schemas' gschemas.compiled, read in place and checked:
// no GLib. Plain C++, so that the fuzzer builds it alone.
//
// The file: a 24-byte header (the signature "GVariant", or "raVGtnai" where its values' numbers
// are big-endian; a version; options; the root table's start and end, little-endian 32-bit
// offsets like every offset of the format). A table: its bloom filter's and its buckets' counts,
// the bloom words, the buckets (each the index of its first item), then 24-byte items. An item
// holds its key's hash, the index of its parent item (0xffffffff for none), where its key's last
// part lies, a type ('v' a value, 'H' a table, 'L' a list) and where its value lies. A full key
// is its parents' parts and its own: "/org/gnome/" then "desktop/" then "interface/", then
// "color-scheme" is the item of "/org/gnome/desktop/interface/color-scheme".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "desktop/GVariantData.h"

namespace desktop {

class GvdbTable {
 public:
  // The root table of file; none when the header is short, the signature is neither, or the
  // root's bounds lie outside the file. Tables and values point into file, which must outlive
  // them.
  static std::optional<GvdbTable> Open(std::string_view file);

  // The value of key, unwrapped from the variant GVDB keeps it in; none when the table has no
  // such key, its item is no value, or the value's bounds or framing are bad.
  std::optional<GVariantData> Value(std::string_view key) const;

  // The table nested under key (a schema in gschemas.compiled; ".locks" in a dconf database);
  // none as for Value.
  std::optional<GvdbTable> Table(std::string_view key) const;

 private:
  struct Item {
    std::uint32_t start;
    std::uint32_t end;
  };

  GvdbTable(std::string_view file, bool big_endian, std::uint32_t start, std::uint32_t end);
  // The first item of key with type ('v', 'H'), as GLib finds it.
  std::optional<Item> Find(std::string_view key, char type) const;
  bool KeyMatches(std::uint32_t item, std::string_view key) const;
  std::uint32_t Word(std::size_t at) const;

  std::string_view file_;
  bool big_endian_ = false;
  std::size_t buckets_ = 0;  // where the buckets start in file_
  std::uint32_t n_buckets_ = 0;
  std::size_t items_ = 0;  // where the items start in file_
  std::uint32_t n_items_ = 0;
};

}  // namespace desktop
