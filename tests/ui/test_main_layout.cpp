/*
 * Checks the arithmetic that places the main window's frames, list box, text boxes and toolbar
 * lines, in twips and without opening a window. Each row of layout_data gives an inner size, the
 * state of the two bars and the values expected for them. The calculation also takes the layout
 * before it, because a part that would get a negative size keeps its last one. So layout() first
 * builds that earlier state and then makes the call it checks.
 */
#include "ui/main_form/main_layout.h"

#include <QRect>
#include <QTest>

// QFETCH and addColumn carry the values in a QVariant, which needs this declaration.
Q_DECLARE_METATYPE(twips_rect)

namespace {

twips_rect r(int left, int top, int width, int height) {
    return {left, top, width, height};
}

layout_inputs inputs(int width, int height, bool bar_visible, bool ms_checked) {
    layout_inputs in;
    in.inner_width = width;
    in.inner_height = height;
    in.bar_top = 0;
    in.bar_height = k_bar_height;
    in.bar_visible = bar_visible;
    in.sb_height = k_sb_height;
    in.ms_checked = ms_checked;
    in.cf_width = k_cf_width;
    return in;
}

char* text(const twips_rect& t) {
    return QTest::toString(QRect(t.left, t.top, t.width, t.height));
}

} // namespace

namespace QTest {
// QCOMPARE prints both sides of a mismatch with this and frees the text with delete[], so it has
// to come from QTest::toString. It stands ahead of the first comparison of two twips_rect values,
// which would otherwise use the general template.
template <> char* toString(const twips_rect& t) {
    return text(t);
}
} // namespace QTest

class test_main_layout : public QObject {
    Q_OBJECT

private slots:
    void lines_at_load();
    void layout_data();
    void layout();
};

void test_main_layout::lines_at_load() {
    const main_layout l = place_lines(design_layout(), 10215, 0, 420);
    QCOMPARE(l.line1, (twips_line{0, 420, 10215, 420, true}));
    QCOMPARE(l.line2, (twips_line{0, 445, 10215, 445, true}));
    // Nothing else moves at load.
    main_layout rest = l;
    rest.line1 = design_layout().line1;
    rest.line2 = design_layout().line2;
    QCOMPARE(rest, design_layout());
}

void test_main_layout::layout_data() {
    QTest::addColumn<int>("before_width"); // 0: straight from the design values
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("bar_visible");
    QTest::addColumn<bool>("ms_checked");
    QTest::addColumn<twips_rect>("f1");
    QTest::addColumn<twips_rect>("f2");
    QTest::addColumn<twips_rect>("te");
    QTest::addColumn<int>("tf_width");

    // f1 ends 240 before the right edge: 10215 - 240 - 2415 = 7560. f2 stops 120 before f1, so it
    // is 7440 wide, and tf is 1095 less, 6345. te starts at 540 + 1335 + 120 = 1995 and is 7515 -
    // 1995 - 375 = 5145 high.
    QTest::newRow("worked example") << 0 << 10215 << 7515 << true << true << r(7560, 540, 2415, 1335)
                                    << r(0, 540, 7440, 1335) << r(120, 1995, 9975, 5145) << 6345;
    QTest::newRow("toolbar hidden") << 0 << 10215 << 7515 << false << true << r(7560, 0, 2415, 1335)
                                    << r(0, 0, 7440, 1335) << r(120, 1455, 9975, 5685) << 6345;
    QTest::newRow("status bar hidden") << 0 << 10215 << 7515 << true << false << r(7560, 540, 2415, 1335)
                                       << r(0, 540, 7440, 1335) << r(120, 1995, 9975, 5520) << 6345;
    QTest::newRow("both hidden") << 0 << 10215 << 7515 << false << false << r(7560, 0, 2415, 1335)
                                 << r(0, 0, 7440, 1335) << r(120, 1455, 9975, 6060) << 6345;
    // f2 cannot take a negative width: it keeps the last one and f1 goes after it.
    QTest::newRow("narrower than f1 + 360") << 10215 << 2700 << 7515 << true << true << r(7560, 540, 2415, 1335)
                                            << r(0, 540, 7440, 1335) << r(120, 1995, 2460, 5145) << 6345;
    // Here the last f2 is the design one, 4695 wide, so f1 goes to 4695 + 120 = 4815 and tf gets
    // 4695 - 1095 = 3600.
    QTest::newRow("narrower than f1 + 360 from design") << 0 << 2700 << 7515 << true << true << r(4815, 540, 2415, 1335)
                                                        << r(0, 540, 4695, 1335) << r(120, 1995, 2460, 5145) << 3600;
    // The limit itself still counts as fitting: 2775 - 2415 - 360 gives f2 a width of 0.
    QTest::newRow("exactly f1 + 360 wide") << 10215 << 2775 << 7515 << true << true << r(120, 540, 2415, 1335)
                                           << r(0, 540, 0, 1335) << r(120, 1995, 2535, 5145) << 6345;
    // tf cannot follow f2 below the width of cf + 360 either.
    QTest::newRow("f2 narrower than cf + 360") << 10215 << 3500 << 7515 << true << true << r(845, 540, 2415, 1335)
                                               << r(0, 540, 725, 1335) << r(120, 1995, 3260, 5145) << 6345;
    QTest::newRow("narrower than 240") << 10215 << 200 << 7515 << true << true << r(7560, 540, 2415, 1335)
                                       << r(0, 540, 7440, 1335) << r(120, 1995, 9975, 5145) << 6345;
    // te would be 1500 - 1995 - 375 = -870 high, so it keeps 5145.
    QTest::newRow("lower than the frames") << 10215 << 10215 << 1500 << true << true << r(7560, 540, 2415, 1335)
                                           << r(0, 540, 7440, 1335) << r(120, 1995, 9975, 5145) << 6345;
    QTest::newRow("restored after minimising") << 200 << 12000 << 9000 << true << true << r(9345, 540, 2415, 1335)
                                               << r(0, 540, 9225, 1335) << r(120, 1995, 11760, 6630) << 8130;
}

void test_main_layout::layout() {
    QFETCH(int, before_width);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, bar_visible);
    QFETCH(bool, ms_checked);
    QFETCH(twips_rect, f1);
    QFETCH(twips_rect, f2);
    QFETCH(twips_rect, te);
    QFETCH(int, tf_width);
    main_layout before = place_lines(design_layout(), 10215, 0, 420);
    // The full-size layout comes first so that a too small one has values to keep. A before_width
    // under 1000 also gets a height of 100, too small both ways.
    if (before_width > 0) {
        before = lay_out_main(inputs(10215, 7515, true, true), before);
        before = lay_out_main(inputs(before_width, before_width < 1000 ? 100 : 7515, true, true), before);
    }

    const main_layout l = lay_out_main(inputs(width, height, bar_visible, ms_checked), before);

    QCOMPARE(l.f1, f1);
    QCOMPARE(l.f2, f2);
    QCOMPARE(l.te, te);
    QCOMPARE(l.tf_width, tf_width);
    QCOMPARE(l.tfo_width, tf_width);
    QCOMPARE(l.line1.visible, bar_visible);
    QCOMPARE(l.line2.visible, bar_visible);
    // The lines stretch to the inner width but never move up or down.
    QCOMPARE(l.line1, (twips_line{0, 420, width, 420, bar_visible}));
    QCOMPARE(l.line2, (twips_line{0, 445, width, 445, bar_visible}));
}

QTEST_APPLESS_MAIN(test_main_layout)
#include "test_main_layout.moc"
