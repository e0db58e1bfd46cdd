/*
 * Sets colours on a swatch widget, then compares the colour it reports and the pixels of a grab of
 * it with the 8-bit colour expected.
 */
#include "ui/colour_swatch.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

namespace tilvane::ui {
namespace {

// True when every pixel of the image is colour.
bool AllPixels(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte, so only red, green and blue are compared.
            if ((image.pixel(x, y) & 0xffffff) != (colour & 0xffffff)) return false;
        }
    }
    return true;
}

TEST(ColourSwatchTest, PaintsItsWholeRectangleInTheScreenColour) {
    ColourSwatch swatch;
    swatch.resize(53, 24);
    EXPECT_TRUE(AllPixels(swatch.grab().toImage(), qRgb(0, 0, 0)));  // black when made

    struct Case {
        int red, green, blue;
        QRgb shown;
    };
    // Channels are expected at eight times their input: 31 gives 248, not 255. The last case would
    // show two channels swapped.
    for (const Case& c : {Case{31, 31, 31, qRgb(248, 248, 248)}, Case{0, 0, 0, qRgb(0, 0, 0)},
                          Case{31, 16, 1, qRgb(248, 128, 8)}}) {
        swatch.SetColour(c.red, c.green, c.blue);
        EXPECT_EQ(swatch.Colour(), (ScreenColour{static_cast<uint8_t>(qRed(c.shown)),
                                                 static_cast<uint8_t>(qGreen(c.shown)),
                                                 static_cast<uint8_t>(qBlue(c.shown))}));
        const QImage image = swatch.grab().toImage();
        // AllPixels is true for an empty image too, so the size matters.
        EXPECT_EQ(image.size(), QSize(53, 24));
        EXPECT_TRUE(AllPixels(image, c.shown)) << c.red << "," << c.green << "," << c.blue;
    }
}

}  // namespace
}  // namespace tilvane::ui
