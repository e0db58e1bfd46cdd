/* Shows a generated map the way a game would, from its header alone: the
 * tiles and palette of the sprite set's C in character block 0 and background
 * palette memory, the map data copied to screen block 16 as the array lies,
 * and the control register from the map's SIZE and COL. A text map is BG0 in
 * mode 0; a rotate/scale map is BG2 in mode 2 with the identity matrix.
 *
 * The test moves the view through a mailbox at the start of EWRAM: it writes
 * the scroll position and then a new request number; at the next vertical
 * blank the program scrolls there and answers with the number it shows. */
#include "tiles.h"
#include "map.h"

#define REG_DISPCNT (*(volatile unsigned short*)0x04000000)
#define REG_VCOUNT (*(volatile unsigned short*)0x04000006)
#define REG_BG0CNT (*(volatile unsigned short*)0x04000008)
#define REG_BG2CNT (*(volatile unsigned short*)0x0400000C)
#define REG_BG0HOFS (*(volatile unsigned short*)0x04000010)
#define REG_BG0VOFS (*(volatile unsigned short*)0x04000012)
#define REG_BG2PA (*(volatile unsigned short*)0x04000020)
#define REG_BG2PB (*(volatile unsigned short*)0x04000022)
#define REG_BG2PC (*(volatile unsigned short*)0x04000024)
#define REG_BG2PD (*(volatile unsigned short*)0x04000026)
#define REG_BG2X (*(volatile unsigned int*)0x04000028)
#define REG_BG2Y (*(volatile unsigned int*)0x0400002C)
#define BG_PALETTE ((volatile unsigned short*)0x05000000)
#define VRAM ((volatile unsigned short*)0x06000000)

#define CHAR_BASE 0
#define SCREEN_BASE 16
#define CHAR_BLOCK(n) (VRAM + (n) * 0x2000)
#define SCREEN_BLOCK(n) (VRAM + (n) * 0x400)

#define MAILBOX ((volatile unsigned short*)0x02000000)
#define MAIL_REQUEST 0
#define MAIL_X 1
#define MAIL_Y 2
#define MAIL_SHOWN 3

/* The tiles stay below the map. */
typedef char tiles_fit_below_the_map[GFX_DATA_LEN <= (SCREEN_BASE - CHAR_BASE) * 0x400 ? 1 : -1];
/* The map stays inside background memory. */
typedef char map_fits[MAP_DATA_LEN <= (32 - SCREEN_BASE) * 0x400 ? 1 : -1];

static void ScrollTo(unsigned short x, unsigned short y) {
#if MAP_ROT
    /* The reference point is 20.8 fixed point. */
    REG_BG2X = (unsigned int)x << 8;
    REG_BG2Y = (unsigned int)y << 8;
#else
    REG_BG0HOFS = x;
    REG_BG0VOFS = y;
#endif
}

int main(void) {
    int i;
    volatile unsigned short* chars = CHAR_BLOCK(CHAR_BASE);
    volatile unsigned short* screen = SCREEN_BLOCK(SCREEN_BASE);

    REG_DISPCNT = 1 << 7; /* forced blank while loading */
    MAILBOX[MAIL_SHOWN] = 0;
    for (i = 0; i < 256; ++i) BG_PALETTE[i] = gfx_pal[i];
    for (i = 0; i < GFX_DATA_LEN; ++i) chars[i] = gfx_data[i];
    /* Video memory takes 16-bit writes; a rotate/scale map's pairs are
     * 16-bit values already. */
    for (i = 0; i < MAP_DATA_LEN; ++i) screen[i] = map_data[i];

#if MAP_ROT
    REG_BG2CNT = (unsigned short)(MAP_SIZE | MAP_COL | (SCREEN_BASE << 8) | (CHAR_BASE << 2));
    REG_BG2PA = 0x100;
    REG_BG2PB = 0;
    REG_BG2PC = 0;
    REG_BG2PD = 0x100;
    ScrollTo(0, 0);
    REG_DISPCNT = 2 | (1 << 10); /* mode 2, BG2 on */
#else
    REG_BG0CNT = (unsigned short)(MAP_SIZE | MAP_COL | (SCREEN_BASE << 8) | (CHAR_BASE << 2));
    ScrollTo(0, 0);
    REG_DISPCNT = 0 | (1 << 8); /* mode 0, BG0 on */
#endif

    for (;;) {
        unsigned short request;
        while (REG_VCOUNT < 160) {
        }
        request = MAILBOX[MAIL_REQUEST];
        if (request != MAILBOX[MAIL_SHOWN]) {
            ScrollTo(MAILBOX[MAIL_X], MAILBOX[MAIL_Y]);
            MAILBOX[MAIL_SHOWN] = request;
        }
        while (REG_VCOUNT >= 160) {
        }
    }
    return 0;
}
