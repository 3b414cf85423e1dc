file(GLOB_RECURSE qml_files ${SOURCE_DIR}/app/*.qml ${SOURCE_DIR}/platform/*.qml ${SOURCE_DIR}/shield/*.qml
     ${SOURCE_DIR}/tests/*.qml)
if(NOT qml_files)
    return()
endif()
# Every module of ours is generated under <build>/qml (see vexlo_qml_module).
execute_process(COMMAND ${QMLLINT} -I ${BUILD_DIR}/qml ${qml_files} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "qmllint found problems in the QML above")
endif()
