/*
 * Runs the workspace commands that add, insert, delete and change sprites, and checks the set, the
 * edit buffer, the preview and the window's controls after them. The buffer is a copy separate
 * from the stored sprites, so the order of storing, moving and loading decides whether an edit is
 * kept, lost or written to the wrong sprite. With autoStoreEdit on, inserting and changing object
 * store the buffer and then load the new current sprite; with it off they leave the buffer alone.
 * Object numbers start at 1, so object n is spriteSet.At(n - 1).
 */
#include <gtest/gtest.h>

#include "core/workspace.h"
#include "support/recording_view.h"

namespace tilvane {
namespace {

using testing::StartedWorkspace;

// A workspace holding count sprites named "1", "2", ... with object `current`.
struct ListFixture : StartedWorkspace {
    ListFixture(int count, int current, bool autoStore) {
        ws.autoStoreEdit = autoStore;
        // The set is filled directly and not through the workspace commands, so objectCount and
        // currentObject are set by hand below to agree with it.
        ws.spriteSet.Clear();
        for (int i = 1; i <= count; ++i) {
            Sprite s = ws.spriteSet.MakeBlankSprite();
            s.SetName(std::to_string(i));
            // Pixel (0, 0) carries the sprite's number, which later shows which sprite was loaded
            // or previewed. The number must stay below 16 to be a value of a 16-colour sprite.
            s.SetPixel(0, 0, i);
            ws.spriteSet.Append(s);
        }
        ws.objectCount = count;
        ws.currentObject = current;
        // The edit buffer is not loaded here: it still holds the image from the start until a test
        // draws or a command loads.
        view.calls.clear();
    }
    std::string Names() const {
        std::string names;
        // A sprite without a name is written as "_", so a new blank one can be seen in the list.
        for (int i = 0; i < ws.spriteSet.Count(); ++i)
            names += (i ? "," : "") + (ws.spriteSet.At(i).GetName().empty() ? "_" : ws.spriteSet.At(i).GetName());
        return names;
    }
};

// Adding at the end leaves the current object where it is, so there is no reason to store or load,
// even with the option on.
TEST(SpriteList, AddAppendsWithoutMovingTheCurrentObject) {
    ListFixture f(3, 2, true);
    f.ws.editBuffer.SetPixel(1, 1, 9);
    f.ws.AddSprite();
    EXPECT_EQ(f.Names(), "1,2,3,_");
    EXPECT_EQ(f.ws.currentObject, 2);
    EXPECT_EQ(f.ws.objectCount, 4);
    EXPECT_EQ(f.view.objectRange, 4);
    EXPECT_TRUE(f.view.deleteCurrentEnabled);
    EXPECT_EQ(f.ws.editBuffer.VisiblePixel(1, 1), 9) << "nothing stored or loaded";
    EXPECT_EQ(f.ws.spriteSet.At(1).GetPixel(1, 1), 0);
    EXPECT_TRUE(f.ws.spriteSet.At(3).Is16Colour());
}

// The edit must be stored before the blank takes number 1. Stored afterwards, it would land in the
// blank, and the list would read "edited,1,2".
TEST(SpriteList, InsertHereAtObjectOneStoresThenLoadsTheBlank) {
    ListFixture f(2, 1, true);
    f.ws.editBuffer.SetPixel(2, 2, 7);
    f.view.nameText = "edited";
    f.ws.InsertSprite();
    EXPECT_EQ(f.Names(), "_,edited,2");
    EXPECT_EQ(f.ws.spriteSet.At(1).GetPixel(2, 2), 7);
    EXPECT_EQ(f.ws.currentObject, 1);
    EXPECT_EQ(f.view.nameText, "");
    EXPECT_EQ(f.ws.shapeIndex, 0);
    EXPECT_EQ(f.ws.editBuffer.VisiblePixel(2, 2), 0);
}

TEST(SpriteList, InsertHereWithTheOptionOffKeepsTheBuffer) {
    ListFixture f(3, 3, false);
    f.ws.editBuffer.SetPixel(2, 2, 7);
    f.ws.InsertSprite();
    EXPECT_EQ(f.Names(), "1,2,_,3");
    EXPECT_EQ(f.ws.editBuffer.VisiblePixel(2, 2), 7);
    EXPECT_EQ(f.ws.objectCount, 4);
}

TEST(SpriteList, DeletingTheLastSpriteDoesNotOverwriteTheOneBefore) {
    // The buffer holds an edit of sprite 3 when the number drops to 2. Storing it at that moment,
    // as a normal change of object does, would put pixel 11 and the wrong name into sprite 2.
    ListFixture f(3, 3, true);
    f.view.workspace = &f.ws;
    f.ws.editBuffer.SetPixel(5, 5, 11);  // an edit of sprite 3
    f.view.nameText = "edit of 3";
    f.ws.DeleteCurrent();
    EXPECT_EQ(f.Names(), "1,2");
    EXPECT_EQ(f.ws.currentObject, 2);
    EXPECT_EQ(f.ws.spriteSet.At(1).GetPixel(5, 5), 0);
    EXPECT_EQ(f.ws.editBuffer.VisiblePixel(0, 0), 2) << "sprite 2 is loaded";
    EXPECT_EQ(f.view.nameText, "2");
    EXPECT_FALSE(f.ws.deleting);
    // With both copies equal, an undo can't bring the deleted sprite's edit back into sprite 2.
    EXPECT_EQ(f.ws.editBuffer.UndoPixels(), f.ws.editBuffer.Pixels()) << "loaded twice";
}

TEST(SpriteList, DeletingAMiddleSpriteKeepsTheNumber) {
    ListFixture f(3, 2, true);
    f.view.workspace = &f.ws;
    f.ws.DeleteCurrent();
    EXPECT_EQ(f.Names(), "1,3");
    EXPECT_EQ(f.ws.currentObject, 2);
    // Number 2 now means the former sprite 3, whose first pixel is 3, so the preview must have
    // been drawn again although the number stayed the same.
    EXPECT_EQ(f.ws.preview[0], ToScreenColour(f.ws.spriteSet.palette[3]));
}

TEST(SpriteList, DeletingDownToOneDisablesDeleteCurrent) {
    ListFixture f(2, 1, false);
    f.view.workspace = &f.ws;
    f.ws.DeleteCurrent();
    EXPECT_EQ(f.Names(), "2");
    EXPECT_FALSE(f.view.deleteCurrentEnabled);
    EXPECT_EQ(f.view.objectRange, 1);
    // The second call has to be refused by the command itself, since the test calls it without
    // going through the disabled button.
    f.ws.DeleteCurrent();  // disabled in the window; the set never goes empty
    EXPECT_EQ(f.Names(), "2");
}

TEST(SpriteList, ChangingObjectStoresTheOneLeftAndLoadsTheNew) {
    ListFixture f(3, 3, true);
    f.ws.editBuffer.SetPixel(4, 4, 6);
    // The old number is still needed for storing: the edit goes to index 2, and only then is
    // sprite 1 loaded.
    f.ws.ChangeObject(1);  // the spin wrapped up from 3
    EXPECT_EQ(f.ws.spriteSet.At(2).GetPixel(4, 4), 6);
    EXPECT_EQ(f.ws.currentObject, 1);
    EXPECT_EQ(f.ws.editBuffer.VisiblePixel(0, 0), 1);
    EXPECT_EQ(f.ws.editBuffer.VisiblePixel(4, 4), 0);
}

TEST(SpriteList, ChangingObjectWithTheOptionOffOnlyMoves) {
    ListFixture f(3, 1, false);
    f.ws.editBuffer.SetPixel(4, 4, 6);
    f.ws.ChangeObject(2);
    EXPECT_EQ(f.ws.currentObject, 2);
    EXPECT_EQ(f.ws.editBuffer.VisiblePixel(4, 4), 6);
    EXPECT_EQ(f.ws.spriteSet.At(0).GetPixel(4, 4), 0);
    // The preview follows the current object even when the buffer does not, so here the two show
    // different sprites.
    EXPECT_EQ(f.ws.preview[0], ToScreenColour(f.ws.spriteSet.palette[2]));
}

TEST(SpriteList, DeleteAllAnsweredYesLeavesOneBlankSprite) {
    ListFixture f(5, 4, false);
    const Palette palette = f.ws.spriteSet.palette;
    f.ws.DeleteAll();
    EXPECT_EQ(f.view.questions, (std::vector<std::string>{"Question: Sure ?"}));
    EXPECT_EQ(f.Names(), "_");
    EXPECT_EQ(f.ws.spriteSet.At(0), f.ws.spriteSet.MakeBlankSprite());
    EXPECT_EQ(f.ws.currentObject, 1);
    EXPECT_EQ(f.ws.objectCount, 1);
    EXPECT_FALSE(f.view.deleteCurrentEnabled);
    // The 64 zeros are a blank image of 8 by 8. Keeping the old buffer would leave an edit that
    // belongs to no remaining sprite.
    EXPECT_EQ(f.ws.editBuffer.Pixels(), std::vector<int>(64, 0)) << "loaded even with the option off";
    EXPECT_EQ(f.ws.spriteSet.palette, palette);
}

TEST(SpriteList, DeleteAllAnsweredNoAndFailedReadingsChangeNothing) {
    ListFixture f(3, 2, true);
    f.view.yesNoAnswer = false;
    f.ws.DeleteAll();
    EXPECT_EQ(f.Names(), "1,2,3");
    // From here on reading the window's controls fails, and the commands must stop before they
    // touch the set or its count.
    f.view.onRead = [] { return false; };
    f.ws.AddSprite();
    f.ws.InsertSprite();
    f.ws.DeleteCurrent();
    f.ws.DeleteAll();
    EXPECT_EQ(f.Names(), "1,2,3");
    EXPECT_EQ(f.ws.objectCount, 3);
}

}  // namespace
}  // namespace tilvane
