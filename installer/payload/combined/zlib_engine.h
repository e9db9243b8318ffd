#pragma once
// File-to-file zlib compression (one RFC 1950 stream) through two 4096-byte buffers and
// the C runtime's buffered binary file functions. Paths are wide, so no code-page
// conversion limits the names that can be used.

#include <zlib.h>

#include <cstdint>

namespace setup {

// Result of a run that was stopped through the abort flag.
constexpr int kZlibAborted = -7;
// Result of a decompression whose output ran past the limit set with LimitOutput; the
// output then holds exactly the limit's bytes.
constexpr int kZlibOutputLimit = -8;

// Progress of `consumed` input bytes out of `length`, in percent. Large inputs divide
// first so the product cannot overflow; an empty input is complete.
int ZlibProgressPercent(std::uint64_t consumed, std::uint64_t length);

// The engine is zlib's stream state with two hooks that a subclass may override. Its
// hooks are its only virtual operations; it is never deleted through a base pointer.
class ZlibEngine : public z_stream {
 public:
  ZlibEngine();
  ZlibEngine(const ZlibEngine&) = delete;
  ZlibEngine& operator=(const ZlibEngine&) = delete;

  // Both answer 0 on success, kZlibAborted when the abort flag was raised, or the
  // failing zlib code (Z_ERRNO, -1, when a file cannot be opened or a write falls short).
  int compress(const wchar_t* input, const wchar_t* output, int level);
  int decompress(const wchar_t* input, const wchar_t* output);

  // Called after every input buffer with the percentage consumed so far.
  virtual void progress(int percent);
  // Called once at the end: "Success", "Zlib Error" or "User Abort".
  virtual void status(const char* message);

  // Stops the running operation at its next buffer.
  void RequestAbort() { abort_requested_ = true; }

  // Later runs read only `length` bytes of their input from `offset` on, so a stream
  // stored inside a larger file is read in place.
  void LimitInput(std::uint64_t offset, std::uint64_t length);
  // Later decompressions write at most `bytes` bytes and answer kZlibOutputLimit when
  // the stream holds more: a stream of a few kilobytes may inflate to gigabytes.
  void LimitOutput(std::uint64_t bytes);

 private:
  int Finish(int result);

  bool abort_requested_ = false;
  bool input_limited_ = false;
  std::uint64_t input_offset_ = 0;
  std::uint64_t input_length_ = 0;
  bool output_limited_ = false;
  std::uint64_t output_limit_ = 0;
  unsigned char input_[4096];
  unsigned char output_[4096];
};

}  // namespace setup
