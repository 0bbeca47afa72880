// Hands the optimal parser the matches of one chunk after another. On its
// own thread, the finder works on the next chunk while the parser prices the
// current one: a solid archive, whose entries follow each other, is packed
// on two cores that way. The matches are the same either way.
#pragma once
#include <cstddef>
#include <memory>

#include "builder/compress/parse.h"

class ChunkMatchSource {
 public:
  // Chunks of chunkSize bytes cover data[from, to).
  ChunkMatchSource(MatchFinder& finder, const ParseConfig& config, size_t from, size_t to, size_t chunkSize,
                   bool ownThread);
  ~ChunkMatchSource();

  // The matches of the next chunk, valid until the following call.
  const ChunkMatches& Next();

 private:
  struct Aside;  // the finder's thread and the chunks between it and the parser
  MatchFinder& finder_;
  const ParseConfig& config_;
  size_t next_, to_, chunkSize_;
  ChunkMatches current_;
  std::unique_ptr<Aside> aside_;
};
