# Included by tests/CMakeLists.txt when clang++ is on the machine: builds the
# fuzz targets as a project of their own (they need clang and every source
# compiled with the sanitizers) and replays each one's corpus under
# AddressSanitizer and UndefinedBehaviorSanitizer, label fuzz.

# The fuzzer's runtime comes in a package of its own: without it, no fuzz tests.
set(_probe ${CMAKE_BINARY_DIR}/fuzz-probe)
file(WRITE ${_probe}.cpp
  "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
execute_process(COMMAND ${LIFESIM_CLANGXX} -fsanitize=fuzzer,address,undefined ${_probe}.cpp -o ${_probe}
  RESULT_VARIABLE _built OUTPUT_QUIET ERROR_QUIET)
if(NOT _built EQUAL 0)
  message(STATUS "fuzz tests skipped: ${LIFESIM_CLANGXX} cannot link libFuzzer (install libclang-rt-14-dev)")
  return()
endif()

include(ExternalProject)
ExternalProject_Add(lifesim_fuzz
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/fuzz
  BINARY_DIR ${CMAKE_BINARY_DIR}/fuzz
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${LIFESIM_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)

foreach(target fuzz_bank_amount fuzz_content fuzz_driver fuzz_store_load)
  add_test(NAME fuzz.${target}
    COMMAND sh ${CMAKE_SOURCE_DIR}/fuzz/run.sh ${CMAKE_BINARY_DIR}/fuzz --replay ${CMAKE_BINARY_DIR}/fuzz-work ${target})
  set_tests_properties(fuzz.${target} PROPERTIES LABELS fuzz TIMEOUT 120)
endforeach()
