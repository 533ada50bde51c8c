# cmake -P MakeTestHomes.cmake <root> <entry>...: an empty home for each test
# entry under <root>, with the XDG folders its environment names.
math(EXPR last "${CMAKE_ARGC} - 1")
set(root ${CMAKE_ARGV3})
file(REMOVE_RECURSE ${root})
foreach(i RANGE 4 ${last})
  set(home ${root}/${CMAKE_ARGV${i}})
  file(MAKE_DIRECTORY ${home}/.config ${home}/.local/share ${home}/.local/state ${home}/.cache ${home}/run)
  # GLib and D-Bus expect the runtime folder to be the user's alone.
  file(CHMOD ${home}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
