# Installation and the Debian package. The program folder goes to <prefix>/lib/velmora as one
# piece (the programs find their files beside themselves); <prefix>/bin gets links to the
# programs a user starts by name. The programs resolve their own path through /proc/self/exe,
# so started through a link they still find their folder.

# The programs, and the browser program the editor starts from its folder when needed.
install(TARGETS ondrel ondrel-browser quillet draxil associate RUNTIME DESTINATION ${VELMORA_INSTALL_DIR})

set(link_folder ${CMAKE_BINARY_DIR}/installed-links)
file(MAKE_DIRECTORY ${link_folder})
foreach(program IN ITEMS ondrel quillet draxil)
  file(CREATE_LINK ../${VELMORA_INSTALL_DIR}/${program} ${link_folder}/${program} SYMBOLIC)
  install(FILES ${link_folder}/${program} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

# Debian wants the copyright statement in the package's documentation folder.
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "The Velmora developers")
set(CPACK_PACKAGE_CONTACT "The Velmora developers <velmora@velmora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for writing, checking and running Perl scripts and CGI programs")
set(CPACK_PACKAGE_DESCRIPTION "Velmora is an editor for Perl scripts and CGI programs: coloured words, auto-indent, \
Perl snippets, a subroutine library, code wizards, an HTML-to-Perl converter, and running, debugging and \
syntax-checking through the system perl in a terminal. It comes with quillet, a tray clipboard manager, \
and draxil, a launcher for the HTML converter.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://velmora.example/products/vmr")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debug information stays in the build; the package carries stripped programs.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Libraries come from dpkg-shlibdeps. What the programs start goes beside them:
# perl for running scripts, a terminal to run them in, and the tools associate calls to register
# file types. Compiling to an executable, the CGI server, Tidy (perltidy), Critique (perlcritic)
# and the Perl documentation (perl-doc) are extras.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "perl, xterm | x-terminal-emulator, shared-mime-info, desktop-file-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libpar-packer-perl, lighttpd, perltidy, libperl-critic-perl, perl-doc")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libcgi-pm-perl, libdbi-perl")
include(CPack)
