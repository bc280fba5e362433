# What every executable in bin/ that a script starts once per item is linked as:
#  - statically: dynamic loading would be a good part of a short run (the sanitizer
#    run-times need dynamic linking, so a sanitized build links dynamically);
#  - with its debugging information moved beside it, to bin/<name>.debug, which gdb finds
#    through the executable's debug link: a program whose file carries tens of MiB of it
#    starts measurably slower (./bench/run_bench.sh shows the short commands).
function(pit_shipped_executable target)
  if(PIT_SANITIZE)
    return()
  endif()
  target_link_options(${target} PRIVATE -static)
  if(CMAKE_OBJCOPY)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
      COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug $<TARGET_FILE:${target}>
      VERBATIM)
  endif()
endfunction()
