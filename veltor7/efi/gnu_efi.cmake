# UEFI images built with gnu-efi: the application Veltor7.efi and, in the tests, the stand-in
# SPI flash driver and its image tool. Included by every directory that adds an image.
#
#   add_gnu_efi_image(NAME OUTPUT file.efi SUBSYSTEM 10|11 SOURCES ...)
#
# compiles SOURCES as position-independent freestanding code with the UEFI calling convention
# for firmware calls and links them with efi/link_image.sh: gnu-efi's crt0, linker script and
# libraries, the relocation check, and the PE32+ image without a symbol table. The target NAME
# builds with ALL; its property GNU_EFI_ELF names the linked ELF (the image before objcopy).

find_path(GNU_EFI_INCLUDE_DIR efi.h PATH_SUFFIXES efi REQUIRED)
set(GNU_EFI_INCLUDES ${GNU_EFI_INCLUDE_DIR} ${GNU_EFI_INCLUDE_DIR}/x86_64)
find_file(GNU_EFI_CRT0 crt0-efi-x86_64.o PATHS /usr/lib /usr/lib64 REQUIRED NO_DEFAULT_PATH)
find_file(GNU_EFI_LDS elf_x86_64_efi.lds PATHS /usr/lib /usr/lib64 REQUIRED NO_DEFAULT_PATH)
get_filename_component(GNU_EFI_LIB_DIR ${GNU_EFI_CRT0} DIRECTORY)
set(GNU_EFI_LINK_IMAGE ${CMAKE_CURRENT_LIST_DIR}/link_image.sh)
set(GNU_EFI_CHECK_RELOCATIONS ${CMAKE_CURRENT_LIST_DIR}/check_relocations.sh)

# The directory's options (sanitizers) do not apply to firmware code; these do.
set(GNU_EFI_COMPILE_OPTIONS
  -ffreestanding -fpic -fshort-wchar -mno-red-zone -maccumulate-outgoing-args
  -fno-exceptions -fno-rtti -fno-stack-protector -fno-stack-check -fno-strict-aliasing
  -fno-threadsafe-statics -fno-use-cxa-atexit -fno-asynchronous-unwind-tables
  -fno-unwind-tables -mgeneral-regs-only)
# gnu-efi's self-relocator applies R_X86_64_RELATIVE only. An image exports nothing, so every
# symbol is hidden: the compiler reaches it PC-relative, not through a GOT entry. Without this,
# -fpic loads each global's address from the GOT, and an inline constexpr object (one
# definition per program, "unique" binding) gets an R_X86_64_GLOB_DAT entry that only a
# dynamic loader fills: the load reads address 0. -fno-gnu-unique keeps that binding out too.
set(GNU_EFI_LINKAGE_OPTIONS -fvisibility=hidden -fvisibility-inlines-hidden -fno-gnu-unique)

function(add_gnu_efi_image name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "OUTPUT;SUBSYSTEM" "SOURCES")
  set(objects ${name}_objects)
  add_library(${objects} OBJECT ${ARG_SOURCES})
  set_property(TARGET ${objects} PROPERTY COMPILE_OPTIONS "")
  target_include_directories(${objects} PRIVATE ${PROJECT_SOURCE_DIR})
  target_include_directories(${objects} SYSTEM PRIVATE ${GNU_EFI_INCLUDES})
  target_compile_definitions(${objects} PRIVATE GNU_EFI_USE_MS_ABI)
  target_compile_options(${objects} PRIVATE ${GNU_EFI_COMPILE_OPTIONS} ${GNU_EFI_LINKAGE_OPTIONS})
  pit_warnings(${objects})

  get_filename_component(stem ${ARG_OUTPUT} NAME_WE)
  set(elf ${CMAKE_CURRENT_BINARY_DIR}/${stem}.so)
  add_custom_command(
    OUTPUT ${ARG_OUTPUT} ${elf}
    COMMAND ${GNU_EFI_LINK_IMAGE} ${GNU_EFI_CRT0} ${GNU_EFI_LDS} ${GNU_EFI_LIB_DIR}
            ${ARG_SUBSYSTEM} ${elf} ${ARG_OUTPUT} $<TARGET_OBJECTS:${objects}>
    DEPENDS ${objects} $<TARGET_OBJECTS:${objects}> ${GNU_EFI_CRT0} ${GNU_EFI_LDS}
            ${GNU_EFI_LINK_IMAGE} ${GNU_EFI_CHECK_RELOCATIONS}
    COMMAND_EXPAND_LISTS
    VERBATIM
    COMMENT "Linking the UEFI image ${stem}.efi")
  add_custom_target(${name} ALL DEPENDS ${ARG_OUTPUT})
  set_property(TARGET ${name} PROPERTY GNU_EFI_ELF ${elf})
endfunction()
