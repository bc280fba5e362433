# The access codes of hidden menus are settings of the build. A value is checked where it is
# set, so that a wrong one stops the configuration with a clear message instead of breaking
# the compilation: it must have its number of keys, each a printable ASCII character that
# passes a compile definition unchanged (not #, $, ", ', \, ; or ], which the generated build
# files or the shell take as their own).
#   pit_check_access_sequence(PIT_NK_ADVANCE_SEQUENCE 4)
function(pit_check_access_sequence setting keys)
  set(value "${${setting}}")
  string(LENGTH "${value}" length)
  if(NOT length EQUAL keys)
    message(FATAL_ERROR "${setting} must be ${keys} keys, not \"${value}\" (${length})")
  endif()
  if(NOT value MATCHES "^[ !%&()*+,./0-9:<=>?@A-Z^_`a-z{|}~[-]+$" OR value MATCHES "[]]")
    message(FATAL_ERROR "${setting} \"${value}\": each key must be a printable character other than # $ \" ' \\ ; or ]")
  endif()
endfunction()
