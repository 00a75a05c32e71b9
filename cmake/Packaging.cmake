# The release archive: `cmake --build --preset windows --target package` makes
# Brenvale-<version>-win64.zip with the program, a short read-me and the licence texts of what
# is linked into it. The version is the project's (CMakeLists.txt), as in the version resource.
install(TARGETS Brenvale RUNTIME DESTINATION .)
configure_file(${CMAKE_SOURCE_DIR}/packaging/ReadMe.txt.in ${CMAKE_BINARY_DIR}/packaging/ReadMe.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/packaging/ReadMe.txt DESTINATION .)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/licences/ DESTINATION licences)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Brenvale)
set(CPACK_PACKAGE_VENDOR Brenvale)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Brenvale-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
