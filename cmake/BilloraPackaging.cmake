# Debian packages of the installed components, built by CPack from the same
# build: "billora" (the desktop program and the station's tools) and
# "billora-server" (the server and billora-pack). scripts/package.sh runs it.

# Packaging installs what the build made; it does not build everything first
# (scripts/package.sh builds the packaged programs, the tests run after a
# whole build).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# Each package's copyright file and changelog, which Debian requires in
# /usr/share/doc/PACKAGE/. The changelog is compressed without a time stamp,
# so that two builds give the same file.
foreach(pair "billora;desktop" "billora-server;server")
  list(GET pair 0 package)
  list(GET pair 1 component)
  set(PACKAGE ${package})
  set(VERSION ${PROJECT_VERSION})
  set(doc_dir ${CMAKE_BINARY_DIR}/packaging/${package})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in
    ${doc_dir}/changelog @ONLY)
  execute_process(COMMAND ${BILLORA_GZIP} -9nf ${doc_dir}/changelog)
  install(FILES ${doc_dir}/changelog.gz DESTINATION share/doc/${package}
    COMPONENT ${component})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
    DESTINATION share/doc/${package} COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME billora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Billora developers")
set(CPACK_PACKAGE_CONTACT "Billora developers <billora@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
# The build keeps its line tables; the packages carry stripped programs.
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL desktop server)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://billora.example.org")

set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME billora)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_SECTION education)
set(CPACK_DEBIAN_DESKTOP_DESCRIPTION
  "Hungarian typing practice and examination editor
Billora is a typing editor for Hungarian schools: a student copies an
etalon text, and the program counts the keystrokes and the errors, works
out the net keystroke rate and the grade, and keeps the results for the
teacher. The package also has billora-eval (evaluation from the command
line), billora-text (the teacher's text tools) and billora-station (a
station's classroom start and teacher password).")
# Word-processor documents are read and written through LibreOffice, driven
# by a Python worker over UNO; pdftotext gives the printed line layout.
set(CPACK_DEBIAN_DESKTOP_PACKAGE_DEPENDS
  "libreoffice-writer-nogui | libreoffice-writer, python3, python3-uno, poppler-utils")
# The etalon's Courier New is metric-compatible Liberation Mono; Qt's own
# dialogs in Hungarian; the word processor's Hungarian hyphenation.
set(CPACK_DEBIAN_DESKTOP_PACKAGE_RECOMMENDS
  "fonts-liberation, qt6-translations-l10n, hyphen-hu, libreoffice-l10n-hu")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME billora-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION web)
set(CPACK_DEBIAN_SERVER_DESCRIPTION
  "Billora content and results server
billora-server hands out the content packages of Billora stations and
stores their uploads, behind nginx. The package runs it as its own system
user with its state in /var/lib/billora-server, and has billora-pack for
the content's packages, contestants and members.")
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_RECOMMENDS "nginx")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/server/packaging/conffiles
  ${PROJECT_SOURCE_DIR}/server/packaging/postinst
  ${PROJECT_SOURCE_DIR}/server/packaging/prerm
  ${PROJECT_SOURCE_DIR}/server/packaging/postrm)

include(CPack)
