# Installed like a desktop program: the programs in bin, a desktop entry for
# each in share/applications, the icon in the hicolor theme, the operation
# guide with the documentation (where the analyzer looks for it).
include(GNUInstallDirs)
install(TARGETS quilvo-n quilvo-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/quilvo-n.desktop
              ${CMAKE_SOURCE_DIR}/resources/desktop/quilvo-cli.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/analyzer.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME quilvo-n.svg)
install(FILES ${QUILVO_GUIDE_PDF} DESTINATION ${QUILVO_GUIDE_INSTALL_DIR})
# The converter, where it is built: its program, desktop entry and icon.
if(TARGET zarvic)
  install(TARGETS zarvic RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/zarvic.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/converter.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME zarvic.svg)
endif()
