/*
 * Drives the workspace's bitmap import through a fake view: RunImport installs a handler that
 * fills in the import request, then calls ImportBitmap. Source pixels come from pattern functions,
 * so a test can compute what each cut sprite must hold at any position. Refused imports are
 * checked by comparing StateOf snapshots taken before and after. The parameterised test at the end
 * runs the import and the slower LiteralImport on two equally prepared workspaces and requires the
 * same final state.
 */
#include "core/bitmap_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "support/fake_bitmap.h"
#include "support/recording_view.h"

namespace tilvane {
namespace {

using testing::FakeBitmap;
using testing::RecordingView;
using testing::StartedWorkspace;

// Compared as a whole string, so the wording and the place of the line break are part of what is
// tested.
const char* const kMismatch =
    "Can't currently import a bitmap of 256 colours\nto 16 colour sprites and visa versa\n";

// Different in every 16 x 16 block, never 0, below 16.
int Pattern16(int x, int y) {
    // The remainder is 0 to 14 and the added 1 makes it 1 to 15, which leaves 0 free to mean
    // padding. Neighbouring blocks start differently: (0, 0) gives 1, (16, 0) gives 112 % 15 + 1 =
    // 8 and (0, 16) gives 208 % 15 + 1 = 14.
    return (x * 7 + y * 13 + x * y / 5) % 15 + 1;
}
// Runs from 1 to 255, so a value fits a byte and is never mistaken for padding. Many values exceed
// 15 and would not survive being cut down to 16 colours.
int Pattern256(int x, int y) {
    return (x * 29 + y * 57 + x * y) % 255 + 1;
}

// Palette import is always switched on here; a test that wants it off clears the flag afterwards.
// The shape index and the width and height are passed separately and not checked against each
// other, so callers must give a matching pair, such as 1 with 16 x 16.
ImportSettings Settings(bool multiple, int shapeIndex, int width, int height, int into,
                        bool inFront) {
    ImportSettings s;
    s.importMultiple = multiple;
    s.spriteSizeIndex = shapeIndex;
    s.importSpriteWidth = width;
    s.importSpriteHeight = height;
    s.importPalette = true;
    s.intoPalette = into;
    s.insertInFront = inFront;
    return s;
}

// Everything an import may change.
struct WorkspaceState {
    SpriteSet set;
    int currentObject;
    int objectCount;
    int paletteNumber;
    int shapeIndex;
    // Row by row, so pixel (x, y) is at x + y * bufferWidth.
    std::vector<int> pixels;
    std::vector<int> undo;
    int bufferWidth;
    int bufferHeight;
    std::vector<PaletteEntry> bufferPalette;
    int foreground;
    int background;
    std::string nameText;
    std::array<ScreenColour, Workspace::kPreviewSide * Workspace::kPreviewSide> preview;

    // Defaulted, so a new field joins the comparison by itself, but it proves nothing until
    // StateOf fills it in.
    friend bool operator==(const WorkspaceState&, const WorkspaceState&) = default;
};

WorkspaceState StateOf(const StartedWorkspace& f) {
    const Workspace& ws = f.ws;
    // Filled by position: the order must follow the fields of WorkspaceState. Several neighbours
    // are plain ints, so two swapped lines would still compile.
    return {ws.spriteSet,
            ws.currentObject,
            ws.objectCount,
            ws.paletteNumber,
            ws.shapeIndex,
            ws.editBuffer.Pixels(),
            ws.editBuffer.UndoPixels(),
            ws.editBuffer.Width(),
            ws.editBuffer.Height(),
            ws.editBuffer.Palette(),
            ws.editBuffer.Foreground(),
            ws.editBuffer.Background(),
            f.view.nameText,
            ws.preview};
}

// count named sprites with a mark each, object current loaded with an edit in
// the buffer that is not stored yet.
void Populate(StartedWorkspace& f, int count, int current) {
    Workspace& ws = f.ws;
    // Starts at 1 because a started workspace already holds one sprite.
    for (int i = 1; i < count; ++i) ws.AddSprite();
    for (int i = 0; i < count; ++i) {
        Sprite& s = ws.spriteSet.At(i);
        s.SetName(std::string("s").append(std::to_string(i + 1)));
        s.SetPixel(0, 0, i + 1);
        if (ws.Is16Colour()) s.SetBank(i % 4);
    }
    // Done before EditSprite so that the buffer is loaded at 32 x 16. The tests that populate
    // import other sizes, so a buffer that was not loaded again shows by its width.
    ws.spriteSet.At(current - 1).SetSize(32, 16);
    ws.currentObject = current;
    ws.EditSprite();
    // Undo is saved before the pixel is changed, so the undo copy and the buffer differ at (2, 1)
    // and a snapshot can tell them apart.
    ws.editBuffer.SaveUndo();
    ws.editBuffer.SetPixel(2, 1, 9);
    // Set on the view alone: the sprite keeps its "s" name until the edit is stored.
    f.view.nameText = "edited";
    // Drops what the set-up recorded, so that later checks on calls see the import alone.
    f.view.calls.clear();
}

void RunImport(StartedWorkspace& f, const IndexedBitmap& bitmap, const ImportSettings& settings) {
    // The handler keeps references to this function's arguments and stays installed after it
    // returns. It is valid for the ImportBitmap call below; a test that imports again must install
    // a new one, as another RunImport does.
    f.view.onImport = [&](ImportRequest& request) {
        EXPECT_EQ(request.sixteenColourMode, f.ws.Is16Colour());
        request.settings = settings;
        request.bitmap = &bitmap;
        // True stands for a confirmed dialog; the cancelled case further down returns false.
        return true;
    };
    f.ws.ImportBitmap();
}

// The import done literally: Store, palette, then one Insert Here or Add per
// sprite with all its steps, each sprite cut and put over its blank one.
void LiteralImport(StartedWorkspace& f, const IndexedBitmap& bitmap, const ImportSettings& s) {
    Workspace& ws = f.ws;
    const bool sixteen = ws.Is16Colour();
    // With Auto Store/Edit off, the edit in the buffer is not stored and the EditSprite at the end
    // loads over it.
    if (ws.autoStoreEdit) ws.StoreSprite();
    if (s.importPalette) {
        const std::vector<BitmapColour> colours = bitmap.CopyPalette();
        for (int i = 0; i < bitmap.PaletteCount(); ++i) {
            // In 16-colour mode the colours go into one bank of 16: with bank 3, colour 5 lands in
            // entry 53. In 256-colour mode the index is used as it is.
            const int p = sixteen ? 16 * s.intoPalette + i : i;
            const BitmapColour& c = colours[static_cast<size_t>(i)];
            ws.spriteSet.palette[static_cast<size_t>(p)] = {c.red >> 3, c.green >> 3, c.blue >> 3};
        }
    }
    // Integer division drops part sprites at the right and bottom: 40 x 20 cut as 16 x 8 gives 2
    // across and 2 down. A single import is always one sprite, whatever the bitmap's size.
    const int across = s.importMultiple ? bitmap.BitmapWidth() / s.importSpriteWidth : 1;
    const int down = s.importMultiple ? bitmap.BitmapHeight() / s.importSpriteHeight : 1;
    // All blanks go in before any is filled. currentObject then numbers the first of them, and the
    // loop below can address them by offset.
    if (s.insertInFront)
        for (int n = 0; n < across * down; ++n) ws.InsertSprite();
    int k = 0;
    for (int row = 0; row < down; ++row) {
        for (int col = 0; col < across; ++col, ++k) {
            Sprite sprite = ws.spriteSet.MakeBlankSprite();
            // Appends a blank at the end, which is the target chosen below.
            if (!s.insertInFront) ws.AddSprite();
            sprite.SetSize(s.importSpriteWidth, s.importSpriteHeight);
            if (sixteen) sprite.SetBank(s.intoPalette);
            // Coordinates are not clipped here. The one caller cuts 16 x 8 sprites from a 40 x 20
            // bitmap, so they stay inside it.
            for (int x = 0; x < s.importSpriteWidth; ++x)
                for (int y = 0; y < s.importSpriteHeight; ++y)
                    sprite.SetPixel(x, y,
                                    bitmap.BitmapPixel(col * s.importSpriteWidth + x,
                                                       row * s.importSpriteHeight + y));
            // With object 2 current and four sprites in front, the targets are indexes 1 to 4 and
            // the former object 2 ends at index 5.
            const int target =
                s.insertInFront ? ws.currentObject - 1 + k : ws.spriteSet.Count() - 1;
            ws.spriteSet.At(target) = sprite;
        }
    }
    // The display is brought up to date once, after the palette and all sprites are in place.
    // EditSprite comes last and loads whatever now has the current number, which is an imported
    // sprite if they went in front.
    ws.ApplyBufferPalette();
    ws.ChangeColourNumbers();
    ws.RefreshPreview();
    ws.EditSprite();
}

TEST(ImportFigures, FollowTheDialogsArithmetic) {
    const FakeBitmap b64(64, 32, 16, Pattern16);
    // The figures are colours, width, height, sprites across, sprites down and their product: 64 /
    // 16 = 4, 32 / 16 = 2, so 8.
    EXPECT_EQ(ComputeImportFigures(b64, 16, 16), (ImportFigures{16, 64, 32, 4, 2, 8}));
    const FakeBitmap b20(20, 20, 256, Pattern256);
    EXPECT_EQ(ComputeImportFigures(b20, 8, 8), (ImportFigures{256, 20, 20, 2, 2, 4}));
    const FakeBitmap b4(4, 4, 16, Pattern16);
    EXPECT_EQ(ComputeImportFigures(b4, 8, 8), (ImportFigures{16, 4, 4, 0, 0, 0}));
    // A zero or negative sprite size must give no sprites rather than a division by zero.
    EXPECT_EQ(ComputeImportFigures(b64, 0, -1), (ImportFigures{16, 64, 32, 0, 0, 0}));

    // A 4 x 4 bitmap is smaller than one 8 x 8 sprite. Single import still yields one, while
    // multiple import yields none and cuts an empty list.
    ImportSettings single = Settings(false, 0, 8, 8, 0, false);
    EXPECT_EQ(ImportGridFor(b4, single).Count(), 1);
    single.importMultiple = true;
    EXPECT_EQ(ImportGridFor(b4, single).Count(), 0);
    EXPECT_TRUE(CutSprites(b4, single, true).empty());
}

TEST(ImportBitmap, CutsAGridInReadingOrderAndCopiesThePaletteIntoItsBank) {
    StartedWorkspace f;
    // This pixel and the name below are not yet in the sprite, so finding them in object 1
    // afterwards proves that the import stored first.
    f.ws.editBuffer.SetPixel(1, 1, 5);
    f.view.nameText = "hero";
    const Palette before = f.ws.spriteSet.palette;
    const FakeBitmap bitmap(64, 32, 16, Pattern16);
    RunImport(f, bitmap, Settings(true, 1, 16, 16, 2, false));

    const SpriteSet& set = f.ws.spriteSet;
    // The one sprite already there plus 4 x 2 imported ones.
    ASSERT_EQ(set.Count(), 9);
    EXPECT_EQ(set.At(0).GetName(), "hero") << "stored before the import";
    EXPECT_EQ(set.At(0).GetPixel(1, 1), 5);
    // Top left corners in the expected order: left to right, then down.
    const std::pair<int, int> origins[] = {{0, 0},  {16, 0},  {32, 0},  {48, 0},
                                           {0, 16}, {16, 16}, {32, 16}, {48, 16}};
    for (int k = 0; k < 8; ++k) {
        const Sprite& s = set.At(1 + k);
        EXPECT_EQ(s.GetWidth(), 16);
        EXPECT_EQ(s.GetHeight(), 16);
        EXPECT_EQ(s.GetBank(), 2);
        EXPECT_TRUE(s.Is16Colour());
        EXPECT_EQ(s.GetName(), "");
        const auto [ox, oy] = origins[k];
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(s.GetPixel(x, y), Pattern16(ox + x, oy + y)) << "sprite " << k;
    }
    // Bank 2 covers entries 32 to 47. Every other entry must keep its old value.
    for (int i = 0; i < kPaletteSize; ++i) {
        const PaletteEntry expected =
            i >= 32 && i < 48 ? PaletteEntry{bitmap.palette[static_cast<size_t>(i - 32)].red >> 3,
                                             bitmap.palette[static_cast<size_t>(i - 32)].green >> 3,
                                             bitmap.palette[static_cast<size_t>(i - 32)].blue >> 3}
                              : before[static_cast<size_t>(i)];
        EXPECT_EQ(set.palette[static_cast<size_t>(i)], expected) << "entry " << i;
    }
    EXPECT_EQ(f.ws.currentObject, 1);
    EXPECT_EQ(f.ws.objectCount, 9);
    EXPECT_EQ(f.view.objectRange, 9);
    EXPECT_TRUE(f.view.deleteCurrentEnabled);
    EXPECT_EQ(f.ws.editBuffer.Pixels()[1 + 1 * 8], 5) << "object 1 loaded again";
    EXPECT_EQ(f.view.nameText, "hero");
    const auto& calls = f.view.calls;
    // The search for "off" starts at "on", so the order of the two is checked as well as their
    // presence.
    const auto on = std::find(calls.begin(), calls.end(), "WaitCursor on");
    ASSERT_NE(on, calls.end());
    EXPECT_NE(std::find(on, calls.end(), "WaitCursor off"), calls.end());
}

TEST(ImportBitmap, InsertedInFrontTheImportedSpritesTakeTheCurrentNumber) {
    StartedWorkspace f;
    Populate(f, 4, 3);
    const FakeBitmap bitmap(64, 32, 16, Pattern16);
    RunImport(f, bitmap, Settings(true, 1, 16, 16, 2, true));

    const SpriteSet& set = f.ws.spriteSet;
    ASSERT_EQ(set.Count(), 12);
    EXPECT_EQ(set.At(0).GetName(), "s1");
    EXPECT_EQ(set.At(1).GetName(), "s2");
    for (int k = 0; k < 8; ++k) {
        const Sprite& s = set.At(2 + k);
        EXPECT_EQ(s.GetName(), "");
        // k % 4 is the column and k / 4 the row: sprite 5 starts at (16, 16).
        EXPECT_EQ(s.GetPixel(0, 0), Pattern16(k % 4 * 16, k / 4 * 16)) << "sprite " << k;
    }
    // Eight sprites went in at index 2, so the former index 2 is now 10.
    EXPECT_EQ(set.At(10).GetName(), "edited") << "the former object 3, stored first";
    EXPECT_EQ(set.At(10).GetPixel(2, 1), 9);
    EXPECT_EQ(set.At(11).GetName(), "s4");
    // The number stays 3 but now means the first imported sprite, which is why the buffer, name
    // and palette number below are its own.
    EXPECT_EQ(f.ws.currentObject, 3);
    EXPECT_EQ(f.ws.objectCount, 12);
    EXPECT_EQ(f.ws.editBuffer.Width(), 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(f.ws.editBuffer.Pixels()[static_cast<size_t>(x + 16 * y)], Pattern16(x, y));
    EXPECT_EQ(f.view.nameText, "");
    EXPECT_EQ(f.ws.paletteNumber, 2);
}

TEST(ImportBitmap, MultipleLeavesOutPartSpritesAndSingleIsPadded) {
    StartedWorkspace f;
    const Palette before = f.ws.spriteSet.palette;
    const FakeBitmap b20(20, 20, 16, Pattern16);
    ImportSettings multiple = Settings(true, 0, 8, 8, 0, false);
    multiple.importPalette = false;
    RunImport(f, b20, multiple);
    // 20 / 8 is 2 each way, so four sprites join the first one and the last 4 columns and rows are
    // left out.
    ASSERT_EQ(f.ws.spriteSet.Count(), 5);
    EXPECT_EQ(f.ws.spriteSet.palette, before) << "palette not asked for";
    // The fourth sprite starts at (8, 8), so its last pixel comes from (15, 15).
    EXPECT_EQ(f.ws.spriteSet.At(4).GetPixel(7, 7), Pattern16(15, 15));

    const FakeBitmap b4(4, 4, 16, Pattern16);
    RunImport(f, b4, Settings(false, 0, 8, 8, 0, false));
    ASSERT_EQ(f.ws.spriteSet.Count(), 6);
    const Sprite& s = f.ws.spriteSet.At(5);
    EXPECT_EQ(s.GetWidth(), 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(s.GetPixel(x, y), x < 4 && y < 4 ? Pattern16(x, y) : 0) << x << ", " << y;
}

// A bitmap held as bytes is cut by whole rows; the sprites are those cut pixel by pixel.
TEST(ImportBitmap, RowsCopiedWholeGiveTheSameSprites) {
    // Neither 45 nor 27 divides by 8 or 16, so each grid leaves a remainder.
    const FakeBitmap byPixel(45, 27, 256, Pattern256);
    DecodedBitmap byRow;
    byRow.palette = byPixel.palette;
    byRow.width = 45;
    byRow.height = 27;
    for (int y = 0; y < 27; ++y)
        for (int x = 0; x < 45; ++x) byRow.pixels.push_back(static_cast<uint8_t>(Pattern256(x, y)));
    // Makes sure the two bitmaps really differ in kind: one offers its rows, the other returns
    // null and has to be read pixel by pixel.
    ASSERT_NE(byRow.Row(0), nullptr);
    ASSERT_EQ(byPixel.Row(0), nullptr);
    // Two grids, then a single sprite larger than the bitmap both ways, which needs padding, and
    // one smaller than it, which needs cropping.
    for (const ImportSettings& s :
         {Settings(true, 0, 8, 8, 0, false), Settings(true, 1, 16, 16, 0, false),
          Settings(false, 3, 64, 64, 0, false), Settings(false, 5, 32, 8, 0, false)}) {
        const std::vector<Sprite> expected = CutSprites(byPixel, s, false);
        // Two empty lists would compare equal and hide a failure.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(CutSprites(byRow, s, false), expected)
            << s.importSpriteWidth << "x" << s.importSpriteHeight;
    }
}

TEST(ImportBitmap, ColoursLoseTheirLowThreeBits) {
    StartedWorkspace f;
    FakeBitmap bitmap(8, 8, 16, Pattern16);
    bitmap.palette[5] = {255, 128, 7};
    RunImport(f, bitmap, Settings(false, 0, 8, 8, 1, false));
    // Bank 1 begins at entry 16, so colour 5 is entry 21. The shift by three turns 255 into 31,
    // 128 into 16 and 7 into 0.
    EXPECT_EQ(f.ws.spriteSet.palette[21], (PaletteEntry{31, 16, 0}));
}

TEST(ImportBitmap, TwoHundredFiftySixColourModeFillsTheWholePaletteAndIgnoresTheBank) {
    StartedWorkspace f;
    f.ws.ToggleColourMode(false);
    ASSERT_FALSE(f.ws.Is16Colour());
    const FakeBitmap bitmap(16, 8, 256, Pattern256);
    // Asks for bank 5, which must have no effect: the palette is filled from entry 0 and the
    // sprites keep bank 0.
    RunImport(f, bitmap, Settings(true, 0, 8, 8, 5, false));
    for (int i = 0; i < kPaletteSize; ++i) {
        const BitmapColour& c = bitmap.palette[static_cast<size_t>(i)];
        EXPECT_EQ(f.ws.spriteSet.palette[static_cast<size_t>(i)],
                  (PaletteEntry{c.red >> 3, c.green >> 3, c.blue >> 3}));
    }
    ASSERT_EQ(f.ws.spriteSet.Count(), 3);
    const Sprite& s = f.ws.spriteSet.At(2);
    EXPECT_FALSE(s.Is16Colour());
    EXPECT_EQ(s.GetBank(), 0);
    // The second sprite starts at x = 8, so its (3, 4) is (11, 4) in the bitmap. The value there
    // is 591 % 255 + 1 = 82, too large for 16 colours.
    EXPECT_EQ(s.GetPixel(3, 4), Pattern256(11, 4));
}

TEST(ImportBitmap, RefusedCancelledOrUncheckedChangesNothing) {
    struct Case {
        const char* what;
        bool sixteen;
        int colours;
        bool ok;
        bool controlsRead;
    };
    const Case cases[] = {
        {"256 colours into 16-colour mode", true, 256, true, true},
        {"16 colours into 256-colour mode", false, 16, true, true},
        {"cancelled", true, 16, false, true},
        {"controls fail their check", true, 16, true, false},
    };
    for (const Case& c : cases) {
        StartedWorkspace f;
        if (!c.sixteen) f.ws.ToggleColourMode(false);
        // Leaves an edit that is not stored, so an import that stored it before being turned down
        // would fail the comparison.
        Populate(f, 3, 2);
        const WorkspaceState before = StateOf(f);
        const FakeBitmap bitmap(32, 16, c.colours, c.colours == 16 ? Pattern16 : Pattern256);
        f.view.onRead = [&] { return c.controlsRead; };
        f.view.onImport = [&](ImportRequest& request) {
            request.settings = Settings(true, 0, 8, 8, 3, true);
            request.bitmap = &bitmap;
            return c.ok;
        };
        f.ws.ImportBitmap();
        EXPECT_TRUE(StateOf(f) == before) << c.what;
        // The bitmap must have exactly the colour count of the mode. The other two cases match and
        // must end without a message.
        const bool mismatch = c.colours != (c.sixteen ? 16 : 256);
        if (mismatch) {
            ASSERT_EQ(f.view.messages.size(), 1u) << c.what;
            EXPECT_EQ(f.view.messages[0],
                      (Message{kMismatch, "Lazy Coder Error", MessageIcon::Error}));
        } else {
            EXPECT_TRUE(f.view.messages.empty()) << c.what;
        }
        // The wait cursor must not appear when nothing is imported.
        EXPECT_EQ(std::count(f.view.calls.begin(), f.view.calls.end(), "WaitCursor on"), 0)
            << c.what;
    }
}

// A bitmap of any size that holds no pixels of its own: every one is 0.
class BlankBitmap : public IndexedBitmap {
  public:
    BlankBitmap(int width, int height) : width(width), height(height) {}
    int PaletteCount() const override { return 16; }
    int BitmapWidth() const override { return width; }
    int BitmapHeight() const override { return height; }
    // Computed rather than stored, so a test can ask for huge sizes without the memory for them.
    int BitmapPixel(int, int) const override { return 0; }
    std::vector<BitmapColour> CopyPalette() const override { return std::vector<BitmapColour>(16); }

  private:
    int width;
    int height;
};

// The count is known from the sizes: a set the file could not hold is refused
// before a sprite is cut (262,144 of them would take over 1 GB).
TEST(ImportBitmap, MoreSpritesThanASetFileHoldsAreRefusedBeforeTheyAreCut) {
    struct Case {
        const char* what;
        int width;
        int height;
        // Sprites already in the set count towards the limit.
        int inSet;
    };
    // The first case is 512 x 512 = 262,144 sprites. The second is 2 x 32,767 = 65,534, which fits
    // alone but makes 65,537 with the three present, one over the limit.
    const Case cases[] = {
        {"4096 x 4096 as 8 x 8", 4096, 4096, 1},
        {"65,534 sprites beside 3", 16, 262136, 3},
    };
    for (const Case& c : cases) {
        StartedWorkspace f;
        Populate(f, c.inSet, 1);
        const WorkspaceState before = StateOf(f);
        const BlankBitmap bitmap(c.width, c.height);
        RunImport(f, bitmap, Settings(true, 0, 8, 8, 0, false));
        EXPECT_TRUE(StateOf(f) == before) << c.what;
        // Comparing the whole list also proves that there was exactly one message.
        EXPECT_EQ(f.view.messages,
                  (std::vector<Message>{{"This sprite set has more than 65536 sprites\nand cannot "
                                         "be saved.",
                                         "Error", MessageIcon::Error}}))
            << c.what;
    }
}

// insert in front, Auto Store/Edit, 16-colour mode, multiple
using EquivalenceCase = std::tuple<bool, bool, bool, bool>;

class ImportEquivalence : public ::testing::TestWithParam<EquivalenceCase> {};

TEST_P(ImportEquivalence, EndsAsTheStepByStepImport) {
    const auto [inFront, autoStoreEdit, sixteen, multiple] = GetParam();
    StartedWorkspace fast;
    StartedWorkspace literal;
    for (StartedWorkspace* f : {&fast, &literal}) {
        if (!sixteen) f->ws.ToggleColourMode(false);
        Populate(*f, 3, 2);
        // Set after Populate, so both values of the flag start from the same contents.
        f->ws.autoStoreEdit = autoStoreEdit;
    }
    // If the two starting states differed, the comparison at the end would say nothing about the
    // import.
    ASSERT_TRUE(StateOf(fast) == StateOf(literal));

    // 40 x 20 leaves 8 columns and 4 rows over when cut as 16 x 8, so the multiple cases also
    // cover part sprites.
    const FakeBitmap bitmap(40, 20, sixteen ? 16 : 256, sixteen ? Pattern16 : Pattern256);
    const ImportSettings settings = Settings(multiple, 4, 16, 8, 3, inFront);
    RunImport(fast, bitmap, settings);
    LiteralImport(literal, bitmap, settings);

    const WorkspaceState a = StateOf(fast);
    const WorkspaceState b = StateOf(literal);
    // These single checks name the part that differs; the comparison of whole states below catches
    // the rest.
    EXPECT_EQ(a.set.Count(), b.set.Count());
    EXPECT_TRUE(a.set == b.set);
    EXPECT_EQ(a.currentObject, b.currentObject);
    EXPECT_EQ(a.objectCount, b.objectCount);
    EXPECT_EQ(a.pixels, b.pixels);
    EXPECT_EQ(a.undo, b.undo);
    EXPECT_EQ(a.nameText, b.nameText);
    EXPECT_EQ(a.shapeIndex, b.shapeIndex);
    EXPECT_EQ(a.paletteNumber, b.paletteNumber);
    EXPECT_TRUE(a == b) << "buffer size, palette, colours or preview differ";
    // The object range and delete button live in the view and are not part of WorkspaceState, so
    // they are compared separately.
    EXPECT_EQ(fast.view.objectRange, literal.view.objectRange);
    EXPECT_EQ(fast.view.deleteCurrentEnabled, literal.view.deleteCurrentEnabled);
}

// Four flags with two values each give 16 runs.
INSTANTIATE_TEST_SUITE_P(AllPaths, ImportEquivalence,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool(), ::testing::Bool(),
                                            ::testing::Bool()));

}  // namespace
}  // namespace tilvane
