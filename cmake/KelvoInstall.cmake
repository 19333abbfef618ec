# Installs the program as a Linux desktop application and packages it as a
# .deb. On Windows the build's bin/ folder already is the portable program.

# The format and clang-tidy targets come along with every configuration.
include(KelvoTidy)

if(NOT TARGET kelvo-timer OR WIN32)
  return()
endif()

include(GNUInstallDirs)

set(kelvo_packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
# The program opens its cues from the current directory: the desktop entry
# starts it in this folder.
set(kelvo_sounds_dir ${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME})

# The program looks for the guardian beside its own executable.
install(TARGETS kelvo-timer kelvo_guardian RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The cue files the build copies beside the program.
get_directory_property(kelvo_cue_files DIRECTORY ${PROJECT_SOURCE_DIR}/src/sound DEFINITION cue_files)
if(NOT kelvo_cue_files)
  message(FATAL_ERROR "src/sound no longer names its cue files in cue_files")
endif()
list(TRANSFORM kelvo_cue_files PREPEND ${PROJECT_SOURCE_DIR}/assets/)
install(FILES ${kelvo_cue_files} DESTINATION ${kelvo_sounds_dir})

# The control page signs with CryptoJS's HMAC, built into the program from
# Debian's copy: its licence goes along.
if(KELVO_WITH_REMOTE)
  install(FILES /usr/share/doc/libjs-cryptojs/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright.cryptojs)
endif()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        FILES_MATCHING PATTERN "kelvo-timer.*")

configure_file(${kelvo_packaging_dir}/kelvo-timer.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/kelvo-timer.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/kelvo-timer.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The entry names the installed program and sounds folder by absolute path,
# and only the install under way knows its prefix: cpack installs to /usr,
# whatever the build was configured with.
set(kelvo_desktop_entry ${PROJECT_BINARY_DIR}/packaging/kelvo-timer.desktop)
install(CODE "
  set(KELVO_INSTALLED_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kelvo-timer\")
  set(KELVO_INSTALLED_SOUNDS \"\${CMAKE_INSTALL_PREFIX}/${kelvo_sounds_dir}\")
  configure_file(\"${kelvo_packaging_dir}/kelvo-timer.desktop.in\" \"${kelvo_desktop_entry}\" @ONLY)
  file(INSTALL \"${kelvo_desktop_entry}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
")

set(KELVO_PACKAGE_MAINTAINER "Kelvo timer developers <timer@kelvo.example.org>" CACHE STRING
    "Maintainer named in the .deb package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR Kelvo)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen classroom countdown timer")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Shows the seconds left in huge yellow digits across the whole screen, with\n"
    "a title line and a small clock, for lessons, exams, speeches and contests.\n"
    "Sound cues mark the seconds and the end of the count. The title and the\n"
    "last duration are kept in a config.ini beside the program.")
set(CPACK_PACKAGE_CONTACT ${KELVO_PACKAGE_MAINTAINER})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KELVO_SITE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not found as shared libraries: the CJK font for the Chinese texts, Qt's
# own texts in Chinese (the boxes' buttons) and Qt's X11 and Wayland platform
# plugins, which Qt loads at run time (without the Wayland one a Wayland
# session runs the program through XWayland).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, qt6-translations-l10n, qt6-qpa-plugins, qt6-wayland")

set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/\\\\.cache/")

include(CPack)
