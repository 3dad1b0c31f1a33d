# Cross build for another Linux CPU with Debian's cross compiler for it (g++-<triple>); the
# tests run under qemu-user with the cross C library as the target's root (package qemu-user).
# The target triple is the parameter, e.g. aarch64-linux-gnu, riscv64-linux-gnu,
# s390x-linux-gnu (big-endian), i686-linux-gnu or arm-linux-gnueabihf (both 32-bit):
#   cmake -S . -B build/s390x -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/cross-linux-gnu.cmake \
#         -DBMI_TARGET_TRIPLE=s390x-linux-gnu -DBMI_GUI=OFF
# The emulator is qemu-user's for the triple's CPU (i686 runs under qemu-i386, arm under
# qemu-arm, aarch64 under qemu-aarch64) unless BMI_QEMU names another; an x86-64 host that
# runs 32-bit programs runs i686 itself.
if(NOT BMI_TARGET_TRIPLE)
  message(FATAL_ERROR "Set BMI_TARGET_TRIPLE to a Debian cross triple, e.g. riscv64-linux-gnu")
endif()
# The checks CMake compiles in projects of their own see the triple too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BMI_TARGET_TRIPLE BMI_QEMU)

string(REGEX MATCH "^[^-]+" bmi_target_cpu "${BMI_TARGET_TRIPLE}")
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${bmi_target_cpu})

set(CMAKE_C_COMPILER ${BMI_TARGET_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${BMI_TARGET_TRIPLE}-g++)

# Libraries and headers come from the target's root or Debian's multiarch folder only, never
# from the host; programs (the build tools) from the host.
set(BMI_TARGET_ROOT /usr/${BMI_TARGET_TRIPLE})
set(CMAKE_FIND_ROOT_PATH ${BMI_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR}
    "/usr/lib/${BMI_TARGET_TRIPLE}/pkgconfig:${BMI_TARGET_ROOT}/lib/pkgconfig")

# qemu-user names its emulators by architecture, not by the triple's CPU model.
if(bmi_target_cpu MATCHES "^i[3-6]86$")
  set(bmi_qemu_cpu i386)
elseif(bmi_target_cpu MATCHES "^arm(v[0-9]+[a-z]*)?$")
  set(bmi_qemu_cpu arm)
elseif(bmi_target_cpu MATCHES "^powerpc(64)?(le)?$")
  string(REPLACE "powerpc" "ppc" bmi_qemu_cpu "${bmi_target_cpu}")
else()
  set(bmi_qemu_cpu ${bmi_target_cpu})
endif()
# 32-bit x86 programs run on the x86-64 host's own CPU where its kernel runs them, started by
# the target's dynamic loader: qemu-i386 models the x87 unit in software and differs from it
# (it rounds loads to the precision setting and raises no denormal flag in comparisons), which
# the tests against the hardware's answers would report as faults.
set(bmi_loader ${BMI_TARGET_ROOT}/lib/ld-linux.so.2)
set(bmi_native OFF)
if(NOT BMI_QEMU AND bmi_qemu_cpu STREQUAL "i386" AND CMAKE_HOST_SYSTEM_PROCESSOR STREQUAL "x86_64"
   AND EXISTS ${bmi_loader})
  execute_process(COMMAND ${bmi_loader} --version RESULT_VARIABLE bmi_loader_result
                  OUTPUT_QUIET ERROR_QUIET)
  if(bmi_loader_result EQUAL 0)
    set(bmi_native ON)
  endif()
endif()
if(bmi_native)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${bmi_loader} --library-path ${BMI_TARGET_ROOT}/lib)
else()
  find_program(BMI_QEMU qemu-${bmi_qemu_cpu} REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BMI_QEMU} -L ${BMI_TARGET_ROOT})
  # qemu-i386 neither models the x87 unit as the hardware does nor starts the 32-bit program's
  # threads (a thread's start spins for good): 40-cross.sh builds i686 but runs no test there.
  if(bmi_qemu_cpu STREQUAL "i386")
    set(BMI_X87_EMULATED ON CACHE INTERNAL "i686's tests would run under qemu-i386")
  endif()
endif()
