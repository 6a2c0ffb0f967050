// What a dialog template and a resource module are: plain constant data that
// resources/ fills in and WinLoadDlg / WinLoadPointer read. Positions and sizes
// are dialog units measured from the lower left corner of the parent, y up.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/pm/pm.h"

namespace os2 {

struct PresParam {
  ULONG id;    // PP_FOREGROUNDCOLORINDEX, ...
  LONG value;  // a colour index such as CLR_WHITE
};

struct DialogItem {
  PCSZ class_name;        // WC_BUTTON, ... or a registered class name
  std::string_view text;  // may hold any bytes, 0xFF-led frame texts included
  ULONG style;
  ULONG control_data;  // the frame creation flags of a WC_FRAME item, else 0
  USHORT id;
  SHORT x, y, cx, cy;
  std::span<const PresParam> presparams;
  std::span<const DialogItem> children;
};

struct DialogTemplate {
  USHORT id;
  USHORT codepage;
  DialogItem item;  // the top-level item (a frame, for the keypads)
};

// An icon as straight ARGB pixels, row by row from the top.
struct IconImage {
  int width;
  int height;
  std::span<const std::uint32_t> argb;
};

// An accelerator table resource (WinLoadAccelTable).
struct AccelTableResource {
  USHORT id;
  std::span<const ACCEL> keys;
};

// What a control does, shown as its tooltip with the keys that press it:
// "text (shortcut)". An empty text leaves the tooltip to the program (a key
// whose macro describes it); an empty shortcut shows the text alone.
struct ControlTooltip {
  USHORT id;
  std::string_view text;
  std::string_view shortcut;
};

// What a program carries as its own module (HMODULE 0).
struct ResourceModule {
  std::string_view program_name;  // window class hint, messages
  std::span<const DialogTemplate> dialogs;
  const IconImage* icon;  // pointer resource 256
  std::span<const AccelTableResource> accelerators{};
  // Applied by WinLoadDlg to the controls it builds, by id.
  std::span<const ControlTooltip> tooltips{};
};

// Makes `module` the program's own module. Call before WinLoadDlg.
void set_resource_module(const ResourceModule* module);
const ResourceModule* resource_module();

}  // namespace os2
