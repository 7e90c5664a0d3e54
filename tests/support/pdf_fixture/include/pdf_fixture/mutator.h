#pragma once
// Seeded damage for the engines' robustness tests: each call of mutate gives a copy of the bytes
// with one kind of damage (flipped bits, a truncation, an inserted or deleted run, changed
// digits, a PDF object written twice), the same copies for the same seed.

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace iw::test {

class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : random_(seed) {}

    std::string mutate(std::string bytes) {
        switch (pick(6)) {
            case 0:  // byte flips
                for (int i = 0, flips = 1 + pick(8); i < flips; ++i) bytes[at(bytes)] ^= static_cast<char>(1 << pick(8));
                break;
            case 1:  // truncation
                bytes.resize(at(bytes));
                break;
            case 2: {  // an inserted run
                std::string run(static_cast<size_t>(1 + pick(64)), '\0');
                for (char& c : run) c = static_cast<char>(pick(256));
                bytes.insert(at(bytes), run);
                break;
            }
            case 3: {  // a deleted run
                const size_t from = at(bytes);
                bytes.erase(from, static_cast<size_t>(1 + pick(64)));
                break;
            }
            case 4:  // changed digits, most of them in offsets and lengths
                for (int i = 0, changes = 1 + pick(4); i < changes; ++i) {
                    size_t position = at(bytes);
                    while (position < bytes.size() && (bytes[position] < '0' || bytes[position] > '9')) ++position;
                    if (position < bytes.size()) bytes[position] = static_cast<char>('0' + pick(10));
                }
                break;
            default: {  // an object written twice, the copy somewhere else
                const size_t start = bytes.find(" 0 obj", at(bytes));
                const size_t end = start == std::string::npos ? start : bytes.find("endobj", start);
                if (end == std::string::npos) break;
                const size_t begin = bytes.rfind('\n', start);
                const std::string object = bytes.substr(begin + 1, end + 7 - begin - 1);
                bytes.insert(at(bytes), object);
                break;
            }
        }
        return bytes;
    }

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    size_t at(const std::string& bytes) {
        return bytes.empty() ? 0 : std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(random_);
    }

    std::mt19937 random_;
};

// The seed named by the environment variable, else the fixed one (printed by the tests, so a
// failing run can be replayed).
inline std::uint32_t mutationSeed(const char* variable, std::uint32_t fixed) {
    if (const char* chosen = std::getenv(variable)) return static_cast<std::uint32_t>(std::stoul(chosen));
    return fixed;
}

}  // namespace iw::test
