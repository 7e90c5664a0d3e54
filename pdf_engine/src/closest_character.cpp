#include "closest_character.h"

#include <cmath>
#include <limits>

namespace pdf_engine {
namespace {

fz_point middle(fz_point a, fz_point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
float dot(fz_point a, fz_point b) { return a.x * b.x + a.y * b.y; }
fz_point minus(fz_point a, fz_point b) { return {a.x - b.x, a.y - b.y}; }

// Where a point lies relative to a line: across its baseline and along it.
struct LinePlace {
    float across;     // distance from the line through the first character's left-edge middle
    float along;      // distance outside the two ends, 0 between them
    float halfHeight;
    bool inBand() const { return across <= halfHeight; }
    bool contains() const { return inBand() && along == 0; }
};

LinePlace placeOn(const fz_stext_line& line, fz_point point) {
    const fz_point direction = line.dir;
    const fz_point normal{-direction.y, direction.x};
    float largest = 0;
    for (const fz_stext_char* ch = line.first_char; ch; ch = ch->next) largest = std::fmax(largest, ch->size);
    const fz_point start = middle(line.first_char->quad.ul, line.first_char->quad.ll);
    const fz_point end = middle(line.last_char->quad.ur, line.last_char->quad.lr);
    const fz_point offset = minus(point, start);
    const float position = dot(offset, direction);
    const float length = dot(minus(end, start), direction);
    LinePlace place{std::fabs(dot(offset, normal)), 0, largest / 2};
    if (position < 0) place.along = -position;
    else if (position > length) place.along = position - length;
    return place;
}

int closestInLine(const fz_stext_line& line, fz_point point) {
    int best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    int index = 0;
    for (const fz_stext_char* ch = line.first_char; ch; ch = ch->next, ++index) {
        const fz_point centre = middle(middle(ch->quad.ul, ch->quad.lr), middle(ch->quad.ur, ch->quad.ll));
        const float distance = std::fabs(dot(minus(point, centre), line.dir));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    return best;
}

}  // namespace

int closestCharacter(const fz_stext_page* page, fz_point point) {
    if (!page) return 0;
    const fz_stext_line* best = nullptr;
    int bestFirstIndex = 0;
    bool bestInBand = false;
    float bestDistance = std::numeric_limits<float>::infinity();
    int firstIndex = 0;
    for (const fz_stext_block* block = page->first_block; block; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
        for (const fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
            if (!line->first_char) continue;
            const LinePlace place = placeOn(*line, point);
            if (place.contains()) return firstIndex + closestInLine(*line, point);
            const bool better = place.inBand()
                                    ? !bestInBand || place.along <= bestDistance
                                    : !bestInBand && place.across <= bestDistance;
            if (better) {
                best = line;
                bestFirstIndex = firstIndex;
                bestInBand = place.inBand();
                bestDistance = bestInBand ? place.along : place.across;
            }
            for (const fz_stext_char* ch = line->first_char; ch; ch = ch->next) ++firstIndex;
        }
    }
    return best ? bestFirstIndex + closestInLine(*best, point) : 0;
}

}  // namespace pdf_engine
