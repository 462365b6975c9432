# The operation guide "quilvo.pdf": built beside the programs in the build
# tree, installed with the documentation, and found by the analyzer in
# either place (see HelpGuide.cpp).
include(GNUInstallDirs)
set(QUILVO_GUIDE_PDF "${QUILVO_PROGRAM_DIR}/quilvo.pdf")
set(QUILVO_GUIDE_SOURCE "${CMAKE_SOURCE_DIR}/docs/guide/quilvo-guide.md")
set(QUILVO_GUIDE_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/doc/quilvo")
# The installed guide's folder seen from the installed program's folder, so
# that the analyzer finds it under whatever prefix it is installed.
cmake_path(ABSOLUTE_PATH QUILVO_GUIDE_INSTALL_DIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE guide_dir)
file(RELATIVE_PATH QUILVO_GUIDE_FROM_PROGRAM "${CMAKE_INSTALL_FULL_BINDIR}" "${guide_dir}")
