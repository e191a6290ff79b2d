# Installation and the Debian package.
#
# The program finds its skins and language files in its own folder, as it does in the build
# tree. Installed, both executables therefore live in a private folder beside that data,
# ${libexecdir}/quintar-peakmeter, and ${bindir} holds relative symbolic links to them. The
# program folder is the folder of the resolved executable (Qt reads /proc/self/exe), so a
# program started through the link still finds its data, and the layout moves with the
# prefix and DESTDIR. The installed folder is read-only for users: the program reads the
# user's own skins from $XDG_DATA_HOME and writes language files to a per-user copy.
include(GNUInstallDirs)

set(QPM_INSTALL_PROGRAM_DIR "${CMAKE_INSTALL_LIBEXECDIR}/quintar-peakmeter")

install(TARGETS quintar-peakmeter qpmctl RUNTIME DESTINATION "${QPM_INSTALL_PROGRAM_DIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/data/Meter Skins" DESTINATION "${QPM_INSTALL_PROGRAM_DIR}")
# Tray-icon skins, for `qpmctl icons` and the suite's volume control; the meter lists none.
install(DIRECTORY "${CMAKE_SOURCE_DIR}/data/Tray Skins" DESTINATION "${QPM_INSTALL_PROGRAM_DIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/data/OSD Skins" DESTINATION "${QPM_INSTALL_PROGRAM_DIR}")
install(FILES ${QPM_LANGUAGE_FILES} DESTINATION "${QPM_INSTALL_PROGRAM_DIR}")
# The mark of an installed folder: the program writes nothing there, not even as root.
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/install-marker")
file(TOUCH "${CMAKE_BINARY_DIR}/install-marker/.installed")
install(FILES "${CMAKE_BINARY_DIR}/install-marker/.installed" DESTINATION "${QPM_INSTALL_PROGRAM_DIR}")

# The links are made here and installed as links.
file(RELATIVE_PATH QPM_BIN_TO_PROGRAM "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_LIBEXECDIR}/quintar-peakmeter")
set(QPM_LINK_DIR "${CMAKE_BINARY_DIR}/install-links")
file(MAKE_DIRECTORY "${QPM_LINK_DIR}")
foreach(program quintar-peakmeter qpmctl)
  file(CREATE_LINK "${QPM_BIN_TO_PROGRAM}/${program}" "${QPM_LINK_DIR}/${program}" SYMBOLIC)
  install(FILES "${QPM_LINK_DIR}/${program}" DESTINATION "${CMAKE_INSTALL_BINDIR}")
endforeach()

# The application menu's entry and its icons.
install(FILES "${CMAKE_SOURCE_DIR}/data/quintar-peakmeter.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
foreach(size 16 24 32 48 64 128 256)
  install(FILES "${CMAKE_SOURCE_DIR}/src/app/resources/logo${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME quintar-peakmeter.png)
endforeach()
install(FILES "${CMAKE_SOURCE_DIR}/src/app/resources/logo.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME quintar-peakmeter.svg)

install(FILES "${CMAKE_SOURCE_DIR}/docs/man/quintar-peakmeter.1" "${CMAKE_SOURCE_DIR}/docs/man/qpmctl.1"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

# `cpack` in the build folder makes the .deb; dpkg-shlibdeps works out its dependencies.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quintar-peakmeter)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR Quintar)
set(CPACK_PACKAGE_CONTACT "Quintar Peak Meter developers <peakmeter@quintar.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Skinned audio peak meter for the desktop")
set(CPACK_PACKAGE_DESCRIPTION
    "A small desktop program that shows a live, skinned peak meter of the default playback \
device in a borderless, per-pixel-transparent window. With qpmctl, its command-line \
companion, and four skins.")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
