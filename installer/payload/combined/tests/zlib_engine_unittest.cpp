/*
 * Checks ZlibEngine end to end on temporary files. Compression must produce a standard zlib stream
 * that zlib's own one-shot decoder restores, and the engine's decompression must restore the same
 * bytes. Cut, damaged, empty and unopenable inputs must come back as zlib result codes. A subclass
 * records the hook calls and raises the abort flag from inside progress, which is where the engine
 * checks it. Further cases read a stream stored inside a larger file, stop inflation at byte
 * counts near the 4096-byte buffer, and check the percentage arithmetic on both sides of its
 * large-input switch.
 */
#include "payload/combined/zlib_engine.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "payload/combined/tests/combined_test_support.h"
#include "payload/sevenzip/tests/sevenzip_test_support.h"

namespace setup {
namespace {

using testutil::ReadBytes;
using testutil::SampleBytes;
using testutil::TempFolder;
using testutil::WriteBytes;

// Records what the hooks saw; can stop the run at a given percentage.
class RecordingEngine : public ZlibEngine {
 public:
  void progress(int percent) override {
    percents.push_back(percent);
    // An abort_at of -1 never aborts. Otherwise the first report at or above it raises the flag,
    // and the engine checks the flag right after this hook returns, so the run stops before its
    // next buffer.
    if (abort_at >= 0 && percent >= abort_at) RequestAbort();
  }
  void status(const char* message) override { statuses.push_back(message); }

  int abort_at = -1;
  std::vector<int> percents;
  std::vector<std::string> statuses;
};

// zlib's one-shot decoder, independent of the engine's streaming loop.
std::string Uncompress(const std::string& stream, std::size_t expected_size) {
  // size tells uncompress how much room it has and then receives the decoded length; a longer
  // result fails as a buffer error and yields the marker string.
  uLongf size = static_cast<uLongf>(expected_size);
  std::string out(expected_size + 1, '\0');
  if (uncompress(reinterpret_cast<Bytef*>(&out[0]), &size,
                 reinterpret_cast<const Bytef*>(stream.data()),
                 static_cast<uLong>(stream.size())) != Z_OK) {
    return "<not a zlib stream>";
  }
  out.resize(size);
  return out;
}

class ZlibEngineTest : public ::testing::TestWithParam<std::size_t> {
 protected:
  TempFolder temp_;
};

TEST_P(ZlibEngineTest, RoundTripIsOneLevel6StreamThatZlibReads) {
  const std::string original = SampleBytes(GetParam(), 7);
  ASSERT_TRUE(WriteBytes(temp_ / L"in", original));
  RecordingEngine engine;
  ASSERT_EQ(engine.compress((temp_ / L"in").c_str(), (temp_ / L"z").c_str(), 6), 0);
  const std::string stream = ReadBytes(temp_ / L"z");
  ASSERT_GE(stream.size(), 2u);
  // RFC 1950 header: deflate with a 32 KiB window, default-level flag.
  EXPECT_EQ(static_cast<unsigned char>(stream[0]), 0x78);
  EXPECT_EQ(static_cast<unsigned char>(stream[1]), 0x9C);
  EXPECT_EQ(Uncompress(stream, original.size()), original);
  // Progress comes once per input buffer and ends at 100 even for the empty case, because
  // ZlibProgressPercent treats a zero length as complete.
  EXPECT_EQ(engine.percents.back(), 100);
  EXPECT_EQ(engine.statuses, std::vector<std::string>{"Success"});

  RecordingEngine reader;
  ASSERT_EQ(reader.decompress((temp_ / L"z").c_str(), (temp_ / L"out").c_str()), 0);
  EXPECT_EQ(ReadBytes(temp_ / L"out"), original);
  EXPECT_EQ(reader.statuses, std::vector<std::string>{"Success"});
}

// Empty, under one buffer, exactly one and two buffers, and a multi-buffer file.
INSTANTIATE_TEST_SUITE_P(Sizes, ZlibEngineTest, ::testing::Values(0u, 1u, 4096u, 8192u, 300000u));

class ZlibEngineFailureTest : public ::testing::Test {
 protected:
  TempFolder temp_;
};

TEST_F(ZlibEngineFailureTest, CutOrDamagedStreamsFailWithZlibCodes) {
  const std::string original = SampleBytes(100000, 3);
  ASSERT_TRUE(WriteBytes(temp_ / L"in", original));
  ZlibEngine engine;
  ASSERT_EQ(engine.compress((temp_ / L"in").c_str(), (temp_ / L"z").c_str(), 6), 0);
  const std::string stream = ReadBytes(temp_ / L"z");

  ASSERT_TRUE(WriteBytes(temp_ / L"cut", stream.substr(0, stream.size() / 2)));
  RecordingEngine cut;
  // With half the stream, inflate keeps waiting for input until the engine's next read returns
  // nothing; the engine reports that as Z_DATA_ERROR, and Finish sends the generic error status.
  EXPECT_EQ(cut.decompress((temp_ / L"cut").c_str(), (temp_ / L"out").c_str()), Z_DATA_ERROR);
  EXPECT_EQ(cut.statuses, std::vector<std::string>{"Zlib Error"});

  std::string flipped = stream;
  flipped[flipped.size() - 2] ^= 0x55;  // inside the Adler-32 check value
  ASSERT_TRUE(WriteBytes(temp_ / L"flipped", flipped));
  // Changed trailer bytes make inflate itself report Z_DATA_ERROR when the checksum is compared at
  // the end.
  EXPECT_EQ(engine.decompress((temp_ / L"flipped").c_str(), (temp_ / L"out").c_str()),
            Z_DATA_ERROR);

  ASSERT_TRUE(WriteBytes(temp_ / L"text", "not a zlib stream at all"));
  EXPECT_EQ(engine.decompress((temp_ / L"text").c_str(), (temp_ / L"out").c_str()), Z_DATA_ERROR);

  ASSERT_TRUE(WriteBytes(temp_ / L"empty", ""));
  // An empty file gives no input at all, so the first read already takes the cut-stream path.
  EXPECT_EQ(engine.decompress((temp_ / L"empty").c_str(), (temp_ / L"out").c_str()), Z_DATA_ERROR);
}

TEST_F(ZlibEngineFailureTest, UnopenableFilesAnswerErrno) {
  ZlibEngine engine;
  EXPECT_EQ(engine.compress((temp_ / L"missing").c_str(), (temp_ / L"z").c_str(), 6), Z_ERRNO);
  ASSERT_TRUE(WriteBytes(temp_ / L"in", "data"));
  EXPECT_EQ(engine.compress((temp_ / L"in").c_str(), (temp_ / L"no\\such\\z").c_str(), 6), Z_ERRNO);
  EXPECT_EQ(engine.decompress((temp_ / L"missing").c_str(), (temp_ / L"out").c_str()), Z_ERRNO);
}

TEST_F(ZlibEngineFailureTest, AbortFlagStopsBothDirections) {
  ASSERT_TRUE(WriteBytes(temp_ / L"in", SampleBytes(200000, 5)));
  RecordingEngine packer;
  packer.abort_at = 10;
  // Progress runs after each 4096-byte buffer. The fifth buffer brings 20480 of 200000 bytes,
  // which is 10 percent by integer division, so the run stops there.
  EXPECT_EQ(packer.compress((temp_ / L"in").c_str(), (temp_ / L"z").c_str(), 6), kZlibAborted);
  EXPECT_EQ(packer.statuses, std::vector<std::string>{"User Abort"});
  EXPECT_LT(packer.percents.back(), 100);

  ZlibEngine whole;
  ASSERT_EQ(whole.compress((temp_ / L"in").c_str(), (temp_ / L"z").c_str(), 6), 0);
  RecordingEngine reader;
  // Zero aborts after the first input buffer unless the stream already ended within it, because
  // the engine ignores the flag once inflate reports the end.
  reader.abort_at = 0;
  EXPECT_EQ(reader.decompress((temp_ / L"z").c_str(), (temp_ / L"out").c_str()), kZlibAborted);
}

TEST_F(ZlibEngineFailureTest, WindowedInputAndLimitedOutput) {
  // A stream stored between other bytes is read in place.
  const std::string original = SampleBytes(50000, 8);
  const std::string stream = testutil::ZlibCompress(original);
  ASSERT_TRUE(WriteBytes(temp_ / L"framed", "head" + stream + "tail"));
  ZlibEngine windowed;
  // Offset 4 skips the four bytes of "head", and the length ends the window before "tail".
  windowed.LimitInput(4, stream.size());
  ASSERT_EQ(windowed.decompress((temp_ / L"framed").c_str(), (temp_ / L"out").c_str()), 0);
  EXPECT_EQ(ReadBytes(temp_ / L"out"), original);
  // Limits stay set on the engine, so this same object now compresses only the original's bytes
  // and leaves the appended text out of the stream.
  windowed.LimitInput(0, original.size());
  ASSERT_TRUE(WriteBytes(temp_ / L"in", original + "never packed"));
  ASSERT_EQ(windowed.compress((temp_ / L"in").c_str(), (temp_ / L"z").c_str(), 6), 0);
  EXPECT_EQ(Uncompress(ReadBytes(temp_ / L"z"), original.size()), original);

  // Output stops at the limit: exactly the limit's bytes, and the run says so.
  const struct {
    std::uint64_t limit;
    int result;
    std::size_t written;
  } cases[] = {{0, kZlibOutputLimit, 0},
               {4095, kZlibOutputLimit, 4095},
               {4097, kZlibOutputLimit, 4097},
               {original.size() - 1, kZlibOutputLimit, original.size() - 1},
               {original.size(), 0, original.size()},
               {original.size() + 1, 0, original.size()}};
  ASSERT_TRUE(WriteBytes(temp_ / L"stream", stream));
  // A run stops at the first output piece that does not fit in the remaining room and writes only
  // the part that does, so 4097 gives one full buffer plus one byte. A limit equal to the size
  // passes, because only output beyond the room fails.
  for (const auto& c : cases) {
    // A fresh engine for each case, since a limit stays in force for every later run.
    ZlibEngine limited;
    limited.LimitOutput(c.limit);
    EXPECT_EQ(limited.decompress((temp_ / L"stream").c_str(), (temp_ / L"out").c_str()), c.result)
        << c.limit;
    EXPECT_EQ(ReadBytes(temp_ / L"out"), original.substr(0, c.written)) << c.limit;
  }

  // The tests' stream of zeros is a sound stream of exactly that many zeros.
  ASSERT_TRUE(WriteBytes(temp_ / L"zeros", testutil::ZlibOfZeros(3)));
  ZlibEngine zeros;
  ASSERT_EQ(zeros.decompress((temp_ / L"zeros").c_str(), (temp_ / L"out").c_str()), 0);
  EXPECT_EQ(ReadBytes(temp_ / L"out"), std::string(3 << 20, '\0'));
}

TEST(ZlibProgressPercentTest, ScalesAndGuardsLargeInputs) {
  struct Case {
    std::uint64_t consumed;
    std::uint64_t length;
    int percent;
  };
  const Case cases[] = {
      {0, 0, 100},  // empty input is complete
      {0, 4096, 0},
      {2048, 4096, 50},
      {4096, 4096, 100},
      {5000000, 10000000, 50},             // at the limit: multiply first
      {3000000000ull, 4000000000ull, 75},  // beyond it: divide the length first
      {4000000000ull, 4000000000ull, 100},
  };
  // At exactly 10000000 the multiply-first branch runs: 5000000 * 100 / 10000000 = 50. Above it,
  // 3000000000 / (4000000000 / 100) = 3000000000 / 40000000 = 75.
  for (const Case& c : cases) {
    EXPECT_EQ(ZlibProgressPercent(c.consumed, c.length), c.percent)
        << c.consumed << " of " << c.length;
  }
}

}  // namespace
}  // namespace setup
