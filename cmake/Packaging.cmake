# Installation layout and the Debian package "rozpisky" (cpack -G DEB in the build folder).
#
#   /usr/lib/rozpisky/          rozpisky, rozpisky-tool and the libraries they load from their own folder:
#                               libModrotisk.so, libBT_PrinterCore.so, libPrintCE.so (with the printer
#                               stand-ins' settings BT_PrinterCore.ini / PrintCE.ini when an administrator
#                               puts them there)
#   /usr/bin/rozpisky, rozpisky-tool   launchers: the program folder is --dir DIR, else $ROZPISKY_DIR, else
#                               ~/.local/share/rozpisky (the installed program folder is not writable)
#   /usr/bin/rozpisky-server, rozpisky-sample
#   /usr/share/doc/rozpisky/    the format and protocol pages, examples/ (Predvolby.ini, Rozpisky.cfg,
#                               users, printer stand-in settings, a systemd unit for the server)
#   /usr/share/applications/rozpisky.desktop

include(GNUInstallDirs)

# A private folder, not the multiarch library folder: nothing but these programs loads the libraries.
set(ROZPISKY_PRIVATE_DIR "lib/rozpisky")
set(ROZPISKY_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/rozpisky")
set(_generated "${PROJECT_BINARY_DIR}/packaging")

# The programs that load libraries from their own folder, and those libraries.
foreach(_target rozpisky rozpisky-tool)
    if(TARGET ${_target})
        install(TARGETS ${_target} RUNTIME DESTINATION ${ROZPISKY_PRIVATE_DIR})
    endif()
endforeach()
foreach(_target Modrotisk BT_PrinterCore PrintCE)
    if(TARGET ${_target})
        install(TARGETS ${_target} LIBRARY DESTINATION ${ROZPISKY_PRIVATE_DIR})
    endif()
endforeach()

# Programs that load nothing at run time live in the ordinary program folder.
foreach(_target rozpisky-server rozpisky-sample)
    if(TARGET ${_target})
        install(TARGETS ${_target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()

# Launcher of an installed program: the person's own program folder unless --dir or ROZPISKY_DIR names one,
# and the printer stand-ins' settings from that folder when it holds them.
foreach(_program rozpisky rozpisky-tool)
    if(NOT TARGET ${_program})
        continue()
    endif()
    file(CONFIGURE OUTPUT "${_generated}/${_program}" @ONLY CONTENT [=[#!/bin/sh
# Starts the installed @_program@ with a writable program folder: --dir DIR when given, else $ROZPISKY_DIR,
# else ${XDG_DATA_HOME:-~/.local/share}/rozpisky (made on first use, readable only by its owner).
dir=""
previous=""
for argument in "$@"; do
    [ "$previous" = "--dir" ] && dir="$argument"
    previous="$argument"
done
if [ -z "$dir" ]; then
    if [ -z "${ROZPISKY_DIR:-}" ]; then
        ROZPISKY_DIR="${XDG_DATA_HOME:-$HOME/.local/share}/rozpisky"
        export ROZPISKY_DIR
    fi
    dir="$ROZPISKY_DIR"
    (umask 077 && mkdir -p "$dir")
fi
# Printer settings kept in the program folder win over those beside the libraries.
if [ -z "${BT_PRINTERCORE_CONFIG:-}" ] && [ -f "$dir/BT_PrinterCore.ini" ]; then
    BT_PRINTERCORE_CONFIG="$dir/BT_PrinterCore.ini"
    export BT_PRINTERCORE_CONFIG
fi
if [ -z "${PRINTCE_CONFIG:-}" ] && [ -f "$dir/PrintCE.ini" ]; then
    PRINTCE_CONFIG="$dir/PrintCE.ini"
    export PRINTCE_CONFIG
fi
# The program itself sits in @ROZPISKY_PRIVATE_DIR@ under the prefix this launcher's folder belongs to.
bindir=$(dirname "$(readlink -f "$0")")
exec "${bindir%/*}/@ROZPISKY_PRIVATE_DIR@/@_program@" "$@"
]=])
endforeach()

# Example settings of the printer stand-ins (the real printer is named in docs/printers.md).
file(WRITE "${_generated}/BT_PrinterCore.ini.example" [=[; BT_PrinterCore.ini - where the receipt printer stand-in sends printed bytes.
; Put it into your program folder (~/.local/share/rozpisky) or beside libBT_PrinterCore.so.
; See /usr/share/doc/rozpisky/printers.md.
[Printer]
; A Bluetooth printer bound with "rfcomm bind 0 AA:BB:CC:DD:EE:FF 1":
;Device=/dev/rfcomm0
; A network printer on its raw port:
;Device=tcp:192.168.1.50:9100
; No printer: collect the bytes in a file (code page 852, CR LF after each line).
Device=file:/tmp/rozpisky-printer.prn
;Baud=9600
;Timeout=5000
]=])
file(WRITE "${_generated}/PrintCE.ini.example" [=[; PrintCE.ini - ports of the Zebra printer stand-in (used when the configuration's ZpusobTisku is RAW or BITMAP).
; Put it into your program folder (~/.local/share/rozpisky) or beside libPrintCE.so.
[Ports]
; Bluetooth (the configuration's port BT is COM6):
;COM6=/dev/rfcomm0
NET=192.168.1.50:6101
FILE=/tmp/rozpisky-zebra.prn
[Options]
;Baud=9600
;Timeout=5000
]=])
file(WRITE "${_generated}/rozpisky.desktop" [=[[Desktop Entry]
Type=Application
Name=Rozpisky
Comment=Route sheets, returnable packaging and cash for delivery drivers
Exec=rozpisky
Terminal=false
Categories=Office;Finance;
]=])

foreach(_program rozpisky rozpisky-tool)
    if(TARGET ${_program})
        install(PROGRAMS "${_generated}/${_program}" DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()

install(FILES
    "${PROJECT_SOURCE_DIR}/Predvolby.ini.example"
    "${PROJECT_SOURCE_DIR}/demo/Rozpisky.cfg"
    "${PROJECT_SOURCE_DIR}/demo/users.example"
    "${PROJECT_SOURCE_DIR}/demo/rozpisky-server.service"
    "${_generated}/BT_PrinterCore.ini.example"
    "${_generated}/PrintCE.ini.example"
    DESTINATION "${ROZPISKY_DOC_DIR}/examples")
file(GLOB _docs "${PROJECT_SOURCE_DIR}/docs/*.md")
install(FILES ${_docs} DESTINATION "${ROZPISKY_DOC_DIR}")
if(TARGET rozpisky)
    install(FILES "${_generated}/rozpisky.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
endif()

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "rozpisky")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Rozpisky")
set(CPACK_PACKAGE_CONTACT "Rozpisky maintainers <rozpisky@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Route sheets, returnable packaging and cash for delivery drivers")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Rozpisky downloads the day's route sheet from head office, records the returnable packaging taken back "
    "and the cash paid at each stop, prints documents on a mobile receipt or Zebra printer and uploads the "
    "results. The package holds the application, the printer bridge library libModrotisk.so with stand-ins "
    "for the printer vendors' libraries, rozpisky-tool (the same core on the command line), the head-office "
    "server rozpisky-server and the sample route-sheet generator rozpisky-sample.")
# The build keeps debug information; the package does not need it.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://rozpisky.example.com/")
# Shared-library dependencies come from dpkg-shlibdeps (package dpkg-dev); without it they are listed here.
find_program(ROZPISKY_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ROZPISKY_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libc6, libstdc++6, libgcc-s1, libssl3, libpugixml1v5, libqt6widgets6, libqt6gui6, libqt6network6, libqt6core6")
endif()
# The Qt platform plugins are a separate package that no library links to.
if(TARGET rozpisky)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-qpa-plugins, fonts-dejavu-core, qt6-translations-l10n")
    # The on-screen keyboard that the default settings ask for: Qt's virtual keyboard, loaded as a plugin, and
    # the QML modules of its panel, which Debian's plugin package does not depend on.
    set(_keyboard "qt6-virtualkeyboard-plugin, qml6-module-qtquick, qml6-module-qtquick-layouts, "
                  "qml6-module-qtquick-window, qml6-module-qtqml-workerscript, qml6-module-qt-labs-folderlistmodel")
    string(JOIN "" _keyboard ${_keyboard})
    if(CPACK_DEBIAN_PACKAGE_DEPENDS)
        set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, ${_keyboard}")
    else()
        set(CPACK_DEBIAN_PACKAGE_DEPENDS "${_keyboard}")
    endif()
endif()
include(CPack)
