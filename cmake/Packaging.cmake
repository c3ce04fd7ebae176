# The Debian package (scripts/package): what a family installs with apt. Only run-time
# libraries are dependencies, found from the program itself by dpkg-shlibdeps, plus the font
# the screens' text is set in.

# The changelog and the manual page are shipped compressed, as Debian's policy wants;
# -n keeps the archives free of time stamps, so two builds give the same package.
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/kivdoctor.6 ${CMAKE_BINARY_DIR}/kivdoctor.6 @ONLY)
find_program(KIV_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz ${CMAKE_BINARY_DIR}/kivdoctor.6.gz
  COMMAND ${KIV_GZIP} -9nf -k ${CMAKE_BINARY_DIR}/changelog ${CMAKE_BINARY_DIR}/kivdoctor.6
  DEPENDS ${CMAKE_BINARY_DIR}/changelog ${CMAKE_BINARY_DIR}/kivdoctor.6
  COMMENT "Compressing the changelog and the manual page"
  VERBATIM)
add_custom_target(kiv_package_docs ALL
                  DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz ${CMAKE_BINARY_DIR}/kivdoctor.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION share/doc/kivdoctor)
install(FILES ${CMAKE_BINARY_DIR}/kivdoctor.6.gz DESTINATION share/man/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kivdoctor)
set(CPACK_PACKAGE_VENDOR "Kiv Doctor team")
set(CPACK_PACKAGE_CONTACT "Kiv Doctor team <team@kivdoctor.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "junior doctor game for young children")
set(CPACK_PACKAGE_DESCRIPTION
    "A game for children of three to eight, played with the mouse alone. An animated\n\
doctor guides the child through the hall, the elevator and the rooms of a\n\
hospital, where patients wait for the right tool and small games wait between\n\
the rooms: a light-and-matter puzzle and three arcade games. A parent can put a\n\
photo of the child's face on the doctor.\n\
.\n\
The game is read from text files, so the engine can play other games written\n\
in the same formats; the sample game is installed with it.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageGamesDir.cmake)
set(CPACK_STRIP_FILES ON)
# Directories the package makes itself get the usual modes, whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://kivdoctor.example)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
