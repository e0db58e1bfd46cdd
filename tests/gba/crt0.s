@ Start-up for the test ROMs: the cartridge header area stays zero, since the
@ emulator starts the program directly without a BIOS check.
    .section .crt0, "ax", %progbits
    .arm
    .align 2
    .global _start
_start:
    b       reset
    .fill   188, 1, 0               @ rest of the 192-byte header area

reset:
    mov     r0, #0x12               @ IRQ mode
    msr     cpsr_c, r0
    ldr     sp, =__sp_irq
    mov     r0, #0x1f               @ System mode
    msr     cpsr_c, r0
    ldr     sp, =__sp_sys

    ldr     r0, =__data_lma         @ .data from ROM to IWRAM
    ldr     r1, =__data_start
    ldr     r2, =__data_end
1:  cmp     r1, r2
    ldrlo   r3, [r0], #4
    strlo   r3, [r1], #4
    blo     1b

    ldr     r1, =__bss_start        @ .bss cleared
    ldr     r2, =__bss_end
    mov     r3, #0
2:  cmp     r1, r2
    strlo   r3, [r1], #4
    blo     2b

    ldr     r0, =main
    mov     lr, pc
    bx      r0
3:  b       3b
    .pool
