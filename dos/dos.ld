/* Small-model DOS executables: an MZ header without relocations, one code segment
   (offsets from 0) and one 64 KiB data segment (offsets from 0) holding the constants and
   initialised data, the zeroed data, the pool of conventional-memory buffers and, at the
   top, the stack. The header's SS is the data segment's paragraph in the load image and
   SP the stack top, so DOS itself sets up the data segment.
   Set with --defsym: __stack_size. */

OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

__header_size = 0x20;
__data_segment_size = 0x10000;
__stack_top = __data_segment_size - 0x10;

SECTIONS
{
  .mz_header 0 : AT(0)
  {
    SHORT(0x5A4D)                                 /* "MZ" */
    SHORT(__file_size % 512)                      /* bytes in the last 512-byte page */
    SHORT((__file_size + 511) / 512)              /* pages */
    SHORT(0)                                      /* relocations */
    SHORT(__header_size / 16)                     /* header paragraphs */
    SHORT(__extra_paragraphs)                     /* minimum paragraphs beyond the image */
    SHORT(__extra_paragraphs)                     /* maximum: no more than that */
    SHORT(__code_size / 16)                       /* SS: the data segment */
    SHORT(__stack_top)                            /* SP */
    SHORT(0)                                      /* checksum */
    SHORT(_start)                                 /* IP */
    SHORT(0)                                      /* CS */
    SHORT(0x1C)                                   /* relocation table offset */
    SHORT(0)                                      /* overlay number */
    LONG(0)
  }

  .text 0 : AT(__header_size)
  {
    KEEP(*(.start))
    *(.text .text.*)
    . = ALIGN(16);
  }
  __code_size = SIZEOF(.text);

  .data 0 : AT(__header_size + __code_size)
  {
    *(.rodata .rodata.*)
    *(.data .data.*)
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
    . = ALIGN(16);
  }
  __initialized_data_size = SIZEOF(.data);

  .bss SIZEOF(.data) (NOLOAD) :
  {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(16);
    __bss_end = .;
  }
  __bss_size = __bss_end - __bss_start;

  __pool_start = __bss_end;
  __stack_bottom = __data_segment_size - __stack_size;
  __pool_size = __stack_bottom - __pool_start;

  __file_size = __header_size + __code_size + __initialized_data_size;
  __extra_paragraphs = (__data_segment_size - __initialized_data_size) / 16;

  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.fini_array*) *(.dtors*) }
}
