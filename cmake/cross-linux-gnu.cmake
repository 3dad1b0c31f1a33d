# Cross build for 64-bit ARM Linux with Debian's cross compiler (g++-aarch64-linux-gnu). The
# tests run under qemu-user with the cross C library as the target's root (package qemu-user).
#   cmake -S . -B build/aarch64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
#         -DBMI_GUI=OFF
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(BMI_TARGET_TRIPLE aarch64-linux-gnu)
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

find_program(BMI_QEMU qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BMI_QEMU} -L ${BMI_TARGET_ROOT})
