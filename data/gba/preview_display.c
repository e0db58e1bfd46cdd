/* The editor's GBA preview. The editor itself puts the palettes, tiles,
 * object attributes, map and display registers into memory between frames,
 * so the program has nothing to do but keep the processor out of the way:
 * it halts, with no interrupt enabled to wake it, while the display runs on. */
int main(void) {
    for (;;) __asm__ volatile("swi 0x02");
    return 0;
}
