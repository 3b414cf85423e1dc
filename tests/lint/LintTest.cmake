# A lint test whose tool is missing is still there and fails, naming the tool: a check left out passes unseen.
# vexlo_lint_test(<test name> <variable find_program set> <tool's name> COMMAND <command...>)
set(VEXLO_MISSING_TOOL_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/MissingTool.cmake)

function(vexlo_lint_test name tool_variable tool_name)
    cmake_parse_arguments(PARSE_ARGV 3 lint "" "" COMMAND)
    if(${tool_variable})
        add_test(NAME ${name} COMMAND ${lint_COMMAND})
    else()
        add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -DTEST=${name} -DTOOL=${tool_name}
                                      -P ${VEXLO_MISSING_TOOL_SCRIPT})
    endif()
endfunction()
