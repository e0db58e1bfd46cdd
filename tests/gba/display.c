/* Shows every sprite of a generated sprite set the way a game would: palette
 * into object palette memory, tiles into object tile memory, one OAM entry per
 * info record, mode 0 with 1D object mapping. Positions come from layout.h. */
#include "sprites.h"
#include "layout.h"

#define REG_DISPCNT (*(volatile unsigned short*)0x04000000)
#define BG_PALETTE ((volatile unsigned short*)0x05000000)
#define OBJ_PALETTE ((volatile unsigned short*)0x05000200)
#define OBJ_TILES ((volatile unsigned short*)0x06010000)
#define OAM ((volatile unsigned short*)0x07000000)

int main(void) {
    int i;
    BG_PALETTE[0] = BACKDROP;
    for (i = 0; i < 256; ++i) OBJ_PALETTE[i] = gfx_pal[i];
    for (i = 0; i < GFX_DATA_LEN; ++i) OBJ_TILES[i] = gfx_data[i];

    for (i = 0; i < 128; ++i) {
        volatile unsigned short* entry = OAM + i * 4;
        if (i < GFX_NO) {
            const GFXInfoType* info = &gfx_info[i];
            entry[0] = (unsigned short)((layoutY[i] & 0xFF) | (GFX_PAL256 ? 1 << 13 : 0) |
                                        (info->shape1 << 14));
            entry[1] = (unsigned short)((layoutX[i] & 0x1FF) | (info->shape2 << 14));
            entry[2] = (unsigned short)((info->tile & 0x3FF) | (info->pal << 12));
        } else {
            entry[0] = 1 << 9; /* hidden */
            entry[1] = 0;
            entry[2] = 0;
        }
    }
    REG_DISPCNT = (1 << 6) | (1 << 12); /* mode 0, 1D object mapping, objects on */
    for (;;) {
    }
    return 0;
}
