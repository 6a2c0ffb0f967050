# What installation adds to the built programs, for `cmake --install` (which
# ./dev install runs) and for the Debian package (./dev package):
#
#   LIBEXECDIR/tovalin/    the programs themselves and the launcher
#   BINDIR/PROGRAM         the command: a link to the launcher, which starts
#                          PROGRAM in the user's macro folder
#   DATADIR/tovalin/macros the shipped macros the launcher fills that folder from
#   DATADIR/applications, DATADIR/metainfo, MANDIR/man1, DATADIR/icons, DOCDIR
#
# Only the programs this tree builds are installed, each with its entry, page
# and metainfo. The paths that end up inside files (the launcher, the desktop
# entries, the man pages) are written at install time, so that
# `cmake --install --prefix P` and a package's prefix are named right without
# configuring again; DESTDIR stages the files without changing what they name.

install(TARGETS ${TOVALIN_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/tovalin)

install(DIRECTORY ${CMAKE_SOURCE_DIR}/macros/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tovalin/macros
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

install(FILES ${CMAKE_SOURCE_DIR}/desktop/tovalin.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Menus that cannot scale an SVG want a bitmap: made from the SVG at build time.
find_program(RSVG_CONVERT rsvg-convert)
find_program(IMAGEMAGICK_CONVERT convert)
set(icon_png ${CMAKE_BINARY_DIR}/tovalin-48.png)
if(RSVG_CONVERT)
  set(make_png ${RSVG_CONVERT} -w 48 -h 48 -o ${icon_png} ${CMAKE_SOURCE_DIR}/desktop/tovalin.svg)
elseif(IMAGEMAGICK_CONVERT)
  set(make_png ${IMAGEMAGICK_CONVERT} -background none ${CMAKE_SOURCE_DIR}/desktop/tovalin.svg
      -resize 48x48 png32:${icon_png})
endif()
if(make_png)
  add_custom_command(OUTPUT ${icon_png} COMMAND ${make_png} DEPENDS ${CMAKE_SOURCE_DIR}/desktop/tovalin.svg
                     COMMENT "Making the 48x48 icon")
  add_custom_target(tovalin_icon ALL DEPENDS ${icon_png})
  install(FILES ${icon_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps RENAME tovalin.png)
else()
  message(WARNING "neither rsvg-convert nor ImageMagick's convert: no 48x48 icon is installed")
endif()

install(FILES ${CMAKE_SOURCE_DIR}/desktop/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The files that name installed paths, written by desktop/install-files.cmake.
install(CODE "
  set(TOVALIN_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
  set(TOVALIN_STAGING \"${CMAKE_BINARY_DIR}/install-files\")
  set(TOVALIN_PROGRAMS \"${TOVALIN_PROGRAMS}\")
  set(TOVALIN_VERSION \"${PROJECT_VERSION}\")
  set(TOVALIN_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(TOVALIN_LIBEXECDIR \"${CMAKE_INSTALL_LIBEXECDIR}\")
  set(TOVALIN_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(TOVALIN_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
  set(TOVALIN_DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")
")
install(SCRIPT ${CMAKE_SOURCE_DIR}/desktop/install-files.cmake)
