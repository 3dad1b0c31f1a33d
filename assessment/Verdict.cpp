#include "assessment/Verdict.h"

namespace bmi {

int BandOf(double bmi) {
  if (bmi < 18.5) return 1;
  if (bmi < 23.0) return 2;
  if (bmi < 25.0) return 3;
  if (bmi < 30.0) return 4;
  return 5;
}

std::string_view VerdictText(int band) {
  static constexpr std::string_view kVerdicts[5] = {
      "您的體重過瘦",            // too thin
      "您的體重屬於正常",        // normal
      "您的體重屬於肥胖",        // obese
      "您的體重屬於肥胖第一級",  // obese, grade one
      "您的體重屬於肥胖第二級",  // obese, grade two
  };
  return kVerdicts[band - 1];
}

}  // namespace bmi
