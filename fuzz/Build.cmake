# Included by the game's build when clang is there: builds this folder with clang as an external
# project (the game itself is built with g++) and, with the tests, replays every corpus file
# and fuzzes each target for VORLIX_FUZZ_SECONDS.
include(ExternalProject)

set(VORLIX_FUZZ_SECONDS 3 CACHE STRING "Seconds each fuzz target runs in the tests")
set(VORLIX_FUZZ_TARGETS nrbf gamejson script settings replay)
set(VORLIX_FUZZ_BUILD_DIR ${CMAKE_BINARY_DIR}/fuzz)

ExternalProject_Add(vorlix_fuzzers
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/fuzz
  BINARY_DIR ${VORLIX_FUZZ_BUILD_DIR}
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${VORLIX_FUZZ_CXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
             -DVORLIX_SOURCE_DIR=${CMAKE_SOURCE_DIR} -DVORLIX_WERROR=${VORLIX_WERROR}
  # Its own two jobs beside the outer build's.
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${VORLIX_FUZZ_BUILD_DIR} -j 2
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")

if(VORLIX_TESTS)
  foreach(target ${VORLIX_FUZZ_TARGETS})
    set(fuzzer ${VORLIX_FUZZ_BUILD_DIR}/fuzz_${target})
    set(seeds ${CMAKE_SOURCE_DIR}/fuzz/corpus/${target})
    set(work ${VORLIX_FUZZ_BUILD_DIR}/work/${target})
    file(MAKE_DIRECTORY ${work}/corpus)
    file(GLOB seed_files CONFIGURE_DEPENDS ${seeds}/*)
    add_test(NAME fuzz.${target}.replay COMMAND ${fuzzer} ${seed_files})
    # New inputs go to the build folder's corpus; the seeds in the tree stay as committed.
    add_test(NAME fuzz.${target}.run
             COMMAND ${fuzzer} -max_total_time=${VORLIX_FUZZ_SECONDS} -timeout=10 -print_final_stats=1
                     -artifact_prefix=${work}/ ${work}/corpus ${seeds})
    set_tests_properties(fuzz.${target}.replay fuzz.${target}.run PROPERTIES TIMEOUT 120 LABELS fuzz)
  endforeach()
endif()
