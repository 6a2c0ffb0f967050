/* The pointer's image as the X server shows it now, for the end-to-end
 * tests: its size, a hash of its pixels and its name when it has one. An
 * animated pointer (the desktop's watch often is) shows one of its frames. */
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>

int main(void) {
  Display *display = XOpenDisplay(NULL);
  int event_base, error_base;
  if (display == NULL || !XFixesQueryExtension(display, &event_base, &error_base)) return 2;
  XFixesCursorImage *image = XFixesGetCursorImage(display);
  if (image == NULL) return 2;
  unsigned long hash = 1469598103934665603UL;
  for (int i = 0; i < image->width * image->height; ++i) {
    hash ^= image->pixels[i] & 0xffffffffUL;
    hash *= 1099511628211UL;
  }
  printf("%dx%d %016lx %s\n", image->width, image->height, hash, image->name ? image->name : "");
  XFree(image);
  XCloseDisplay(display);
  return 0;
}
