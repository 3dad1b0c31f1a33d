// Where the window's sixteen controls sit, with their texts, colours and tab order, at 96 pixels
// per inch and fitted to screens of 120 and 192.
#include <QAccessible>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Form1Fixture.h"
#include "forms/ReadableText.h"
#include "forms/TColor.h"
#include "tests/support/WidgetText.h"

namespace {

using forms::TColor;
using forms::TControl;

struct Row {
  const char* name;
  const char* cls;
  int left, top, width, height;  // a label's size is its text's
  const char* text;
  std::optional<TColor> background;  // none for the push buttons, which look as Qt draws them
  int tab_order;                     // -1: never takes the focus
};

const Row kStored[] = {
    {"Label1", "forms::TLabel", 72, 24, 29, 13, "name:", forms::clYellow, -1},
    {"Label2", "forms::TLabel", 72, 64, 27, 13, "學號:", forms::clSkyBlue, -1},
    {"Label3", "forms::TLabel", 88, 160, 55, 13, "height (m) =", forms::clRed, -1},
    {"Label4", "forms::TLabel", 88, 216, 61, 13, "weight (kg) =", forms::clLime, -1},
    {"Label5", "forms::TLabel", 176, 312, 25, 13, "BMI=", forms::clAqua, -1},
    {"Label6", "forms::TLabel", 160, 280, 51, 13, "診斷結果:", forms::clFuchsia, -1},
    {"Label7", "forms::TLabel", 176, 360, 27, 13, "評語:", forms::clMoneyGreen, -1},
    {"Button1", "forms::TButton", 256, 208, 161, 57, "開始診斷 (RUN DATABASE)", {}, 0},
    {"Button2", "forms::TButton", 536, 80, 105, 41, "exit", {}, 1},
    {"Edit1", "forms::TEdit", 120, 24, 89, 21, "Edit1", forms::clWindow, 2},
    {"Edit2", "forms::TEdit", 120, 64, 89, 21, "Edit2", forms::clWindow, 3},
    {"Edit3", "forms::TEdit", 152, 160, 89, 21, "Edit3", forms::clWindow, 4},
    {"Edit4", "forms::TEdit", 152, 216, 89, 21, "Edit4", forms::clWindow, 5},
    {"Edit5", "forms::TEdit", 216, 312, 81, 21, "Edit5", forms::clWindow, 6},
    {"Edit6", "forms::TEdit", 224, 360, 265, 21, "Edit6", forms::clWindow, 7},
    {"RadioGroup1", "forms::TRadioGroup", 80, 96, 185, 33, "姓別：", forms::clBtnFace, 8},
};

struct Fitted {
  const char* name;
  int left, top, width, height;
};

// Scaled by 16 ÷ 13: at 120 pixels per inch the font is -14 and "0" measures 16.
const Fitted kAt120[] = {
    {"Label1", 89, 30, 0, 0},      {"Label2", 89, 79, 0, 0},
    {"Label3", 108, 197, 0, 0},    {"Label4", 108, 266, 0, 0},
    {"Label5", 217, 384, 0, 0},    {"Label6", 197, 345, 0, 0},
    {"Label7", 217, 443, 0, 0},    {"Button1", 315, 256, 198, 70},
    {"Button2", 660, 98, 129, 51}, {"Edit1", 148, 30, 109, 24},
    {"Edit2", 148, 79, 109, 24},   {"Edit3", 187, 197, 110, 24},
    {"Edit4", 187, 266, 110, 24},  {"Edit5", 266, 384, 100, 24},
    {"Edit6", 276, 443, 326, 24},  {"RadioGroup1", 98, 118, 228, 41},
};

// Scaled by 25 ÷ 13: at 192 pixels per inch the font is -22 and "0" measures 25.
const Fitted kAt192[] = {
    {"Label1", 138, 46, 0, 0},       {"Label2", 138, 123, 0, 0},
    {"Label3", 169, 308, 0, 0},      {"Label4", 169, 415, 0, 0},
    {"Label5", 338, 600, 0, 0},      {"Label6", 308, 538, 0, 0},
    {"Label7", 338, 692, 0, 0},      {"Button1", 492, 400, 310, 110},
    {"Button2", 1031, 154, 202, 79}, {"Edit1", 231, 46, 171, 33},
    {"Edit2", 231, 123, 171, 33},    {"Edit3", 292, 308, 171, 33},
    {"Edit4", 292, 415, 171, 33},    {"Edit5", 415, 600, 156, 33},
    {"Edit6", 431, 692, 509, 33},    {"RadioGroup1", 154, 185, 356, 63},
};

using bmi::test::Text;

std::string Describe(const QWidget* w) {
  const QRect r = w->geometry();
  return w->objectName().toStdString() + " at " + std::to_string(r.x()) + "," +
         std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" + std::to_string(r.height());
}

// A label takes exactly the size of its text on one line in its font: its advance, and the
// height of the line.
QSize TextSize(const QLabel* label, QFont font) {
  const QFontMetrics metrics(font);
  return {metrics.horizontalAdvance(label->text()),
          metrics.size(Qt::TextSingleLine, label->text()).height()};
}

QSize TextSize(const QLabel* label) { return TextSize(label, label->font()); }

template <class Table>
void ExpectGeometry(const TForm1* form, const Table& table) {
  for (const auto& row : table) {
    const auto* w = form->findChild<QWidget*>(row.name);
    ASSERT_TRUE(w) << row.name;
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
      EXPECT_EQ(w->pos(), QPoint(row.left, row.top)) << row.name;
      EXPECT_EQ(w->size(), TextSize(label)) << row.name;
    } else {
      EXPECT_EQ(w->geometry(), QRect(row.left, row.top, row.width, row.height)) << row.name;
    }
  }
}

// What the style draws where the two bars of a scroll area meet, in the window's palette.
QImage CornerAsStyled(const QWidget* window, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::magenta);
  QPainter painter(&image);
  QStyleOption option;
  option.initFrom(window);
  option.rect = QRect(QPoint(0, 0), size);
  window->style()->drawPrimitive(QStyle::PE_PanelScrollAreaCorner, &option, &painter, window);
  return image;
}

int DifferingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
  return count;
}

std::vector<QRect> RadioItems(const TForm1* form) {
  std::vector<QRect> items;
  for (const QRadioButton* b : form->RadioGroup1->Buttons()) items.push_back(b->geometry());
  return items;
}

using Layout96 = Form1Test;

TEST_F(Layout96, the_sixteen_controls_have_their_positions_texts_colours_and_tab_order) {
  ASSERT_EQ(form->Controls().size(), std::size(kStored));
  for (std::size_t i = 0; i < std::size(kStored); ++i) {
    const Row& row = kStored[i];
    const QWidget* w = form->Controls()[i]->Widget();  // in the layout's order
    EXPECT_EQ(w->objectName(), row.name);
    EXPECT_STREQ(w->metaObject()->className(), row.cls) << row.name;
    EXPECT_EQ(w->parentWidget(), form) << row.name;
    EXPECT_EQ(Text(w), QString::fromUtf8(row.text)) << row.name;
    if (row.background) {
      const QPalette::ColorRole role =
          qobject_cast<const QLineEdit*>(w) ? QPalette::Base : QPalette::Window;
      EXPECT_EQ(w->palette().color(role), row.background->ToQColor()) << row.name;
    }
    EXPECT_EQ(form->Controls()[i]->TabOrder(), row.tab_order) << row.name;
    if (row.tab_order < 0) {
      EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << row.name;
    }
  }
  ExpectGeometry(form, kStored);
}

TEST_F(Layout96, the_fields_are_the_controls_of_the_same_name) {
  const std::pair<const char*, QWidget*> fields[] = {
      {"Button1", form->Button1}, {"Button2", form->Button2},
      {"Label1", form->Label1},   {"Edit1", form->Edit1},
      {"Label2", form->Label2},   {"Edit2", form->Edit2},
      {"Label3", form->Label3},   {"Edit3", form->Edit3},
      {"Label4", form->Label4},   {"Edit4", form->Edit4},
      {"Label5", form->Label5},   {"Edit5", form->Edit5},
      {"Label6", form->Label6},   {"Edit6", form->Edit6},
      {"Label7", form->Label7},   {"RadioGroup1", form->RadioGroup1}};
  for (const auto& [name, field] : fields) {
    EXPECT_NE(field, nullptr) << name;
    EXPECT_EQ(field, form->findChild<QWidget*>(name)) << name;
  }
}

TEST_F(Layout96, no_two_controls_overlap) {
  for (const TControl* a : form->Controls())
    for (const TControl* b : form->Controls())
      if (a != b) {
        EXPECT_FALSE(a->Widget()->geometry().intersects(b->Widget()->geometry()))
            << Describe(a->Widget()) << " and " << Describe(b->Widget());
      }
}

TEST_F(Layout96, the_radio_items_sit_side_by_side_under_the_caption_with_the_first_checked) {
  EXPECT_EQ(RadioItems(form), (std::vector<QRect>{{8, 14, 87, 15}, {95, 14, 87, 15}}));
  EXPECT_EQ(form->RadioGroup1->Items(), (QStringList{"男", "女"}));
  EXPECT_EQ(form->RadioGroup1->Columns(), 2);
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 0);
  EXPECT_TRUE(form->RadioGroup1->Buttons()[0]->isChecked());
}

TEST_F(Layout96, is_hidden_until_shown_then_titled_q5_at_297_135_with_an_outer_size_of_696_by_480) {
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->windowTitle(), "q5");
  EXPECT_EQ(form->objectName(), "Form1");
  ShowActive();
  EXPECT_EQ(form->frameGeometry(), QRect(297, 135, 696, 480));
  // Sizeable, with the window manager's usual frame and buttons.
  EXPECT_EQ(form->windowType(), Qt::Window);
  EXPECT_FALSE(form->windowFlags() & (Qt::CustomizeWindowHint | Qt::FramelessWindowHint |
                                      Qt::MSWindowsFixedSizeDialogHint));
  EXPECT_LT(form->minimumWidth(), form->maximumWidth());
  EXPECT_EQ(form->palette().color(QPalette::Window), forms::clBtnFace.ToQColor());
}

TEST_F(Layout96, has_a_font_whose_0_measures_13_so_nothing_is_scaled) {
  EXPECT_EQ(form->font().pixelSize(), 11);
  EXPECT_EQ(QFontMetrics(form->font()).height(), 13);
  EXPECT_EQ(form->PixelsPerInch(), 96);
  EXPECT_EQ(form->Font()->Height(), -11);
  EXPECT_EQ(form->Edit1->ImeName(), "中文 (繁體) - 新注音");
  // The labels are measured in the face the user's window shows: where the font database of
  // this process lacks DejaVu Sans Condensed, Qt falls back to DejaVu Sans, whose captions are
  // a tenth wider ("height (m) =" 67 pixels for 60) and run under their boxes.
  if (!QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))) {
    EXPECT_EQ(QFontInfo(form->Label3->font()).family().toStdString(), "DejaVu Sans Condensed");
  }
}

TEST_F(Layout96, shows_no_scroll_bars_while_the_controls_fit) {
  ShowActive();
  EXPECT_FALSE(form->HorzScrollBar() && form->HorzScrollBar()->isVisible());
  EXPECT_FALSE(form->VertScrollBar() && form->VertScrollBar()->isVisible());
}

TEST_F(Layout96, shows_scroll_bars_exactly_when_the_client_area_is_smaller_than_the_controls) {
  ShowActive();
  // The controls reach to 641 (Button2's right edge) and 381 (Edit6's bottom).
  const int bar = form->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, form);
  struct Case {
    int width, height;
    bool horizontal, vertical;
  };
  const Case cases[] = {
      {641, 381, false, false},      {640, 381 + bar, true, false},
      {641 + bar, 380, false, true}, {640, 381 + bar - 1, true, true},
      {800, 600, false, false},
  };
  for (const Case& c : cases) {
    form->resize(c.width, c.height);
    const bool h = form->HorzScrollBar() && form->HorzScrollBar()->isVisible();
    const bool v = form->VertScrollBar() && form->VertScrollBar()->isVisible();
    EXPECT_EQ(h, c.horizontal) << c.width << " x " << c.height;
    EXPECT_EQ(v, c.vertical) << c.width << " x " << c.height;
  }
  // Without AutoScroll the window never scrolls.
  form->resize(300, 200);
  form->SetAutoScroll(false);
  EXPECT_FALSE(form->HorzScrollBar()->isVisible());
  EXPECT_FALSE(form->VertScrollBar()->isVisible());
  EXPECT_EQ(form->Button2->pos(), QPoint(536, 80));
}

TEST_F(Layout96, scrolling_moves_the_controls_and_keeps_their_bounds) {
  ShowActive();
  form->resize(400, 300);
  ASSERT_TRUE(form->HorzScrollBar() && form->HorzScrollBar()->isVisible());
  form->HorzScrollBar()->setValue(form->HorzScrollBar()->maximum());
  form->VertScrollBar()->setValue(form->VertScrollBar()->maximum());
  const QPoint origin = form->ScrollPosition();
  EXPECT_GT(origin.x(), 0);
  EXPECT_GT(origin.y(), 0);
  EXPECT_EQ(form->Button2->pos(), QPoint(536, 80) - origin);
  EXPECT_EQ(form->Button2->Left(), 536);
  // Growing the window back brings everything to its place.
  form->resize(800, 600);
  EXPECT_EQ(form->ScrollPosition(), QPoint(0, 0));
  EXPECT_EQ(form->Button2->pos(), QPoint(536, 80));
}

TEST_F(Layout96, tabbing_to_a_control_out_of_sight_scrolls_it_into_view) {
  ShowActive();
  form->resize(300, 200);
  for (int i = 0; i < 7; ++i) Press(Qt::Key_Tab);  // Button1 … Edit6
  ASSERT_EQ(Focus(), form->Edit6);
  const QRect view(0, 0, form->VertScrollBar()->x(), form->HorzScrollBar()->y());
  EXPECT_TRUE(view.contains(form->Edit6->geometry()))
      << form->Edit6->x() << "," << form->Edit6->y();
}

TEST_F(Layout96, edit_boxes_are_named_by_their_labels_for_screen_readers) {
  const std::pair<QWidget*, const char*> names[] = {
      {form->Edit1, "name:"},
      {form->Edit2, "學號:"},
      {form->Edit3, "height (m) ="},
      {form->Edit4, "weight (kg) ="},
      {form->Edit5, "BMI="},
      {form->Edit6, "評語:"},
      {form->Button1, "開始診斷 (RUN DATABASE)"},
      {form->Button2, "exit"},
      {form->RadioGroup1->Buttons()[0], "男"},
      {form->RadioGroup1->Buttons()[1], "女"},
  };
  for (const auto& [widget, name] : names) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
    ASSERT_TRUE(a) << name;
    EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(name));
  }
  EXPECT_EQ(QAccessible::queryAccessibleInterface(form->Edit3)->role(), QAccessible::EditableText);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(form->Edit3)->text(QAccessible::Value), "Edit3");
}

// A desktop palette: the backgrounds of windows, buttons and views, with one text colour for
// all.
QPalette DesktopPalette(QRgb window, QRgb button, QRgb base, QRgb text) {
  QPalette p;
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::Button, button);
  p.setColor(QPalette::Base, base);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(role, text);
  return p;
}

// The application's palette, as a desktop theme sets it, for as long as it lives. Qt tells
// the widgets by a posted event.
class DesktopColors {
 public:
  explicit DesktopColors(const QPalette& palette) { Set(palette); }
  ~DesktopColors() { Set(saved_); }

 private:
  static void Set(const QPalette& palette) {
    QApplication::setPalette(palette);
    QCoreApplication::sendPostedEvents();
  }

  QPalette saved_ = QApplication::palette();
};

// Under a desktop palette: the window, the edit boxes, the radio group and the buttons take its
// colours, the window and the radio group on it the windows' background and the buttons their
// face; each label keeps its fill, and its text is the palette's where marked so, else black.
void ExpectDesktopColors(const TForm1* form, const QPalette& desktop, const char* kept,
                         const char* theme) {
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    const auto color = [g](const QWidget* w, QPalette::ColorRole role) {
      return w->palette().color(g, role);
    };
    EXPECT_EQ(color(form, QPalette::Window), desktop.color(g, QPalette::Window)) << theme;
    for (const QWidget* w : {static_cast<const QWidget*>(form->RadioGroup1),
                             static_cast<const QWidget*>(form->RadioGroup1->Buttons()[0])}) {
      EXPECT_EQ(color(w, QPalette::Window), desktop.color(g, QPalette::Window)) << theme;
      EXPECT_EQ(color(w, QPalette::WindowText), desktop.color(g, QPalette::WindowText)) << theme;
    }
    for (const QWidget* w : {form->Button1, form->Button2}) {
      EXPECT_EQ(color(w, QPalette::Button), desktop.color(g, QPalette::Button)) << theme;
      EXPECT_EQ(color(w, QPalette::ButtonText), desktop.color(g, QPalette::ButtonText)) << theme;
    }
    for (const QWidget* w :
         {form->Edit1, form->Edit2, form->Edit3, form->Edit4, form->Edit5, form->Edit6}) {
      EXPECT_EQ(color(w, QPalette::Base), desktop.color(g, QPalette::Base)) << theme;
      EXPECT_EQ(color(w, QPalette::Text), desktop.color(g, QPalette::WindowText)) << theme;
    }
    const std::pair<const forms::TLabel*, QRgb> labels[] = {
        {form->Label1, 0xFFFF00}, {form->Label2, 0xA6CAF0}, {form->Label3, 0xFF0000},
        {form->Label4, 0x00FF00}, {form->Label5, 0x00FFFF}, {form->Label6, 0xFF00FF},
        {form->Label7, 0xC0DCC0}};
    for (std::size_t i = 0; i < std::size(labels); ++i) {
      const auto [label, fill] = labels[i];
      const QColor text = kept[i] == 'k' ? desktop.color(g, QPalette::WindowText) : Qt::black;
      EXPECT_EQ(color(label, QPalette::Window), QColor::fromRgb(fill)) << theme;
      EXPECT_EQ(color(label, QPalette::WindowText), text)
          << theme << " " << label->objectName().toStdString();
      EXPECT_GE(
          forms::ContrastRatio(color(label, QPalette::Window), color(label, QPalette::WindowText)),
          forms::kMinimumTextContrast);
    }
  }
}

TEST_F(Layout96, follows_the_desktops_palette_and_keeps_every_label_readable) {
  const QPalette light = QApplication::palette();
  // Label1 to Label7, each 'k' where the palette's text keeps 4.5 : 1 on its fill.
  ExpectDesktopColors(form, light, "kkkkkkk", "light");
  const struct {
    const char* theme;
    QPalette palette;
    const char* kept;
  } themes[] = {
      // Breeze dark's light text reads on none of the fills.
      {"dark", DesktopPalette(0x2A2E32, 0x31363B, 0x1B1E20, 0xEFF0F1), "-------"},
      // A light one whose dark grey text is too light for red (3.15 : 1) and fuchsia (4.02 : 1),
      // and whose buttons' face is not its windows' background.
      {"grey text", DesktopPalette(0xF6F6F6, 0xE8E8E8, 0xFFFFFF, 0x333333), "kk-kk-k"},
  };
  for (const auto& t : themes) {
    const DesktopColors desktop(t.palette);
    // Switched while the window is up, and a window made under it.
    ExpectDesktopColors(form, t.palette, t.kept, t.theme);
    TForm1 made_under_it;
    ExpectDesktopColors(&made_under_it, t.palette, t.kept, t.theme);
  }
  ExpectDesktopColors(form, light, "kkkkkkk", "light again");
}

class FittedTest : public Form1Test {
 protected:
  void ExpectScreen(int ppi) {
    ASSERT_EQ(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()), ppi)
        << "run with QT_QPA_PLATFORM=offscreen:configfile=tests/ui/screens/" << ppi << ".json";
  }

  // Both bars show; scrolled to their ends, the right edge of right_most meets the vertical
  // bar and the bottom edge of bottom_most the horizontal one.
  void ExpectScrollsToTheFarCorner(const QWidget* right_most, const QWidget* bottom_most) {
    QScrollBar* h = form->HorzScrollBar();
    QScrollBar* v = form->VertScrollBar();
    ASSERT_TRUE(h && v);
    EXPECT_TRUE(h->isVisible());
    EXPECT_TRUE(v->isVisible());
    h->setValue(h->maximum());
    v->setValue(v->maximum());
    EXPECT_EQ(right_most->geometry().right() + 1, v->x());
    EXPECT_EQ(bottom_most->geometry().bottom() + 1, h->y());
  }
};

// A resolution the layout is fitted to, and what it becomes there: the form's font, the height
// "0" measures in it, every control's place, the radio items' places, and the controls that
// reach furthest right and furthest down, past the client area.
struct FittedScreen {
  int ppi;
  int font_pixels;
  int line_height;
  std::span<const Fitted> controls;
  std::vector<QRect> radio_items;
};

// Scaled by 16 ÷ 13 at 120 and by 25 ÷ 13 at 192. At 120 Button2 ends at 789, past the client
// area's 692, and Edit6 at 467, past what the horizontal bar leaves of 476; at 192 Button2
// reaches 1233 and Edit6 725.
const FittedScreen kFittedScreens[] = {
    {120, 14, 16, kAt120, {{8, 17, 109, 20}, {117, 17, 109, 20}}},
    {192, 22, 25, kAt192, {{8, 26, 173, 33}, {181, 26, 173, 33}}},
};

// One process per resolution, each on its own offscreen screen: the filter
// Fitted/FittedScreenTest.*/dpi120 runs the first.
class FittedScreenTest : public FittedTest, public testing::WithParamInterface<FittedScreen> {};

TEST_P(FittedScreenTest, has_the_font_of_the_resolution_and_every_control_scaled_with_it) {
  const FittedScreen& screen = GetParam();
  ExpectScreen(screen.ppi);
  EXPECT_EQ(form->Font()->Height(), -screen.font_pixels);
  EXPECT_EQ(form->PixelsPerInch(), screen.ppi);
  EXPECT_EQ(QFontMetrics(form->font()).height(), screen.line_height);
  ExpectGeometry(form, screen.controls);
  EXPECT_EQ(RadioItems(form), screen.radio_items);
}

TEST_P(FittedScreenTest, the_window_keeps_its_size_and_shows_scroll_bars_for_the_controls_past_it) {
  ExpectScreen(GetParam().ppi);
  ShowActive();
  EXPECT_EQ(form->frameGeometry(), QRect(297, 135, 696, 480));
  ExpectScrollsToTheFarCorner(form->Button2, form->Edit6);
}

INSTANTIATE_TEST_SUITE_P(Fitted, FittedScreenTest, testing::ValuesIn(kFittedScreens),
                         [](const testing::TestParamInfo<FittedScreen>& info) {
                           return "dpi" + std::to_string(info.param.ppi);
                         });

using Fitted192 = FittedTest;

TEST_F(Fitted192, the_corner_between_the_scroll_bars_hides_the_controls_beneath_it) {
  ExpectScreen(192);
  ShowActive();
  QScrollBar* h = form->HorzScrollBar();
  QScrollBar* v = form->VertScrollBar();
  ASSERT_TRUE(h && v && h->isVisible() && v->isVisible());
  const QRect corner(v->x(), h->y(), v->width(), h->height());
  EXPECT_EQ(corner.bottomRight(), form->rect().bottomRight());
  const QImage styled = CornerAsStyled(form, corner.size());
  for (const int half : {0, 1}) {
    h->setValue(half * h->maximum() / 2);
    v->setValue(half * v->maximum() / 2);
    // Unscrolled, Button1's face and caption lie under the whole corner.
    if (half == 0) {
      ASSERT_TRUE(form->Button1->geometry().contains(corner));
    }
    const QImage shown = form->grab(corner).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(DifferingPixels(shown, styled), 0)
        << "of " << corner.width() << " x " << corner.height() << ", scrolled to "
        << form->ScrollPosition().x() << "," << form->ScrollPosition().y();
  }
}

// Screens that Qt scales by a device pixel ratio although its own scaling is off: the screen
// factors of X11 desktops (QT_SCREEN_SCALE_FACTORS, with an offscreen screen's resolution
// standing for Xft.dpi), the user's QT_SCALE_FACTOR and a Wayland compositor's scale. The rows are
// tests/ui/screens/scaled.txt's, which app.x11_scale runs on the real program too; each runs in a
// process of its own, under the environment tests/ui/CMakeLists.txt gives it from there.
struct ScaledScreen {
  std::string name;
  int qt_ppi = 0;      // the screen's resolution as Qt reports it
  qreal ratio = 0;     // Qt's device pixels for one of the window's pixels
  int fitted_ppi = 0;  // the resolution the layout is fitted to: 96 or 192, whose layouts are known
  int seen_ppi = 0;    // the user's resolution in device pixels
};

// A table that cannot be read ends the process, so that no row goes untested unnoticed.
[[noreturn]] void Refuse(const char* what, const QString& line) {
  std::fprintf(stderr, "%s: %s%s\n", BMI_SCALED_SCREENS, what, qPrintable(line));
  std::abort();
}

std::vector<ScaledScreen> ReadScaledScreens() {
  QFile file(QStringLiteral(BMI_SCALED_SCREENS));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) Refuse("cannot be read", {});
  std::vector<ScaledScreen> rows;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const QStringList f = line.split(u'|');
    if (f.size() != 8) Refuse("not a row of eight fields: ", line);
    bool ok[4] = {};
    rows.push_back({f[0].toStdString(), f[4].toInt(&ok[0]), f[5].toDouble(&ok[1]),
                    f[6].toInt(&ok[2]), f[7].toInt(&ok[3])});
    if (!(ok[0] && ok[1] && ok[2] && ok[3])) Refuse("not a number where one belongs: ", line);
  }
  if (rows.empty()) Refuse("has no rows", {});
  return rows;
}

class ScaledScreenTest : public Form1Test, public testing::WithParamInterface<ScaledScreen> {
 protected:
  // A rectangle in device pixels, as "x,y w x h".
  static std::string Device(const QRect& r, qreal ratio) {
    const auto n = [ratio](int v) { return QString::number(v * ratio).toStdString(); };
    return n(r.x()) + "," + n(r.y()) + " " + n(r.width()) + " x " + n(r.height());
  }

  // Every control where the layout fitted to the table's resolution puts it, in a font of
  // font_pixels there, drawn at the ratio.
  template <class Table>
  void ExpectDeviceGeometry(const Table& table, int font_pixels, qreal ratio) {
    for (const auto& row : table) {
      const auto* w = form->findChild<QWidget*>(row.name);
      ASSERT_TRUE(w) << row.name;
      const qreal shown = w->devicePixelRatioF();
      QFont fitted = w->font();
      fitted.setPixelSize(font_pixels);
      const auto* label = qobject_cast<const QLabel*>(w);
      const QRect expected = label ? QRect(QPoint(row.left, row.top), TextSize(label, fitted))
                                   : QRect(row.left, row.top, row.width, row.height);
      EXPECT_EQ(Device(w->geometry(), shown), Device(expected, ratio)) << row.name;
    }
  }
};

TEST_P(ScaledScreenTest, fits_the_layout_to_the_resolution_the_user_sees_less_qt_s_ratio) {
  const ScaledScreen& screen = GetParam();
  const QScreen* s = QGuiApplication::primaryScreen();
  ASSERT_EQ(qRound(s->logicalDotsPerInchY()), screen.qt_ppi)
      << "run it as ui_tests_" << screen.name;
  ASSERT_EQ(s->devicePixelRatio(), screen.ratio) << "run it as ui_tests_" << screen.name;
  EXPECT_EQ(form->PixelsPerInch(), screen.fitted_ppi);
  EXPECT_EQ(form->PixelsPerInch() * screen.ratio, screen.seen_ppi);
  if (screen.fitted_ppi == 96) {
    EXPECT_EQ(form->Font()->Height(), -11);
    ExpectDeviceGeometry(kStored, 11, screen.ratio);
  } else {
    EXPECT_EQ(form->Font()->Height(), -22);
    ExpectDeviceGeometry(kAt192, 22, screen.ratio);
  }
  // Qt draws the window's outer size at its ratio; the fitting leaves it as it is.
  ShowActive();
  EXPECT_EQ(form->frameGeometry(), QRect(297, 135, 696, 480));
  // Qt 6.8's offscreen platform draws a window at its own ratio of 1 whatever its screen's, where
  // 6.4 drew the widgets at the screen's: the ratio a compositor gives the window is then the
  // platform's alone, checked on a real one (app.wayland_scale: weston at scale 2).
  if (QGuiApplication::platformName() == QLatin1String("offscreen") &&
      form->devicePixelRatioF() != form->screen()->devicePixelRatio()) {
    GTEST_SKIP() << "the offscreen platform draws this window at " << form->devicePixelRatioF()
                 << " on a screen of " << form->screen()->devicePixelRatio();
  }
  EXPECT_EQ(Device(form->frameGeometry(), form->devicePixelRatioF()),
            Device(QRect(297, 135, 696, 480), screen.ratio));
}

INSTANTIATE_TEST_SUITE_P(Fitted, ScaledScreenTest, testing::ValuesIn(ReadScaledScreens()),
                         [](const testing::TestParamInfo<ScaledScreen>& info) {
                           return info.param.name;
                         });

}  // namespace
