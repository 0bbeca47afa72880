// The two parsers: a fast greedy/lazy one for the low levels and a
// cost-driven (optimal) one for the high levels. Both turn data[from, to)
// into tokens, carrying the recent distances from one call to the next.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "builder/compress/lz_format.h"
#include "builder/compress/match_finder.h"

struct ParseConfig {
  MatchFinderConfig finder;
  bool lazy;         // look one byte ahead before taking a match
  int passes;        // optimal parser: parse/price rounds per chunk
  // Fast levels: positions inside a match longer than this are not added to
  // the chains (0 = all are), and long runs without matches are searched
  // more and more sparsely.
  int insertLimit = 0;
  bool sparseSearch = false;
};

struct ParseState {
  const uint8_t* data;
  size_t end;            // the entry's end: no match reaches past it
  uint32_t maxDistance;
  MatchFinder* finder;
  RecentDistances recent;
};

// Returns where it stopped: `to` or a little beyond when a match crosses it.
size_t ParseLazy(ParseState& state, const ParseConfig& config, size_t from, size_t to,
                 std::vector<LzToken>& out);

// Prices in bits for every symbol, carried from chunk to chunk so that each
// chunk starts with the statistics of the one before.
struct SymbolPrices {
  uint32_t main[kMainSymbols];
  uint32_t length[kLengthSymbols];
};

void InitialPrices(SymbolPrices& prices);
void PricesFromTokens(const LzToken* tokens, size_t count, SymbolPrices& prices);

// What the finder reports for every position of a chunk, found once and
// read by every pass of the parse.
struct ChunkMatches {
  std::vector<uint32_t> first;  // per position: index into list; one more at the end
  std::vector<Match> list;
};

// Runs the finder over data[from, to). Inside a match of at least niceLength
// positions are only added to the finder.
void FindChunkMatches(MatchFinder& finder, const ParseConfig& config, size_t from, size_t to,
                      ChunkMatches& matches);

void ParseOptimal(ParseState& state, const ParseConfig& config, size_t from, size_t to,
                  const ChunkMatches& matches, SymbolPrices& prices, std::vector<LzToken>& out);
