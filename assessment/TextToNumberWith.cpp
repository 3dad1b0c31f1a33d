// The template instantiated for both arithmetics, so that callers see only its declaration.
#include "assessment/TextToNumberWith.h"

namespace bmi {

#define BMI_INSTANTIATE(A) template A::Value TextToNumberWith<A>(std::string_view, char);
BMI_FOR_EACH_ARITHMETIC(BMI_INSTANTIATE)
#undef BMI_INSTANTIATE

}  // namespace bmi
