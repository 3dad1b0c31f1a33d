// Eight digits read in one word: the first character is the most significant digit in either
// byte order, and the load the build chose is the one for the byte order of the CPU the tests
// run on (under qemu-user in the cross builds: big-endian on s390x).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "assessment/DecimalText.h"
#include "assessment/TextToNumber.h"
#include "tests/support/DecimalSymbolScope.h"
#include "tests/support/ExtendedValues.h"

namespace bmi::detail {
// Names, not numbers, in a failure message.
void PrintTo(DigitWordLoad load, std::ostream* os) {
  switch (load) {
    case DigitWordLoad::kAsLoaded:
      *os << "as loaded";
      return;
    case DigitWordLoad::kByteReversed:
      *os << "byte-reversed";
      return;
    case DigitWordLoad::kNone:
      *os << "no word";
      return;
  }
}
}  // namespace bmi::detail

namespace bmi::test {
namespace {

using detail::DigitWordLoad;

// The load this CPU needs, from the order it stores a word's bytes in memory.
DigitWordLoad LoadForThisCpu() {
  const std::uint64_t word = 0x0102030405060708;
  unsigned char bytes[8];
  std::memcpy(bytes, &word, 8);
  bool little = true;
  bool big = true;
  for (int i = 0; i < 8; ++i) {
    little = little && bytes[i] == 8 - i;
    big = big && bytes[i] == i + 1;
  }
  return little ? DigitWordLoad::kAsLoaded
         : big  ? DigitWordLoad::kByteReversed
                : DigitWordLoad::kNone;
}

TEST(ReadEightDigits, the_word_is_loaded_for_the_byte_order_of_the_cpu_it_runs_on) {
  EXPECT_EQ(detail::kDigitWordLoad, LoadForThisCpu());
}

TEST(ReadEightDigits, eight_digits_give_their_value_with_the_first_most_significant) {
  if (detail::kDigitWordLoad == DigitWordLoad::kNone) {
    GTEST_SKIP() << "this CPU reads digits one at a time";
  }
  struct Row {
    const char* text;
    std::uint64_t value;
  };
  const Row rows[] = {
      {"00000000", 0},        {"00000009", 9},        {"10000000", 10000000},
      {"90000001", 90000001}, {"12345678", 12345678}, {"99999999", 99999999},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    std::uint64_t value = 0;
    EXPECT_TRUE(detail::ReadEightDigits(row.text, value));
    EXPECT_EQ(value, row.value);
  }
}

TEST(ReadEightDigits, any_other_byte_in_any_place_reads_no_word) {
  if (detail::kDigitWordLoad == DigitWordLoad::kNone) {
    GTEST_SKIP() << "this CPU reads digits one at a time";
  }
  for (int place = 0; place < 8; ++place) {
    for (int byte = 0; byte < 256; ++byte) {
      if (byte >= '0' && byte <= '9') continue;
      char text[] = "55555555";
      text[place] = static_cast<char>(byte);
      std::uint64_t value = 0;
      EXPECT_FALSE(detail::ReadEightDigits(text, value)) << "byte " << byte << " at " << place;
    }
  }
}

// The extended fields of an integer below 2^64, which every one below 2^63 fills exactly.
rt::ExtendedBits IntegerBits(std::uint64_t n) {
  const int lead = std::countl_zero(n);
  return {n << lead, static_cast<std::uint16_t>(16383 + 63 - lead)};
}

// Runs of every length, split by the decimal symbol at every place: the words start and stop
// at every offset within the integer part and the fraction, and the value is the same integer.
TEST(ReadEightDigits, digit_runs_read_by_word_and_one_at_a_time_give_the_same_integer) {
  DecimalSymbolScope dot('.');
  const std::string digits = "1234567890123456789";  // 19 digits, still below 2^63
  for (std::size_t length = 1; length <= digits.size(); ++length) {
    const std::string run = digits.substr(0, length);
    const rt::ExtendedBits want = IntegerBits(std::stoull(run));
    for (std::size_t split = 0; split <= length; ++split) {
      const std::string text = "0000000" + run.substr(0, split) + "." + run.substr(split) + "e" +
                               std::to_string(length - split);
      SCOPED_TRACE(text);
      EXPECT_EQ(BitsOf(TextToNumber(text)), want);
    }
  }
}

}  // namespace
}  // namespace bmi::test
