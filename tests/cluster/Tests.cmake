# Three hub nodes on one PostgreSQL and one Redis behind HAProxy, driven through the balancer and
# directly by the official SignalR JavaScript client.
if(TARGET caseroll-hub)
  add_test(NAME hub_cluster_haproxy
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cluster/run.sh $<TARGET_FILE:caseroll-hub>
            ${CMAKE_BINARY_DIR}/cluster-js)
  set_tests_properties(hub_cluster_haproxy PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
