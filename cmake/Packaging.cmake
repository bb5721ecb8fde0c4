# Two Debian packages from one build: `caseroll` (the game) and `caseroll-hub` (the service).
# Built from a tree configured with -DCMAKE_INSTALL_PREFIX=/usr (scripts/build.sh does):
#   cpack --config build/CPackConfig.cmake -B build/packages
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME caseroll)
set(CPACK_PACKAGE_VENDOR "Caseroll")
set(CPACK_PACKAGE_CONTACT "Caseroll developers <developers@caseroll.invalid>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://caseroll.invalid")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game hub)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Shipped without debug information, as Debian ships programs.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME caseroll)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_COMPONENT_GAME_DESCRIPTION "game of opening cases of weapon skins
Open cases of weapon skins for coins, keep or sell the prize, trade skins up in contracts,
craft and a colour roulette. Plays offline; an account on a Caseroll hub adds levels,
statistics, badges and a global chat.")

set(CPACK_DEBIAN_HUB_PACKAGE_NAME caseroll-hub)
set(CPACK_DEBIAN_HUB_PACKAGE_SECTION net)
set(CPACK_DEBIAN_HUB_PACKAGE_DEPENDS "adduser")
set(CPACK_COMPONENT_HUB_DESCRIPTION "hub service of the Caseroll game
Accounts with e-mail confirmation, levels, statistics, badges, the global chat, promo codes
and the game's clock, over WebSocket (SignalR JSON hub protocol). Runs as a systemd service
under its own system user, with its data in /var/lib/caseroll-hub.")
set(CPACK_DEBIAN_HUB_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/packaging/hub/conffiles ${CMAKE_SOURCE_DIR}/packaging/hub/postinst
    ${CMAKE_SOURCE_DIR}/packaging/hub/prerm ${CMAKE_SOURCE_DIR}/packaging/hub/postrm)
set(CPACK_DEBIAN_HUB_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
