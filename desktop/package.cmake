# The Debian package of ./dev package, made by CPack's DEB generator from the
# same install rules as `cmake --install`: one description of what is
# installed serves both, and a binary package needs no debian/ source tree.
# ./dev package builds it with TOVALIN_BUNDLE_LIBRARIES off, so that
# dpkg-shlibdeps finds Depends from the programs' shared libraries (Regina,
# FLTK, the X libraries, the C++ runtime); the launcher needs only /bin/sh.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovalin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tovalin developers <tovalin@tovalin.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop calculators whose keys run REXX macros")
set(CPACK_PACKAGE_DESCRIPTION "Four small calculators for the X desktop, each building on the one\n\
before: tovalin, a pocket calculator for whole numbers; tovalin2, with two\n\
program keys that run REXX programs; tovalin4, which does all of its\n\
decimal arithmetic in 17 REXX macros that you can edit, with fifty memory\n\
registers; and tovalin6, which adds a console for the macros' output and\n\
an interactive trace.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A right click opens a macro in the user's editor; a terminal editor (the
# usual EDITOR) needs a terminal emulator to run in when the calculator was
# started from the desktop menu.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xterm | x-terminal-emulator")
# The fallback when that editor cannot start: sensible-editor, from
# sensible-utils (xdg-open, the other one, is optional: xdg-utils).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "sensible-utils")
# Folders as Debian has them, whatever the umask of the one who packs.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
