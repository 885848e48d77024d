# The Debian package: `cpack -G DEB` in the build tree writes vellmarch_<version>_<arch>.deb.
# The libraries it needs are found by dpkg-shlibdeps; what the program loads by name or only
# looks for (the printing system's library, the screen font) is named here.

set(CPACK_PACKAGE_NAME vellmarch)
set(CPACK_PACKAGE_VENDOR "Corvin Ashgrove")
set(CPACK_PACKAGE_CONTACT "Corvin Ashgrove <corvin.ashgrove@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "random street scenes and pickpocket lists for a game master")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop tool for the game master of a tabletop role-playing game set in the
city of Vellmarch. One click rolls material from the program's built-in tables
(what a thief lifts from a handful of marks, who and what a party meets in the
street, by ward, time of day and season) into a pane, where it can be edited
before it is printed or saved as a Rich Text file.

The command-line program vellmarch-roll rolls the same lists as text, Markdown
or Rich Text, for notes, printed sheets and scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES /\\.git/ /build.*/)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A game master's tool rather than a game: Debian keeps games' programs in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcups2 is opened on the first print rather than linked; the pane's face is Comic Neue
# where Comic Sans MS is missing. The Qt libraries are what dpkg-shlibdeps finds: the program
# uses Qt's public API only, so any later Qt 6 release serves it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcups2, fonts-comic-neue")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups, bash-completion")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

include(CPack)
