/*
 * Makes identifiers from a prefix letter, the current time stamp and random characters, which keep
 * ids apart when the stamps are equal. Each thread seeds its own generator on first use, so
 * drawing needs no lock.
 */
#include "IwProcess/iwprocessglobal/file_identifiers.h"

#include "IwProcess/iwgenericsfunction/time_stamp.h"
#include "log/note_log.h"

#include <random>

namespace notecore {
namespace {

std::mt19937_64& randomSource() {
    thread_local std::mt19937_64 generator([] {
        std::random_device entropy;
        std::seed_seq seed{entropy(), entropy(), entropy(), entropy()};
        return std::mt19937_64(seed);
    }());
    return generator;
}

// The random characters first, then the time stamp.
std::string newIdentifier(char prefix) {
    // Both bounds are inclusive, hence the size less one: 0 to 61 for the 62 characters.
    std::uniform_int_distribution<std::size_t> pick(0, kIdAlphabet.size() - 1);
    std::string random(kIdRandomLength, '0');
    for (char& character : random) character = kIdAlphabet[pick(randomSource())];
    return prefix + currentTimeStamp() + random;
}

}  // namespace

std::string generateFileId() {
    std::string id = newIdentifier('F');
    NOTE_LOG(INFO) << "fileid:" << id;
    return id;
}

std::string generatePageId(bool log) {
    std::string id = newIdentifier('P');
    if (log) NOTE_LOG(INFO) << "pageid:" << id;
    return id;
}

}  // namespace notecore
