# Runs at install time (cmake --install, or cpack staging the package): places the room server's
# systemd unit and its config file for the prefix being installed to.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(sysconf "/etc")
else()
  set(sysconf "${CMAKE_INSTALL_PREFIX}/etc")
endif()
set(SKARVEL_ROOMS_BIN "${CMAKE_INSTALL_PREFIX}/bin/skarvel-rooms")
set(SKARVEL_ROOMS_CONF "${sysconf}/skarvel/skarvel-rooms.conf")
configure_file("${SKARVEL_DIST_DIR}/skarvel-rooms.service.in" "${SKARVEL_DIST_BINARY_DIR}/service/skarvel-rooms.service" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/systemd/system" TYPE FILE
     FILES "${SKARVEL_DIST_BINARY_DIR}/service/skarvel-rooms.service")
file(INSTALL DESTINATION "${sysconf}/skarvel" TYPE FILE FILES "${SKARVEL_DIST_DIR}/skarvel-rooms.conf")
