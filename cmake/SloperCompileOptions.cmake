# Options every target of the project gets through sloper::options.
# The arithmetic must stay IEEE 754 to the last bit: no contraction of a
# quotient and a product into a fused operation, no fast-math.
add_library(sloper_options INTERFACE)
add_library(sloper::options ALIAS sloper_options)
target_compile_options(sloper_options INTERFACE
  -Wall -Wextra -Wpedantic
  -ffp-contract=off -fno-fast-math
  # g++ 12 reports std::string copies as overlapping at -O2 (GCC bug 105329).
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>
  $<$<BOOL:${SLOPER_WARNINGS_AS_ERRORS}>:-Werror>)

# A MinGW build carries the C and C++ run-time libraries inside each
# program, so that the one .exe runs by itself.
if(MINGW)
  target_link_options(sloper_options INTERFACE -static)
endif()
