# Run by CPack on the staged files. Debian's policy puts the program of a package in the
# "games" section in /usr/games (beside which it still finds ../share/kivdoctor).
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(NOT EXISTS ${staged}/bin/kivdoctor)
  message(FATAL_ERROR "no staged program at ${staged}/bin/kivdoctor")
endif()
file(MAKE_DIRECTORY ${staged}/games)
file(RENAME ${staged}/bin/kivdoctor ${staged}/games/kivdoctor)
file(GLOB left ${staged}/bin/*)
if(NOT left)
  file(REMOVE_RECURSE ${staged}/bin)
endif()

# The menu entry names the program by its full path: /usr/games is not on every session's
# PATH (root's, some display managers').
set(entry ${staged}/share/applications/org.example.kivdoctor.desktop)
file(READ ${entry} text)
string(REGEX REPLACE "\nExec=kivdoctor" "\nExec=${CPACK_PACKAGING_INSTALL_PREFIX}/games/kivdoctor"
       text "${text}")
file(WRITE ${entry} "${text}")
