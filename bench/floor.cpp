// The floor the benchmarks measure tovalin4 against: a plain FLTK program
// with tovalin4's keypad (the same 34 controls in the same places, sized from
// the same font) that adds in C++ on the main thread. What it costs is what
// the X server, FLTK and one redraw cost; nothing of the window core, the
// macro runner or the interpreter.
//
// It takes the keys tovalin4 takes for them (set_shortcut). Like tovalin4
// with TOVALIN_GEOMETRY set, it lists each control on standard
// error once shown: "tovalin-geometry WINDOW KIND X Y W H TEXT", tab
// separated, so the measuring tool finds the keys of both the same way.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "resources/controls.h"

namespace {

using resources::controls::Kind;

constexpr std::size_t layout = resources::controls::layout_of[resources::controls::tovalin4];
constexpr int client_height_du = 140, frame_width_du = 132;

struct Calculator {
  Fl_Input* display = nullptr;
  std::string entry = "0";
  bool fresh = true;  // the next digit starts a new number
  long long accumulator = 0;
  bool adding = false;
};
Calculator calc;

void show(const std::string& text) { calc.display->value(text.c_str()); }

void on_key(Fl_Widget* widget, void*) {
  const std::string_view label = widget->label();
  if (label.size() == 1 && label[0] >= '0' && label[0] <= '9') {
    if (calc.fresh || calc.entry == "0") calc.entry.clear();
    if (calc.entry.size() < 18) calc.entry += label[0];
    calc.fresh = false;
    show(calc.entry);
  } else if (label == "C") {
    calc = {calc.display};
    show(calc.entry);
  } else if (label == "+" || label == "=") {
    const long long value = std::stoll(calc.entry);
    calc.accumulator = calc.adding ? calc.accumulator + value : value;
    calc.adding = label == "+";
    calc.fresh = true;
    if (label == "=") {
      calc.entry = std::to_string(calc.accumulator);
      show(calc.entry);
    }
  }
}

// The keys tovalin4 takes for the keys the floor has: the digits and "+"
// (keypad or main keyboard), Enter or "=" for "=", Escape for "C".
void set_shortcut(Fl_Button& button, const std::string& label) {
  if (label == "=") {
    button.shortcut(FL_KP_Enter);
  } else if (label == "C") {
    button.shortcut(FL_Escape);
  } else if (label.size() == 1) {
    button.shortcut(label[0]);
  }
}

struct Metrics {
  int width, height;
};

Metrics ui_font() {
  constexpr std::string_view sample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  fl_font(FL_HELVETICA, 14);
  const double width = fl_width(sample.data(), static_cast<int>(sample.size()));
  return {static_cast<int>(std::lround(width / static_cast<double>(sample.size()))), fl_height()};
}

}  // namespace

int main(int argc, char** argv) {
  Fl::args(argc, argv);
  // Opened as tovalin4's backend opens it: FLTK's own fl_open_display() would
  // first set the locale from the environment, and loading that locale's
  // compose table costs some 20 ms at start that tovalin4 does not pay.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "floor: cannot open the display\n");
    return 1;
  }
  fl_open_display(display);
  const Metrics m = ui_font();
  auto px = [&](int du) { return du * m.width / 4; };
  auto py = [&](int du) { return du * m.height / 8; };
  const int height = py(client_height_du);
  Fl_Double_Window window(100, 100, px(frame_width_du), height, "floor");
  // FLTK's own way: the window owns and deletes the widgets made inside it.
  std::vector<Fl_Widget*> widgets;
  for (const auto& control : resources::controls::table) {
    if (control.ids[resources::controls::tovalin4] == 0) continue;
    const auto& place = control.places[layout];
    const int x = px(place.x), w = px(place.cx), h = py(place.cy);
    const int y = height - py(place.y) - h;
    const std::string label(control.name);
    Fl_Widget* widget = nullptr;
    if (control.kind == Kind::display) {
      calc.display = new Fl_Input(x, y, w, h);
      calc.display->value("0");
      // Keys are the keypad's, as in tovalin4 while its display has no focus.
      calc.display->clear_visible_focus();
      widget = calc.display;
    } else if (control.kind == Kind::check_box) {
      widget = new Fl_Check_Button(x, y, w, h);
      widget->copy_label(label.c_str());
    } else {
      widget = new Fl_Button(x, y, w, h);
      widget->copy_label(label.c_str());
      widget->callback(on_key);
      widget->clear_visible_focus();
      set_shortcut(*static_cast<Fl_Button*>(widget), label);
    }
    widgets.push_back(widget);
  }
  window.end();
  window.show();
  Fl::flush();
  const unsigned long id = fl_xid(&window);
  std::fprintf(stderr, "tovalin-geometry\t%lu\tframe\t0\t0\t%d\t%d\t\n", id, window.w(), window.h());
  for (const Fl_Widget* w : widgets) {
    const bool entry = w == calc.display;
    const bool check = dynamic_cast<const Fl_Check_Button*>(w) != nullptr;
    std::fprintf(stderr, "tovalin-geometry\t%lu\t%s\t%d\t%d\t%d\t%d\t%s\n", id,
                 entry   ? "entry_field"
                 : check ? "check_box"
                         : "push_button",
                 w->x(), w->y(), w->w(), w->h(), entry ? calc.display->value() : w->label());
  }
  std::fflush(stderr);
  return Fl::run();
}
