// Giving back the pages of the font libraries once the first frame is drawn.
#pragma once

namespace pm {

// The font stack (FreeType, fontconfig and the libraries they load, the
// font files) runs almost only before the first frame: Xft keeps the glyphs
// it rendered. Their code and the font files' pages stay mapped all the same,
// 0.8 MB of the keypad's memory; this drops them from the process. They come
// back from the page cache, page by page, should a new glyph be drawn. Only
// mappings that are clean copies of their file are touched: a page the
// process wrote (a library's relocated data) is never dropped.
void release_font_pages();

}  // namespace pm
