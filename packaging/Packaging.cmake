# Installing the suite like any other desktop program, and its Debian package.
#
# The programs keep their own names (`ftp`, `finger`), which the system's FTP and finger
# clients also use; so they live in the suite's own program folder, and the folder of
# commands gets velmora-ftp, velmora-finger and velmora-faxtide pointing at them. The fax
# program stand-in and its wizard library share a private library folder.
include(GNUInstallDirs)

set(VELMORA_PROGRAM_DIR ${CMAKE_INSTALL_FULL_LIBEXECDIR}/velmora)
set(VELMORA_PRIVATE_LIB_DIR ${CMAKE_INSTALL_FULL_LIBDIR}/velmora)
set(VELMORA_SOURCE_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(VELMORA_BUILD_PACKAGING ${PROJECT_BINARY_DIR}/packaging)
set(VELMORA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/velmora)
set(VELMORA_PACKAGE_RELEASE 1)

function(velmora_install_command target link_name directory)
  install(TARGETS ${target} RUNTIME DESTINATION ${directory})
  file(RELATIVE_PATH link_target ${CMAKE_INSTALL_FULL_BINDIR} ${directory}/${target})
  install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}${CMAKE_INSTALL_FULL_BINDIR}\")
    file(CREATE_LINK \"${link_target}\" \"\$ENV{DESTDIR}${CMAKE_INSTALL_FULL_BINDIR}/${link_name}\" SYMBOLIC)")
endfunction()

foreach(program IN ITEMS ftp finger)
  if(TARGET ${program})
    velmora_install_command(${program} velmora-${program} ${VELMORA_PROGRAM_DIR})
    configure_file(${VELMORA_SOURCE_PACKAGING}/velmora-${program}.desktop.in
                   ${VELMORA_BUILD_PACKAGING}/velmora-${program}.desktop @ONLY)
    install(FILES ${VELMORA_BUILD_PACKAGING}/velmora-${program}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  endif()
endforeach()

if(TARGET faxtide)
  set_target_properties(faxtide Faxtide Pagewing PROPERTIES INSTALL_RPATH ${VELMORA_PRIVATE_LIB_DIR})
  install(TARGETS Faxtide Pagewing LIBRARY DESTINATION ${VELMORA_PRIVATE_LIB_DIR})
  velmora_install_command(faxtide velmora-faxtide ${VELMORA_PRIVATE_LIB_DIR})
endif()

install(FILES ${VELMORA_SOURCE_PACKAGING}/velmora.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
foreach(icon IN ITEMS resources/images/app/ftp.svg:velmora-ftp finger/images/finger.svg:velmora-finger)
  string(REPLACE ":" ";" parts ${icon})
  list(GET parts 0 source)
  list(GET parts 1 name)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${source})
    install(FILES ${PROJECT_SOURCE_DIR}/${source} RENAME ${name}.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  endif()
endforeach()

# Manual pages of the commands, compressed as the distribution keeps them.
foreach(page IN ITEMS velmora-ftp velmora-finger velmora-faxtide)
  add_custom_command(OUTPUT ${VELMORA_BUILD_PACKAGING}/${page}.1.gz
    COMMAND gzip -n -9 -c ${VELMORA_SOURCE_PACKAGING}/man/${page}.1 > ${VELMORA_BUILD_PACKAGING}/${page}.1.gz
    DEPENDS ${VELMORA_SOURCE_PACKAGING}/man/${page}.1)
  list(APPEND manual_pages ${VELMORA_BUILD_PACKAGING}/${page}.1.gz)
endforeach()
add_custom_target(velmora_manual_pages ALL DEPENDS ${manual_pages})
install(FILES ${manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${VELMORA_SOURCE_PACKAGING}/copyright
        DESTINATION ${VELMORA_DOC_DIR})
configure_file(${VELMORA_SOURCE_PACKAGING}/changelog ${VELMORA_BUILD_PACKAGING}/changelog @ONLY)
add_custom_command(OUTPUT ${VELMORA_BUILD_PACKAGING}/changelog.Debian.gz
  COMMAND gzip -n -9 -c ${VELMORA_BUILD_PACKAGING}/changelog > ${VELMORA_BUILD_PACKAGING}/changelog.Debian.gz
  DEPENDS ${VELMORA_BUILD_PACKAGING}/changelog)
add_custom_target(velmora_changelog ALL DEPENDS ${VELMORA_BUILD_PACKAGING}/changelog.Debian.gz)
install(FILES ${VELMORA_BUILD_PACKAGING}/changelog.Debian.gz DESTINATION ${VELMORA_DOC_DIR})

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Velmora developers <velmora@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "FTP and finger clients and a send-fax wizard for the desktop")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "The Velmora suite brings an FTP client that browses a remote site like a file
 explorer, with a folder tree, a file list, a colour-coded session log and
 transfers with progress; a graphical finger client; and Pagewing, a send-fax
 wizard that a fax program loads.")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VELMORA_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${VELMORA_PRIVATE_LIB_DIR})
# The SVG images load through a Qt plugin, which no library links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, clamav-freshclam")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
