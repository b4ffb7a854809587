# Options every target of the project gets through sloper::options.
# The arithmetic must stay IEEE 754 to the last bit: no contraction of a
# quotient and a product into a fused operation, no fast-math.
add_library(sloper_options INTERFACE)
add_library(sloper::options ALIAS sloper_options)
# g++ 12 at -O2 takes std::string concatenations and copies for overlapping
# memcpy calls inside libstdc++'s char_traits: a false positive of
# -Wrestrict (GCC bug 105329, fixed in g++ 13). For the project's targets
# and GoogleTest built from source alike.
set(SLOPER_NO_FALSE_RESTRICT
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
target_compile_options(sloper_options INTERFACE
  -Wall -Wextra -Wpedantic
  -ffp-contract=off -fno-fast-math
  ${SLOPER_NO_FALSE_RESTRICT}
  $<$<BOOL:${SLOPER_WARNINGS_AS_ERRORS}>:-Werror>)

# Sanitizers for every target of the project, compiled and linked alike:
# SLOPER_SANITIZE=address,undefined. Any undefined behaviour stops the run.
if(SLOPER_SANITIZE)
  target_compile_options(sloper_options INTERFACE
    -fsanitize=${SLOPER_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(sloper_options INTERFACE -fsanitize=${SLOPER_SANITIZE})
endif()

# The fuzz targets' libraries carry libFuzzer's coverage instrumentation;
# the targets themselves link libFuzzer's driver (fuzz/CMakeLists.txt).
if(SLOPER_BUILD_FUZZERS)
  target_compile_options(sloper_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# 32-bit x86 compilers use the x87 unit by default, which rounds every
# result to its 64-bit significand first, so a double or single result is
# rounded twice. SSE2 rounds each operation once, to the type of the
# operation. The programs then need a processor with SSE2 (Pentium 4 and
# later). Long double stays the x87 type.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("#ifndef __i386__\n#error not 32-bit x86\n#endif\nint main() { return 0; }"
  SLOPER_TARGET_IS_I386)
if(SLOPER_TARGET_IS_I386)
  target_compile_options(sloper_options INTERFACE -msse2 -mfpmath=sse)
endif()

# A MinGW build carries the C and C++ run-time libraries inside each
# program, so that the one .exe runs by itself; except in the programs that
# link Qt's DLLs (target property SLOPER_SHARED_RUNTIME), which share the
# run-time DLLs with Qt, so that one C++ run-time serves both.
# No link time in the programs' headers: a build gives the same bytes
# whenever it is made.
if(MINGW)
  target_link_options(sloper_options INTERFACE
    $<$<NOT:$<BOOL:$<TARGET_PROPERTY:SLOPER_SHARED_RUNTIME>>>:-static>
    -Wl,--no-insert-timestamp)
endif()
