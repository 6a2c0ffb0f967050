// Every control of the four keypads, one row per label: its kind, its colour
// group, its id in each program and its place in each of the three layouts.
// The keypads (keypads.cpp) pick rows from here by name in creation order, so
// an id or a place is written once however many programs share it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/pm/pm.h"

namespace resources::controls {

enum Program : std::size_t { tovalin, tovalin2, tovalin4, tovalin6 };
// tovalin and tovalin2 share one layout; tovalin4 and tovalin6 each have one.
inline constexpr std::array<std::size_t, 4> layout_of{0, 0, 1, 2};

enum class Kind { display, key, check_box };
// Colour groups; only tovalin4 and tovalin6 colour their controls.
enum class Colours { none, display, digit, operation, function, program };

struct Place {
  os2::SHORT x, y, cx, cy;
};

// The size nearly every key has.
constexpr Place key_at(os2::SHORT x, os2::SHORT y) { return {x, y, 20, 14}; }
inline constexpr Place nowhere{0, 0, 0, 0};

struct Control {
  std::string_view name;  // the label; "display" for the display field
  Kind kind;
  Colours colours;
  os2::USHORT ids[4];  // by Program; 0: that program has no such control
  Place places[3];     // by layout
};

// clang-format off
inline constexpr Control table[] = {
  // name        kind              colours               tovalin  2    4    6     tovalin, tovalin2  tovalin4           tovalin6
  {"display",    Kind::display,    Colours::display,    {267, 267, 267, 267}, {{8, 104, 68, 14}, {8, 120, 92, 14}, {8, 152, 92, 14}}},
  {"0",          Kind::key,        Colours::digit,      {257, 257, 257, 257}, {{8, 4, 44, 14}, key_at(8, 4),   key_at(8, 4)}},
  {"1",          Kind::key,        Colours::digit,      {258, 258, 258, 258}, {key_at(8, 20),  key_at(8, 20),  key_at(8, 20)}},
  {"2",          Kind::key,        Colours::digit,      {259, 259, 259, 259}, {key_at(32, 20), key_at(32, 20), key_at(32, 20)}},
  {"3",          Kind::key,        Colours::digit,      {260, 260, 260, 260}, {key_at(56, 20), key_at(56, 20), key_at(56, 20)}},
  {"4",          Kind::key,        Colours::digit,      {261, 261, 261, 261}, {key_at(8, 36),  key_at(8, 36),  key_at(8, 36)}},
  {"5",          Kind::key,        Colours::digit,      {262, 262, 262, 262}, {key_at(32, 36), key_at(32, 36), key_at(32, 36)}},
  {"6",          Kind::key,        Colours::digit,      {263, 263, 263, 263}, {key_at(56, 36), key_at(56, 36), key_at(56, 36)}},
  {"7",          Kind::key,        Colours::digit,      {264, 264, 264, 264}, {key_at(8, 52),  key_at(8, 52),  key_at(8, 52)}},
  {"8",          Kind::key,        Colours::digit,      {265, 265, 265, 265}, {key_at(32, 52), key_at(32, 52), key_at(32, 52)}},
  {"9",          Kind::key,        Colours::digit,      {266, 266, 266, 266}, {key_at(56, 52), key_at(56, 52), key_at(56, 52)}},
  {"Enter",      Kind::key,        Colours::none,       {268, 268,   0,   0}, {{56, 4, 44, 14}, nowhere,        nowhere}},
  {"=",          Kind::key,        Colours::operation,  {  0,   0, 268, 268}, {nowhere,        key_at(80, 4),  key_at(80, 4)}},
  {"x",          Kind::key,        Colours::operation,  {269, 269, 275, 375}, {key_at(80, 52), key_at(80, 52), key_at(80, 52)}},
  {"-",          Kind::key,        Colours::operation,  {270, 270, 276, 376}, {key_at(80, 36), key_at(80, 36), key_at(80, 36)}},
  {"+",          Kind::key,        Colours::operation,  {271, 271, 277, 377}, {key_at(80, 20), key_at(80, 20), key_at(80, 20)}},
  {"/",          Kind::key,        Colours::operation,  {272, 272, 278, 378}, {key_at(80, 68), key_at(80, 68), key_at(80, 68)}},
  {"%",          Kind::key,        Colours::operation,  {  0,   0, 279, 379}, {nowhere,        key_at(8, 68),  key_at(8, 68)}},
  {"//",         Kind::key,        Colours::operation,  {  0,   0, 280, 380}, {nowhere,        key_at(32, 68), key_at(32, 68)}},
  {"**",         Kind::key,        Colours::operation,  {  0,   0, 281, 381}, {nowhere,        key_at(56, 68), key_at(56, 68)}},
  {"C",          Kind::key,        Colours::function,   {273, 273, 269, 269}, {key_at(80, 84), key_at(80, 100), key_at(104, 116)}},
  {".",          Kind::key,        Colours::function,   {  0,   0, 270, 270}, {nowhere,        key_at(32, 4),  key_at(32, 4)}},
  {"+/-",        Kind::key,        Colours::function,   {  0,   0, 271, 271}, {nowhere,        key_at(56, 4),  key_at(56, 4)}},
  {"Exp",        Kind::key,        Colours::function,   {  0,   0, 272, 272}, {nowhere,        key_at(104, 84), key_at(104, 84)}},
  {"P",          Kind::key,        Colours::function,   {  0,   0, 273, 273}, {nowhere,        key_at(104, 100), key_at(104, 100)}},
  {"H",          Kind::key,        Colours::function,   {  0,   0,   0, 275}, {nowhere,        nowhere,        key_at(80, 116)}},
  {"P1",         Kind::key,        Colours::program,    {  0, 274, 282, 382}, {key_at(8, 68),  key_at(8, 84),  key_at(8, 100)}},
  {"P2",         Kind::key,        Colours::program,    {  0, 275, 283, 383}, {key_at(32, 68), key_at(32, 84), key_at(32, 100)}},
  {"P3",         Kind::key,        Colours::program,    {  0,   0, 284, 384}, {nowhere,        key_at(56, 84), key_at(56, 100)}},
  {"P4",         Kind::key,        Colours::program,    {  0,   0, 285, 385}, {nowhere,        key_at(80, 84), key_at(80, 100)}},
  {"P5",         Kind::key,        Colours::program,    {  0,   0,   0, 386}, {nowhere,        nowhere,        key_at(8, 84)}},
  {"P6",         Kind::key,        Colours::program,    {  0,   0,   0, 387}, {nowhere,        nowhere,        key_at(32, 84)}},
  {"P7",         Kind::key,        Colours::program,    {  0,   0,   0, 388}, {nowhere,        nowhere,        key_at(56, 84)}},
  {"P8",         Kind::key,        Colours::program,    {  0,   0,   0, 389}, {nowhere,        nowhere,        key_at(80, 84)}},
  {"M+",         Kind::key,        Colours::program,    {  0,   0, 286, 390}, {nowhere,        key_at(104, 4), key_at(104, 4)}},
  {"M-",         Kind::key,        Colours::program,    {  0,   0, 287, 391}, {nowhere,        key_at(104, 20), key_at(104, 20)}},
  {"MR",         Kind::key,        Colours::program,    {  0,   0, 289, 393}, {nowhere,        key_at(104, 36), key_at(104, 36)}},
  {"MS",         Kind::key,        Colours::program,    {  0,   0, 288, 392}, {nowhere,        key_at(104, 52), key_at(104, 52)}},
  {"MC",         Kind::key,        Colours::program,    {  0,   0, 290, 394}, {nowhere,        key_at(104, 68), key_at(104, 68)}},
  {"Set",        Kind::key,        Colours::function,   {  0,   0, 291, 395}, {nowhere,        key_at(56, 100), key_at(56, 116)}},
  {"Scientific", Kind::check_box,  Colours::none,       {  0,   0, 274, 274}, {nowhere,        {8, 104, 46, 12}, {8, 140, 70, 10}}},
  {"Trace Off",  Kind::check_box,  Colours::none,       {  0,   0,   0, 276}, {nowhere,        nowhere,        {8, 130, 70, 10}}},
  // Beside the display, whose results it keeps, over the right column of keys.
  {"Tape",       Kind::key,        Colours::function,   {301, 301, 301, 301}, {key_at(80, 104), key_at(104, 120), key_at(104, 152)}},
};
// clang-format on

// Commands that no control carries: the keyboard reaches them through the
// accelerator table (keyboard.h) and the calculator window gets them as
// WM_COMMAND like a key's. The id is the same in every program and clear of
// every control's.
inline constexpr os2::USHORT backspace_command = 300;  // takes back the last typed character

constexpr bool id_in_use(os2::USHORT id) {
  for (const Control& control : table)
    for (os2::USHORT used : control.ids)
      if (used == id) return true;
  return false;
}
static_assert(!id_in_use(backspace_command));

// The row named `name`; naming a control that is not in the table stops the
// build, since the keypads are made at compile time.
constexpr const Control& find(std::string_view name) {
  for (const Control& control : table)
    if (control.name == name) return control;
  throw "no such control";
}

// The id of the control named `name` in `program`; naming one the program
// lacks stops the build. Code that needs an id takes it from here, so the
// table above is the only place an id is written.
constexpr os2::USHORT id_of(std::string_view name, Program program) {
  const os2::USHORT id = find(name).ids[program];
  if (id == 0) throw "the program has no such control";
  return id;
}

// The display field has the same id in every program.
inline constexpr os2::USHORT display_id = id_of("display", tovalin);
static_assert(display_id == id_of("display", tovalin2) && display_id == id_of("display", tovalin4) &&
              display_id == id_of("display", tovalin6));

}  // namespace resources::controls
