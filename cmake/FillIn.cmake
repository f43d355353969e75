# Fills in the paths that piuid.service and the scripts of share/ name: the
# tool's (PIUID_TOOL) and board-uid's (PIUID_BOARD_UID). Included when
# configuring, when installing, and by the tests that run the scripts.

# piuid_check_named_path(WHAT PATH): stops with a message unless PATH is an
# absolute path that the unit's command line and the scripts can name as it
# is: systemd would split it at a blank and expand a %, and the shell would
# end its quotes at a '.
function(piuid_check_named_path what path)
  if(NOT path MATCHES "^/[A-Za-z0-9/._+-]*$")
    message(FATAL_ERROR "piuid: the ${what} would be \"${path}\", which piuid.service and the "
      "scripts it installs cannot name: give an absolute install prefix (and folders) of letters, "
      "digits and / . _ + - alone")
  endif()
endfunction()

# piuid_fill_in(SOURCE_DIR OUT_DIR TOOL BOARD_UID [CHECKED]): OUT_DIR's
# piuid.service, piuid-identity.service, piuid-hostname.service, board-uid,
# card-moved, board-identity, board-hostname, piuid.fact,
# mender-device-identity and the initramfs hook and script (initramfs-hook,
# initramfs-bottom),
# naming TOOL, BOARD_UID and the folder of BOARD_UID (PIUID_SHARE); CHECKED holds them to piuid_check_named_path.
function(piuid_fill_in source_dir out_dir tool board_uid)
  if(ARGN STREQUAL "CHECKED")
    piuid_check_named_path("installed tool" "${tool}")
    piuid_check_named_path("installed board-uid" "${board_uid}")
  elseif("${tool}${board_uid}" MATCHES "'")
    message(FATAL_ERROR "piuid: a ' in \"${tool}\" or \"${board_uid}\"")
  endif()
  set(PIUID_TOOL "${tool}")
  set(PIUID_BOARD_UID "${board_uid}")
  # The other scripts lie beside board-uid.
  get_filename_component(PIUID_SHARE "${board_uid}" DIRECTORY)
  foreach(unit piuid piuid-identity piuid-hostname)
    configure_file("${source_dir}/cmake/${unit}.service.in" "${out_dir}/${unit}.service" @ONLY)
  endforeach()
  foreach(script board-uid card-moved board-identity board-hostname piuid.fact mender-device-identity
      initramfs-hook initramfs-bottom)
    configure_file("${source_dir}/share/${script}" "${out_dir}/${script}" @ONLY)
  endforeach()
endfunction()
