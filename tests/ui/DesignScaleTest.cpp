// Runs once per screen of 1024·s × 768·s (see KELVO_TEST_SCREEN_CONFIG):
// the designed window laid out at that scale s, in logical pixels, on top
// of the screen's own device pixel ratio.
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <map>

#include "FormFixture.h"

namespace {

constexpr QRgb Yellow = 0xffffff00;

// What the design fixes of a control: its place and its font's size, in
// pixels or in points (one of the two is -1).
struct TLook {
    QRect geometry;
    int pixels;
    qreal points;
};

std::map<std::string, TLook> LooksOfEveryControl(QWidget* window)
{
    std::map<std::string, TLook> looks;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->objectName().isEmpty() || control->window() != window)
            continue;
        const QFont font = control->font();
        looks[control->objectName().toStdString()] = {control->geometry(), font.pixelSize(), font.pointSizeF()};
    }
    return looks;
}

struct TYellow {
    long long count = 0;
    QPointF centre;
    QRect bounds;
};

TYellow YellowOf(const QImage& image)
{
    TYellow yellow;
    double sumX = 0, sumY = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != Yellow)
                continue;
            ++yellow.count;
            sumX += x;
            sumY += y;
            yellow.bounds |= QRect(x, y, 1, 1);
        }
    }
    if (yellow.count > 0)
        yellow.centre = QPointF(sumX / yellow.count, sumY / yellow.count);
    return yellow;
}

// The share of pixels whose colour differs clearly in one of its channels.
double DifferentShare(const QImage& a, const QImage& b)
{
    long long different = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int gap =
                std::max({std::abs(qRed(lineA[x]) - qRed(lineB[x])), std::abs(qGreen(lineA[x]) - qGreen(lineB[x])),
                          std::abs(qBlue(lineA[x]) - qBlue(lineB[x]))});
            different += gap > 96;
        }
    }
    return static_cast<double>(different) / (static_cast<double>(a.width()) * a.height());
}

// The commonest distance between the hatch's lines where they cross the
// middle row of the digits, in the image's pixels.
int HatchSpacing(const QImage& panel)
{
    const int y = panel.height() / 2;
    std::map<int, int> distances;
    int last = -1;
    for (int x = 1; x < panel.width(); ++x) {
        if (panel.pixel(x, y) != qRgb(0, 0, 0) || panel.pixel(x - 1, y) != Yellow)
            continue;
        if (last >= 0)
            ++distances[x - last];
        last = x;
    }
    const auto commonest = std::max_element(distances.begin(), distances.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
    return commonest == distances.end() ? 0 : commonest->first;
}

QImage Grab(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Counts what a relayout or a repaint of the window would send.
class TLayoutEvents : public QObject {
public:
    explicit TLayoutEvents(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~TLayoutEvents() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        static const QEvent::Type relayout[] = {QEvent::Resize, QEvent::Move,          QEvent::FontChange,
                                                QEvent::Paint,  QEvent::UpdateRequest, QEvent::LayoutRequest};
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool ours = widget && (widget == window_ || window_->isAncestorOf(widget));
        if (ours && std::find(std::begin(relayout), std::end(relayout), event->type()) != std::end(relayout))
            ++count;
        return false;
    }

private:
    QWidget* window_;
};

class DesignScale : public FormFixture {
protected:
    // The screen is 1024·s wide.
    const double scale = QGuiApplication::primaryScreen()->geometry().width() / 1024.0;
    // Integer scales give exact pixels; others may round each edge.
    const int slack = scale == std::floor(scale) ? 0 : 1;

    void ShowAtScale(double s)
    {
        form->resize(qRound(984 * s), qRound(690 * s));
        form->SetDesignScale(s);
        QCoreApplication::processEvents();
    }
    QScrollBar* Slider() { return Find<QScrollBar>("ScrollBar1"); }
};

TEST_F(DesignScale, EveryControlAndFontIsTheDesignTimesTheScale)
{
    ASSERT_NE(scale, 1.0);
    Create();
    EXPECT_EQ(form->DesignScale(), 1.0);
    const auto designed = LooksOfEveryControl(form.get());
    ASSERT_GT(designed.size(), 15u);

    ShowAtScale(scale);
    EXPECT_EQ(form->DesignScale(), scale);
    for (const auto& [name, look] : LooksOfEveryControl(form.get())) {
        const TLook& design = designed.at(name);
        const QRect& rect = look.geometry;
        const QRect& was = design.geometry;
        if (name != "img1") { // placed by the outer frame, see below
            EXPECT_NEAR(rect.left(), was.left() * scale, slack) << name;
            EXPECT_NEAR(rect.top(), was.top() * scale, slack) << name;
        }
        EXPECT_NEAR(rect.width(), was.width() * scale, 2 * slack) << name;
        EXPECT_NEAR(rect.height(), was.height() * scale, 2 * slack) << name;
        if (design.pixels > 0)
            EXPECT_NEAR(look.pixels, design.pixels * scale, 0.5) << name;
        else
            EXPECT_EQ(look.points, design.points * scale) << name;
    }
    const QRect outer = form->frameGeometry();
    const QRect badge = Label("img1")->geometry();
    EXPECT_EQ(QPoint(outer.width(), outer.height()) - badge.bottomRight() - QPoint(1, 1),
              QPoint(qRound(50 * scale), qRound(50 * scale)));
}

// The hatch is compared by its spacing: Qt lays a pattern at one device
// pixel ratio from another corner than at the scale (its phase differs).
TEST_F(DesignScale, TheWindowLooksLikeTheDesignEnlarged)
{
    ASSERT_NE(scale, 1.0);
    Create();
    Key(Qt::Key_F3);
    QWidget* panel = Find<QWidget>("pnl1");
    QWidget* hatch = Find<QWidget>("shp1");
    const TYellow digits = YellowOf(Grab(panel));
    const int spacing = HatchSpacing(Grab(panel));
    hatch->hide();
    const QImage window = Grab(form.get());
    hatch->show();

    ShowAtScale(scale);
    Key(Qt::Key_F3); // the panel is centred again, as after any change of the window
    const QImage scaledPanel = Grab(panel);
    const TYellow scaledDigits = YellowOf(scaledPanel);
    EXPECT_NEAR(static_cast<double>(scaledDigits.count) / digits.count, scale * scale, 0.04 * scale * scale);
    EXPECT_NEAR(scaledDigits.centre.x(), digits.centre.x() * scale, 2 * scale);
    EXPECT_NEAR(scaledDigits.centre.y(), digits.centre.y() * scale, 2 * scale);
    // Nothing of the digits is cut off by their panel.
    EXPECT_TRUE(scaledPanel.rect().adjusted(1, 1, -1, -1).contains(scaledDigits.bounds));
    EXPECT_EQ(HatchSpacing(scaledPanel), qRound(spacing * scale));

    hatch->hide();
    const QImage scaledWindow = Grab(form.get());
    const QImage enlarged = window.scaled(scaledWindow.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_LT(DifferentShare(scaledWindow, enlarged), 0.03);
}

TEST_F(DesignScale, TheSliderKeepsItsDesignedPointsAndTheDigitsAreDrawnAtTheScale)
{
    ASSERT_NE(scale, 1.0);
    Create();
    Slider()->setValue(421);
    ShowAtScale(scale);
    EXPECT_EQ(Slider()->value(), 421);
    EXPECT_EQ(Slider()->minimum(), 200);
    EXPECT_EQ(Slider()->maximum(), 500);
    for (int points : {421, 200, 500}) {
        Slider()->setValue(points);
        EXPECT_EQ(Label("lbl1")->font().pointSizeF(), points * scale) << points;
        EXPECT_EQ(Label("lbl5")->font().pointSizeF(), (points + 5) * scale) << points;
    }
}

// At twice the design, whatever the screen: the places are worked out for it.
TEST_F(DesignScale, TheAnchorsKeepTheScaledDistancesInALargerWindow)
{
    Create();
    form->SetDesignScale(2);
    form->resize(2400, 1536); // 432 wider and 156 higher than twice the design
    const std::pair<const char*, QRect> places[] = {
        {"lbl3", {14, 1452, 2370, 82}},   // left, right, bottom
        {"lbl7", {64, 80, 2274, 140}},    // left, top, right
        {"lbl2", {279, 1340, 1836, 112}}, // its centre at the same fraction of the width
        {"pnl1", {16, 218, 2370, 968}},   {"lbl1", {0, 0, 2370, 968}},
        {"pnl2", {688, 482, 658, 404}},   {"Button1", {80, 1216, 98, 46}},
    };
    for (const auto& [name, rect] : places)
        EXPECT_EQ(Find<QWidget>(name)->geometry(), rect) << name;
}

TEST_F(DesignScale, ASecondScaleLaysOutFromTheDesignAndTheSameScaleChangesNothing)
{
    ASSERT_NE(scale, 1.0);
    Create();
    Slider()->setValue(421);
    QCoreApplication::processEvents();
    const auto designed = LooksOfEveryControl(form.get());
    const QImage window = Grab(form.get());

    TLayoutEvents events(form.get());
    form->SetDesignScale(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(events.count, 0);
    EXPECT_EQ(Grab(form.get()), window);

    events.count = 0;
    ShowAtScale(scale);
    EXPECT_GT(events.count, 0);
    events.count = 0;
    form->SetDesignScale(scale);
    QCoreApplication::processEvents();
    EXPECT_EQ(events.count, 0);

    ShowAtScale(1);
    const auto again = LooksOfEveryControl(form.get());
    for (const auto& [name, look] : designed) {
        EXPECT_EQ(again.at(name).geometry, look.geometry) << name;
        EXPECT_EQ(again.at(name).pixels, look.pixels) << name;
        EXPECT_EQ(again.at(name).points, look.points) << name;
    }
    // Not always the same bytes: at two device pixels per pixel Qt shades a
    // few glyph edges anew once a label's font changed and changed back.
    EXPECT_EQ(DifferentShare(Grab(form.get()), window), 0.0);
}

} // namespace
