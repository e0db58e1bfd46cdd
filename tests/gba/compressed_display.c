/* Shows a generated map whose tiles and map data may be compressed, the way
 * a game does it: every array named compressed in its header goes through
 * the BIOS call for its format, straight into video memory (the VRAM call
 * for LZ77 and RLE), and once more with the WRAM call into work memory,
 * where the test reads it back. Video and work memory are filled with 0xA5
 * first: a zero fill would hide a copy that reads back memory the call has
 * not written yet, and a fill left standing just past each array shows that
 * no call wrote beyond its declared size. Uncompressed arrays are copied.
 * Then the map is shown as map_display.c does, unscrolled, and the word at
 * the start of work memory tells the test that all is done. */
#include "tiles.h"
#include "map.h"

#define REG_DISPCNT (*(volatile unsigned short*)0x04000000)
#define REG_BG0CNT (*(volatile unsigned short*)0x04000008)
#define REG_BG2CNT (*(volatile unsigned short*)0x0400000C)
#define REG_BG2PA (*(volatile unsigned short*)0x04000020)
#define REG_BG2PB (*(volatile unsigned short*)0x04000022)
#define REG_BG2PC (*(volatile unsigned short*)0x04000024)
#define REG_BG2PD (*(volatile unsigned short*)0x04000026)
#define REG_BG2X (*(volatile unsigned int*)0x04000028)
#define REG_BG2Y (*(volatile unsigned int*)0x0400002C)
#define BG_PALETTE ((volatile unsigned short*)0x05000000)
#define VRAM ((volatile unsigned short*)0x06000000)
#define VRAM_HALFWORDS 0xC000

#define CHAR_BASE 0
#define SCREEN_BASE 16
#define CHAR_BLOCK(n) (VRAM + (n) * 0x2000)
#define SCREEN_BLOCK(n) (VRAM + (n) * 0x400)

/* Where the WRAM call puts its copies; the test reads them there. */
#define WORK_TILES ((volatile unsigned short*)0x02008000)
#define WORK_MAP ((volatile unsigned short*)0x02020000)
#define WORK_HALFWORDS 0x14000
/* Set once everything is in place. */
#define DONE (*(volatile unsigned short*)0x02000000)

typedef char tiles_fit_below_the_map[GFX_DATA_LEN <= (SCREEN_BASE - CHAR_BASE) * 0x400 - 2 ? 1 : -1];
typedef char map_fits[MAP_DATA_LEN <= (32 - SCREEN_BASE) * 0x400 - 2 ? 1 : -1];

/* The BIOS call n with source and destination in r0 and r1. */
#define BIOS_CALL(n, source, dest)                                                 \
    do {                                                                           \
        register const void* r0 __asm__("r0") = (source);                          \
        register volatile void* r1 __asm__("r1") = (dest);                         \
        __asm__ volatile("swi " #n : "+r"(r0), "+r"(r1) : : "r2", "r3", "memory"); \
    } while (0)

static void Fill(volatile unsigned short* at, unsigned count) {
    while (count--) *at++ = 0xA5A5;
}

static __attribute__((unused)) void Copy(volatile unsigned short* to, const unsigned short* from, unsigned count) {
    while (count--) *to++ = *from++;
}

int main(void) {
    int i;
    volatile unsigned short* chars = CHAR_BLOCK(CHAR_BASE);
    volatile unsigned short* screen = SCREEN_BLOCK(SCREEN_BASE);

    REG_DISPCNT = 1 << 7; /* forced blank while loading */
    Fill(VRAM, VRAM_HALFWORDS);
    Fill(WORK_TILES, WORK_HALFWORDS);
    for (i = 0; i < 256; ++i) BG_PALETTE[i] = gfx_pal[i];

#if defined GFX_DATA_LZ77
    BIOS_CALL(0x12, gfx_data, chars);
    BIOS_CALL(0x11, gfx_data, WORK_TILES);
#elif defined GFX_DATA_RLE
    BIOS_CALL(0x15, gfx_data, chars);
    BIOS_CALL(0x14, gfx_data, WORK_TILES);
#elif defined GFX_DATA_HUFFMAN
    BIOS_CALL(0x13, gfx_data, chars);
    BIOS_CALL(0x13, gfx_data, WORK_TILES);
#else
    Copy(chars, gfx_data, GFX_DATA_LEN);
    Copy(WORK_TILES, gfx_data, GFX_DATA_LEN);
#endif

#if defined MAP_DATA_LZ77
    BIOS_CALL(0x12, map_data, screen);
    BIOS_CALL(0x11, map_data, WORK_MAP);
#elif defined MAP_DATA_RLE
    BIOS_CALL(0x15, map_data, screen);
    BIOS_CALL(0x14, map_data, WORK_MAP);
#elif defined MAP_DATA_HUFFMAN
    BIOS_CALL(0x13, map_data, screen);
    BIOS_CALL(0x13, map_data, WORK_MAP);
#else
    Copy(screen, map_data, MAP_DATA_LEN);
    Copy(WORK_MAP, map_data, MAP_DATA_LEN);
#endif

#if MAP_ROT
    REG_BG2CNT = (unsigned short)(MAP_SIZE | MAP_COL | (SCREEN_BASE << 8) | (CHAR_BASE << 2));
    REG_BG2PA = 0x100;
    REG_BG2PB = 0;
    REG_BG2PC = 0;
    REG_BG2PD = 0x100;
    REG_BG2X = 0;
    REG_BG2Y = 0;
    REG_DISPCNT = 2 | (1 << 10); /* mode 2, BG2 on */
#else
    REG_BG0CNT = (unsigned short)(MAP_SIZE | MAP_COL | (SCREEN_BASE << 8) | (CHAR_BASE << 2));
    REG_DISPCNT = 0 | (1 << 8); /* mode 0, BG0 on */
#endif
    DONE = 1;
    for (;;) {
    }
    return 0;
}
