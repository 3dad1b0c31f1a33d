// The software arithmetic against the x87 unit, operation by operation: the same result bits
// and the same six fault flags on random operands of every encoding, and the unit still gives
// the answers recorded for the edges.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "OperandGenerator.h"
#include "Operation.h"
#include "RecordedAnswers.h"
#include "runtime/SoftArith.h"
#include "runtime/X87Arith.h"
#include "tests/support/SweepSize.h"

namespace softtest {
namespace {

using bmi::test::kReportedMismatches;
using rt::SoftArith;
using rt::X87Arith;

// A tenth of the sweep's cases for each of the eight kinds.
long long OperationsPerKind() {
  // This is a function-local static, so SweepCases is read once, on the first call, even though
  // the loop condition calls this function on every iteration.
  static const long long n = bmi::test::SweepCases() / 10;
  return n;
}

class DifferentialTest : public ::testing::Test {
 protected:
  // Resetting the unit before and after each test keeps flags and settings left by one test out of
  // the next test's outcomes.
  void SetUp() override { X87Arith::Reset(); }
  void TearDown() override { X87Arith::Reset(); }
};

// Each recorded edge row becomes its own test case, and the fixture's reset runs around each one.
class RecordedAnswerOnX87Test : public DifferentialTest,
                                public ::testing::WithParamInterface<RecordedAnswer> {};

TEST_P(RecordedAnswerOnX87Test, the_x87_unit_gives_the_recorded_answer) {
  const RecordedAnswer& row = GetParam();
  EXPECT_EQ(Perform<X87Arith>(row.op, row.a, row.b), row.x87)
      << OpName(row.op) << "(" << Hex(row.a) << ", " << Hex(row.b) << ")";
}

// Generated test names may hold only letters, digits and underscores, so every other character
// becomes '_'. The unsigned char cast keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Edges, RecordedAnswerOnX87Test, ::testing::ValuesIn(kRecordedAnswers),
                         [](const auto& info) {
                           std::string name(info.param.name);
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

class RandomOperationTest : public DifferentialTest, public ::testing::WithParamInterface<Op> {};

TEST_P(RandomOperationTest, software_gives_the_x87_bits_and_flags) {
  const Op op = GetParam();
  // Offsetting the seed by the operation gives each kind its own stream, which repeats from run to
  // run.
  OperandGenerator gen(0x5EED0000u + static_cast<unsigned>(op));
  int mismatches = 0;
  // The loop stops after kReportedMismatches failures, so a systematic difference does not flood
  // the report.
  for (long long i = 0; i < OperationsPerKind() && mismatches < kReportedMismatches; ++i) {
    rt::ExtendedBits a = gen.Any();
    rt::ExtendedBits b{};
    switch (op) {
      case Op::kAdd:
      case Op::kMul:
      case Op::kDiv:
        // Partner picks a second operand suited to the operation and to a. The coin-flip swap puts
        // the chosen operand on either side.
        b = gen.Partner(a, op);
        if (gen.Below(2) == 0) std::swap(a, b);
        break;
      case Op::kLess:
        // One time in four, b differs from a only in the two lowest significand bits, or not at
        // all, which exercises comparisons of nearly equal values.
        b = gen.Below(4) == 0 ? rt::ExtendedBits{a.significand ^ (gen.Next() & 3), a.sign_exponent}
                              : gen.Any();
        break;
      case Op::kToDouble:
        if (gen.Below(2) == 0) a = gen.NearDoubleRange();
        break;
      case Op::kToInt64:
      case Op::kRoundToInteger:
        if (gen.Below(2) == 0) a = gen.NearIntegers();
        break;
      case Op::kFromDouble:
        // A conversion from a plain type carries its raw input in the significand field.
        a = {gen.DoubleBits(), 0};
        break;
      case Op::kFromInt64:
        // The random shift of 0 to 63 spreads the magnitudes. For example, a shift of 60 leaves at
        // most 4 bits, a value below 16.
        a = {gen.Next() >> gen.Below(64), 0};
        break;
    }
    const Outcome x87 = Perform<X87Arith>(op, a, b);
    const Outcome soft = Perform<SoftArith>(op, a, b);
    if (!(x87 == soft)) {
      ++mismatches;
      ADD_FAILURE() << OpName(op) << "(" << Hex(a) << ", " << Hex(b) << "): x87 " << x87
                    << ", software " << soft;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, RandomOperationTest,
                         ::testing::Values(Op::kAdd, Op::kMul, Op::kDiv, Op::kRoundToInteger,
                                           Op::kToDouble, Op::kToInt64, Op::kFromDouble,
                                           Op::kFromInt64, Op::kLess),
                         [](const auto& info) { return std::string(OpName(info.param)); });

}  // namespace
}  // namespace softtest
