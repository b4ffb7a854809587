/* The themed border of an entry field (EP_EDITBORDER_NOSCROLL) drawn into a
   cleared 32-bit DIB, as a program that composes themed parts itself does:
   prints the pixels (AARRGGBB) of the top-left corner and of the middle of
   the top and left edges. Under Wine 10 the corners come opaque and the
   edges with alpha 0, their colour kept. */
#include <windows.h>
#include <uxtheme.h>
#include <vssym32.h>
#include <stdio.h>
#include <string.h>

int main(void) {
  enum { width = 120, height = 24 };
  HTHEME theme = OpenThemeData(NULL, L"Edit");
  if (!theme) {
    printf("no theme for Edit (theme active: %d)\n", IsThemeActive());
    return 1;
  }
  BITMAPINFO info;
  memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  /* top-down */
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = NULL;
  HDC dc = CreateCompatibleDC(NULL);
  SelectObject(dc, CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, NULL, 0));
  const int states[] = {ETS_NORMAL, ETS_HOT, ETS_SELECTED};
  for (int i = 0; i < 3; ++i) {
    memset(bits, 0, width * height * 4);
    RECT rect = {0, 0, width, height};
    DTBGOPTS options = {sizeof options, DTBG_CLIPRECT | DTBG_OMITCONTENT, rect};
    HRESULT drawn = DrawThemeBackgroundEx(theme, dc, EP_EDITBORDER_NOSCROLL, states[i], &rect, &options);
    GdiFlush();
    const DWORD* pixel = bits;
    printf("state %d (result 0x%08lx, partially transparent %d): corner %08lx, top edge %08lx, left edge %08lx\n",
           states[i], (unsigned long)drawn, IsThemeBackgroundPartiallyTransparent(theme, EP_EDITBORDER_NOSCROLL, states[i]),
           (unsigned long)pixel[0], (unsigned long)pixel[width / 2], (unsigned long)pixel[height / 2 * width]);
  }
  return 0;
}
