# Options every target of the project gets through sloper_options().
# The arithmetic must stay IEEE 754 to the last bit: no contraction of a
# quotient and a product into a fused operation, no fast-math.
add_library(sloper_options INTERFACE)
add_library(sloper::options ALIAS sloper_options)
target_compile_options(sloper_options INTERFACE
  -Wall -Wextra -Wpedantic
  -ffp-contract=off -fno-fast-math
  $<$<BOOL:${SLOPER_WARNINGS_AS_ERRORS}>:-Werror>)
