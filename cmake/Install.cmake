# Where the programs find their data, and how `cmake --install` and CPack lay them out: binaries
# in bin/, the game's content, pictures, models and sounds in share/caseroll/, the hub's badge
# book, catalogue and skin pictures in share/caseroll-hub/. Each program looks for share/PACKAGE
# above its own folder at run time, so the build tree gets the same layout as links
# (build/share/...).
include(GNUInstallDirs)

set(caseroll_share ${CMAKE_BINARY_DIR}/share)
file(MAKE_DIRECTORY ${caseroll_share}/caseroll ${caseroll_share}/caseroll-hub)
file(CREATE_LINK ${CASEROLL_CONTENT_DIR} ${caseroll_share}/caseroll/content SYMBOLIC)
file(CREATE_LINK ${CMAKE_BINARY_DIR}/art ${caseroll_share}/caseroll/art SYMBOLIC)
file(CREATE_LINK ${CASEROLL_CONTENT_DIR} ${caseroll_share}/caseroll-hub/content SYMBOLIC)
file(CREATE_LINK ${CMAKE_BINARY_DIR}/art/textures ${caseroll_share}/caseroll-hub/skins SYMBOLIC)

set(game_share ${CMAKE_INSTALL_DATADIR}/caseroll)
install(TARGETS caseroll RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(DIRECTORY ${CASEROLL_CONTENT_DIR}/ DESTINATION ${game_share}/content COMPONENT game)
install(DIRECTORY ${CMAKE_BINARY_DIR}/art/ DESTINATION ${game_share}/art COMPONENT game
        PATTERN ".stamp" EXCLUDE PATTERN "icons" EXCLUDE PATTERN "textures" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/caseroll.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
foreach(size 32 48 64 128 192 384)
  install(FILES ${CMAKE_BINARY_DIR}/art/icons/caseroll-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME caseroll.png COMPONENT game)
endforeach()

install(TARGETS caseroll-hub RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT hub)
# The skin pictures are the hub's to serve; the game downloads them when a skin is inspected.
install(FILES ${CASEROLL_CONTENT_DIR}/badges.json ${CASEROLL_CONTENT_DIR}/catalogue.json
        DESTINATION ${CMAKE_INSTALL_DATADIR}/caseroll-hub/content COMPONENT hub)
install(DIRECTORY ${CMAKE_BINARY_DIR}/art/textures/ DESTINATION ${CMAKE_INSTALL_DATADIR}/caseroll-hub/skins
        COMPONENT hub)
# systemd reads units from /usr/lib/systemd/system; the options file is the operator's, in /etc.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/caseroll-hub.service
        DESTINATION lib/systemd/system COMPONENT hub)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/caseroll-hub.conf
        DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/caseroll-hub COMPONENT hub)
