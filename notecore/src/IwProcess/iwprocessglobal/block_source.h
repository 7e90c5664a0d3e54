#pragma once
// Where a record reader takes the data blocks its record names from: a stream of the note that
// the caller holds open, so that one open serves every block of a load, or the note's path,
// opened and closed around each read. A reader given a stream reads through it (each read moves
// its position) and leaves it open, also after a failure.

#include "IwProcess/iwprocessglobal/iw_stream.h"

#include <string>

namespace notecore {

class BlockSource {
public:
    // Implicit, so every reader that took a path still takes one.
    BlockSource(std::string path) : path_(std::move(path)) {}
    BlockSource(const char* path) : path_(path) {}
    BlockSource(IwStream& open) : stream_(&open) {}

    // The caller's stream, or null when the source is a path.
    IwStream* stream() const { return stream_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    IwStream* stream_ = nullptr;
};

}  // namespace notecore
