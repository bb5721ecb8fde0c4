# The hub's tests once more on PostgreSQL: one server for the whole run, a schema per test.
# Tests of one kind of store skip themselves on the other.
if(TARGET hub_tests)
  set(pg_state ${CMAKE_BINARY_DIR}/postgres-tests)
  set(pg_fixture ${CMAKE_CURRENT_LIST_DIR}/postgres_fixture.sh)
  add_test(NAME postgresql.server_start COMMAND bash ${pg_fixture} start ${pg_state})
  add_test(NAME postgresql.server_stop COMMAND bash ${pg_fixture} stop ${pg_state})
  set_tests_properties(postgresql.server_start PROPERTIES FIXTURES_SETUP postgres TIMEOUT 60
    SKIP_RETURN_CODE 77)
  set_tests_properties(postgresql.server_stop PROPERTIES FIXTURES_CLEANUP postgres TIMEOUT 60)
  gtest_discover_tests(hub_tests TEST_PREFIX "postgresql."
    TEST_FILTER "-ClientVersionTest.*:AccountRulesTest.*:SmtpMailerTest.*:*Sqlite*"
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED postgres
      ENVIRONMENT "CASEROLL_TEST_POSTGRES=${pg_state}/url")
endif()
