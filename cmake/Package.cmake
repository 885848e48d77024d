# The Debian packages: `cpack -G DEB` in the build tree writes two from the one install,
#   vellmarch_<version>_<arch>.deb       the window program, its help, desktop entry, icons,
#                                        metadata and manual page
#   vellmarch-roll_<version>_<arch>.deb  the command-line roller, its manual page and completions
# so that a server or a script's machine can have the roller without Qt and X. Each install()
# rule says which of the two its files go to (the component "gui" or "roll").
# The libraries each needs are found by dpkg-shlibdeps; what the window program loads by name
# or only looks for (the printing system's library, the screen font) is named here.

set(CPACK_PACKAGE_NAME vellmarch)
set(CPACK_PACKAGE_VENDOR "Corvin Ashgrove")
set(CPACK_PACKAGE_CONTACT "Corvin Ashgrove <corvin.ashgrove@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES /\\.git/ /build.*/)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL roll)
if(VELLMARCH_WITH_QT)
    list(PREPEND CPACK_COMPONENTS_ALL gui)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A game master's tool rather than a game, so the programs stay in /usr/bin and the packages
# in utils; the menu shows it where a game master looks, under Games (the desktop entry's
# categories are the menu's matter, not the archive's).
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

set(CPACK_DEBIAN_GUI_PACKAGE_NAME vellmarch)
set(CPACK_DEBIAN_GUI_DESCRIPTION
    "random street scenes and pickpocket lists for a game master
A desktop tool for the game master of a tabletop role-playing game set in the
city of Vellmarch. One click rolls material from the program's built-in tables
(what a thief lifts from a handful of marks, who and what a party meets in the
street, by ward, time of day and season) into a pane, where it can be edited
before it is printed or saved as a Rich Text file.

The same lists from the command line, for notes, printed sheets and scripts,
come with the package vellmarch-roll.")
# libcups2 is opened on the first print rather than linked; the pane's face is Comic Neue
# where Comic Sans MS is missing. The Qt libraries are what dpkg-shlibdeps finds: the program
# uses Qt's public API only, so any later Qt 6 release serves it.
set(CPACK_DEBIAN_GUI_PACKAGE_DEPENDS "libcups2, fonts-comic-neue")
# Up to 1.0.0 one package held both programs: an upgrade of that package keeps the command
# line only if the new one brings vellmarch-roll along, and apt installs what is recommended;
# Qt's Wayland platform lets the window run on a Wayland desktop without XWayland.
set(CPACK_DEBIAN_GUI_PACKAGE_RECOMMENDS "vellmarch-roll, cups-client, fonts-dejavu-core, qt6-wayland")
set(CPACK_DEBIAN_GUI_PACKAGE_SUGGESTS "cups")

set(CPACK_DEBIAN_ROLL_PACKAGE_NAME vellmarch-roll)
set(CPACK_DEBIAN_ROLL_DESCRIPTION
    "Vellmarch street scenes and pickpocket lists from the command line
The command-line roller of the Vellmarch Events Generator, a game master's tool
for a tabletop role-playing game set in the city of Vellmarch. It rolls the
window program's lists (what a thief lifts from a handful of marks, who and
what a party meets in the street) from the same tables and with the same dice,
as text, Markdown, Rich Text or JSON, for notes, printed sheets and scripts.
It needs neither Qt nor a display.")
set(CPACK_DEBIAN_ROLL_PACKAGE_SUGGESTS "bash-completion")
# vellmarch 1.0.0 held /usr/bin/vellmarch-roll, its manual page and its completions: they pass
# to this package, and that vellmarch has to go or be upgraded. The version moves whenever
# the packages' layout does, so that such a relation can tell the layouts apart.
set(CPACK_DEBIAN_ROLL_PACKAGE_BREAKS "vellmarch (<< 1.1.0)")
set(CPACK_DEBIAN_ROLL_PACKAGE_REPLACES "vellmarch (<< 1.1.0)")

# A plain `cpack -G DEB` dates what it packs by the last commit, as the manual pages are, when
# SOURCE_DATE_EPOCH is not set: two packings of one commit give the same packages.
set(VELLMARCH_SOURCE_TREE "${PROJECT_SOURCE_DIR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/PackageDate.cmake.in ${PROJECT_BINARY_DIR}/PackageDate.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/PackageDate.cmake)

include(CPack)
