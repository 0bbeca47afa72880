#include "builder/compress/mode_choice.h"

#include "builder/compress/block_writer.h"
#include "builder/compress/call_filter.h"
#include "builder/compress/sound_encoder.h"
#include "decode/format.h"

namespace {

// Bytes sent as literals (the few bytes of a WAV file's headers), ending
// with a change to `mode`.
void WriteLiterals(BitWriter& out, const uint8_t* data, size_t size, uint32_t modeBits, int modeBitCount) {
  std::vector<LzToken> tokens;
  for (size_t i = 0; i < size; i++) tokens.push_back(LiteralToken(data[i]));
  if (modeBitCount) tokens.push_back(ModeChangeToken(modeBits, modeBitCount));
  if (!tokens.empty()) WriteBlocks(out, tokens.data(), tokens.size(), false);
}

}  // namespace

std::vector<uint8_t> CompressWithCallFilter(const uint8_t* data, size_t historyLength, size_t totalLength,
                                            const CompressOptions& options, std::vector<uint8_t>* filtered) {
  std::vector<uint8_t> window(data, data + totalLength);
  FilterCalls(window.data() + historyLength, totalLength - historyLength, 0, kCallSetting32);
  uint32_t change = (uint32_t)kModeCalls << kCallSettingBits | (uint32_t)kCallSetting32;
  std::vector<uint8_t> packed = CompressLz(window.data(), historyLength, totalLength, options,
                                           {ModeChangeToken(change, kModeBits + kCallSettingBits)});
  if (filtered) filtered->assign(window.begin() + (std::ptrdiff_t)historyLength, window.end());
  return packed;
}

std::vector<uint8_t> CompressAsSound(const uint8_t* data, size_t size) {
  WavLayout wav = FindWavLayout(data, size);
  if (!wav.mode || wav.dataEnd <= wav.dataStart) return {};
  BitWriter out;
  WriteLiterals(out, data, wav.dataStart, (uint32_t)wav.mode, kModeBits);
  bool trailer = wav.dataEnd < size;
  WriteSoundSegment(out, data + wav.dataStart, wav.dataEnd - wav.dataStart, wav.mode, trailer ? kModeLz : -1);
  if (trailer) WriteLiterals(out, data + wav.dataEnd, size - wav.dataEnd, 0, 0);
  out.Finish();
  return out.Bytes();
}

PackedEntry CompressEntry(const uint8_t* data, size_t historyLength, size_t totalLength,
                          const CompressOptions& options) {
  PackedEntry best;
  best.packed = CompressLz(data, historyLength, totalLength, options);
  const uint8_t* entry = data + historyLength;
  size_t size = totalLength - historyLength;

  if (LooksLikeX86Code(entry, size)) {
    std::vector<uint8_t> filtered;
    std::vector<uint8_t> packed = CompressWithCallFilter(data, historyLength, totalLength, options, &filtered);
    if (packed.size() < best.packed.size()) {
      best.method = kMethodLzModes;
      best.packed.swap(packed);
      best.modes = "calls";
      best.dictionaryBytes.swap(filtered);
    }
  }
  std::vector<uint8_t> sound = CompressAsSound(entry, size);
  if (!sound.empty() && sound.size() < best.packed.size()) {
    best.method = kMethodLzModes;
    best.packed.swap(sound);
    best.modes = "sound";
    best.dictionaryBytes.clear();
  }
  return best;
}
