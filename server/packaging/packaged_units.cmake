# The units of server/deploy/ as the billora-server package installs them:
# the same service with the package's paths, user and state folder. The
# deploy guide's files stay the one source; every rewrite below must still
# find its text there, so that a change to the units cannot slip past the
# package unnoticed.
function(billora_packaged_units deploy_dir out_dir)
  set(rewrites
    "/etc/systemd/system/" "/lib/systemd/system/"
    "Installed by step 1 of the deploy guide." "Installed with the billora-server package."
    "/usr/local/share/doc/billora-server/" "/usr/share/doc/billora-server/"
    "/usr/local/bin/billora-server" "/usr/bin/billora-server"
    "User=billora\n" "User=billora-server\n"
    "Group=billora\n" "Group=billora-server\n"
    "billora-backups" "billora-server-backups"
    "StateDirectory=billora\n" "StateDirectory=billora-server\n"
    "StateDirectory=billora " "StateDirectory=billora-server "
    "# /var/lib/billora, owned by billora:" "# /var/lib/billora-server, owned by billora-server:"
    "/var/lib/billora/" "/var/lib/billora-server/"
    # The server writes its state folder but only reads the content in it.
    "ReadWritePaths=/var/lib/billora\n" "ReadWritePaths=/var/lib/billora-server\nReadOnlyPaths=/var/lib/billora-server/content\n"
    "ReadWritePaths=/var/lib/billora " "ReadWritePaths=/var/lib/billora-server "
    "/etc/billora-server/content" "/var/lib/billora-server/content"
    # The public address is the administrator's, kept out of the unit file
    # that an upgrade replaces.
    "--public-url https://billora.example.org" "--public-url \${BILLORA_PUBLIC_URL}"
    "StateDirectoryMode=0750\nExecStart=/usr/bin/billora-server"
    "StateDirectoryMode=0750\n# BILLORA_PUBLIC_URL\nEnvironmentFile=/etc/default/billora-server\nExecStart=/usr/bin/billora-server"
  )
  set(units billora-server.service billora-backup.service billora-backup.timer)
  foreach(unit ${units})
    file(READ ${deploy_dir}/${unit} text_${unit})
  endforeach()
  list(LENGTH rewrites count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET rewrites ${i} from)
    list(GET rewrites ${j} to)
    set(found FALSE)
    foreach(unit ${units})
      string(FIND "${text_${unit}}" "${from}" at)
      if(NOT at EQUAL -1)
        set(found TRUE)
        string(REPLACE "${from}" "${to}" text_${unit} "${text_${unit}}")
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "server/deploy units no longer contain \"${from}\": "
        "update server/packaging/packaged_units.cmake")
    endif()
  endforeach()
  foreach(unit ${units})
    file(WRITE ${out_dir}/${unit}.new "${text_${unit}}")
    # Unchanged output keeps its time stamp, so that nothing rebuilds.
    file(COPY_FILE ${out_dir}/${unit}.new ${out_dir}/${unit} ONLY_IF_DIFFERENT)
    file(REMOVE ${out_dir}/${unit}.new)
  endforeach()
endfunction()
