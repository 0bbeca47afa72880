// The background image: composed once into OffscreenDC, then shown by every
// paint with one block copy (on the first paint optionally with effects).
#include "background/placement.h"
#include "background/win32/background_paint.h"
#include "background/win32/background_window.h"
#include "background/win32/effects.h"
#include "background/win32/title_texts.h"
#include "startup/settings.h"

// What the first composition leaves for the effects that reveal it.
struct TComposition {
  RECT TitleRect;
  RECT PictureRect;
  bool PicturePlaced;  // placed once, not tiled
};

static void PaintBase(HDC dc, const RECT& rect) {
  if (Settings.GradientEnabled)
    PaintGradient(dc, rect);
  else
    PaintSolid(dc, rect, (COLORREF)Settings.BackgroundColor);
}

static void DrawPicture(HDC paintDC, const RECT& client, TComposition* result) {
  BITMAP info;
  if (!GetObjectA(BackgroundBitmap, sizeof(info), &info)) return;
  int w = info.bmWidth, h = info.bmHeight;
  HDC pictureDC = CreateCompatibleDC(paintDC);
  if (!pictureDC) return;
  HGDIOBJ previous = SelectObject(pictureDC, BackgroundBitmap);
  if (Settings.BitmapTiled) {
    TilePicture(pictureDC, w, h, client.right, client.bottom);
  } else {
    int x, y;
    PlacePicture(Settings.BitmapPosition, Settings.BitmapOffsetX, Settings.BitmapOffsetY,
                 client.right, client.bottom, w, h, &x, &y);
    SetRect(&result->PictureRect, x, y, x + w, y + h);
    result->PicturePlaced = true;
    BitBlt(OffscreenDC, x, y, w, h, pictureDC, 0, 0, SRCCOPY);
  }
  SelectObject(pictureDC, previous);
  DeleteDC(pictureDC);
}

static void ComposeImage(HDC paintDC, const RECT& client, TComposition* result) {
  // A tiled picture covers everything, so it needs no base under it.
  if (!Settings.BitmapTiled || !BackgroundBitmap) PaintBase(OffscreenDC, client);
  if (BackgroundBitmap) DrawPicture(paintDC, client, result);
  if (!Settings.BackgroundTitle.Empty()) result->TitleRect = DrawTitle(OffscreenDC, client);
  DrawBanner(OffscreenDC, client);
  // The picture is in the image now; later paints only copy the image.
  if (BackgroundBitmap) {
    DeleteObject(BackgroundBitmap);
    BackgroundBitmap = 0;
  }
}

static void CopyImage(HDC paintDC, const RECT& out) {
  BITMAP image;
  int width = out.right - out.left, height = out.bottom - out.top;
  if (GetObjectA(OffscreenBitmap, sizeof(image), &image) &&
      (image.bmWidth < width || image.bmHeight < height)) {
    // The window grew past the image measured at start: the base fills the rest.
    PaintBase(paintDC, out);
    width = image.bmWidth < width ? image.bmWidth : width;
    height = image.bmHeight < height ? image.bmHeight : height;
  }
  BitBlt(paintDC, out.left, out.top, width, height, OffscreenDC, 0, 0, SRCCOPY);
}

static void RevealWithEffects(HDC paintDC, const RECT& out, const TComposition& image) {
  PaintBase(paintDC, out);
  Sleep(200);
  if (!Settings.BackgroundTitle.Empty()) {
    RunEffect(Settings.TitleEffect, OffscreenDC, paintDC, image.TitleRect, Settings.TitleEffectCell,
              Settings.TitleEffectDelay, Settings.TitleEffectBatch);
    Sleep(200);
  }
  if (image.PicturePlaced && image.PictureRect.right > 0)
    RunEffect(Settings.BitmapEffect, OffscreenDC, paintDC, image.PictureRect,
              Settings.BitmapEffectCell, Settings.BitmapEffectDelay, Settings.BitmapEffectBatch);
  Sleep(200);
}

void PaintBackground(HWND window, HDC paintDC, RECT* out) {
  RECT client;
  GetClientRect(window, &client);
  *out = client;
  BuildGradient();
  if (!OffscreenDC || !OffscreenBitmap) {
    PaintBase(paintDC, client);  // no memory for the image: still no blank screen
    return;
  }
  HGDIOBJ previous = SelectObject(OffscreenDC, OffscreenBitmap);
  TComposition image;
  ZeroMemory(&image, sizeof(image));
  bool first = !BackgroundComposed;
  if (first) ComposeImage(paintDC, client, &image);
  if (first && Settings.EffectsEnabled) RevealWithEffects(paintDC, *out, image);
  CopyImage(paintDC, *out);
  SelectObject(OffscreenDC, previous);
  BackgroundComposed = true;
}
