/*
 * Inflates and deflates whole zlib streams held in memory. Both functions feed input in slices no
 * larger than kMaxSlice, drain output through a kInflateBlockBytes buffer and loop until zlib
 * reports the stream end. InflateZlib fails on damaged or truncated data, or when the output would
 * pass max_output. It calls inflateEnd on every exit.
 */
#include "engine/online/zlib_stream.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <string>

namespace billora {
namespace {

// zlib counts in uInt; feed large inputs in slices that fit.
constexpr std::size_t kMaxSlice = UINT_MAX / 2;

}  // namespace

Expected<std::string> InflateZlib(std::string_view compressed,
                                  std::size_t max_output) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) {
    return Expected<std::string>::Failure(
        "a kicsomagol\xE1s nem indulhatott el");
  }
  std::string output;
  std::array<unsigned char, kInflateBlockBytes> block;
  std::size_t offset = 0;
  int code = Z_OK;
  while (code != Z_STREAM_END) {
    // New input is handed over only once zlib has consumed the previous slice.
    if (stream.avail_in == 0 && offset < compressed.size()) {
      const std::size_t slice = std::min(kMaxSlice, compressed.size() - offset);
      stream.next_in = reinterpret_cast<Bytef*>(
          const_cast<char*>(compressed.data() + offset));
      stream.avail_in = static_cast<uInt>(slice);
      offset += slice;
    }
    stream.next_out = block.data();
    stream.avail_out = static_cast<uInt>(block.size());
    // Z_NO_FLUSH lets zlib carry its state between calls; the loop ends only at Z_STREAM_END.
    code = inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = block.size() - stream.avail_out;
    if (code != Z_OK && code != Z_STREAM_END) {
      // zlib's own texts are English: the code is kept for whoever reads
      // the message to the maintainers.
      std::string error =
          code == Z_BUF_ERROR
              ? std::string("a csomag csonka, a v\xE9ge hi\xE1nyzik")
              : "a csomag s\xE9r\xFClt (zlib " + std::to_string(code) + ")";
      inflateEnd(&stream);
      return Expected<std::string>::Failure(std::move(error));
    }
    // The size is checked before appending, so the output never exceeds max_output; exactly
    // max_output bytes is accepted.
    if (output.size() + produced > max_output) {
      inflateEnd(&stream);
      return Expected<std::string>::Failure(
          "a kicsomagolt csomag nagyobb, mint " + std::to_string(max_output) +
          " b\xE1jt");
    }
    output.append(reinterpret_cast<const char*>(block.data()), produced);
  }
  inflateEnd(&stream);
  return output;
}

std::string DeflateZlib(std::string_view plain) {
  z_stream stream{};
  deflateInit(&stream, Z_DEFAULT_COMPRESSION);
  std::string output;
  std::array<unsigned char, kInflateBlockBytes> block;
  std::size_t offset = 0;
  int code = Z_OK;
  while (code != Z_STREAM_END) {
    if (stream.avail_in == 0 && offset < plain.size()) {
      const std::size_t slice = std::min(kMaxSlice, plain.size() - offset);
      stream.next_in =
          reinterpret_cast<Bytef*>(const_cast<char*>(plain.data() + offset));
      stream.avail_in = static_cast<uInt>(slice);
      offset += slice;
    }
    // Z_FINISH is used once the last slice has been handed over and is repeated until deflate has
    // written everything. Empty input finishes at once with a valid empty stream.
    const int flush = offset >= plain.size() ? Z_FINISH : Z_NO_FLUSH;
    stream.next_out = block.data();
    stream.avail_out = static_cast<uInt>(block.size());
    code = deflate(&stream, flush);
    // Each call's output, which may be empty, is appended before the block is reused.
    output.append(reinterpret_cast<const char*>(block.data()),
                  block.size() - stream.avail_out);
  }
  deflateEnd(&stream);
  return output;
}

}  // namespace billora
