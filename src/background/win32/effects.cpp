#include "background/win32/effects.h"

#include "background/effect_run.h"

namespace {

// Every piece goes straight from the finished image to the screen.
class ScreenCanvas : public EffectCanvas {
 public:
  ScreenCanvas(HDC source, HDC target) : source_(source), target_(target) {}
  void Copy(i32 sourceX, i32 sourceY, i32 targetX, i32 targetY, i32 width, i32 height) override {
    BitBlt(target_, targetX, targetY, width, height, source_, sourceX, sourceY, SRCCOPY);
  }
  void Pause(i32 milliseconds) override {
    GdiFlush();  // the batch reaches the screen before the pause, not after it
    Sleep((DWORD)milliseconds);
  }

 private:
  HDC source_, target_;
};

}  // namespace

void RunEffect(i32 effect, HDC source, HDC target, const RECT& rect, i32 cell, i32 delay, i32 batch) {
  ScreenCanvas canvas(source, target);
  TEffectRect area = {rect.left, rect.top, rect.right, rect.bottom};
  RunEffectSteps(effect, area, cell, delay, batch, canvas);
}
