/*
 * Keeps boxes under integer ids and copies each id into the buckets its box spans, so a query
 * walks just the buckets of its own box. Adding, removing and querying share SpanOf, which gives
 * one box the same buckets each time; Remove relies on that to find every copy of an id. The
 * per-box vectors run parallel, indexed by id, and do not shrink, so ids stay valid after
 * removals. OverlapArea is const but writes its marks, so calls on one grid must not run at the
 * same time.
 */
#include "board/ObstacleGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ClampToInt.h"

namespace sumcross {

namespace {

// Bounds the grid at 64 * 64 = 4096 buckets, however small the bucket size is against the area.
constexpr int MAX_BUCKETS_PER_SIDE = 64;

// Rounds up: a length of 10 with buckets of 4 gives 3. The negated tests also send NaN to 1, since
// it fails every comparison.
int BucketsAlong(float length, float bucketSize) {
    if (!(length > 0) || !(bucketSize > 0)) {
        return 1;
    }
    return std::clamp(platform::ClampToInt(std::ceil(length / bucketSize)), 1,
                      MAX_BUCKETS_PER_SIDE);
}

}  // namespace

ObstacleGrid::ObstacleGrid(const MathLoader::Box& area, float bucketSize)
    : area_(area),
      columns_(BucketsAlong(area.width, bucketSize)),
      rows_(BucketsAlong(area.height, bucketSize)) {
    // Worked out again from the rounded count, so that the buckets cover the area exactly: 10
    // units in 3 columns are 3.33 each, not 4. The 1 for an empty area keeps Column from dividing
    // by zero.
    bucketWidth_ = area.width > 0 ? area.width / static_cast<float>(columns_) : 1;
    bucketHeight_ = area.height > 0 ? area.height / static_cast<float>(rows_) : 1;
    buckets_.resize(static_cast<size_t>(columns_ * rows_));
}

int ObstacleGrid::Column(float x) const {
    const float at = std::floor((x - area_.x) / bucketWidth_);
    // Clamped before the conversion: a box far outside (or NaN) must not overflow the int.
    return std::clamp(platform::ClampToInt(at), 0, columns_ - 1);
}

int ObstacleGrid::Row(float y) const {
    const float at = std::floor((y - area_.y) / bucketHeight_);
    return std::clamp(platform::ClampToInt(at), 0, rows_ - 1);
}

ObstacleGrid::Span ObstacleGrid::SpanOf(const MathLoader::Box& box) const {
    return {Column(box.x), Row(box.y), Column(box.x + box.width), Row(box.y + box.height)};
}

int ObstacleGrid::Add(const MathLoader::Box& box) {
    const int id = static_cast<int>(boxes_.size());
    boxes_.push_back(box);
    removed_.push_back(false);
    seenBy_.push_back(0);
    const Span s = SpanOf(box);
    for (int row = s.y0; row <= s.y1; ++row) {
        for (int column = s.x0; column <= s.x1; ++column) {
            buckets_[static_cast<size_t>(row * columns_ + column)].push_back(id);
        }
    }
    return id;
}

// An unknown id or a second removal does nothing. The box itself stays in boxes_, because erasing
// it would shift the ids after it.
void ObstacleGrid::Remove(int id) {
    if (id < 0 || id >= static_cast<int>(boxes_.size()) || removed_[static_cast<size_t>(id)]) {
        return;
    }
    removed_[static_cast<size_t>(id)] = true;
    const Span s = SpanOf(boxes_[static_cast<size_t>(id)]);
    for (int row = s.y0; row <= s.y1; ++row) {
        for (int column = s.x0; column <= s.x1; ++column) {
            std::vector<int>& bucket = buckets_[static_cast<size_t>(row * columns_ + column)];
            bucket.erase(std::remove(bucket.begin(), bucket.end(), id), bucket.end());
        }
    }
}

// A box filed in several buckets may be tested more than once, which cannot change a yes or no, so
// no marks are needed.
bool ObstacleGrid::Overlaps(const MathLoader::Box& box) const {
    const Span s = SpanOf(box);
    for (int row = s.y0; row <= s.y1; ++row) {
        for (int column = s.x0; column <= s.x1; ++column) {
            for (int id : buckets_[static_cast<size_t>(row * columns_ + column)]) {
                if (box.Overlaps(boxes_[static_cast<size_t>(id)])) {
                    return true;
                }
            }
        }
    }
    return false;
}

float ObstacleGrid::OverlapArea(const MathLoader::Box& box, float enough) const {
    // 0 is the mark of a box not counted yet, so no query may carry that number.
    if (++query_ == 0) {  // wrapped: old marks would read as this query's
        std::fill(seenBy_.begin(), seenBy_.end(), 0u);
        query_ = 1;
    }
    float total = 0;
    const Span s = SpanOf(box);
    for (int row = s.y0; row <= s.y1; ++row) {
        for (int column = s.x0; column <= s.x1; ++column) {
            for (int id : buckets_[static_cast<size_t>(row * columns_ + column)]) {
                unsigned& seen = seenBy_[static_cast<size_t>(id)];
                if (seen == query_) {
                    continue;
                }
                seen = query_;
                const MathLoader::Box& o = boxes_[static_cast<size_t>(id)];
                // Negative when the boxes lie apart: spans 0..4 and 3..8 share 4 - 3 = 1, spans
                // 0..4 and 6..8 give 4 - 6 = -2.
                const float w = std::min(box.x + box.width, o.x + o.width) - std::max(box.x, o.x);
                const float h = std::min(box.y + box.height, o.y + o.height) - std::max(box.y, o.y);
                if (w > 0 && h > 0) {
                    total += w * h;
                    if (total >= enough) {
                        return total;
                    }
                }
            }
        }
    }
    return total;
}

std::vector<MathLoader::Box> ObstacleGrid::Boxes() const {
    std::vector<MathLoader::Box> live;
    for (size_t i = 0; i < boxes_.size(); ++i) {
        if (!removed_[i]) {
            live.push_back(boxes_[i]);
        }
    }
    return live;
}

}  // namespace sumcross
