// Hands the optimal parser the matches of one chunk after another. On its
// own thread, the finder works on the next chunk while the parser prices the
// current one: a solid archive, whose entries follow each other, is packed
// on two cores that way. The matches are the same either way.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "builder/compress/parse.h"

class ChunkMatchSource {
 public:
  // Chunks of chunkSize bytes cover data[from, to).
  ChunkMatchSource(MatchFinder& finder, const ParseConfig& config, size_t from, size_t to, size_t chunkSize,
                   bool ownThread);
  // Chunk k is data[bounds[k], bounds[k + 1]): a parse that must stop at
  // given places (a method-2 entry's segment ends) asks for exactly these.
  ChunkMatchSource(MatchFinder& finder, const ParseConfig& config, std::vector<size_t> bounds, bool ownThread);
  ~ChunkMatchSource();

  // The matches of the next chunk, valid until the following call.
  const ChunkMatches& Next();

 private:
  struct Aside;  // the finder's thread and the chunks between it and the parser
  void Start(bool ownThread);

  MatchFinder& finder_;
  const ParseConfig& config_;
  std::vector<size_t> bounds_;
  size_t next_ = 0;  // chunks found without a thread of its own
  ChunkMatches current_;
  std::unique_ptr<Aside> aside_;
};
