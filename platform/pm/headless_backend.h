// The headless backend: the window core without a display, for the tests and
// the key driver. It draws nothing, measures text with a fixed font, counts
// the alarms, keeps what the user typed into entry fields and holds a
// clipboard of its own (headless.h lets a test type and fill the clipboard). Only platform/pm includes this
// header.
#pragma once

#include <condition_variable>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/pm/backend.h"

namespace pm::detail {

class HeadlessBackend final : public Backend {
 public:
  static constexpr FontMetrics metrics{7, 16};

  bool open(std::string_view program_name, std::string& error) override;
  FontMetrics font_metrics() override { return metrics; }
  void create(const WidgetInfo& info) override;
  void destroy(os2::HWND hwnd) override;
  // A frame counts as drawn once it is shown: there is no screen to wait for.
  void show(os2::HWND hwnd) override;
  void set_text(os2::HWND hwnd, std::string_view text) override;
  std::optional<std::string> typed_text(os2::HWND hwnd) override;
  void alarm() override { ++alarms_; }
  void copy_text(std::string_view text) override;
  // The clipboard's text comes at once: there is no other program to ask.
  void request_paste(os2::HWND frame) override;
  // Picks the item choose_menu_item named (once), else dismisses the menu.
  std::optional<std::size_t> popup_menu(os2::HWND control, std::span<const std::string_view> items,
                                        bool at_pointer) override;
  void wait() override;
  void wait_at_most(std::chrono::milliseconds limit) override;
  void wake() override;

  int alarms() const { return alarms_; }
  bool type(os2::HWND hwnd, std::string_view text);
  void set_clipboard(std::string_view text) { clipboard_ = text; }
  const std::string& clipboard() const { return clipboard_; }
  const std::string& primary() const { return primary_; }
  void choose_menu_item(std::string_view item) { menu_choice_ = item; }
  int menus_shown() const { return menus_shown_; }
  bool menu_choice_found() const { return menu_choice_found_; }

 private:
  // An entry field's text as the user sees it; `typed` once the user typed.
  struct Entry {
    std::string shown;
    bool typed = false;
  };
  std::unordered_map<os2::HWND, Entry> entries_;
  std::unordered_set<os2::HWND> frames_;
  int alarms_ = 0;
  std::string clipboard_;
  std::string primary_;
  std::string menu_choice_;
  int menus_shown_ = 0;
  bool menu_choice_found_ = false;

  std::mutex mutex_;
  std::condition_variable woken_cv_;
  bool woken_ = false;
};

}  // namespace pm::detail
