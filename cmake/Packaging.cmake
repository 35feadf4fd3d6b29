# Install rules and packages. Only the player, its bridge and (on Linux) the desktop entry and
# icon have install rules; tests, benchmarks and tools have none, so no package carries them.
#
# Start-up loads the bridge from the folder of the running executable, so both always land in
# the same folder:
# - Linux, component "runtime" (the Debian package): lib/velmora-player holds both, and
#   bin/velmora-player is a symbolic link to the executable. Qt resolves the link when it
#   names the executable's folder; a shared library under bin/ would be out of place.
# - Windows, component "windows": one folder with the executable, the bridge, libmpv, libVLC
#   and its plugins, the DLLs of the other libraries, and Qt deployed by windeployqt.

include(GNUInstallDirs)

if(WIN32)
    set(VELMORA_LIBMPV_DLL "" CACHE FILEPATH
        "libmpv DLL copied beside the executable (libmpv-2.dll, mpv-2.dll or mpv-1.dll)")
    set(VELMORA_LIBVLC_DIR "" CACHE PATH
        "Folder of a libVLC 3 build: libvlc.dll, libvlccore.dll and plugins/ are copied")
    set(VELMORA_WINDOWS_DLL_DIRS "" CACHE STRING
        "Folders searched for the DLLs the program links (libcurl, libsodium, QCoro...), ';'-separated")
    find_program(VELMORA_WINDEPLOYQT windeployqt HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")

    set(velmora_dll_search ${VELMORA_WINDOWS_DLL_DIRS})
    if(VELMORA_LIBVLC_DIR)
        list(APPEND velmora_dll_search "${VELMORA_LIBVLC_DIR}")
    endif()
    # Qt's own DLLs are left to windeployqt, the system's stay where they are.
    set(velmora_dependencies_option
        RUNTIME_DEPENDENCIES
            DIRECTORIES ${velmora_dll_search}
            PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-" "^Qt6"
            POST_EXCLUDE_REGEXES "[/\\\\][Ss]ystem32[/\\\\]")
    if(CMAKE_CROSSCOMPILING)
        # CMake cannot follow a Windows program's DLLs from another system.
        set(velmora_dependencies_option "")
    endif()
    install(TARGETS velmora-player velmora_vlcbridge ${velmora_dependencies_option}
            RUNTIME DESTINATION . COMPONENT windows)

    if(VELMORA_LIBMPV_DLL)
        install(FILES "${VELMORA_LIBMPV_DLL}" DESTINATION . COMPONENT windows)
    else()
        message(STATUS "VELMORA_LIBMPV_DLL is not set: the windows component lacks libmpv")
    endif()
    if(VELMORA_LIBVLC_DIR)
        install(FILES "${VELMORA_LIBVLC_DIR}/libvlc.dll" "${VELMORA_LIBVLC_DIR}/libvlccore.dll"
                DESTINATION . COMPONENT windows)
        # libVLC looks for its plugins in plugins/ beside libvlccore.dll.
        install(DIRECTORY "${VELMORA_LIBVLC_DIR}/plugins" DESTINATION . COMPONENT windows)
    else()
        message(STATUS "VELMORA_LIBVLC_DIR is not set: the windows component lacks libVLC")
    endif()

    # Qt's own deployment script (6.4) does not deploy QML imports, so windeployqt runs here
    # with the sources to scan for them.
    install(CODE "
        if(NOT EXISTS \"${VELMORA_WINDEPLOYQT}\")
            message(FATAL_ERROR \"windeployqt was not found: set VELMORA_WINDEPLOYQT\")
        endif()
        execute_process(
            COMMAND \"${VELMORA_WINDEPLOYQT}\" --qmldir \"${PROJECT_SOURCE_DIR}/src\"
                    --no-translations --dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\"
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/$<TARGET_FILE_NAME:velmora-player>\"
            COMMAND_ERROR_IS_FATAL ANY)"
            COMPONENT windows)

    set(velmora_package_component windows)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME "velmora-player-${PROJECT_VERSION}-windows")
else()
    set(velmora_program_dir lib/velmora-player)
    # Nothing they link lives beside them; the system's libraries are found without a path.
    set_target_properties(velmora-player velmora_vlcbridge PROPERTIES INSTALL_RPATH "")
    install(TARGETS velmora-player RUNTIME DESTINATION ${velmora_program_dir} COMPONENT runtime)
    install(TARGETS velmora_vlcbridge LIBRARY DESTINATION ${velmora_program_dir} COMPONENT runtime)

    file(RELATIVE_PATH velmora_link_target /${CMAKE_INSTALL_BINDIR}
         /${velmora_program_dir}/velmora-player)
    file(CREATE_LINK ${velmora_link_target} ${CMAKE_CURRENT_BINARY_DIR}/velmora-player-link
         SYMBOLIC)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/velmora-player-link DESTINATION ${CMAKE_INSTALL_BINDIR}
            RENAME velmora-player COMPONENT runtime)

    install(FILES ${PROJECT_SOURCE_DIR}/packaging/velmora-player.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT runtime)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/velmora-player.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT runtime)

    set(velmora_package_component runtime)
    set(CPACK_GENERATOR DEB)
endif()

set(VELMORA_PACKAGE_MAINTAINER "Velmora Player maintainers <maintainers@velmora.invalid>" CACHE STRING
    "Maintainer named in the packages")

set(CPACK_PACKAGE_NAME velmora-player)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_CONTACT "${VELMORA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "IPTV player for live channels, movies and series")
set(CPACK_PACKAGE_DESCRIPTION
    "Velmora Player signs in to an IPTV subscription, shows its catalogue of\n"
    "live channels, movies and series, and plays them full-window with libVLC\n"
    "and libmpv. It is driven by mouse, keyboard or remote control, and its\n"
    "interface is in Spanish.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# One component only, without the tests and tools a build also holds.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};${velmora_package_component};/")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries the program links do not name: the engines it loads at run time (libmpv by
# name, libVLC's codecs and outputs as plugins), the QML modules its interface imports, and the
# emoji font (Roboto and the icon font are built in).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libmpv2 | libmpv1"
    "libvlc5 (>= 3.0)"
    vlc-plugin-base
    qml6-module-qtqml
    qml6-module-qtqml-models
    qml6-module-qtqml-workerscript
    qml6-module-qtquick
    qml6-module-qtquick-controls
    qml6-module-qtquick-layouts
    qml6-module-qtquick-templates
    fonts-noto-color-emoji)
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS ${CPACK_DEBIAN_PACKAGE_DEPENDS})

include(CPack)
