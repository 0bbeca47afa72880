/*
 * Paints the wizard page by hand on each WM_PAINT: a white area from the picture's right edge to
 * the client's right edge, a bold welcome heading and the folder paragraph (both naming the
 * product), and a black frame with its caption around the folder controls. Positions come from
 * GetControlRect, so the drawing follows the dialog resource's layout.
 */
#include "dialogs/win32/main_dialog_paint.h"

#include "common/resource_ids.h"
#include "dialogs/win32/dialog_windows.h"
#include "dialogs/win32/painting.h"
#include "startup/settings.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const int kHeadingHeight = 16;
const int kHeadingRightMargin = 20;
// The paragraph starts this many pixels below the top of the text box, leaving the space above it
// to the heading.
const int kParagraphDrop = 50;

}  // namespace

void PaintMainDialog(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (!dc) return;

  // The static takes its picture's size: the page is as high as the picture.
  RECT picture, client;
  GetControlRect(window, kIdcWizardPicture, &picture);
  GetClientRect(window, &client);
  RECT page = {picture.right, picture.top, client.right, picture.bottom};
  FillSolidRect(dc, page, kWhite);

  RECT box;
  GetControlRect(window, kIdcWizardTextBox, &box);
  RECT heading = box;
  heading.right -= kHeadingRightMargin;
  Text product = ShownPackageText(Settings.ProductName);
  DrawDialogText(window, dc, heading, kHeadingHeight, true, true, kStrWelcome, product);

  box.top += kParagraphDrop;
  DrawDialogText(window, dc, box, 0, false, true, kStrFolderParagraph, product);

  RECT frame;
  GetControlRect(window, kIdcFolderFrame, &frame);
  FrameSolidRect(dc, frame, kBlack);
  RECT caption;
  GetControlRect(window, kIdcFolderFrameCaption, &caption);
  DrawDialogText(window, dc, caption, 0, false, false, kStrFolderFrameCaption, kNoArgument);

  EndPaint(window, &paint);
}
