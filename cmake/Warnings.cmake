# Strict warnings for every target of the project.
function(pit_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual
    -Wformat=2 -Wno-format-nonliteral -Wimplicit-fallthrough -Wmissing-declarations
    -Wundef -Wvla -Wno-missing-field-initializers)
  if(PIT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
