// ROM set loading from a folder or a zip archive. Files are found by base
// name and checked by size; no member or file is read beyond its required
// size plus one byte, so a lying or huge member cannot exhaust memory, and
// only regular files are read, so a FIFO or device cannot block loading.
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "assets/roms.h"
#include "platform/files.h"

namespace vantor::assets {

namespace {

// The fixed file table, in loading order.
struct Entry {
  const char* name;
  std::size_t size;
  std::uint8_t* (*dest)(ROMs&);
};

const Entry kFiles[] = {
    {"rv1", 8192, [](ROMs& r) { return r.Main.data(); }},
    {"rv2", 8192, [](ROMs& r) { return r.Main.data() + 0x2000; }},
    {"rv3", 8192, [](ROMs& r) { return r.Main.data() + 0x4000; }},
    {"rv7", 4096, [](ROMs& r) { return r.Sound.data(); }},
    {"rv6", 8192, [](ROMs& r) { return r.Chars.data(); }},
    {"rv4", 8192, [](ROMs& r) { return r.Sprites.data(); }},
    {"rv5", 8192, [](ROMs& r) { return r.Sprites.data() + 0x2000; }},
    {"ravlin.b4", 32, [](ROMs& r) { return r.PalLo.data(); }},
    {"ravlin.b5", 32, [](ROMs& r) { return r.PalHi.data(); }},
    {"ravlin.e9", 256, [](ROMs& r) { return r.SprLUT.data(); }},
    {"ravlin.e12", 256, [](ROMs& r) { return r.CharLUT.data(); }},
};
constexpr std::size_t kFileCount = sizeof kFiles / sizeof kFiles[0];
constexpr std::size_t kMaxSize = 8192;

std::string sizeError(const char* name, unsigned long long got, std::size_t want) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s: size %llu, want %zu", name, got, want);
  return buf;
}

// A file or member that gave more bytes than wanted, of a length not known
// for certain (only want + 1 bytes were read).
std::string tooLong(const char* name, std::size_t want) {
  return std::string(name) + ": more than " + std::to_string(want) + " bytes";
}

// Reads one file of the table from a folder: only a regular file, and no
// more of it than one byte past its size.
std::string readFile(const std::string& dir, const Entry& e, ROMs& out) {
  const std::string path = dir + "/" + e.name;
  std::string data;
  const platform::ReadResult r = platform::ReadRegularFile(path, e.size, data);
  switch (r.state) {
    case platform::ReadState::Ok: break;
    case platform::ReadState::NotRegular: return std::string(e.name) + ": not a regular file";
    case platform::ReadState::TooLarge:
      return r.size > e.size ? sizeError(e.name, r.size, e.size) : tooLong(e.name, e.size);
    default: return r.error;
  }
  if (data.size() != e.size) return sizeError(e.name, data.size(), e.size);
  std::memcpy(e.dest(out), data.data(), e.size);
  return {};
}

// The text after the last "/" of a member name; a directory member such
// as "rv1/" has an empty base name and never matches.
std::string_view baseName(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

std::string zipError(zip_t* z) {
  const char* msg = zip_strerror(z);
  return msg ? msg : "zip error";
}

std::string loadZip(ROMs& out, zip_t* z, const std::string& label) {
  // Index members by base name. Two members of one name (in one folder or
  // in two) leave no way to tell which is meant: the archive is refused.
  zip_int64_t found[kFileCount];
  for (auto& f : found) f = -1;
  const zip_int64_t count = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (name == nullptr) continue;
    const std::string_view base = baseName(name);
    for (std::size_t k = 0; k < kFileCount; ++k) {
      if (base != kFiles[k].name) continue;
      if (found[k] >= 0)
        return label + ": two members named \"" + std::string(kFiles[k].name) + "\" (\"" +
               zip_get_name(z, static_cast<zip_uint64_t>(found[k]), ZIP_FL_ENC_RAW) + "\" and \"" + name +
               "\")";
      found[k] = i;
    }
  }
  for (std::size_t k = 0; k < kFileCount; ++k) {
    const Entry& e = kFiles[k];
    if (found[k] < 0) return "rom file \"" + std::string(e.name) + "\" missing from " + label;
    const zip_uint64_t idx = static_cast<zip_uint64_t>(found[k]);
    zip_stat_t st;
    zip_stat_init(&st);
    const std::string member = e.name;
    if (zip_stat_index(z, idx, 0, &st) != 0) return member + ": " + zipError(z);
    zip_file_t* f = zip_fopen_index(z, idx, 0);
    if (f == nullptr) return member + ": " + zipError(z);
    std::uint8_t buf[kMaxSize + 1];
    std::size_t n = 0;
    while (n < e.size + 1) {
      const zip_int64_t r = zip_fread(f, buf + n, e.size + 1 - n);
      if (r < 0) {
        std::string err = member + ": " + zip_file_strerror(f);
        zip_fclose(f);
        return err;
      }
      if (r == 0) break;
      n += static_cast<std::size_t>(r);
    }
    if (const int code = zip_fclose(f); code != 0 && n == e.size) {
      zip_error_t ze;
      zip_error_init_with_code(&ze, code);
      std::string err = member + ": " + zip_error_strerror(&ze);
      zip_error_fini(&ze);
      return err;
    }
    if (n > e.size) {
      // The directory's size is believed only when it agrees that the
      // member is too long.
      if ((st.valid & ZIP_STAT_SIZE) && st.size > e.size + 1) return sizeError(e.name, st.size, e.size);
      return tooLong(e.name, e.size);
    }
    if (n != e.size) return sizeError(e.name, n, e.size);
    std::memcpy(e.dest(out), buf, e.size);
  }
  return {};
}

}  // namespace

std::string Load(const std::string& path, ROMs& out) {
  std::string statError;
  const platform::PathKind kind = platform::KindOf(path, statError);
  if (kind == platform::PathKind::Failed) return statError;
  ROMs r;
  if (kind == platform::PathKind::Folder) {
    for (const Entry& e : kFiles) {
      std::string err = readFile(path, e, r);
      if (!err.empty()) return err;
    }
    out = r;
    return {};
  }
  // A FIFO or a device would block the zip reader or feed it forever.
  if (kind != platform::PathKind::Regular) return path + ": not a regular file";
  int code = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (z == nullptr) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, code);
    std::string err = std::string("open ") + path + ": " + zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return err;
  }
  std::string err = loadZip(r, z, path);
  zip_discard(z);
  if (err.empty()) out = r;
  return err;
}

std::string LoadZipBytes(const std::uint8_t* data, std::size_t size, const std::string& label,
                         ROMs& out) {
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t* src = zip_source_buffer_create(data, size, 0, &ze);
  if (src == nullptr) {
    std::string err = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return err;
  }
  zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &ze);
  if (z == nullptr) {
    std::string err = label + ": " + zip_error_strerror(&ze);
    zip_source_free(src);
    zip_error_fini(&ze);
    return err;
  }
  zip_error_fini(&ze);
  ROMs r;
  std::string err = loadZip(r, z, label);
  zip_discard(z);  // also frees the source
  if (err.empty()) out = r;
  return err;
}

extern const std::uint8_t kEmbeddedRomSet[];
extern const std::size_t kEmbeddedRomSetSize;

bool HasEmbedded() { return kEmbeddedRomSetSize > 0; }

std::string LoadEmbedded(ROMs& out) {
  if (!HasEmbedded()) return "no embedded ROM set";
  return LoadZipBytes(kEmbeddedRomSet, kEmbeddedRomSetSize, "embedded ROM set", out);
}

}  // namespace vantor::assets
