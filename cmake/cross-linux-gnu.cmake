# Cross build for another Linux CPU with Debian's cross compiler for it (g++-<triple>); the
# tests run under qemu-user with the cross C library as the target's root (package qemu-user).
# The target triple is the parameter, e.g. aarch64-linux-gnu, riscv64-linux-gnu or
# s390x-linux-gnu (big-endian):
#   cmake -S . -B build/s390x -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/cross-linux-gnu.cmake \
#         -DBMI_TARGET_TRIPLE=s390x-linux-gnu -DBMI_GUI=OFF
# The emulator is qemu-<first field of the triple> unless BMI_QEMU names another.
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

find_program(BMI_QEMU qemu-${bmi_target_cpu} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BMI_QEMU} -L ${BMI_TARGET_ROOT})
