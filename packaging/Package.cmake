# The Debian package, made by CPack from this build: cpack -G DEB in the build
# folder gives cnf-qx21_<version>_<arch>.deb (tools/package.sh also runs lintian).

set(CNF_PACKAGE_MAINTAINER "cnf-qx21 maintainers <maintainers@users.noreply.c-seed-019cdc5b.example>"
    CACHE STRING "The Maintainer field of the Debian package")

# What Debian wants in /usr/share/doc/cnf-qx21 and compressed manual pages.
set(CNF_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/cnf-qx21)
set(CNF_PACKAGE_FILES ${CMAKE_BINARY_DIR}/package)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CNF_PACKAGE_FILES}/changelog @ONLY)
add_custom_command(OUTPUT ${CNF_PACKAGE_FILES}/changelog.gz ${CNF_PACKAGE_FILES}/cnf-qx21.1.gz
                   COMMAND gzip -9nc ${CNF_PACKAGE_FILES}/changelog > ${CNF_PACKAGE_FILES}/changelog.gz
                   COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/man/cnf-qx21.1 > ${CNF_PACKAGE_FILES}/cnf-qx21.1.gz
                   DEPENDS ${CNF_PACKAGE_FILES}/changelog ${PROJECT_SOURCE_DIR}/man/cnf-qx21.1
                   COMMENT "Compressing the changelog and the manual page")
add_custom_target(cnf-package-files ALL DEPENDS ${CNF_PACKAGE_FILES}/changelog.gz
                                                ${CNF_PACKAGE_FILES}/cnf-qx21.1.gz)
install(FILES ${CNF_PACKAGE_FILES}/cnf-qx21.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CNF_PACKAGE_FILES}/changelog.gz README.md ${CMAKE_CURRENT_LIST_DIR}/copyright
        DESTINATION ${CNF_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cnf-qx21)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CNF_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the program links give its dependencies; lp prints the list.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration utility of the ORVO-MAXI invoicing program")
# The long description, under the summary; CPack indents it as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A full-screen, keyboard-driven program for an 80 x 25 terminal that edits the
settings file QX.CNF of the ORVO-MAXI invoicing program, prints a list of the
settings, erases the invoicing program's data files on request and ends by
starting the invoicing program QX.

Commands (list, get, set, reset, check) read and change the settings without
a terminal, for set-up scripts and version control.")
include(CPack)
