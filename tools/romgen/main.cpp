// vantor-romgen OUTDIR: builds the open ROM set and writes OUTDIR/ravlin/
// (the eleven files) and OUTDIR/ravlin.zip. The output is the same bytes
// on every run: nothing depends on time, and the archive's entries carry
// a fixed date.
#include <sys/stat.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "romgen/layout.h"
#include "romgen/output.h"
#include "romgen/sheet.h"

namespace {

using romgen::makeDir;
using romgen::writeFile;
using vantor::assets::ROMs;

struct File {
  const char* name;
  const std::uint8_t* data;
  std::size_t size;
};

// The entries point into r and copy nothing, so r must outlive the list. Main is cut into three
// 8192-byte slices at 0, 0x2000 and 0x4000, Sprites into two.
std::vector<File> files(const ROMs& r) {
  return {{"rv1", r.Main.data(), 8192},
          {"rv2", r.Main.data() + 0x2000, 8192},
          {"rv3", r.Main.data() + 0x4000, 8192},
          {"rv7", r.Sound.data(), 4096},
          {"rv6", r.Chars.data(), 8192},
          {"rv4", r.Sprites.data(), 8192},
          {"rv5", r.Sprites.data() + 0x2000, 8192},
          {"ravlin.b4", r.PalLo.data(), 32},
          {"ravlin.b5", r.PalHi.data(), 32},
          {"ravlin.e9", r.SprLUT.data(), 256},
          {"ravlin.e12", r.CharLUT.data(), 256}};
}

std::string writeZip(const std::string& path, const std::vector<File>& fs) {
  const std::string tmp = path + ".tmp";
  std::remove(tmp.c_str());
  int err = 0;
  zip_t* z = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (z == nullptr) return tmp + ": cannot create archive";
  // 2026-01-01 00:00:00 local time, stored as the entries' date.
  std::tm t{};
  // tm_year counts from 1900, so 126 gives 2026, and months count from 0. libzip converts the time
  // back to local time for the entry, so the stored date does not shift with the time zone.
  t.tm_year = 126;
  t.tm_mon = 0;
  t.tm_mday = 1;
  t.tm_isdst = -1;
  const std::time_t when = std::mktime(&t);
  for (const File& f : fs) {
    // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close, so the
    // data must stay valid until then.
    zip_source_t* src = zip_source_buffer(z, f.data, f.size, 0);
    if (src == nullptr) {
      zip_discard(z);
      return "zip source failed";
    }
    const std::string name = std::string("ravlin/") + f.name;
    const zip_int64_t i = zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (i < 0) {
      // A successful add hands the source to the archive; after a failed one it is still ours to
      // free.
      zip_source_free(src);
      zip_discard(z);
      return "zip add failed";
    }
    zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 9);
    zip_file_set_mtime(z, static_cast<zip_uint64_t>(i), when, 0);
    // Unix keeps the file mode in the upper 16 bits: octal 0100644 is a regular file with
    // permissions rw-r--r--.
    zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, 0100644u << 16);
  }
  if (zip_close(z) != 0) {
    // A failed close leaves the archive open. The message belongs to z, so it is copied before
    // zip_discard frees it.
    const std::string msg = zip_strerror(z);
    zip_discard(z);
    return tmp + ": " + msg;
  }
  chmod(tmp.c_str(), 0644);
  // The finished archive takes its final name only here, so a failure earlier leaves any existing
  // file at path untouched.
  if (std::rename(tmp.c_str(), path.c_str()) != 0) return path + ": " + std::strerror(errno);
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  // An option such as --help is not a folder name: print the usage
  // instead of creating a folder called "--help".
  const bool sheet = argc == 3 && std::strcmp(argv[1], "--sheet") == 0 && argv[2][0] != '\0';
  if (!sheet && (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0')) {
    const bool help = argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
    std::fprintf(help ? stdout : stderr,
                 "usage: vantor-romgen OUTDIR\n"
                 "       vantor-romgen --sheet DIR\n"
                 "Writes the open ROM set to OUTDIR/ravlin/ and OUTDIR/ravlin.zip, or\n"
                 "its contact sheets (PNG pictures of every tile, sprite, colour group,\n"
                 "plane heading and one screen per era) to DIR.\n");
    // Exit status 0 is for requested help, 2 for wrong usage; failures further down return 1.
    return help ? 0 : 2;
  }
  // The last argument is the folder in both forms: argv[1] alone, or argv[2] after --sheet.
  const std::string out = argv[argc - 1];
  static ROMs roms;  // 60 KB: kept off the stack
  std::string err;
  // Each builder runs even if an earlier one failed, so one run reports the errors of them all,
  // and nothing is written unless err stays empty.
  err += romgen::buildMain(roms);
  err += romgen::buildSound(roms);
  err += romgen::buildChars(roms);
  err += romgen::buildSprites(roms);
  err += romgen::buildColours(roms);
  if (!err.empty()) {
    std::fprintf(stderr, "%s", err.c_str());
    return 1;
  }
  if (sheet) {
    if (const std::string e = romgen::writeSheets(roms, out); !e.empty()) {
      std::fprintf(stderr, "%s\n", e.c_str());
      return 1;
    }
    return 0;
  }
  const std::vector<File> fs = files(roms);
  // The parent comes first, since the ravlin folder is created inside it.
  for (const std::string& d : {out, out + "/ravlin"}) {
    if (const std::string e = makeDir(d); !e.empty()) {
      std::fprintf(stderr, "%s\n", e.c_str());
      return 1;
    }
  }
  for (const File& f : fs) {
    if (const std::string e = writeFile(out + "/ravlin/" + f.name, f.data, f.size); !e.empty()) {
      std::fprintf(stderr, "%s\n", e.c_str());
      return 1;
    }
  }
  if (const std::string e = writeZip(out + "/ravlin.zip", fs); !e.empty()) {
    std::fprintf(stderr, "%s\n", e.c_str());
    return 1;
  }
  return 0;
}
