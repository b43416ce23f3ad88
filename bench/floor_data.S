/* A session's data for a floor, made by floor_data.pl and taken in whole
 * from the directory given to the assembler with -I: read-only, as the
 * game's own texts are. */
    .section .rodata
    .balign 4
    .globl floor_table, floor_ops, floor_ops_end, floor_lines
floor_table:
    .incbin "table"
    .balign 2
floor_ops:
    .incbin "ops"
floor_ops_end:
floor_lines:
    .incbin "lines"
    .section .note.GNU-stack, "", @progbits
