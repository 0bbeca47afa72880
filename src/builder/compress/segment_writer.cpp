/*
 * Turns a checked plan of segments into method 2's bit stream. WriteModeStream copies the entry
 * and runs the call filter and delta coding over the copy in place. It tells the LZ77 parser which
 * ranges it will be asked for, then walks the plan. LZ77 segments add their tokens, with
 * mode-change tokens between them, to one run that is flushed as blocks. Sound and picture
 * segments first flush that run, then write their own bits from the unfiltered data, ending with
 * the change into the next segment.
 */
#include "builder/compress/segment_writer.h"

#include <stdexcept>

#include "builder/compress/block_writer.h"
#include "builder/compress/call_filter.h"
#include "builder/compress/delta_encoder.h"
#include "builder/compress/picture_encoder.h"
#include "builder/compress/sound_encoder.h"
#include "decode/format.h"

namespace {

// 4 MiB: the largest range one Parse call gets inside a plain or call-filtered segment.
const size_t kLzPiece = (size_t)4 << 20;

// All three modes are coded as LZ77 tokens.
bool IsLz(int mode) { return mode == kModeLz || mode == kModeDelta || mode == kModeCalls; }
bool IsSound(int mode) { return mode >= kModeSoundFirst && mode <= kModeSoundLast; }

// Packs the mode highest, then the record size, then the first block's length.
ModeChange DeltaChange(int distance, size_t length) {
  // 33 bits: the mode's first bit is a zero the writer puts in front.
  uint32_t bits = (uint32_t)kModeDelta << (kDeltaDistBits + kDeltaLenBits) | (uint32_t)distance << kDeltaLenBits |
                  (uint32_t)length;
  return {bits, kModeBits + kDeltaDistBits + kDeltaLenBits};
}

ModeChange ChangeInto(const Segment& s) {
  switch (s.mode) {
    // A delta change names only its first block's length; later blocks get their own changes in
    // WriteModeStream.
    case kModeDelta: return DeltaChange(s.distance, std::min(DeltaBlockLength(s.distance), s.end - s.begin));
    case kModeCalls: return {(uint32_t)kModeCalls << kCallSettingBits | (uint32_t)s.setting, kModeBits + kCallSettingBits};
    default: return {(uint32_t)s.mode, kModeBits};
  }
}

// Segments must follow each other from offset 0 without gaps, be non-empty and have a known mode.
// They must hold whole delta records or whole picture rows and end exactly at the entry's size;
// distance 4 over 10 bytes fails.
void CheckPlan(const std::vector<Segment>& plan, size_t size) {
  size_t at = 0;
  for (const Segment& s : plan) {
    bool fits = s.begin == at && s.end > s.begin && s.mode >= kModeLz && s.mode <= kModePicture;
    if (s.mode == kModeDelta)
      fits = fits && s.distance >= 1 && s.distance <= 255 && (s.end - s.begin) % (size_t)s.distance == 0;
    if (s.mode == kModePicture)
      fits = fits && s.width > 0 && s.planes >= 1 && s.planes <= kMaxPicturePlanes &&
             (s.end - s.begin) % (size_t)s.width == 0;
    if (!fits) throw std::logic_error("a method-2 plan the decoder cannot follow");
    at = s.end;
  }
  if (at != size) throw std::logic_error("a method-2 plan that does not cover its entry");
}

// The bytes the LZ77 segments carry, in place of the entry's own.
void FilterInPlace(uint8_t* entry, const std::vector<Segment>& plan) {
  uint8_t acc = 0;  // the delta filter's running sum runs across every block of the entry
  for (const Segment& s : plan) {
    // The call filter is given the segment's offset in the entry as its position.
    if (s.mode == kModeCalls) FilterCalls(entry + s.begin, s.end - s.begin, (uint32_t)s.begin, s.setting);
    if (s.mode != kModeDelta) continue;
    size_t block = DeltaBlockLength(s.distance);
    std::vector<uint8_t> coded(block);
    for (size_t at = s.begin; at < s.end; at += block) {
      size_t n = std::min(block, s.end - at);
      EncodeDeltaBlock(entry + at, n, s.distance, acc, coded.data());
      std::copy(coded.begin(), coded.begin() + (std::ptrdiff_t)n, entry + at);
    }
  }
}

// The ranges the loop below hands the LZ77 parser, in its order.
std::vector<std::pair<size_t, size_t>> LzParseRanges(const std::vector<Segment>& plan, size_t h) {
  std::vector<std::pair<size_t, size_t>> ranges;
  for (const Segment& s : plan) {
    // Same split as the loop in WriteModeStream: delta segments per block, LZ77 segments per
    // piece, none for sound and picture segments.
    size_t step = s.mode == kModeDelta ? DeltaBlockLength(s.distance) : IsLz(s.mode) ? kLzPiece : 0;
    for (size_t at = s.begin; step && at < s.end; at += step) ranges.push_back({h + at, h + std::min(s.end, at + step)});
  }
  return ranges;
}

}  // namespace

ModeStream WriteModeStream(const uint8_t* data, size_t historyLength, size_t totalLength,
                           const std::vector<Segment>& plan, const CompressOptions& options) {
  const size_t h = historyLength;
  CheckPlan(plan, totalLength - h);
  std::vector<uint8_t> view(data, data + totalLength);
  // Only the copy is filtered; sound and picture segments read the untouched data.
  FilterInPlace(view.data() + h, plan);

  LzSegmentParser parser(view.data(), h, totalLength, options);
  parser.ExpectRanges(LzParseRanges(plan, h));
  BitWriter out;
  std::vector<LzToken> run;
  auto flush = [&]() {
    if (!run.empty()) WriteBlocks(out, run.data(), run.size(), parser.SplitGainBits());
    run.clear();
  };
  for (size_t i = 0; i < plan.size(); i++) {
    const Segment& s = plan[i];
    // No change token opens a plan that starts in plain LZ77, nor follows a sound or picture
    // segment, whose coder already wrote the change into this one through `next`.
    bool changedByLast = i > 0 && !IsLz(plan[i - 1].mode);
    if (!(i == 0 && s.mode == kModeLz) && !changedByLast) {
      ModeChange into = ChangeInto(s);
      run.push_back(ModeChangeToken(into.bits, into.count));
    }
    // Count 0 for the last segment tells its coder the entry ends there.
    ModeChange next = i + 1 < plan.size() ? ChangeInto(plan[i + 1]) : ModeChange();
    if (s.mode == kModeDelta) {
      size_t block = DeltaBlockLength(s.distance);
      for (size_t at = s.begin; at < s.end; at += block) {
        size_t n = std::min(block, s.end - at);
        parser.Parse(h + at, h + at + n, run);
        // Every block after the first gets its own change naming its length, min(block, bytes
        // left).
        if (at + n < s.end) {
          ModeChange again = DeltaChange(s.distance, std::min(block, s.end - at - n));
          run.push_back(ModeChangeToken(again.bits, again.count));
        }
      }
    } else if (IsLz(s.mode)) {
      // In pieces, each written out as blocks, so that a large program's
      // tokens never pile up (blocks may end anywhere inside an LZ77 segment).
      for (size_t at = s.begin; at < s.end; at += kLzPiece) {
        parser.Parse(h + at, h + std::min(s.end, at + kLzPiece), run);
        // No flush after the last piece, so the next segment's change token joins the same run.
        if (at + kLzPiece < s.end) flush();
      }
    } else {
      // The sound and picture coders read their own bits right after the
      // change: the token run ends there, with its block.
      flush();
      if (IsSound(s.mode))
        WriteSoundSegment(out, data + h + s.begin, s.end - s.begin, s.mode, next);
      else
        WritePictureSegment(out, data + h + s.begin, (s.end - s.begin) / (size_t)s.width, s.width, s.planes, next);
    }
  }
  flush();
  out.Finish();

  ModeStream stream;
  // Swapping takes the writer's bytes without copying them.
  stream.packed.swap(out.Bytes());
  bool filtered = false;
  for (const Segment& s : plan) filtered |= s.mode == kModeDelta || s.mode == kModeCalls;
  // Left empty when no segment was filtered or delta-coded.
  if (filtered) stream.dictionaryBytes.assign(view.begin() + (std::ptrdiff_t)h, view.end());
  return stream;
}

std::string ModeNames(const std::vector<Segment>& plan) {
  bool calls = false, delta = false, sound = false, picture = false;
  for (const Segment& s : plan) {
    calls |= s.mode == kModeCalls;
    delta |= s.mode == kModeDelta;
    sound |= IsSound(s.mode);
    picture |= s.mode == kModePicture;
  }
  std::string names;
  // Fixed order, whatever the order of the segments in the plan.
  for (auto [used, name] : {std::pair{calls, "calls"}, {delta, "delta"}, {sound, "sound"}, {picture, "picture"}})
    if (used) names += (names.empty() ? "" : ", ") + std::string(name);
  return names;
}
