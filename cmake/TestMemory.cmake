# Every test claims CTest "memory" slots of 64 MiB for the peak proportional memory that its
# program reaches in the sanitizer build, child processes included, so that a test step runs only
# as many tests at once as the memory holds: scripts/test.sh gives each step two thirds of the
# memory available at its start. The peaks are measured with scripts/measure-test-memory.sh and
# kept here, a little above the figure, for the programs above the default; a program that grows
# past its figure makes the step's memory err high again, so measure anew after heavy changes.
set(IW_TEST_MEMORY_DEFAULT_MIB 256)
set(IW_TEST_MEMORY_MIB_document_tests 1300)
set(IW_TEST_MEMORY_MIB_lib_base_tests 480)
set(IW_TEST_MEMORY_MIB_notecore_tests 1100)
set(IW_TEST_MEMORY_MIB_plugin_note_tests 1600)

# iw_test_memory_groups(<program or test name> <out variable>): the RESOURCE_GROUPS value.
function(iw_test_memory_groups name out)
  if(DEFINED IW_TEST_MEMORY_MIB_${name})
    set(mib ${IW_TEST_MEMORY_MIB_${name}})
  else()
    set(mib ${IW_TEST_MEMORY_DEFAULT_MIB})
  endif()
  math(EXPR slots "(${mib} + 63) / 64")
  set(${out} "memory:${slots}" PARENT_SCOPE)
endfunction()

# iw_claim_test_memory(<test> [<program>]): the claim of a test added with add_test, by its
# program's figure (the test's own name where no program is given).
function(iw_claim_test_memory test)
  set(program ${test})
  if(ARGC GREATER 1)
    set(program ${ARGV1})
  endif()
  iw_test_memory_groups(${program} groups)
  set_tests_properties(${test} PROPERTIES RESOURCE_GROUPS "${groups}")
endfunction()
