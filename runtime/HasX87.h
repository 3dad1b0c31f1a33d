// Whether the CPU the code is compiled for has an x87 unit: BMI_HAS_X87 is 1 on x86-64 and on
// 32-bit x86 (i686), 0 on every other CPU. The code decides it here only; the build's
// BMI_HAS_X87 (the top CMakeLists.txt) decides it from the target processor, and the test of
// the program's arithmetic checks that the two agree.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#define BMI_HAS_X87 1
#else
#define BMI_HAS_X87 0
#endif
