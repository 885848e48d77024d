# The hardening a distribution's package build expects: position-independent programs, the
# checked variants of the C library's string and memory functions, a guard on every function
# with an array or an address taken on the stack, stack probes so that a large frame cannot
# jump over the guard page, format strings checked at compile time, and the relocations made
# read-only with every symbol bound at start-up. Debian's compiler turns none of the stack
# protections on by itself: they are named here. For the optimised builds only, where the
# checks work (_FORTIFY_SOURCE needs optimisation) and what is packaged is built; the
# sanitizers bring checks of their own and do not go with these.
#
# What is installed from an optimised build also names its source and build folders by fixed
# names in what it writes (debug information, __FILE__, the build-id computed over them), so
# that the same sources built in two folders give the same programs, byte for byte. The tests
# find their files from __FILE__, so they are built without the maps:
# vellmarch_unmap_build_paths() before them.

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(NOT VELLMARCH_SANITIZE AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    # A compiler that sets its own level is told ours, without a warning about the redefinition.
    add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
    add_compile_options(-fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security)
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

# As a distribution's package build does, for the builds that are packaged: a Debug build
# keeps the folders' own names, for the debugger. The last map that matches wins: the build
# folder, often inside the source folder, comes last.
if(NOT CMAKE_BUILD_TYPE MATCHES "^(Debug|)$")
    add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=." "-ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
endif()

# For the folders added after it: the directory's options without the maps.
macro(vellmarch_unmap_build_paths)
    get_directory_property(vellmarch_options COMPILE_OPTIONS)
    list(FILTER vellmarch_options EXCLUDE REGEX "^-ffile-prefix-map=")
    set_directory_properties(PROPERTIES COMPILE_OPTIONS "${vellmarch_options}")
    unset(vellmarch_options)
endmacro()
