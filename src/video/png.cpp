/*
 * Encodes an RGBA buffer as PNG in memory through libpng, then hands the finished bytes to the
 * file writer, so a failed encode leaves the target path untouched. Errors travel back as strings,
 * empty meaning success. WritePNG builds the row pointers and the output string before calling
 * encode, so both outlive a jump out of libpng.
 */
#include "video/png.h"

#include <png.h>

#include <csetjmp>
#include <string>
#include <vector>

#include "platform/files.h"

namespace vantor::video {

namespace {

void appendBytes(png_structp p, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(p));
  out->append(reinterpret_cast<const char*>(data), n);
}

void noFlush(png_structp) {}

// libpng reports errors through longjmp; the message is kept for the caller.
void onError(png_structp p, png_const_charp msg) {
  auto* err = static_cast<std::string*>(png_get_error_ptr(p));
  *err = msg ? msg : "png error";
  // An error handler must not return to libpng; this lands at the setjmp in encode.
  png_longjmp(p, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Encodes into `out`; empty on success. Kept free of C++ objects with
// destructors between setjmp and the encoder's calls.
std::string encode(int w, int h, std::string& out,
                   std::vector<png_bytep>& rows) {
  std::string err;
  png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, onError, onWarning);
  if (!p) return "png: cannot create writer";
  png_infop info = png_create_info_struct(p);
  if (!info) {
    png_destroy_write_struct(&p, nullptr);
    return "png: cannot create writer";
  }
  // p and info are set before this point and unchanged until a jump, so both are still valid to
  // destroy here.
  if (setjmp(png_jmpbuf(p))) {
    png_destroy_write_struct(&p, &info);
    return err.empty() ? "png error" : "png: " + err;
  }
  png_set_write_fn(p, &out, appendBytes, noFlush);
  png_set_IHDR(p, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(p, info, rows.data());
  png_write_png(p, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&p, &info);
  return {};
}

}  // namespace

std::string WritePNG(const std::string& path, const std::uint8_t* rgba, int w, int h) {
  if (rgba == nullptr || w <= 0 || h <= 0) return "png: empty image";
  std::vector<png_bytep> rows(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    // Rows point into the caller's buffer, tightly packed: with w = 224, row 2 starts at byte
    // 1792.
    rows[y] = const_cast<png_bytep>(rgba + static_cast<std::size_t>(y) * w * 4);
  }
  std::string data;
  if (std::string e = encode(w, h, data, rows); !e.empty()) return e;
  return platform::WriteFileAtomic(path, data);
}

}  // namespace vantor::video
