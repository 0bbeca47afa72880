#include "builder/compress/mode_choice.h"

#include <algorithm>

#include "builder/compress/call_filter.h"
#include "builder/compress/delta_encoder.h"
#include "builder/compress/picture_encoder.h"
#include "builder/compress/sound_encoder.h"
#include "decode/format.h"

namespace {

const int kRecordSearchLevel = 5;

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

// The delta regions as delta segments, the stretches between them as `filler`.
std::vector<Segment> WithDeltaRegions(const std::vector<DeltaRegion>& regions, size_t size, Segment filler) {
  std::vector<Segment> plan;
  size_t at = 0;
  auto fill = [&](size_t to) {
    if (to <= at) return;
    filler.begin = at;
    filler.end = to;
    plan.push_back(filler);
  };
  for (const DeltaRegion& r : regions) {
    fill(r.begin);
    Segment delta;
    delta.mode = kModeDelta;
    delta.begin = r.begin;
    delta.end = r.end;
    delta.distance = r.distance;
    plan.push_back(delta);
    at = r.end;
  }
  fill(size);
  return plan;
}

// The plan's call-filter segments cut to the program's code sections; the
// rest of them becomes plain LZ77. Neighbours of one mode are joined.
std::vector<Segment> CallsOnlyOnCode(const std::vector<Segment>& plan, const std::vector<FileRange>& code) {
  std::vector<Segment> cut;
  auto add = [&](Segment s) {
    if (s.end <= s.begin) return;
    Segment* last = cut.empty() ? nullptr : &cut.back();
    bool joins = last && last->end == s.begin && last->mode == s.mode &&
                 (s.mode == kModeLz || (s.mode == kModeCalls && last->setting == s.setting));
    if (joins)
      last->end = s.end;
    else
      cut.push_back(s);
  };
  for (const Segment& s : plan) {
    if (s.mode != kModeCalls) {
      add(s);
      continue;
    }
    size_t at = s.begin;
    for (const FileRange& r : code) {
      size_t b = std::max(r.begin, s.begin), e = std::min(r.end, s.end);
      if (b >= e) continue;
      Segment plain = s, calls = s;
      plain.mode = kModeLz;
      plain.begin = at;
      plain.end = b;
      add(plain);
      calls.begin = b;
      calls.end = e;
      add(calls);
      at = e;
    }
    Segment rest = s;
    rest.mode = kModeLz;
    rest.begin = at;
    add(rest);
  }
  return cut;
}

}  // namespace

std::vector<std::vector<Segment>> CandidatePlans(const uint8_t* entry, size_t size, const CompressOptions& options) {
  std::vector<std::vector<Segment>> plans;
  // Looking for records costs a pass per record size: only where packing
  // small counts for more than packing fast.
  bool seekRecords = options.level >= kRecordSearchLevel;
  if (LooksLikeX86Code(entry, size)) {
    Segment calls;
    calls.mode = kModeCalls;
    calls.end = size;
    calls.setting = kCallSetting32;
    // Tables found in a program are worth their delta blocks nearly always;
    // one plan keeps packing it to twice, not three times.
    std::vector<DeltaRegion> regions;
    if (seekRecords) regions = FindDeltaRegions(entry, size);
    std::vector<Segment> plan = regions.empty() ? std::vector<Segment>{calls} : WithDeltaRegions(regions, size, calls);
    plans.push_back(CallsOnlyOnCode(plan, CodeSections(entry, size)));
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
  if (plans.empty() && seekRecords) {
    int distance = FindDeltaDistance(entry, size, options);
    if (distance) {
      Segment delta;
      delta.mode = kModeDelta;
      delta.distance = distance;
      delta.end = size - size % (size_t)distance;
      plans.push_back(Around(delta, size));
    } else {
      std::vector<DeltaRegion> regions = FindDeltaRegions(entry, size);
      if (!regions.empty()) plans.push_back(WithDeltaRegions(regions, size, Segment()));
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

namespace {

const size_t kProbeBytes = 1 << 18;
// A main segment shorter than twice this is packed whole both ways: a
// smaller piece tells too little.
const size_t kMinProbeBytes = 1 << 16;

enum class Verdict { Take, Skip, Try };

// Packs a piece from the middle of the plan's main segment both ways, alone,
// and takes the plan when the mode packs it smaller: packing a large entry
// twice costs more than the little a wrong guess loses. A solid archive's
// history is left out: it rarely changes which way packs the kind smaller.
// A short main segment in a large entry (the code of a program that is
// mostly data) is probed whole: packing the entry twice would cost more.
Verdict Probe(const uint8_t* entry, size_t size, const std::vector<Segment>& plan, const CompressOptions& options) {
  const Segment* main = nullptr;
  for (const Segment& s : plan)
    if (s.mode != kModeLz) main = main ? main : &s;
  if (!main || size < 2 * kMinProbeBytes) return Verdict::Try;
  size_t length = main->end - main->begin;
  size_t unit = main->mode == kModePicture ? (size_t)main->width : main->mode == kModeDelta ? (size_t)main->distance : 4;
  size_t n = (length < 2 * kMinProbeBytes ? length : std::min(kProbeBytes, length / 2)) / unit * unit;
  if (n == 0) return Verdict::Try;
  size_t from = main->begin + (main->end - main->begin - n) / 2 / unit * unit;
  Segment piece = *main;
  piece.begin = 0;
  piece.end = n;
  size_t modes = WriteModeStream(entry + from, 0, n, {piece}, options).packed.size();
  size_t plain = CompressLz(entry + from, 0, n, options).size();
  return modes <= plain ? Verdict::Take : Verdict::Skip;
}

}  // namespace

PackedEntry CompressEntry(const uint8_t* data, size_t historyLength, size_t totalLength,
                          const CompressOptions& options, bool allowModes) {
  const uint8_t* entry = data + historyLength;
  size_t size = totalLength - historyLength;
  // Pieces packed on their own know nothing of the history.
  CompressOptions alone = options;
  alone.history = nullptr;
  alone.extendHistory = false;
  std::vector<std::vector<Segment>> plans;
  bool plainNeeded = true;
  if (allowModes) {
    for (std::vector<Segment>& plan : CandidatePlans(entry, size, alone)) {
      Verdict verdict = Probe(entry, size, plan, alone);
      if (verdict == Verdict::Skip) continue;
      if (verdict == Verdict::Take) plainNeeded = false;
      plans.push_back(std::move(plan));
    }
  }
  // Only a packing that is the entry's only one may extend the history's index.
  bool only = plans.size() + (plainNeeded ? 1 : 0) == 1;
  CompressOptions trial = options;
  trial.extendHistory = options.extendHistory && only;

  PackedEntry best;
  best.historyExtended = trial.extendHistory;
  bool packed = false;
  for (const std::vector<Segment>& plan : plans) {
    ModeStream stream = WriteModeStream(data, historyLength, totalLength, plan, trial);
    if (packed && stream.packed.size() >= best.packed.size()) continue;
    packed = true;
    best.method = kMethodLzModes;
    best.packed.swap(stream.packed);
    best.modes = ModeNames(plan);
    best.dictionaryBytes.swap(stream.dictionaryBytes);
  }
  if (plainNeeded) {
    std::vector<uint8_t> plain = CompressLz(data, historyLength, totalLength, trial);
    if (!packed || plain.size() <= best.packed.size()) {
      bool extended = best.historyExtended;
      best = PackedEntry();
      best.packed.swap(plain);
      best.historyExtended = extended;
    }
  }
  return best;
}
