# Installs the launcher, run at install time, when the prefix is final
# (`cmake --install out --prefix /opt/corvastel` gives it only then). Its
# Exec names the program alone when the prefix's bin folder is on the
# standard PATH, as for /usr, and the program's full path otherwise, so the
# launcher starts it from wherever it was installed.
#
# Given: LAUNCHER_TEMPLATE, LAUNCHER_STAGING, BINDIR, DATADIR.

set(standard_path /usr/local/sbin /usr/local/bin /usr/sbin /usr/bin /sbin /bin)
if(IS_ABSOLUTE "${BINDIR}")
  set(bin "${BINDIR}")
else()
  set(bin "${CMAKE_INSTALL_PREFIX}/${BINDIR}")
endif()
file(REAL_PATH "${bin}" bin)
list(FIND standard_path "${bin}" on_path)
if(on_path GREATER -1)
  set(CORVASTEL_EXEC corvastel)
else()
  # The Exec rules: a path with a reserved character is quoted, and inside
  # the quotes '"', '`', '$' and '\' are escaped; '%' is doubled. The key
  # file then doubles each backslash once more.
  set(path "${bin}/corvastel")
  string(REGEX MATCH "[] \t\"'\\\\><~|&;$*?#()`[]" reserved "${path}")
  string(REPLACE "\\" "\\\\" path "${path}")
  string(REPLACE "\"" "\\\"" path "${path}")
  string(REPLACE "`" "\\`" path "${path}")
  string(REPLACE "$" "\\$" path "${path}")
  string(REPLACE "%" "%%" path "${path}")
  if(reserved)
    set(path "\"${path}\"")
  endif()
  string(REPLACE "\\" "\\\\" CORVASTEL_EXEC "${path}")
endif()
configure_file("${LAUNCHER_TEMPLATE}" "${LAUNCHER_STAGING}/se.tuvsen.corvastel.desktop" @ONLY)
if(IS_ABSOLUTE "${DATADIR}")
  set(applications "${DATADIR}/applications")
else()
  set(applications "${CMAKE_INSTALL_PREFIX}/${DATADIR}/applications")
endif()
file(INSTALL "${LAUNCHER_STAGING}/se.tuvsen.corvastel.desktop" DESTINATION "${applications}")
