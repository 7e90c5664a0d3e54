# Every test claims CTest "memory" slots of 64 MiB for the peak proportional memory that its
# program reaches in the sanitizer build, child processes included, so that a test step runs only
# as many tests at once as the memory holds: scripts/test.sh gives each step two thirds of the
# memory available at its start. The peaks are measured with scripts/measure-test-memory.sh and
# kept here, 15 % above the figure, for the programs above the default; a program that grows
# past its figure makes the step's memory err high again, so measure anew after heavy changes.
set(IW_TEST_MEMORY_DEFAULT_MIB 256)
set(IW_TEST_MEMORY_MIB_app_database_tests 512)
set(IW_TEST_MEMORY_MIB_assistant_tests 704)
set(IW_TEST_MEMORY_MIB_calendar_cloud_tests 832)
set(IW_TEST_MEMORY_MIB_calendar_tests 896)
set(IW_TEST_MEMORY_MIB_document_tests 1216)
set(IW_TEST_MEMORY_MIB_epub_engine_tests 384)
set(IW_TEST_MEMORY_MIB_file_explorer_tests 1024)
set(IW_TEST_MEMORY_MIB_file_sync_end_to_end_tests 1920)
set(IW_TEST_MEMORY_MIB_inkwarden_tandro_tests 1664)
set(IW_TEST_MEMORY_MIB_knowledge_base_tests 1344)
set(IW_TEST_MEMORY_MIB_knowledge_sync_reliability_tests 1024)
set(IW_TEST_MEMORY_MIB_lib_base_tests 384)
set(IW_TEST_MEMORY_MIB_new_sync_cloud_tests 1152)
set(IW_TEST_MEMORY_MIB_new_sync_engine_tests 1280)
set(IW_TEST_MEMORY_MIB_new_sync_tests 576)
set(IW_TEST_MEMORY_MIB_notecore_binding_tests 832)
set(IW_TEST_MEMORY_MIB_notecore_dlopen_tests 512)
set(IW_TEST_MEMORY_MIB_notecore_stress_tests 1280)
set(IW_TEST_MEMORY_MIB_notecore_tests 1088)
set(IW_TEST_MEMORY_MIB_pdf_engine_tests 512)
set(IW_TEST_MEMORY_MIB_photo_smoke_tests 1280)
set(IW_TEST_MEMORY_MIB_plugin_note_tests 2432)
set(IW_TEST_MEMORY_MIB_reader_smoke_tests 768)
set(IW_TEST_MEMORY_MIB_smoke_tests 4224)
set(IW_TEST_MEMORY_MIB_sync_dir_kill_check 448)
set(IW_TEST_MEMORY_MIB_sync_kill_soak_tests 1216)
set(IW_TEST_MEMORY_MIB_sync_reliability_tests 2112)
set(IW_TEST_MEMORY_MIB_sync_soak_tests 1088)
set(IW_TEST_MEMORY_MIB_text_recognition_tests 384)
set(IW_TEST_MEMORY_MIB_todo_reliability_tests 1024)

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
