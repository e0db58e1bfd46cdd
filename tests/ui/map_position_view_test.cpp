/*
 * Drives a MapPositionView as a user would and checks it from outside: Paint grabs its pixels,
 * ViewX gives its position, and Handled collects what it reports. A change travels in two stages:
 * the view moves at once, while the report to the callback is posted to the event queue and
 * arrives when Handled runs it. SetGeometry posts a report too, so tests that count reports empty
 * the queue before the steps they measure.
 */
#include "ui/map_position_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <utility>
#include <vector>

namespace tilvane::ui {
namespace {

using Moves = std::vector<std::pair<int, int>>;
// QImage::pixel gives RGB32 pixels an alpha of 0xff, so both constants carry it and whole values
// can be compared.
constexpr QRgb kWhite = 0xffffffffu;
constexpr QRgb kBlack = 0xff000000u;

void SendMove(QWidget& widget, QPoint p, Qt::MouseButtons buttons) {
    QMouseEvent move(QEvent::MouseMove, QPointF(p), widget.mapToGlobal(QPointF(p)), Qt::NoButton,
                     buttons, {});
    // sendEvent delivers the move before it returns, so the view has dealt with it by then; a
    // report it posts still waits for Handled.
    QApplication::sendEvent(&widget, &move);
}

// The white pixels of the grabbed view, as their bounding rectangle, and whether every pixel
// inside it is white and every other one black.
struct Painted {
    QRect white;
    bool clean = true;
};

Painted Paint(MapPositionView& view) {
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    Painted p;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == kWhite) p.white |= QRect(x, y, 1, 1);
    // The full rectangle is known only after the first pass. With no white pixel it stays null and
    // contains nothing, so clean then demands an all-black image.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != (p.white.contains(x, y) ? kWhite : kBlack)) p.clean = false;
    return p;
}

class MapPositionViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        view.move(7, 300);
        view.SetNotifyTarget(&window, [this](int x, int y) { reported.push_back({x, y}); });
        view.show();
    }
    // The reports posted so far, handled.
    Moves Handled() {
        QApplication::processEvents();
        Moves out;
        out.swap(reported);
        return out;
    }

    QWidget window;
    MapPositionView view;
    Moves reported;
};

TEST_F(MapPositionViewTest, SizesItselfToTheOverviewAndPaintsTheVisiblePartWhite) {
    view.SetGeometry(64, 64, 32, 32);  // 64 x 64 map, zoom 1
    EXPECT_EQ(view.size(), QSize(64, 64));
    EXPECT_EQ(view.pos(), QPoint(7, 300)) << "resized without moving";
    Painted p = Paint(view);
    EXPECT_TRUE(p.clean);
    EXPECT_EQ(p.white, QRect(0, 0, 32, 32));

    view.Nudge(1, 0);  // "Right"
    EXPECT_EQ(view.ViewX(), 1);
    p = Paint(view);
    EXPECT_EQ(p.white, QRect(1, 0, 32, 32));
    EXPECT_TRUE(p.clean);

    view.SetGeometry(16, 16, 64, 64);  // 16 x 16 rotate/scale map, zoom 0
    EXPECT_EQ(view.size(), QSize(64, 64));
    EXPECT_EQ(Paint(view).white, QRect(0, 0, 64, 64)) << "whole";
    view.SetGeometry(128, 128, 4, 4);
    EXPECT_EQ(view.size(), QSize(128, 128));
}

TEST_F(MapPositionViewTest, EachMoveIsHandledAfterTheEventThatCausedIt) {
    view.SetGeometry(64, 64, 32, 32);
    Handled();
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(60, 60));
    // The widget is 64 wide and the visible part 32, so the left edge can go no further than 64 -
    // 32 = 32, though the press is at 60.
    EXPECT_EQ(view.ViewX(), 32) << "the view itself has moved";
    EXPECT_TRUE(reported.empty()) << "the report is only posted";
    EXPECT_EQ(Handled(), (Moves{{32, 32}}));

    view.Nudge(1, 0);  // clamped: nothing changes, and it is reported all the same
    EXPECT_EQ(Handled(), (Moves{{32, 32}}));
}

TEST_F(MapPositionViewTest, AWholeOverviewIgnoresTheMouseWhileNudgesReportTheOrigin) {
    view.SetGeometry(32, 32, 32, 32);  // 32 x 32 text map, zoom 1
    EXPECT_EQ(view.size(), QSize(32, 32));
    EXPECT_EQ(Handled(), (Moves{{0, 0}}));
    EXPECT_EQ(Paint(view).white, QRect(0, 0, 32, 32));
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(20, 20));
    SendMove(view, QPoint(25, 25), Qt::LeftButton);
    EXPECT_TRUE(Handled().empty());
    view.Nudge(1, 0);
    view.Nudge(0, 1);
    EXPECT_EQ(Handled(), (Moves{{0, 0}, {0, 0}}));
}

TEST_F(MapPositionViewTest, DraggingWithTheLeftButtonMovesTheViewAlong) {
    view.SetGeometry(128, 128, 4, 4);  // 128 x 128 rotate/scale map, zoom 4
    Handled();
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(Handled().empty()) << "inside the square: no jump";
    // Pressed at x 2 and dragged to 12, the square shifts by 12 - 2 = 10. Ten moves give ten
    // reports, none merged.
    for (int x = 3; x <= 12; ++x) SendMove(view, QPoint(x, 2), Qt::LeftButton);
    EXPECT_EQ(view.ViewX(), 10);
    const Moves moves = Handled();
    ASSERT_EQ(moves.size(), 10u);
    EXPECT_EQ(moves.back(), (std::pair{10, 0}));

    // The square now covers x 10 to 13 and y 0 to 3. None of the positions below lies in it, so
    // the view would move if one of them counted.
    SendMove(view, QPoint(40, 40), Qt::NoButton);
    SendMove(view, QPoint(50, 50), Qt::RightButton);
    QTest::mousePress(&view, Qt::RightButton, {}, QPoint(90, 90));
    SendMove(view, QPoint(-5, 2), Qt::LeftButton);  // outside the view
    EXPECT_TRUE(Handled().empty()) << "only the left button and moves over the view count";
    EXPECT_EQ(view.ViewX(), 10);
}

}  // namespace
}  // namespace tilvane::ui
