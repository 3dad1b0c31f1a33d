// libFuzzer target for the readers of dconf's databases and compiled GSettings schemas: the
// input as a GVDB file, whose tables and values are looked up and walked to their leaves, and
// as one serialised variant. Nothing may read outside the input (ASan) or overflow (UBSan).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "desktop/GVariantData.h"
#include "desktop/GvdbTable.h"

namespace {

// The keys of the seeds (fuzz/gvdb-seeds) and of the program's own settings.
constexpr std::string_view kKeys[] = {
    "/org/gnome/desktop/interface/color-scheme",
    "/org/gnome/desktop/interface/gtk-theme",
    "/org/gnome/system/locale/region",
    "/org/gnome/desktop/input-sources/sources",
    "/org/freedesktop/ibus/general/preload-engines",
    "color-scheme",
    "gtk-theme",
    "region",
    "sources",
    "preload-engines",
    ".path",
    "",
};
constexpr std::string_view kTables[] = {
    ".locks",
    "org.gnome.desktop.interface",
    "org.gnome.system.locale",
    "org.gnome.desktop.input-sources",
    "org.freedesktop.ibus.general",
};

void Walk(const desktop::GVariantData& value, int depth) {
  (void)value.String();
  (void)value.Boolean();
  (void)value.Uint32();
  if (depth > 8) return;
  if (const auto children = value.Children())
    for (const desktop::GVariantData& child : *children) Walk(child, depth + 1);
}

void Look(const desktop::GvdbTable& table, int depth) {
  for (const std::string_view key : kKeys)
    if (const auto value = table.Value(key)) Walk(*value, 0);
  if (depth > 2) return;
  for (const std::string_view name : kTables)
    if (const auto nested = table.Table(name)) Look(*nested, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const auto table = desktop::GvdbTable::Open(bytes)) Look(*table, 0);
  if (const auto value = desktop::GVariantData::FromVariant(bytes)) Walk(*value, 0);
  return 0;
}
