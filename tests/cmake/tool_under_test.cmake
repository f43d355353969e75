# The nested build of host_runner.cmake: the end-to-end suite alone, against
# the tool it is handed, PIUID_TOOL_UNDER_TEST.
set(tool ${PIUID_TOOL_UNDER_TEST})
include(${CMAKE_CURRENT_LIST_DIR}/end_to_end_suite.cmake)
gtest_discover_tests(piuid_cli_test DISCOVERY_TIMEOUT 60)
