// The template instantiated for both arithmetics, so that callers see only its declaration.
#include "assessment/AssessmentWith.h"

namespace bmi {

#define BMI_INSTANTIATE(A)                                     \
  template double TextToDoubleWith<A>(std::string_view, char); \
  template double BodyMassIndexWith<A>(double, double);        \
  template Assessment AssessWith<A>(std::string_view, std::string_view, char);
BMI_FOR_EACH_ARITHMETIC(BMI_INSTANTIATE)
#undef BMI_INSTANTIATE

}  // namespace bmi
