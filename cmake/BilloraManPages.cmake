# billora_install_man_pages(COMPONENT page...): installs roff manual pages,
# compressed as Debian wants them (gzip -9n: no name or time stamp, so two
# builds give the same file), into share/man/manN by their section suffix.
find_program(BILLORA_GZIP gzip REQUIRED)
function(billora_install_man_pages component)
  foreach(page ${ARGN})
    get_filename_component(source ${page} ABSOLUTE)
    get_filename_component(name ${page} NAME)
    string(REGEX MATCH "[0-9]$" section ${name})
    set(compressed ${CMAKE_CURRENT_BINARY_DIR}/man/${name}.gz)
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/man)
    execute_process(COMMAND ${BILLORA_GZIP} -9n -c ${source}
      OUTPUT_FILE ${compressed} RESULT_VARIABLE gzipped)
    if(NOT gzipped EQUAL 0)
      message(FATAL_ERROR "gzip ${source} failed")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    install(FILES ${compressed} DESTINATION share/man/man${section}
      COMPONENT ${component})
  endforeach()
endfunction()
