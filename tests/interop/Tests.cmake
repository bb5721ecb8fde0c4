# The official SignalR JavaScript client against our hub (Node.js, packages locked here).
if(TARGET caseroll-hub)
  add_test(NAME hub_interop_signalr_js
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/interop/run.sh $<TARGET_FILE:caseroll-hub>
            ${CMAKE_BINARY_DIR}/interop)
  set_tests_properties(hub_interop_signalr_js PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
