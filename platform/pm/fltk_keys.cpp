// FLTK's key codes to the core's. A printable key is its character; with
// Ctrl or Alt held it is the key's own character (Ctrl+C is 'c'), since the
// text FLTK gives then is a control code.
#include "platform/pm/fltk_keys.h"

#include <FL/Fl.H>

#include <array>

namespace pm::fltk {

namespace {

struct SpecialKey {
  int fltk;
  os2::USHORT virtual_key;
  os2::USHORT character;  // 0: none
};

constexpr std::array<SpecialKey, 8> special_keys{{
    {FL_Escape, os2::VK_ESC, 0x1b},
    {FL_Enter, os2::VK_NEWLINE, '\r'},
    {FL_KP_Enter, os2::VK_ENTER, '\r'},
    {FL_BackSpace, os2::VK_BACKSPACE, 0x08},
    {FL_Tab, os2::VK_TAB, '\t'},
    {FL_Delete, os2::VK_DELETE, 0},
    {FL_Insert, os2::VK_INSERT, 0},
    {FL_Menu, os2::VK_MENU, 0},
}};

struct Modifier {
  int fltk;
  os2::USHORT flag;
};

constexpr std::array<Modifier, 3> modifiers{{
    {FL_SHIFT, os2::KC_SHIFT},
    {FL_CTRL, os2::KC_CTRL},
    {FL_ALT, os2::KC_ALT},
}};

os2::USHORT held_modifiers() {
  os2::USHORT flags = 0;
  for (const Modifier& m : modifiers)
    if (Fl::event_state() & m.fltk) flags |= m.flag;
  return flags;
}

bool printable(int c) { return c >= 0x20 && c < 0x7f; }

}  // namespace

std::optional<KeyStroke> key_stroke() {
  const int key = Fl::event_key();
  const os2::USHORT held = held_modifiers();
  for (const SpecialKey& k : special_keys) {
    if (key != k.fltk) continue;
    const os2::USHORT flags = os2::KC_VIRTUALKEY | (k.character ? os2::KC_CHAR : 0) | held;
    return KeyStroke{flags, k.character, k.virtual_key};
  }
  if (key >= FL_F + 1 && key <= FL_F + 12) {
    const auto vk = static_cast<os2::USHORT>(os2::VK_F1 + (key - FL_F - 1));
    return KeyStroke{static_cast<os2::USHORT>(os2::KC_VIRTUALKEY | held), 0, vk};
  }
  if ((held & (os2::KC_CTRL | os2::KC_ALT)) && printable(key))
    return KeyStroke{static_cast<os2::USHORT>(os2::KC_CHAR | held), static_cast<os2::USHORT>(key), 0};
  const char* text = Fl::event_text();
  if (Fl::event_length() == 1 && printable(static_cast<unsigned char>(text[0])))
    return KeyStroke{static_cast<os2::USHORT>(os2::KC_CHAR | held), static_cast<unsigned char>(text[0]), 0};
  return std::nullopt;
}

}  // namespace pm::fltk
