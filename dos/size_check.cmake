# Size report and check of one DOS executable: code against the 64 KiB code segment; the
# constants, data, zeroed data and stack against the 64 KiB data segment, with at least
# MIN_POOL bytes left over for conventional-memory buffers. Fails (and says by how much)
# when a limit is passed.
#   cmake -DELF=x.elf -DNM=nm -DNAME=X.EXE -DMIN_POOL=8192 -DREPORT=x.size -P size_check.cmake
execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NAME}: cannot read the symbols of ${ELF}")
endif()

function(symbol name out)
  if(NOT symbols MATCHES "([0-9a-fA-F]+) [Aa] ${name}\n")
    message(FATAL_ERROR "${NAME}: the linker script did not define ${name}")
  endif()
  math(EXPR value "0x${CMAKE_MATCH_1}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

symbol(__code_size code)
symbol(__initialized_data_size data)
symbol(__bss_size bss)
symbol(__stack_size stack)
set(limit 65536)
math(EXPR used "${data} + ${bss} + ${stack}")
math(EXPR available "${limit} - ${MIN_POOL}")
math(EXPR pool "${limit} - ${used}")

set(line "${NAME}: code ${code} of ${limit} bytes; data segment ${used} of ${limit} bytes (constants and data ${data}, zeroed ${bss}, stack ${stack}), ${pool} bytes left for conventional-memory buffers")
file(WRITE ${REPORT} "${line}\n")
message(STATUS "${line}")

set(errors "")
if(code GREATER limit)
  math(EXPR over "${code} - ${limit}")
  string(APPEND errors "\n  code is ${over} bytes over the 64 KiB code segment")
endif()
if(used GREATER available)
  math(EXPR over "${used} - ${available}")
  string(APPEND errors "\n  data and stack are ${over} bytes over the 64 KiB data segment less the ${MIN_POOL} bytes kept for buffers")
endif()
if(errors)
  file(REMOVE ${REPORT})
  message(FATAL_ERROR "${NAME} does not fit the small memory model:${errors}")
endif()
