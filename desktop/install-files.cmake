# Runs at install time (see desktop/install.cmake): writes the files that name
# installed paths with the prefix of this install, and installs them.

# full DIR: the GNUInstallDirs rule, a relative folder is under the prefix.
function(full_path out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
full_path(bindir "${TOVALIN_BINDIR}")
full_path(libexecdir "${TOVALIN_LIBEXECDIR}")
full_path(datadir "${TOVALIN_DATADIR}")
full_path(mandir "${TOVALIN_MANDIR}")
set(programdir "${libexecdir}/tovalin")
set(macrodir "${datadir}/tovalin/macros")

# These paths are written into the desktop entries, the man pages and the
# launcher. Keeping to plain path characters spares their quoting rules (a
# desktop entry treats " ` $ \ and % specially, roff a leading dot or
# backslash, sh quotes and $).
foreach(path IN ITEMS "${bindir}" "${programdir}" "${macrodir}")
  if(NOT path MATCHES "^/[A-Za-z0-9/._+,:@~ -]*$")
    message(FATAL_ERROR "install: '${path}' must be an absolute path of letters, digits, blanks and / . _ + , : @ ~ -")
  endif()
endforeach()

set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(staging "${TOVALIN_STAGING}")
file(REMOVE_RECURSE "${staging}")
file(MAKE_DIRECTORY "${staging}")

# The launcher, with the folders of this install.
file(READ "${TOVALIN_SOURCE_DIR}/desktop/launch" text)
string(REPLACE "@PROGRAMS@" "${programdir}" text "${text}")
string(REPLACE "@MACROS@" "${macrodir}" text "${text}")
string(REPLACE "@VERSION@" "${TOVALIN_VERSION}" text "${text}")
file(WRITE "${staging}/launch" "${text}")
file(INSTALL "${staging}/launch" DESTINATION "${programdir}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

foreach(program IN LISTS TOVALIN_PROGRAMS)
  set(id org.tovalin.${program})

  # The command: a relative link to the launcher, which takes the program's
  # name from the name it was called by.
  file(RELATIVE_PATH target "${bindir}" "${programdir}/launch")
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${bindir}")
  message(STATUS "Installing: $ENV{DESTDIR}${bindir}/${program} -> ${target}")
  file(CREATE_LINK "${target}" "$ENV{DESTDIR}${bindir}/${program}" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "$ENV{DESTDIR}${bindir}/${program}")

  # A blank in the command's path needs quotes in Exec; nothing else can occur.
  set(command "${bindir}/${program}")
  if(command MATCHES " ")
    set(command "\"${command}\"")
  endif()
  file(READ "${TOVALIN_SOURCE_DIR}/desktop/${id}.desktop" text)
  string(REPLACE "@COMMAND@" "${command}" text "${text}")
  file(WRITE "${staging}/${id}.desktop" "${text}")
  file(INSTALL "${staging}/${id}.desktop" DESTINATION "${datadir}/applications" FILE_PERMISSIONS ${readable})
  file(INSTALL "${TOVALIN_SOURCE_DIR}/desktop/${id}.metainfo.xml" DESTINATION "${datadir}/metainfo" FILE_PERMISSIONS ${readable})

  # Man pages are kept compressed, without a name or time in the header so
  # that the same page gives the same file.
  file(READ "${TOVALIN_SOURCE_DIR}/desktop/${program}.1" text)
  string(REPLACE "@MACROS@" "${macrodir}" text "${text}")
  file(WRITE "${staging}/${program}.1" "${text}")
  execute_process(COMMAND gzip -9nf "${staging}/${program}.1" COMMAND_ERROR_IS_FATAL ANY)
  file(INSTALL "${staging}/${program}.1.gz" DESTINATION "${mandir}/man1" FILE_PERMISSIONS ${readable})
endforeach()

# The package's change log, compressed as Debian keeps it.
full_path(docdir "${TOVALIN_DOCDIR}")
execute_process(COMMAND gzip -9nc "${TOVALIN_SOURCE_DIR}/desktop/debian/changelog"
                OUTPUT_FILE "${staging}/changelog.gz" COMMAND_ERROR_IS_FATAL ANY)
file(INSTALL "${staging}/changelog.gz" DESTINATION "${docdir}" FILE_PERMISSIONS ${readable})
