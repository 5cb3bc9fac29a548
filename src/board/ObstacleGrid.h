#pragma once
// The boxes a scattered tile must stay clear of, filed by the buckets of a coarse grid over the
// view, so that a candidate is tested against the few boxes near it instead of all of them. The
// answers are those of MathLoader::Box::Overlaps over every box: a box outside the grid is
// filed in its edge buckets, where every candidate that could meet it looks too.

#include <limits>
#include <vector>

#include "board/MathLoader.h"

namespace sumcross {

class ObstacleGrid {
public:
    /// Buckets of about `bucketSize` (world units, > 0) over `area`.
    ObstacleGrid(const MathLoader::Box& area, float bucketSize);

    /// Files `box`; the id is for Remove.
    int Add(const MathLoader::Box& box);
    void Remove(int id);

    /// `box` shares an area with a filed box.
    bool Overlaps(const MathLoader::Box& box) const;
    /// The areas `box` shares with the filed boxes, added up (each box once). Stops adding once
    /// the sum reaches `enough`, and returns what it has then (at least `enough`).
    float OverlapArea(const MathLoader::Box& box,
                      float enough = std::numeric_limits<float>::infinity()) const;
    /// Every filed box that has not been removed.
    std::vector<MathLoader::Box> Boxes() const;

private:
    struct Span {
        int x0, y0, x1, y1;  // bucket columns and rows, inclusive
    };
    Span SpanOf(const MathLoader::Box& box) const;
    int Column(float x) const;
    int Row(float y) const;

    MathLoader::Box area_;
    float bucketWidth_ = 1, bucketHeight_ = 1;
    int columns_ = 1, rows_ = 1;
    std::vector<std::vector<int>> buckets_;  // ids of the boxes that reach each bucket
    std::vector<MathLoader::Box> boxes_;
    std::vector<bool> removed_;
    mutable std::vector<unsigned> seenBy_;  // per box, the query that last counted it
    mutable unsigned query_ = 0;
};

}  // namespace sumcross
