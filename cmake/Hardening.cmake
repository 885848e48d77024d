# The hardening a distribution's package build expects: position-independent programs, the
# checked variants of the C library's string and memory functions, and the relocations made
# read-only with every symbol bound at start-up. For the optimised builds only, where the
# checks work (_FORTIFY_SOURCE needs optimisation) and what is packaged is built; the
# sanitizers bring checks of their own and do not go with these.

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(NOT VELLMARCH_SANITIZE AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    # A compiler that sets its own level is told ours, without a warning about the redefinition.
    add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
