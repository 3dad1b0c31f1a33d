# Debian's hardening for the program as it ships: fortified C library calls, and relocations
# resolved at start and then made read-only. No stack guard: it instruments every conversion that
# keeps a digit buffer and made them 10-30 % slower, for code that indexes no buffer by input.
# Only in optimised builds, as _FORTIFY_SOURCE checks nothing without optimisation (and glibc
# warns). Not under the sanitizers or the fuzzers: their own checks cover the same calls, and
# the fortified variants would bypass their interceptors.
if(NOT BMI_SANITIZE AND NOT BMI_FUZZ)
  set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
  add_compile_definitions($<${optimised}:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro,-z,now)
endif()
