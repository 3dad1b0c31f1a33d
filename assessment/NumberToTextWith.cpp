// The template instantiated for both arithmetics, so that callers see only its declaration.
#include "assessment/NumberToTextWith.h"

namespace bmi {

#define BMI_INSTANTIATE(A)                                  \
  template DecimalForm DecimalFormWith<A>(A::Value);        \
  template std::string NumberToTextWith<A>(A::Value, char); \
  template std::string DoubleToTextWith<A>(double, char);
BMI_FOR_EACH_ARITHMETIC(BMI_INSTANTIATE)
#undef BMI_INSTANTIATE

}  // namespace bmi
