#include "builder/compress/mode_choice.h"

#include "builder/compress/call_filter.h"
#include "builder/compress/delta_encoder.h"
#include "builder/compress/picture_encoder.h"
#include "builder/compress/sound_encoder.h"
#include "decode/format.h"

namespace {

// [0, begin) as plain LZ77, the middle as `middle`, the rest plain again.
std::vector<Segment> Around(Segment middle, size_t size) {
  std::vector<Segment> plan;
  if (middle.begin > 0) plan.push_back({kModeLz, 0, middle.begin});
  plan.push_back(middle);
  if (middle.end < size) plan.push_back({kModeLz, middle.end, size});
  return plan;
}

std::vector<Segment> SoundPlan(const uint8_t* entry, size_t size) {
  WavLayout wav = FindWavLayout(entry, size);
  if (!wav.mode || wav.dataEnd <= wav.dataStart) return {};
  Segment sound;
  sound.mode = wav.mode;
  sound.begin = wav.dataStart;
  sound.end = wav.dataEnd;
  return Around(sound, size);
}

}  // namespace

std::vector<std::vector<Segment>> CandidatePlans(const uint8_t* entry, size_t size, const CompressOptions& options) {
  std::vector<std::vector<Segment>> plans;
  if (LooksLikeX86Code(entry, size)) {
    Segment calls;
    calls.mode = kModeCalls;
    calls.end = size;
    calls.setting = kCallSetting32;
    plans.push_back({calls});
  }
  std::vector<Segment> sound = SoundPlan(entry, size);
  if (!sound.empty()) plans.push_back(sound);
  BmpLayout bmp = FindBmpLayout(entry, size);
  if (bmp.rows) {
    Segment picture;
    picture.mode = kModePicture;
    picture.begin = bmp.pixelStart;
    picture.end = bmp.pixelStart + bmp.rows * (size_t)bmp.width;
    picture.width = bmp.width;
    picture.planes = bmp.planes;
    plans.push_back(Around(picture, size));
  }
  if (plans.empty()) {
    int distance = FindDeltaDistance(entry, size, options);
    if (distance) {
      Segment delta;
      delta.mode = kModeDelta;
      delta.distance = distance;
      delta.end = size - size % (size_t)distance;
      plans.push_back(Around(delta, size));
    }
  }
  return plans;
}

std::vector<uint8_t> CompressWithCallFilter(const uint8_t* data, size_t historyLength, size_t totalLength,
                                            const CompressOptions& options, std::vector<uint8_t>* filtered) {
  Segment calls;
  calls.mode = kModeCalls;
  calls.end = totalLength - historyLength;
  calls.setting = kCallSetting32;
  ModeStream stream = WriteModeStream(data, historyLength, totalLength, {calls}, options);
  if (filtered) filtered->swap(stream.dictionaryBytes);
  return stream.packed;
}

std::vector<uint8_t> CompressAsSound(const uint8_t* data, size_t size) {
  std::vector<Segment> plan = SoundPlan(data, size);
  if (plan.empty()) return {};
  return WriteModeStream(data, 0, size, plan, CompressOptions()).packed;
}

PackedEntry CompressEntry(const uint8_t* data, size_t historyLength, size_t totalLength,
                          const CompressOptions& options, bool allowModes) {
  PackedEntry best;
  best.packed = CompressLz(data, historyLength, totalLength, options);
  if (!allowModes) return best;
  const uint8_t* entry = data + historyLength;
  size_t size = totalLength - historyLength;
  for (const std::vector<Segment>& plan : CandidatePlans(entry, size, options)) {
    ModeStream stream = WriteModeStream(data, historyLength, totalLength, plan, options);
    if (stream.packed.size() >= best.packed.size()) continue;
    best.method = kMethodLzModes;
    best.packed.swap(stream.packed);
    best.modes = ModeNames(plan);
    best.dictionaryBytes.swap(stream.dictionaryBytes);
  }
  return best;
}
