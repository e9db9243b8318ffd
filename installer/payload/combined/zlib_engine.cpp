/*
 * Streams a file, or a window of it, through zlib in 4096-byte pieces, with the engine object
 * itself serving as the z_stream. compress and decompress follow the same order: clear the abort
 * flag, open both files, position the input window, then zero and initialize the stream. They then
 * loop over input pieces, draining the output buffer until zlib leaves room in it, and report
 * progress and check the abort flag once per piece. Every return passes through Finish, which
 * sends one status message and hands back the code.
 */
#include "payload/combined/zlib_engine.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace setup {
namespace {

constexpr std::uint64_t kLargeInput = 10000000;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using ScopedFile = std::unique_ptr<std::FILE, FileCloser>;

ScopedFile OpenFile(const wchar_t* path, const wchar_t* mode) {
  return ScopedFile(path ? ::_wfopen(path, mode) : nullptr);
}

std::uint64_t FileLength(std::FILE* file) {
  // A failed end seek or a negative position counts as length 0; after a successful end seek the
  // file is rewound to its start.
  if (::_fseeki64(file, 0, SEEK_END) != 0) return 0;
  const long long length = ::_ftelli64(file);
  ::_fseeki64(file, 0, SEEK_SET);
  return length > 0 ? static_cast<std::uint64_t>(length) : 0;
}

bool WriteAll(std::FILE* file, const unsigned char* data, std::size_t size) {
  return std::fwrite(data, 1, size, file) == size;
}

// Positions `file` at the start of its input window; `length` receives the window's size.
bool EnterInputWindow(std::FILE* file, bool limited, std::uint64_t offset, std::uint64_t limit,
                      std::uint64_t* length) {
  const std::uint64_t whole = FileLength(file);
  if (!limited) {
    *length = whole;
    return true;
  }
  // A window starting past the file's end fails. One reaching beyond the end is shortened to what
  // remains: offset 4 with limit 100 in a 50-byte file gives 46 bytes.
  if (offset > whole || ::_fseeki64(file, static_cast<long long>(offset), SEEK_SET) != 0) {
    return false;
  }
  *length = whole - offset < limit ? whole - offset : limit;
  return true;
}

// Reads the next piece of the window; `left` counts the window's unread bytes.
uInt ReadPiece(std::FILE* file, unsigned char* buffer, std::size_t capacity, std::uint64_t* left) {
  const std::size_t wanted = *left < capacity ? static_cast<std::size_t>(*left) : capacity;
  // With nothing left, no read happens, so end-of-file may never be flagged; this is why compress
  // also tests left == 0.
  const std::size_t read = wanted ? std::fread(buffer, 1, wanted, file) : 0;
  *left -= read;
  return static_cast<uInt>(read);
}

}  // namespace

int ZlibProgressPercent(std::uint64_t consumed, std::uint64_t length) {
  if (length == 0) return 100;
  if (length > kLargeInput) return static_cast<int>(consumed / (length / 100));
  return static_cast<int>(consumed * 100 / length);
}

void ZlibEngine::LimitInput(std::uint64_t offset, std::uint64_t length) {
  input_limited_ = true;
  input_offset_ = offset;
  input_length_ = length;
}

void ZlibEngine::LimitOutput(std::uint64_t bytes) {
  output_limited_ = true;
  output_limit_ = bytes;
}

ZlibEngine::ZlibEngine() {
  // The conversion points at the base subobject, so the memset clears zlib's fields only and
  // leaves the engine's flags and limits as set.
  z_stream* state = this;
  std::memset(state, 0, sizeof(z_stream));
}

void ZlibEngine::progress(int) {}

void ZlibEngine::status(const char*) {}

int ZlibEngine::Finish(int result) {
  if (result == Z_OK) {
    status("Success");
  } else if (result == kZlibAborted) {
    status("User Abort");
  } else {
    status("Zlib Error");
  }
  return result;
}

int ZlibEngine::compress(const wchar_t* input, const wchar_t* output, int level) {
  abort_requested_ = false;
  ScopedFile in = OpenFile(input, L"rb");
  if (!in) return Finish(Z_ERRNO);
  ScopedFile out = OpenFile(output, L"wb");
  if (!out) return Finish(Z_ERRNO);
  std::uint64_t length = 0;
  if (!EnterInputWindow(in.get(), input_limited_, input_offset_, input_length_, &length)) {
    return Finish(Z_ERRNO);
  }
  std::uint64_t left = length;

  z_stream* state = this;
  // Cleared before each run so that nothing from an earlier stream reaches deflateInit; null
  // zalloc, zfree and opaque make zlib use its default allocator.
  std::memset(state, 0, sizeof(z_stream));
  int result = deflateInit(state, level);
  if (result != Z_OK) return Finish(result);

  std::uint64_t consumed = 0;
  int flush = Z_NO_FLUSH;
  do {
    avail_in = ReadPiece(in.get(), input_, sizeof(input_), &left);
    if (std::ferror(in.get())) {
      result = Z_ERRNO;
      break;
    }
    consumed += avail_in;
    // Z_FINISH goes with the last piece, even an empty first piece, so that deflate writes the
    // stream's end; the outer loop then stops.
    flush = std::feof(in.get()) || left == 0 ? Z_FINISH : Z_NO_FLUSH;
    next_in = input_;
    // Output is drained until deflate leaves room in the buffer, which means it has nothing more
    // pending for this input.
    do {
      avail_out = sizeof(output_);
      next_out = output_;
      result = deflate(state, flush);
      if (result == Z_STREAM_ERROR) break;
      if (!WriteAll(out.get(), output_, sizeof(output_) - avail_out)) result = Z_ERRNO;
    } while (result != Z_ERRNO && avail_out == 0);
    if (result == Z_STREAM_ERROR || result == Z_ERRNO) break;
    progress(ZlibProgressPercent(consumed, length));
    if (abort_requested_) {
      result = kZlibAborted;
      break;
    }
    // Non-error results such as Z_BUF_ERROR or Z_STREAM_END are folded into Z_OK here, so the
    // flush check and Finish see success.
    result = Z_OK;
  } while (flush != Z_FINISH);
  deflateEnd(state);
  // Buffered bytes are flushed only on success, and a failed flush turns success into Z_ERRNO
  // before the file closes.
  if (result == Z_OK && std::fflush(out.get()) != 0) result = Z_ERRNO;
  return Finish(result);
}

int ZlibEngine::decompress(const wchar_t* input, const wchar_t* output) {
  abort_requested_ = false;
  ScopedFile in = OpenFile(input, L"rb");
  if (!in) return Finish(Z_ERRNO);
  ScopedFile out = OpenFile(output, L"wb");
  if (!out) return Finish(Z_ERRNO);
  std::uint64_t length = 0;
  if (!EnterInputWindow(in.get(), input_limited_, input_offset_, input_length_, &length)) {
    return Finish(Z_ERRNO);
  }
  std::uint64_t left = length;
  std::uint64_t room = output_limited_ ? output_limit_ : ~std::uint64_t{0};

  z_stream* state = this;
  std::memset(state, 0, sizeof(z_stream));
  int result = inflateInit(state);
  if (result != Z_OK) return Finish(result);

  std::uint64_t consumed = 0;
  do {
    avail_in = ReadPiece(in.get(), input_, sizeof(input_), &left);
    if (std::ferror(in.get())) {
      result = Z_ERRNO;
      break;
    }
    // Input ended before the stream did: the stream is cut short.
    if (avail_in == 0) {
      result = Z_DATA_ERROR;
      break;
    }
    consumed += avail_in;
    next_in = input_;
    do {
      avail_out = sizeof(output_);
      next_out = output_;
      result = inflate(state, Z_NO_FLUSH);
      if (result == Z_NEED_DICT) result = Z_DATA_ERROR;
      if (result == Z_STREAM_ERROR || result == Z_DATA_ERROR || result == Z_MEM_ERROR) break;
      const std::size_t produced = sizeof(output_) - avail_out;
      // Only output beyond the room fails. With room 4095 and a full 4096-byte buffer, 4095 bytes
      // are written and the run ends; with room equal to what remains, the stream ends normally.
      if (produced > room) {
        WriteAll(out.get(), output_, static_cast<std::size_t>(room));
        result = kZlibOutputLimit;
        break;
      }
      room -= produced;
      if (!WriteAll(out.get(), output_, produced)) result = Z_ERRNO;
    } while (result != Z_ERRNO && avail_out == 0);
    // Z_BUF_ERROR here only means inflate needs more input, so the loop goes on to read the next
    // piece.
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) break;
    progress(ZlibProgressPercent(consumed, length));
    // Once the stream has ended, a raised flag is ignored and the run succeeds.
    if (result != Z_STREAM_END && abort_requested_) {
      result = kZlibAborted;
      break;
    }
  } while (result != Z_STREAM_END);
  inflateEnd(state);
  // Output cut at the limit is still flushed, so the file holds exactly the limit's bytes.
  if (result == Z_STREAM_END || result == kZlibOutputLimit) {
    if (std::fflush(out.get()) != 0) result = Z_ERRNO;
  }
  // Z_STREAM_END becomes Z_OK so that Finish reports "Success"; kZlibOutputLimit, like Z_ERRNO,
  // reports "Zlib Error".
  if (result == Z_STREAM_END) result = Z_OK;
  return Finish(result);
}

}  // namespace setup
